#pragma once
// The local date and time at one moment, taken from the program's wall clock.
#include <cstddef>
#include <cstdint>
#include <ctime>

class CClock {
public:
    CClock();  // takes the time zone from the environment, then Update
    virtual ~CClock();
    CClock(const CClock&) = delete;
    CClock& operator=(const CClock&) = delete;

    // Takes the current calendar time and keeps its local broken-down form.
    void Update();
    // strftime of the kept time; 0 (and nothing written) unless buffer, size and format are given.
    size_t Format(char* buffer, size_t size, const char* format) const;

    int64_t GetTime() const { return m_time; }
    int GetYear() const { return m_tm->tm_year + 1900; }
    int GetMonth() const { return m_tm->tm_mon + 1; }
    int GetDay() const { return m_tm->tm_mday; }
    int GetHour() const { return m_tm->tm_hour; }
    int GetMinute() const { return m_tm->tm_min; }
    int GetSecond() const { return m_tm->tm_sec; }

private:
    std::tm* m_tm;
    int64_t m_time = 0;
};
