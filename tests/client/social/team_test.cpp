// The team roster after scripted team records, and the loot window of the team's offers: both
// reached through the dispatcher, as the server's records reach them.
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/social/distribute_wnd.h"
#include "client/social/team_roster.h"
#include "client/ui/hover_box.h"
#include "client/shell/sound.h"
#include "client/ui/list_box.h"
#include "client/ui/dialog_services.h"
#include "tests/client/social/social_world.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/payload_bytes.h"

namespace {

// Kept apart from the ids in the hundreds that the other members use, so a record concerns the
// hero only where a test names this id.
constexpr int32_t kHeroId = 500;
// At file scope because the sound observer is a lambda without captures. SetUp empties it, so each
// test counts only its own sounds.
std::vector<int> g_sounds;

using Payload = test_support::PayloadBytes;

class Team : public SocialWorld {
protected:
    // The base SetUp must run first, since it builds the world that g_heroCharacter belongs to.
    // The hero's id has to be set before any team record, so that the roster can tell the hero
    // from other members.
    void SetUp() override {
        SocialWorld::SetUp();
        g_heroCharacter->real_id = kHeroId;
        g_sounds.clear();
        SetSoundRequestObserver([](const char* operation, int a, int) {
            if (std::strcmp(operation, "PlaySoundEffect") == 0) g_sounds.push_back(a);
        });
    }
    void TearDown() override {
        // The observer is global and would otherwise stay installed after the test.
        SetSoundRequestObserver(nullptr);
        SocialWorld::TearDown();
    }
    CTeamRoster& Roster() { return *g_winGame->m_teamRoster; }

    // Leader (1) and join (2) records: id, body 3000 + id, level 10, name.
    void Member(int sub, int32_t id, const std::string& name) {
        // The body id is derived from the member id so that a slot can be checked as a whole:
        // member 101 has body 3101.
        Record(84, Payload().U8(uint8_t(sub)).I32(id).I32(3000 + id).U8(10).Field(name, 19));
    }
    void Leader(int32_t id) { Member(1, id, "L" + std::to_string(id)); }
    void Join(int32_t id) { Member(2, id, "M" + std::to_string(id)); }
    // Sub-type 0 carries nothing but the id, low byte first.
    void Leave(int32_t id) { Record(84, Id(0, id)); }
    void Dissolve() { Record(84, {255}); }
    // The ids of slots 0..11.
    std::vector<int32_t> Ids() {
        return std::vector<int32_t>(Roster().m_memberId, Roster().m_memberId + CTeamRoster::kMembers);
    }
    // A team led by 100 with members 101.. in slots 1..n.
    void TeamOf(int members) {
        // The leader goes first to take slot 0. TeamOf(5) gives ids 100 to 105 in slots 0 to 5,
        // and TeamOf(11) fills all twelve slots.
        Leader(100);
        for (int i = 1; i <= members; ++i) Join(100 + i);
    }
    CCharacter* Player(int32_t realId) {
        CCharacter* c = g_characters[m_players++] = new CCharacter();
        // The two ids differ on purpose: team records name players by real_id, so matching on id
        // would find nobody.
        c->id = 9000 + realId;
        c->real_id = realId;
        c->is_player = 1;
        return c;
    }
    int m_players = 0;
};

using V = std::vector<int32_t>;

TEST_F(Team, ALeaderRecordMovesAListedMemberUpAndKeepsTheSlotsWithoutGaps) {
    TeamOf(5);
    // Marks 103, who sits in slot 3, so that the move to slot 0 can be seen to carry more than the
    // id.
    Roster().m_hp[3] = 77;
    Leave(100);  // slot 0 is left empty until the next leader record
    EXPECT_EQ(Ids(), (V{0, 101, 102, 103, 104, 105, 0, 0, 0, 0, 0, 0}));
    Leader(103);
    // 103 fills the empty slot 0, and 104 and 105 each move down one to close the gap left at slot
    // 3.
    EXPECT_EQ(Ids(), (V{103, 101, 102, 104, 105, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Roster().m_hp[0], 77);  // the whole member moved, not just the id
    EXPECT_STREQ(Roster().m_name[0], "M103");
    EXPECT_EQ(Roster().m_expanded[4], 1);
    // Slot 0 occupied: the two change places.
    Leader(102);
    // A straight exchange: 103 lands in slot 2, where 102 was, and nobody else shifts.
    EXPECT_EQ(Ids(), (V{102, 101, 103, 104, 105, 0, 0, 0, 0, 0, 0, 0}));
    // The leader named again: only the hero's flags change.
    g_hero->m_teamLeader = 1;
    // Non-zero values beforehand, so that the zeros checked below can only come from the record.
    g_winGame->m_followOption = 1;
    g_hero->m_followId = 9;
    Leader(102);
    EXPECT_EQ(Ids(), (V{102, 101, 103, 104, 105, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_hero->m_teamLeader, 0);
    EXPECT_EQ(g_hero->m_followId, 0);
}

TEST_F(Team, TheHeroNamedLeaderTakesSlotZeroAndTheOldLeaderTheFirstFreeSlot) {
    TeamOf(2);
    g_winGame->m_followOption = 1;
    Member(1, kHeroId, "Nova");
    // The hero was not listed, so there is no slot to exchange with. The old leader 100 goes to
    // slot 3, the first free one after 101 and 102.
    EXPECT_EQ(Ids(), (V{kHeroId, 101, 102, 100, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(Roster().m_name[0], "Nova");
    EXPECT_EQ(Roster().m_bodyId[0], 3000 + kHeroId);
    EXPECT_EQ(Roster().m_level[0], 10);
    EXPECT_STREQ(Roster().m_name[3], "L100");
    EXPECT_EQ(g_hero->m_teamLeader, 1);
    EXPECT_EQ(g_winGame->m_followOption, 0);
}

TEST_F(Team, JoinsIntoAFullTeamOrOfAListedIdAreIgnored) {
    TeamOf(11);
    EXPECT_EQ(Roster().m_memberId[11], 111);
    Join(112);
    EXPECT_EQ(Roster().FindMember(112), -1);
    // Frees slot 11 first, so that the join of 105 is refused for being a duplicate and not for
    // want of room.
    Leave(111);
    Join(105);  // already listed
    EXPECT_EQ(Ids(), (V{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 0}));
}

TEST_F(Team, LeavingFromTheEndsClearsTheSlotAndFromTheMiddleShiftsTheRestDown) {
    TeamOf(11);
    Leave(111);
    Leave(100);
    // Slot 0 stays as a hole when the leader goes; the members behind it do not move up.
    EXPECT_EQ(Ids(), (V{0, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 0}));
    // The empty slot 0 is passed over: a join never makes a leader, so 120 goes to slot 11.
    Join(120);  // slot 11 is free again
    Leave(105);
    // 105 left slot 5, so slots 6 to 11 each move down one and 120 ends in slot 10. Slot 11 must
    // then be cleared, or 120 would be listed twice.
    EXPECT_EQ(Ids(), (V{0, 101, 102, 103, 104, 106, 107, 108, 109, 110, 120, 0}));
    EXPECT_STREQ(Roster().m_name[10], "M120");
    EXPECT_EQ(Roster().m_name[11][0], 0);
    // An id that is not listed, or not positive, changes nothing.
    Leave(999);
    Leave(-101);
    EXPECT_EQ(Ids(), (V{0, 101, 102, 103, 104, 106, 107, 108, 109, 110, 120, 0}));
}

TEST_F(Team, SideBytesMarkTeamMatesAndTheWalkOfADissolvedTeamStopsAtAnEmptySlot) {
    CCharacter* ann = Player(100);
    CCharacter* bo = Player(101);
    CCharacter* cy = Player(102);
    Leader(100);
    Join(101);
    Join(102);
    // A side byte of 2 marks a team mate; 1 is the value Player() starts with and the one restored
    // on leaving.
    EXPECT_EQ(ann->is_player, 2);
    EXPECT_EQ(bo->is_player, 2);
    Leave(102);
    EXPECT_EQ(cy->is_player, 1);
    Join(102);
    Dissolve();
    EXPECT_EQ(ann->is_player, 1);
    EXPECT_EQ(bo->is_player, 1);
    EXPECT_EQ(cy->is_player, 1);
    // Parentheses matter here: V(12, 0) is twelve zeros, while V{12, 0} would be the two values 12
    // and 0.
    EXPECT_EQ(Ids(), V(12, 0));
    EXPECT_EQ(g_winGame->m_inTeam, 0);

    // With the leader gone, slot 0 is empty: nobody's side is reset, every slot is cleared.
    Leader(100);
    Join(101);
    Leave(100);
    // Set by hand so that a reset would show. The walk meets the empty slot 0 at once and never
    // reaches Bo in slot 1.
    ann->is_player = bo->is_player = 2;
    Dissolve();
    EXPECT_EQ(ann->is_player, 2);
    EXPECT_EQ(bo->is_player, 2);
    EXPECT_EQ(Ids(), V(12, 0));
}

TEST_F(Team, OnlyANewLeaderPutsTheHeroInATeamWithTheJoiningSound) {
    auto sounds = [] {
        int n = 0;
        // The comparison adds 1 for each request of effect 1102 and 0 for any other sound.
        for (int id : g_sounds) n += id == 1102;
        return n;
    };
    // A join alone lists the member but does not put the hero in a team.
    Join(101);
    EXPECT_EQ(g_winGame->m_inTeam, 0);
    Leader(100);
    EXPECT_EQ(g_winGame->m_inTeam, 1);
    EXPECT_EQ(sounds(), 1);
    Leader(101);  // a listed member: no call
    // 101 has just become leader, so this empties slot 0 and lets 102 come in as a new leader
    // while m_inTeam is still 1.
    Leave(101);
    Leader(102);  // already in a team: no sound
    EXPECT_EQ(sounds(), 1);
    g_winGame->m_followOption = 1;
    Dissolve();
    EXPECT_EQ(g_winGame->m_inTeam, 0);
    EXPECT_EQ(g_winGame->m_followOption, 0);
}

TEST_F(Team, MemberRecordsUpdateOnlyListedMembers) {
    TeamOf(1);
    // 60000 does not fit a signed 16-bit value and would come back as -5536, so this also checks
    // that the field is read as unsigned.
    Record(84, Payload().U8(3).I32(101).U16(40).U16(60000));
    Record(84, Payload().U8(4).I32(101).U16(5).U16(9));
    Record(84, Payload().U8(5).I32(101).U8(42));
    Record(84, Payload().U8(10).I32(101).U16(12).U16(34).U16(80));
    Record(84, Payload().U8(28).I32(101).I32(7001).I32(50).I32(90));
    Record(84, Payload().U8(29).I32(101).I32(3));
    const CTeamRoster& r = Roster();
    EXPECT_EQ((V{r.m_hp[1], r.m_hpMax[1], r.m_gauge2[1], r.m_gauge2Max[1], r.m_level[1]}), (V{40, 60000, 5, 9, 42}));
    EXPECT_EQ((V{r.m_posX[1], r.m_posY[1], r.m_mapId[1]}), (V{12, 34, 80}));
    EXPECT_EQ((V{r.m_petId[1], r.m_petHp[1], r.m_petHpMax[1], r.m_class[1]}), (V{7001, 50, 90, 3}));
    // Id 0 and unknown ids reach no slot, empty ones included.
    Record(84, Payload().U8(3).I32(0).U16(1).U16(1));
    Record(84, Payload().U8(29).I32(0).I32(4));
    Record(84, Payload().U8(29).I32(555).I32(4));
    // Slot 2 is the first empty one and holds id 0, so a plain search for id 0 would have matched
    // it.
    EXPECT_EQ(r.m_hp[2], 0);
    EXPECT_EQ(r.m_class[2], 0);

    // Record 56: the member's fifty values; an unknown id changes nothing.
    Payload block;
    block.I32(101);
    // Values 1 to 50, so each differs from its index and the first and last show that the whole
    // block arrived in order.
    for (int k = 0; k < 50; ++k) block.I32(k + 1);
    Record(56, block);
    EXPECT_EQ(r.m_extra[1][0], 1);
    EXPECT_EQ(r.m_extra[1][49], 50);
    Payload unknown;
    unknown.I32(555);
    for (int k = 0; k < 50; ++k) unknown.I32(-1);
    Record(56, unknown);
    for (int slot = 0; slot < CTeamRoster::kMembers; ++slot) EXPECT_NE(r.m_extra[slot][0], -1) << slot;
}

TEST_F(Team, APetNameEndsAtItsNulAtThirtyNineBytesOrAtTheRecordsEnd) {
    TeamOf(1);
    Record(84, Payload().U8(27).I32(101).I32(7001).U16(0).Text("Rex"));
    EXPECT_EQ(Roster().m_petId[1], 7001);
    EXPECT_STREQ(Roster().m_petName[1], "Rex");
    Record(84, Payload().U8(27).I32(101).I32(7001).U16(0).Text(std::string(60, 'p')));
    EXPECT_EQ(std::string(Roster().m_petName[1]), std::string(39, 'p'));
    // No terminator: the name stops at the record's end.
    Record(84, Payload().U8(27).I32(101).I32(7002).U16(0).Field("Ivy", 3));
    // The buffer held 39 letters before, so a missing terminator would show as "Ivy" followed by
    // the rest of the old name.
    EXPECT_STREQ(Roster().m_petName[1], "Ivy");
}

TEST_F(Team, GainCaptionsFollowTheirIndexAndKeepTwentyEightBytesOfWholeCharacters) {
    Record(84, Id(23, 4));
    Record(84, Id(24, 2));
    EXPECT_STREQ(g_winGame->m_gainModeCaption, LanguageLine(290));
    EXPECT_STREQ(g_winGame->m_gainTypeCaption, LanguageLine(291));
    // One past the last accepted index, then a negative one, then one past the last type: each
    // leaves the caption as it was.
    Record(84, Id(23, 5));
    Record(84, Id(23, -1));
    Record(84, Id(24, 3));
    EXPECT_STREQ(g_winGame->m_gainModeCaption, LanguageLine(290));
    EXPECT_STREQ(g_winGame->m_gainTypeCaption, LanguageLine(291));
    // 27 single bytes and a double-byte character: the character would pass byte 28.
    const std::string long1 = std::string(27, 'a') + "\xB0\xA1" + "bbb";
    const char* saved = g_languageText[212];
    g_languageText[212] = long1.c_str();
    Record(84, Id(23, 0));
    // Restored at once, because the table would otherwise point into a local string that ends with
    // the test, while TearDown still has to free the language text.
    g_languageText[212] = saved;
    // 27 + 2 = 29 passes 28, so the double-byte character is dropped whole and not cut in half.
    EXPECT_EQ(std::string(g_winGame->m_gainModeCaption), std::string(27, 'a'));
}

// ---- the loot window ----------------------------------------------------------------------

class Loot : public Team {
protected:
    void SetUp() override {
        Team::SetUp();
        TeamOf(3);  // 100 (L100), 101 (M101), 102 (M102), 103 (M103)
    }
    // A count of -2 means "as many as there are ids". It is not -1 because a test sends that as a
    // malformed count.
    void Offer(const std::vector<int32_t>& ids, int32_t item, int32_t image, const std::string& name,
               int32_t count = -2) {
        Payload p;
        p.U8(26).I32(count == -2 ? int32_t(ids.size()) : count);
        for (int32_t id : ids) p.I32(id);
        p.I32(item).I32(image).Field(name, 19);
        Record(84, p);
    }
    CDistributeWnd& Window() { return *g_winGame->m_distributeWnd; }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int r = 0; r < Window().m_list->GetRowCount(); ++r) out.push_back(Window().m_list->GetCellText(r, 0));
        return out;
    }
    void ClickRow(int row) {
        CDistributeWnd& w = Window();
        const int h = w.m_list->GetRowHeight();
        // Aims at the middle of the row, with the list starting at y 55: for a row height of 16,
        // row 1 would be 55 + 16 + 8 = 79.
        w.OnLButtonDown(0, At(w, 30, 55 + h * row + h / 2));
    }
    void Give() {
        CDistributeWnd& w = Window();
        CImageButton* b = w.m_giveButton;
        w.OnLButtonDown(0, At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
    }
    void HoverIcon() { Window().OnMouseMove(0, At(Window(), 20, 20)); }
};

using S = std::vector<std::string>;

TEST_F(Loot, AnOfferListsTheCandidatesInTheRosterAndEachRowGivesItsOwnCandidate) {
    // 999 is not in the roster and gets no row, so row 1 is 103 although index 1 of the offer is
    // 999. Using the row as an index into the offer would give the item to the wrong id.
    Offer({101, 999, 103}, 0x2a7f, 830, "Ring of Dusk");
    ASSERT_NE(g_winGame->m_distributeWnd, nullptr);
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_STREQ(Window().m_itemName, "Ring of Dusk");
    EXPECT_NE(Window().m_icon.m_data, nullptr);
    EXPECT_EQ(Rows(), (S{"M101", "M103"}));
    Give();  // nothing chosen yet
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(Window().IsOpen());
    ClickRow(1);
    Give();
    // The item id is sent in hexadecimal, the member id in decimal.
    EXPECT_EQ(m_sent, (S{"team give 103 2a7f#\r\n"}));
    EXPECT_FALSE(Window().IsOpen());
    // A missing icon falls back to the unknown item's.
    Offer({101}, 5, 123456, "Odd");
    EXPECT_NE(Window().m_icon.m_data, nullptr);
}

TEST_F(Loot, ASecondOfferReplacesTheListAndForgetsTheChosenRow) {
    Offer({101, 102, 103}, 0x10, 830, "Ring");
    ClickRow(2);
    // The same members in another order: row 2 is now someone the leader never chose.
    Offer({103, 102, 101}, 0x20, 500, "Herb");
    EXPECT_EQ(Rows(), (S{"M103", "M102", "M101"}));
    EXPECT_STREQ(Window().m_itemName, "Herb");
    // The chosen row must be forgotten with the old list: row 2 was 103 and is now 101.
    EXPECT_EQ(Window().m_selectedRow, -1);
    Give();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(Window().IsOpen());
    ClickRow(1);
    Give();
    EXPECT_EQ(m_sent, (S{"team give 102 20#\r\n"}));
}

TEST_F(Loot, MoreThanTwelveCandidatesKeepTwelveAndMalformedOffersAreIgnored) {
    // 555 is in no slot, so only the two real members placed at either end could make a row.
    std::vector<int32_t> ids(14, 555);
    ids[0] = 101;
    ids[13] = 102;  // past the table: not listed
    Offer(ids, 0x77, 830, "Many");
    EXPECT_EQ(Window().m_candidateCount, 12);
    // The item follows all fourteen ids, so the two beyond the table must still be read past.
    // Stopping after twelve would take 555 as the item.
    EXPECT_EQ(Window().m_itemId, 0x77);
    EXPECT_STREQ(Window().m_itemName, "Many");
    EXPECT_EQ(Rows(), (S{"M101"}));
    // A negative count, and a count whose ids would pass the record's end.
    Offer({101}, 0x88, 830, "Neg", -1);
    // Forty ids need 160 bytes, while the whole payload here is 36.
    Offer({101}, 0x99, 830, "Long", 40);
    EXPECT_EQ(Window().m_itemId, 0x77);
    EXPECT_EQ(Rows(), (S{"M101"}));
}

TEST_F(Loot, TheIconAsksForTheDescriptionOnceInTenSecondsAndShowsItWhenItArrives) {
    Offer({101}, 0xabc, 830, "Ring");
    HoverIcon();
    HoverIcon();
    EXPECT_EQ(m_sent, (S{"desc ? abc#\r\n"}));
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 1);
    // Exactly ten seconds is still too soon; the next request goes out only once more time has
    // passed.
    m_clock->Advance(10000);
    HoverIcon();
    EXPECT_EQ(m_sent.size(), 1u);
    m_clock->Advance(1000);
    HoverIcon();
    EXPECT_EQ(m_sent.size(), 2u);
    // Off the icon the description is no longer shown.
    Window().OnMouseMove(0, At(Window(), 70, 100));
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 0);

    // Record 49 for another item changes nothing; for this one it fills the description, cut
    // at 499 bytes, and the hover box shows it.
    Record(49, Payload().I32(0xabd).Text("Other"));
    EXPECT_EQ(Window().m_itemDesc[0], 'X');
    // Over 600 bytes, more than the single size byte written by Record() can express, so the
    // record is built by hand with 0xFF 0xFF and a two-byte length, low byte first.
    const std::vector<uint8_t> text = Payload().I32(0xabc).Text(std::string(600, 'd'));
    std::vector<uint8_t> record = {0xFF, 0xFF, uint8_t((text.size() + 3) & 0xFF), uint8_t((text.size() + 3) >> 8), 49};
    record.insert(record.end(), text.begin(), text.end());
    std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
    HandleServerMessage(nullptr, buffer.data(), buffer.size());
    EXPECT_EQ(std::string(Window().m_itemDesc), std::string(499, 'd'));
    CHoverBox& box = *g_winGame->m_hoverBox;
    // Set by hand because moving off the icon has already put the index back to 0.
    box.m_owner = &Window();
    box.m_index = 1;
    RecordingTarget target;
    EXPECT_TRUE(g_dialogServices.hoverRows(box, target));
    // Lets go of the window before TearDown releases the world.
    box.m_owner = nullptr;
}

}  // namespace
