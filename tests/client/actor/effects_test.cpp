// The perform cache, the flying and area effect records, the effect and ground-effect lists
// and the ambient creatures, on a generated game folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/actor/character.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/client/actor/effects_fixture.h"

namespace {

// Whether the record is listed on the draw tile of cell (x, y).
bool OnTileOf(const CCharacter& c, int x, int y) {
    int tx = 0, ty = 0;
    g_winGame->m_map.CellToTile(x, y, &tx, &ty);
    return c.cur_x2 == tx && c.cur_y2 == ty;
}

TEST_F(EffectsTest, PerformSlotsAreStableAndTheHundredAndFirstIdReusesTheRingEntry) {
    EXPECT_EQ(GetPerformAnimation(0), 0);
    EXPECT_EQ(GetPerformAnimation(42), 10042);
    const int first = GetPerformAnimation(50105);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(GetPerformAnimation(50105), first);
    ASSERT_NE(PerformAnimation(first), nullptr);
    EXPECT_EQ(PerformSlotFrames(first), 6);
    // A file missing from the pack shows the fallback's frames.
    const int missing = GetPerformAnimation(777777);
    EXPECT_EQ(PerformSlotFrames(missing), 4);
    EXPECT_EQ(PerformIdOfSlot(missing), 777777);
    for (int id = 1000; id < 1098; ++id) GetPerformAnimation(id);
    EXPECT_EQ(GetPerformAnimation(1097), 100);
    EXPECT_EQ(PerformRingPosition(), 0);
    // Full: the entry at the ring position takes the next id, and the ring moves on.
    EXPECT_EQ(GetPerformAnimation(9007), 1);
    EXPECT_EQ(PerformIdOfSlot(1), 9007);
    EXPECT_EQ(PerformRingPosition(), 1);
    EXPECT_EQ(GetPerformAnimation(2000), 2);
    EXPECT_EQ(PerformIdOfSlot(0), 0);
    EXPECT_EQ(PerformIdOfSlot(101), 0);
    EXPECT_EQ(PerformAnimation(10042), nullptr);
}

TEST_F(EffectsTest, AGroundEffectKeepsItsAnimationWhenTheCacheEntryIsReused) {
    GroundEffectNode* node = g_mainWindow->SetGroundEffect(3, 4, 120, 2, 2, 1);
    ASSERT_NE(node, nullptr);
    std::weak_ptr<CAnimation> held = node->animation;
    const CAnimation* before = node->animation.get();
    for (int id = 1000; id < 1100; ++id) GetPerformAnimation(id);   // every entry reused once
    EXPECT_EQ(PerformIdOfSlot(1), 1099);
    ASSERT_FALSE(held.expired());
    EXPECT_EQ(g_groundEffects->animation.get(), before);
    EXPECT_EQ(g_groundEffects->animation->m_frameCount, 6);
    ClearGroundEffects();
    EXPECT_TRUE(held.expired());
}

TEST_F(EffectsTest, GroundEffectsSortByDepthAndEndOnlyTheirOwnAnimationAtTheCell) {
    // Depth key y - x: 2, -1, 5, -1 (a later equal key goes after the earlier one).
    g_mainWindow->SetGroundEffect(3, 5, 120, 1, 2, 0);
    g_mainWindow->SetGroundEffect(4, 3, 121, 2, 3, 1);
    g_mainWindow->SetGroundEffect(0, 5, 120, 1, 2, 2);
    g_mainWindow->SetGroundEffect(7, 6, 120, 1, 2, 3);
    std::string order;
    for (GroundEffectNode* n = g_groundEffects; n; n = n->next) order += std::to_string(n->layer);
    EXPECT_EQ(order, "1302");
    EXPECT_EQ(g_groundEffects->prev, nullptr);
    EXPECT_EQ(g_groundEffects->next->prev, g_groundEffects);
    // Ending at (3, 5): only the node of that cell whose animation is 120's.
    EXPECT_EQ(g_mainWindow->SetGroundEffect(3, 5, 121, 0, 0, 0), nullptr);
    EXPECT_EQ(g_mainWindow->SetGroundEffect(3, 5, 120, 0, 0, 0), nullptr);
    for (GroundEffectNode* n = g_groundEffects; n; n = n->next) {
        const bool ended = n->x == 3 && n->y == 5;
        EXPECT_EQ(n->followUp, ended ? 0 : -1);
        EXPECT_EQ(n->counter, ended ? 10000 : 0);
    }
    // An id without an animation makes no node that could never end.
    EXPECT_EQ(g_mainWindow->SetGroundEffect(1, 1, 0, 1, 1, 1), nullptr);
    EXPECT_EQ(g_mainWindow->SetGroundEffect(1, 1, 55, 1, 1, 1), nullptr);
    // Removing the head moves its successor's content into it.
    GroundEffectNode* head = g_groundEffects;
    EXPECT_EQ(RemoveGroundEffect(head), head);
    EXPECT_EQ(head->layer, 3);
    while (g_groundEffects->animation) RemoveGroundEffect(g_groundEffects);
    EXPECT_EQ(g_groundEffects->next, nullptr);
}

TEST_F(EffectsTest, FlightHeadingsFollowTheTableOfDirections) {
    struct Case { int dx, dy, heading; };
    const Case cases[] = {
        {0, 1, 3},  {0, -1, 7}, {1, 0, 5},  {-1, 0, 1},  {0, 0, -1},
        // dy > 0: r = dy * 32 * 100 / (dx * 48)
        {1, 8, 3},  {1, 4, 3},  {1, 1, 4},  {3, 1, 5},   {-3, 1, 1}, {-1, 1, 2}, {-1, 8, 3},
        // dy < 0
        {1, -8, 7}, {-1, -1, 0}, {-3, -1, 1}, {3, -1, 5}, {1, -1, 6}, {-1, -8, 7},
        // |dy| tiny against dx: r = 0 leaves the heading alone
        {200, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlightHeading(10, 10, 10 + c.dx, 10 + c.dy), c.heading) << c.dx << "," << c.dy;
}

TEST_F(EffectsTest, AFlyingEffectTakesARecordWithItsStepsTrailAndPlace) {
    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 50, 60, 50105, 0, 0, 0, 1, 0);
    EXPECT_EQ(FirstOfKind(CCharacter::kFlyingEffect), nullptr);   // from == to: nothing

    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 53, 60, 50105, 120, 1, 3, 1, 0);
    CCharacter* f = FirstOfKind(CCharacter::kFlyingEffect);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->id, 0);
    EXPECT_EQ(f->magic[0], GetPerformAnimation(50105));
    EXPECT_EQ(f->LastDir, 5);
    EXPECT_EQ(f->rush_dx, 35);
    EXPECT_EQ(f->rush_dy, 0);
    EXPECT_EQ(f->iBusy, 1000);
    EXPECT_EQ(f->magic[1], 120);
    EXPECT_EQ(f->m_magicLayer[1], 1);
    EXPECT_EQ(f->mcount[1], 3);
    EXPECT_EQ(f->mflag[1], 1);
    EXPECT_TRUE(OnTileOf(*f, 50, 60));
    f->id = -1;

    // An arc straight up has no lift; a diagonal arc has one, bending the other way.
    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 50, 64, 50105, 0, 0, 0, 1, 1);
    f = FirstOfKind(CCharacter::kFlyingEffect);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rush_index, 1);
    EXPECT_EQ(f->rush_dx, 0);
    EXPECT_EQ(f->rush_dy, -26);
    EXPECT_EQ(f->rush_x[1], 0);
    EXPECT_EQ(f->rush_y[1], 0);
    EXPECT_EQ(f->rush_x[2], 0);
    EXPECT_EQ(f->rush_y[2], 0);
    f->id = -1;
    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 54, 66, 50105, 0, 0, 0, 1, 1);
    f = FirstOfKind(CCharacter::kFlyingEffect);
    ASSERT_NE(f, nullptr);
    // dx 192, dy 192: sx = sy = 7, M = sqrt(1827904 / 73728) = 4.
    EXPECT_EQ(f->rush_dx, 18);
    EXPECT_EQ(f->rush_dy, -18);
    EXPECT_EQ(f->rush_x[1], -18);
    EXPECT_EQ(f->rush_y[1], -18);
    EXPECT_EQ(f->rush_x[2], 2);
    EXPECT_EQ(f->rush_y[2], 2);
    f->id = -1;

    // A preloaded id flies as its directional effect, placed five cells lower unless it rises.
    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 45, 60, 530060, 0, 0, 0, 1, 0);
    f = FirstOfKind(CCharacter::kFlyingEffect);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->magic[0], -2);
    EXPECT_EQ(f->m_effectId, 530060);
    EXPECT_TRUE(OnTileOf(*f, 50, 55));
    EXPECT_EQ(PreloadedEffectFrames(530060), 4);
    EXPECT_EQ(f->rush_dx, -35);
    f->id = -1;
    // An id without an animation frees its record at once.
    g_mainWindow->LaunchFlyingEffect(1000, 50, 60, 45, 60, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(FirstOfKind(CCharacter::kFlyingEffect), nullptr);
}

TEST_F(EffectsTest, AreaEffectsAreOnlyThePreloadedOnesAndTurnTheirOwner) {
    CCharacter* owner = TakeFreeCharacter();
    owner->id = 77;
    owner->iFlag = CCharacter::kPerson;
    g_mainWindow->CreateAreaEffect(77, 10, 12, 2, 50105, 0, 0, 0, 1);
    EXPECT_EQ(FirstOfKind(CCharacter::kAreaEffect), nullptr);
    struct Case { int digit, dir, tileY; };
    for (const Case& c : {Case{1, 5, 7}, Case{2, 6, 7}, Case{3, 7, 12}, Case{4, 0, 12}, Case{5, 1, 12}, Case{6, 2, 7},
                          Case{7, 3, 7}, Case{8, 4, 7}, Case{0, 5, 7}, Case{9, 5, 7}}) {
        g_mainWindow->CreateAreaEffect(77, 10, 12, c.digit, 520010, 0, 0, 0, 1);
        CCharacter* a = FirstOfKind(CCharacter::kAreaEffect);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->LastDir, c.dir) << c.digit;
        EXPECT_EQ(owner->cur_dir, c.dir) << c.digit;
        EXPECT_TRUE(OnTileOf(*a, 10, c.tileY)) << c.digit;
        EXPECT_EQ(a->magic[0], -2);
        EXPECT_EQ(a->iBusy, 77);
        a->id = -1;
    }
}

TEST_F(EffectsTest, AmbientCreaturesSpawnAroundTheHeroAndArePrunedThirtyCellsAway) {
    SpawnAmbientCreature(-1);
    SpawnAmbientCreature(20);
    EXPECT_EQ(ListLength(), 0);
    // With seed 1 the generator's first numbers are 41, 18467, 6334, 26500, 19169, 15724.
    RandSeed(1);
    SpawnAmbientCreature(50);
    ASSERT_NE(g_effectList->record, nullptr);
    CCharacter* c = g_effectList->record;
    EXPECT_EQ(c->cloth, 100);
    EXPECT_EQ(c->hair, 50);
    EXPECT_EQ(c->iFlag, CCharacter::kPerson);
    // 41 mod 4 = 1: to the right, y = 60 + 18467 mod 20 - 10; heading 6334 mod 8.
    EXPECT_EQ(c->x, 63);
    EXPECT_EQ(c->y, 57);
    EXPECT_EQ(c->CountDir, 6);
    EXPECT_EQ(c->end_x, 63);
    SpawnAmbientCreature(51);
    EXPECT_EQ(ListLength(), 2);
    g_ambientCreatureCount = 2;
    // Depth order: y - x ascending.
    for (EffectNode* n = g_effectList; n && n->next; n = n->next) EXPECT_LE(n->y - n->x, n->next->y - n->next->x);

    c->x = g_heroCharacter->x + 30;
    g_mainWindow->FreeDistantEffects();
    EXPECT_EQ(ListLength(), 1);
    EXPECT_EQ(c->id, -1);
    EXPECT_EQ(g_ambientCreatureCount, 1);
    EffectNode* last = g_effectList;
    last->record->y = g_heroCharacter->y - 29;
    g_mainWindow->FreeDistantEffects();
    EXPECT_EQ(ListLength(), 1);
    last->record->id = -1;
    g_mainWindow->FreeDistantEffects();
    EXPECT_EQ(ListLength(), 0);
    EXPECT_EQ(g_ambientCreatureCount, 0);
    g_mainWindow->FreeDistantEffects();
    EXPECT_EQ(g_ambientCreatureCount, 0);
}

TEST_F(EffectsTest, FlyingCreaturesStepACellPerCycleAndCreaturesFiftyAndFiftyOneTurnByOne) {
    clock_facade::ManualClock clock(5000);
    // What the generator reseeded from the clock decides at the end of a cycle.
    RandSeed(5000);
    const int first = RandNext();
    const int turn = first % 2 != 0 ? 0 : RandNext() % 2 == 0 ? 1 : -1;
    for (int image : {50, 51}) {
        RandSeed(1);
        SpawnAmbientCreature(image);
        CCharacter* c = nullptr;
        for (EffectNode* n = g_effectList; n; n = n->next)
            if (n->record && n->record->hair == image) c = n->record;
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->maxdir, 16);
        c->CountDir = 0;   // x step -48: one cell to the right (+x) per cycle
        const int x0 = c->x, y0 = c->y;
        bool ended = false;
        for (int frame = 0; frame < 500 && !ended; ++frame) {
            const int count = c->CountChar;
            c->UpdateFlyingCreature(nullptr);
            ended = c->CountChar < count;
            if (!ended) {
                EXPECT_LE(c->deltax, 0);
                EXPECT_GE(c->deltax, -48);
                EXPECT_EQ(c->cur_dir, 10);   // (heading + 10) mod 16
            }
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(c->x, x0 + 1);
        EXPECT_EQ(c->y, y0);
        EXPECT_EQ(c->deltax, 0);
        EXPECT_EQ(c->CountDir, (turn + 16) % 16) << image;
        // Heading 3 steps (-24, -32): half a cell stays in the offset, a whole cell down.
        c->CountDir = 3;
        c->rush_dx = c->rush_dy = 0;
        const int x1 = c->x, y1 = c->y;
        do c->UpdateFlyingCreature(nullptr); while (c->CountChar != 0);
        EXPECT_EQ(c->x, x1);
        EXPECT_EQ(c->deltax, -24);
        EXPECT_EQ(c->y, y1 - 1);
        EXPECT_EQ(c->deltay, 0);
    }
}

}  // namespace
