// The scene records: a table of records and the calls they make on a small scene, then the
// rules that a table cannot show (deferral, the hero entering the game, the map change).
#include <cstdlib>
#include <cstring>

#include "client/dispatch/scene_dispatch.h"
#include "tests/client/dispatch/routing_table.h"
#include "tests/client/dispatch/scene_fixture.h"

namespace {

TEST_F(SceneTest, EveryRowOfTheSceneTableMakesItsCalls) {
    const bool print = std::getenv("DISPATCH_TABLE_PRINT") != nullptr;
    for (const RoutingRow& row : LoadRoutingTable("scene_table.txt")) {
        TearDown();
        SetUp();
        Feed(row.record);
        if (print) {
            std::string joined;
            for (const auto& c : Calls()) joined += (joined.empty() ? "" : " ; ") + c;
            std::printf("%s=> %s\n", row.source.c_str(), joined.c_str());
            continue;
        }
        EXPECT_EQ(Calls(), row.expected) << "table line " << row.line << ": " << row.source;
    }
}

}  // namespace
