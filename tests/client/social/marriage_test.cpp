// The marriage window fed record 169 through the dispatcher: entries replaced in place, the
// scroll bar of a long list, the profile asked for once per hovered row and shown from the cache,
// the self-description's checks, the own row without a menu, and every Show emptying the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/game/hover_rows.h"
#include "client/social/marriage_wnd.h"
#include "client/ui/hover_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/social/social_world.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;
using Lines = std::vector<std::string>;

class Marriage : public SocialWorld {
protected:
    Lines Sent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }
    CMarriageWnd& Open() {
        Record(169, PayloadBytes().U8(30).U8(1));
        return *g_winGame->m_marriageWnd;
    }
    void Entry(int32_t id, int list, int flag, const std::string& name, const std::string& text) {
        Record(169, PayloadBytes().U8(31).I32(id).U8(uint8_t(list)).U8(uint8_t(flag)).Field(name, 20).Field(text, 80));
    }
    void Profile(int32_t id, int level, int sex, int cls, const std::string& name) {
        Record(169, PayloadBytes().U8(33).I32(id).U8(uint8_t(level)).U8(uint8_t(sex)).U8(uint8_t(cls)).Field(name, 20)
                        .Field("likes tea", 16));
    }
    static LPARAM Row(const CMarriageWnd& w, int k) { return At(w, 60, CMarriageWnd::kRowsTop + 16 * k + 6); }
};

TEST_F(Marriage, EntriesAreReplacedInPlaceAndTheEleventhMakesTheListScroll) {
    CMarriageWnd& w = Open();
    ASSERT_TRUE(w.IsOpen());
    Entry(11, 1, 1, "Ann", "hello");
    Entry(12, 1, 0, "Bea", "hi");
    Entry(11, 1, 0, "Ann2", "changed");
    ASSERT_EQ(w.m_lists[0].size(), 2u);
    EXPECT_STREQ(w.m_lists[0][0].name, "Ann2");
    // List 3 is ignored.
    Entry(13, 3, 0, "Cy", "");
    EXPECT_TRUE(w.m_lists[1].empty());
    for (int id = 20; id < 29; ++id) Entry(id, 1, 0, "P" + std::to_string(id), "");
    EXPECT_EQ(w.m_lists[0].size(), 11u);
    EXPECT_EQ(w.m_bars[0]->GetCount(), 2);
    // Every Show empties both lists and caches, and a list scrolled down starts at its top
    // again: the shorter list the server sends next shows from its first row.
    Profile(11, 30, 1, 2, "Ann");
    w.OnMouseMove(0, Row(w, 1));
    EXPECT_EQ(Sent(), Lines{"desc marry 12\r\n"});
    w.m_bars[0]->SetPosition(1);
    w.Scrolled(0, 1);
    ASSERT_EQ(w.m_top[0], 1);
    w.Show(true);
    EXPECT_TRUE(w.m_lists[0].empty());
    EXPECT_TRUE(w.m_profiles[0].empty());
    Entry(30, 1, 0, "Dee", "");
    Entry(31, 1, 0, "Eve", "");
    EXPECT_EQ(w.m_top[0], 0);
    EXPECT_EQ(w.m_bars[0]->GetCount(), 0);
    // The row under the mouse before belongs to the old list: the new one's row there asks.
    w.OnMouseMove(0, Row(w, 1));
    EXPECT_EQ(Sent(), Lines{"desc marry 31\r\n"});
    w.OnLButtonDown(0, Row(w, 0));
    EXPECT_EQ(w.m_selected, 0);
}

TEST_F(Marriage, AHoveredRowAsksForItsProfileOnceAndTheAnswerIsShown) {
    CMarriageWnd& w = Open();
    Entry(11, 1, 0, "Ann", "hello");
    w.OnMouseMove(0, Row(w, 0));
    w.OnMouseMove(0, Row(w, 0) + 1);
    EXPECT_EQ(Sent(), Lines{"desc marry 11\r\n"});
    Profile(11, 30, 1, 2, "Ann");
    ASSERT_EQ(w.m_profiles[0].size(), 1u);
    EXPECT_STREQ(w.m_profiles[0][0].cls, LanguageLine(167));
    w.OnMouseMove(0, Row(w, 0) + 2);
    EXPECT_TRUE(Sent().empty());
    CHoverBox* box = g_winGame->m_hoverBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_owner, &w);
    EXPECT_EQ(box->m_index, 1);

    // The profile is laid out 25 half-width cells wide, centred on the anchor, and the box's own
    // text is drawn as well: the profile does not end the owners' search.
    FakeFont font;
    box->SetFont(AsFont(font));
    box->SetAnchor(300, 280, 400, 1);
    std::snprintf(box->m_text, sizeof box->m_text, "%s", "Tip");
    RecordingTarget target;
    EXPECT_FALSE(DrawHoverOwnerRows(*box, target));
    box->DrawTo(target);
    const std::string glyphs = target.GlyphText();
    EXPECT_NE(glyphs.find("Ann"), std::string::npos) << glyphs;
    EXPECT_NE(glyphs.find("likes tea"), std::string::npos) << glyphs;
    EXPECT_NE(glyphs.find("Tip"), std::string::npos) << glyphs;
    int left = 1 << 20;  // every line of the profile starts at the box's left
    for (const DrawOp& op : target.Glyphs()) left = std::min(left, op.x);
    EXPECT_EQ(left - box->OriginX(), 400 - 25 * (font.height / 2) / 2);
    box->SetFont(nullptr);
    box->m_text[0] = 0;

    // Through the game screen: a right click on the row opens its menu in the profile's place.
    g_winGame->OnMouseMove(0, Row(w, 0) + 3);
    EXPECT_EQ(box->m_owner, &w);
    g_winGame->OnRButtonDown(0, Row(w, 0) + 3);
    EXPECT_TRUE(w.m_menu->IsOpen());
    EXPECT_EQ(box->m_owner, nullptr);
    EXPECT_EQ(box->m_index, 0);
}

TEST_F(Marriage, TheOwnDescriptionIsCheckedAndSentWithoutLineBreaks) {
    g_heroCharacter->real_id = 11;
    CMarriageWnd& w = Open();
    Entry(11, 1, 0, "Nova", "mine");
    Entry(12, 1, 0, "Bea", "hers");
    EXPECT_STREQ(w.m_textView->m_text, "mine");
    // The own row opens no menu; another's does.
    w.OnRButtonDown(0, Row(w, 0));
    EXPECT_FALSE(w.m_menu->IsOpen());
    w.OnRButtonDown(0, Row(w, 1));
    EXPECT_TRUE(w.m_menu->IsOpen());
    w.m_menu->Clear();
    w.OnLButtonDown(0, Row(w, 0));
    w.RefreshEdit();
    EXPECT_EQ(w.m_editButton->m_state, kButtonNormal);
    w.Edit();
    EXPECT_EQ(w.m_okButton->m_state, kButtonNormal);
    struct Case {
        std::string text;
        int notice;
    } cases[] = {{"", 897}, {std::string(79, 'x'), 898}, {std::string(78, 'x'), 0}};
    for (const Case& c : cases) {
        w.Edit();
        w.m_textView->SetText(c.text.c_str());
        g_winGame->m_noticePopup->m_shown = 0;
        w.Confirm();
        if (c.notice) {
            EXPECT_EQ(NoticeShown(), LanguageLine(c.notice));
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_EQ(Sent(), Lines{"desc marry_2 " + c.text + "\r\n"});
            EXPECT_EQ(w.m_okButton->m_state, kButtonDisabled);
        }
    }
    w.Edit();
    w.m_textView->SetText("a\r\nb");
    w.Confirm();
    EXPECT_EQ(Sent(), Lines{"desc marry_2 ab\r\n"});
    // A click on another player's row while editing shows his text and ends the edit: OK sends
    // nothing (it once sent "hers" as the player's own).
    w.Edit();
    w.OnLButtonDown(0, Row(w, 1));
    EXPECT_STREQ(w.m_textView->m_text, "hers");
    const CImageButton* ok = w.m_okButton;
    w.OnLButtonDown(0, At(w, ok->m_x + ok->m_width / 2, ok->m_y + ok->m_height / 2));
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
