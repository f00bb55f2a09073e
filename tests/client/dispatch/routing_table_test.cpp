// Every routed record type against a checked-in table of the calls it must make.
#include <cstdlib>

#include "tests/client/dispatch/routing_table.h"

namespace {

class RoutingTable : public DispatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoutingTable, EveryRowMakesTheCallsOfTheTable) {
    bool print = std::getenv("DISPATCH_TABLE_PRINT") != nullptr;
    // Printing (to rewrite the table) walks every row, in order, in the first slice.
    if (print && GetParam() != 0) return;
    const std::vector<RoutingRow> rows =
        LoadRoutingTable("routing_table.txt", print ? 0 : static_cast<size_t>(GetParam()), print ? 1 : kTableSlices);
    ASSERT_FALSE(rows.empty());
    CheckRoutingRows(rows, print, [this](const RoutingRow& row) {
        TearDown();
        SetUp();
        Feed(row.record);
        return Effects();
    });
}

INSTANTIATE_TEST_SUITE_P(Slices, RoutingTable, ::testing::Range(0, kTableSlices));

}  // namespace
