#pragma once
// Fixed arrays of records kept packed from index 0, where the first free record (id 0) ends the
// list: the organisation windows' member and applicant rows.
#include <cstddef>
#include <cstdint>

// The records in use.
template <class T, size_t N>
int CountListed(const T (&list)[N]) {
    int n = 0;
    while (n < int(N) && list[n].id != 0) ++n;
    return n;
}

// Takes the record with the id out: the records after it move up, the last becomes free. A
// selected index stays with its record: -1 when that record went, one up when it stood below.
// False when no listed record has the id.
template <class T, size_t N>
bool RemoveListed(T (&list)[N], int32_t id, int32_t* selected = nullptr) {
    for (size_t i = 0; i < N && list[i].id != 0; ++i) {
        if (list[i].id != id) continue;
        for (size_t k = i; k + 1 < N; ++k) list[k] = list[k + 1];
        list[N - 1] = T{};
        if (selected && *selected == int32_t(i))
            *selected = -1;
        else if (selected && *selected > int32_t(i))
            --*selected;
        return true;
    }
    return false;
}
