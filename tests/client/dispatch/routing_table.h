#pragma once
// The checked-in routing table (routing_table.txt): one record per line and the calls the
// stand-ins must record for it.
#include <cstdint>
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

// The table tests walk the table in this many slices, each its own test, so that the fresh
// world every row gets is spread over the test runner's jobs.
constexpr int kTableSlices = 8;
