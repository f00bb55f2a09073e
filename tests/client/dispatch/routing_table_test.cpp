// Every routed record type against a checked-in table of the calls it must make.
#include <cstdlib>

#include "tests/client/dispatch/routing_table.h"

namespace {

class RoutingTable : public DispatchTest {};

TEST_F(RoutingTable, EveryRowMakesTheCallsOfTheTable) {
    bool print = std::getenv("DISPATCH_TABLE_PRINT") != nullptr;
    for (const RoutingRow& row : LoadRoutingTable()) {
        TearDown();
        SetUp();
        Feed(row.record);
        if (print) {
            std::string joined;
            for (const auto& c : Effects()) joined += (joined.empty() ? "" : " ; ") + c;
            std::printf("%s=> %s\n", row.source.c_str(), joined.c_str());
            continue;
        }
        EXPECT_EQ(Effects(), row.expected) << "table line " << row.line << ": " << row.source;
    }
}

}  // namespace
