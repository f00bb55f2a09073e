// Drawing scene characters, their floating numbers, the speech bubble's layout, titles,
// signatures and stall signs, and the game screen's pop-ups and attack test.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/actor/speech.h"
#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/modifier_keys.h"
#include "platform/engine/canvas.h"
#include "tests/client/actor/effects_fixture.h"

namespace {

// How many pixels of the canvas carry each coverage value.
std::vector<int> Covers(const WCanvas& canvas, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    std::vector<int> n(256, 0);
    if (w < 0) w = canvas.GetW();
    if (h < 0) h = canvas.GetH();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) ++n[canvas.GetCover(x, y)];
    return n;
}

class CharacterDrawTest : public EffectsTest {
protected:
    // A monster of the generated folder (its body set has frames) at cell (52, 60).
    CCharacter& Monster() {
        CCharacter* c = TakeFreeCharacter();
        c->id = 501;
        c->iFlag = CCharacter::kPerson;
        c->cloth = 99;
        c->hair = 1001;
        c->action = 1;
        c->x = c->end_x = 52;
        c->y = c->end_y = 60;
        c->LoadAnimation();
        return *c;
    }
    // A figure without parts at cell (52, 60) (only its texts are drawn), saying `speech`.
    CCharacter& Speaker(int id, const char* speech) {
        CCharacter& m = *TakeFreeCharacter();
        m.id = id;
        m.iFlag = CCharacter::kPerson;
        m.x = 52;
        m.y = 60;
        std::snprintf(m.m_speech, sizeof m.m_speech, "%s", speech);
        m.m_speechAge = 1;
        m.LayoutSpeechBubble();
        return m;
    }
    WCanvas m_canvas{992, 728};
};

// ---- floating numbers ----

TEST(FloatingNumbers, NewNumbersPushOlderOnesUpAndAnEleventhIsDropped) {
    CCharacter c;
    c.AddFloatingNumber(5, 0, 0);
    c.AddFloatingNumber(7, 0, 0);   // same frame: the older gets rise 8
    EXPECT_EQ(c.m_numberRise[0], 8);
    EXPECT_EQ(c.m_numberRise[1], 0);
    c.m_numberRise[0] = 20;          // one frame later both have risen
    c.m_numberRise[1] = 3;
    c.AddFloatingNumber(-9, 2, 1);   // nobody fresh: everyone else grows by 8
    EXPECT_EQ(c.m_numberRise[0], 28);
    EXPECT_EQ(c.m_numberRise[1], 11);
    EXPECT_EQ(c.m_numberMark[2], 1);
    EXPECT_EQ(c.m_numberKind[2], 2);
    // One fresh number when the next arrives: it takes 8, the risen ones grow by 8.
    c.AddFloatingNumber(4, 0, 0);
    EXPECT_EQ(c.m_numberRise[2], 8);
    EXPECT_EQ(c.m_numberRise[0], 36);
    c.AddFloatingNumber(6, 0, 0);
    EXPECT_EQ(c.m_numberRise[2], 16);
    EXPECT_EQ(c.m_numberRise[3], 8);
    EXPECT_EQ(c.m_numberRise[0], 44);
    // Two fresh ones (numbers added while the others were freshly reset) stack at 8 and 16.
    CCharacter d;
    d.m_numberValue[0] = 3;
    d.m_numberValue[1] = 4;
    d.m_numberValue[2] = 5;
    d.m_numberRise[2] = 30;
    d.AddFloatingNumber(6, 0, 0);
    EXPECT_EQ(d.m_numberRise[0], 8);
    EXPECT_EQ(d.m_numberRise[1], 16);
    EXPECT_EQ(d.m_numberRise[2], 46);
    EXPECT_EQ(d.m_numberRise[3], 0);
    for (int i = 5; i < 10; ++i) c.AddFloatingNumber(100 + i, 0, 0);
    const std::vector<int> before(c.m_numberRise, c.m_numberRise + 10);
    c.AddFloatingNumber(999, 0, 0);
    EXPECT_EQ(std::vector<int>(c.m_numberRise, c.m_numberRise + 10), before);
    for (int v : c.m_numberValue) EXPECT_NE(v, 999);
}

// ---- speech bubble ----

struct BubbleCase {
    const char* text;
    int lines;
    int width;
    const char* shown;   // m_speech after the layout, when it changes
};

TEST(SpeechBubble, LaysOutLinesWordsAndEmotes) {
    const std::string longWord(25, 'a');
    const std::string shortLine = std::string(15, 'a') + " " + std::string(10, 'b');
    const BubbleCase cases[] = {
        {"hi", 1, 14, nullptr},
        {"one\ntwo\nthree", 3, 35, nullptr},
        {"1\n2\n3\n4\n5\n6\n7", 5, 7, nullptr},
        {"#12", 2, 70, nullptr},
        {"#90 ok", 1, 42, "090 ok"},
        {"#88#89", 1, 42, "088089"},
        {"#1#2#3", 4, 140, nullptr},
        {longWord.c_str(), 2, 140, nullptr},
        {shortLine.c_str(), 2, 112, nullptr},
        {"\x1b[1;31mred\x1b[2;37;0m ^piv*Rx", 1, 28, nullptr},
        {"\xC4\xE3\xBA\xC3", 1, 28, nullptr},
    };
    for (const BubbleCase& k : cases) {
        CCharacter c;
        CopyTextCut(c.m_speech, sizeof c.m_speech, k.text);
        c.LayoutSpeechBubble();
        EXPECT_EQ(c.m_speechLines, k.lines) << k.text;
        EXPECT_EQ(c.m_speechWidth, k.width) << k.text;
        if (k.shown) { EXPECT_STREQ(c.m_speech, k.shown); }
    }
    CCharacter c;
    CopyTextCut(c.m_speech, sizeof c.m_speech, "ab\n#12");
    c.LayoutSpeechBubble();
    EXPECT_EQ(c.m_speechEmoteLines[0], 0);
    EXPECT_EQ(c.m_speechEmoteLines[1], 1);
}

// A wrap at a blank leaves the blank out: the next line starts with its word, and a line of
// five rows ends where the next would begin.
TEST(SpeechBubble, WrappedLinesStartWithAWord) {
    const std::string full = std::string(20, 'a') + " bb";   // 140 pixels, then the blank
    SpeechBubblePlan plan = PlanSpeechBubble(full.c_str(), nullptr);
    ASSERT_EQ(plan.count, 2);
    EXPECT_EQ(plan.lines[0].end, 20);
    EXPECT_TRUE(plan.lines[1].wrapped);
    EXPECT_EQ(plan.lines[1].width, 14);   // "bb" alone
    plan = PlanSpeechBubble("1\n2\n3\n4\n5\n6", nullptr);
    EXPECT_EQ(plan.count, 5);
    EXPECT_EQ(plan.lines[4].start, 8);
    EXPECT_EQ(plan.cut, 9);   // the fifth line holds "5"; "\n6" is left out
}

TEST(SpeechBubble, AFullBufferWithoutItsTerminatorIsLaidOutInsideIt) {
    CCharacter c;
    std::memset(c.m_speech, 'w', sizeof c.m_speech);
    c.m_speech[sizeof c.m_speech - 2] = static_cast<char>(0xC4);   // a lead byte before the cut
    c.LayoutSpeechBubble();
    EXPECT_EQ(c.m_speech[sizeof c.m_speech - 1], 0);
    EXPECT_LE(c.m_speechLines, 6);
    EXPECT_LE(c.m_speechWidth, 140);
}

TEST(SpeechBubble, WordsMeasureAgainstTheRoomLeft) {
    int brk = 0, room = 140;
    EXPECT_TRUE(MeasureWord("abc def", 0, 0, &brk, &room));
    // A word that does not fit the rest of the line breaks before itself.
    brk = 0;
    room = 30;
    EXPECT_FALSE(MeasureWord("abcdefghij", 0, 110, &brk, &room));
    EXPECT_EQ(brk, 0);
    // A word longer than a line breaks where it overflows.
    const std::string w(30, 'x');
    brk = 0;
    room = 140;
    EXPECT_FALSE(MeasureWord(w.c_str(), 0, 0, &brk, &room));
    EXPECT_EQ(brk, 20);
    int colour = 0;
    const char tag[] = " ^piv*G", tagZ[] = " ^piv*Gz", tagQ[] = " ^piv*Q", bare[] = "^piv*G";
    EXPECT_TRUE(IsColourTag(tag, tag + 7));
    EXPECT_FALSE(IsColourTag(tag, tag + 6));
    EXPECT_EQ(ParseColourTag(tagZ, tagZ + 8, &colour), 7);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(ParseColourTag(tagQ, tagQ + 7, &colour), 7);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(ParseColourTag(bare, bare + 6, &colour), 0);
}

// ---- titles and signatures ----

TEST(Signature, ShortensFromSixteenBytesUntilHoveredAndLaysOutItsLines) {
    CCharacter c;
    CopyTextCut(c.m_signature, sizeof c.m_signature, "fifteen bytes!!");
    c.FormatSignature(0);
    EXPECT_STREQ(c.m_signatureShown, "fifteen bytes!!");
    CopyTextCut(c.m_signature, sizeof c.m_signature, "sixteen bytes!!!");
    c.FormatSignature(0);
    EXPECT_STREQ(c.m_signatureShown, "sixteen ...");
    // Double-byte characters count as one; a lone lead byte is dropped.
    CopyTextCut(c.m_signature, sizeof c.m_signature, "\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3");
    c.FormatSignature(0);
    EXPECT_EQ(std::strlen(c.m_signatureShown), 16u + 3u);
    CopyTextCut(c.m_signature, sizeof c.m_signature, "abcdefg\xC4\xE3xxxxxxxxxx");
    c.FormatSignature(0);
    EXPECT_STREQ(c.m_signatureShown, "abcdefg\xC4\xE3...");
    // The box rectangle decides the hover.
    c.m_signRect[0] = 10;
    c.m_signRect[1] = 20;
    c.m_signRect[2] = 30;
    c.m_signRect[3] = 16;
    EXPECT_TRUE(c.HitTestSignature(40, 36));
    EXPECT_STREQ(c.m_signatureShown, c.m_signature);
    EXPECT_FALSE(c.HitTestSignature(41, 36));
    EXPECT_STREQ(c.m_signatureShown, "abcdefg\xC4\xE3...");
    // Lines: a newline or 392 pixels of 7-pixel characters.
    std::memset(c.m_signatureShown, 0, sizeof c.m_signatureShown);
    std::memset(c.m_signatureShown, 'x', 49);
    c.LayoutSignature();
    EXPECT_EQ(c.m_signLines, 1);
    EXPECT_EQ(c.m_signChars, 49);
    CopyTextCut(c.m_signatureShown, sizeof c.m_signatureShown, "ab\ncdef\n\x1b[1;32mgh ^piv*Ri");
    c.LayoutSignature();
    EXPECT_EQ(c.m_signLines, 3);
    EXPECT_EQ(c.m_signChars, 4);
    CCharacter empty;
    EXPECT_FALSE(empty.HitTestSignature(0, 0));
    empty.FormatSignature(1);
    EXPECT_STREQ(empty.m_signatureShown, "");
}

TEST(Title, LengthLeavesOutEscapePairs) {
    CCharacter c;
    EXPECT_EQ(c.GetTitle(), nullptr);
    EXPECT_EQ(c.GetTitleLength(), 0);
    CopyTextCut(c.m_title, sizeof c.m_title, "\x1bRHero\x1b[of\x1b]x");
    EXPECT_STREQ(c.GetTitle(), c.m_title);
    EXPECT_EQ(c.GetTitleLength(), 7);
}

// ---- the game screen's pop-ups and attack test ----

TEST(HudNumbers, PopupAndRisingSpriteAlphasFollowTheirAge) {
    struct Case { int age, popup, rising4; };
    for (const Case& k : {Case{0, 100, 100}, Case{13, 113, 113}, Case{14, 255, 255}, Case{27, 255, 255},
                          Case{28, 199, 255}, Case{30, 195, 255}, Case{34, 187, 255}, Case{35, 185, 185},
                          Case{130, 0, 0}}) {
        EXPECT_EQ(NumberPopupAlpha(k.age), k.popup) << k.age;
        EXPECT_EQ(RisingSpriteAlpha(k.age, 4), k.rising4) << k.age;
    }
}

TEST_F(CharacterDrawTest, TheNumberPopupGrowsThroughItsFourSizesAndTheRisingSpriteRises) {
    ASSERT_NE(g_winGame->m_digitSets[kDigitSetPopup][0].m_frames, nullptr);
    g_winGame->DrawNumberPopup(m_canvas, 300, 300, 0, 45);
    EXPECT_EQ(g_winGame->m_digitSets[kDigitSetPopup][0].m_frames[0].GetUserData(), 100);
    g_winGame->DrawNumberPopup(m_canvas, 300, 300, 30, 45);
    EXPECT_EQ(g_winGame->m_digitSets[kDigitSetPopup][3].m_frames[0].GetUserData(), 195);
    // The rising sprite: frame age / 7, centred, rising by age / divisor.
    const CAnimation& up = g_winGame->m_effectAnims[1];
    ASSERT_GT(up.m_frameCount, 2);
    WCanvas canvas(400, 400);
    g_winGame->DrawRisingSprite(canvas, 200, 300, 20, up, 2);
    EXPECT_EQ(up.m_frames[2].GetUserData(), RisingSpriteAlpha(20, up.m_frameCount));
    const int w = up.m_frames[2].GetW(), h = up.m_frames[2].GetH();
    const int left = 200 - w / 2 - up.m_frames[2].GetOffsetX(), top = 300 - 10 - up.m_frames[2].GetOffsetY();
    const int alpha = RisingSpriteAlpha(20, up.m_frameCount);
    EXPECT_GT(Covers(canvas, left, top, w, h)[alpha], 0);
    EXPECT_EQ(Covers(canvas, left, top + h, w, 20)[alpha], 0);
}

TEST_F(CharacterDrawTest, IsAttackableBySideAndTheHerosAttackMode) {
    g_hero = new CHero();
    struct Case { int type, side, mode, group; bool attackable; };
    const Case cases[] = {{128, 0, 3, 0, false}, {0, 0, 0, 0, true},   {0, -1, 0, 0, true},  {0, 1, 0, 0, false},
                          {0, 2, 1, 0, false},   {0, 1, 1, 0, true},   {0, 2, 2, 1, false},  {0, 2, 2, 0, true},
                          {0, 2, 7, 1, true}};
    for (const Case& k : cases) {
        CCharacter c;
        c.cType = uint8_t(k.type);
        c.is_player = int8_t(k.side);
        c.m_sameGroup = uint8_t(k.group);
        g_hero->m_attackMode = uint8_t(k.mode);
        EXPECT_EQ(g_winGame->IsAttackable(c), k.attackable) << k.type << " " << k.side << " " << k.mode;
    }
    delete g_hero;
    g_hero = nullptr;
}

// ---- drawing ----

TEST_F(CharacterDrawTest, AStealthedFigureIsDrawnAtAlpha150EvenWithItsOwnAlphaSet) {
    CCharacter& m = Monster();
    ASSERT_NE(m.PartAnimation(0), nullptr);
    m.m_alpha = 200;
    m.Draw(m_canvas, nullptr);
    std::vector<int> covers = Covers(m_canvas);
    EXPECT_EQ(covers[150], 0);
    EXPECT_GT(covers[200], 0);
    m_canvas.Clear();
    m.m_stealthed = 1;
    m.Draw(m_canvas, nullptr);
    covers = Covers(m_canvas);
    EXPECT_GT(covers[150], 0);
    EXPECT_EQ(covers[200], 0);
}

TEST_F(CharacterDrawTest, APendingPreEffectIsAllThatIsDrawnOfTheFigure) {
    CCharacter& m = Monster();
    m.charname[0] = 'M';
    m.pre_magic[0].slot = GetPerformAnimation(50105);
    m.pre_magic[0].mcount = 1;
    m.pre_magic[0].value = 2;
    m.Draw(m_canvas, nullptr);
    // Only the effect's frame, at the figure's anchor.
    int ax, ay;
    m.ScreenAnchor(&ax, &ay, true);
    const CAnimation* fx = PerformAnimation(m.pre_magic[0].slot);
    ASSERT_NE(fx, nullptr);
    const CPooledSprite& f = fx->m_frames[2];
    const int left = ax - f.GetOffsetX(), top = ay - f.GetOffsetY();
    const std::vector<int> all = Covers(m_canvas);
    const std::vector<int> inside = Covers(m_canvas, left, top, f.GetW(), f.GetH());
    EXPECT_GT(inside[255], 0);
    EXPECT_EQ(all[255], inside[255]);
    EXPECT_EQ(m_canvas.GetW() * m_canvas.GetH() - all[0], f.GetW() * f.GetH() - inside[0]);
}

TEST_F(CharacterDrawTest, TheSixthSpecialGroundItemDrawsItsAnimationAndItsPictureAtAlpha50) {
    CCharacter* item = TakeFreeCharacter();
    item->id = 900;
    item->iFlag = CCharacter::kGroundItem;
    item->m_itemId = 152271 + 5;
    item->x = 51;
    item->y = 59;
    item->Draw(m_canvas, nullptr);
    EXPECT_EQ(item->m_shimmerFrame, 1);
    const std::vector<int> covers = Covers(m_canvas);
    EXPECT_GT(covers[255], 0);   // the special animation's frame
    EXPECT_GT(covers[50], 0);    // the bag picture behind it
    // An ordinary item shimmers, then shows its picture plainly.
    m_canvas.Clear();
    item->m_itemId = 500;
    item->m_shimmerClock = 0;
    item->Draw(m_canvas, nullptr);
    EXPECT_EQ(item->m_shimmerClock, 1);
    EXPECT_EQ(Covers(m_canvas)[50], 0);
}

TEST_F(CharacterDrawTest, SignatureBoxesAreNeverNarrowerThan28PixelsAndStallSignsCentreOnTheirName) {
    CCharacter& m = Monster();
    for (int kind = 0; kind < 8; ++kind) {
        m.m_signKind = kind;
        CopyTextCut(m.m_signature, sizeof m.m_signature, "a");
        m.FormatSignature(0);
        m.DrawSignatureBox(m_canvas);
        const SignBoxStyle& style = SignBox(kind);
        const int ends = style.left->m_sprite.GetW() + style.right->m_sprite.GetW();
        EXPECT_EQ(m.m_signRect[2], ends + 28) << kind;
        EXPECT_EQ(m.m_signRect[3], style.height) << kind;
    }
    m.m_signKind = 8;
    m.m_signRect[2] = -1;
    m.DrawSignatureBox(m_canvas);
    EXPECT_EQ(m.m_signRect[2], -1);

    m_canvas.Clear();
    CopyTextCut(m.shopname, sizeof m.shopname, "ten chars!");
    m.shopflag = 1;
    m.DrawStallSign(m_canvas);
    int ax, ay;
    m.ScreenAnchor(&ax, &ay, true);
    const StallBoard& board = StallBoardArt(0);
    const int capW = board.left->m_sprite.GetW();
    // The left cap ends where the name starts, 40 pixels left of the anchor.
    const int boardTop = ay - 302 + 182 - 5;
    EXPECT_GT(Covers(m_canvas, ax - 40 - capW, boardTop, capW, 4)[255], 0);
    EXPECT_EQ(Covers(m_canvas, ax - 40 - capW - 4, boardTop, 4, 20)[255], 0);
}

// The developer character test draws the own figure bare: mode 5 with all its parts, the other
// modes with its body and shadow only; never its name.
TEST_F(CharacterDrawTest, TheCharacterTestDrawsTheOwnFigureBare) {
    CCharacter& hero = *g_heroCharacter;
    hero.cloth = 10000;
    hero.weapon = 60;
    hero.weaponlevel = 1;
    hero.action = 1;
    std::snprintf(hero.charname, sizeof hero.charname, "Nova");
    hero.LoadAnimation();
    ASSERT_NE(hero.PartAnimation(0), nullptr);
    ASSERT_NE(hero.PartAnimation(1), nullptr);
    int ax, ay;
    hero.ScreenAnchor(&ax, &ay, true);
    // Part slot s draws its strip 168 - 12 s pixels over the anchor; the shadow lies round the
    // anchor and the name under it.
    auto drawn = [&](int left, int top, int w, int h) { return Covers(m_canvas, left, top, w, h)[0] < w * h; };
    auto strip = [&](int slot) { return drawn(ax - 72, ay - 168 + 12 * slot, 144, 11); };
    struct Case { int mode; bool weapon, shadow, name; };
    const Case cases[] = {{0, true, true, true}, {1, false, true, false}, {5, true, false, false}, {6, false, true, false}};
    for (const Case& k : cases) {
        m_canvas.Clear();
        g_charTestMode = k.mode;
        hero.Draw(m_canvas, nullptr);
        EXPECT_TRUE(strip(0)) << k.mode;
        EXPECT_EQ(strip(1), k.weapon) << k.mode;
        EXPECT_EQ(drawn(ax - 11, ay + 1, 22, 6), k.shadow) << k.mode;
        EXPECT_EQ(drawn(ax - 60, ay + 13, 120, 16), k.name) << k.mode;
    }
    g_charTestMode = 0;
    // Other figures are drawn as always.
    CCharacter& m = Monster();
    g_charTestMode = 1;
    m.m_alpha = 200;
    m_canvas.Clear();
    m.Draw(m_canvas, nullptr);
    g_charTestMode = 0;
    EXPECT_GT(Covers(m_canvas)[200], 0);
}

// The bar the per-frame update draws: see-through over a pet (alpha 178, only while other players
// are shown) and over a player at war with the hero (alpha 77, 20 pixels higher); the record's
// half bar fills the left 20 columns. The hero's bars: its life bar at alpha 77, and 3 pixels
// under it the ring gauge, opaque, all covered when the ring is spent and gone when hidden.
TEST_F(CharacterDrawTest, UpdateBarsAreSeeThroughAndTheHeroShowsItsRingUnderItsLifeBar) {
    CHero hero;
    g_hero = &hero;
    hero.m_pets[0].values[HeroPetRecord::kId] = 503;
    CCharacter& c = *TakeFreeCharacter();
    c.id = 503;
    c.iFlag = CCharacter::kPerson;
    c.cType = 130;
    c.x = 52;
    c.y = 60;
    c.m_lifeBar = 25;
    const CharacterArt art = CharacterArt::FromGame();
    int ax, ay;
    c.ScreenAnchor(&ax, &ay, true);
    const uint8_t savedShown = g_showOtherPlayers;
    struct Case {
        int isPlayer;
        uint8_t othersShown;
        int top;      // bar's top below the anchor, or 0 for no bar
        int alpha;
    };
    for (const Case& k : {Case{0, 1, -88, 178}, Case{0, 0, 0, 0}, Case{2, 0, -108, 77}}) {
        m_canvas.Clear();
        c.is_player = uint8_t(k.isPlayer);
        g_showOtherPlayers = k.othersShown;
        c.DrawUpdateBar(m_canvas, art);
        const std::vector<int> all = Covers(m_canvas);
        if (k.top == 0) {
            EXPECT_EQ(all[0], m_canvas.GetW() * m_canvas.GetH()) << k.isPlayer << " " << int(k.othersShown);
            continue;
        }
        // The filled half shows the bar alone; the empty half its cover, with the bar behind it.
        EXPECT_EQ(Covers(m_canvas, ax - 19, ay + k.top, 20, 5)[k.alpha], 100) << k.isPlayer;
        const std::vector<int> empty = Covers(m_canvas, ax + 1, ay + k.top, 20, 5);
        EXPECT_EQ(empty[k.alpha], 0) << k.isPlayer;
        EXPECT_EQ(empty[0], 0) << k.isPlayer;
        EXPECT_EQ(all[0], m_canvas.GetW() * m_canvas.GetH() - 200) << k.isPlayer;
    }
    g_showOtherPlayers = savedShown;

    CCharacter& own = *g_heroCharacter;
    own.m_lifeBar = 50;
    hero.m_ringMax = 10;
    hero.m_ringValue = 0;
    own.ScreenAnchor(&ax, &ay, false);
    const int x = ax - 19, y = ay - 302 + 194;
    for (uint8_t hidden : {0, 1}) {
        m_canvas.Clear();
        g_winGame->m_ringBarHidden = hidden;
        own.DrawHeroBars(m_canvas, art);
        EXPECT_EQ(Covers(m_canvas, x, y, 40, 3)[77], 120) << int(hidden);
        // The ring's last row lies under the life bar's; a spent ring is all cover.
        const std::vector<int> ring = Covers(m_canvas, x + 2, y + 5, 40, 1);
        EXPECT_EQ(ring[255], hidden ? 0 : 40) << int(hidden);
        if (!hidden) { EXPECT_EQ(m_canvas.GetPixel(x + 2, y + 5), m_canvas.GetPixel(x + 41, y + 5)); }
    }
    g_winGame->m_ringBarHidden = 0;
    g_hero = nullptr;
}

// The bubble is laid out in the font it is drawn in: each line it draws is the line planned,
// begins with a word, and ends within the bubble's width.
TEST_F(CharacterDrawTest, ABubbleIsDrawnAsItIsLaidOutWithWholeWords) {
    const char* text = "Tonic is a bitter drink that wakes";
    CCharacter& m = Speaker(503, text);
    ASSERT_NE(SpeechBubbleFont(), nullptr);
    const SpeechBubblePlan plan = PlanSpeechBubble(m.m_speech, SpeechBubbleFont());
    ASSERT_EQ(plan.count, 2);
    EXPECT_EQ(m.m_speechLines, 2);
    EXPECT_EQ(m.m_speechWidth, std::max(plan.lines[0].width, plan.lines[1].width));
    EXPECT_EQ(plan.lines[1].start, int(std::strstr(text, "that") - text)) << "the second line starts with a word";
    m_canvas.Clear();
    m.Draw(m_canvas, nullptr);
    int ax, ay;
    m.ScreenAnchor(&ax, &ay, true);
    const int left = ax - m.m_speechWidth / 2, top = ay - 107 - 2 * 16;
    // The bubble's back shows just outside its lines; its text is what differs from it.
    const WPixel back = m_canvas.GetPixel(left - 1, top - 1);
    ASSERT_NE(m_canvas.GetCover(left - 1, top - 1), 0) << "no back behind the bubble";
    const auto ink = [&](int x, int y) { return m_canvas.GetCover(x, y) != 0 && m_canvas.GetPixel(x, y) != back; };
    // The ink of each 16-pixel row: from the bubble's left edge up to the planned width.
    for (int k = 0; k < 2; ++k) {
        int first = INT_MAX, last = INT_MIN;
        for (int y = top + 16 * k; y < top + 16 * (k + 1); ++y)
            for (int x = left - 20; x < left + 160; ++x)
                if (ink(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_LE(std::abs(first - left), 1) << k;
        EXPECT_LE(last, left + plan.lines[k].width) << k;
        EXPECT_GE(last, left + plan.lines[k].width - 12) << k;
    }
    // Each row shows its words as a bubble of those words alone does, glyph for glyph.
    const auto row = [&](int x0, int y0) {
        std::vector<uint8_t> ink;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0 - 4; x < x0 + 150; ++x) ink.push_back(m_canvas.GetPixel(x, y) != back);
        return ink;
    };
    // Only the text's own pixels: the rows compared stop short of the back's edges.
    const auto onlyText = [&](std::vector<uint8_t> ink, int width) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 154; ++x)
                if (x < 2 || x >= 4 + width) ink[size_t(y * 154 + x)] = 0;
        return ink;
    };
    const std::vector<uint8_t> rows[2] = {onlyText(row(left, top), plan.lines[0].width), onlyText(row(left, top + 16), plan.lines[1].width)};
    const char* const words[2] = {"Tonic is a bitter drink", "that wakes"};
    for (int k = 0; k < 2; ++k) {
        std::snprintf(m.m_speech, sizeof m.m_speech, "%s", words[k]);
        m.LayoutSpeechBubble();
        ASSERT_EQ(m.m_speechLines, 1) << words[k];
        m_canvas.Clear();
        m.Draw(m_canvas, nullptr);
        const std::vector<uint8_t> alone = onlyText(row(ax - m.m_speechWidth / 2, ay - 107 - 16), plan.lines[k].width);
        int differ = 0, at = -1;
        for (size_t i = 0; i < alone.size(); ++i) if (alone[i] != rows[k][i]) { ++differ; if (at < 0) at = int(i); }
        EXPECT_EQ(differ, 0) << "row " << k << " is not \"" << words[k] << "\" at " << at % 154 << "," << at / 154;
    }
}

// The scene draws front to back (what is drawn first lies in front). A figure a cell in front of
// a speaker, its part strips across the bubble's first line, lies behind the bubble and its
// back: the bubble shows as it does alone, every pixel of it, wherever the view stands, also
// where the bubble runs off the canvas at either side.
TEST_F(CharacterDrawTest, AFigureInFrontOfASpeakerLiesBehindTheBubblesText) {
    CMapGrid& map = g_winGame->m_map;
    map.SetSize(100, 100);
    CCharacter& speaker = Speaker(503, "Tonic is a bitter drink that wakes");
    CCharacter& front = Monster();
    front.y = front.end_y = 59;
    const WPixel white = Rgb888ToRgb565(0xFFFFFF);
    struct View {
        const char* name;
        int heroX, baseX, baseY;
    };
    const View views[] = {
        {"at home", 50, 96, 64}, {"moved", 50, 96 - 29, 64 + 13}, {"at the left edge", 62, 96, 64}, {"at the right edge", 42, 96, 64}};
    for (const View& v : views) {
        g_heroCharacter->x = v.heroX;
        g_mainWindow->base_canvas_x = v.baseX;
        g_mainWindow->base_canvas_y = v.baseY;
        map.UpdateView(v.heroX, 60);
        int ax, ay;
        speaker.ScreenAnchor(&ax, &ay, true);
        const int left = ax - speaker.m_speechWidth / 2, top = ay - 107 - speaker.m_speechLines * 16;
        // The scene's pixels over the bubble, drawn with and without the figure in front.
        const auto bubble = [&](bool withFront, bool speaking = true) {
            speaker.m_speechAge = speaking ? 1 : 0;
            map.MoveToTile(52, 60, &speaker, 1);
            if (withFront) map.MoveToTile(52, 59, &front, 1);
            WCanvas canvas(992, 728);
            g_winGame->DrawScene(canvas);
            canvas.Clear(0);
            if (withFront) map.RemoveFromTile(front.cur_x2, front.cur_y2, &front);
            std::vector<WPixel> pixels;
            for (int y = top; y < top + 32; ++y)
                for (int x = left; x < left + 140; ++x)
                    pixels.push_back(x >= 0 && x < 992 && y >= 0 && y < 728 ? canvas.GetPixel(x, y) : 0);
            return pixels;
        };
        const std::vector<WPixel> alone = bubble(false), both = bubble(true), silent = bubble(true, false);
        int text = 0, covered = 0, changed = 0, figure = 0;
        for (size_t i = 0; i < alone.size(); ++i) {
            changed += alone[i] != both[i];
            figure += alone[i] != silent[i];
            if (alone[i] != white) continue;
            ++text;
            covered += both[i] != white;
        }
        EXPECT_GT(text, v.heroX == 50 ? 100 : 30) << v.name;
        EXPECT_GT(figure, 100) << v.name << ": the figure is not where the bubble is";
        EXPECT_EQ(covered, 0) << v.name << ": of the bubble's " << text << " text pixels";
        EXPECT_EQ(changed, 0) << v.name << ": the figure shows through the bubble";
    }
}

TEST_F(CharacterDrawTest, HoldingAltHidesNamesAndTitlesButNotNumbersOrSpeech) {
    CCharacter& m = Speaker(502, "speech");
    std::snprintf(m.charname, sizeof m.charname, "Named");
    std::snprintf(m.m_title, sizeof m.m_title, "Titled");
    m.AddFloatingNumber(77, 0, 0);
    int ax, ay;
    m.ScreenAnchor(&ax, &ay, true);
    // Name and title lie below the anchor, the number 90 and the bubble 107 pixels over it.
    auto drawn = [&](int top, int height) {
        const std::vector<int> c = Covers(m_canvas, ax - 60, ay + top, 120, height);
        return c[0] < 120 * height;
    };
    ASSERT_NE(g_modifierKeys, nullptr);
    for (int alt : {0, 1}) {
        m_canvas.Clear();
        g_modifierKeys->m_alt = uint8_t(alt);
        m.Draw(m_canvas, nullptr);
        EXPECT_EQ(drawn(13, 30), alt == 0) << alt;   // name and title
        EXPECT_TRUE(drawn(-92, 22)) << alt;          // the number
        EXPECT_TRUE(drawn(-125, 20)) << alt;         // the bubble
    }
    g_modifierKeys->m_alt = 0;
}

}  // namespace

// The selected character wears its ring drawn plain (the hovered one's is see-through): alive and
// still the one selected, whatever its life value, which no record fills.
TEST_F(CharacterDrawTest, TheSelectedCharacterWearsAPlainRingWhileItLives) {
    CCharacter& m = Monster();
    m.m_stealthed = 1;   // the body at alpha 150: every opaque pixel is the ring's or the overlay's
    ASSERT_EQ(m.iLife, 0);
    m.Draw(m_canvas, nullptr);
    const int bare = Covers(m_canvas)[255];
    struct Case { const char* what; bool selected; int32_t selectedId; uint8_t dead; bool ring; };
    const Case cases[] = {
        {"selected and alive", true, 501, 0, true},
        {"selected but dead", true, 501, 1, false},
        {"another id is selected", true, 502, 0, false},
        {"nobody selected", false, 0, 0, false},
    };
    for (const Case& k : cases) {
        m_canvas.Clear();
        g_selectedCharacter = k.selected ? &m : nullptr;
        g_selectedCharacterId = k.selectedId;
        m.if_die = k.dead;
        m.m_ringTick = 0;
        m.Draw(m_canvas, nullptr);
        EXPECT_EQ(Covers(m_canvas)[255] > bare, k.ring) << k.what;
    }
    g_selectedCharacter = nullptr;
    g_selectedCharacterId = 0;
}
