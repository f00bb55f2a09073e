// The HUD's moving parts frame by frame: the slides, the blinking buttons, the hint panels, the
// banner and its text walk, the notice lines, the HUD tooltips and the private chat list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/banner_text.h"
#include "client/game/hud_anim.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/chat_wnd.h"
#include "client/ui/emote_icons.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/font.h"
#include "tests/client/game/folder_hero_world.h"
#include "tests/client/ui_text2/text_fixture.h"
#include "tests/support/suite_game_folder.h"

namespace {

class HudFrameTest : public FolderHeroWorldTest<HudFrameTest> {
protected:
    void SetUp() override {
        OpenWorldInSuiteFolder();
        g_mainWindow->MoveCanvasTo(96, 64);
        ResetHudAnimationCounters();
    }
    void TearDown() override {
        ResetHudAnimationCounters();
        HeroWorldTest::TearDown();
    }
};

TEST_F(HudFrameTest, TheLowerBarAndTheMenuColumnSlideFourPixelsAFrame) {
    CWinGame& g = *m_game;
    CImageButton* down = g.m_lowerBarButtons[CWinGame::kSlideDownButton];
    CImageButton* up = g.m_lowerBarButtons[CWinGame::kSlideUpButton];
    ASSERT_EQ(g.m_lowerBar[4], down);
    CWinGame::OnSlideBarButton();
    for (int frame = 1; frame <= 15; ++frame) {
        g.StepHudSlides();
        EXPECT_EQ(g.m_barOffset, 4 * frame);
        EXPECT_EQ(g.m_lowerBar[2]->m_y, g.m_lowerBarHomeY[2] + 4 * frame);
        EXPECT_EQ(g.m_lowerBar[3]->m_y, g.m_lowerBarHomeY[3] + 4 * frame);
        // The slide button changes only when the slide ends.
        EXPECT_EQ(g.m_lowerBar[4], frame < 15 ? down : up) << frame;
    }
    EXPECT_EQ(g.m_barShown, 0);
    EXPECT_EQ(g.m_barSlideOut, 0);
    // And back in 15 frames.
    CWinGame::OnSlideBarButton();
    for (int frame = 0; frame < 15; ++frame) g.StepHudSlides();
    EXPECT_EQ(g.m_barOffset, 0);
    EXPECT_EQ(g.m_barShown, 1);
    EXPECT_EQ(g.m_lowerBar[4], down);
    EXPECT_EQ(g.m_lowerBar[2]->m_y, g.m_lowerBarHomeY[2]);

    CWinGame::OnHideMenuColumnButton();
    for (int frame = 1; frame <= 14; ++frame) {
        g.StepHudSlides();
        EXPECT_EQ(g.m_menuColumn[0]->m_x, g.m_menuHomeX[0] + 4 * frame);
        EXPECT_EQ(g.m_menuHidden, frame == 14 ? 1 : 0) << frame;
    }
    EXPECT_EQ(g.m_menuSlideOffset, 56);
    EXPECT_EQ(g.m_menuSlideOut, 0);
    g.StepHudSlides();   // nothing more moves
    EXPECT_EQ(g.m_menuColumn[5]->m_x, 759 + 56);
}

TEST_F(HudFrameTest, TheTeamButtonJumpsForTwoFramesOfTenAndTheMailButtonBlinksEveryTwenty) {
    CWinGame& g = *m_game;
    CMultiImageButton* team = g.m_menuButtons[CWinGame::kTeamRow];
    const int x = team->m_x, y = team->m_y;
    g.m_teamButtonFlash = 1;
    std::vector<int> moved;
    for (int frame = 1; frame <= 20; ++frame) {
        g.DrawButtonBlinks(m_canvas);
        if (team->m_x != x) moved.push_back(frame);
        EXPECT_TRUE(team->m_x == x || (team->m_x == x - 2 && team->m_y == y - 2));
        g.RestoreBlinkingButtons();
        if (team->m_x != x) moved.push_back(frame);
    }
    // Moved in frames 10 and 11 (while drawn, and kept to the end of frame 10), then 20.
    EXPECT_EQ(moved, (std::vector<int>{10, 10, 11, 20, 20}));
    // Pressing the button while it stands moved puts it back at the frame's end.
    g.m_teamButtonFlash = 0;
    g.RestoreBlinkingButtons();
    EXPECT_EQ(team->m_x, x);
    EXPECT_EQ(team->m_y, y);

    g.m_unreadMail = 1;
    std::vector<int> states;
    for (int frame = 1; frame <= 20; ++frame) {
        g.DrawButtonBlinks(m_canvas);
        states.push_back(g.m_mailButton->m_state);
    }
    EXPECT_EQ(states[10], kButtonPressed);   // the tick reached 11
    EXPECT_EQ(states[19], kButtonNormal);    // and 0 again
}

TEST_F(HudFrameTest, HintPanelsStepByTheirIntervalsAndHideAfterTheirLoops) {
    CWinGame& g = *m_game;
    const int count = g.m_hintAnims[0].m_frameCount;
    ASSERT_GT(count, 0);
    g.m_hintShown[0] = 1;
    g.DrawButtonBlinks(m_canvas);   // starts the timer
    EXPECT_EQ(g.m_hintCloseButton->m_x, 724);
    EXPECT_EQ(g.m_hintCloseButton->m_y, 535 - g.m_hintAnims[0].m_height + 5);
    int frames = 0;
    while (g.m_hintShown[0] && frames < 100000) {
        m_clock->Advance(201);
        g.DrawButtonBlinks(m_canvas);
        ++frames;
    }
    EXPECT_EQ(frames, 10 * count);
    EXPECT_EQ(g.m_hintLoops[0], 0);

    // Hint 2 waits 200 ms over its first frames; a press on its close mark hides it.
    g.m_hintShown[1] = 1;
    g.DrawButtonBlinks(m_canvas);
    m_clock->Advance(150);
    g.DrawButtonBlinks(m_canvas);
    EXPECT_EQ(g.m_hintFrame[1], 1);   // the first step waits for no interval
    m_clock->Advance(150);
    g.DrawButtonBlinks(m_canvas);
    EXPECT_EQ(g.m_hintFrame[1], 1);
    const int top = 535 - g.m_hintAnims[1].m_height + 5;
    EXPECT_FALSE(g.HintCloseMarkAt(724, top + 2));   // on the edge
    EXPECT_TRUE(g.HintCloseMarkAt(726, top + 2));
    EXPECT_EQ(g.m_hintShown[1], 0);
    EXPECT_EQ(g.m_hintFrame[1], 0);
}

// What the walk hands over, as text: glyphs as characters, emotes as <n>, colours as {RRGGBB}.
class WalkRecorder : public CBannerTextSink {
public:
    void Glyph(unsigned code, int colour) override {
        if (colour != m_colour) {
            char c[16];
            std::snprintf(c, sizeof c, "{%06X}", colour);
            m_out += c;
            m_colour = colour;
        }
        if (code < 256) {
            m_out += char(code);
        } else {
            m_out += "[" + std::to_string(code) + "]";
        }
    }
    void Emote(int icon) override { m_out += "<" + std::to_string(icon) + ">"; }
    std::string m_out;
    int m_colour = 0xFFFFFF;
};

TEST_F(HudFrameTest, TheBannerWalkReadsEmotesColoursAndDoubleByteCharacters) {
    // Icons 5, 12 and 30 exist, 7 does not.
    auto has = [](int n) { return n == 5 || n == 12 || n == 30; };
    struct Case { const char* text; const char* walked; int emoteWidth; };
    const Case cases[] = {
        {"a#9b", "a#9b", 0},                 // 9 is no emote
        {"#05x", "<5>x", 48},                // two digits read as one number
        {"#5x", "<5>x", 48},
        {"#123", "<12>3", 48},               // at most two digits
        {"#7!", "<-1>7!", 48},               // missing and nothing drawn before: its digit stays
        {"#5#7", "<5><5>7", 96},             // missing: the last emote of the text again
        {"#", "#", 0},                       // a "#" at the end
        {"x#", "x#", 0},
        {"\xb0\xa1z", "[45217]z", 0},        // a GBK pair
        {"ab\xb0", "ab\xb0", 0},             // a lead byte at the end is drawn alone
        {"\x1b" "Rred", "{FF0000}red", 0},   // a colour escape
        {"\x1b", "\x1b", 0},                 // an escape with nothing after it is a character
    };
    for (const Case& c : cases) {
        WalkRecorder r;
        const int width = WalkBannerText(c.text, has, r);
        EXPECT_EQ(r.m_out, c.walked) << c.text;
        EXPECT_EQ(width, c.emoteWidth) << c.text;
    }
}

TEST_F(HudFrameTest, ABannerTextOfSixtyBytesLeavesOnThe841stFrameAndTheNextEntersAtTheRight) {
    CWinGame& g = *m_game;
    const std::string sixty(60, 'w');
    g.QueueBannerText(sixty.c_str());
    g.QueueBannerText("next");
    EXPECT_EQ(g.m_bannerShowing, 1);
    EXPECT_EQ(g.m_bannerScrollX, 420);
    int frames = 0;
    while (g.m_bannerQueue.size() == 2 && frames < 2000) {
        g.DrawBanner(m_canvas, 180, 26);
        ++frames;
    }
    EXPECT_EQ(frames, 841);
    EXPECT_EQ(g.m_bannerScrollX, 420);
    EXPECT_STREQ(g.m_bannerQueue.front(), "next");
    // The queue holds 100 texts; the 101st is dropped.
    for (int i = 0; i < 120; ++i) g.QueueBannerText("more");
    EXPECT_EQ(g.m_bannerQueue.size(), 100u);
    while (g.m_bannerShowing && frames < 200000) {
        g.DrawBanner(m_canvas, 180, 26);
        ++frames;
    }
    EXPECT_TRUE(g.m_bannerQueue.empty());
}

// Draws the walk's pieces glyph by glyph, as the banner's picture must come out.
class BannerByGlyph : public CBannerTextSink {
public:
    BannerByGlyph(WBitmap& bitmap, WFont* font, int x) : m_bitmap(bitmap), m_font(font), m_x(x) {}
    void Glyph(unsigned code, int colour) override {
        const WPixel pixel(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
        WChar glyph;
        if (!glyph.Create(m_font, int(code), pixel)) return;
        m_bitmap.SetPos(m_x, 14).Draw(glyph, kDrawGlyph);
        m_x += glyph.GetW();
    }
    void Emote(int icon) override {
        if (CAnimation* a = g_emoteIcons->Icon(icon); a && a->m_frames) {
            a->m_frames[g_emoteIcons->Frame(icon)].SetUserData(255);
            m_bitmap.SetPos(m_x + (kBannerEmoteWidth - a->m_width) / 2, 0).Draw(a->m_frames[g_emoteIcons->Frame(icon)], kDrawBlend);
        }
        m_x += kBannerEmoteWidth;
    }

private:
    WBitmap& m_bitmap;
    WFont* m_font;
    int m_x;
};

// The banner's picture holds what drawing its glyphs one by one leaves, at every scroll position
// (in from the right, across, out at the left): colours change mid-text, a two-byte character,
// and emotes wider than their place, which lie over the glyph before them.
TEST_F(HudFrameTest, TheBannerPictureIsItsGlyphsDrawnOneByOne) {
    CWinGame& g = *m_game;
    ASSERT_NE(MainWindowText(), nullptr);
    WFont* font = MainWindowText()->m_fonts.arial14;
    ASSERT_NE(font, nullptr);
    TestEmotes emotes(60, 28);
    struct Swap {
        CEmoteIcons* kept;
        ~Swap() { g_emoteIcons = kept; }
    } swap{g_emoteIcons};
    g_emoteIcons = &emotes.icons;
    g.QueueBannerText("Wide#05open \x1bRtonight\x1bN \xb0\xa1 at the#89fountain");
    const std::string shown = g.m_bannerQueue.front();
    WBitmap expected(g.m_bannerBitmap.GetW(), g.m_bannerBitmap.GetH());
    int compared = 0;
    for (int frame = 0; g.m_bannerShowing && frame < 2000; ++frame) {
        const int scroll = g.m_bannerScrollX;
        g.DrawBanner(m_canvas, 180, 26);
        if (frame % 7 == 0) {
            expected.Clear(kColourKey);
            BannerByGlyph painter(expected, font, scroll);
            WalkBannerText(shown.c_str(), [](int n) { return g_emoteIcons->Icon(n)->m_frames != nullptr; }, painter);
            for (int y = 0; y < expected.GetH(); ++y)
                for (int x = 0; x < expected.GetW(); ++x) {
                    ASSERT_EQ(expected.GetPixel(x, y), g.m_bannerBitmap.GetPixel(x, y)) << scroll << ": " << x << "," << y;
                    ASSERT_EQ(expected.GetCover(x, y), g.m_bannerBitmap.GetCover(x, y)) << scroll << ": " << x << "," << y;
                }
            ++compared;
        }
        emotes.icons.Tick();
    }
    EXPECT_GT(compared, 50);
}

TEST_F(HudFrameTest, OfThreeNoticeLinesTwoShowAndTheSecondWaitsForTheFirstToFade) {
    CWinGame& g = *m_game;
    const uint32_t start = m_clock->Now();
    for (const char* text : {"first", "second", "third"}) {
        CWinGame::NoticeLine line{1, 255, start, {}};
        std::snprintf(line.text, sizeof line.text, "%s", text);
        g.m_noticeLines.push_back(line);
    }
    m_clock->Advance(10000);
    // Past ten seconds the first fades by 2 a frame; the second keeps its clock at now.
    int frames = 0;
    while (g.m_noticeLines.size() == 3 && frames < 1000) {
        g.DrawNoticeLines(m_canvas);
        m_clock->Advance(16);
        ++frames;
        if (g.m_noticeLines.size() == 3) {
            EXPECT_EQ(g.m_noticeLines[1].alpha, 255);
            EXPECT_EQ(g.m_noticeLines[2].startTime, start);   // never reached
        }
    }
    // 255 -> 29 in 113 frames; the frame after removes it.
    EXPECT_EQ(frames, 114);
    EXPECT_STREQ(g.m_noticeLines[0].text, "second");
    // Its clock stopped with the frame before: it runs from there, and the third's from now.
    EXPECT_EQ(g.m_noticeLines[0].startTime, m_clock->Now() - 32);
    EXPECT_EQ(g.m_noticeLines[1].startTime, m_clock->Now() - 16);
    EXPECT_EQ(g.m_noticeLines[0].alpha, 255);
    // A record of another kind is passed over: the third line is now the first and its clock
    // runs on.
    g.m_noticeLines[0].kind = 2;
    const uint32_t third = g.m_noticeLines[1].startTime;
    m_clock->Advance(16);
    g.DrawNoticeLines(m_canvas);
    EXPECT_EQ(g.m_noticeLines[1].startTime, third);
}

TEST_F(HudFrameTest, HudTooltipsFollowTheirPrecedence) {
    CWinGame& g = *m_game;
    g_hero->m_experience = 1234;
    g_hero->m_nextLevelExp = 5000;
    g_hero->m_hp = 40;
    g_hero->m_maxHp = 90;
    const std::string exp = std::string(LanguageLine(824)) + ": 1234\n" + LanguageLine(825) + ": 5000\n";
    // The experience strip, inclusive at its corners.
    EXPECT_EQ(g.UpdateHudTooltip(5, 589), 1);
    EXPECT_EQ(g.m_hoverBox->m_text, exp);
    EXPECT_EQ(g.UpdateHudTooltip(795, 600), 1);
    EXPECT_EQ(g.UpdateHudTooltip(4, 589), 0);
    // The HP bar.
    EXPECT_EQ(g.UpdateHudTooltip(62, 26), 1);
    EXPECT_EQ(g.m_hoverBox->m_text, std::string(LanguageLine(583)) + ": 40/90");
    // A durability group shows only while it warns; its lines list the group's slots.
    EXPECT_EQ(g.UpdateHudTooltip(700, 180), 0);
    m_hero->m_slotMaximum[3] = 100;   // slot 3 is in group s
    m_hero->m_slotCurrent[3] = 7;
    g.m_warningLevel[3] = 2;
    g.m_durabilityGroupLevel[1] = 2;
    EXPECT_EQ(g.UpdateHudTooltip(700, 180), 1);
    EXPECT_NE(std::string(g.m_hoverBox->m_text).find(":7\n"), std::string::npos);
    // Without rank marks the region is the single column x = 92.
    EXPECT_EQ(g.UpdateHudTooltip(92, 60), 1);
    EXPECT_EQ(g.UpdateHudTooltip(93, 60), 0);
}

TEST_F(HudFrameTest, TheHotKeyRowPlacesLabelsCountsAndCooldownsAndDropsAMovedLifeSkill) {
    CWinGame& g = *m_game;
    // An item cooldown of 10 s started 2.5 s ago shows 8 and a quarter of the overlay.
    int count = 0;
    EXPECT_EQ(ItemCooldownFrame(10, 2500, 147, &count), 36);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(ItemCooldownFrame(10, 10000, 147, &count), 146);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ItemCooldownFrame(0, 5, 147, &count), 146);
    EXPECT_STREQ(CWinGame::HotKeyLabel(0), "1");
    EXPECT_STREQ(CWinGame::HotKeyLabel(9), "0");
    // A skill whose whole cooldown is its last phase shows the last overlay frame before it.
    SkillEntry skill;
    skill.id = 510010;
    skill.baseDelay = 5;
    skill.cooldownLength = 5000;
    skill.cooldownDeadline = m_clock->Now() + 8000;
    CSkillWnd::CooldownShown shown;
    ASSERT_TRUE(CSkillWnd::CooldownDisplay(skill, m_clock->Now(), &shown));
    EXPECT_EQ(shown.frame, 146);
    EXPECT_EQ(shown.count, 4);

    if (!g.m_skillWnd) g.m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
    // Page 2's tenth entry (labelled 0) stands at x 710: its item's picture is there.
    g.m_quickBarPage = 2;
    auto row = [&](WCanvas& canvas) {
        canvas.Create(992, 728);
        g.DrawHotKeyRow(canvas);
    };
    WCanvas empty, filled;
    row(empty);
    HotKeyPageEntry& item = g.m_skillWnd->m_hotKeys[29];
    item.templateId = 2001;
    item.total = 3;
    row(filled);
    EXPECT_NE(filled.GetPixel(96 + 710 + 15, 64 + 553 + 15), empty.GetPixel(96 + 710 + 15, 64 + 553 + 15));
    EXPECT_EQ(filled.GetPixel(96 + 673 + 15, 64 + 553 + 15), empty.GetPixel(96 + 673 + 15, 64 + 553 + 15));

    // A life skill whose record moved is taken off the row, and the server told once.
    g.m_quickBarPage = 0;
    HotKeyPageEntry& life = g.m_skillWnd->m_hotKeys[3];
    life.skillId = 570010;
    life.position = 2;
    g.m_skillWnd->m_lifeSkills[1].id = 570020;
    row(filled);
    row(filled);
    EXPECT_EQ(m_sent, std::vector<std::string>{"key 4 0\r\n"});
    EXPECT_EQ(life.skillId, 0);
    // One still in its place stays.
    life.skillId = 570020;
    life.position = 2;
    row(filled);
    EXPECT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(life.skillId, 570020);
}

// The hot-key panel's top edge is whole: it runs round the opening where the pet command bar's
// show button stands once the bar has slid down, and the opening lets that button show.
TEST_F(HudFrameTest, TheHotKeyPanelsTopEdgeRunsRoundTheOpeningForThePetBarsButton) {
    WCanvas canvas;
    canvas.Create(992, 728);
    m_game->DrawHotKeyRow(canvas);
    const int ox = 96, oy = 64;   // the game area's place on the canvas
    const WPixel edge = canvas.GetPixel(ox + 368 + 200, oy + 534);
    for (int x = 368; x < 800; ++x) {
        bool found = false;
        for (int y = 534; y < 550 && !found; ++y) found = canvas.GetPixel(ox + x, oy + y) == edge;
        EXPECT_TRUE(found) << "no edge above the panel at x " << x;
    }
    WCanvas blank;
    blank.Create(992, 728);
    for (int y = 537; y <= 546; ++y)
        for (int x = 408; x <= 423; ++x)
            ASSERT_EQ(canvas.GetPixel(ox + x, oy + y), blank.GetPixel(ox + x, oy + y)) << x << "," << y;
}

// The pet's two bar slots stand on the pet panel, whose parts are drawn from the view origin:
// the slot's item picture is there, not a view origin up and left of it.
TEST_F(HudFrameTest, ThePetBarSlotsAreDrawnOnThePetPanel) {
    CHotKeyBar& bar = m_game->m_hotkeyBar;
    auto draw = [&](WCanvas& canvas) {
        canvas.Create(992, 728);
        bar.m_redraw = 1;
        bar.Draw(canvas);
    };
    // Pixels that differ between two pictures inside the 36-pixel cell at (x, y).
    auto changed = [](WCanvas& a, WCanvas& b, int x, int y) {
        int n = 0;
        for (int dy = 0; dy < CHotKeyBar::kSlotSize; ++dy)
            for (int dx = 0; dx < CHotKeyBar::kSlotSize; ++dx) n += a.GetPixel(x + dx, y + dy) != b.GetPixel(x + dx, y + dy);
        return n;
    };
    WCanvas empty, filled;
    draw(empty);
    bar.m_kinds[8] = CHotKeyBar::kItem;
    bar.m_templateIds[8] = 2001;
    draw(filled);
    EXPECT_GT(changed(empty, filled, 96 + bar.m_x[8], 64 + bar.m_y[8]), 20) << "the item's picture in the cell";
    EXPECT_EQ(changed(empty, filled, bar.m_x[8], bar.m_y[8]), 0) << "nothing up and left of the panel";
}

TEST_F(HudFrameTest, RemovingAPartnersChatsKeepsTheOthersInOrder) {
    CWinGame& g = *m_game;
    std::vector<CChatWnd*> made;
    for (int32_t id : {7, 8, 7, 9}) {
        auto* w = new CChatWnd(nullptr, 0, 0, 0, 0);
        w->m_partnerId = id;
        made.push_back(w);
        g.m_privateChats.push_back(w);
    }
    g.RemovePrivateChat(7);
    EXPECT_EQ(g.m_privateChats, (std::vector<CChatWnd*>{made[1], made[3]}));
    delete made[0];
    delete made[2];
}

}  // namespace
