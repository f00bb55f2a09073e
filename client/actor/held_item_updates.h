#pragma once
// Item updates (record 43) that a prize window holds back while its highlight still runs, so
// that the prize does not show in the bag early; they reach the bag in their order when the
// highlight stops. Ten are held at the most: when another comes, the held ones and the new one
// go to the bag at once, in order, so that none is lost.
#include <cstdint>

class CRecordReader;

class CHeldItemUpdates {
public:
    static constexpr int kRecords = 10;
    static constexpr int kRecordSize = 500;

    // Keeps the record (its first 500 bytes); with ten held already, releases them and applies
    // this one too. True when the record was kept.
    bool Hold(const CRecordReader& record);
    // Applies the held records to the bag in order and forgets them.
    void Release();
    void Clear() { m_count = 0; }
    int Count() const { return m_count; }

    // The bag's update with a record's fields: the object id at byte 2, the slot byte at 6 and
    // the item fields from byte 7.
    static void Apply(const CRecordReader& record);

private:
    uint8_t m_records[kRecords][kRecordSize] = {};
    int32_t m_count = 0;
};
