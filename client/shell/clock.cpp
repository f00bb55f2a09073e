/*
 * Keeps one moment both as a time count and as local calendar fields, which Update sets together.
 */
#include "client/shell/clock.h"

#include "platform/win32/clock.h"

CClock::CClock() : m_tm(new std::tm{}) {
    tzset();
    Update();
}

CClock::~CClock() { delete m_tm; }

void CClock::Update() {
    m_time = WallTime();
    *m_tm = LocalTime(m_time);
}

size_t CClock::Format(char* buffer, size_t size, const char* format) const {
    if (!buffer || size == 0 || !format) return 0;
    // Also 0 when the result does not fit in size.
    return std::strftime(buffer, size, format, m_tm);
}
