/*
 * Draws a table of random integers ahead of use and deals them out cyclically; a refill leaves the
 * read position where it was.
 */
#include "client/shell/random_table.h"

#include <climits>
#include <cstdint>

#include "platform/win32/clock.h"

CRandomTable::CRandomTable() { Seed(static_cast<unsigned>(WallTime())); }

void CRandomTable::Seed(unsigned seed) {
    RandSeed(seed);
    Fill();
}

void CRandomTable::Fill() {
    // In 64 bits, since INT_MIN to INT_MAX spans 4294967296 values, too many for an int.
    const int64_t span = static_cast<int64_t>(m_max) - m_min + 1;
    for (int& value : m_values) {
        int64_t r1 = RandNext();
        int64_t r2 = RandNext();
        int64_t r3 = RandNext();
        // A range whose maximum lies below its minimum holds only the minimum.
        int64_t offset = span > 0 ? ((r1 << 16) + r2 + r3) % span : 0;
        value = static_cast<int>(m_min + offset);
    }
}

void CRandomTable::SetRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
    Fill();
}

int CRandomTable::Next() {
    int value = m_values[m_index];
    m_index = (m_index + 1) % kSize;
    return value;
}

int CRandomTable::NextNonNegative() {
    int value = Next();
    // INT_MIN has no positive counterpart in an int, so it becomes INT_MAX.
    if (m_min < 0 && value < 0) value = value == INT_MIN ? INT_MAX : -value;
    return value;
}
