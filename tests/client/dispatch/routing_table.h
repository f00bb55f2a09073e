#pragma once
// The checked-in routing table (routing_table.txt): one record per line and the calls the
// stand-ins must record for it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/client/dispatch/dispatch_fixture.h"

struct RoutingRow {
    int line = 0;                        // line of the table file
    std::string source;                  // the record as written there
    std::vector<uint8_t> record;         // a whole record buffer with the record at its start
    std::vector<std::string> expected;   // the calls, in order
    // The record's bytes as they travel (terminator included).
    std::vector<uint8_t> Wire() const;
};

// `name` is a table file of this folder. With `step` above 1, only the rows first, first + step,
// first + 2 × step, ... of the table are made (each row holds a whole record buffer).
std::vector<RoutingRow> LoadRoutingTable(const char* name = "routing_table.txt", size_t first = 0, size_t step = 1);

// Checks each row against the table: `callsOf` feeds the row's record to a fresh world and gives
// the calls it made. With `print` (DISPATCH_TABLE_PRINT set) each row is printed with the calls
// made instead, to rewrite the table.
void CheckRoutingRows(const std::vector<RoutingRow>& rows, bool print,
                      const std::function<std::vector<std::string>(const RoutingRow&)>& callsOf);

// The table tests walk the table in this many slices, each its own test, so that the fresh
// world every row gets is spread over the test runner's jobs.
constexpr int kTableSlices = 8;
