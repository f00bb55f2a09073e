/*
 * Works out the order in which a character's parts are drawn, from tables read out of text files.
 * ReadOrderText tries the layered files first and reads the whole-body file when the first of them
 * is missing, leaving the choice in g_layeredCharacters. The parsers turn file columns into cells
 * of flat byte arrays, and the builders read those cells back through the same index functions, so
 * the two sides must change together. BuildLayeredOrder writes a base list, or hands over to
 * BuildEquipOrder for category 7, and parts 11 and 10 are then inserted relative to slots already
 * listed.
 */
#include "client/actor/char_order_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "client/actor/part_order.h"
#include "client/shell/file_loader.h"

int g_layeredCharacters = 0;

namespace {

// The position in this list is the body index of m_wholeOrder, so reordering it changes what
// BodyIndex and KnownBody return.
constexpr int32_t kKnownBodies[CCharOrderTable::kBodies] = {10000, 10100, 10200, 10300, 20000, 20100,
                                                             30000, 30100, 40000, 40100, 50000, 50100,
                                                             60000, 60100, 70000, 70100, 80000, 80100};

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
int Limit(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The direction varies fastest, and the factors must match kWholeOrderSize. Nothing is checked
// here: body 1 with the rest 0 gives 20 * 11 * 40 * 8 = 70400, while a direction of 8 would land
// in the next frame's cells.
size_t WholeIndex(int body, int cls, int act, int frame, int dir) {
    return ((((size_t(body) * 20 + cls) * 11 + act) * 40 + frame) * 8) + dir;
}
size_t LayerIndex(int group, int category, int cls, int act, int frame, int dir) {
    return (((((size_t(group) * 4 + category) * 7 + cls) * 11 + act) * 40 + frame) * 8) + dir;
}
size_t PlaceIndex(int group, int cls, int act, int frame, int dir) {
    return ((((size_t(group) * 7 + cls) * 11 + act) * 40 + frame) * 8) + dir;
}
// mPart counts from 1 and is shifted here, while the action and direction must arrive already
// 0-based.
size_t MPartIndex(int group, int cls, int mPart, int act, int frame, int dir) {
    return (((((size_t(group) * 7 + cls) * 8 + (mPart - 1)) * 11 + act) * 40 + frame) * 8) + dir;
}

// Calls `take` with the numbers of each line of `text` until a line does not give all `N` of
// them (scanf rules per line: an empty or short line ends the file).
template <int N, class Take>
void ForEachLine(const char* text, size_t size, Take take) {
    size_t at = 0;
    char line[256];
    while (at < size) {
        size_t n = 0;
        while (at < size && text[at] != '\n') {
            // Characters past the 255th are dropped, but the loop runs on to the newline so the
            // rest of a long line is not read as a line of its own.
            if (n + 1 < sizeof line) line[n++] = text[at];
            ++at;
        }
        if (at < size) ++at;   // the newline
        line[n] = 0;
        int v[7] = {};
        const int got = N == 5 ? std::sscanf(line, "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4])
                               : std::sscanf(line, "%d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                                             &v[5], &v[6]);
        // This ends the whole reading, so a blank line in the middle hides what follows it. A
        // complete line that `take` refuses costs just that line.
        if (got != N) return;
        take(v);
    }
}


// A byte of a table, 0 when the table was never allocated.
uint8_t At(const ZeroedArray<uint8_t>& table, size_t index) { return index < table.size() ? table[index] : 0; }

// Inserts `slot` at `pos` of the list, keeping it within the twelve slots.
void Insert(int32_t* out, int* count, int pos, int32_t slot) {
    // A full list drops the new slot rather than pushing an old one out.
    if (*count >= CCharOrderTable::kMaxOrder) return;
    if (pos < 0) pos = 0;
    if (pos > *count) pos = *count;
    for (int i = *count; i > pos; --i) out[i] = out[i - 1];
    out[pos] = slot;
    ++*count;
}

// The list grows by one entry, which keeps what the caller had placed there.
void Grow(int* count) {
    // With three entries and the caller's 0 to 11 still behind them, the fourth entry becomes the
    // 3 at out[3].
    if (*count < CCharOrderTable::kMaxOrder) ++*count;
}

int Find(const int32_t* out, int count, int32_t slot) {
    for (int i = 0; i < count; ++i)
        if (out[i] == slot) return i;
    return -1;
}

// Appends the slots, in order, that the list builders name.
struct ListWriter {
    int32_t* out;
    int* count;
    void Add(int32_t slot) { Insert(out, count, *count, slot); }
    void AddIf(bool on, int32_t slot) {
        if (on) Add(slot);
    }
};

}  // namespace

int GetPlayerFolder(int action, int hitKind) {
    if (action == 6) {
        if (hitKind == 2 || hitKind == 6) return 7;
        if (hitKind == 3 || hitKind == 7) return 8;
        return 6;
    }
    if (action == 10) return 9;
    if (action <= 0) return 1;
    return action;
}

int GetWeaponFolder(int weapon, int cloth) {
    int w = weapon - 60;
    if (weapon == 69) w = 5;
    if (weapon == 79) w = 15;
    if (cloth >= 40000 && (w == 2 || w == 12)) w += 4;
    // The hundreds digit of `cloth` picks the half of the classes: even takes 10 off, odd adds 10.
    // Weapon 62 with cloth 40100 gives 2, then 6 because the cloth is at least 40000, then 16.
    // Weapon 0 ends negative, which GetLayerOrder refuses.
    const int d = (cloth / 100) % 10;
    if (d % 2 == 0 && w > 10) w -= 10;
    if (d % 2 != 0 && w < 10) w += 10;
    return w;
}

CCharOrderTable::CCharOrderTable(NoFiles) {
    std::memcpy(m_bodyIds, kKnownBodies, sizeof m_bodyIds);
}

// The body ids must be in place before any text is read, because ParseWholeOrder looks each body
// up in them; delegating does that first.
CCharOrderTable::CCharOrderTable() : CCharOrderTable(NoFiles{}) { ReadOrderText(); }

int CCharOrderTable::KnownBody(int index) { return index >= 0 && index < kBodies ? kKnownBodies[index] : 0; }

int CCharOrderTable::BodyIndex(int body) const {
    for (int i = 0; i < kBodies; ++i)
        if (m_bodyIds[i] == body) return i;
    return -1;
}

void CCharOrderTable::ReadOrderText() {
    // Sets the mode flag, so it has to run before the flag is tested.
    ReadLayeredOrder();
    if (g_layeredCharacters) return;
    m_wholeOrder.Allocate(kWholeOrderSize);
    std::vector<char> bytes;
    if (ReadPlainFile("char\\order.txt", bytes)) ParseWholeOrder(bytes.data(), bytes.size());
}

void CCharOrderTable::ReadLayeredOrder() {
    m_layerOrder.Allocate(kLayerOrderSize);
    m_equipPlace.Allocate(kEquipPlaceSize);
    m_equip2Place.Allocate(kEquipPlaceSize);
    m_mPartPlace.Allocate(kMPartPlaceSize);
    std::vector<char> bytes;
    if (!ReadPlainFile("char\\order1.dat", bytes)) {
        g_layeredCharacters = 0;
        return;
    }
    g_layeredCharacters = 1;
    ParseLayerOrder(bytes.data(), bytes.size());
    // Both files are optional. Without them the placements stay 0, which is a valid choice for the
    // builders: part 7 before part 9, and part 10 placed by direction.
    if (ReadPlainFile("char\\order2.dat", bytes)) ParseEquipPlace(bytes.data(), bytes.size());
    if (ReadPlainFile("order3.dat", bytes)) ParseMPartPlace(bytes.data(), bytes.size());
}

void CCharOrderTable::Release() {
    m_layerOrder.Reset();
    m_equipPlace.Reset();
    m_equip2Place.Reset();
    m_mPartPlace.Reset();
    m_wholeOrder.Reset();
}

void CCharOrderTable::ParseWholeOrder(const char* text, size_t size) {
    if (!m_wholeOrder.data()) m_wholeOrder.Allocate(kWholeOrderSize);
    if (!m_wholeOrder.data()) return;   // out of memory: the table reads as all zeros
    ForEachLine<5>(text, size, [this](const int* v) {
        const int body = BodyIndex(v[0]);
        const int cls = v[1] == 99 ? 19 : v[1];
        if (body < 0 || !In(cls, 0, 19) || !In(v[2], 1, 11) || !In(v[3], 0, 39) || !In(v[4], 1, 8)) return;
        // The file lists just the cells where the weapon comes after the body. The line "10000 5 1
        // 0 1" becomes body 0, class 5 and zeros, cell 17600. No line writes a 0, so parsing a
        // second text into the same table adds to the first.
        m_wholeOrder[WholeIndex(body, cls, v[2] - 1, v[3], v[4] - 1)] = 1;
    });
}

void CCharOrderTable::ParseLayerOrder(const char* text, size_t size) {
    if (!m_layerOrder.data()) m_layerOrder.Allocate(kLayerOrderSize);
    if (!m_layerOrder.data()) return;
    ForEachLine<7>(text, size, [this](const int* v) {
        // These columns drop the line when out of range, but frame and direction are clamped:
        // frame 45 is stored as 39, direction 0 as 1.
        if (!In(v[0], 0, 1) || !In(v[1], 0, 6) || !In(v[2], 1, 11) || !In(v[5], 0, 3) || !In(v[6], 0, 255)) return;
        const int frame = Limit(v[3], 0, 39), dir = Limit(v[4], 1, 8);
        m_layerOrder[LayerIndex(v[0], v[5], v[1], v[2] - 1, frame, dir - 1)] = static_cast<uint8_t>(v[6]);
    });
}

void CCharOrderTable::ParseEquipPlace(const char* text, size_t size) {
    if (!m_equipPlace.data()) m_equipPlace.Allocate(kEquipPlaceSize);
    if (!m_equip2Place.data()) m_equip2Place.Allocate(kEquipPlaceSize);
    if (!m_equipPlace.data() || !m_equip2Place.data()) return;
    ForEachLine<7>(text, size, [this](const int* v) {
        if (!In(v[0], 0, 1) || !In(v[1], 0, 6) || !In(v[2], 1, 11)) return;
        const int frame = Limit(v[3], 0, 39), dir = Limit(v[4], 1, 8);
        const size_t i = PlaceIndex(v[0], v[1], v[2] - 1, frame, dir - 1);
        // Placements other than 0, 1 and 2 count as 0.
        m_equipPlace[i] = In(v[5], 0, 2) ? static_cast<uint8_t>(v[5]) : 0;
        m_equip2Place[i] = In(v[6], 0, 2) ? static_cast<uint8_t>(v[6]) : 0;
    });
}

void CCharOrderTable::ParseMPartPlace(const char* text, size_t size) {
    if (!m_mPartPlace.data()) m_mPartPlace.Allocate(kMPartPlaceSize);
    if (!m_mPartPlace.data()) return;
    ForEachLine<7>(text, size, [this](const int* v) {
        if (!In(v[0], 0, 1) || !In(v[1], 0, 6) || !In(v[2], 1, 8) || !In(v[3], 1, 11) || !In(v[6], 0, 255)) return;
        const int frame = Limit(v[4], 0, 39), dir = Limit(v[5], 1, 8);
        m_mPartPlace[MPartIndex(v[0], v[1], v[2], v[3] - 1, frame, dir - 1)] = static_cast<uint8_t>(v[6]);
    });
}

void CCharOrderTable::GetLayerOrder(int body, int weapon, int action, int hitKind, int frame, int dir,
                                    int32_t out[5]) const {
    // On a refused lookup this 0 is the one entry written and the other four keep the caller's
    // values. On success out[0] is 4, so it tells the two cases apart.
    out[0] = 0;
    const int cls = GetWeaponFolder(weapon, body);
    int f = GetPlayerFolder(action, hitKind);
    if (f == 8 && body != 20000 && body != 20100) f = 6;
    const int b = BodyIndex(body);
    if (!In(cls, 0, 19) || !In(f - 1, 0, 10) || !In(frame, 0, 39) || !In(dir, 0, 7) || b < 0) return;
    const bool weaponFront = At(m_wholeOrder, WholeIndex(b, cls, f - 1, frame, dir)) == 1;
    out[0] = 4;
    out[1] = 3;
    out[2] = 2;
    out[3] = weaponFront ? 0 : 1;
    out[4] = weaponFront ? 1 : 0;
}

int CCharOrderTable::EquipCategory(int group, int equipId) {
    // The last three digits decide: 3015 gives category 3, 3024 gives 7, and 3004 gives 0 in group
    // 0 but 1 in group 1.
    const int g = equipId % 1000;
    int category;
    if (g == 7 || g == 8) category = 7;
    else if (g == 5) category = 2;
    else if (g == 1 || (g == 4 && group == 0)) category = 0;
    else category = 1;
    if (category != 2 && !(group == 1 && g == 1)) {
        if (In(g, 9, 20)) category = 3;
        else if (In(g, 21, 28)) category = 7;
    }
    return category;
}

int CCharOrderTable::LookupClass(int act, int cls) {
    // Actions are 0-based here. Several classes share rows: for actions 0 and 1, class 4 reads
    // class 3, and classes 0, 2, 5 and 6 read class 1.
    if (act == 2) return 1;
    if (act == 3) return 0;
    if (act == 0 || act == 1) {
        if (cls == 4) return 3;
        if (cls == 0 || cls == 2 || cls == 5 || cls == 6) return 1;
        return cls;
    }
    if (act == 8) {
        if (cls == 2) return 1;
        if (cls == 5 || cls == 6) return 0;
    }
    return cls;
}

namespace {

// The m part step shared by the two layered builders.
void PlaceMPartStep(const CCharOrderTable& table, int bodySet, int b, int mPart, int act, int frame, int dir,
                    int32_t* out, int* count) {
    if (!In(mPart, 1, 8)) return;
    if (act == 2 && dir == 3) return;
    // Actions 0 to 3 share the rows of action 0, class 0. The direction test above must come
    // first, as it needs the action before it is overwritten.
    if (act >= 0 && act <= 3) {
        act = 0;
        b = 0;
    }
    table.PlaceMPart(bodySet, b, mPart, act, frame, dir, out, count);
}

// Directions 4, 5 and 6 use the rows of directions 2, 1 and 0.
int FoldDir(int dir) { return dir >= 4 && dir <= 6 ? 6 - dir : dir; }

}  // namespace

void CCharOrderTable::BuildLayeredOrder(int bodySet, int equipId, int cls, int mPart, int action, int hitKind,
                                        int frame, int dir, int32_t* out, int* count) const {
    *count = 0;
    // Everything after this, the part 11 and part 10 steps included, sees the folded direction, so
    // 4 is handled as 2.
    dir = FoldDir(dir);
    int f = GetPlayerFolder(action, hitKind);
    if (f == 7 || f == 8 || f == 11) f = 6;
    else if (f == 10) f = 9;
    else if (f == 5) f = 1;
    const int act = f - 1;
    // A class outside the seven of the table gives the empty list, like every other value
    // that would address outside it.
    if (!In(cls, 0, 6) || !In(act, 0, 10) || !In(frame, 0, 39) || !In(dir, 0, 7) || !In(bodySet, 0, 1999)) return;
    const int group = bodySet / 1000;
    const int category = EquipCategory(group, equipId);
    // Must leave before the lookup below: the layer table has four categories, and 7 would address
    // cells outside its group.
    if (category == 7) {
        BuildEquipOrder(bodySet, equipId % 1000, cls, mPart, act, frame, dir, out, count);
        return;
    }
    const int b = LookupClass(act, cls);
    const int code = At(m_layerOrder, LayerIndex(group, category, b, act, frame, dir));
    // Moves part 7 ahead of 9 and 5. For category 3 and code 0, direction 2 gives 2 3 1 7 9 5 6 0,
    // while direction 0 gives 2 3 1 9 5 7 6 0.
    const bool F = category == 3 && code == 0 && (dir == 2 || dir == 3);
    ListWriter w{out, count};
    w.Add(2);
    switch (code) {
        case 0:
            w.Add(3), w.Add(1), w.AddIf(F, 7), w.Add(9), w.Add(5), w.AddIf(!F, 7), w.Add(6), w.Add(0);
            break;
        case 1:
            w.AddIf(F, 7), w.Add(9), w.Add(5), w.AddIf(!F, 7), w.Add(6), w.Add(0), w.Add(3), w.Add(1);
            break;
        case 2:
            w.Add(3), w.Add(1), w.AddIf(F, 7), w.Add(9), w.Add(5), w.Add(6), w.Add(0), w.AddIf(!F, 7);
            break;
        case 3:
            w.AddIf(F, 7), w.Add(9), w.Add(5), w.Add(6), w.Add(0), w.AddIf(!F, 7), w.Add(3), w.Add(1);
            break;
        case 4: w.Add(7), w.Add(3), w.Add(1), w.Add(9), w.Add(5), w.Add(6), w.Add(0); break;
        case 5: w.Add(7), w.Add(9), w.Add(5), w.Add(6), w.Add(0), w.Add(3), w.Add(1); break;
        default: break;
    }
    PlaceTPart(dir, out, count);
    PlaceMPartStep(*this, bodySet, b, mPart, act, frame, dir, out, count);
}

void CCharOrderTable::BuildEquipOrder(int bodySet, int g, int cls, int mPart, int act, int frame, int dir,
                                      int32_t* out, int* count) const {
    (void)g;
    *count = 0;
    // Bad values still give a list here, unlike in BuildLayeredOrder: the code 0 order without 8
    // and 2, which is 3 1 7 9 5 4 6 0, and then part 11.
    const bool valid = In(cls, 0, 6) && In(act, 0, 10) && In(frame, 0, 39) && In(dir, 0, 7) && In(bodySet, 0, 1999);
    const int group = valid ? bodySet / 1000 : 0;
    const int b = LookupClass(act, cls);
    int code = 0, p7 = 0, p4 = 0;
    ListWriter w{out, count};
    if (valid) {
        // The layer code is read with the class as given, the two placements with the class from
        // LookupClass.
        code = At(m_layerOrder, LayerIndex(group, 0, cls, act, frame, dir));
        p7 = At(m_equipPlace, PlaceIndex(group, b, act, frame, dir));
        p4 = At(m_equip2Place, PlaceIndex(group, b, act, frame, dir));
        if (p7 != 1 && p7 != 2) p7 = 0;
        if (p4 != 1 && p4 != 2) p4 = 0;
        w.Add(8);
        w.Add(2);
    }
    if (code == 0 || code == 2) {
        // p7 of 0, 1 or 2 puts part 7 before 9, after 5 or after 0; for part 4 the same places are
        // p4 of 2, 0 and 1. With both 0 the list is 8 2 3 1 7 9 5 4 6 0, ten entries, which leaves
        // just enough of the twelve slots for 11 and 10.
        w.Add(3), w.Add(1), w.AddIf(p7 == 0, 7), w.AddIf(p4 == 2, 4), w.Add(9), w.Add(5), w.AddIf(p7 == 1, 7),
            w.AddIf(p4 == 0, 4), w.Add(6), w.Add(0), w.AddIf(p7 == 2, 7), w.AddIf(p4 == 1, 4);
    } else {
        w.AddIf(p7 == 0, 7), w.Add(9), w.Add(5), w.AddIf(p4 == 2, 4), w.AddIf(p7 == 1, 7), w.AddIf(p4 == 0, 4),
            w.Add(6), w.Add(0), w.AddIf(p7 == 2, 7), w.AddIf(p4 == 1, 4), w.Add(1), w.Add(3);
    }
    PlaceTPart(dir, out, count);
    if (valid) PlaceMPartStep(*this, bodySet, b, mPart, act, frame, dir, out, count);
}

void CCharOrderTable::PlaceTPart(int dir, int32_t* out, int* count) {
    if (dir == 0 || dir == 7) {
        // Part 11 goes right before part 4, or to the end when the list has no 4, as with the
        // lists of BuildLayeredOrder's own switch.
        const int at = Find(out, *count, 4);
        Insert(out, count, at < 0 ? *count : at, 11);
    } else if (dir >= 1 && dir <= 3) {
        const int at = Find(out, *count, 7);
        Insert(out, count, at < 0 ? *count : at + 1, 11);
    } else {
        Grow(count);
    }
}

void CCharOrderTable::PlaceMPart(int bodySet, int cls, int mPart, int act, int frame, int dir, int32_t* out,
                                 int* count) const {
    int p = 0;
    // Arguments outside the table leave p at 0, the same value as an unlisted cell, so both fall
    // to the direction rule below.
    if (In(mPart, 1, 8) && In(bodySet, 0, 1999) && In(cls, 0, 6) && In(act, 0, 10) && In(frame, 0, 39) &&
        In(dir, 0, 7))
        p = At(m_mPartPlace, MPartIndex(bodySet / 1000, cls, mPart, act, frame, dir));
    const int hairAt = Find(out, *count, 5);
    if (hairAt < 0) {
        Insert(out, count, *count, 10);
        return;
    }
    if (p == 0) {
        if (dir == 0 || dir == 6 || dir == 7) p = mPart == 8 ? 1 : 2;
        else if (dir >= 1 && dir <= 5) p = 3;
    }
    switch (p) {
        // In 2 3 1 9 5 7 6 0, part 5 is at position 4: p of 1 puts part 10 before 9, 2 puts it
        // between 9 and 5, and 3 between 5 and 7.
        case 1: Insert(out, count, hairAt > 0 ? hairAt - 1 : 0, 10); break;
        case 2: Insert(out, count, hairAt, 10); break;
        case 3: Insert(out, count, hairAt + 1, 10); break;
        default: Grow(count); break;
    }
}
