// The exchange and give windows: their records through the dispatcher, items dropped from the
// bag (with the count window for stacks), the offer, lock, confirm and cancel lines, the pet
// lists, the description requests, and the give lines for a player and for an NPC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/character/person_wnd.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/popup_menu.h"
#include "platform/engine/application.h"
#include "platform/win32/clock.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;
using trade_test::FeedLong;
using trade_test::FeedShort;
using trade_test::Payload;

constexpr int kPartner = 42;

class TradeWindowTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        test_support::WritePicture("menu/exchange/exchangeback.tcb", 250, 340);
        test_support::WritePicture("menu/give/back.tcb", 150, 165);
        test_support::WritePicture("menu/items/back.tcb", 260, 300);
        for (const char* strip : {"menu/share/new_button.tca", "menu/share/newbutton.tca"})
            test_support::WriteStrip(strip, 64, 22, 4);
        for (const char* strip : {"menu/share/newup.tca", "menu/share/newdown.tca", "menu/share/close.tca"})
            test_support::WriteStrip(strip, 14, 14, 4);
        g_hero->m_money = 1000;
        // Bag: slot 0 a single item 0x1a, slot 1 a stack of 5 of 0x1b, slot 2 a single 0x1c.
        Put(0, 0x1a, 1);
        Put(1, 0x1b, 5);
        Put(2, 0x1c, 1);
    }
    void TearDown() override {
        ClearInputFocus();
        FreeItemImages();
        TearDownWorld();
    }

    static CInputCountWnd* CountWindow() { return g_winGame->m_inputCountWnd; }
    static CItemWnd* Bag() { return g_winGame->m_itemWnd; }
};

// ---- the exchange window ----------------------------------------------------------------------

// Six partner items of 11 bytes from byte 3, the money at 69 (and for sub-type 7 the pet text at 73).
Payload PartnerOffer(int sub, std::vector<std::pair<int32_t, int>> items, int32_t money, const std::string& pets = "") {
    Payload p;
    p.U8(sub);
    for (size_t k = 0; k < 6; ++k) {
        const int32_t id = k < items.size() ? items[k].first : 0;
        p.I32(id).I32(id ? 700 : 0).I16(k < items.size() ? items[k].second : 0).U8(id ? 2 : 0);
    }
    p.I32(money);
    if (sub == 7) p.Str(pets);
    return p;
}

class ExchangeTest : public TradeWindowTest {
protected:
    void Open(bool longForm = false) {
        const Payload p = Payload().U8(1).I32(kPartner).Field("Kira", 19);
        if (longForm)
            FeedLong(38, p);
        else
            FeedShort(38, p);
    }
    CExchangeWnd& W() { return *g_winGame->m_exchangeWnd; }
    // Own slot k's middle.
    void DropOn(int k) { W().OnLButtonDown(0, At(W(), 18 + 38 * (k % 3) + 10, 65 + 38 * (k / 3) + 10)); }
    void RightOn(int k) { W().OnRButtonDown(0, At(W(), 18 + 38 * (k % 3) + 10, 65 + 38 * (k / 3) + 10)); }
    void Tick() { W().OnLButtonDown(0, At(W(), 150, 185)); }
    void Press(CImageButton* b) { W().OnLButtonDown(0, At(W(), b->m_x + b->m_width / 2, b->m_y + b->m_height / 2)); }
    void TypeMoney(const char* text) { W().m_moneyBox->SetText(text); }
    static std::string Offer(const char* items, int money, const char* pets = "0# 0# 0#") {
        return "exchange + 42 " + std::string(items) + " $" + std::to_string(money) + " " + pets + "\r\n";
    }
};

// Record 38/1 opens the window and the bag, moved beside it; a single item and part of a stack
// go up (the stack through the count window, the slot filled at 1 before the answer), money is
// typed, and the tick sends the whole offer; the same item cannot go up twice and nothing moves
// while the offer is locked.
TEST_F(ExchangeTest, TheTickSendsTheItemsTheChosenCountTheMoneyAndNoPets) {
    Open();
    CExchangeWnd& w = W();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_partnerId, kPartner);
    EXPECT_STREQ(w.m_partnerName, "Kira");
    ASSERT_NE(Bag(), nullptr);
    EXPECT_TRUE(Bag()->IsOpen());
    EXPECT_EQ(Bag()->m_x, 760 - Bag()->m_width);
    EXPECT_EQ(Bag()->m_y, (600 - Bag()->m_height) / 2 - 10);

    Carry(0);
    DropOn(0);
    EXPECT_EQ(w.m_itemIds[0], 0x1a);
    EXPECT_STREQ(w.m_countBoxes[0]->m_text, "1");
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    EXPECT_TRUE(CountWindow() == nullptr || !CountWindow()->IsOpen()) << "a single item asks no count";

    Carry(1);
    DropOn(1);
    ASSERT_NE(CountWindow(), nullptr);
    EXPECT_TRUE(CountWindow()->IsOpen());
    EXPECT_EQ(CountWindow()->FieldValue(-1), 1);
    EXPECT_EQ(w.m_itemIds[1], 0x1b);
    EXPECT_EQ(w.m_itemCounts[1], 1);
    EXPECT_STREQ(w.m_countBoxes[1]->m_text, "1");
    EXPECT_EQ(g_focusedInput, w.m_countBoxes[1].get());
    CountWindow()->SetValue(3);
    CountWindow()->Ok();
    EXPECT_STREQ(w.m_countBoxes[1]->m_text, "3");

    // The same item again, into another slot: refused.
    Carry(0);
    DropOn(2);
    EXPECT_EQ(w.m_itemIds[2], 0);
    TypeMoney("50");
    Tick();
    EXPECT_EQ(TakeSent(), Lines{Offer("1a#1 1b#3 0#0 0#0 0#0 0#0", 50)});
    EXPECT_EQ(w.m_locked, 1);

    // Locked: nothing goes up and nothing comes down.
    Carry(2);
    DropOn(3);
    RightOn(0);
    EXPECT_EQ(w.m_itemIds[3], 0);
    EXPECT_EQ(w.m_itemIds[0], 0x1a);
    // Unlocked, a right press takes an item down again.
    Tick();
    EXPECT_EQ(TakeSent(), Lines{"exchange # 42\r\n"});
    RightOn(0);
    EXPECT_EQ(w.m_itemIds[0], 0);
    EXPECT_STREQ(w.m_countBoxes[0]->m_text, "");
}

// An empty money box with two single items and no pets: four empty slots as "0#0", money 0 and
// three pet ids "0#". A box that holds no number counts 0.
TEST_F(ExchangeTest, EmptySlotsAndBoxesAreWrittenAsZeros) {
    Open();
    Carry(0);
    DropOn(0);
    Carry(2);
    DropOn(4);
    W().m_countBoxes[4]->SetText("");
    Tick();
    EXPECT_EQ(TakeSent(), Lines{Offer("1a#1 0#0 0#0 0#0 1c#0 0#0", 0)});
}

// Confirming needs both offers, in either order; unlocking before it takes confirming away again,
// and so do the partner's withdrawal (38/3) and sub-type 5.
TEST_F(ExchangeTest, ConfirmWaitsForBothOffersWhicheverComesFirst) {
    for (bool partnerFirst : {true, false}) {
        SCOPED_TRACE(partnerFirst ? "partner first" : "player first");
        Open();
        CExchangeWnd& w = W();
        EXPECT_EQ(w.m_confirmEnabled, 0);
        if (partnerFirst) {
            FeedShort(38, PartnerOffer(2, {{0x2c, 4}}, 70));
            EXPECT_EQ(w.m_confirmEnabled, 0);
            Tick();
        } else {
            Tick();
            EXPECT_EQ(w.m_confirmEnabled, 0);
            FeedShort(38, PartnerOffer(2, {{0x2c, 4}}, 70));
        }
        EXPECT_EQ(w.m_confirmEnabled, 1);
        EXPECT_EQ(w.m_itemIds[6], 0x2c);
        EXPECT_EQ(w.m_itemCounts[6], 4);
        EXPECT_EQ(w.m_partnerMoney, 70);
        TakeSent();
        Press(w.m_confirm);
        EXPECT_EQ(TakeSent(), Lines{"exchange = 42\r\n"});
        EXPECT_EQ(w.m_confirmed, 1);
        EXPECT_EQ(w.m_confirmEnabled, 0);
        // Confirmed: the tick no longer unlocks.
        Tick();
        EXPECT_TRUE(TakeSent().empty());
        FeedShort(38, Payload().U8(0));
        EXPECT_FALSE(w.IsOpen());
    }
    Open();
    CExchangeWnd& w = W();
    Tick();
    FeedShort(38, PartnerOffer(2, {{0x2c, 4}}, 70));
    Tick();
    EXPECT_EQ(w.m_confirmEnabled, 0) << "unlocking takes confirming away";
    Tick();
    EXPECT_EQ(w.m_confirmEnabled, 1);
    FeedShort(38, Payload().U8(3));
    EXPECT_EQ(w.m_confirmEnabled, 0);
    EXPECT_EQ(w.m_partnerOffered, 0);
    EXPECT_EQ(w.m_itemIds[6], 0);
    FeedShort(38, PartnerOffer(2, {{0x2c, 4}}, 70));
    FeedShort(38, Payload().U8(5));
    EXPECT_EQ(w.m_confirmEnabled, 0);
    FeedShort(38, Payload().U8(4));
    EXPECT_EQ(w.m_locked, 0);
    // Locked again with the partner's offer there; the server unlocks it (38/4): as the tick's
    // own unlock, confirming goes until the offer is locked again, and pets can be offered.
    Tick();
    ASSERT_EQ(w.m_confirmEnabled, 1);
    FeedShort(38, Payload().U8(4));
    EXPECT_EQ(w.m_confirmEnabled, 0) << "an unlocked offer could be confirmed";
    EXPECT_NE(w.m_addPet->m_state, kButtonDisabled);
    TakeSent();
    Press(w.m_confirm);
    EXPECT_TRUE(TakeSent().empty());
}

// A count asked for a stack of one trade goes with that trade when a second one opens (38/1):
// its OK fills nothing of the new trade's, whose first item went into the same slot.
TEST_F(ExchangeTest, ACountAskedInOneTradeFillsNothingInTheNext) {
    Open();
    Carry(1);
    DropOn(1);
    ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
    Open();
    EXPECT_FALSE(CountWindow()->IsOpen()) << "the count outlived its trade";
    Carry(0);
    DropOn(1);
    CountWindow()->SetValue(3);
    CountWindow()->Ok();
    EXPECT_STREQ(W().m_countBoxes[1]->m_text, "1");
}

// The tick sends the counts the boxes show: a count still asked for a stack closes with it, so
// that no box changes after the offer went (and the confirm trades what the boxes show). The
// presses go through the game screen.
TEST_F(ExchangeTest, TheTickClosesACountStillAskedAndTheBoxesKeepTheCountSent) {
    Open();
    const auto press = [this](int x, int y) {
        g_winGame->OnLButtonDown(0, At(W(), x, y));
        g_winGame->OnLButtonUp(0, At(W(), x, y));
    };
    Carry(1);
    press(18 + 10, 65 + 10);
    ASSERT_EQ(W().m_itemIds[0], 0x1b);
    ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
    TakeSent();
    press(150, 185);
    EXPECT_EQ(TakeSent(), Lines{Offer("1b#1 0#0 0#0 0#0 0#0 0#0", 0)});
    EXPECT_FALSE(CountWindow()->IsOpen()) << "a count outlived the offer it was asked for";
    CountWindow()->SetValue(4);
    CountWindow()->Ok();
    EXPECT_STREQ(W().m_countBoxes[0]->m_text, "1");
}

// Every way out sends "exchange - 42": the cancel button, the X key, a right press on empty
// space and Esc (once, though it comes as a key and as a character). The button, the key and the
// press close the window, the bag and the pet windows; 38/0 closes with sound 2038.
TEST_F(ExchangeTest, CancelSendsOnceAndClosesTheWindowTheBagAndThePetWindows) {
    const Lines cancel{"exchange - 42\r\n"};
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Open();
        CExchangeWnd& w = W();
        CPetQualityWnd* quality = g_winGame->m_petQualityWnd = g_winGame->m_petQualityWnd
                                                                   ? g_winGame->m_petQualityWnd
                                                                   : new CPetQualityWnd(0, 0, 0, 0);
        quality->Show(true);
        TakeSent();
        if (way == 0) Press(w.m_cancel);
        if (way == 1) g_winGame->OnChar('x', 0);
        if (way == 2) w.OnRButtonDown(0, At(w, 235, 20));
        EXPECT_EQ(TakeSent(), cancel);
        EXPECT_FALSE(w.IsOpen());
        EXPECT_FALSE(Bag()->IsOpen());
        EXPECT_FALSE(quality->IsOpen());
    }
    Open();
    TakeSent();
    // Esc: the window in front takes the key; its character is then spent.
    EXPECT_EQ(g_winGame->OnKeyDown(27, 0), 1);
    W().OnChar(27);
    EXPECT_EQ(TakeSent(), cancel);
    // A character alone (no key before it) speaks for itself.
    W().OnChar(27);
    EXPECT_EQ(TakeSent(), cancel);
    s_sounds.clear();
    FeedShort(38, Payload().U8(0));
    EXPECT_FALSE(W().IsOpen());
    EXPECT_FALSE(Bag()->IsOpen());
    EXPECT_EQ(s_sounds, std::vector<int>{2038});
}

// The partner's pet text: "|" id "|" name ..., the last name ended by the text's end; a text
// without the leading bar leaves the list empty; at most ten pets, a name over 20 bytes is cut
// and ends the list. The pet menu asks for the selected pet.
TEST_F(ExchangeTest, ThePartnerPetTextIsReadIntoTheList) {
    struct Case {
        const char* text;
        std::vector<std::pair<int32_t, std::string>> pets;
    };
    const std::string longName(24, 'n');
    std::string eleven;
    for (int k = 1; k <= 11; ++k) eleven += "|" + std::to_string(k) + "|p" + std::to_string(k);
    const std::vector<Case> cases = {
        {"|101|Ann|102|Bob", {{101, "Ann"}, {102, "Bob"}}},
        {"101|Ann", {}},
        {"", {}},
        {"|7|", {{7, ""}}},
        {nullptr, {}},  // eleven pets: ten are read
        {nullptr, {}},  // a long name
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        Open();
        std::string text = cases[c].text ? cases[c].text : "";
        if (c == 4) text = eleven;
        if (c == 5) text = "|5|" + longName + "|6|Zed";
        FeedShort(38, PartnerOffer(7, {}, 0, text));
        CExchangeWnd& w = W();
        if (c == 4) {
            EXPECT_EQ(w.m_partnerPetCount, 10);
            EXPECT_EQ(w.m_partnerPets[9].id, 10);
            continue;
        }
        if (c == 5) {
            EXPECT_EQ(w.m_partnerPetCount, 1);
            EXPECT_EQ(std::string(w.m_partnerPets[0].name), longName.substr(0, 20));
            continue;
        }
        ASSERT_EQ(w.m_partnerPetCount, int(cases[c].pets.size()));
        EXPECT_EQ(w.m_partnerList->GetRowCount(), int(cases[c].pets.size()));
        for (size_t k = 0; k < cases[c].pets.size(); ++k) {
            EXPECT_EQ(w.m_partnerPets[k].id, cases[c].pets[k].first);
            EXPECT_EQ(w.m_partnerPets[k].name, cases[c].pets[k].second);
        }
        EXPECT_EQ(w.m_partnerOffered, 1) << "sub-type 7 is an offer too";
    }
    Open();
    FeedShort(38, PartnerOffer(7, {}, 0, "|101|Ann|102|Bob"));
    CExchangeWnd& w = W();
    EXPECT_EQ(w.FindPet(102), 1);
    EXPECT_EQ(w.FindPet(103), -1);
    // A right press on Ann's row: remembered, and the menu beside it asks the server.
    w.OnRButtonDown(0, At(w, 150, 215 + 8));
    EXPECT_EQ(w.m_partnerSelection, 0);
    EXPECT_EQ(w.m_lastPartnerPet, 0);
    ASSERT_TRUE(w.m_petMenu->IsOpen());
    EXPECT_EQ(w.m_petMenu->m_x, w.m_x + 138 + 30);
    TakeSent();
    w.AskPartnerPet(0);
    EXPECT_EQ(TakeSent(), Lines{"exchange ?? 65#\r\n"});
    EXPECT_TRUE(w.IsOpen()) << "the right press on a row is no cancel";
}

// The partner pet the player last asked about is kept by its id: a new pet list that moves it to
// another row leaves the answer about it (record 161/24) showing that pet in the quality window,
// not the pet that came into its old row. The row is pressed through the game screen.
TEST_F(ExchangeTest, AnAnswerAboutAPartnerPetShowsThatPetAfterTheListMoved) {
    Open();
    FeedShort(38, PartnerOffer(7, {}, 0, "|101|Ann|102|Bob"));
    CExchangeWnd& w = W();
    const int rowStep = w.m_partnerList->GetRowY(1) - w.m_partnerList->GetRowY(0);
    g_winGame->OnRButtonDown(0, At(w, 150, 215 + 8 + rowStep));   // Bob's row
    ASSERT_EQ(w.m_lastPartnerPet, 1);
    FeedShort(38, PartnerOffer(7, {}, 0, "|102|Bob|103|Cal"));
    // The answer: Bob's values (sub-type 23), then his aptitudes (24), which show him.
    FeedShort(161, Payload().U8(23).I32(102));
    Payload aptitudes = Payload().U8(24).I32(102);
    for (int k = 0; k < 8; ++k) aptitudes.I32(10 + k);
    FeedShort(161, aptitudes);
    CPetQualityWnd* quality = g_winGame->m_petQualityWnd;
    ASSERT_NE(quality, nullptr);
    EXPECT_TRUE(quality->IsOpen());
    EXPECT_EQ(quality->m_pet, &g_winGame->m_personWnd->m_pets[CPersonWnd::kExchangeBank + 0]) << "Bob's record";
    EXPECT_EQ(quality->m_pet->id, 102);
}

// Resting on an item asks for its description, own items by "desc", the partner's by
// "exchange ?" (hexadecimal without '#'), each again only after more than 10 seconds; sub-type 6
// and the description record fill every slot holding the item.
TEST_F(ExchangeTest, RestingOnItemsAsksForTheirDescriptionsOnBothSides) {
    Open(true);  // the long form opens the same way
    CExchangeWnd& w = W();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_partnerId, kPartner);
    Carry(0);
    DropOn(0);
    g_winGame->m_itemBag->m_descriptions[0][0] = 0;
    w.m_itemDescs[0][0] = 0;
    FeedShort(38, PartnerOffer(2, {{0x2c, 1}}, 0));
    TakeSent();
    const int ownX = w.m_x + 30, ownY = w.m_y + 75, partnerY = w.m_y + 230;
    w.OnHover(ownX, ownY);
    w.OnHover(ownX, partnerY);
    EXPECT_EQ(TakeSent(), (Lines{"desc 1a#\r\n", "exchange ? 42 2c\r\n"}));
    m_clock->Advance(10000);
    w.OnHover(ownX, ownY);
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1000);
    w.OnHover(ownX, ownY);
    EXPECT_EQ(TakeSent(), Lines{"desc 1a#\r\n"});
    // The hover box takes the slot as its entry.
    w.OnMouseMove(0, LPARAM(ownX | (partnerY << 16)));
    EXPECT_EQ(g_winGame->m_hoverBox->m_owner, &w);
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 7);
    FeedShort(38, Payload().U8(6).I32(0x2c).Str("A partner's gem"));
    FeedShort(49, Payload().I32(0x1a).Str("My sword"));
    EXPECT_STREQ(w.m_itemDescs[6], "A partner's gem");
    EXPECT_STREQ(w.m_itemDescs[0], "My sword");
    w.OnHover(ownX, ownY);
    EXPECT_TRUE(TakeSent().empty());
}

// Own pets come from the person window when the window opens; add pet offers the selected pet
// (row coloured 0x59EC59, three at most), remove pet withdraws it, and the offer carries the ids.
// Raising the open window (a drag shows it again) keeps the partner's pets and the offer.
TEST_F(ExchangeTest, OwnPetsAreOfferedAndWithdrawnAndTheOfferCarriesThem) {
    CPersonWnd* person = g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    const int32_t ids[4] = {0x3001, 0x3002, 0x3003, 0x3004};
    const char* names[4] = {"Ash", "Fern", "Moss", "Reed"};
    for (int k = 0; k < 4; ++k) {
        person->m_pets[k].id = ids[k];
        std::snprintf(person->m_pets[k].name, sizeof person->m_pets[k].name, "%s", names[k]);
    }
    person->m_pets[1].special = 1;
    person->m_petCount = 4;
    Open();
    CExchangeWnd& w = W();
    ASSERT_EQ(w.m_ownList->GetRowCount(), 3);
    EXPECT_EQ(w.m_ownList->GetRowColor(1), 0xF2F200);
    auto pick = [&](int row) { w.OnLButtonDown(0, At(w, 150, 62 + 16 * row + 8)); };
    pick(0);
    EXPECT_EQ(w.m_selectedOwnPetId, 0x3001);
    Press(w.m_addPet);
    EXPECT_EQ(w.m_offeredPets[0], 0x3001);
    EXPECT_EQ(w.m_ownList->GetRowColor(0), 0x59EC59);
    EXPECT_EQ(w.m_buttons[2], w.m_removePet);
    pick(1);
    Press(w.m_addPet);
    pick(2);
    Press(w.m_addPet);
    Press(w.m_ownDown);
    EXPECT_EQ(w.m_ownTop, 1);
    pick(2);  // Reed
    EXPECT_EQ(w.m_selectedOwnPetId, 0x3004);
    Press(w.m_addPet);
    EXPECT_EQ(w.m_offeredPets[2], 0x3003) << "three at most";
    Press(w.m_ownUp);
    pick(1);  // Fern
    Press(w.m_removePet);
    EXPECT_EQ(w.m_offeredPets[1], 0);
    EXPECT_EQ(w.m_ownList->GetRowColor(1), 0xF2F200);
    FeedShort(38, PartnerOffer(7, {}, 0, "|101|Ann"));
    // Raised again while open: nothing is lost.
    w.Show(true);
    EXPECT_EQ(w.m_partnerPetCount, 1);
    EXPECT_EQ(w.m_offeredPets[0], 0x3001);
    TakeSent();
    Tick();
    EXPECT_EQ(TakeSent(), Lines{Offer("0#0 0#0 0#0 0#0 0#0 0#0", 0, "3001# 0# 3003#")});
    EXPECT_EQ(w.m_addPet->m_state, kButtonDisabled);
    // A pet removed from the person window moves the entries after it up.
    w.UpdatePetEntry(10, 0);
    EXPECT_EQ(w.m_ownPets[0].id, 0x3002);
    EXPECT_EQ(w.m_ownPets[9].id, 0);
}

// ---- the give window --------------------------------------------------------------------------

class GiveTest : public TradeWindowTest {
protected:
    // Record 144: sub-type, target kind (1 player), target id, the name in 12 bytes.
    static void Give(int sub, int kind, int32_t id, const std::string& name) {
        FeedShort(144, Payload().U8(sub).U8(kind).I32(id).Field(name, 12));
    }
    CGiveWnd* W() { return g_winGame->m_giveWnd; }
    void DropOn(int k) { W()->OnLButtonDown(0, At(*W(), 21 + 34 * (k % 3) + 10, 36 + 38 * (k / 3) + 10)); }
    void Press(CImageButton* b) {
        W()->OnLButtonDown(0, At(*W(), b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
    }
};

// For an NPC: its name and object id, slots 1-5 covered; an item dropped on the third slot shows
// the notice and fills the first; Give sends the NPC's id in hexadecimal and closes both windows.
TEST_F(GiveTest, AnNpcTakesOneItemInTheFirstSlot) {
    Give(1, 0, 0x3039, "Elder");
    ASSERT_NE(W(), nullptr);
    CGiveWnd& w = *W();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_targetIsPlayer, 0);
    EXPECT_EQ(w.m_targetId, 0x3039);
    EXPECT_STREQ(w.m_targetName, "Elder");
    EXPECT_TRUE(Bag()->IsOpen());
    Carry(0);
    DropOn(2);
    EXPECT_EQ(w.m_itemIds[0], 0x1a);
    EXPECT_EQ(w.m_itemIds[2], 0);
    EXPECT_EQ(std::string(g_winGame->m_noticePopup->m_text), Utf8ToGbk("给予NPC只能一次给一样东西。"));
    // Another item on another slot replaces the first one.
    Carry(2);
    DropOn(4);
    EXPECT_EQ(w.m_itemIds[0], 0x1c);
    Carry(0);
    DropOn(1);
    TakeSent();
    Press(w.m_give);
    EXPECT_EQ(TakeSent(), Lines{"give 3039# 1a#1 0#0 0#0 0#0 0#0 0#0 $0\r\n"});
    EXPECT_FALSE(w.IsOpen());
    EXPECT_FALSE(Bag()->IsOpen());
    EXPECT_EQ(w.m_itemIds[0], 0);
}

// A press answers on the cell it lies in as drawn (38-pixel cells 37 apart from (17, 33)): the
// right part of the second cell fills the second slot, that of the third cell the third, and the
// edges of the drawn cells belong to them.
TEST_F(GiveTest, AnItemGoesIntoTheCellItIsDroppedOnAsDrawn) {
    const struct {
        int x, y, slot;
    } cases[] = {{17, 33, 0}, {89, 50, 1}, {125, 50, 2}, {91, 106, 5}, {53, 70, 3}};
    for (const auto& c : cases) {
        Give(1, 1, kPartner, "Kira");
        Carry(0);
        W()->OnLButtonDown(0, At(*W(), c.x, c.y));
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(W()->m_itemIds[k], k == c.slot ? 0x1a : 0) << "at " << c.x << ", " << c.y << ": slot " << k;
    }
}

// A count asked for a stack of one give goes with it when the window opens for the next (record
// 144 again): its OK fills nothing of the new give's, whose first item went into the same slot.
TEST_F(GiveTest, ACountAskedInOneGiveFillsNothingInTheNext) {
    Give(1, 1, kPartner, "Kira");
    Carry(1);
    DropOn(0);
    ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
    Give(1, 1, kPartner + 1, "Lena");
    EXPECT_FALSE(CountWindow()->IsOpen()) << "the count outlived its give";
    Carry(0);
    DropOn(0);
    CountWindow()->SetValue(3);
    CountWindow()->Ok();
    EXPECT_STREQ(W()->m_countBoxes[0]->m_text, "1");
}

// For an NPC a second item replaces the first in slot 0: a count still asked for the first one's
// stack closes, and the give names the item in the slot with its own count. The presses go
// through the game screen.
TEST_F(GiveTest, AnItemReplacingTheNpcsItemTakesNoCountAskedForTheOne) {
    Give(1, 0, 0x3039, "Elder");
    const auto press = [this](int x, int y) {
        g_winGame->OnLButtonDown(0, At(*W(), x, y));
        g_winGame->OnLButtonUp(0, At(*W(), x, y));
    };
    Carry(1);
    press(21 + 10, 36 + 10);
    ASSERT_EQ(W()->m_itemIds[0], 0x1b);
    ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
    Carry(0);
    press(21 + 34 * 2 + 10, 36 + 10);
    ASSERT_EQ(W()->m_itemIds[0], 0x1a);
    EXPECT_FALSE(CountWindow()->IsOpen()) << "the count asked for the stack stayed for the item replacing it";
    CountWindow()->SetValue(4);
    CountWindow()->Ok();
    TakeSent();
    W()->Give();
    EXPECT_EQ(TakeSent(), Lines{"give 3039# 1a#1 0#0 0#0 0#0 0#0 0#0 $0\r\n"});
}

// For a player: its number in decimal; 3 of a stack through the count window and 50 money; the
// same item cannot go into two slots; a right press takes an item out, one outside the slot
// rectangle closes the window.
TEST_F(GiveTest, APlayerGetsPartOfAStackAndMoney) {
    Give(1, 1, kPartner, "Kira");
    CGiveWnd& w = *W();
    EXPECT_EQ(w.m_targetIsPlayer, 1);
    EXPECT_EQ(w.m_targetId, kPartner);
    EXPECT_EQ(w.m_moneyBox->m_numericMax, 1000);
    Carry(1);
    DropOn(0);
    ASSERT_NE(CountWindow(), nullptr);
    EXPECT_TRUE(CountWindow()->IsOpen());
    EXPECT_STREQ(w.m_countBoxes[0]->m_text, "1");
    CountWindow()->SetValue(3);
    CountWindow()->Ok();
    EXPECT_STREQ(w.m_countBoxes[0]->m_text, "3");
    Carry(1);
    DropOn(1);
    EXPECT_EQ(w.m_itemIds[1], 0) << "the same item twice";
    Carry(2);
    DropOn(5);
    EXPECT_EQ(w.m_itemIds[5], 0x1c);
    W()->OnRButtonDown(0, At(w, 21 + 34 * 2 + 10, 74 + 10));
    EXPECT_EQ(w.m_itemIds[5], 0);
    // A press off the slots gives the money box the keyboard.
    w.OnLButtonDown(0, At(w, 60, 120));
    EXPECT_EQ(g_focusedInput, w.m_moneyBox.get());
    w.m_moneyBox->SetText("50");
    TakeSent();
    Press(w.m_give);
    EXPECT_EQ(TakeSent(), Lines{"give 42 1b#3 0#0 0#0 0#0 0#0 0#0 $50\r\n"});
    EXPECT_FALSE(w.IsOpen());

    Give(1, 1, kPartner, "Kira");
    w.OnRButtonDown(0, At(w, 60, 100));
    EXPECT_TRUE(w.IsOpen()) << "inside the slot rectangle";
    w.OnRButtonDown(0, At(w, 140, 20));
    EXPECT_FALSE(w.IsOpen());
}

// The money box takes no more than the money carried when the window opened: with none at all
// it takes no typing, and Give sends no money.
TEST_F(GiveTest, WithoutMoneyTheMoneyBoxTakesNone) {
    g_hero->m_money = 0;
    Give(1, 1, kPartner, "Kira");
    CGiveWnd& w = *W();
    w.OnLButtonDown(0, At(w, 60, 120));
    // The main window hands typed characters to the field with the keyboard.
    for (char c : std::string("50"))
        if (g_focusedInput == w.m_moneyBox.get()) w.m_moneyBox->OnChar(c, 0);
    EXPECT_STREQ(w.m_moneyBox->m_text, "");
    TakeSent();
    Press(w.m_give);
    EXPECT_EQ(TakeSent(), Lines{"give 42 0#0 0#0 0#0 0#0 0#0 0#0 $0\r\n"});
}

// Only sub-type 1 opens the window.
TEST_F(GiveTest, OtherSubTypesChangeNothing) {
    Give(2, 1, kPartner, "Kira");
    EXPECT_EQ(W(), nullptr);
    Give(1, 1, kPartner, "Kira");
    W()->Show(false);
    Give(0, 0, 0x3039, "Elder");
    EXPECT_FALSE(W()->IsOpen());
    EXPECT_EQ(W()->m_targetId, kPartner);
}

}  // namespace
