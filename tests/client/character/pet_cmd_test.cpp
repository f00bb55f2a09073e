// The pet command bar: the commands for the selected pet or all pets, the skill slots and their
// uses, the automatic use, the cooldown's two phases, the slide and the skill descriptions, over
// the records that fill the hero's pets and the person window's summoned pet.
#include "client/character/pet_cmd_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/character/pet_record.h"
#include "client/game/win_game.h"
#include "client/ui/ui_button.h"
#include "platform/engine/canvas.h"
#include "tests/client/character/person_fixture.h"

namespace {

using person_test::Bytes;
using person_test::g_notices;
using Lines = std::vector<std::string>;

class PetBar : public person_test::PersonWindow {
protected:
    void SetUp() override {
        PersonWindow::SetUp();
        if (!g_winGame->m_cursor) g_winGame->m_cursor = new CMouseCursor();
        // The HUD lowered: the bar opens at 547.
        g_winGame->m_barShown = 0;
        m_monster.id = 0x7001;
        m_player.id = 0x7002;
        m_player.is_player = 1;
        m_player.real_id = 2007;
        g_heroCharacter->real_id = 101;
        // Two pets out; the first is the summoned pet of the person window with four skills.
        AddPersonPet(0x51, "Ash");
        Skill(0x51, 580016, 2, "Roar");   // at once
        Skill(0x51, 12345, 2, "Sleep");   // not performable: never on the bar
        Skill(0x51, 581020, 1, "Bite");   // at a character
        Skill(0x51, 580020, 3, "Quake");  // at a ground cell
        Skill(0x51, 580021, 2, "Fourth"); // a fourth: not shown
        HeroPet(1, 0x51, Bytes().Str("Ash"));
        HeroPet(2, 0x51, Bytes().I16(11).I16(12).I16(13).I16(0).I16(0).I16(0));
        HeroPet(1, 0x52, Bytes().Str("Bo"));
        HeroPet(2, 0x52, Bytes().I16(21).I16(22).I16(23).I16(0).I16(0).I16(0));
    }
    void TearDown() override {
        g_selectedCharacter = nullptr;
        g_winGame->m_barShown = 1;
        PersonWindow::TearDown();
    }
    static void HeroPet(int sub, int32_t id, const Bytes& rest) {
        Bytes r;
        r.U8(sub).I32(id);
        r.b.insert(r.b.end(), rest.b.begin(), rest.b.end());
        Feed(44, r.b);
    }
    static void AddPersonPet(int32_t id, const std::string& name) {
        Bytes r;
        r.I32(id).I32(1).I32(12);
        for (int k = 0; k < 13; ++k) r.I32(100 + k);
        r.I32(1234);
        for (int a = 0; a < 5; ++a) r.I32(10 + a);
        r.I32(3).I32(7).I32(500).I32(900).I32(1001).U8(0).Field(name, 20);
        Pet(1, r);
    }
    static void Skill(int32_t pet, int32_t skill, int kind, const std::string& name, int base = 0) {
        Pet(19, Bytes().I32(pet).I32(skill).U8(1).U8(kind).I16(base).I16(0).Field(name, 19));
    }
    static void Pet(int sub, const Bytes& rest) {
        Bytes r;
        r.U8(sub);
        r.b.insert(r.b.end(), rest.b.begin(), rest.b.end());
        Feed(161, r.b);
    }
    static CPetCmdWnd& Bar() { return *g_winGame->m_petCmdWnd; }
    static void Select(CCharacter* c) {
        g_selectedCharacter = c;
        g_selectedCharacterId = c ? c->id : 0;
    }
    // A left or right click on the bar at a bar-relative point: press and release.
    static void LeftClick(int x, int y) {
        Bar().OnLButtonDown(0, At(Bar(), x, y));
        Bar().OnButtonUp(0, At(Bar(), x, y));
    }
    static void RightClick(int x, int y) {
        Bar().OnRButtonDown(0, At(Bar(), x, y));
        Bar().HandleMouseUp(0, At(Bar(), x, y));
    }
    static int ButtonX(int b) { return Bar().m_cmdButtons[b]->m_rect.m_x + 16; }
    static int SkillX(int slot) { return CPetCmdWnd::kSkillX + CPetCmdWnd::kSkillCell * slot + 10; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) g_winGame->DrawPetCmdBar(m_canvas);
    }
    static int State(int k) { return g_hero->m_pets[k].values[HeroPetRecord::kState]; }
    static int Mode(int k) { return g_hero->m_pets[k].values[HeroPetRecord::kMode]; }

    CCharacter m_monster, m_player;
    WCanvas m_canvas{1000, 800};
};

TEST_F(PetBar, RecordFortyFourOpensTheBarAboveTheLoweredHudAndTheLastPetGoneClosesIt) {
    CPetCmdWnd& bar = Bar();
    EXPECT_TRUE(bar.IsOpen());
    EXPECT_EQ(bar.m_x, 404);
    EXPECT_EQ(bar.m_y, 547);
    EXPECT_TRUE(bar.HitTest(404 + 323, 547 - 20));
    EXPECT_FALSE(bar.HitTest(404 + 324, 547));
    HeroPet(0, 0x51, Bytes());
    EXPECT_TRUE(bar.IsOpen());
    HeroPet(0, 0x52, Bytes());
    EXPECT_FALSE(bar.IsOpen());
}

TEST_F(PetBar, CommandsGoToTheSelectedPetOrToEveryPetInEntryOrder) {
    Select(&m_monster);
    g_hero->m_selectedPet = CHero::kAllPets;
    Bar().CommandAttack();
    EXPECT_EQ(TakeSent(), (Lines{"pet 51# 11 7001#\r\n", "pet 52# 21 7001#\r\n"}));
    Select(&m_player);
    LeftClick(ButtonX(CPetCmdWnd::kAttack), 10);
    EXPECT_EQ(TakeSent(), (Lines{"pet 51# 11 2007\r\n", "pet 52# 21 2007\r\n"}));
    // A dead, a stale and a missing target are no target.
    m_player.if_die = 1;
    Bar().CommandAttack();
    m_player.if_die = 0;
    g_selectedCharacterId = 0x7099;
    Bar().CommandAttack();
    Select(nullptr);
    Bar().CommandAttack();
    EXPECT_TRUE(TakeSent().empty());

    // Follow by left click sends the hero's number and leaves the state; by right click it
    // sends no number and sets it. Wait likewise, for every pet.
    g_hero->m_selectedPet = 1;
    LeftClick(ButtonX(CPetCmdWnd::kFollow), 10);
    EXPECT_EQ(TakeSent(), Lines{"pet 52# 22 101\r\n"});
    EXPECT_EQ(State(1), 0);
    RightClick(ButtonX(CPetCmdWnd::kFollow), 10);
    EXPECT_EQ(TakeSent(), Lines{"pet 52# 22\r\n"});
    EXPECT_EQ(State(1), 2);
    g_hero->m_selectedPet = CHero::kAllPets;
    RightClick(ButtonX(CPetCmdWnd::kWait), 10);
    EXPECT_EQ(TakeSent(), (Lines{"pet 51# 13\r\n", "pet 52# 23\r\n"}));
    EXPECT_EQ(State(0), 3);
    EXPECT_EQ(State(1), 3);
    Bar().CommandFollow();
    EXPECT_EQ(TakeSent(), (Lines{"pet 51# 12 101\r\n", "pet 52# 22 101\r\n"}));

    // Modes: a right click sets one, a left click does nothing.
    g_hero->m_selectedPet = 0;
    LeftClick(ButtonX(CPetCmdWnd::kDefendMode), 10);
    EXPECT_TRUE(TakeSent().empty());
    RightClick(ButtonX(CPetCmdWnd::kDefendMode), 10);
    RightClick(ButtonX(CPetCmdWnd::kPassiveMode), 10);
    RightClick(ButtonX(CPetCmdWnd::kAttackMode), 10);
    EXPECT_EQ(TakeSent(), (Lines{"pet 51# mode 2\r\n", "pet 51# mode 0\r\n", "pet 51# mode 1\r\n"}));
    EXPECT_EQ(Mode(0), 1);

    // Without a selected pet no button and no key sends anything.
    g_hero->m_selectedPet = CHero::kNoPet;
    Select(&m_monster);
    Bar().CommandAttack();
    Bar().CommandFollow();
    for (int b : {CPetCmdWnd::kAttack, CPetCmdWnd::kFollow, CPetCmdWnd::kWait, CPetCmdWnd::kAttackMode}) {
        LeftClick(ButtonX(b), 10);
        RightClick(ButtonX(b), 10);
    }
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PetBar, TheSkillSlotsHoldTheFirstThreePerformableSkillsAndUseThemByKind) {
    CPetCmdWnd& bar = Bar();
    g_hero->m_selectedPet = 0;
    ASSERT_EQ(g_hero->m_personPetIndex, 0);
    EXPECT_EQ(bar.m_skillIndex[0], 0);
    EXPECT_EQ(bar.m_skillIndex[1], 2);
    EXPECT_EQ(bar.m_skillIndex[2], 3);
    for (int s = 0; s < 3; ++s) EXPECT_GT(bar.m_skillIcons[s].m_width, 0) << "fallback icon of slot " << s;

    // Kind 2 at once with its name; kind 1 at the selected monster; kind 1 without a target
    // waits in the cursor and still names the skill; kind 3 waits for a ground cell.
    CMouseCursor& cursor = *g_winGame->m_cursor;
    LeftClick(SkillX(0), 10);
    Select(&m_monster);
    LeftClick(SkillX(1), 10);
    EXPECT_EQ(TakeSent(), (Lines{"pf5 580016\r\n", "pf5 581020 7001#\r\n"}));
    EXPECT_EQ(g_notices, (Lines{"Roar", "Bite"}));
    // A selection that is no longer the one stored (its character gone, another in its place)
    // takes no skill, as it takes no attack.
    g_selectedCharacterId = 0x7099;
    LeftClick(SkillX(1), 10);
    EXPECT_TRUE(TakeSent().empty()) << "a skill went to a character the player did not select";
    Select(nullptr);
    LeftClick(SkillX(1), 10);
    EXPECT_EQ(cursor.m_mode, 2);
    EXPECT_STREQ(cursor.m_label, "pf5 581020");
    EXPECT_EQ(g_notices.size(), 3u);
    LeftClick(SkillX(2), 10);
    EXPECT_EQ(cursor.m_mode, 14);
    EXPECT_STREQ(cursor.m_label, "pf5 580020");
    EXPECT_EQ(g_notices.size(), 3u);
    // The one-pixel gap after a cell takes no click; a skill whose timer runs does nothing.
    LeftClick(CPetCmdWnd::kSkillX + CPetCmdWnd::kSkillCell - 1, 10);
    g_winGame->m_personWnd->m_pets[0].skills[0].cooldownMs = 5000;
    LeftClick(SkillX(0), 10);
    EXPECT_TRUE(TakeSent().empty());

    // Automatic use: the right click asks for it (the gap counts for the cell on its left);
    // once the server has set the flag, the same click turns it off.
    RightClick(CPetCmdWnd::kSkillX + CPetCmdWnd::kSkillCell - 1, 10);
    EXPECT_EQ(TakeSent(), Lines{"pet 51# ski 580016\r\n"});
    RightClick(SkillX(0), 10);
    EXPECT_EQ(TakeSent(), Lines{"pet 51# ski 580016\r\n"});
    Pet(22, Bytes().I32(0x51).I32(0).U8(1));
    EXPECT_EQ(bar.m_autoCast, 1);
    RightClick(SkillX(0), 10);
    EXPECT_EQ(TakeSent(), Lines{"pet 51# ski 0\r\n"});
    EXPECT_EQ(bar.m_autoCastSlot, 0);
}

TEST_F(PetBar, TheCooldownShowsItsTwoPhasesAndTheOverlayFrameStaysBelow147) {
    // Duration a, cooldown length d seconds, now relative to the end time.
    const struct { int a, d, left, seconds, frame; } cases[] = {
        {8000, 3, 7000, 5, 29},     // first phase: (7000 - 3000) / 1000 + 1; 147 * 1000 / 5000
        {8000, 3, 3000, 4, 0},      // second phase from its start
        {8000, 3, 1500, 2, 73},     // 147 * 1500 / 3000
        {8000, 3, 1, 1, 146},       // never 147
        {3000, 3, 2500, 3, 24},     // duration not above the length: no first phase
        {2000, 3, 2500, 3, 24},
        {5000, 0, 4000, 5, 29},     // length 0: no second phase
        {5000, 0, 0, 0, -1},
        {5000, 3, -1, 0, -1},       // ended
    };
    for (const auto& c : cases) {
        for (uint32_t end : {200000u, 0x00000100u}) {   // the second end lies just past the clock's wrap
            CPetSkill s;
            s.skillId = 580016;
            s.baseCooldown = c.d;
            s.cooldownMs = c.a;
            s.cooldownEnd = static_cast<int32_t>(end);
            int seconds = 0, frame = -1;
            const bool shown = CPetQualityWnd::CooldownAt(s, end - static_cast<uint32_t>(c.left), &seconds, &frame);
            EXPECT_EQ(shown, c.seconds > 0) << c.a << " " << c.d << " " << c.left;
            if (!shown) continue;
            EXPECT_EQ(seconds, c.seconds) << c.a << " " << c.d << " " << c.left;
            EXPECT_EQ(frame, c.frame) << c.a << " " << c.d << " " << c.left;
        }
    }
    // The bar starts a skill's timer when it draws and clears it once it has run out.
    g_hero->m_selectedPet = 0;
    CPetSkill& roar = g_winGame->m_personWnd->m_pets[0].skills[0];
    roar.cooldownMs = 2000;
    Frames(1);
    EXPECT_EQ(roar.cooldownEnd, static_cast<int32_t>(timeGetTime() + 2000));
    m_clock->Advance(2000);
    Frames(1);
    EXPECT_EQ(roar.cooldownMs, 0);
    EXPECT_EQ(roar.cooldownEnd, 0);
}

TEST_F(PetBar, HideSlidesTheBarDownWhileHiddenOnlyTheShowButtonReactsAndALoweringHudTakesNeither) {
    CPetCmdWnd& bar = Bar();
    g_hero->m_selectedPet = 0;
    const int toggleX = bar.m_hideButton->m_x + 4, toggleY = bar.m_hideButton->m_y + 4;
    // While the lower bar slides away, hide is ignored.
    g_winGame->m_barSlideOut = 1;
    bar.OnLButtonDown(0, At(bar, toggleX, toggleY));
    g_winGame->m_barSlideOut = 0;
    EXPECT_EQ(bar.m_hiding, 0);
    EXPECT_EQ(bar.m_toggle, bar.m_hideButton);
    bar.OnLButtonDown(0, At(bar, toggleX, toggleY));
    EXPECT_EQ(bar.m_toggle, bar.m_showButton);
    Frames(14);
    EXPECT_EQ(bar.m_y, 547 + 42);
    EXPECT_EQ(bar.m_hidden, 0);
    Frames(1);
    EXPECT_EQ(bar.m_y, 547 + 45);
    EXPECT_EQ(bar.m_hidden, 1);
    Frames(3);
    EXPECT_EQ(bar.m_y, 547 + 45);
    // Hidden: buttons, skills and keys of the bar area take nothing.
    EXPECT_EQ(bar.OnLButtonDown(0, At(bar, ButtonX(CPetCmdWnd::kWait), 10)), 0);
    EXPECT_EQ(bar.OnRButtonDown(0, At(bar, SkillX(0), 10)), 0);
    EXPECT_TRUE(TakeSent().empty());
    // ... and so is show.
    g_winGame->m_barSlideOut = 1;
    bar.OnLButtonDown(0, At(bar, toggleX, toggleY));
    g_winGame->m_barSlideOut = 0;
    EXPECT_EQ(bar.m_hidden, 1);
    EXPECT_EQ(bar.m_showing, 0);
    bar.OnLButtonDown(0, At(bar, toggleX, toggleY));
    EXPECT_EQ(bar.m_toggle, bar.m_hideButton);
    Frames(15);
    EXPECT_EQ(bar.m_y, 547);
    EXPECT_EQ(bar.m_showing, 0);
    // Show(1) returns to plain open from the middle of a slide.
    bar.OnLButtonDown(0, At(bar, toggleX, toggleY));
    Frames(5);
    bar.Show(true);
    EXPECT_EQ(bar.m_y, 547);
    EXPECT_EQ(bar.m_hiding, 0);
    EXPECT_EQ(bar.m_toggle, bar.m_hideButton);
}

TEST_F(PetBar, AButtonIsLitWhileTheGameScreensMoveIsOverItAndNoLongerOnceItIsElsewhere) {
    CUiImageButton* attack = Bar().m_cmdButtons[CPetCmdWnd::kAttack];
    g_winGame->OnMouseMove(0, At(Bar(), ButtonX(CPetCmdWnd::kAttack), 10));
    EXPECT_TRUE(attack->IsHot());
    // Over the scene the bar is not offered the move.
    g_winGame->OnMouseMove(0, At(Bar(), ButtonX(CPetCmdWnd::kAttack), -200));
    EXPECT_FALSE(attack->IsHot());
}

TEST_F(PetBar, RestingOnASkillAsksForItsDescriptionOnceAndShowsTheCachedText) {
    CPetCmdWnd& bar = Bar();
    g_hero->m_selectedPet = 0;
    CHoverBox* box = g_winGame->m_hoverBox;
    bar.OnMouseMove(0, At(bar, SkillX(1), 10));
    bar.OnMouseMove(0, At(bar, SkillX(1), 12));
    EXPECT_EQ(TakeSent(), Lines{"desc pf 581020\r\n"});
    Pet(21, Bytes().I32(0x51).I32(581020).Field("Bites hard", 20));
    // The box hangs 20 pixels above the bar's top over the skill's cell, wherever the mouse is
    // in the cell's height.
    ASSERT_NE(box, nullptr);
    for (int y : {2, 10, 30}) {
        bar.OnMouseMove(0, At(bar, SkillX(1), y));
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(box->m_owner, &bar);
        EXPECT_STREQ(g_winGame->m_petQualityWnd->GetEntryText(box->m_index - 1), "Bites hard");
        EXPECT_EQ(box->m_posA, bar.m_y - 20) << y;
        EXPECT_EQ(box->m_posB, bar.m_y - 20) << y;
        EXPECT_EQ(box->m_centreX, bar.m_x + 108 + 36) << y;
    }
    // Another pet selected: no description.
    g_hero->m_selectedPet = 1;
    bar.OnMouseMove(0, At(bar, SkillX(2), 10));
    EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
