// The pet records of the person window, its pet page, the pet quality window and the pet card,
// over a generated game folder (pictures of skills 10001 and 10002 exist, others do not) and
// the pet scenario's records.
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "client/actor/hero.h"
#include "client/trade/exchange_wnd.h"
#include "client/character/pet_compound_wnd.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/social/word_filter.h"
#include "client/ui/chat_edit.h"
#include "client/ui/message_wnd.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "tests/client/character/person_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kPets = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/pets.scenario";

// Little-endian record bytes.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(int v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Str(const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < s.size() ? s[i] : 0);
        return *this;
    }
};

class PetPage : public person_test::PersonWindow {
protected:
    static void Pet(int sub, const Bytes& rest) {
        Bytes r;
        r.U8(sub);
        r.b.insert(r.b.end(), rest.b.begin(), rest.b.end());
        Feed(161, r.b);
    }
    // Sub-type 1: a pet with its sort key; attributes 10..14, 3 free points, look 1001.
    static void AddPet(int32_t id, int32_t key, const std::string& name, int special = 0) {
        Bytes r;
        r.I32(id).I32(key).I32(12);
        for (int k = 0; k < 13; ++k) r.I32(100 + k);
        r.I32(1234);   // growth
        for (int a = 0; a < 5; ++a) r.I32(10 + a);
        r.I32(3).I32(7).I32(500).I32(900).I32(1001).U8(special).Str(name, 20);
        Pet(1, r);
    }
    static void AddSkill(int32_t pet, int32_t skill, int add = 1, int base = 8, int cooldown = 0) {
        Pet(19, Bytes().I32(pet).I32(skill).U8(add).U8(1).I16(base).I16(cooldown).Str("skill", 19));
    }
    CPersonWnd& PetsPage() {
        CPersonWnd& w = Open();
        w.SelectPage(1);
        return w;
    }
    static std::vector<std::string> Names(const CPersonWnd& w) {
        std::vector<std::string> out;
        for (int i = 0; i < w.m_petCount; ++i) out.emplace_back(w.m_pets[i].name);
        return out;
    }
    static void ClickRow(CPersonWnd& w, int row, WPARAM keys = 0) {
        w.OnLButtonDown(keys, At(w, 30, 116 + row * w.m_petList->GetRowHeight() + 3));
    }
};

// ---- the bank ---------------------------------------------------------------------------------

TEST_F(PetPage, PetsAreListedBySortKeyTenAtMostWithTheScrollCount) {
    CPersonWnd& w = PetsPage();
    AddPet(0x51, 5, "five");
    AddPet(0x52, 2, "two");
    AddPet(0x53, 9, "nine");
    EXPECT_EQ(Names(w), (Lines{"two", "five", "nine"}));
    EXPECT_STREQ(w.m_petList->GetCellText(1, 0), "five");
    AddPet(0x51, 1, "five again");   // known: overwritten in place, not moved
    EXPECT_EQ(Names(w), (Lines{"two", "five again", "nine"}));
    EXPECT_EQ(w.m_pets[1].sortKey, 1);
    const struct { int count, scroll; } counts[] = {{6, 0}, {7, 2}, {10, 5}};
    int next = 0x60;
    for (const auto& c : counts) {
        while (w.m_petCount < c.count) {
            AddPet(next, next, "more");
            ++next;
        }
        EXPECT_EQ(w.m_petListScroll->m_count, c.scroll) << c.count;
    }
    AddPet(0x99, 0, "eleventh");
    EXPECT_EQ(w.m_petCount, 10);
    EXPECT_EQ(w.FindOwnPet(0x99), -1);
    EXPECT_EQ(w.m_petList->GetRowCount(), 10);
}

TEST_F(PetPage, RemovingPetsKeepsTheSummonedIndexOnItsPet) {
    CPersonWnd& w = PetsPage();
    for (int i = 0; i < 4; ++i) AddPet(0x70 + i, i, "pet");
    w.m_summonedPet = 2;
    Pet(10, Bytes().I32(0x70));   // listed before it
    EXPECT_EQ(w.m_summonedPet, 1);
    EXPECT_EQ(w.m_pets[1].id, 0x72);
    EXPECT_EQ(w.m_pets[3].id, 0);
    Pet(10, Bytes().I32(0x72));   // the summoned pet itself
    EXPECT_EQ(w.m_summonedPet, -1);
    EXPECT_EQ(w.m_petCount, 2);
    Pet(10, Bytes().I32(0x1234));   // not held: nothing
    EXPECT_EQ(w.m_petCount, 2);
}

TEST_F(PetPage, AnExperienceRecordTellsThePetInTheFieldItsChangeWrappingAtTheEnds) {
    PetsPage();
    AddPet(0x70, 1, "pet");
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 0x70;
    const struct { int64_t from, to; int32_t change; } cases[] = {
        {100, 250, 150}, {250, 100, -150}, {INT32_MAX, INT32_MIN, 1}, {INT32_MIN, INT32_MAX, -1}, {-5, INT32_MAX, INT32_MIN + 4}};
    for (const auto& c : cases) {
        Pet(5, Bytes().I32(0x70).I32(c.from));
        Pet(5, Bytes().I32(0x70).I32(c.to));
        EXPECT_EQ(g_hero->m_pets[0].values[HeroPetRecord::kExperienceChange], c.change) << c.from << " to " << c.to;
    }
}

TEST_F(PetPage, TheScenarioFillsTheBankAndTheHeroSummonsAsh) {
    FeedScenario(kPets);
    CPersonWnd& w = *g_winGame->m_personWnd;
    EXPECT_EQ(Names(w), (Lines{"Fern", "Ash", "Moss"}));
    EXPECT_EQ(w.m_summonedPet, 1);
    const CPetRecord& ash = w.m_pets[1];
    EXPECT_EQ(ash.aptitude[4], 1234);
    EXPECT_EQ(ash.skills[0].skillId, 10001);
    EXPECT_EQ(ash.skills[0].cooldownMs, 8000);   // sub-type 27: 0 seconds plus the base of 8
    EXPECT_EQ(ash.skills[1].cooldownMs, 40000);
    EXPECT_EQ(w.m_pets[2].stateSeconds, 90);
    EXPECT_EQ(w.m_petList->GetRowColor(2), 0xFF0000);
    EXPECT_EQ(w.m_petList->GetRowColor(0), 0xF2F200);
}

// ---- the page's buttons -------------------------------------------------------------------------

TEST_F(PetPage, TheButtonsSendTheirLinesForTheSelectedPet) {
    CPersonWnd& w = PetsPage();
    AddPet(0x3001, 5, "Ash");
    ClickRow(w, 0);
    ASSERT_EQ(w.m_selectedPet, 0);
    TakeSent();
    EXPECT_EQ(w.m_applyPetPointsButton->m_state, kButtonDisabled);
    Press(w, w.m_petPlusButtons[0]);   // the row of the 1st attribute, twice
    Press(w, w.m_petPlusButtons[0]);
    EXPECT_EQ(g_petFreePointsEdit, 1);
    EXPECT_NE(w.m_petMinusButtons[0]->m_state, kButtonDisabled);
    EXPECT_EQ(g_winGame->m_petPointsPending, 1);
    Press(w, w.m_applyPetPointsButton);
    Press(w, w.m_showPetButton);
    w.m_pets[0].shown = 1;
    w.RefreshPage(1);
    Press(w, w.m_hidePetButton);
    EXPECT_EQ(TakeSent(), (Lines{"pet 3001# gift 2 0 0 0 0\r\n", "pet 3001# show\r\n", "pet 3001# hide\r\n"}));
    Press(w, w.m_resetPetPointsButton);
    EXPECT_EQ(g_petAttrEdit[0], 10);
    EXPECT_EQ(g_winGame->m_petPointsPending, 0);

    // Freeing asks first; OK sends.
    Press(w, w.m_freePetButton);
    CMessageWnd* confirm = g_winGame->m_messageWnd;
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->IsOpen());
    EXPECT_EQ(std::string(confirm->m_textView->LineText(confirm->m_textView->m_first)).find(LanguageLine(573)), 0u);
    EXPECT_EQ(TakeSent(), Lines{});
    const CImageButton* ok = confirm->m_okButton;
    Click(*confirm, ok->m_x + ok->m_width / 2, ok->m_y + ok->m_height / 2);
    EXPECT_EQ(TakeSent(), Lines{"pet 3001# free\r\n"});

    // The new name loses its outer blanks; a line break cannot start another command.
    for (const auto& [typed, sent] : {std::pair<const char*, const char*>{"  Bob  ", "pet 3001# rename Bob\r\n"},
                                      {"Bo\r\nquit", "pet 3001# rename Bo  quit\r\n"}}) {
        w.m_renameBox->SetText(typed);
        Press(w, w.m_renameButton);
        EXPECT_EQ(TakeSent(), Lines{sent});
    }
}

// A pet removed while the status or the tribe page is up leaves that page its own buttons: the
// pet page's Free (over the status page's fifth "+") takes no click there, and the pet page
// shows the selection again when the player goes back to it.
TEST_F(PetPage, ARemovedPetLeavesTheShownPageItsOwnButtons) {
    FeedScenario(kPets);   // Fern, Ash, Moss
    CPersonWnd& w = PetsPage();
    const auto click = [&w](int x, int y) {
        g_winGame->OnLButtonDown(0, At(w, x, y));
        g_winGame->OnLButtonUp(0, At(w, x, y));
    };
    click(30, 116 + w.m_petList->GetRowHeight() + 3);   // Ash
    ASSERT_EQ(w.m_selectedPet, 1);
    const CImageButton* free = w.m_freePetButton;
    for (const auto& [page, tabX, removed] : {std::tuple{0, 50, 0x3003}, std::tuple{2, 140, 0x3002}}) {
        SCOPED_TRACE(page);
        click(tabX, 55);
        ASSERT_EQ(w.m_page, page);
        TakeSent();
        Pet(10, Bytes().I32(removed));
        EXPECT_FALSE(Active(w, free));
        click(free->m_x + free->m_width / 2, free->m_y + free->m_height / 2);
        EXPECT_TRUE(!g_winGame->m_messageWnd || !g_winGame->m_messageWnd->IsOpen());
        for (const std::string& line : TakeSent()) EXPECT_EQ(line.find("free"), std::string::npos) << line;
    }
    click(100, 55);   // the pet page again: Ash, now the only pet, with its buttons
    EXPECT_EQ(Names(w), Lines{"Ash"});
    EXPECT_EQ(w.m_selectedPet, 0);
    EXPECT_TRUE(Active(w, free));
}

TEST_F(PetPage, AShiftClickPutsThePetLinkIntoTheChatLine) {
    CPersonWnd& w = PetsPage();
    AddPet(0x3001, 5, "Ash");
    AddPet(0x3002, 2, "Fern", 1);
    ClickRow(w, 1);   // a plain click only selects
    EXPECT_EQ(w.m_selectedPet, 1);
    EXPECT_STREQ(g_winGame->m_chatEdit->m_text, "");
    ClickRow(w, 0, MK_SHIFT);
    EXPECT_EQ(w.m_selectedPet, 0);
    EXPECT_STREQ(g_winGame->m_chatEdit->m_text, "\t(15921664,[Fern]=12290\t)");
    g_winGame->m_chatEdit->SetText("");
    // The list menu's first item does the same for the selected pet.
    w.SelectPet(1);
    w.OnPetMenuItem(1);
    EXPECT_STREQ(g_winGame->m_chatEdit->m_text, "\t(16777215,[Ash]=12289\t)");
}

TEST_F(PetPage, AFeedingItemDroppedOnTheFigureIsUsedOnThePet) {
    FeedScenario(kPets);   // slot 0 holds Meat (kind 9)
    CPersonWnd& w = PetsPage();
    w.SelectPet(1);
    TakeSent();
    ASSERT_TRUE(StartItemCarry(0));
    Click(w, 300, 300);   // outside the figure: not used
    EXPECT_EQ(TakeSent(), Lines{});
    Click(w, 160, 170);
    EXPECT_EQ(TakeSent(), Lines{"use 77# pet 3001#\r\n"});
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
}

// ---- skills -----------------------------------------------------------------------------------

TEST_F(PetPage, SkillsPackUpWithTheirPicturesAndFallBackToTheDefaultOne) {
    CPersonWnd& w = PetsPage();
    AddPet(0x3001, 5, "Ash");
    for (int id : {10001, 10002, 777, 888}) AddSkill(0x3001, id);
    CPetRecord& pet = w.m_pets[0];
    CPicture* third = pet.skillPictures[2];
    CPicture* fourth = pet.skillPictures[3];
    ASSERT_NE(third, nullptr);
    // 777 has no picture of its own: the fallback (32 x 32) instead of the skill's (34 x 34).
    EXPECT_EQ(third->m_width, 32);
    EXPECT_EQ(pet.skillPictures[0]->m_width, 34);
    AddSkill(0x3001, 10002);   // held already: nothing changes
    EXPECT_EQ(pet.skills[4].skillId, 0);
    AddSkill(0x3001, 10002, 0);   // removed: 3 and 4 move up with their pictures
    EXPECT_EQ(pet.skills[1].skillId, 777);
    EXPECT_EQ(pet.skills[2].skillId, 888);
    EXPECT_EQ(pet.skillPictures[1], third);
    EXPECT_EQ(pet.skillPictures[2], fourth);
    EXPECT_EQ(pet.skills[3].skillId, 0);
    EXPECT_EQ(pet.skillPictures[3], nullptr);
}

TEST_F(PetPage, ACooldownOfTheSummonedPetBelowOneSecondAddsTheBase) {
    CPersonWnd& w = PetsPage();
    AddPet(0x3001, 5, "Ash");
    AddSkill(0x3001, 10001, 1, 8);
    w.m_summonedPet = 0;
    const struct { int cooldown, marker, petId, ms; } cases[] = {
        {0, 0xFF, 0, 8000}, {-2, 0xFF, 0, 6000}, {3, 0xFF, 0, 3000}, {5, 0x00, 0, 3000}, {5, 0xFF, 0x3001, 3000},
    };
    for (const auto& c : cases) {
        Pet(27, Bytes().I32(c.petId).I32(10001).U8(c.marker).I16(c.cooldown));
        EXPECT_EQ(w.m_pets[0].skills[0].cooldownMs, c.ms) << c.cooldown << " " << c.marker;
    }
}

// ---- the quality window -------------------------------------------------------------------------

TEST_F(PetPage, TheQualityButtonShowsTheSelectedPetsValuesInTheWindowsOrder) {
    FeedScenario(kPets);
    CPersonWnd& w = PetsPage();
    w.SelectPet(1);   // Ash: A1..A8 kept as 101, 102, 105, 106, 1234, 108, 104, 103; growth 1234
    Press(w, w.m_petQualityButton);
    CPetQualityWnd* q = g_winGame->m_petQualityWnd;
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(q->IsOpen());
    EXPECT_EQ(std::vector<int32_t>(q->m_values, q->m_values + 8),
              (std::vector<int32_t>{101, 102, 103, 104, 1234, 105, 1234, 108}));
    EXPECT_EQ(q->m_pet, &w.m_pets[1]);
    EXPECT_EQ(q->m_icons[0], w.m_pets[1].skillPictures[0]);
    Pet(7, Bytes().I32(0x3001).I32(555));   // A8 of the selected pet follows
    EXPECT_EQ(q->m_values[7], 555);
    Press(w, w.m_petQualityButton);
    EXPECT_FALSE(q->IsOpen());
    char text[32];
    FormatPetPercent(text, sizeof text, 1234);
    EXPECT_STREQ(text, "12.34 %");
    FormatPetPercent(text, sizeof text, 5);
    EXPECT_STREQ(text, "0.05 %");
}

// The quality window stays on its pet while pets arrive and leave before it in the list: its
// record and its skill hover are still Ash's. When Ash itself goes, the window closes.
TEST_F(PetPage, TheQualityWindowFollowsItsPetThroughTheListOrClosesWithIt) {
    FeedScenario(kPets);   // Fern, Ash, Moss
    CPersonWnd& w = PetsPage();
    const auto click = [](LPARAM at) {
        g_winGame->OnLButtonDown(0, at);
        g_winGame->OnLButtonUp(0, at);
    };
    click(At(w, 30, 116 + w.m_petList->GetRowHeight() + 3));   // Ash
    const CImageButton* button = w.m_petQualityButton;
    click(At(w, button->m_x + button->m_width / 2, button->m_y + button->m_height / 2));
    CPetQualityWnd* q = g_winGame->m_petQualityWnd;
    ASSERT_TRUE(q && q->IsOpen());
    const auto hoverBite = [&] {
        TakeSent();
        g_winGame->OnMouseMove(0, At(*q, 21 + 10, 258 + 10));
        return TakeSent();
    };
    AddPet(0x3005, 1, "Bud");   // listed first: Bud, Fern, Ash, Moss
    ASSERT_EQ(Names(w), (Lines{"Bud", "Fern", "Ash", "Moss"}));
    ASSERT_NE(q->m_pet, nullptr);
    EXPECT_EQ(q->m_pet, &w.m_pets[2]);
    EXPECT_EQ(hoverBite(), Lines{"desc pf 10001\r\n"});
    Pet(10, Bytes().I32(0x3002));   // Fern leaves
    ASSERT_NE(q->m_pet, nullptr);
    EXPECT_EQ(q->m_pet, &w.m_pets[1]);
    EXPECT_EQ(q->m_icons[0], w.m_pets[1].skillPictures[0]);
    m_clock->Advance(11000);   // the unanswered request is asked again
    EXPECT_EQ(hoverBite(), Lines{"desc pf 10001\r\n"});
    Pet(10, Bytes().I32(0x3001));   // Ash leaves: the window goes with it
    EXPECT_FALSE(q->IsOpen());
    EXPECT_EQ(q->m_pet, nullptr);
    for (const CPicture* icon : q->m_icons) EXPECT_EQ(icon, nullptr);
}

TEST_F(PetPage, SkillDescriptionsAreAskedOnceCachedAndForgottenOnReset) {
    FeedScenario(kPets);
    CPersonWnd& w = PetsPage();
    w.SelectPet(1);
    Press(w, w.m_petQualityButton);
    CPetQualityWnd& q = *g_winGame->m_petQualityWnd;
    CHoverBox& box = *g_winGame->m_hoverBox;
    TakeSent();
    const LPARAM bite = At(q, 21 + 10, 258 + 10);
    q.OnMouseMove(0, bite);
    EXPECT_EQ(TakeSent(), Lines{"desc pf 10001\r\n"});
    EXPECT_EQ(q.GetEntryText(0)[0], 'X');
    // The hover box draws nothing for a pending request (never the "X" mark).
    FakeFont font;
    box.SetFont(AsFont(font));
    auto hoverText = [&] {
        RecordingTarget target;
        EXPECT_TRUE(g_dialogServices.hoverRows && g_dialogServices.hoverRows(box, target));
        std::string drawn = target.GlyphText();
        for (const DrawOp& op : target.ops)
            if (op.kind == DrawOp::Text) drawn += op.text;
        return drawn;
    };
    EXPECT_EQ(hoverText(), "");
    m_clock->Advance(10000);
    q.OnMouseMove(0, bite);
    EXPECT_EQ(TakeSent(), Lines{});
    m_clock->Advance(1000);
    q.OnMouseMove(0, bite);
    EXPECT_EQ(TakeSent(), Lines{"desc pf 10001\r\n"});
    // The gap between two cells and row 0 beyond the fifth cell do nothing.
    q.OnMouseMove(0, At(q, 21 + 38, 258 + 10));
    q.OnMouseMove(0, At(q, 21 + 44 * 5 + 5, 258 + 10));
    EXPECT_EQ(TakeSent(), Lines{});

    Pet(21, Bytes().I32(0x3001).I32(10001).Str("Bites hard.", 12));
    EXPECT_STREQ(q.GetEntryText(0), "Bites hard.");
    EXPECT_EQ(q.m_writeIndex, 1);
    q.OnMouseMove(0, bite);
    EXPECT_EQ(box.m_index, 1);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(hoverText().substr(0, 4), "BBii");   // each glyph over its shadow
    box.SetFont(nullptr);
    Pet(21, Bytes().I32(0).I32(10001).Str("again", 6));   // an id already cached: kept
    EXPECT_STREQ(q.GetEntryText(0), "Bites hard.");
    // A hundred more ids: the 101st new one replaces the entry at the running index.
    for (int id = 1; id <= 100; ++id) Pet(21, Bytes().I32(0).I32(20000 + id).Str("d", 2));
    EXPECT_EQ(q.m_cache[1].skillId, 20001);
    EXPECT_EQ(q.m_cache[0].skillId, 20100);
    EXPECT_EQ(q.m_writeIndex, 1);

    g_winGame->ResetScreen();   // a map change empties the cache
    EXPECT_EQ(q.m_cache[0].skillId, 0);
    EXPECT_STREQ(q.GetEntryText(0), "");
    EXPECT_EQ(q.m_writeIndex, 0);
    EXPECT_STREQ(q.GetEntryText(100), "");
}

// ---- the pet card -------------------------------------------------------------------------------

TEST_F(PetPage, ALinkedPetOpensTheQualityWindowAndTheCardUntilEitherCloses) {
    Open();
    auto linked = [&] {
        Bytes v;
        v.I32(0x4001).I32(30);
        for (int k = 0; k < 13; ++k) v.I32(200 + k);
        v.I32(5);   // growth: 0.05 %
        for (int a = 0; a < 5; ++a) v.I32(6 + a);
        v.I32(2).I32(3).I32(40).I32(80).I32(1001).U8(1).Str("Kit", 20);
        Pet(23, v);
        Pet(24, Bytes().I32(0x4001).I32(201).I32(202).I32(205).I32(206).I32(5).I32(208).I32(204).I32(203));
        Pet(25, Bytes().I32(0x4001).I32(10001).I32(10002).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0));
    };
    linked();   // nobody asked: no card
    EXPECT_EQ(g_winGame->m_petExchangeWnd, nullptr);
    EXPECT_EQ(g_winGame->m_personWnd->m_petCard->id, 0);

    TakeSent();
    CPetExchangeWnd::RequestLinkedPet(0x4001);
    EXPECT_EQ(TakeSent(), Lines{"show_pet_hyperlink 4001#\r\n"});
    EXPECT_EQ(g_winGame->m_petLinkPending, 1);
    linked();
    CPersonWnd& w = *g_winGame->m_personWnd;
    CPetQualityWnd* q = g_winGame->m_petQualityWnd;
    CPetExchangeWnd* card = g_winGame->m_petExchangeWnd;
    ASSERT_TRUE(q && card);
    EXPECT_TRUE(q->IsOpen());
    EXPECT_TRUE(card->IsOpen());
    EXPECT_EQ(card->m_pet, w.m_petCard);
    EXPECT_EQ(q->m_pet, w.m_petCard);
    EXPECT_EQ(card->m_figure, w.m_cardPreview);
    EXPECT_EQ(w.m_cardPreview->hair, 1001);
    EXPECT_STREQ(w.m_petCard->name, "Kit");
    EXPECT_EQ(PetRecordInt(*w.m_petCard, 88), 5);
    EXPECT_EQ(q->m_values[0], 201);
    EXPECT_NE(q->m_icons[1], nullptr);
    EXPECT_EQ(q->m_icons[1], w.m_petCard->skillPictures[1]);

    // A right press on the close button does nothing; elsewhere it closes the card.
    const CImageButton* close = card->m_closeButton;
    RightClick(*card, close->m_x + close->m_width / 2, close->m_y + close->m_height / 2);
    EXPECT_TRUE(card->IsOpen());
    RightClick(*card, 100, 200);
    EXPECT_FALSE(card->IsOpen());
    EXPECT_EQ(card->m_pet, nullptr);
    EXPECT_EQ(g_winGame->m_petLinkPending, 1);   // only the close buttons forget the link
    Click(*card, close->m_x + close->m_width / 2, close->m_y + close->m_height / 2);
    EXPECT_EQ(g_winGame->m_petLinkPending, 0);
    g_winGame->m_petLinkPending = 1;
    const CImageButton* qclose = q->m_closeButton;
    Click(*q, qclose->m_x + qclose->m_width / 2, qclose->m_y + qclose->m_height / 2);
    EXPECT_FALSE(q->IsOpen());
    EXPECT_EQ(g_winGame->m_petLinkPending, 0);
}

TEST_F(PetPage, AnExchangePetTheExchangeDoesNotOfferIsIgnored) {
    Open();
    AddPet(0x3001, 5, "Ash");
    CExchangeWnd* ex = g_winGame->m_exchangeWnd = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    ex->m_open = 1;
    ex->m_partnerPetCount = 1;
    ex->m_partnerPets[0].id = 0x5001;
    CPersonWnd& w = *g_winGame->m_personWnd;
    Bytes v;
    v.I32(0x5002).I32(30);
    for (int k = 0; k < 30; ++k) v.I32(9);
    Pet(23, v);
    Pet(24, Bytes().I32(0x5002).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8));
    EXPECT_EQ(w.m_pets[0].level, 12);   // the own pet is untouched
    EXPECT_EQ(w.m_pets[0].aptitude[0], 0);
    EXPECT_EQ(w.m_pets[CPersonWnd::kExchangeBank].id, 0);
    Bytes offered;
    offered.I32(0x5001).I32(31);
    for (int k = 0; k < 30; ++k) offered.I32(9);
    Pet(23, offered);
    EXPECT_EQ(w.m_pets[CPersonWnd::kExchangeBank].id, 0x5001);
    EXPECT_EQ(w.m_pets[CPersonWnd::kExchangeBank].level, 31);
}

// ---- the record's layout ------------------------------------------------------------------------

TEST(PetRecordLayout, EachOffsetOfTheCardNamesTheFieldAtThatOffset) {
    CPetRecord pet;
    const char* base = reinterpret_cast<const char*>(&pet);
    ASSERT_EQ(kPetRecordFieldCount, 35);
    for (int i = 0; i < kPetRecordFieldCount; ++i) {
        const PetRecordField& f = kPetRecordFields[i];
        EXPECT_EQ(reinterpret_cast<const char*>(f.field(pet)) - base, f.offset) << i;
        if (i > 0) {
            EXPECT_EQ(f.offset, kPetRecordFields[i - 1].offset + 4) << i;
        }
    }
    EXPECT_EQ(offsetof(CPetRecord, special), size_t(kPetSpecialOffset));
    EXPECT_EQ(offsetof(CPetRecord, name), size_t(kPetNameOffset));
    pet.lookId = 1001;
    pet.attributes[4] = 7;
    EXPECT_EQ(PetRecordInt(pet, 128), 1001);
    EXPECT_EQ(PetRecordInt(pet, 108), 7);
    EXPECT_EQ(PetRecordInt(pet, 130), 0);   // not a field's start
}

}  // namespace

// ---- the pet compound window ------------------------------------------------------------------

namespace {

class PetCompound : public PetPage {
protected:
    CPetCompoundWnd& Window() {
        PetsPage();
        AddPet(0x3001, 1, "Ash");
        AddPet(0x3002, 2, "Kit");
        AddPet(0x3003, 3, "Moss", 1);
        CPersonWnd::TogglePetCompound();
        return *g_winGame->m_petCompoundWnd;
    }
    static void ClickList(CPetCompoundWnd& w, const CListBox* list, int row) {
        Click(w, list->m_rect.m_x + 10, list->m_rect.m_y + row * list->GetRowHeight() + 5);
    }
    static void Fuse(CPetCompoundWnd& w) {
        Click(w, w.m_fuseButton->m_x + w.m_fuseButton->m_width / 2, w.m_fuseButton->m_y + w.m_fuseButton->m_height / 2);
    }
    // An item in a bag slot, as the bag records leave it.
    static void PutItem(int slot, int32_t id, int32_t templateId, const std::string& name) {
        CItemBag* bag = g_winGame->m_itemBag;
        bag->m_ids[slot] = id;
        bag->m_templateIds[slot] = templateId;
        bag->m_counts[slot] = 1;
        std::snprintf(bag->m_names[slot], CItemBag::kNameSize, "%s", name.c_str());
    }
};

TEST_F(PetCompound, TwoPetsFuseAndAPetCannotBeChosenTwice) {
    CPetCompoundWnd& w = Window();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_firstList->GetRowCount(), 3);
    EXPECT_EQ(w.m_firstList->GetRowColor(2), 0xF2F200);  // the special pet
    EXPECT_EQ(w.m_firstList->GetRowColor(0), 0x000000);
    Click(w, 120, 15);  // the second tab
    ASSERT_EQ(w.m_tab, 1);
    ClickList(w, w.m_firstList, 0);
    EXPECT_EQ(w.m_firstPetId, 0x3001);
    EXPECT_EQ(w.m_secondList->GetRowColor(0), 0xC0C0C0);
    EXPECT_FALSE((w.m_fuseButton->m_state != kButtonDisabled));
    ClickList(w, w.m_secondList, 0);  // greyed: nothing happens
    EXPECT_EQ(w.m_secondPetId, 0);
    ClickList(w, w.m_secondList, 1);
    EXPECT_EQ(w.m_secondPetId, 0x3002);
    EXPECT_EQ(w.m_firstList->GetRowColor(1), 0xC0C0C0);
    TakeSent();
    Fuse(w);
    EXPECT_EQ(TakeSent(), Lines{"pet 3001# fuse 3002#\r\n"});
    EXPECT_FALSE(w.IsOpen());
    CPersonWnd::TogglePetCompound();  // the same window, open again on its first tab
    EXPECT_EQ(g_winGame->m_petCompoundWnd, &w);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_tab, 0);
    CPersonWnd::TogglePetCompound();
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(PetCompound, OnlyAFusionItemJoinsAPetOnTheFirstTab) {
    CPetCompoundWnd& w = Window();
    PutItem(96, 0x71, 800, "Helm");                   // worn equipment
    PutItem(3, 0x72, 500, "Bread");                   // an ordinary item
    PutItem(4, 0x73, 501, LanguageLine(652));         // the second fusion item
    const struct {
        int slot;
        int kind;
    } drops[] = {{96, -1}, {3, -1}, {4, 1}};
    for (const auto& d : drops) {
        person_test::g_notices.clear();
        ASSERT_TRUE(StartItemCarry(d.slot));
        Click(w, 150, 100);
        EXPECT_EQ(w.m_itemKind, d.kind) << d.slot;
        EXPECT_EQ(person_test::g_notices, d.kind < 0 ? Lines{LanguageLine(650)} : Lines{}) << d.slot;
        EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    }
    EXPECT_EQ(w.m_itemId, 0x73);
    EXPECT_FALSE((w.m_fuseButton->m_state != kButtonDisabled));  // no pet yet
    ClickList(w, w.m_firstList, 2);
    EXPECT_TRUE((w.m_fuseButton->m_state != kButtonDisabled));
    TakeSent();
    Fuse(w);
    EXPECT_EQ(TakeSent(), Lines{"pet 3003# fuse 73#\r\n"});
    EXPECT_EQ(w.m_itemChosen, 0);
}

TEST_F(PetCompound, ListsFollowThePetRecordsAddedRenamedAndRemoved) {
    CPetCompoundWnd& w = Window();
    Click(w, 120, 15);
    ClickList(w, w.m_firstList, 1);  // Kit
    AddPet(0x3004, 0, "Ivy");        // sorts first: every row moves down
    EXPECT_STREQ(w.m_firstList->GetCellText(0, 0), "Ivy");
    EXPECT_STREQ(w.m_secondList->GetCellText(3, 0), "Moss");
    EXPECT_EQ(w.m_names[0].petId, 0x3004);
    EXPECT_EQ(w.m_firstSelected, 2);  // Kit stays chosen
    EXPECT_EQ(w.m_secondList->GetRowColor(2), 0xC0C0C0);
    Pet(9, Bytes().I32(0x3002).Str("Kitten", 19));
    EXPECT_STREQ(w.m_firstList->GetCellText(2, 0), "Kitten");
    EXPECT_STREQ(w.m_names[2].name, "Kitten");
    Pet(10, Bytes().I32(0x3002));
    EXPECT_EQ(w.m_firstList->GetRowCount(), 3);
    EXPECT_STREQ(w.m_names[2].name, "Moss");
    EXPECT_EQ(w.m_names[3].petId, 0);
    EXPECT_EQ(w.m_firstPetId, 0);  // the chosen pet is gone
    // The arrows move the top row while three rows below it remain.
    AddPet(0x3005, 9, "Fern");
    w.OnFirstDown();
    EXPECT_EQ(w.m_firstList->GetTopRow(), 1);
    w.OnFirstDown();
    EXPECT_EQ(w.m_firstList->GetTopRow(), 1);
    w.OnFirstUp();
    EXPECT_EQ(w.m_firstList->GetTopRow(), 0);
}

}  // namespace
