#include <cctype>
#include <cstring>

#include "client/actor/hot_key_bar.h"
#include "client/shell/language_text.h"
#include "client/items/make_wnd.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"
#include "tests/client/actor/actor_fixture.h"

namespace {

using ItemBag = ActorTest;

TEST_F(ItemBag, ItemRecordsFillTheSlotTheirNumberNames) {
    GiveItem(500, 101, 7001, 3, 4, "ring");   // 101..112 are the equipment places 96..107
    EXPECT_EQ(Bag().GetItemId(96), 500);
    EXPECT_EQ(Bag().GetTemplateId(96), 7001);
    EXPECT_EQ(Bag().GetCount(96), 3);
    EXPECT_EQ(Bag().GetKind(96), 4);
    EXPECT_EQ(Bag().GetQuality(96), 2);
    EXPECT_EQ(Bag().GetNameColour(96), 0xFFFF00u);
    EXPECT_EQ(Bag().GetRequiredLevel(96), 30);
    EXPECT_EQ(Bag().m_spareValues[96], -1);
    EXPECT_STREQ(Bag().GetName(96), "ring");

    GiveItem(600, 5, 1, 1, 12, std::string(40, 'n'));   // bag slot 4, the name cut at 31
    EXPECT_EQ(std::strlen(Bag().GetName(4)), 31u);
    GiveItem(600, 0, 2, 9, 12, "found");   // number 0: the bag slot holding the id
    EXPECT_EQ(Bag().GetTemplateId(4), 2);
    // Number 0 with an id the bag lacks, and numbers past the last place, change nothing.
    GiveItem(601, 0, 3, 1, 12, "lost");
    GiveItem(602, 113, 3, 1, 12, "beyond");
    // 97..100 lie between the bag and the equipment: no slot, and bag slots 92..95 stay empty.
    for (int number = 97; number <= 100; ++number) GiveItem(610 + number, number, 3, 1, 12, "between");
    EXPECT_EQ(CItemBag::SlotOfNumber(96), 95);
    EXPECT_EQ(CItemBag::SlotOfNumber(97), -1);
    EXPECT_EQ(CItemBag::SlotOfNumber(100), -1);
    EXPECT_EQ(CItemBag::SlotOfNumber(101), 96);
    EXPECT_EQ(CItemBag::SlotOfNumber(112), 107);
    GiveItem(603, 255, 3, 1, 12, "beyond");
    for (int i = 0; i < CItemBag::kSlots; ++i)
        EXPECT_TRUE(Bag().m_ids[i] == 0 || Bag().m_ids[i] == 500 || Bag().m_ids[i] == 600) << i;
    // Accessors answer their outside values.
    EXPECT_EQ(Bag().GetItemId(108), -1);
    EXPECT_EQ(Bag().GetName(-1), nullptr);
    EXPECT_EQ(Bag().GetNameColour(200), 0xFFFFFFu);
}

TEST_F(ItemBag, TotalsCountEmptyStacksAsOneButHotKeysDoNot) {
    GiveItem(1, 1, 10, 5, 3, "herb");
    GiveItem(2, 2, 10, 0, 3, "herb");
    GiveItem(3, 101, 10, 7, 3, "herb");   // equipment places are not part of the bag
    EXPECT_EQ(Bag().GetTotalCount(0), 6);
    EXPECT_EQ(Bag().GetTotalCount(1), 0);   // its own count is below 1
    EXPECT_EQ(Bag().GetTotalCountByName("herb"), 6);
    EXPECT_EQ(Bag().HotKeyTotal(0), 5);
}

TEST_F(ItemBag, CooldownsRunPerKindAndNewItemsJoinThem) {
    clock_facade::ManualClock clock(1000);
    GiveItem(1, 1, 10, 5, 3, "herb");
    Feed(48, Bytes().U8(3).U8(0).I32(4));
    EXPECT_TRUE(Bag().IsCoolingDown(0));
    GiveItem(2, 9, 11, 2, 3, "leaf");   // a new kind-3 item takes over the running cooldown
    EXPECT_EQ(Bag().GetCooldownSeconds(8), 4);
    EXPECT_EQ(Bag().GetCooldownStart(8), 1000u);
    Feed(48, Bytes().U8(0).U8(2).I32(9));   // kind 0: equipment place 2
    EXPECT_EQ(Bag().GetCooldownSeconds(97), 9);
    for (int number : {0, 13, 255}) Feed(48, Bytes().U8(0).U8(number).I32(9));
    EXPECT_EQ(Bag().GetCooldownSeconds(95), 0);
    clock.Advance(3999);
    Bag().ExpireCooldowns();
    EXPECT_TRUE(Bag().IsCoolingDown(0));
    clock.Advance(1);
    Bag().ExpireCooldowns();
    EXPECT_FALSE(Bag().IsCoolingDown(0));
    EXPECT_FALSE(Bag().IsCoolingDown(8));
    EXPECT_TRUE(Bag().IsCoolingDown(97));
}

TEST_F(ItemBag, RemovingTheLastStackClearsItsHotKeyAndTellsThePlayer) {
    GiveItem(1, 1, 10, 5, 3, "herb");
    GiveItem(2, 2, 10, 4, 3, "herb");
    HotKeyPageEntry& entry = Skills().m_hotKeys[3];
    std::strcpy(entry.name, "herb");
    entry.templateId = 10;
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    bar.m_kinds[9] = CHotKeyBar::kItem;
    std::strcpy(bar.m_names[9], "herb");
    CMakeWnd* make = g_winGame->m_makeWnd = new CMakeWnd(nullptr, 0, 0, 0, 0);
    // A stack's item can lie in two slots of the (closed) make window: both are emptied.
    for (int slot : {0, 2}) {
        make->m_slots[slot].itemId = 1;
        std::strcpy(make->m_slots[slot].description, "material");
    }

    Feed(45, Bytes().I32(1));   // one of two stacks: the totals drop to the other's count
    EXPECT_FALSE(Bag().HasItem(0));
    EXPECT_EQ(Bag().GetCount(0), 5);   // the count stays with the emptied slot
    EXPECT_EQ(entry.total, 4);
    EXPECT_EQ(bar.m_totals[9], 4);
    for (int slot : {0, 2}) {
        EXPECT_EQ(make->m_slots[slot].itemId, 0);
        EXPECT_STREQ(make->m_slots[slot].description, "");
    }

    Feed(45, Bytes().I32(2));   // the last one: the entry goes and the notice shows
    EXPECT_EQ(entry.templateId, 0);
    EXPECT_EQ(bar.m_kinds[9], CHotKeyBar::kEmpty);
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);
    EXPECT_EQ(m_sent, std::vector<std::string>{"key 50 0\r\n"});

    Feed(45, Bytes().I32(0));   // id 0 is no item: the empty slots stay untouched
    EXPECT_EQ(Bag().GetCount(0), 5);
}

// The removed item's notice carries the name in the outgoing code page (converted for sending,
// not for display).
TEST_F(ItemBag, RemovedItemNoticeNamesTheItemInTheOutgoingCodePage) {
    struct Marking : CTextConverter {
        void ConvertForSending(char* t) override {
            for (; *t; ++t) *t = static_cast<char>(std::toupper(static_cast<unsigned char>(*t)));
        }
    } marking;
    const char* saved = g_languageText[147];
    g_languageText[147] = "%c%s%c is used up.";
    g_textRing.SetSystemMode(true);
    g_textRing.SetConverter(&marking);
    GiveItem(7, 1, 10, 1, 3, "herb");
    HotKeyPageEntry& entry = Skills().m_hotKeys[0];
    std::strcpy(entry.name, "herb");
    entry.templateId = 10;
    Feed(45, Bytes().I32(7));
    g_textRing.SetConverter(nullptr);
    g_textRing.SetSystemMode(false);
    g_languageText[147] = saved;
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);
    EXPECT_NE(std::strstr(g_winGame->m_noticePopup->m_text, "HERB"), nullptr) << g_winGame->m_noticePopup->m_text;
}

TEST_F(ItemBag, SwapsMoveEverySlotValueAndRefuseNumbersOutsideTheSlots) {
    GiveItem(1, 1, 10, 5, 3, "herb");
    Feed(49, Bytes().I32(1).Str("a herb"));   // its description
    Bag().m_flags[0] = 1;
    Bag().m_highlights[0] = 2;
    HotKeyPageEntry& entry = Skills().m_hotKeys[0];
    std::strcpy(entry.name, "herb");
    entry.templateId = 10;
    entry.position = 0;
    entry.total = 5;
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    bar.m_kinds[8] = CHotKeyBar::kItem;
    bar.m_bagSlots[8] = 96;
    bar.m_kinds[3] = CHotKeyBar::kItem;
    std::strcpy(bar.m_names[3], "herb");
    bar.m_totals[3] = 5;

    Feed(92, Bytes().U8(1).U8(101));
    EXPECT_FALSE(Bag().HasItem(0));
    EXPECT_EQ(Bag().GetItemId(96), 1);
    EXPECT_STREQ(Bag().GetDescription(96), "a herb");
    EXPECT_EQ(Bag().m_flags[96], 1);
    EXPECT_EQ(Bag().m_highlights[96], 2);
    EXPECT_EQ(Bag().GetCount(96), 5);
    EXPECT_EQ(entry.position, 96);
    EXPECT_EQ(bar.m_bagSlots[8], 0);
    // The stack went to an equipment place: no herb is left in the bag for the hot keys.
    EXPECT_EQ(entry.total, 0);
    EXPECT_EQ(bar.m_kinds[3], CHotKeyBar::kEmpty);
    EXPECT_EQ(m_sent, std::vector<std::string>{"key 44 0\r\n"});
    Feed(92, Bytes().U8(101).U8(2));   // back into the bag (slot 1): the page shows it again
    EXPECT_EQ(entry.total, 5);
    Feed(92, Bytes().U8(2).U8(101));

    // The numbers come from the server unchecked; 97-100 name no slot, so a swap with them leaves
    // the equipment place as it is.
    for (auto [a, b] : {std::pair{0, 1}, {101, 113}, {255, 255}, {1, 200}, {97, 101}, {101, 100}}) Feed(92, Bytes().U8(a).U8(b));
    EXPECT_EQ(Bag().GetItemId(96), 1);
    EXPECT_EQ(entry.position, 96);
}

TEST_F(ItemBag, HighlightsCountsAndAnimationsFollowTheirRecords) {
    GiveItem(1, 3, 10, 5, 3, "herb");
    Feed(166, Bytes().U8(10).U8(7).I32(1));
    EXPECT_EQ(Bag().m_highlights[2], 7);
    Feed(78, Bytes().I32(1).I16(40000));   // counts are unsigned
    EXPECT_EQ(Bag().GetCount(2), 40000);
    // A perform animation that does not load leaves no entry busy.
    Feed(166, Bytes().U8(11).U8(1).I32(1).I32(123456).U8(2));
    for (const auto& a : Bag().m_animations) EXPECT_EQ(a.busy, 0);
    Bag().StopItemAnimationAt(10);   // out of range: nothing
    Bag().Clear();
    EXPECT_FALSE(Bag().HasItem(2));
    EXPECT_EQ(Bag().m_windowSlot1, -1);
}

TEST(Rgb565, SpreadsTheThreeFields) {
    EXPECT_EQ(Rgb565ToRgb888(0xFFFF), 0xF8FCF8u);
    EXPECT_EQ(Rgb565ToRgb888(0x001F), 0x0000F8u);
    EXPECT_EQ(Rgb565ToRgb888(0x07E0), 0x00FC00u);
}

}  // namespace
