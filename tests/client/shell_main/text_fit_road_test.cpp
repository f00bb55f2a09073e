// Texts inside their boxes in the real program, over the demo's pages and windows (the demo
// server with its world): each drawn text's pixel extent lies inside the frame it belongs to,
// and no picture of a page lies over another's label or frame. The pictures of the road are
// kept in the build folder (text_fit_road/) for a person to look at.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/x_screen.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

using imgcodec::IndexedImage;

class TextFitRoad : public PlayerRoad {
protected:
    // A picture of the road, kept in the build folder's text_fit_road/.
    static std::string Picture(const std::string& name) { return KeptPicture("text_fit_road", name); }
    // A picture taken once the page has drawn a few frames after the line before.
    static std::string Shot(const std::string& name) { return "p20 shot " + Picture(name) + "\n"; }
};

struct Rect {
    int left = 800, top = 600, right = -1, bottom = -1;  // inclusive; empty while right < left
    bool Empty() const { return right < left; }
    bool Inside(const Rect& r) const { return left >= r.left && right <= r.right && top >= r.top && bottom <= r.bottom; }
};
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
// A rectangle given as x, y, width, height.
Rect Box(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1}; }

using Ink = std::function<bool(int r, int g, int b)>;

// Colours of the generated art and the windows' texts, to within the 5-6-5 steps.
Ink Near(uint32_t rgb, int tolerance = 10) {
    return [rgb, tolerance](int r, int g, int b) {
        return std::abs(r - int(rgb >> 16 & 255)) <= tolerance && std::abs(g - int(rgb >> 8 & 255)) <= tolerance &&
               std::abs(b - int(rgb & 255)) <= tolerance;
    };
}
Ink Palette(int32_t index) { return Near(imgcodec::StandardRgb(index)); }
const Ink kWhiteInk = [](int r, int g, int b) { return r > 190 && g > 190 && b > 190; };

// The extent of the pixels of `ink` inside `search`.
Rect Extent(const ::Shot& s, const Rect& search, const Ink& ink) {
    Rect e;
    for (int y = search.top; y <= search.bottom; ++y)
        for (int x = search.left; x <= search.right; ++x) {
            const uint32_t p = s.Pixel(x, y);
            if (!ink(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255))) continue;
            e.left = std::min(e.left, x);
            e.top = std::min(e.top, y);
            e.right = std::max(e.right, x);
            e.bottom = std::max(e.bottom, y);
        }
    return e;
}
int Count(const ::Shot& s, const Rect& r, const Ink& ink) {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const uint32_t p = s.Pixel(x, y);
            n += ink(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
        }
    return n;
}
// Whether every pixel of the rectangle's outline is of `ink`: a frame nothing lies over.
bool WholeOutline(const ::Shot& s, const Rect& r, const Ink& ink) {
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    return Count(s, Box(r.left, r.top, w, 1), ink) == w && Count(s, Box(r.left, r.bottom, w, 1), ink) == w &&
           Count(s, Box(r.left, r.top, 1, h), ink) == h && Count(s, Box(r.right, r.top, 1, h), ink) == h;
}

// Whether every pixel of the rectangle's outline outside `except` is of `ink`: a frame nothing
// but what lies in `except` (the pointer, drawn in front of everything) lies over.
bool WholeOutlineBut(const ::Shot& s, const Rect& r, const Ink& ink, const Rect& except) {
    auto fine = [&](int x, int y) {
        if (x >= except.left && x <= except.right && y >= except.top && y <= except.bottom) return true;
        const uint32_t p = s.Pixel(x, y);
        return ink(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
    };
    for (int x = r.left; x <= r.right; ++x)
        if (!fine(x, r.top) || !fine(x, r.bottom)) return false;
    for (int y = r.top; y <= r.bottom; ++y)
        if (!fine(r.left, y) || !fine(r.right, y)) return false;
    return true;
}

// The extent of the pixels of `ink` inside `search` that differ from `base`: what a hover added.
// Pixels inside the rectangles `except` are passed over.
Rect NewInk(const ::Shot& s, const ::Shot& base, const Rect& search, const Ink& ink, const std::vector<Rect>& except) {
    Rect e;
    for (int y = search.top; y <= search.bottom; ++y)
        for (int x = search.left; x <= search.right; ++x) {
            if (std::any_of(except.begin(), except.end(), [&](const Rect& r) {
                    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                }))
                continue;
            const uint32_t p = s.Pixel(x, y);
            if (p == base.Pixel(x, y) || !ink(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255))) continue;
            e.left = std::min(e.left, x);
            e.top = std::min(e.top, y);
            e.right = std::max(e.right, x);
            e.bottom = std::max(e.bottom, y);
        }
    return e;
}
Rect NewInk(const ::Shot& s, const ::Shot& base, const Rect& search, const Ink& ink, const Rect& except = Rect{}) {
    return NewInk(s, base, search, ink, std::vector<Rect>{except});
}
bool Overlap(const Rect& a, const Rect& b) {
    return !a.Empty() && !b.Empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One text of a page: where to look for its ink, and the frame it must lie in.
struct TextInFrame {
    const char* what;
    Rect search, frame;
    Ink ink;
};
void ExpectInside(const ::Shot& s, const TextInFrame& t) {
    const Rect e = Extent(s, t.search, t.ink);
    EXPECT_FALSE(e.Empty()) << t.what << ": no text drawn in " << t.search;
    EXPECT_TRUE(e.Inside(t.frame)) << t.what << ": text " << e << " outside its frame " << t.frame;
}

// The road in: the login page with a typed account, the creation page, the select page with a
// new character beside the demo's two and the delete question for it. The account's text lies
// in its field; the sparks of the login page leave the field labels readable; the boy's picture
// lies whole beside the head picture; the slot plates lie whole beside the figures; the delete
// question's class line names the class.
TEST_F(TextFitRoad, TheRoadInKeepsItsTextsInsideTheirBoxes) {
    PlayDemoWorld([&](const std::string& serverLog) {
        return
            "500 move 400 300\n"
            "p10 click left 745 477\n"
            "p25 text Tester\n"
            "p6 move 10 10\n" + Shot("login.png") +
            "+0 key TAB\n"
            "p6 text Pass123\n"
            "p6 key ENTER\n"
            "p25 click left 641 482\n"
            "p10 click left 605 518\n"
            "+0 until " + serverLog + " demo: logged in\n"
            "p45 click left 740 536\n"
            "p30 move 400 100\n" + Shot("create.png") +
            "+0 text Nova\n"
            "p10 click left 740 488\n"
            "+0 until " + serverLog + " demo: created Nova\n"
            "p45 move 400 100\n" + Shot("select.png") +
            "+0 click left 615 254\n"
            "p10 click left 120 358\n"
            "p20 text Nova\n"
            "p5 key ENTER\n"
            "p20 move 400 100\n" + Shot("delete_question.png") +
            "p10 quit\n";
    });
    const ::Shot login(Picture("login.png")), create(Picture("create.png")), select(Picture("select.png")),
        question(Picture("delete_question.png"));
    for (const ::Shot* s : {&login, &create, &select, &question}) ASSERT_TRUE(s->Valid());

    // The login page: the typed account inside its field (323, 305, 147 x 16; the back frames
    // it at 321, 303, 151 x 20). The labels over the fields show at least nine tenths of their
    // letters whatever sparks pass.
    ExpectInside(login, {"account", Box(316, 296, 184, 40), Box(321, 303, 151, 20), kWhiteInk});
    for (const auto& [label, y] : {std::pair{"ACCOUNT", 303}, std::pair{"PASSWORD", 354}}) {
        IndexedImage letters(IndexedImage::TextWidth(label), 8);
        letters.Text(0, 0, label, imgcodec::kWhite);
        int inked = 0, shown = 0;
        for (int yy = 0; yy < 8; ++yy)
            for (int xx = 0; xx < letters.Width(); ++xx) {
                if (letters.At(xx, yy) != imgcodec::kWhite) continue;
                ++inked;
                const uint32_t p = login.Pixel(324 + xx, y - 9 + yy);
                shown += Palette(imgcodec::kGrey)(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
            }
        EXPECT_GT(inked, 40) << label;
        EXPECT_GE(shown * 10, inked * 9) << label << ": " << shown << " of " << inked;
    }

    // The creation page: the boy's picture (314, 280) lies whole left of the head picture at
    // (362, 306), its caption inside it.
    const Rect boy = Extent(create, Box(300, 270, 62, 70), kWhiteInk);
    EXPECT_TRUE(WholeOutline(create, boy, kWhiteInk)) << "boy " << boy;
    EXPECT_LT(boy.right, 362) << boy;
    ExpectInside(create, {"BOY", Box(boy.left + 3, boy.top + 3, 40, 44), Box(boy.left + 2, boy.top + 2, 42, 46),
                          kWhiteInk});

    // The select page: the plates of slots 2 and 3 lie whole, with their names inside; the
    // figures stand beside them. Slot 3's plate is lit (the new character is selected).
    struct Plate { const char* name; Rect frame; Ink edge; };
    const Plate plates[] = {{"SLOT2", Box(493, 427, 60, 16), kWhiteInk},
                            {"SLOT3", Box(705, 239, 60, 16), Palette(imgcodec::kYellow)}};
    for (const Plate& p : plates) {
        EXPECT_TRUE(WholeOutline(select, p.frame, p.edge)) << p.name;
        ExpectInside(select, {p.name, Box(p.frame.left + 2, p.frame.top + 2, 56, 12),
                              Box(p.frame.left + 2, p.frame.top + 2, 56, 12), kWhiteInk});
    }

    // The delete question's fifth line, "Class: <the slot's text>", names the class after its
    // label (which ends near x 250).
    EXPECT_GT(Count(question, Box(256, 343, 80, 14), kWhiteInk), 15);
}

// The game's windows, one at a time: the dictionary's page buttons hold their captions; the
// friends panel has its title and its tabs hold theirs, as the system messages' nine tabs hold
// theirs; the skill window's back carries no
// title under the window's own; the quest list shows its step whole; the mall's categories
// read dark red on light, the chosen one orange on dark, and its web-page buttons' pointer
// lies clear of their captions; the bag's gold box ends before its label.
TEST_F(TextFitRoad, TheGameWindowsKeepTheirTextsInsideTheirBoxes) {
    // The pointer rests on the ground between the windows and the chat box.
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 779 229\n"
            "p10 click left 779 229\n"
            "p10 move 600 510\n" + Shot("dictionary.png") +
            "p10 move 779 229\n"
            "p10 click left 779 229\n"
            "p10 move 600 510\n"
            "p10 key E\n" + Shot("bag.png") +
            "p10 key E\n"
            "p10 key V\n" + Shot("skills.png") +
            "p10 key V\n"
            "p10 key Q\n"
            "+0 until " + serverLog + " line: quest list\n" + Shot("quests.png") +
            "p10 key Q\n"
            "p10 key F\n" + Shot("friends.png") +
            "p10 key F\n"
            "p10 move 11 563\n"
            "p10 click left 11 563\n"
            "p10 move 600 510\n" + Shot("system_messages.png") +
            "p10 move 11 563\n"
            "p10 click left 11 563\n"
            "p10 move 779 499\n"
            "p10 click left 779 499\n"
            "+0 until " + serverLog + " line: list_adv -2\n"
            "p10 move 600 510\n" + Shot("mall.png") +
            "p10 quit\n";
    });
    const ::Shot dictionary(Picture("dictionary.png")), bag(Picture("bag.png")), skills(Picture("skills.png")),
        quests(Picture("quests.png")), friends(Picture("friends.png")), mall(Picture("mall.png")),
        system(Picture("system_messages.png"));
    for (const ::Shot* s : {&dictionary, &bag, &skills, &quests, &friends, &mall, &system}) ASSERT_TRUE(s->Valid());

    // Button captions of the generated art's blue buttons: not the white frame, not the fill.
    const Ink caption = [](int r, int g, int b) { return r > 170 && g > 90 && b < 120; };
    // The dictionary at (185, 130): previous page (353, 249) and next page (353, 271), 46 x 22;
    // its scroll bar stands from x 592.
    ExpectInside(dictionary, {"previous page", Box(520, 376, 71, 23), Box(538, 379, 46, 22), caption});
    ExpectInside(dictionary, {"next page", Box(520, 401, 71, 22), Box(538, 401, 46, 22), caption});

    // The bag at (450, 130): the balance's box (23, 292) ends before the unit written at x 110.
    const Rect unit = Extent(bag, Box(555, 424, 35, 14), kWhiteInk);
    ASSERT_FALSE(unit.Empty());
    const Rect box = Extent(bag, Box(470, 420, 100, 22), Palette(imgcodec::kGrey));
    EXPECT_TRUE(WholeOutline(bag, box, Palette(imgcodec::kGrey))) << box;
    EXPECT_LT(box.right, unit.left) << "box " << box << ", unit " << unit;

    // Tab captions: 0xFFFF8E on the current tab, 0xFFB63C on the others (not the yellow frame
    // of the current tab).
    const Ink tabInk = Near(0xFFFF8E, 40), otherTabInk = Near(0xFFB63C, 40);

    // The skill window at (169, 100): its title (120, 15) stands alone; nothing of the back's
    // gold is written under it. Its tab captions (y 54) lie inside the tabs (28 + 45 t, 49,
    // 44 x 20), whose frames they leave whole, looked for up to 10 pixels below them.
    EXPECT_EQ(Count(skills, Box(250, 125, 90, 18), Palette(imgcodec::kGold)), 0);
    const char* const skillTabs[3] = {"Class", "Aid", "Life"};
    for (int t = 0; t < 3; ++t) {
        const Rect tab = Box(197 + 45 * t, 149, 44, 20), inside = Box(198 + 45 * t, 150, 42, 18);
        EXPECT_TRUE(WholeOutline(skills, tab, Near(skills.Pixel(tab.left, tab.top)))) << skillTabs[t];
        ExpectInside(skills, {skillTabs[t], Box(inside.left, 151, 42, 26), inside, t == 0 ? tabInk : otherTabInk});
    }

    // The quest log at (210, 25): its list (x 224 to 335) shows the selected step whole, short
    // of the place where a cut text ends in a dot.
    const Rect step = Extent(quests, Box(224, 126, 112, 16), [](int r, int g, int) { return r > 190 && g > 190; });
    ASSERT_FALSE(step.Empty());
    EXPECT_LT(step.right, 320) << step;

    // The friends panel at (600, 157): a title left of its close button, and the tab captions
    // inside the tabs (29 + 45 t, 46, 45 x 18).
    EXPECT_GT(Count(friends, Box(620, 170, 120, 20), kWhiteInk), 60);
    // Each caption is looked for up to 30 pixels past its tab's right edge.
    const char* const tabs[3] = {"M/A", "Friend", "Bans"};
    for (int t = 0; t < 3; ++t) {
        const Rect inside = Box(630 + 45 * t, 204, 43, 16);
        ExpectInside(friends, {tabs[t], Box(inside.left, 205, 70, 14), inside, t == 1 ? tabInk : otherTabInk});
    }

    // The system messages at (180, 102), opened by the chat column's SY: its nine tabs take
    // clicks 37 pixels apart from x 35 (y 51 to 64), their captions written 3 pixels in. Each
    // caption (yellow or orange, antialiased, on blue) lies inside its tab: nothing of it in the
    // last 3 pixels before the next caption begins, nor past the last tab.
    const Ink anyTabInk = [](int r, int g, int b) { return r > 140 && g > 80 && r > b + 40; };
    for (int k = 0; k < 9; ++k) {
        const int left = 180 + 35 + 37 * k;
        EXPECT_GT(Count(system, Box(left + 3, 150, 31, 20), anyTabInk), 10) << "tab " << k;
        EXPECT_EQ(Count(system, Box(left + 37, 150, 3, 20), anyTabInk), 0) << "the edge after tab " << k;
    }

    // The mall at (30, 135): the chosen category (15, 52) in orange, the next in dark red.
    const Ink orange = Near(0xFF9A37, 24), darkRed = Near(0x9D0000, 24);
    EXPECT_GT(Count(mall, Box(45, 187, 64, 20), orange), 25);
    EXPECT_GT(Count(mall, Box(45, 209, 64, 20), darkRed), 25);
    // The two web-page buttons (261, 236) and (261, 257), 64 x 20: the captions inside, the
    // blinking pointer at their left end short of them.
    for (int top : {371, 392}) {
        const Rect text = Extent(mall, Box(293, top + 2, 60, 16), darkRed);
        ASSERT_FALSE(text.Empty()) << top;
        EXPECT_TRUE(text.Inside(Box(293, top + 2, 60, 16))) << text;
        const Rect pointer = Extent(mall, Box(291, top, 64, 20), [](int r, int g, int b) { return r > 220 && g > 120 && b < 90; });
        if (!pointer.Empty()) {
            EXPECT_LT(pointer.right, text.left) << "pointer " << pointer << ", caption " << text;
        }
    }
}

// A player's first hour, window by window: the select page's name prompt and its marked
// character; in the game the chat tabs, the friend panel's buttons, the status page's greyed
// buttons, the help window with a page open, the world map's overview with a region under the
// pointer, and Mira's shop with goods picked, then closed after the purchase. Each caption lies
// inside its button, the deletion texts inside their frames, and the shop's picked name above
// its count box; the pictures are kept.
TEST_F(TextFitRoad, AFirstHoursWindowsKeepTheirTextsInsideTheirBoxes) {
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p45 move 400 560\n"
            "p10 click left 117 355\n"
            "p10 text Ardent\n"
            "p10 move 400 560\n" + Shot("select_name_prompt.png") +
            "p10 key ENTER\n"
            "p10 click left 260 407\n"
            "+0 until " + serverLog + " demo: marked Ardent for deletion\n"
            "p30 move 400 560\n" + Shot("select_marked.png") +
            "p10 click left 600 380\n"
            "p10 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game as Brisk\n"
            "p45 move 600 510\n" + Shot("chat_tabs.png") +
            "p10 key F\n" + Shot("friend_buttons.png") +
            "p10 key F\n"
            "p10 key W\n" + Shot("status_greyed.png") +
            "p10 key W\n"
            "p10 move 770 500\n" + Shot("shop_tooltip.png") +
            "p10 move 600 510\n"
            "p10 key H\n"
            "p20 click left 250 162\n"
            "p10 click left 260 179\n"
            "p10 click left 270 196\n"
            "p10 move 600 510\n" + Shot("help_page.png") +
            "p10 key H\n"
            "p10 key M\n"
            "p20 key ESCAPE\n"
            "p10 move 190 214\n" + Shot("world_map_region.png") +
            "p10 key M\n"
            "p20 move 526 270\n"
            "p10 click left 526 270\n"
            "+0 until " + serverLog + " demo: talk of Mira\n"
            "p30 move 275 407\n"
            "p10 click left 275 407\n"
            "+0 until " + serverLog + " demo: shop of Mira\n"
            "p30 click left 134 224\n" + Shot("shop_count.png") +
            "p10 click left 96 460\n"
            "+0 until " + serverLog + " demo: sold 1 Tonic\n"
            "p10 click left 198 461\n"
            "p10 move 400 300\n" + Shot("shop_closed.png") +
            "p10 quit\n";
    });
    const ::Shot prompt(Picture("select_name_prompt.png")), marked(Picture("select_marked.png")),
        tabs(Picture("chat_tabs.png")), friends(Picture("friend_buttons.png")), status(Picture("status_greyed.png")),
        help(Picture("help_page.png")), worldMap(Picture("world_map_region.png")), shop(Picture("shop_count.png")),
        closed(Picture("shop_closed.png"));
    for (const ::Shot* s : {&prompt, &marked, &tabs, &friends, &status, &help, &worldMap, &shop, &closed})
        ASSERT_TRUE(s->Valid());

    // The name prompt (300..499 x 145..304) stands clear of SLOT4's plate, which lies whole
    // right of it.
    EXPECT_TRUE(WholeOutline(prompt, Box(503, 168, 60, 16), kWhiteInk));
    // Ardent marked: "Marked for deletion" inside its frame above his figure (328, 288, 154 x
    // 28), SLOT2's plate whole; the selected character's line inside its frame (30, 420, 189 x
    // 56) over "Delete now".
    ExpectInside(marked, {"marked for deletion", Box(322, 291, 166, 22), Box(330, 290, 150, 24), kWhiteInk});
    EXPECT_TRUE(WholeOutline(marked, Box(493, 427, 60, 16), kWhiteInk));
    ExpectInside(marked, {"can be deleted now", Box(20, 424, 260, 16), Box(30, 420, 189, 56), kWhiteInk});

    // Button captions: orange, or white on the current tab; the buttons' fill is blue and their
    // outline white.
    const Ink caption = [](int r, int g, int b) { return r > 170 && g > 90 && b < 120; };
    const Ink anyCaption = [](int r, int g, int) { return r > 170 && g > 90; };
    // The chat tabs (55 + 40 k, 545, 38 x 18): a caption inside each, nothing of one in the gaps
    // between them or right of the last.
    for (int k = 0; k < 7; ++k) {
        EXPECT_GT(Count(tabs, Box(57 + 40 * k, 547, 34, 14), anyCaption), 10) << "tab " << k;
        EXPECT_EQ(Count(tabs, Box(93 + 40 * k, 547, 2, 14), anyCaption), 0) << "after tab " << k;
    }
    EXPECT_EQ(Count(tabs, Box(333, 547, 8, 14), anyCaption), 0) << "after the last tab";

    // The friend panel at (600, 157): its six buttons (46 x 22) hold their captions.
    for (const auto& [x, y] : {std::pair{29, 355}, std::pair{29, 377}, std::pair{81, 355}, std::pair{81, 377},
                               std::pair{131, 355}, std::pair{131, 377}}) {
        const int bx = 600 + x, by = 157 + y;
        ExpectInside(friends, {"friend button", Box(bx - 5, by + 2, 56, 18), Box(bx + 1, by + 1, 44, 20), caption});
    }

    // The status page at (490, 48): the greyed Apply, Reset and level-up buttons show their dark
    // captions on a light fill.
    for (const auto& [x, y] : {std::pair{191, 247}, std::pair{242, 247}, std::pair{236, 431}}) {
        const int bx = 490 + x, by = 48 + y;
        const uint32_t fill = status.Pixel(bx + 3, by + 3);
        EXPECT_GT(int(fill >> 8 & 255), 0x90) << x << "," << y;
        ExpectInside(status, {"greyed button", Box(bx - 5, by + 2, 56, 18), Box(bx + 1, by + 1, 44, 20), Near(0x4C4C4C, 5)});
    }

    // The help window at (205, 100): Getting started's Walking opened, in its text view (358,
    // 179): a page of plain text, none of the fighting page's coloured links.
    EXPECT_GT(help.Light(358, 179, 558, 300), 150);
    for (uint32_t link : {0xFF0000u, 0x00FF00u, 0xFFFF00u})
        EXPECT_LT(Count(help, Box(355, 175, 210, 320), Near(link, 40)), 5) << std::hex << link;
    // The world map's overview: region 0's box (146, 204) lit and named.
    EXPECT_GT(Count(worldMap, Box(146, 204, 100, 34), Palette(imgcodec::kYellow)), 100);
    EXPECT_GT(Count(worldMap, Box(148, 206, 96, 14), kWhiteInk), 20);

    // Mira's shop at (30, 135): the picked name (80, 232) ends above the count box (118, 385),
    // the count stands inside it.
    const Rect name = Extent(shop, Box(100, 362, 100, 22), kWhiteInk);
    ASSERT_FALSE(name.Empty());
    EXPECT_LT(name.bottom, 385) << name;
    EXPECT_TRUE(WholeOutline(shop, Box(118, 385, 52, 18), Palette(imgcodec::kGrey)));
    // The footer (40, 361, 242 x 88) whole, and the unit "Cash" of the price and total rows
    // inside it.
    EXPECT_TRUE(WholeOutline(shop, Box(40, 361, 242, 88), Palette(imgcodec::kDarkGrey)));
    ExpectInside(shop, {"price unit", Box(236, 405, 60, 40), Box(41, 362, 240, 86), kWhiteInk});
    // Closed after the purchase: nothing of the tonic (a red icon) stays on the pointer.
    const Ink red = [](int r, int g, int b) { return r > 0xB0 && g < 0x60 && b < 0x60; };
    EXPECT_LT(Count(closed, Box(392, 292, 48, 48), red), 20);
}

// The bag's stack counts, over the herb's icon in the bag's first cell: its five herbs when
// Mira's shop opens the bag, then twelve once seven more are bought. Each count's digits lie
// inside the slot's outline, clear of its lower and right-hand edges.
TEST_F(TextFitRoad, TheBagsStackCountsStandInsideTheirSlots) {
    PlayDemoWorld([&](const std::string& serverLog) {
        std::string more;
        for (int i = 0; i < 6; ++i) more += "p5 click left 177 395\n";  // the count's up button
        return LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 526 270\n"
            "p10 click left 526 270\n"
            "+0 until " + serverLog + " demo: talk of Mira\n"
            "p30 move 275 407\n"
            "p10 click left 275 407\n"
            "+0 until " + serverLog + " demo: shop of Mira\n"
            "p30 move 400 560\n" + Shot("bag_count_5.png") +
            "p10 click left 58 224\n" + more +
            "p10 click left 96 460\n"
            "+0 until " + serverLog + " demo: sold 7 Herb\n"
            "p30 move 400 560\n" + Shot("bag_count_12.png") +
            "p10 quit\n";
    });
    // The bag at (450, 130): the first cell's outline (463, 202, 36 x 36); the herb's icon, a
    // white-edged box labelled HERB, at (463, 203). The count (white, and its shadow) is what
    // differs from the icon's own colours there, and what is white or black beside the icon.
    const int x = 463, y = 202;
    const IndexedImage icon = IndexedImage::LabelledBox(32, 32, imgcodec::kDarkGreen, imgcodec::kWhite, "HERB");
    const auto counted = [&](const ::Shot& s, int px, int py) {
        const uint32_t p = s.Pixel(px, py);
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        const int ix = px - x, iy = py - y - 1;
        if (ix < 0 || iy < 0 || ix >= icon.Width() || iy >= icon.Height())
            return kWhiteInk(r, g, b) || (r < 40 && g < 40 && b < 40);
        const uint32_t e = imgcodec::StandardRgb(icon.At(ix, iy));
        return std::abs(r - int(e >> 16 & 255)) + std::abs(g - int(e >> 8 & 255)) + std::abs(b - int(e & 255)) > 60;
    };
    for (const char* name : {"bag_count_5.png", "bag_count_12.png"}) {
        const ::Shot s(Picture(name));
        ASSERT_TRUE(s.Valid()) << name;
        Rect count;
        int inked = 0;
        for (int py = y + 14; py < y + 44; ++py)
            for (int px = x; px < x + 38; ++px) {
                if (!counted(s, px, py)) continue;
                ++inked;
                count = {std::min(count.left, px), std::min(count.top, py), std::max(count.right, px), std::max(count.bottom, py)};
            }
        EXPECT_GT(inked, 8) << name << ": no count drawn";
        EXPECT_TRUE(count.Inside(Box(x + 1, y + 1, 34, 34))) << name << ": count " << count << " on the slot's edge";
    }
}

// The HUD's tooltips, the chat channel menu and the world map's region names: the tooltips of
// ATTR and BAG in the menu column, of the minimap's WM and of the lower bar's slide button lie
// whole inside the picture, frame and all, clear of their own buttons (and WM's of the
// minimap's coordinates); the channel menu holds its five entries; the overview's box holds
// each long name.
TEST_F(TextFitRoad, HudTooltipsTheChannelMenuAndRegionNamesStayWhole) {
    // The overview's ten regions by their label points, each hovered a little up and left of it.
    struct Region { const char* name; int labelX, labelY; };
    const Region regions[10] = {{"Northern Wastes", 196, 221}, {"Frost Peaks", 476, 168}, {"River Lands", 410, 336},
                                {"Eastern March", 558, 285},   {"Southern Hills", 588, 406}, {"Central Plain", 354, 264},
                                {"Jade Coast", 385, 413},      {"Western Woods", 171, 365}, {"Far West", 104, 454},
                                {"Isle of Mist", 205, 320}};
    std::string regionShots;
    for (int r = 0; r < 10; ++r)
        regionShots += "p10 move " + std::to_string(regions[r].labelX - 2) + " " + std::to_string(regions[r].labelY - 8) +
                       "\n" + Shot("region_" + std::to_string(r) + ".png");
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 600 510\n" + Shot("hud_plain.png") +
            "p10 move 779 259\n" + Shot("tip_attr.png") +
            "p10 move 779 289\n" + Shot("tip_bag.png") +
            "p10 move 783 30\n" + Shot("tip_wm.png") +
            "p10 move 787 586\n" + Shot("tip_slide.png") +
            "p10 move 600 510\n"
            "p10 click left 82 576\n"
            "p10 move 60 475\n" + Shot("channel_menu.png") +
            "p10 click left 82 576\n"
            "p10 move 600 510\n"
            "p10 key M\n"
            "p20 key ESCAPE\n" + regionShots +
            "p10 key M\n"
            "p10 quit\n";
    });
    const ::Shot plain(Picture("hud_plain.png")), attr(Picture("tip_attr.png")), bag(Picture("tip_bag.png")),
        wm(Picture("tip_wm.png")), slide(Picture("tip_slide.png")), channels(Picture("channel_menu.png"));
    for (const ::Shot* s : {&plain, &attr, &bag, &wm, &slide, &channels}) ASSERT_TRUE(s->Valid());

    // Each tooltip: its gold frame whole (all four sides inside the picture), its text inside
    // the frame, and neither over its own button nor over the text it must leave readable.
    struct Tip { const char* what; const ::Shot* shot; Rect button, keepClear; };
    const Tip tips[] = {
        {"ATTR", &attr, Box(760, 246, 38, 26), Box(760, 246, 38, 26)},
        {"BAG", &bag, Box(760, 276, 38, 26), Box(760, 276, 38, 26)},
        {"WM", &wm, Box(771, 22, 25, 18), Box(700, 58, 70, 15)},  // the minimap's "X: .. Y: .."
        {"slide", &slide, Box(778, 576, 20, 20), Box(778, 576, 20, 20)},
    };
    const Ink gold = Palette(imgcodec::kGold);
    for (const Tip& t : tips) {
        const Rect frame = NewInk(*t.shot, plain, Box(400, 0, 400, 600), gold);
        ASSERT_FALSE(frame.Empty()) << t.what << ": no tooltip frame";
        EXPECT_TRUE(WholeOutline(*t.shot, frame, gold)) << t.what << ": frame " << frame << " not whole";
        const Rect text = NewInk(*t.shot, plain, Box(frame.left - 20, frame.top, frame.right - frame.left + 41,
                                                     frame.bottom - frame.top + 1), kWhiteInk, t.button);
        EXPECT_FALSE(text.Empty()) << t.what;
        EXPECT_TRUE(text.Inside(Box(frame.left + 1, frame.top + 1, frame.right - frame.left - 1, frame.bottom - frame.top - 1)))
            << t.what << ": text " << text << " outside its frame " << frame;
        EXPECT_FALSE(Overlap(frame, t.button)) << t.what << ": frame " << frame << " over its button " << t.button;
        EXPECT_FALSE(Overlap(frame, t.keepClear)) << t.what << ": frame " << frame << " over " << t.keepClear;
    }

    // The channel menu: its frame (41, 462) whole, the five captions inside it.
    const Rect menu = Box(41, 462, 84, 96);
    EXPECT_TRUE(WholeOutline(channels, menu, kWhiteInk)) << "channel menu frame";
    const Ink captionInk = [](int r, int g, int b) {
        return Near(0x8CA5F8, 30)(r, g, b) || Near(0xEFEA67, 30)(r, g, b);
    };
    ExpectInside(channels, {"channel captions", Box(42, 463, 130, 100), Box(42, 463, 82, 94), captionInk});
    EXPECT_GT(Count(channels, Box(42, 538, 82, 18), captionInk), 20) << "the fifth entry";

    // The overview's name boxes: the name (white) between the outlines of the box's end pieces
    // (12 x 20 at the label point's row, light over the map) and clear of every upright edge of
    // them, and the name box inside the hovered region's lit box, clear of its yellow border (2
    // pixels) on every side.
    const Ink light = [](int r, int g, int b) { return r > 140 && g > 140 && b > 140; };
    const Ink yellow = Palette(imgcodec::kYellow);
    for (int r = 0; r < 10; ++r) {
        const Region& n = regions[r];
        const ::Shot shot(Picture("region_" + std::to_string(r) + ".png"));
        ASSERT_TRUE(shot.Valid()) << n.name;
        std::vector<int> columns;  // the end pieces' upright edges, inside the page's white frame
        for (int x = std::max(2, n.labelX - 120); x <= std::min(797, n.labelX + 120); ++x)
            if (Count(shot, Box(x, n.labelY, 1, 20), light) >= 18) columns.push_back(x);
        ASSERT_GE(columns.size(), 4u) << n.name;
        const Rect name = Extent(shot, Box(columns[1] + 1, n.labelY + 2, columns[columns.size() - 2] - columns[1] + 40, 16),
                                 kWhiteInk);
        ASSERT_FALSE(name.Empty()) << n.name;
        EXPECT_LT(name.right, columns[columns.size() - 2]) << n.name << ": name " << name << " runs into the box's end";
        EXPECT_GT(name.left, columns[1]) << n.name;
        for (int x : columns)
            EXPECT_TRUE(x < name.left - 3 || x > name.right + 3) << n.name << ": an end piece's edge at x " << x
                                                                  << " lies over or beside the name " << name;
        const int left = std::max(0, n.labelX - 130), top = n.labelY - 40;
        const Rect lit = Extent(shot, Box(left, top, std::min(799, n.labelX + 170) - left + 1, 90), yellow);
        // The left end piece's edge, up and down from its middle.
        const auto lightAt = [&](int y) { return Count(shot, Box(columns.front(), y, 1, 1), light) == 1; };
        Rect box{columns.front(), n.labelY + 10, columns.back(), n.labelY + 10};
        while (box.top > 0 && lightAt(box.top - 1)) --box.top;
        while (box.bottom < 599 && lightAt(box.bottom + 1)) ++box.bottom;
        ASSERT_FALSE(lit.Empty()) << n.name << ": no lit box";
        EXPECT_TRUE(box.Inside(Box(lit.left + 2, lit.top + 2, lit.right - lit.left - 3, lit.bottom - lit.top - 3)))
            << n.name << ": name box " << box << " not inside the region's box " << lit;
    }
}

// Three characters marked for deletion on the select page of a full account (slots 1, 2 and 3):
// each line "Marked for deletion" whole in its frame above its figure, every slot's plate whole,
// slot 4's figure whole beside slot 3's frame, and the box that offers the final delete in the
// left-hand column, covering no figure.
TEST_F(TextFitRoad, MarksOnTheFirstThreeSlotsReadWhole) {
    PlayRoad(SixCharactersScenario(), [&](const std::string& serverLog) {
        auto mark = [&](const std::string& at, const std::string& name) { return MarkForDeletion(serverLog, at, name); };
        return LogInFirstTime(serverLog) + "p46 move 400 560\n" + mark("300 400", "Ardent") + mark("600 380", "Brisk") +
               mark("615 254", "Cirrus") + Shot("select_three_marks.png") + "p10 quit\n";
    });
    const ::Shot marks(Picture("select_three_marks.png"));
    ASSERT_TRUE(marks.Valid());
    // The frames (154 x 28) stand 131 above the preview points (405, 419), (619, 419) and
    // (691, 310), 77 left of the first two and 51 left of the third.
    const int previews[3][3] = {{405, 419, 77}, {619, 419, 77}, {691, 310, 51}};
    for (const auto& p : previews) {
        const Rect frame = Box(p[0] - p[2], p[1] - 131, 154, 28);
        ExpectInside(marks, {"marked for deletion", Box(frame.left - 4, frame.top + 3, 162, 22),
                             Box(frame.left + 2, frame.top + 2, 150, 24), kWhiteInk});
        EXPECT_TRUE(WholeOutline(marks, Box(frame.left, frame.top, 7, 14), Palette(imgcodec::kGold))) << p[0];
    }
    // Every plate whole; the selected third lit.
    const Rect plates[6] = {Box(279, 347, 60, 16), Box(493, 427, 60, 16), Box(705, 239, 60, 16),
                            Box(503, 168, 60, 16), Box(445, 192, 60, 16), Box(220, 239, 60, 16)};
    for (int i = 0; i < 6; ++i) {
        const Ink edge = i == 2 ? Palette(imgcodec::kYellow) : kWhiteInk;
        EXPECT_TRUE(WholeOutline(marks, plates[i], edge)) << "SLOT" << i + 1;
        ExpectInside(marks, {"plate", Box(plates[i].left + 2, plates[i].top + 2, 56, 12),
                             Box(plates[i].left + 2, plates[i].top + 2, 56, 12), kWhiteInk});
    }
    // Slot 4's figure (its preview point at 625, 213) stands whole beside the third frame: its
    // legs (from y 168) reach down to its feet.
    const Rect legs = Extent(marks, Box(606, 160, 34, 50), Near(0x31659C, 8));
    ASSERT_FALSE(legs.Empty());
    EXPECT_GE(legs.bottom, 186) << legs;
    EXPECT_FALSE(Overlap(legs, Box(691 - 51, 310 - 131, 154, 28))) << legs;
    // "Can be deleted now." with its button in the box at (30, 420), 189 x 56.
    ExpectInside(marks, {"can be deleted now", Box(20, 424, 260, 16), Box(30, 420, 189, 56), kWhiteInk});
}

// The learn window that a teacher opens (the keys scenario's Tutor): no box where a number field
// stood, which the window no longer draws; with Archery's row chosen, at its top level, the
// window says so left of its Learn button, under which no text runs. Then the first extension
// bag (6 cells), opened from the bag's tab: its title ends short of its close button.
TEST_F(TextFitRoad, TheLearnWindowDrawsNoBoxForAFieldItHasNot) {
    PlayRoad(Scenario("keys.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
               "p10 move 46 340\n"
               "p10 click left 46 340\n"
               "+0 until " + serverLog + " line: look 3001#\n"
               "p30 move 600 510\n" + Shot("learn.png") +
               // Archery's row, the second (rows 20 pixels apart from y 80 of the window).
               "p10 move 80 142\n"
               "p10 click left 80 142\n"
               "+0 until " + serverLog + " line: desc skill 5100\n"
               "p10 move 600 510\n" + Shot("learn_top.png") +
               // The bag (450, 130) and its tab 1 (34 + 50, 240).
               "p10 key E\n"
               "p10 move 555 385\n"
               "p10 click left 555 385\n"
               "p10 move 600 510\n" + Shot("ext_bag.png") +
               "p10 quit\n";
    });
    const ::Shot learn(Picture("learn.png")), top(Picture("learn_top.png")), ext(Picture("ext_bag.png"));
    for (const ::Shot* s : {&learn, &top, &ext}) ASSERT_TRUE(s->Valid());
    // The window at (30, 35): the field stood at (105, 325), 80 x 18.
    EXPECT_LT(Count(learn, Box(132, 357, 86, 24), Palette(imgcodec::kGrey)), 20);
    // The top-level line at (28, 295) and the Learn button at (187, 288), 46 x 22, greyed: no
    // white of a text inside the button.
    EXPECT_FALSE(Extent(top, Box(58, 328, 150, 18), kWhiteInk).Empty());
    EXPECT_EQ(Count(top, Box(217, 323, 46, 22), kWhiteInk), 0);
    // Extension bag 1 at (450 - 146, 0): its title centred at y 12, its close button at (94, 9);
    // the title's last column lies a few pixels short of the button.
    const Rect title = Extent(ext, Box(305, 8, 92, 20), kWhiteInk);
    ASSERT_FALSE(title.Empty());
    EXPECT_LT(title.right, 395) << title;
}

// A picture of the text-fit roads, kept in the build folder's text_fit_road/.
std::string TextFitPicture(const std::string& name) {
    const std::string kept = std::string(TOVARIN_BUILD_DIR) + "/text_fit_road";
    std::filesystem::create_directories(kept);
    return kept + "/" + name;
}

// Plays a road in the client on an X screen of the test's own (1024 x 768, its files in `dir`):
// `play` runs it, given the script lines that put the window over the whole screen (Alt+Enter).
// True when the window took the whole screen while the road ran.
bool PlayInFullScreen(const std::string& dir, const std::function<void(const std::string& fullScreen)>& play) {
    XScreen screen(dir, false);
    if (screen.name.empty()) {
        ADD_FAILURE() << "no X screen: " << screen.Errors();
        return false;
    }
    std::atomic<bool> ended{false}, full{false};
    std::thread watch([&] {
        int x = 0, y = 0;
        while (!ended && !full) {
            full = FindWindowOfSize(screen.name, 1024, 768, &x, &y);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    {
        XClientEnvironment inX(screen.name);
        play("p10 keydown ALT\np2 key ENTER\np2 keyup ALT\np30 move 600 510\n");
    }
    ended = true;
    watch.join();
    return full;
}

// The HUD's tooltips, column by column: where the pointer rests, the control the tooltip
// belongs to and the controls of its cluster (game-area pixels), which the box keeps clear of.
struct HudTip {
    const char* name;
    int x, y;
    Rect own;
    const std::vector<Rect>* cluster;
};

// The right-hand edge: the menu column's eleven buttons, then the lower bar's corner below it
// (the hot-key pages ^ and v, the menu column's and the bar's slides).
const std::vector<Rect>& RightEdge() {
    static const std::vector<Rect> edge = [] {
        std::vector<Rect> r;
        for (int y = 215; y <= 515; y += 30) r.push_back(Box(759, y, 40, 28));
        for (const Rect& c : {Box(752, 553, 16, 14), Box(752, 569, 16, 14), Box(777, 543, 20, 22), Box(777, 575, 20, 22)})
            r.push_back(c);
        return r;
    }();
    return edge;
}
// The minimap's buttons (-, WM, HP, GM, NP) and its "X: .. Y: .." line.
const std::vector<Rect> kMinimap = {Box(662, 21, 16, 16), Box(770, 21, 28, 20), Box(662, 112, 20, 16),
                                    Box(770, 112, 20, 16), Box(751, 132, 20, 16), Box(700, 58, 70, 16)};
// The chat side column's buttons (x 0, y 414 + row, 22 x 14), the private target's box with its
// "ID", the channel button and the chat tabs beside them, and the chat list's scroll strip right
// of the column (its track from x 24, the bar on it to x 37, from y 414 to 561).
const std::vector<Rect>& ChatColumn() {
    static const std::vector<Rect> column = [] {
        std::vector<Rect> r;
        for (int y : {0, 16, 32, 48, 64, 80, 96, 112, 128, 142, 158}) r.push_back(Box(0, 414 + y, 22, 14));
        r.push_back(Box(24, 414, 14, 148));
        r.push_back(Box(30, 570, 45, 18));
        r.push_back(Box(69, 568, 28, 18));
        for (int k = 0; k < 7; ++k) r.push_back(Box(55 + 40 * k, 545, 38, 18));
        return r;
    }();
    return column;
}

// The hot-key row's ten cells (374 + 37 k, from y 552 to the picture's foot).
const std::vector<Rect>& HotKeyRow() {
    static const std::vector<Rect> row = [] {
        std::vector<Rect> r;
        for (int k = 0; k < 10; ++k) r.push_back(Box(374 + 37 * k, 552, 37, 48));
        return r;
    }();
    return row;
}

std::vector<HudTip> HudTips() {
    std::vector<HudTip> tips;
    tips.push_back({"hot_key", 392, 575, HotKeyRow()[0], &HotKeyRow()});
    const char* const column[] = {"dict", "attr", "bag", "skill", "pet", "quest", "friend", "team", "org", "shop", "help"};
    for (int i = 0; i < 11; ++i) tips.push_back({column[i], 779, 229 + 30 * i, RightEdge()[size_t(i)], &RightEdge()});
    tips.push_back({"page_up", 760, 559, RightEdge()[11], &RightEdge()});
    tips.push_back({"page_down", 760, 575, RightEdge()[12], &RightEdge()});
    tips.push_back({"hide_menu", 787, 554, RightEdge()[13], &RightEdge()});
    tips.push_back({"hide_bar", 787, 586, RightEdge()[14], &RightEdge()});
    tips.push_back({"smaller_map", 670, 29, kMinimap[0], &kMinimap});
    tips.push_back({"world_map", 783, 30, kMinimap[1], &kMinimap});
    tips.push_back({"hide_players", 672, 120, kMinimap[2], &kMinimap});
    tips.push_back({"ask_gm", 780, 120, kMinimap[3], &kMinimap});
    tips.push_back({"find_npc", 761, 140, kMinimap[4], &kMinimap});
    const char* const chat[] = {"scroll_up", "scroll_down", "newest", "chat_lists", "find_player", "smileys", "phrases"};
    for (int i = 0; i < 7; ++i) tips.push_back({chat[i], 11, 421 + 16 * i, ChatColumn()[size_t(i)], &ChatColumn()});
    tips.push_back({"system", 11, 563, ChatColumn()[9], &ChatColumn()});
    tips.push_back({"hide_chat", 11, 579, ChatColumn()[10], &ChatColumn()});
    static const std::vector<Rect> none, bars = {Box(62, 26, 63, 12), Box(62, 40, 65, 9)};
    tips.push_back({"health", 90, 31, bars[0], &bars});
    tips.push_back({"mana", 90, 44, bars[1], &bars});
    tips.push_back({"experience", 300, 594, Box(5, 589, 791, 11), &none});
    tips.push_back({"map_name", 720, 8, Box(674, 0, 126, 21), &none});
    return tips;
}

// The bag, dragged to the picture's lower right corner (548, 380; its foot lies below the
// picture): its first two items (a herb and a rope, 38-pixel cells from (561, 452)), whose
// descriptions the server gives.
const std::vector<HudTip>& BagItems() {
    static const std::vector<Rect> none;
    static const std::vector<HudTip> items = {{"bag_herb", 577, 468, Box(561, 452, 38, 38), &none},
                                              {"bag_rope", 615, 468, Box(599, 452, 38, 38), &none}};
    return items;
}

// Script lines that rest the pointer on the ground and then on each tooltip's control, with a
// picture of each ("TAG_plain.png", "TAG_NAME.png"); then open the bag, rest the pointer on its
// title and on each of its items once the server has described it ("TAG_bag_plain.png", ...).
std::string TipShots(const std::string& serverLog, const std::string& tag,
                     const std::function<std::string(const std::string&)>& shot) {
    auto at = [](const HudTip& t) { return "p2 move " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n"; };
    std::string script = "p10 move 600 510\n" + shot(tag + "_plain.png");
    for (const HudTip& t : HudTips()) script += at(t) + shot(tag + "_" + t.name + ".png");
    script += "p4 move 700 400\np4 key E\n" + shot(tag + "_bag_plain.png");
    for (const char* item : {"Herb", "Rope"}) {
        const HudTip& t = BagItems()[item[0] == 'H' ? 0 : 1];
        script += at(t) + "+0 until " + serverLog + " description of " + item + "\n" + shot(tag + "_" + t.name + ".png");
    }
    return script + "p4 move 700 400\np4 key E\n";
}

// Each tooltip of the pictures of TAG: its gold frame whole inside the picture, its text inside
// the frame, the frame clear of its own control and of the controls of its cluster; the same for
// the bag's items against the picture of the open bag.
void ExpectTipsWholeAndClear(const std::string& tag, const std::function<std::string(const std::string&)>& picture) {
    std::vector<HudTip> tips = HudTips();
    tips.insert(tips.end(), BagItems().begin(), BagItems().end());
    const ::Shot hud(picture(tag + "_plain.png")), bag(picture(tag + "_bag_plain.png"));
    ASSERT_TRUE(hud.Valid()) << tag;
    ASSERT_TRUE(bag.Valid()) << tag;
    // The minimap's size button (662, 21, 16 x 16) shows "-" while the minimap shows, as its
    // tooltip ("Smaller map") and its click have it: a bar across its middle, nothing of the
    // upright of a "+" above or below the bar.
    EXPECT_GT(hud.Light(665, 28, 675, 29), 3) << tag << ": no caption on the minimap's size button";
    EXPECT_EQ(hud.Light(665, 23, 675, 28) + hud.Light(665, 29, 675, 34), 0) << tag << ": the minimap's size button shows \"+\"";
    const Ink gold = Palette(imgcodec::kGold);
    for (const HudTip& t : tips) {
        const ::Shot& plain = std::string(t.name).rfind("bag_", 0) == 0 ? bag : hud;
        const ::Shot s(picture(tag + "_" + t.name + ".png"));
        ASSERT_TRUE(s.Valid()) << tag << " " << t.name;
        const std::string what = tag + " " + t.name;
        const Rect frame = NewInk(s, plain, Box(0, 0, 800, 600), gold);
        if (frame.Empty()) {
            ADD_FAILURE() << what << ": no tooltip frame";
            continue;
        }
        // The pointer's picture (an arrow with its mode's code column) lies in front of everything.
        const Rect pointer = Box(t.x - 4, t.y - 36, 40, 64);
        EXPECT_TRUE(WholeOutlineBut(s, frame, gold, pointer)) << what << ": frame " << frame << " not whole";
        // White that the hover added outside the own control and the pointer.
        const Rect text = NewInk(s, plain, Box(frame.left - 20, frame.top, frame.right - frame.left + 41, frame.bottom - frame.top + 1),
                                 kWhiteInk, {t.own, pointer});
        EXPECT_FALSE(text.Empty()) << what << ": no text";
        EXPECT_TRUE(text.Inside(Box(frame.left + 1, frame.top + 1, frame.right - frame.left - 1, frame.bottom - frame.top - 1)))
            << what << ": text " << text << " outside its frame " << frame;
        EXPECT_FALSE(Overlap(frame, t.own)) << what << ": frame " << frame << " over its own control " << t.own;
        for (const Rect& r : *t.cluster) {
            if (!Overlap(r, t.own)) {
                EXPECT_FALSE(Overlap(frame, r)) << what << ": frame " << frame << " over " << r;
            }
        }
    }
}

// Where the ground view stands for the HUD's tooltip pictures: its three kinds of place. The
// entry cell (X 40 Y 41, the view at rest), X 36 Y 46 (the view slid a step and more off its
// rest) and a cell on the map's top row (Y 49).
struct TipPlace {
    const char* tag;
    std::string walk;  // the script lines that take the hero there from the entry cell
};
const TipPlace kTipPlaces[] = {
    {"entry", ""},
    {"slid", "p10 click left 230 158\n+0 until SERVER_LOG line: go2 37,45 6 \np90 move 600 510\n"},
    {"edge", "p10 click left 230 158\n+0 until SERVER_LOG line: go2 37,45 6 \np90 move 600 510\n"
             "p10 click left 420 222\n+0 until SERVER_LOG line: go2 36,48 7 \np90 move 600 510\n"},
};

// The road of the HUD's tooltips: in the game (after `display`, which may switch to full screen),
// the tooltips' pictures where the ground view stands at `place`. Their pictures' names begin
// with `tag` and the place's own. First the herb goes from the bag onto the first hot key, and
// the bag is dragged by its title to the picture's lower right corner.
std::string TipRoad(const std::string& serverLog, const std::string& display, const std::string& tag, const TipPlace& place) {
    const auto shot = [](const std::string& name) { return "p4 shot " + TextFitPicture(name) + "\n"; };
    std::string walk = place.walk;
    for (size_t at; (at = walk.find("SERVER_LOG")) != std::string::npos;) walk.replace(at, 10, serverLog);
    return mkgame::LogInFirstTimeScript(serverLog) +
        "p45 key ENTER\n"
        "+0 until " + serverLog + " demo: entered the game\n" + display +
        "p45 move 600 510\n"
        "p4 key E\n"
        "p10 click left 479 218\n"
        "p10 click left 392 575\n"
        "+0 until " + serverLog + " line: key 1 Herb\n"
        "p10 move 560 150\n"
        "p4 down left 560 150\n"
        "p4 move 600 250\n"
        "p4 move 658 400\n"
        "p4 up left 658 400\n"
        "p4 key E\n" + walk + TipShots(serverLog, tag + place.tag, shot) +
        "p10 quit\n";
}

// Each place of the view is a test of its own, in the window and in full screen, so that the
// long roads run side by side.
class TextFitTips : public TextFitRoad, public ::testing::WithParamInterface<int> {
protected:
    const TipPlace& Place() const { return kTipPlaces[GetParam()]; }
};

// The HUD's tooltips in the window, wherever the view stands: every tooltip whole inside the
// picture, clear of its control and of its cluster.
TEST_P(TextFitTips, HudTooltipsStayWholeWhereverTheViewStands) {
    PlayDemoWorld([&](const std::string& serverLog) { return TipRoad(serverLog, "", "", Place()); });
    ExpectTipsWholeAndClear(Place().tag, Picture);
}

// The same in full screen, on an X screen of the test's own: Alt+Enter puts the client's window
// over the whole screen (1024 x 768), and the picture it shows scaled there holds every tooltip
// as the window does.
TEST_P(TextFitTips, HudTooltipsStayWholeInFullScreen) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    const bool full = PlayInFullScreen(std::filesystem::absolute(".").string() + "/x-tips-" + Place().tag, [&](const std::string& fullScreen) {
        PlayDemoWorld([&](const std::string& serverLog) { return TipRoad(serverLog, fullScreen, "full_", Place()); });
    });
    EXPECT_TRUE(full) << "the window never took the whole screen";
    ExpectTipsWholeAndClear(std::string("full_") + Place().tag, Picture);
}

INSTANTIATE_TEST_SUITE_P(Places, TextFitTips, ::testing::Range(0, int(std::size(kTipPlaces))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kTipPlaces[info.param].tag); });

// The chat list's newest line: the rows of white ink (text) in the chat area above the tab row
// (from y 396 to the tabs' top at 545), top to bottom, each as its first and last y. They are
// looked for from x 140 to 356, right of a line's channel icon and its sender's underlined name.
// The faint tips of a row's glyphs can leave a pixel row without white between them and the
// rest; rows of text lie at least three pixel rows apart.
std::vector<std::pair<int, int>> ChatRows(const ::Shot& s) {
    std::vector<std::pair<int, int>> rows;
    for (int y = 396; y < 545; ++y) {
        if (Count(s, Box(140, y, 217, 1), kWhiteInk) == 0) continue;
        if (rows.empty() || y - rows.back().second > 3)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

// Every line of the chat road is made of "Jumpy" words, so that each row of it reaches from a
// capital's top to a descender's foot: a row drawn whole is as tall as every other row.
void ExpectNewestChatLineWhole(const std::string& tag, const std::function<std::string(const std::string&)>& picture) {
    for (const char* height : {"8", "5", "2"})
        for (const char* step : {"long", "short", "again"}) {
            const std::string what = tag + " " + step + " at height " + height;
            const ::Shot s(picture(tag + "chat_" + height + "_" + step + ".png"));
            ASSERT_TRUE(s.Valid()) << what;
            const std::vector<std::pair<int, int>> rows = ChatRows(s);
            ASSERT_GE(rows.size(), 2u) << what;
            int tallest = 0;
            for (size_t i = 0; i + 1 < rows.size(); ++i) tallest = std::max(tallest, rows[i].second - rows[i].first);
            EXPECT_EQ(rows.back().second - rows.back().first, tallest)
                << what << ": the newest row (y " << rows.back().first << " to " << rows.back().second
                << ") is cut short of the others' height " << tallest + 1 << " by the tabs below it";
        }
}

// The road of the chat list's newest line: in the game (after `display`), at each height of the
// chat list (8 lines, then 5 and 2 through the side column's PD), a line that wraps over four
// rows, then two one-row lines, each pictured once the client has taken it.
std::string ChatRoad(const std::string& serverLog, const std::string& game, const std::string& display,
                     const std::string& tag) {
    int said = 0;
    const auto say = [&](int words, const std::string& name) {
        std::string text;
        for (int i = 0; i < words; ++i) text += "Jumpy ";
        text += "Jy" + std::to_string(++said);
        // The client keeps each record it takes in record.txt, its bytes in hex: the line's
        // text ends the chat record, a NUL after it.
        std::string hex;
        for (unsigned char c : text) {
            char b[4];
            std::snprintf(b, sizeof b, "%02x_", c);
            hex += b;
        }
        return "p5 key ENTER\np5 text " + text + "\np5 key ENTER\n+0 until " + game + "/record.txt _" + hex + "00_\n" +
               "p8 shot " + TextFitPicture(tag + "chat_" + name + ".png") + "\n";
    };
    std::string script = mkgame::LogInFirstTimeScript(serverLog) +
        "p45 key ENTER\n"
        "+0 until " + serverLog + " demo: entered the game\n" + display + "p45 move 600 510\n";
    for (const char* height : {"8", "5", "2"}) {
        script += say(22, std::string(height) + "_long") + say(2, std::string(height) + "_short") +
                  say(3, std::string(height) + "_again");
        script += "p4 click left 11 548\np10 move 600 510\n";   // PD: the list shrinks a size
    }
    return script + "p10 quit\n";
}

// The chat list's newest line stands whole above the tab row at every height of the list, in
// the window.
TEST_F(TextFitRoad, TheNewestChatLineStandsWholeAboveTheTabs) {
    PlayDemoWorld([&](const std::string& serverLog) { return ChatRoad(serverLog, m_game.Path(), "", ""); },
                  RecordReceived);
    ExpectNewestChatLineWhole("", Picture);
}

// The same in full screen (Alt+Enter on an X screen of the test's own, 1024 x 768).
TEST_F(TextFitRoad, TheNewestChatLineStandsWholeAboveTheTabsInFullScreen) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    const bool full = PlayInFullScreen(std::filesystem::absolute(".").string() + "/x-chat", [&](const std::string& fullScreen) {
        PlayDemoWorld([&](const std::string& serverLog) { return ChatRoad(serverLog, m_game.Path(), fullScreen, "full_"); },
                      RecordReceived);
    });
    EXPECT_TRUE(full) << "the window never took the whole screen";
    ExpectNewestChatLineWhole("full_", Picture);
}

// The settings window (Y) and the system messages' tabs (SY) call a chat channel by one name,
// and no name stands for two channels: the switch and the page of each channel that has both
// read the same, and the rumour channel's switch ("Buzz") and the page of the channel whose
// lines once showed under that name (now "Info") read differently. The demo's rumour channel
// once read "Rumour" in the settings and "Buzz" everywhere else.
TEST_F(TextFitRoad, TheSettingsNameTheChannelsAsTheSystemMessagesDo) {
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 600 510\n"
            "p10 key Y\n" + Shot("settings_channels.png") +
            "p10 key Y\n"
            "p10 move 11 563\n"
            "p10 click left 11 563\n"
            "p10 move 600 510\n" + Shot("system_message_tabs.png") +
            "p10 quit\n";
    });
    const ::Shot settings(Picture("settings_channels.png")), system(Picture("system_message_tabs.png"));
    ASSERT_TRUE(settings.Valid());
    ASSERT_TRUE(system.Valid());
    // The settings window at (256, 95): a channel switch's label (white, the 13-pixel font) at its
    // row's place; the system messages at (180, 102): page k's tab caption (orange, the 14-pixel
    // font) from x 218 + 37 k, y 155.
    const std::vector<std::string> names = {"Sys", "Fight", "World", "Info", "Tribe", "Class",
                                            "Local", "Team", "Deal", "Buzz", "News"};
    const WordFont labelFont{13, 6, FW_NORMAL}, tabFont{14, 7, FW_NORMAL, 9};
    const auto white = [](uint32_t p) { return (p >> 16 & 255) > 190 && (p >> 8 & 255) > 190 && (p & 255) > 190; };
    // Orange over at least half its pixel: the thin strokes of the tabs' font cover few pixels whole.
    const auto orange = [](uint32_t p) { return (p >> 16 & 255) > 145 && (p >> 8 & 255) > 90 && (p & 255) < 130; };
    std::string scores;
    auto label = [&](int x, int y) {
        scores.clear();
        return ReadsAs(InkIn(settings, 256 + x, 95 + y - 2, 60, 16, white), labelFont, names, &scores);
    };
    auto tab = [&](int page) {
        scores.clear();
        return ReadsAs(InkIn(system, 216 + 37 * page, 152, 36, 18, orange), tabFont, names, &scores);
    };
    // By chat code: the switch's row place and the page (-1: none).
    struct Channel { int code; const char* name; int labelX, labelY, page; };
    for (const Channel& c : {Channel{1, "World", 31, 237, 2}, Channel{4, "Tribe", 31, 253, 5}, Channel{7, "Team", 160, 205, 6},
                             Channel{5, "Class", 160, 221, 4}, Channel{6, "Local", 160, 237, 8},
                             Channel{11, "Buzz", 160, 253, -1}, Channel{2, "Info", -1, -1, 7}}) {
        if (c.labelX >= 0) {
            EXPECT_EQ(label(c.labelX, c.labelY), c.name) << "the switch of chat code " << c.code << ": " << scores;
        }
        if (c.page >= 0) {
            EXPECT_EQ(tab(c.page), c.name) << "the page of chat code " << c.code << ": " << scores;
        }
    }
}

// The licence page as a first login meets it: the scroll bar's track (630, 125, 22 x 362) is
// drawn beside the text, so that a reader sees the text goes on, and the text box (150, 130,
// 474 x 355, rows of 16 pixels) is filled to its last row.
TEST_F(TextFitRoad, TheLicencePageShowsItsTrackAndFillsItsBox) {
    PlayDemoWorld([&](const std::string&) { return LogIn() + "p25 move 400 560\n" + Shot("licence.png") + "p10 quit\n"; });
    const ::Shot page(Picture("licence.png"));
    ASSERT_TRUE(page.Valid());
    // The track's outline, beside and below the thumb at its top.
    const Ink grey = Palette(imgcodec::kGrey);
    EXPECT_EQ(Count(page, Box(630, 160, 1, 326), grey), 326) << "the track's left side";
    EXPECT_EQ(Count(page, Box(651, 160, 1, 326), grey), 326) << "the track's right side";
    EXPECT_EQ(Count(page, Box(630, 486, 22, 1), grey), 22) << "the track's foot";
    // Text in the box's last row (from y 130 + 21 x 16 = 466).
    EXPECT_GT(Count(page, Box(150, 466, 474, 16), kWhiteInk), 50) << "the box's last row is empty";
}

}  // namespace
