#include <algorithm>
#include <cstring>

#include "client/actor/player_data.h"
#include "client/shell/sound.h"
#include "client/actor/character.h"
#include "client/trade/sell_wnd.h"
#include "client/ui/edit_box.h"
#include "client/game/setting_wnd.h"
#include "platform/win32/clock.h"
#include "tests/client/actor/actor_fixture.h"

namespace {

std::vector<int> g_sounds;

class PlayerData : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        g_sounds.clear();
        SetSoundRequestObserver([](const char* op, int a, int) {
            if (std::strcmp(op, "PlaySoundEffect") == 0) g_sounds.push_back(a);
        });
        m_heroChar.id = 7;
        m_other.id = 8;
        g_heroCharacter = &m_heroChar;
        g_characters[0] = &m_other;
        g_winGame->m_hpGauge.fullWidth = 100;
        g_winGame->m_mpGauge.fullWidth = 100;
        g_winGame->m_expGauge.fullWidth = 200;
    }
    void TearDown() override {
        SetSoundRequestObserver(nullptr);
        g_heroCharacter = nullptr;
        g_characters[0] = nullptr;
        ActorTest::TearDown();
    }
    void Data(int sub, Bytes payload) { Feed(61, Bytes().U8(sub).Raw(std::string(payload.Get().begin(), payload.Get().end()))); }

    CCharacter m_heroChar;
    CCharacter m_other;
};

TEST(PlayerDataGauges, WidthsFollowTheValuesAndNeverDivideByZero) {
    struct Case { int full, cur, max, want; } cases[] = {
        {100, 50, 200, 25}, {100, 300, 200, 100}, {100, 5, 0, 100}, {100, 0, 200, 0}, {120, 2000000000, 2000000001, 119},
    };
    for (const Case& c : cases) EXPECT_EQ(GaugeWidth(c.full, c.cur, c.max), c.want) << c.cur << "/" << c.max;
    EXPECT_EQ(ExperienceGaugeWidth(200, 50, 100), 100);
    EXPECT_EQ(ExperienceGaugeWidth(200, 100, 100), 200);
    EXPECT_EQ(ExperienceGaugeWidth(200, 5, 0), 200);
    // Large values are scaled by 100 so that width × experience does not wrap.
    EXPECT_EQ(ExperienceGaugeWidth(200, 3000000000u, 4000000000u), 150);
}

TEST_F(PlayerData, LoginRecordsFillTheHeroAndItsGauges) {
    Data(160, Bytes().I32(4242).Str("Hero"));
    Data(161, Bytes().U8(1).Raw("Knight  ").Raw("Second12").Raw("GroupNameX").Raw(std::string("Country\0", 8)).Raw(std::string("Prof\0\0\0\0", 8)));
    Data(162, Bytes().I16(11).I16(12).I16(13).I16(14).I16(15));
    Data(163, Bytes().I16(500).I16(400).I16(30).I16(60).I16(1).I16(2).I16(3).I16(4).I16(5).I16(6).I16(7).I16(8)
                  .I16(0).U8(1).U8(3));
    Data(164, Bytes().I16(2).I32(5).I32(41).I32(42).I16(9).I16(20).I32(150).I32(100).I32(777).I32(888));
    Data(165, Bytes().I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).U8(250).I16(53).I32(54));

    CHero& h = *g_hero;
    EXPECT_EQ(h.m_id, 4242);
    EXPECT_STREQ(h.m_name, "Hero");
    EXPECT_EQ(h.m_sex, 1);
    EXPECT_STREQ(h.m_extraText47, "Knight");       // trailing blanks removed
    EXPECT_STREQ(h.m_extraText48, "Second12");     // a full-width field ends at its width
    EXPECT_STREQ(h.m_groupName, "GroupNameX");
    EXPECT_STREQ(h.m_country, "Country");
    EXPECT_STREQ(h.m_profession, "Prof");
    EXPECT_EQ(h.m_physique, 11);
    EXPECT_EQ(h.m_speed, 15);
    EXPECT_EQ(h.m_hp, 500);
    EXPECT_EQ(h.m_maxHp, 400);
    EXPECT_EQ(g_winGame->m_hpGauge.shownWidth, 100);   // current above the maximum: full width
    EXPECT_EQ(g_winGame->m_mpGauge.shownWidth, 50);
    EXPECT_EQ(h.m_ringMax, 3);
    EXPECT_EQ(g_winGame->m_ringSwitch, 1);
    EXPECT_EQ(h.m_totalExp, 2 * 10000000000LL + 5);
    EXPECT_EQ(h.m_level, 20);
    EXPECT_EQ(h.m_money, 777);
    EXPECT_EQ(h.m_storedMoney, 888);
    EXPECT_EQ(g_winGame->m_expGauge.shownWidth, 200);
    EXPECT_EQ(g_winGame->m_expTipShown, 1);                  // experience reached the next level at level 20
    EXPECT_EQ(g_freePointsEdit, h.m_attributePoints);   // the person window's counters follow
    EXPECT_EQ(h.m_virtues[7], 8);
    EXPECT_EQ(h.m_stamina, -6);                         // bytes above 200 are negative
    EXPECT_EQ(h.m_stat54, 54);
}

TEST_F(PlayerData, SingleValuesClampToTheirMaximum) {
    Data(21, Bytes().I16(200));
    Data(20, Bytes().I16(500));
    EXPECT_EQ(g_hero->m_hp, 200);
    EXPECT_EQ(g_winGame->m_hpGauge.shownWidth, 100);
    Data(21, Bytes().I16(400));
    Data(20, Bytes().I16(100));
    EXPECT_EQ(g_winGame->m_hpGauge.shownWidth, 25);
    m_heroChar.if_die = 1;   // a dead hero keeps its HP
    Data(20, Bytes().I16(300));
    EXPECT_EQ(g_hero->m_hp, 100);

    Data(31, Bytes().U8(1));
    Data(30, Bytes().U8(5));
    EXPECT_EQ(g_hero->m_ringValue, 1);
    EXPECT_EQ(g_winGame->m_ringSwitch, 0);
}

TEST_F(PlayerData, HeroDeathAndReturnToLife) {
    g_hero->m_sex = 1;
    m_heroChar.weapon = 60;
    g_hero->m_pendingAction = 1;
    Data(2, Bytes().I32(7).U8(1));
    EXPECT_EQ(m_heroChar.if_die, 1);
    EXPECT_EQ(m_heroChar.status, 3);
    EXPECT_EQ(g_hero->m_pendingAction, 0);
    EXPECT_EQ(g_sounds, std::vector<int>{2001});
    // Death empties the ring for the one death entry.
    EXPECT_EQ(m_heroChar.begin, 0);
    EXPECT_EQ(m_heroChar.end, 1);
    EXPECT_EQ(m_heroChar.m_steps[0].entryCode, 63);
    EXPECT_EQ(m_sent, std::vector<std::string>{"desc me\r\n"});

    // Back to life while a walk request is outstanding: the hero is put back on the server's cell,
    // the steps it had not sent yet are forgotten and it stands.
    g_hero->m_walkOutstanding = 1;
    g_hero->m_walkEndX = 12;
    g_hero->m_walkEndY = 14;
    g_hero->m_walkRingEnd = 1;
    std::strcpy(g_pendingSteps, "1234");
    g_pendingStepIndex = 2;
    m_heroChar.CountDir = 3;
    Data(2, Bytes().I32(7).U8(0));
    EXPECT_EQ(m_heroChar.if_die, 0);
    EXPECT_EQ(m_heroChar.status, 0);
    EXPECT_EQ(m_heroChar.x, 12);
    EXPECT_EQ(m_heroChar.y, 14);
    EXPECT_EQ(m_heroChar.end_x, 12);
    EXPECT_EQ(m_heroChar.end_y, 14);
    EXPECT_EQ(m_heroChar.begin, 1);
    EXPECT_EQ(m_heroChar.CountDir, -1);
    EXPECT_EQ(m_heroChar.action, 1);
    EXPECT_STREQ(g_pendingSteps, "");
    EXPECT_EQ(g_pendingStepIndex, 0);
    m_heroChar.x = 3;
    Data(2, Bytes().I32(7).U8(0));   // already alive: no snap
    EXPECT_EQ(m_heroChar.x, 3);
}

TEST_F(PlayerData, OtherCharactersDieUnlessBusyAndTakeStallNames) {
    m_other.m_wanderStep = '3';   // one cell out on an idle wander: the record waits
    Data(2, Bytes().I32(8).U8(1));
    EXPECT_EQ(m_other.if_die, 0);
    EXPECT_EQ(m_other.m_deferred.size(), 1u);
    m_other.m_wanderStep = 0;
    m_other.m_deferred.clear();
    Data(2, Bytes().I32(8).U8(1));
    EXPECT_EQ(m_other.if_die, 1);
    EXPECT_EQ(m_other.status, 3);

    // The stall name is cut at 19 bytes; a lead byte left alone at the end is dropped.
    Data(81, Bytes().I32(8).Str(std::string(18, 'a') + "\xB0\xA1"));
    EXPECT_EQ(m_other.shopflag, 1);
    EXPECT_EQ(std::string(m_other.shopname), std::string(18, 'a'));
    Data(81, Bytes().I32(8).U8(0));
    EXPECT_EQ(m_other.shopflag, 0);
    EXPECT_STREQ(m_other.shopname, "");

    // Names go to table characters only; unknown ids change nothing.
    Data(5, Bytes().I32(7).Str("NotTheHero"));
    EXPECT_STREQ(m_heroChar.charname, "");
    Data(5, Bytes().I32(8).Str(std::string(60, 'n')));
    EXPECT_EQ(std::strlen(m_other.charname), 39u);
    Data(1, Bytes().I32(99).U8(128));
    Data(1, Bytes().I32(8).U8(128));
    EXPECT_EQ(m_other.cType, 128);
    Data(245, Bytes().I32(7).U8(9));
    EXPECT_EQ(m_heroChar.m_moveSpeed, 9);
}

TEST_F(PlayerData, BusyAndStealthOfTheHeroCharacter) {
    g_hero->m_autoAttack = 1;
    g_hero->m_attackTargetId = 8;
    Data(177, Bytes().U8(1));
    EXPECT_EQ(m_heroChar.iBusy, 1);
    EXPECT_EQ(g_hero->m_autoAttack, 0);
    EXPECT_EQ(g_hero->m_attackTargetId, 0);
    Data(177, Bytes().U8(0));
    EXPECT_EQ(m_heroChar.iBusy, 0);

    Data(241, Bytes().U8(1));
    EXPECT_EQ(m_heroChar.m_stealthMirror, 1);
    EXPECT_EQ(g_hero->m_stepsPerRequest, 1);
    // Leaving stealth keeps at most the base delay of skill 9000's running cooldown.
    SkillEntry& stealth = Skills().m_skillGroups[0].skills[0];
    Skills().m_skillGroups[0].id = 9000;
    stealth.id = 9000;
    stealth.baseDelay = 2;
    stealth.cooldownLength = 60000;
    stealth.cooldownDeadline = timeGetTime() + 60000;
    Data(241, Bytes().U8(0));
    EXPECT_EQ(m_heroChar.m_stealthMirror, 0);
    EXPECT_EQ(g_hero->m_stepsPerRequest, 2);
    EXPECT_LE(int32_t(stealth.cooldownDeadline - timeGetTime()), 2000);
}

TEST_F(PlayerData, SettingsSwitchesAndChatPanel) {
    Data(166, Bytes().Raw(std::string(14, '\0')).U8(1));   // only byte 17 (channel option 14) on
    CSettingWnd* settings = g_winGame->m_settingWnd;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->OptionValue(14), 1);
    EXPECT_EQ(g_winGame->m_chatPanelShown, 1);
    Data(132, Bytes().U8(0));   // option 14 off: every channel is off
    EXPECT_EQ(settings->OptionValue(14), 0);
    EXPECT_EQ(g_winGame->m_chatPanelShown, 0);
    Data(121, Bytes().U8(1));
    EXPECT_EQ(settings->OptionValue(5), 1);
}

TEST_F(PlayerData, ShortAndOversizedRecordsStayInsideTheirBuffers) {
    // A record whose length byte ends before its fields reads zeros there.
    std::vector<uint8_t> rec = Record(61, Bytes().U8(70).I32(12345));
    rec[0] = 2;   // the record ends after its sub-type
    DispatchServerMessage(rec.data(), rec.size());
    EXPECT_EQ(g_hero->m_money, 0);

    // Quest flag bytes are copied up to the record's length and no further.
    Data(32, Bytes().U8(0xAA).U8(0x55));
    EXPECT_EQ(g_hero->m_questFlags[0], 0xAA);
    EXPECT_EQ(g_hero->m_questFlags[1], 0x55);
    EXPECT_EQ(g_hero->m_questFlags[2], 0);
    Data(33, Bytes().I32(17).U8(1));
    EXPECT_EQ(g_hero->m_questFlags[2], 0x02);
    Data(33, Bytes().I32(8 * CHero::kQuestFlagBytes).U8(1));   // past the flags: ignored
    Data(33, Bytes().I32(-1).U8(1));

    // A stall name longer than the edit box reaches the window cut to 255 bytes.
    Data(80, Bytes().Str(std::string(290, 's')));
    ASSERT_NE(g_winGame->m_sellWnd, nullptr);
    EXPECT_LE(std::strlen(g_winGame->m_sellWnd->m_nameBox->m_text), 255u);
    EXPECT_EQ(g_winGame->m_sellWnd->m_nameBox->m_text[0], 's');
}

}  // namespace
