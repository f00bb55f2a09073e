#include "tools/mkgame/game_art.h"
#include "tools/mkgame/help_files.h"
#include "tools/mkgame/language_text.h"
#include "tools/mkgame/map_pack.h"
#include "client/map/dak_places.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

#include "tools/imgcodec/bmp_jpeg.h"
#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/tga.h"

namespace mkgame {

using namespace imgcodec;

namespace {

// A colour of the standard palette's 6×6×6 cube (components 0..5).
int32_t Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }

// 0xB2B2B2 of the palette's grey ramp.
constexpr int32_t kLightGrey = 249;

const std::vector<uint16_t>& Palette() {
    static const std::vector<uint16_t> p = StandardPalette();
    return p;
}

// Whether a caption centred in a w × h box (as IndexedImage::CentredText places it) ends at
// least one pixel left of `x` or above `y`, both measured from the box's corner.
bool LeavesCorner(int w, int h, const std::string& label, int x, int y) {
    for (int scale = 2; scale >= 1; --scale) {
        const int tw = IndexedImage::TextWidth(label, scale), th = IndexedImage::TextHeight(label, scale);
        if ((tw <= w && th <= h) || scale == 1) {
            const int right = (w - std::min(tw, w)) / 2 + std::min(tw, w), bottom = (h - th) / 2 + th;
            return right < x || bottom < y;
        }
    }
    return true;
}

// Writes pictures into the current pack, alternating the header forms so that every form
// appears in every kind of picture.
class ArtWriter {
public:
    explicit ArtWriter(PackSet& packs) : m_packs(packs) {}

    void Use(const std::string& pack) { m_pack = &m_packs[pack]; }

    void Picture(const std::string& path, int w, int h, int32_t fill, const std::string& label,
                 int32_t border = kWhite) {
        Still(path, IndexedImage::LabelledBox(w, h, fill, border, label));
    }

    void Still(const std::string& path, const IndexedImage& img, int xoff = 0, int yoff = 0) {
        FrameOptions o;
        o.offsetX = xoff;
        o.offsetY = yoff;
        TcbHeader h;
        h.plus = (m_tcbCount++ % 2) == 1;
        h.width = int16_t(img.Width());
        h.height = int16_t(img.Height());
        h.offsetX = int16_t(xoff);
        h.offsetY = int16_t(yoff);
        m_pack->Add(path, WriteTcb(Palette(), EncodeFrame(img, o), h));
    }

    // A four-frame button strip: normal, hover, pressed, disabled.
    void Button(const std::string& path, int w, int h, const std::string& label, int32_t fill = Cube(0, 1, 3)) {
        static const char* const kState[4] = {"", "H", "P", "D"};
        std::vector<IndexedImage> frames;
        for (int s = 0; s < 4; ++s) {
            // The disabled frame is light: the client writes a disabled caption in dark grey.
            const int32_t f = s == 3 ? kLightGrey : s == 2 ? Cube(0, 0, 2) : fill;
            const int32_t border = s == 1 ? kYellow : s == 3 ? kGrey : kWhite;
            const int32_t ink = s == 3 ? kDarkGrey : s == 1 ? kYellow : kWhite;
            IndexedImage img(w, h, f);
            img.Outline(0, 0, w, h, border, w >= 12 && h >= 12 ? 2 : 1);
            const int shift = s == 2 ? 1 : 0;
            img.CentredText(3 + shift, 2 + shift, w - 6, h - 4, label, ink);
            // The state letter in the lower right corner, where the caption leaves it a blank
            // pixel on its left or above it. A strip without a caption gets its caption from
            // the client, which may reach any corner: no letter there.
            if (s > 0 && w >= 40 && h >= 14 && !label.empty() &&
                LeavesCorner(w - 6, h - 4, label, w - 8 - 3 - shift, h - 10 - 2 - shift))
                img.Text(w - 8, h - 10, kState[s], ink);
            frames.push_back(std::move(img));
        }
        Frames(path, frames);
    }

    // An animation of `count` frames: a box whose label carries the frame number and whose
    // marker moves along the bottom.
    void Anim(const std::string& path, int w, int h, int count, int32_t fill, const std::string& label) {
        std::vector<IndexedImage> frames;
        for (int k = 0; k < count; ++k) {
            IndexedImage img = IndexedImage::LabelledBox(w, h, fill, kWhite, count > 1 ? label + std::to_string(k) : label);
            if (count > 1 && w > 8) img.FillRect(2 + (w - 6) * k / count, h - 3, 2, 2, kYellow);
            frames.push_back(std::move(img));
        }
        Frames(path, frames);
    }

    void Frames(const std::string& path, const std::vector<IndexedImage>& frames, int xoff = 0, int yoff = 0) {
        std::vector<Bytes> encoded;
        for (const IndexedImage& img : frames) {
            FrameOptions o;
            o.offsetX = xoff;
            o.offsetY = yoff;
            encoded.push_back(EncodeFrame(img, o));
        }
        TcaHeader h;
        h.plus = (m_tcaCount++ % 2) == 1;
        if (!frames.empty()) {
            h.width = int16_t(frames[0].Width());
            h.height = int16_t(frames[0].Height());
        }
        h.offsetX = int16_t(xoff);
        h.offsetY = int16_t(yoff);
        h.extra = 1;
        m_pack->Add(path, WriteTca(Palette(), encoded, h));
    }

    // A full-page background written as an alpha bitmap.
    void Background(const std::string& path, const IndexedImage& img) { m_pack->Add(path, WriteTga(img)); }

    void Raw(const std::string& path, std::vector<uint8_t> bytes) { m_pack->Add(path, std::move(bytes)); }

private:
    PackSet& m_packs;
    PackWriter* m_pack = nullptr;
    int m_tcbCount = 0;
    int m_tcaCount = 0;
};

IndexedImage Page(const std::string& title, int32_t fill) {
    IndexedImage img(800, 600, fill);
    img.Outline(0, 0, 800, 600, kWhite, 2);
    img.Text(12, 10, title, kWhite, 2);
    return img;
}

// A labelled frame drawn on a page where the page's own content goes.
void Region(IndexedImage& img, int x, int y, int w, int h, const std::string& label) {
    img.FillRect(x, y, w, h, Cube(0, 0, 1));
    img.Outline(x, y, w, h, kGrey);
    img.Text(x + 3, y - 9, label, kGrey);
}

// The word list of the outgoing-text filter: inverted bytes, one word a line, at least
// 1,000 bytes (shorter lists are refused by the client).
std::vector<uint8_t> WordList() {
    std::string text;
    for (int i = 1; text.size() < 1200; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "badword%03d\r\n", i);
        text += word;
    }
    std::vector<uint8_t> out(text.begin(), text.end());
    for (uint8_t& b : out) b = uint8_t(~b);
    return out;
}

}  // namespace

// The word list of the receive-side filters: inverted bytes, words separated by '*'.
std::vector<uint8_t> MaskWordList() { return Complemented("badword*uglyword**\xb0\xa1\xb0\xa2*"); }

namespace {

void Share(ArtWriter& a) {
    a.Use("menu/share.dat");
    // 46 wide: the windows place these buttons side by side 46 to 48 pixels apart (the
    // settings window's Defaults and Apply), so wider ones would lie over each other.
    a.Button("menu/share/newbutton.tca", 46, 22, "");
    a.Button("menu/share/close.tca", 16, 16, "X", kRed);
    a.Button("menu/share/confirm.tca", 16, 16, "V", kDarkGreen);
    a.Anim("menu/share/scroll.tca", 10, 20, 3, kGrey, "");
    a.Anim("menu/share/scroll2.tca", 20, 24, 3, kGrey, "");
    a.Anim("menu/share/addsub.tca", 12, 12, 2, kNavy, "");
    a.Picture("menu/share/block.tcb", 32, 32, kRed, "BLK");
    for (int i = 1; i <= 3; ++i) {
        a.Picture("menu/share/sell" + std::to_string(i) + ".tcb", 40, 20, kBrown, "SELL" + std::to_string(i));
        a.Picture("menu/share/sell" + std::to_string(i) + "_2.tcb", 40, 20, kOrange, "SEL" + std::to_string(i) + "B");
    }
    a.Picture("menu/share/tips2.tcb", 60, 20, kNavy, "TIPS");
    IndexedImage arrow(7, 9);
    for (int y = 0; y < 9; ++y) arrow.FillRect(0, y, 4 - std::abs(4 - y) + 1, 1, kWhite);
    a.Still("menu/share/arrowhead/arrhead.tcb", arrow);
    for (int style = 1; style <= 2; ++style)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int w = c == 1 ? 16 : 6, h = r == 1 ? 16 : 6;
                IndexedImage piece(w, h, style == 1 ? Cube(0, 0, 2) : Cube(1, 0, 1));
                if (r == 0) piece.FillRect(0, 0, w, 1, kWhite);
                if (r == 2) piece.FillRect(0, h - 1, w, 1, kWhite);
                if (c == 0) piece.FillRect(0, 0, 1, h, kWhite);
                if (c == 2) piece.FillRect(w - 1, 0, 1, h, kWhite);
                char path[64];
                std::snprintf(path, sizeof path, "menu/share/hole/%d/%d%d.tcb", style, r, c);
                a.Still(path, piece);
            }
    a.Raw("menu/share/newmap.txt", WordList());
}

// The frame pieces of the hover box and the speech balloons.
void MainFrame(ArtWriter& a) {
    a.Use("menu/main.dat");
    const int32_t fill = Cube(0, 0, 1);
    a.Still("menu/main/wordback.tcb", IndexedImage(16, 16, fill));
    const char* corners[4] = {"wordcor1", "wordcor2", "wordcor3", "wordcor4"};
    for (int i = 0; i < 4; ++i) {
        IndexedImage c(6, 6, fill);
        c.Outline(0, 0, 6, 6, kGold);
        a.Still(std::string("menu/main/") + corners[i] + ".tcb", c);
    }
    for (const char* edge : {"wordtop", "wordbottom"}) {
        IndexedImage e(16, 6, fill);
        e.FillRect(0, edge[4] == 't' ? 0 : 5, 16, 1, kGold);
        a.Still(std::string("menu/main/") + edge + ".tcb", e);
    }
    for (const char* edge : {"wordleft", "wordright"}) {
        IndexedImage e(6, 16, fill);
        e.FillRect(edge[4] == 'l' ? 0 : 5, 0, 1, 16, kGold);
        a.Still(std::string("menu/main/") + edge + ".tcb", e);
    }
}

void Dialogs(ArtWriter& a) {
    a.Use("menu/quit.dat");
    // The buttons stand 37 pixels from the left edge; 106 wide (and the box as much wider) they
    // hold their longest caption, "Change server", whole.
    a.Picture("menu/quit/back.tcb", 180, 150, Cube(0, 0, 2), "");
    a.Button("menu/quit/exit.tca", 106, 20, "");
    a.Use("menu/messagewnd.dat");
    a.Picture("menu/messagewnd/back.tcb", 200, 160, Cube(0, 0, 2), "");
    a.Use("menu/answer.dat");
    {
        // The answer's field: the window's edit box (28, 104, 133 x 18) writes the typed text
        // inside a dark frame two pixels clear of it, below the prompt and above the buttons.
        IndexedImage back = IndexedImage::LabelledBox(200, 160, Cube(0, 1, 2), kWhite, "");
        back.FillRect(26, 102, 137, 22, Cube(0, 0, 1));
        back.Outline(26, 102, 137, 22, kGrey);
        a.Still("menu/answer/back.tcb", back);
    }
    a.Use("menu/inputcount.dat");
    {
        // The count's field: the window's edit box (54, 39, 65 x 18) writes the count from its
        // left edge, which is the Min button's last column (Min at 9, 37 and Max at 128, 37 are
        // 46 wide): the digits' ink begins right of Min's border. The dark frame's left rim lies
        // under that border, so the field meets Min; it ends two pixels past the field, clear
        // of Max.
        IndexedImage back = IndexedImage::LabelledBox(182, 110, Cube(0, 1, 1), kWhite, "");
        back.FillRect(53, 37, 68, 22, Cube(0, 0, 1));
        back.Outline(53, 37, 68, 22, kGrey);
        a.Still("menu/inputcount/back.tcb", back);
    }
    a.Anim("menu/inputcount/bar.tca", 8, 12, 3, kGold, "");
    a.Use("menu/notice.dat");
    a.Picture("menu/notice/back.tcb", 380, 56, Cube(1, 1, 1), "", kGold);  // two lines of 16-pixel text
    a.Use("menu/errornotice.dat");
    a.Picture("menu/errornotice/back.tcb", 400, 190, Cube(1, 0, 0), "");
    a.Button("menu/errornotice/OK.tca", 60, 22, "OK");
    a.Use("menu/equip_upgrade.dat");
    a.Picture("menu/equip_upgrade/hole.tcb", 14, 14, kDarkGrey, "");
    a.Picture("menu/equip_upgrade/beset.tcb", 14, 14, kMagenta, "");
    a.Use("menu/pic.dat");
    a.Picture("menu/pic/01.tcb", 32, 32, kDarkGrey, "?");
    a.Picture("menu/pic/state/def_big.tcb", 24, 24, Cube(3, 0, 4), "ST");
    a.Picture("menu/pic/state/def_small.tcb", 12, 12, Cube(3, 0, 4), "");
}

// The bag window, its extension bags, the marks drawn over cells and the item pictures of the
// templates the test server's scenarios give out.
void ItemWindows(ArtWriter& a) {
    a.Use("menu/itemwnd.dat");
    const int32_t back = Cube(1, 1, 0);
    IndexedImage bag = IndexedImage::LabelledBox(252, 340, back, kGold, "");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) bag.Outline(13 + 38 * c, 72 + 38 * r, 36, 36, kGrey);
    // The balance's box ends before its unit, which the window writes at x 110.
    bag.Outline(23, 292, 85, 18, kGrey);
    bag.Outline(140, 292, 56, 18, kGrey);
    bag.Outline(23, 315, 170, 18, kGrey);
    a.Still("menu/itemwnd/back.tcb", bag);
    const int cols[4] = {0, 3, 4, 6}, rows[4] = {0, 2, 3, 4};
    for (int i = 1; i <= 3; ++i) {
        const int w = 38 * cols[i] + 32, h = 38 * rows[i] + 60;
        IndexedImage ext = IndexedImage::LabelledBox(w, h, back, kGold, "");
        for (int r = 0; r < rows[i]; ++r)
            for (int c = 0; c < cols[i]; ++c) ext.Outline(15 + 38 * c, 44 + 38 * r, 36, 36, kGrey);
        a.Still("menu/itemwnd/back" + std::to_string(i) + ".tcb", ext);
    }
    a.Anim("menu/itemwnd/button0.tca", 44, 18, 1, kDarkGrey, "--");
    a.Button("menu/itemwnd/button6.tca", 44, 34, "6");
    a.Button("menu/itemwnd/button12.tca", 44, 34, "12");
    a.Button("menu/itemwnd/button24.tca", 44, 34, "24");
    a.Use("menu/share.dat");
    IndexedImage sel(38, 38);
    sel.Outline(0, 0, 38, 38, kYellow, 2);
    a.Still("menu/share/selbox.tcb", sel);
    a.Anim("menu/share/useactive.tca", 34, 34, 4, kTransparent, "");
    a.Use("menu/main.dat");
    IndexedImage forbid(40, 40);
    for (int k = 0; k < 40; ++k) {
        forbid.FillRect(k, k, 2, 2, kRed);
        forbid.FillRect(39 - k, k, 2, 2, kRed);
    }
    a.Still("menu/main/forbit.tcb", forbid);
    std::vector<IndexedImage> shade;
    // The cooldown overlay: 147 steps, the shade shrinking from the full cell to nothing.
    for (int k = 0; k < 147; ++k) {
        IndexedImage f(34, 34);
        f.FillRect(0, 0, 34, 34 - 34 * k / 147, kDarkGrey);
        shade.push_back(std::move(f));
    }
    a.Frames("menu/main/freeze.tca", shade);

    // Icons anchored at their middle (the bag draws them at the cell's middle), big pictures.
    a.Use("item/bag.dat");
    a.Still("item/bag/01.tcb", IndexedImage::LabelledBox(32, 32, kDarkGrey, kWhite, "?"), 16, 16);
    const struct { int id; int32_t fill; const char* label; } icons[] = {
        {500, kDarkGreen, "HERB"}, {501, kBrown, "ROPE"}, {600, kRed, "TONIC"}, {700, kOrange, "PELT"},
        {701, kMagenta, "CHRM"}, {800, kGrey, "BLDE"}, {900, kNavy, "MAP"}, {1200, Cube(0, 3, 3), "GEM"},
        {810, Cube(2, 2, 3), "HELM"}, {820, Cube(1, 2, 1), "MAIL"}, {830, kGold, "RING"},
    };
    for (const auto& icon : icons) {
        char path[32];
        std::snprintf(path, sizeof path, "item/bag/%06d.tcb", icon.id);
        a.Still(path, IndexedImage::LabelledBox(32, 32, icon.fill, kWhite, icon.label), 16, 16);
    }
    a.Use("item/big.dat");
    for (int id : {500, 800}) {
        char path[32];
        std::snprintf(path, sizeof path, "item/big/%06d.tcb", id);
        a.Still(path, IndexedImage::LabelledBox(64, 64, Cube(0, 1, 2), kGold, std::to_string(id)));
    }
}

// The repair window (menu/repair.dat): the repair back with its twelve equipment places, the
// figure's place, the bag grid and its four page tabs; the appraise back with its grid and
// tabs; the repair-all button.
void RepairWindow(ArtWriter& a) {
    a.Use("menu/repair.dat");
    auto gridAndTabs = [](IndexedImage& img, int gx, int gy, int tx, int ty) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) img.Outline(gx + 38 * c, gy + 38 * r, 36, 36, kGrey);
        for (int k = 0; k < 4; ++k) {
            img.Outline(tx + 50 * k, ty, 48, 18, kGold);
            img.CentredText(tx + 50 * k, ty, 48, 18, std::to_string(k + 1), kGold, 1);
        }
    };
    IndexedImage repair = IndexedImage::LabelledBox(270, 480, Cube(1, 1, 1), kGold, "");
    repair.Outline(66, 12, 120, 22, kGold);
    const int places[12][2] = {{137, 131}, {78, 53}, {20, 92},  {20, 131}, {20, 170}, {78, 209},
                               {39, 209},  {117, 209}, {137, 92}, {117, 53}, {39, 53}, {137, 170}};
    for (const auto& p : places) repair.Outline(p[0], p[1], 36, 36, kGrey);
    repair.Outline(60, 92, 76, 114, kDarkGrey);  // the figure stands here
    gridAndTabs(repair, 23, 254, 38, 409);
    repair.Outline(20, 428, 230, 42, kDarkGrey);
    a.Still("menu/repair/back.tcb", repair);
    IndexedImage appraise = IndexedImage::LabelledBox(256, 340, Cube(0, 1, 1), kGold, "");
    appraise.Outline(66, 12, 120, 22, kGold);
    gridAndTabs(appraise, 13, 72, 33, 240);
    appraise.Outline(20, 290, 216, 44, kDarkGrey);
    a.Still("menu/repair/judgeback.tcb", appraise);
    a.Button("menu/repair/repairall.tca", 52, 20, "ALL");
}

// The exchange window (menu/exchange.dat): its back with the six own and six partner item
// cells, the money places, the two pet lists and the tick places; the tick pictures; the pet
// lists' arrows (menu/share.dat). The give window (menu/give.dat): its back with six cells and
// the money place.
void TradeWindows(ArtWriter& a) {
    a.Use("menu/exchange.dat");
    IndexedImage exchange = IndexedImage::LabelledBox(250, 340, Cube(1, 1, 0), kGold, "");
    exchange.Outline(66, 12, 120, 22, kGold);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 6; ++k) exchange.Outline(18 + 38 * (k % 3), (side ? 220 : 65) + 38 * (k / 3), 36, 36, kGrey);
    exchange.Outline(20, 148, 103, 22, kDarkGrey);   // the player's money
    exchange.Outline(20, 300, 103, 20, kDarkGrey);   // the partner's money
    exchange.Outline(136, 60, 76, 87, kDarkGrey);    // the player's pets
    exchange.Outline(136, 213, 76, 87, kDarkGrey);   // the partner's pets
    exchange.FillRect(12, 200, 226, 1, kGold);       // the partner's half below
    a.Still("menu/exchange/exchangeback.tcb", exchange);
    // Narrow: its word stands 8 pixels to the right of it.
    IndexedImage tick = IndexedImage::LabelledBox(8, 16, Cube(0, 0, 1), kWhite, "");
    a.Still("menu/exchange/tick.tcb", tick);
    tick.FillRect(2, 3, 4, 10, kGreen);
    a.Still("menu/exchange/tick2.tcb", tick);
    a.Use("menu/give.dat");
    IndexedImage give = IndexedImage::LabelledBox(150, 165, Cube(1, 0, 1), kGold, "");
    for (int k = 0; k < 6; ++k) give.Outline(17 + 37 * (k % 3), 33 + 37 * (k / 3), 38, 38, kGrey);
    give.Outline(17, 113, 118, 22, kDarkGrey);
    a.Still("menu/give/back.tcb", give);
    a.Use("menu/share.dat");
    a.Button("menu/share/newup.tca", 14, 14, "^");
    a.Button("menu/share/newdown.tca", 14, 14, "v");
}

// The warehouse (menu/pawn.dat): its back with the 24 cells, the tab strip and the savings
// place, and the tab arrows. The stall (menu/sell.dat): the item page's back with the first bag
// page's 24 cells, the pet page's back with its list, and the count arrows.
void StoreWindows(ArtWriter& a) {
    a.Use("menu/pawn.dat");
    IndexedImage pawn = IndexedImage::LabelledBox(256, 340, Cube(1, 0, 0), kGold, "");
    pawn.Outline(66, 12, 120, 22, kGold);
    for (int k = 0; k < 24; ++k) pawn.Outline(13 + 38 * (k % 6), 73 + 38 * (k / 6), 36, 36, kGrey);
    pawn.Outline(32, 236, 192, 26, kDarkGrey);   // the tab strip
    pawn.Outline(26, 268, 205, 24, kDarkGrey);   // the savings
    a.Still("menu/pawn/back.tcb", pawn);
    a.Button("menu/pawn/left.tca", 14, 18, "<");
    a.Button("menu/pawn/right.tca", 14, 18, ">");
    a.Use("menu/sell.dat");
    IndexedImage items = IndexedImage::LabelledBox(250, 345, Cube(0, 1, 0), kGold, "");
    items.Outline(73, 13, 134, 22, kDarkGrey);   // the stall name
    for (int k = 0; k < 24; ++k) items.Outline(13 + 37 * (k % 6), 74 + 37 * (k / 6), 36, 36, kGrey);
    items.Outline(78, 271, 148, 22, kDarkGrey);  // the price
    a.Still("menu/sell/tradeitems.tcb", items);
    IndexedImage pets = IndexedImage::LabelledBox(250, 345, Cube(0, 1, 1), kGold, "");
    pets.Outline(27, 82, 198, 134, kGrey);
    pets.Outline(79, 245, 148, 22, kDarkGrey);
    a.Still("menu/sell/tradepet.tcb", pets);
    a.Button("menu/sell/add.tca", 16, 16, "+");
    a.Button("menu/sell/sub.tca", 16, 16, "-");
}

// The crafting windows: the compound window (menu/compoundwnd.dat) with its recipe tree, product
// and six material places and its product table; the decompose, proficiency and spar windows
// with their item places; the progress bar's back, bar piece, marker and result animations.
void CraftWindows(ArtWriter& a) {
    a.Use("menu/compoundwnd.dat");
    IndexedImage compound = IndexedImage::LabelledBox(240, 340, Cube(1, 1, 2), kGold, "");
    compound.Text(80, 10, "COMPOUND", kGold);
    compound.Outline(19, 29, 204, 105, kGrey);
    compound.FillRect(12, 140, 216, 192, Cube(4, 4, 3));
    compound.Outline(14, 150, 34, 34, kDarkGrey);
    for (int k = 0; k < 6; ++k) compound.Outline(14 + 100 * (k % 2), 196 + 38 * (k / 2), 34, 34, kDarkGrey);
    compound.Outline(112, 312, 50, 18, kDarkGrey);
    a.Still("menu/compoundwnd/back.tcb", compound);
    a.Button("menu/compoundwnd/make.tca", 50, 20, "MAKE");
    // "<id> <name> <image id>" lines; one name is longer than the table's 19 bytes.
    const std::string products =
        "1001 Sword 800\r\n2001 Herb 500\r\n2002 Rope 501\r\n2003 Pelt 700\r\n2004 Tonic 600\r\n"
        "2005 Charm 701\r\n2006 Gem 1200\r\n1002 Mapmakers_Extraordinary_Compass 900\r\n";
    a.Raw("menu/compoundwnd/product.txt", std::vector<uint8_t>(products.begin(), products.end()));

    // The make window (menu/make.dat): light paper with dark bands behind the white title and
    // rate, the six material squares and the three drop slots; its help button.
    a.Use("menu/make.dat");
    IndexedImage make = IndexedImage::LabelledBox(250, 470, Cube(4, 4, 3), kGold, "");
    make.FillRect(2, 2, 246, 26, Cube(1, 1, 2));
    make.FillRect(2, 326, 246, 24, Cube(1, 1, 2));
    for (int k = 0; k < 6; ++k) make.Outline(20 + 82 * (k % 3), 165 + 41 * (k / 3), 35, 35, kDarkGrey);
    for (int i = 0; i < 3; ++i) make.Outline(20 + 82 * i, 289, 35, 35, kGrey, 2);
    a.Still("menu/make/back.tcb", make);
    a.Button("menu/make/help.tca", 16, 16, "?");

    a.Use("menu/decompoundwnd.dat");
    IndexedImage decompose = IndexedImage::LabelledBox(200, 160, Cube(1, 0, 1), kGold, "");
    decompose.Outline(84, 17, 36, 36, kGrey);
    a.Still("menu/decompoundwnd/back.tcb", decompose);

    a.Use("menu/equipproficiency.dat");
    IndexedImage proficiency = IndexedImage::LabelledBox(150, 170, Cube(0, 1, 2), kGold, "");
    for (int x : {14, 74}) proficiency.Outline(x, 45, 30, 34, kGrey);
    a.Still("menu/equipproficiency/back.tcb", proficiency);

    a.Use("menu/sparcompound.dat");
    IndexedImage spar = IndexedImage::LabelledBox(150, 130, Cube(4, 4, 2), kGold, "");
    spar.Text(40, 14, "SPARS", kBlack);
    for (int x : {14, 74}) spar.Outline(x, 45, 30, 34, kDarkGrey);
    a.Still("menu/sparcompound/back.tcb", spar);
    a.Button("menu/sparcompound/close.tca", 16, 16, "X", kRed);
    a.Button("menu/sparcompound/compound.tca", 60, 20, "MIX");

    a.Use("menu/progress.dat");
    IndexedImage back(140, 12, Cube(0, 0, 1));
    back.Outline(0, 0, 140, 12, kGrey);
    a.Still("menu/progress/back.tcb", back);
    a.Still("menu/progress/bar.tcb", IndexedImage(1, 8, kGreen));
    IndexedImage ball(10, 10);
    ball.Disc(5, 5, 4, kYellow);
    a.Frames("menu/progress/ball.tca", {ball});
    a.Anim("menu/progress/succeed.tca", 140, 24, 3, kDarkGreen, "SUCCESS");
    a.Anim("menu/progress/fail.tca", 140, 24, 3, kRed, "FAILED");
}

// The life-skill windows: the choice window's two backs (equipment, medicines) with the kind,
// level and quality rows; the make window's back with its material, tool and product places and
// its product table; the material compound window's back with its five slots; the bag icons of
// the life-skill products under both of their names (%d for the make window, %06d for the rest).
void LifeSkillWindows(ArtWriter& a) {
    a.Use("menu/lifecs.dat");
    for (const char* name : {"back", "back1"}) {
        const bool medicine = name[4] == '1';
        IndexedImage back = IndexedImage::LabelledBox(240, 210, medicine ? Cube(0, 2, 1) : Cube(1, 1, 2), kGold, "");
        for (int row = 0; row < (medicine ? 2 : 3); ++row) back.Outline(126, 98 + 21 * row, 92, 19, kGrey);
        a.Still(std::string("menu/lifecs/") + name + ".tcb", back);
    }

    a.Use("menu/lifemake.dat");
    IndexedImage make = IndexedImage::LabelledBox(270, 330, Cube(1, 0, 1), kGold, "");
    for (int k = 0; k < 6; ++k) {
        make.Outline(20 + 41 * k, 72, 32, 32, kGrey);
        make.Outline(20 + 41 * k, 150, 32, 32, kGrey);
    }
    make.Outline(18, 282, 34, 34, kGold);
    a.Still("menu/lifemake/back.tcb", make);
    // "<id> <image id> <name>" lines: the materials, the tool, the products and a medicine herb.
    const std::string products =
        "3001 5000 Iron\r\n3002 5010 Coal\r\n3003 6007 Hammer\r\n3010 7000 Iron Blade\r\n"
        "3011 7010 Gem Ring\r\n120 5020 Dew\r\n3004 5030 Root\r\n3020 7020 Tonic Pill\r\n";
    a.Raw("menu/lifemake/product.txt", std::vector<uint8_t>(products.begin(), products.end()));

    a.Use("menu/metcomp.dat");
    IndexedImage met = IndexedImage::LabelledBox(260, 170, Cube(0, 1, 1), kGold, "");
    const int slots[5][2] = {{54, 51}, {19, 87}, {54, 87}, {90, 87}, {54, 123}};
    for (const auto& p : slots) met.Outline(p[0], p[1], 32, 32, kGrey);
    a.Still("menu/metcomp/back.tcb", met);

    a.Use("item/bag.dat");
    const struct { int id; int32_t fill; const char* label; } icons[] = {
        {5000, kGrey, "IRON"}, {5010, kDarkGrey, "COAL"}, {6000, kBrown, "HAMR"}, {7000, kRed, "IBLD"},
        {7010, kGold, "GRNG"}, {5020, kNavy, "DEW"}, {5030, kDarkGreen, "ROOT"}, {7020, kMagenta, "PILL"},
        {151010, kRed, "RUBY"}, {151011, kMagenta, "OPAL"}, {152308, kGrey, "WHET"}, {153924, kOrange, "OIL"},
    };
    for (const auto& icon : icons) {
        char path[32];
        // Six-digit ids have one name.
        for (const char* format : {"item/bag/%06d.tcb", icon.id < 100000 ? "item/bag/%d.tcb" : nullptr}) {
            if (!format) continue;
            std::snprintf(path, sizeof path, format, icon.id);
            a.Still(path, IndexedImage::LabelledBox(32, 32, icon.fill, kWhite, icon.label), 16, 16);
        }
    }
}

// The NPC shop (menu/buy.dat): the ordinary and advanced backs with their grids, the goods and
// pets tab backs, the hot-sale column, the shop keeper with its flower and hand frames, the
// blinking arrow and the shop's button strip; the arrows of menu/share.dat; big pictures of the
// goods the shop scenario sells.
void ShopWindow(ArtWriter& a) {
    a.Use("menu/buy.dat");
    const int32_t back = Cube(1, 1, 0);
    auto grid = [](IndexedImage& img, int x0, int y0, int dx, int dy) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) img.Outline(x0 + dx * c, y0 + dy * r, 36, 36, kGrey);
    };
    // The backs leave room right of the price unit the window writes at x 210 ("Cash" reaches
    // about x 241).
    constexpr int kBackWidth = 262, kFooterWidth = 242;
    auto footer = [](IndexedImage& img, int y0) {
        // Down to the buttons at y 315: the total's row (y 294) stands inside, and the price
        // unit written at x 210 ends inside its right edge.
        img.Outline(10, y0, kFooterWidth, 88, kDarkGrey);
        // The count place, between the arrows (71 and 140) and below the picked name (y 232).
        img.Outline(88, y0 + 24, 52, 18, kGrey);
    };
    IndexedImage ordinary = IndexedImage::LabelledBox(kBackWidth, 350, back, kGold, "");
    ordinary.Outline(62, 8, 114, 22, kGold);
    grid(ordinary, 13, 74, 38, 37);
    footer(ordinary, 226);
    a.Still("menu/buy/newback.tcb", ordinary);
    IndexedImage items = IndexedImage::LabelledBox(kBackWidth, 350, Cube(1, 0, 1), kGold, "");
    items.Outline(62, 8, 114, 22, kGold);
    grid(items, 13, 74, 38, 37);
    footer(items, 226);
    a.Still("menu/buy/buyitems.tcb", items);
    IndexedImage pets = IndexedImage::LabelledBox(kBackWidth, 350, Cube(0, 1, 1), kGold, "");
    pets.Outline(62, 8, 114, 22, kGold);
    pets.Outline(27, 82, 198, 134, kGrey);
    pets.Outline(10, 222, kFooterWidth, 88, kDarkGrey);
    a.Still("menu/buy/buypet.tcb", pets);
    IndexedImage advanced = IndexedImage::LabelledBox(420, 370, Cube(1, 0, 0), kGold, "");
    advanced.Outline(117, 8, 114, 22, kGold);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) advanced.Outline(98 + 38 * c, 58 + 42 * r, 36, 36, kGrey);
    advanced.Outline(10, 230, 250, 92, kDarkGrey);
    a.Still("menu/buy/newback2.tcb", advanced);
    IndexedImage hot = IndexedImage::LabelledBox(62, 300, Cube(2, 1, 0), kOrange, "");
    hot.Text(6, 6, "HOT", kYellow);
    for (int j = 0; j < 5; ++j) hot.Outline(1, 35 + 53 * j, 40, 40, kGrey);
    a.Still("menu/buy/rexiao.tcb", hot);
    // The keeper stands above the window: its body, and flower and hand frames drawn over it.
    IndexedImage keeper = IndexedImage::LabelledBox(120, 118, Cube(3, 2, 1), kWhite, "KEEPER");
    a.Still("menu/buy/cow/cow.tcb", keeper);
    for (int k = 0; k < 2; ++k) {
        IndexedImage flower(120, 118);
        flower.Disc(20 + 8 * k, 22, 9, k == 0 ? kPink : kMagenta);
        a.Still("menu/buy/cow/flower" + std::to_string(k + 1) + ".tcb", flower);
        IndexedImage hand(120, 118);
        hand.FillRect(92, 60 + 10 * k, 18, 12, kOrange);
        a.Still("menu/buy/cow/hand" + std::to_string(k + 1) + ".tcb", hand);
    }
    // The pointer blinks over the left end of the two web-page buttons, where their captions
    // leave room: a small triangle that pulses between two colours.
    std::vector<IndexedImage> arrow;
    for (int k = 0; k < 4; ++k) {
        IndexedImage f(20, 20);
        for (int i = 0; i < 4; ++i) f.FillRect(3 + i, 6 + i, 1, 8 - 2 * i, k % 2 ? kOrange : kYellow);
        arrow.push_back(std::move(f));
    }
    a.Frames("menu/buy/arrowhead.tca", arrow);
    {
        // The mall writes these buttons' captions dark red when normal and orange when hovered
        // or pressed (the current category stays hovered): a light normal face and dark
        // hovered and pressed faces keep each caption readable.
        std::vector<IndexedImage> frames;
        const int32_t fills[4] = {Cube(5, 5, 4), Cube(1, 0, 0), Cube(0, 0, 0), kDarkGrey};
        const int32_t borders[4] = {Cube(3, 1, 0), kYellow, kOrange, kGrey};
        for (int s = 0; s < 4; ++s) {
            IndexedImage img(64, 20, fills[s]);
            img.Outline(0, 0, 64, 20, borders[s], 2);
            frames.push_back(std::move(img));
        }
        a.Frames("menu/buy/button.tca", frames);
    }

    a.Use("menu/share.dat");
    a.Button("menu/share/newleft.tca", 16, 16, "<");
    a.Button("menu/share/newright.tca", 16, 16, ">");

    a.Use("item/big.dat");
    for (int id : {501, 600, 700, 701, 900, 1200}) {
        char path[32];
        std::snprintf(path, sizeof path, "item/big/%06d.tcb", id);
        a.Still(path, IndexedImage::LabelledBox(64, 64, Cube(0, 1, 2), kGold, std::to_string(id)));
    }
}

// A bar gauge: a filled strip with a lighter top line, as the HUD cuts it by width.
IndexedImage Gauge(int w, int h, int32_t fill) {
    IndexedImage img(w, h, fill);
    img.FillRect(0, 0, w, 1, kWhite);
    return img;
}

// A round gauge: a disc of the colour on a transparent square.
IndexedImage Round(int size, int32_t fill) {
    IndexedImage img(size, size);
    img.Disc(size / 2, size / 2, size / 2 - 1, fill);
    return img;
}

// The skill cost table: one "silver,experience" line per skill level, 151 of them.
std::vector<uint8_t> SkillCostText() {
    std::string text;
    for (int level = 0; level < 151; ++level) {
        char line[48];
        std::snprintf(line, sizeof line, "%d,%d\r\n", 50 * (level + 1) * (level + 1), 20 * (level + 1) * (level + 2));
        text += line;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Twelve digit sprites ("+", "-", "0".."9") of one size and style.
std::vector<IndexedImage> DigitFrames(int size, char style) {
    static const int32_t kInk[4] = {kRed, kYellow, kGreen, kCyan};
    std::vector<IndexedImage> frames;
    for (const char* glyph : {"+", "-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        IndexedImage img(size * 2 / 3, size);
        img.CentredText(0, 0, size * 2 / 3, size, glyph, kInk[(style - 'a') & 3], size >= 22 ? 2 : 1);
        frames.push_back(std::move(img));
    }
    return frames;
}

// A minimap picture: grass with a grid and the map's number.
IndexedImage MinimapPicture(int w, int h, int map, int32_t fill) {
    IndexedImage img(w, h, fill);
    for (int x = 0; x < w; x += 40) img.FillRect(x, 0, 1, h, Cube(0, 3, 0));
    for (int y = 0; y < h; y += 40) img.FillRect(0, y, w, 1, Cube(0, 3, 0));
    img.Outline(0, 0, w, h, kWhite, 2);
    // The number small in the top left corner: the minimap shows the part round the hero, under
    // the coordinates and the corner buttons, where a big label would lie under their text.
    img.Text(4, 4, "MAP " + std::to_string(map), kWhite);
    return img;
}

// The minimaps in the maps' packs: map 12 a .tcb picture, map 80 only a .bmp, map 13 only a
// .jpg (its pack holds nothing else), map 14 none. The portraits (menu/pic.dat): big and small
// ones of the bodies 10001 to 10012 and of the NPC images 1 to 3, and the two defaults. The map
// markers' pictures (menu/share.dat): icons 1 to 3 and the default.
void MinimapsAndPortraits(ArtWriter& a) {
    a.Use("map/0012.dat");
    a.Still("map/0012/0012.tcb", MinimapPicture(300, 240, 12, Cube(0, 2, 0)));
    a.Use("map/0080.dat");
    a.Raw("map/0080/0080.bmp", WriteBmp(MinimapPicture(260, 200, 80, Cube(1, 2, 0))));
    a.Use("map/0013.dat");
    a.Raw("map/0013/0013.jpg", WriteJpeg(MinimapPicture(240, 200, 13, Cube(0, 2, 1))));
    // The maps a walk crosses.
    for (const RouteMap& m : kRouteMaps) {
        char pack[24], file[32];
        std::snprintf(pack, sizeof pack, "map/%04d.dat", m.id);
        std::snprintf(file, sizeof file, "map/%04d/%04d.tcb", m.id, m.id);
        a.Use(pack);
        a.Still(file, MinimapPicture(260, 200, m.id, Cube(1, 2, 0)));
    }

    a.Use("menu/pic.dat");
    for (int body = 10001; body <= 10012; ++body) {
        const int32_t fill = Cube(body % 3 + 1, (body / 3) % 3 + 1, 2);
        a.Picture("menu/pic/portrait/big/" + std::to_string(body) + ".tcb", 52, 52, fill, std::to_string(body % 100));
        a.Picture("menu/pic/portrait/Small/" + std::to_string(body) + ".tcb", 26, 26, fill, std::to_string(body % 100));
    }
    for (int npc = 1; npc <= 3; ++npc) {
        char big[64], small[64];
        std::snprintf(big, sizeof big, "menu/pic/portrait/big/npc/%04d.tcb", npc);
        std::snprintf(small, sizeof small, "menu/pic/portrait/Small/npc/%04d.tcb", npc);
        a.Picture(big, 52, 52, Cube(3, 2, 0), "N" + std::to_string(npc));
        a.Picture(small, 26, 26, Cube(3, 2, 0), "N" + std::to_string(npc));
    }
    a.Picture("menu/pic/portrait/big/default.tcb", 52, 52, kDarkGrey, "?");
    a.Picture("menu/pic/portrait/Small/npc/8112.tcb", 26, 26, kDarkGrey, "?");

    a.Use("menu/share.dat");
    const int32_t kMarkerFills[4] = {kRed, kOrange, kMagenta, kPink};
    for (int icon = 0; icon <= 3; ++icon) {
        IndexedImage dot(12, 12);
        dot.Disc(6, 6, 5, kMarkerFills[icon]);
        a.Still(icon == 0 ? std::string("menu/share/npcinmap/def.tcb") : "menu/share/npcinmap/" + std::to_string(icon) + ".tcb",
                dot, 6, 6);
    }
}

// What the game screen loads when it is made: the area target, the HUD gauges and marks, the
// map markers, the effect and digit animations, the eight window skins, the durability
// pictures and the skill cost table.
void GameScreen(ArtWriter& a) {
    // The area target's picture, read while only this pack is open.
    a.Use("share.dat");
    a.Picture("menu/share/block.tcb", 32, 32, kRed, "BLK");

    a.Use("menu/share.dat");
    IndexedImage ring(48, 24);
    ring.Disc(24, 12, 11, EngineRun(kBlack, 96));
    a.Still("menu/share/select2.tcb", ring, 24, 12);
    IndexedImage select(48, 24);
    select.Outline(4, 4, 40, 16, kYellow);
    a.Still("menu/share/select.tcb", select, 24, 12);
    a.Still("menu/share/shadow.tcb", ring, 24, 12);
    // The selection rings: a blue and a red ring round the feet, with the frame number.
    for (const auto& [path, colour] : {std::pair<const char*, int32_t>{"menu/share/sel_blue.tca", kBlue},
                                       std::pair<const char*, int32_t>{"menu/share/sel_red.tca", kRed}}) {
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 3; ++k) {
            IndexedImage f(56, 28);
            f.Outline(0, 2 + k, 56, 24 - 2 * k, colour, 2);
            f.Text(25, 10, std::to_string(k), colour);
            frames.push_back(std::move(f));
        }
        a.Frames(path, frames, 28, 14);
    }
    a.Anim("menu/share/mousetrack.tca", 16, 16, 4, kTransparent, "");
    a.Picture("menu/share/attreg.tcb", 64, 32, kTransparent, "", kRed);
    // The head bars: a 40-pixel bar (blood1, blood3; the ring gauge's magic) and the one-pixel
    // column that covers each empty column of it (blood2, blood4, magic2), solid colours.
    a.Picture("menu/share/magic.tcb", 40, 3, kBlue, "", kBlue);
    a.Picture("menu/share/magic2.tcb", 1, 3, kDarkGrey, "", kDarkGrey);
    for (int i = 1; i <= 4; ++i) {
        const int32_t colour = i % 2 ? kRed : kDarkGrey;
        a.Picture("menu/share/blood" + std::to_string(i) + ".tcb", i % 2 ? 40 : 1, 5, colour, "", colour);
    }
    a.Picture("menu/share/mark132.tcb", 16, 14, kGold, "", kRed);
    for (char style : {'a', 'b', 'c', 'd'})
        for (int size : {18, 20, 22, 24}) {
            char path[40];
            std::snprintf(path, sizeof path, "menu/share/num%d%c.tca", size, style);
            a.Frames(path, DigitFrames(size, style));
        }
    a.Anim("menu/share/expadd.tca", 40, 16, 4, kTransparent, "EXP");
    a.Anim("menu/share/lvup.tca", 48, 48, 6, kGold, "UP");
    a.Anim("menu/share/dodge.tca", 40, 16, 4, kTransparent, "MISS");
    a.Anim("menu/share/magicsel.tca", 32, 32, 4, kTransparent, "");
    const struct { const char* path; int32_t fill; } rounds[4] = {
        {"menu/share/goldround.tca.tca", kGold}, {"menu/share/blueround.tca", kBlue},
        {"menu/share/greenround.tca", kGreen}, {"menu/share/purpleround.tca", kMagenta}};
    for (const auto& r : rounds) {
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 4; ++k) {
            IndexedImage img(40, 40);
            img.Disc(20, 20, 18 - 2 * k, r.fill);
            frames.push_back(std::move(img));
        }
        a.Frames(r.path, frames);
    }
    // Eight window skins of five pieces each, told apart by their colour.
    for (int skin = 0; skin < 8; ++skin) {
        const int32_t fill = Cube(skin % 3, skin / 3 % 3, 2);
        const std::string dir = "menu/share/" + std::to_string(skin) + "/";
        a.Picture(dir + "back.tcb", 32, 32, fill, "");
        a.Picture(dir + "left.tcb", 8, 32, fill, "");
        a.Picture(dir + "right.tcb", 8, 32, fill, "");
        a.Picture(dir + "oth1.tcb", 16, 16, fill, "S" + std::to_string(skin));
        a.Picture(dir + "oth2.tcb", 16, 16, fill, "");
    }

    a.Use("menu/main.dat");
    a.Raw("menu/main/cashexp.biao", SkillCostText());
    IndexedImage blind(400, 400, kBlack);
    blind.Disc(200, 200, 120, kTransparent);
    a.Still("menu/main/tcbLMapBlind.tcb", blind);
    a.Picture("menu/main/blindarea.tcb", 64, 64, kDarkGrey, "");
    a.Background("menu/main/hero_hp.tga", Gauge(120, 10, kRed));
    a.Background("menu/main/hero_mp.tga", Gauge(120, 10, kBlue));
    a.Background("menu/main/hero_exp.tga", Gauge(200, 6, kYellow));
    a.Background("menu/main/team_hp.tga", Gauge(60, 6, kRed));
    a.Background("menu/main/team_mp.tga", Gauge(60, 6, kBlue));
    a.Background("menu/main/lock_person_hp.tga", Gauge(96, 8, kOrange));  // at (366, 20), inside the panel
    a.Background("menu/main/maskround.tga", Round(120, kWhite));
    a.Background("menu/main/yuanqiback.tga", Round(40, kDarkGrey));
    a.Background("menu/main/team_r_hp.TGA", Round(28, kPink));
    a.Background("menu/main/mp.tga", Round(40, kBlue));
    a.Background("menu/main/pet_hp.TGA", Gauge(60, 6, kRed));
    a.Background("menu/main/my_pet_r_hp.TGA", Round(30, kRed));
    a.Background("menu/main/my_pet__r_mp.TGA", Round(30, kBlue));
    a.Background("menu/main/my_pet_exp.TGA", Gauge(60, 4, kYellow));
    a.Background("menu/main/my_pet_zc.TGA", Gauge(60, 4, kGreen));
    for (const char* level : {"01", "03", "09", "27"})
        a.Picture(std::string("menu/main/level") + level + ".tcb", 16, 16, kGold, level);
    // The chat channel menu's mark of the entry under the pointer, as wide as the menu inside
    // its frame (menu/main/blue/channelframe.tcb: 84 x 96 at (41, 462), so that the widest
    // caption from x 52 and the fifth entry's foot at y 555 lie inside it).
    a.Picture("menu/main/channel_sel.tcb", 76, 16, Cube(0, 2, 4), "", kYellow);
    IndexedImage critical(40, 16);
    critical.CentredText(0, 0, 40, 16, "CRIT", kRed);
    a.Still("menu/main/critical.tcb", critical);
    // Map and travel-map marks.
    const char* const marks[] = {"left", "right", "yellow", "pink", "matepos", "matepos2", "matepetpos", "npcpos",
                                 "jmppos", "mypetpos", "rosecolour", "orgpos1", "orgpos2"};
    const int32_t markFills[] = {kCyan, kCyan, kYellow, kPink, kGreen, kGreen, kDarkGreen, kYellow,
                                 kCyan, kPink, kOrange, kMagenta, kMagenta};
    for (size_t i = 0; i < std::size(marks); ++i) {
        IndexedImage dot(8, 8);
        dot.Disc(4, 4, 3, markFills[i]);
        a.Still(std::string("menu/main/map/") + marks[i] + ".tcb", dot, 4, 4);
    }
    for (int i = 1; i <= 16; ++i) {
        IndexedImage dot(10, 10);
        dot.Disc(5, 5, 4, Cube(i % 6, 5 - i % 6, 1));
        a.Still("menu/main/map/npcpos_" + std::to_string(i) + ".tcb", dot, 5, 5);
    }
    a.Anim("menu/main/map/heropos.tca", 10, 10, 2, kWhite, "");
    a.Anim("menu/main/map/yunbiaonpc.tca", 10, 10, 2, kOrange, "");
    a.Picture("menu/main/leadermark.tcb", 12, 12, kGold, "L");
    for (int i = 0; i <= 4; ++i)
        a.Picture("menu/main/occupation/big/" + std::to_string(i) + ".tcb", 24, 24, Cube(1, 2, i), std::to_string(i));
    for (const char* corner : {"b_l_t", "b_r_t", "b_l_b", "b_r_b"}) {
        IndexedImage c(12, 12);
        c.Outline(0, 0, 12, 12, kGold, 2);
        a.Still(std::string("menu/main/map/") + corner + ".tcb", c);
    }

    // The durability warnings: yellow and red pictures of the four equipment groups.
    a.Use("menu/zhuangbeinaijiu.dat");
    for (const char* group : {"yi", "jie", "fu", "jian"}) {
        a.Picture(std::string("menu/zhuangbeinaijiu/huang") + group + ".tcb", 24, 32, kYellow, group);
        a.Picture(std::string("menu/zhuangbeinaijiu/hong") + group + ".tcb", 24, 32, kRed, group);
    }

    // The perform animations the game screen keeps at hand.
    a.Use("perform.dat");
    a.Anim("perform/829046.tca", 32, 32, 4, kTransparent, "SHINE");
    a.Anim("perform/829047.tca", 32, 32, 4, kTransparent, "GLOW");
    for (int i = 0; i <= 10; ++i) a.Anim("perform/" + std::to_string(820007 + i) + ".tca", 32, 32, 3, kTransparent, "FX");
}

// The skill window's three page backs and the learn window (menu/skill.dat), the shared list
// pieces, and the skill icons (menu/pic.dat): plain boxes with the regions the windows use.
void SkillWindows(ArtWriter& a) {
    a.Use("menu/skill.dat");
    const int32_t back = Cube(0, 1, 1);
    const char* const pages[3] = {"skillback", "assistantback", "lifeback"};
    for (int p = 0; p < 3; ++p) {
        // No title of its own: the window writes its title over the top of the back.
        IndexedImage page = IndexedImage::LabelledBox(262, 480, back, kGold, "");
        // Tabs tall enough for the captions the window writes at y 54.
        for (int t = 0; t < 3; ++t) page.Outline(28 + 45 * t, 49, 44, 20, t == p ? kYellow : kGrey);
        page.Outline(26, 78, 186, 8 * 17 + 2, kGrey);
        page.Outline(18, 226, 226, 150, kDarkGrey);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c) page.Outline(24 + 38 * c - 1, 388 + 38 * r - 1, 35, 35, kGrey);
        a.Still("menu/skill/" + std::string(pages[p]) + ".tcb", page);
    }
    IndexedImage learn = IndexedImage::LabelledBox(262, 480, back, kGold, "");
    learn.Text(90, 30, "LEARN", kGold);
    learn.Outline(26, 78, 210, 7 * 20 + 2, kGrey);
    learn.Outline(18, 226, 226, 60, kDarkGrey);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) learn.Outline(24 + 38 * c - 1, 388 + 38 * r - 1, 35, 35, kGrey);
    a.Still("menu/skill/learnback.tcb", learn);

    a.Use("menu/share.dat");
    IndexedImage bar(60, 7, kDarkGreen);
    bar.FillRect(0, 0, 60, 7, kGreen);
    a.Frames("menu/share/SkLine1.tca", {bar});
    IndexedImage row(30, 16, kTransparent);
    row.Outline(0, 0, 30, 16, kDarkGrey);
    a.Still("menu/share/org_sk/jnback.tcb", row);

    a.Use("menu/pic.dat");
    const struct { int id; int32_t fill; const char* label; } icons[] = {
        {2101, kRed, "SLSH"}, {2102, kOrange, "STAB"}, {2103, kMagenta, "WHRL"}, {2104, kBrown, "ROAR"},
        {2201, kBlue, "FIRE"}, {2202, kCyan, "ICE"}, {5114, kNavy, "AIM"}, {570101, kDarkGreen, "HERB"},
        {570110, kGold, "MINE"}, {570010, kGreen, "FISH"}, {570020, kPink, "COOK"},
    };
    for (const auto& icon : icons) {
        char path[32];
        std::snprintf(path, sizeof path, "menu/pic/%d.tcb", icon.id);   // %04d of a life id reads the same
        a.Still(path, IndexedImage::LabelledBox(33, 33, icon.fill, kWhite, icon.label));
    }
}

// The pet quality window (menu/PetQuality.dat: its back with the two rows of five skill cells),
// the pet card's back (menu/exchange.dat) and the pet skills' portraits 10001 and 10002
// (menu/pic.dat, 34 x 34; other pet skills fall back to menu/pic/01.tcb).
void PetWindows(ArtWriter& a) {
    a.Use("menu/PetQuality.dat");
    IndexedImage quality = IndexedImage::LabelledBox(252, 345, Cube(0, 1, 1), kGold, "");
    quality.Outline(10, 50, 232, 84, kDarkGrey);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) quality.Outline(21 + 44 * c - 1, 258 + 38 * r - 1, 36, 36, kGrey);
    a.Still("menu/PetQuality/back.tcb", quality);
    a.Use("menu/exchange.dat");
    IndexedImage card = IndexedImage::LabelledBox(240, 345, Cube(1, 1, 0), kGold, "");
    card.Outline(14, 56, 212, 160, kDarkGrey);
    card.Outline(14, 218, 212, 96, kDarkGrey);
    a.Still("menu/exchange/petexchangeback.tcb", card);
    a.Use("menu/pic.dat");
    a.Still("menu/pic/petperform/10001.tcb", IndexedImage::LabelledBox(34, 34, kRed, kWhite, "BITE"));
    a.Still("menu/pic/petperform/10002.tcb", IndexedImage::LabelledBox(34, 34, kBlue, kWhite, "HOWL"));
}

// A selection marker: a yellow square frame of `size` pixels that pulses between two frames.
void SelectionMarker(ArtWriter& a, const std::string& path, int size) {
    std::vector<IndexedImage> marker;
    for (int k = 0; k < 2; ++k) {
        IndexedImage f(size, size, kTransparent);
        f.Outline(k, k, size - 2 * k, size - 2 * k, kYellow, 2);
        marker.push_back(std::move(f));
    }
    a.Frames(path, marker);
}

// The pet command bar (menu/petcmd.dat): the command, mode and blank buttons (33 x 33), the
// selection marker, the hide and show toggles and the 36-pixel cell background; and the
// performable skills' icons (menu/pic.dat) that the scenarios' pets know.
void PetCommandBar(ArtWriter& a) {
    a.Use("menu/petcmd.dat");
    const struct { const char* name; const char* label; int32_t fill; } buttons[] = {
        {"attack", "ATK", Cube(4, 0, 0)}, {"follow", "FOL", Cube(0, 3, 0)}, {"wait", "WAIT", Cube(0, 1, 3)},
        {"attmode", "A", Cube(3, 1, 0)},  {"defmode", "D", Cube(0, 2, 3)},  {"pasmode", "P", Cube(2, 2, 2)},
    };
    for (const auto& b : buttons) a.Button(std::string("menu/petcmd/") + b.name + ".tca", 33, 33, b.label, b.fill);
    a.Button("menu/petcmd/blank.tca", 33, 33, "", Cube(1, 1, 1));
    SelectionMarker(a, "menu/petcmd/sel.tca", 33);
    a.Button("menu/petcmd/hide.tca", 16, 10, "v", Cube(1, 1, 2));
    a.Button("menu/petcmd/show.tca", 16, 10, "^", Cube(1, 1, 2));
    IndexedImage cell(36, 35, Cube(1, 1, 1));
    cell.Outline(0, 0, 36, 35, kGrey);
    a.Still("menu/petcmd/back0.tcb", cell);
    a.Use("menu/pic.dat");
    const struct { int id; int32_t fill; const char* label; } skills[] = {
        {580016, kOrange, "ROAR"}, {581020, kRed, "BITE"}, {580020, kBrown, "QUAK"},
    };
    for (const auto& s : skills)
        a.Still("menu/pic/petperform/" + std::to_string(s.id) + ".tcb", IndexedImage::LabelledBox(33, 33, s.fill, kWhite, s.label));
}

// The pet capture window (menu/catchpet.dat): the bar's three backs and the back after the
// throw, each with the capture area outlined, and the success and failure animations.
void CatchPetWindow(ArtWriter& a) {
    a.Use("menu/catchpet.dat");
    for (int i = 1; i <= 4; ++i) {
        IndexedImage back = IndexedImage::LabelledBox(200, 160, Cube(1, 1, 2), kGold, "");
        back.Outline(19, 49, 80, 62, i == 4 ? kGrey : kYellow);
        for (int k = 0; k < 3; ++k) back.FillRect(110 + 28 * k, 70, 24, 20, k == i - 1 ? kYellow : kDarkGrey);
        a.Still("menu/catchpet/back" + std::to_string(i) + ".tcb", back);
    }
    a.Anim("menu/catchpet/good.tca", 60, 40, 3, Cube(0, 4, 0), "GOOD");
    a.Anim("menu/catchpet/bad.tca", 60, 40, 3, Cube(4, 0, 0), "BAD");
}

// The pet compound window (menu/petcompound.dat): the item-and-pet back and the two-pet back
// with their tab strip and list places, the fuse and cancel buttons and the lists' arrows.
void PetCompoundWindow(ArtWriter& a) {
    a.Use("menu/petcompound.dat");
    for (int tab = 0; tab < 2; ++tab) {
        IndexedImage back = IndexedImage::LabelledBox(200, 145, Cube(3, 3, 2), kGold, "");
        back.FillRect(52, 11, 50, 11, tab == 0 ? Cube(5, 4, 2) : Cube(2, 2, 1));
        back.FillRect(105, 11, 44, 11, tab == 1 ? Cube(5, 4, 2) : Cube(2, 2, 1));
        back.Text(56, 13, "ITEM", kBlack);
        back.Text(109, 13, "PETS", kBlack);
        back.Outline(21, 65, 62, 47, kDarkGrey);
        if (tab == 1)
            back.Outline(104, 65, 62, 47, kDarkGrey);
        else
            back.Outline(128, 70, 36, 36, kDarkGrey);
        a.Still(tab == 0 ? "menu/petcompound/proficiencyback.tcb" : "menu/petcompound/compoundback.tcb", back);
    }
    a.Button("menu/petcompound/compound.tca", 50, 18, "FUSE");
    a.Button("menu/petcompound/cancel.tca", 50, 18, "CANCEL");
    a.Button("menu/petcompound/upbutton.tca", 12, 12, "^");
    a.Button("menu/petcompound/downbutton.tca", 12, 12, "v");
}

// The treasure box (menu/ark.dat): three kinds of box in six frames that open wider, drawn
// where the key is dropped (64, 89 into the window); the roulette's back with its eight cells;
// the three lights; the red and blue sparks; the cell highlight and the play button. The
// shop lists' buttons (menu/buy.dat, menu/sell.dat) follow.
void TreasureBox(ArtWriter& a) {
    a.Use("menu/ark.dat");
    const char* kinds[3] = {"rosewood", "bronze", "purplegold"};
    const int32_t wood[3] = {Cube(2, 1, 0), Cube(4, 2, 1), Cube(3, 1, 4)};
    for (int k = 0; k < 3; ++k)
        for (int f = 1; f <= 6; ++f) {
            IndexedImage box(220, 210);
            const int lid = 20 * (f - 1);
            box.FillRect(10, 90, 200, 110, wood[k]);
            box.Outline(10, 90, 200, 110, kGold, 2);
            box.FillRect(10, 60 - lid / 2, 200, 30, wood[k]);
            box.Outline(10, 60 - lid / 2, 200, 30, kGold, 2);
            box.FillRect(100, 120, 20, 24, kGold);
            box.Text(16, 180, std::string(kinds[k]) + " " + std::to_string(f), kWhite);
            a.Still(std::string("menu/ark/") + kinds[k] + "/" + std::to_string(f) + ".tcb", box, -64, -89);
        }
    IndexedImage back = IndexedImage::LabelledBox(156, 158, Cube(1, 0, 1), kGold, "");
    const int cellX[8] = {20, 62, 104, 104, 104, 62, 20, 20}, cellY[8] = {21, 21, 21, 63, 105, 105, 105, 63};
    for (int c = 0; c < 8; ++c) back.Outline(cellX[c] - 1, cellY[c] - 1, 34, 34, kGrey);
    a.Still("menu/ark/PlayBack.tcb", back);
    for (int l = 1; l <= 3; ++l) {
        IndexedImage light(220, 210);
        light.Disc(110, 90, 30 + 15 * l, l == 3 ? kYellow : l == 2 ? kGold : kOrange);
        a.Still("menu/ark/light/" + std::to_string(l) + ".tcb", light, -64, -89);
    }
    for (int fire = 0; fire < 2; ++fire) {
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 3; ++k) {
            IndexedImage f(8, 8);
            f.Disc(4, 4, 2 + k / 2, fire == 0 ? kRed : kCyan);
            frames.push_back(std::move(f));
        }
        a.Frames(fire == 0 ? "menu/ark/redfire.tca" : "menu/ark/bluefire.tca", frames);
    }
    std::vector<IndexedImage> sel;
    for (int k = 0; k < 3; ++k) {
        IndexedImage f(42, 42);
        f.Outline(0, 0, 42, 42, k == 1 ? kWhite : kYellow, 3);
        sel.push_back(std::move(f));
    }
    a.Frames("menu/ark/sel.tca", sel);
    a.Button("menu/ark/btnPlay.tca", 40, 40, "PLAY", Cube(0, 2, 0));

    a.Use("menu/buy.dat");
    a.Button("menu/buy/undo.tca", 30, 14, "UNDO");
    a.Button("menu/buy/ADD.TCA", 12, 12, "+");
    a.Button("menu/buy/sub.tca", 12, 12, "-");
    a.Use("menu/sell.dat");
    a.Button("menu/sell/undo.tca", 30, 14, "UNDO");
}

// The tutorial guide (menu/tutorial.dat): the figure's thirteen animations, the balloon and its
// buttons, the history window's back and buttons; the GM help window's four backs
// (menu/gmhelp.dat); the sect hall's five tab backs (menu/toffhall.dat).
void TutorialAndHelpWindows(ArtWriter& a) {
    a.Use("menu/tutorial.dat");
    for (int k = 0; k <= 12; ++k) {
        std::vector<IndexedImage> frames;
        for (int f = 0; f < 2; ++f) {
            IndexedImage img(34, 46);
            img.Disc(17, 10, 8, kPink);                          // the head
            img.FillRect(8, 19, 18, 22, Cube(1, 2, 5));          // the robe
            img.FillRect(f ? 2 : 26, 22, 6, 4, kPink);            // a waving hand
            img.Text(11, 29, k < 10 ? "0" + std::to_string(k) : std::to_string(k), kWhite);
            frames.push_back(std::move(img));
        }
        char path[40];
        std::snprintf(path, sizeof path, "menu/tutorial/sprite/%02d.tca", k);
        a.Frames(path, frames);
    }
    IndexedImage balloon(190, 120);
    balloon.FillRect(0, 0, 190, 112, Cube(5, 5, 4));
    balloon.Outline(0, 0, 190, 112, kGold, 2);
    for (int k = 0; k < 8; ++k) balloon.FillRect(160 + k, 112 + k, 8 - k, 1, Cube(5, 5, 4));
    a.Still("menu/tutorial/say/back.tcb", balloon);
    a.Still("menu/tutorial/say/left.tcb", IndexedImage(8, 8));
    a.Still("menu/tutorial/say/right.tcb", IndexedImage(8, 8));
    a.Button("menu/tutorial/say/leftbtn.tca", 16, 14, "<");
    a.Button("menu/tutorial/say/rightbtn.tca", 16, 14, ">");
    a.Button("menu/tutorial/say/closebtn.tca", 14, 14, "X", kRed);
    IndexedImage history = IndexedImage::LabelledBox(300, 230, Cube(1, 1, 2), kGold, "");
    history.Outline(14, 53, 260, 119, kGrey);
    history.Outline(30, 27, 140, 20, kDarkGrey);
    a.Still("menu/tutorial/history/back.tcb", history);
    a.Button("menu/tutorial/history/up.tca", 40, 16, "UP");
    a.Button("menu/tutorial/history/down.tca", 40, 16, "DOWN");
    a.Button("menu/tutorial/history/closebtn.tca", 50, 16, "CLOSE");

    a.Use("menu/gmhelp.dat");
    for (int k = 1; k <= 4; ++k) {
        IndexedImage back = IndexedImage::LabelledBox(430, 350, Cube(0, 1, 2), kGold, "");
        for (int c = 0; c < 4; ++c) back.FillRect(84 + 66 * c, 47, 62, 17, c == k - 1 ? Cube(2, 3, 4) : Cube(0, 1, 3));
        back.Outline(24, 73, 374, 232, kGrey);
        a.Still("menu/gmhelp/back" + std::to_string(k) + ".tcb", back);
    }

    a.Use("menu/toffhall.dat");
    for (int k = 0; k < 5; ++k) {
        IndexedImage back = IndexedImage::LabelledBox(360, 290, Cube(4, 4, 3), kGold, "");
        for (int t = 0; t < 5; ++t) back.FillRect(18 + 65 * t, 28, 62, 15, t == k ? Cube(5, 4, 2) : Cube(3, 3, 2));
        back.Outline(12, 66, 336, 160, kBrown);
        back.Outline(12, 230, 336, 44, kBrown);
        a.Still("menu/toffhall/back" + std::to_string(k) + ".tcb", back);
    }
}

// The person window (menu/person.dat): the status page's back with its regions (tabs, cells
// around the figure, attribute rows, signature box), the pet and organisation backs, the
// small buttons, and the pet marker and the apply buttons' glow (menu/newplayer.dat).
void PersonWindow(ArtWriter& a) {
    a.Use("menu/person.dat");
    const int32_t back = Cube(1, 0, 1);
    IndexedImage status = IndexedImage::LabelledBox(310, 480, back, kGold, "");
    for (int t = 0; t < 3; ++t) status.Outline(31 + 45 * t, 49, 44, 16, kGrey);
    const int cellX[12] = {136, 79, 22, 22, 22, 79, 41, 117, 136, 117, 41, 136};
    const int cellY[12] = {148, 72, 110, 148, 186, 224, 224, 224, 110, 72, 72, 186};
    for (int k = 0; k < 12; ++k) status.Outline(cellX[k], cellY[k], 40, 40, kGrey);
    status.FillRect(62, 110, 66, 101, Cube(0, 0, 1));
    for (int y : {104, 128, 152, 176, 199}) status.Outline(188, y - 2, 116, 20, kDarkGrey);
    status.Outline(16, 272, 140, 176, kDarkGrey);
    status.Outline(162, 266, 140, 116, kDarkGrey);
    status.Outline(180, 385, 101, 40, kGrey);
    status.Outline(188, 72, 110, 18, kDarkGrey);
    a.Still("menu/person/back.tcb", status);
    IndexedImage pets = IndexedImage::LabelledBox(310, 480, back, kGold, "");
    pets.Outline(18, 112, 90, 110, kGrey);
    pets.Text(120, 240, "PETS", kGrey);
    a.Still("menu/person/petback.tcb", pets);
    for (int i = 1; i <= 3; ++i) {
        // The organisation page of sub-page i: the header box, the three sub-page tabs (the
        // current one lit) and the list or note box with its scroll track.
        IndexedImage org = IndexedImage::LabelledBox(310, 480, back, kGold, "");
        org.Outline(12, 88, 286, 190, kDarkGrey);
        const int tabLeft[3] = {30, 96, 162}, tabRight[3] = {94, 160, 226};
        for (int t = 0; t < 3; ++t)
            org.FillRect(tabLeft[t], 290, tabRight[t] - tabLeft[t] + 1, 18, t == i - 1 ? Cube(2, 1, 2) : Cube(1, 1, 1));
        org.Outline(16, 308, 266, 136, kGrey);
        org.Outline(284, 308, 10, 136, kDarkGrey);
        a.Still("menu/person/orgback" + std::to_string(i) + ".tcb", org);
    }
    a.Button("menu/person/add.tca", 16, 16, "+");
    a.Button("menu/person/sub.tca", 16, 16, "-");
    a.Button("menu/person/left.tca", 18, 16, "<");
    a.Button("menu/person/right.tca", 18, 16, ">");
    a.Button("menu/person/showtitle.tca", 18, 16, "v");
    a.Use("menu/newplayer.dat");
    a.Picture("menu/newplayer/baobao_sign.tcb", 16, 16, kGold, "*");
    std::vector<IndexedImage> glow;
    for (int k = 0; k < 4; ++k) {
        IndexedImage f(72, 30);
        f.Outline(k, k, 72 - 2 * k, 30 - 2 * k, k % 2 ? kYellow : kGold, 2);
        glow.push_back(std::move(f));
    }
    a.Frames("menu/newplayer/button_special.tca", glow);
    a.Use("menu/share.dat");
    a.Button("menu/share/new_8_button.tca", 90, 22, "");
    PetWindows(a);
}

// The look window (menu/look.dat) with its twelve cells around the figure's place, the steal
// window (menu/steal.dat) with its eight side cells and its grid of 24, the shared selection box,
// and the hair change window (menu/HairChange.dat) with its head picture's and figure's places.
void LookStealHairWindows(ArtWriter& a) {
    a.Use("menu/look.dat");
    IndexedImage look = IndexedImage::LabelledBox(260, 260, Cube(0, 1, 1), kGold, "");
    const int lookX[12] = {20, 20, 20, 58, 98, 138, 218, 218, 218, 178, 20, 218};
    const int lookY[12] = {93, 132, 171, 209, 209, 209, 93, 132, 171, 209, 209, 209};
    for (int c = 0; c < 12; ++c) look.Outline(lookX[c], lookY[c], 40, 40, kGrey);
    look.Outline(66, 78, 134, 124, kDarkGrey);
    a.Still("menu/look/back.tcb", look);
    a.Button("menu/look/left.tca", 16, 16, "<");
    a.Button("menu/look/right.tca", 16, 16, ">");

    a.Use("menu/steal.dat");
    IndexedImage steal = IndexedImage::LabelledBox(252, 390, Cube(1, 0, 0), kGold, "");
    const int sideX[8] = {18, 18, 18, 18, 201, 201, 201, 201}, sideY[8] = {37, 73, 109, 145, 37, 73, 109, 145};
    for (int c = 0; c < 8; ++c) steal.Outline(sideX[c], sideY[c], 34, 34, kGrey);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) steal.Outline(18 + 36 * c, 224 + 38 * r, 34, 34, kGrey);
    a.Still("menu/steal/back.tcb", steal);
    a.Button("menu/steal/close.tca", 16, 16, "X", kRed);
    a.Button("menu/steal/help.tca", 16, 16, "?");
    a.Button("menu/steal/left.tca", 14, 14, "<");
    a.Button("menu/steal/right.tca", 14, 14, ">");
    a.Use("menu/share.dat");
    IndexedImage sel(34, 34);
    sel.Outline(0, 0, 34, 34, kYellow, 2);
    a.Still("menu/share/selbox.tcb", sel);

    a.Use("menu/HairChange.dat");
    IndexedImage hair = IndexedImage::LabelledBox(350, 300, Cube(0, 0, 1), kGold, "");
    hair.Outline(44, 53, 44, 44, kGrey);
    hair.Outline(196, 60, 104, 150, kDarkGrey);
    hair.Text(20, 130, "HEAD", kGrey);
    hair.Text(20, 163, "HAIR", kGrey);
    a.Still("menu/HairChange/back.tcb", hair);
    a.Button("menu/HairChange/cancel.tca", 50, 18, "CANCEL");
    a.Button("menu/HairChange/save.tca", 50, 18, "SAVE");
    a.Button("menu/HairChange/left.tca", 16, 16, "<");
    a.Button("menu/HairChange/Right.tca", 16, 16, ">");
    a.Button("menu/HairChange/close.tca", 16, 16, "X", kRed);

    // Big pictures of the equipment the look scenario shows.
    a.Use("item/big.dat");
    for (int id : {810, 820, 830}) {
        char path[32];
        std::snprintf(path, sizeof path, "item/big/%06d.tcb", id);
        a.Still(path, IndexedImage::LabelledBox(64, 64, Cube(2, 1, 0), kGold, std::to_string(id)));
    }
}

// The HUD's controls and pictures (menu/main.dat under "blue"), the new-player hint panels and
// the settings window (menu/setting.dat).
void Hud(ArtWriter& a) {
    a.Use("menu/main.dat");
    static const char* const kRows[11][2] = {{"prop", "ATTR"}, {"item", "BAG"},  {"skill", "SKIL"}, {"pet", "PET"},
                                             {"quest", "QUST"}, {"friend", "FRND"}, {"team", "TEAM"}, {"org", "ORG"},
                                             {"shop", "SHOP"}, {"help", "HELP"}, {"dictionary", "DICT"}};
    for (const auto& row : kRows)
        for (int k = 1; k <= 2; ++k)
            a.Picture(std::string("menu/main/blue/") + row[0] + "/" + std::to_string(k) + ".tcb", 40, 28,
                      k == 1 ? Cube(0, 1, 3) : Cube(1, 2, 4), row[1], k == 1 ? kWhite : kYellow);
    for (const char* tip : {"exp_tip", "point_tip"})
        for (int k = 1; k <= 2; ++k)
            a.Picture(std::string("menu/main/blue/") + tip + "/" + std::to_string(k) + ".tcb", 44, 26,
                      k == 1 ? kGold : kOrange, tip[0] == 'e' ? "EXP!" : "PTS!");
    a.Button("menu/main/blue/up2.tca", 16, 14, "^");
    a.Button("menu/main/blue/down2.tca", 16, 14, "v");
    a.Button("menu/main/blue/up.tca", 20, 22, "U");
    a.Button("menu/main/blue/down.tca", 20, 22, "D");
    a.Button("menu/main/blue/hide.tca", 20, 22, ">");
    a.Button("menu/main/blue/show.tca", 20, 22, "<");
    a.Button("menu/main/blue/btnchannel.tca", 28, 18, "CH");
    a.Button("menu/main/blue/btnchannelchange.tca", 38, 18, "");
    a.Button("menu/main/blue/mapbtnup.tca", 16, 16, "-");
    a.Button("menu/main/blue/mapbtndown.tca", 16, 16, "+");
    a.Button("menu/main/blue/task_log.tca", 20, 16, "TL");
    a.Button("menu/main/blue/hideplayer.tca", 20, 16, "HP");
    a.Button("menu/main/blue/showplayer.tca", 20, 16, "SP");
    a.Button("menu/main/blue/showpetex.tca", 18, 16, "+");
    a.Button("menu/main/blue/hidepetex.tca", 18, 16, "-");
    a.Button("menu/main/blue/worldmap.tca", 28, 20, "WM");
    a.Button("menu/main/blue/hide_team_status.tca", 12, 12, "-");
    a.Button("menu/main/blue/show_team_status.tca", 12, 12, "+");
    a.Button("menu/main/gm.tca", 20, 16, "GM");
    a.Button("menu/main/findnpc.tca", 20, 16, "NP");
    a.Button("menu/main/mail.tca", 12, 19, "M", kGold);
    a.Anim("menu/main/openbook.tca", 40, 40, 2, kGold, "BK");
    static const struct {
        const char* file;
        int w, h;
        int32_t fill;
        const char* label;
    } kPictures[] = {
        // The status frames carry no label: the names, bars and numbers lie on them.
        {"1_0", 800, 56, Cube(0, 0, 1), ""},        {"hero_status", 160, 64, Cube(0, 1, 2), ""},
        {"shine_point", 12, 12, kYellow, ""},
        // The target's panel at (357, 0) ends left of the clock at x 468.
        {"lock_status", 110, 30, Cube(1, 0, 1), ""}, {"lock_npc_status", 110, 30, Cube(1, 1, 0), ""},
        {"team_status", 100, 30, Cube(0, 1, 1), ""}, {"team_status2", 100, 30, Cube(0, 2, 1), ""},
        {"team_pet_status", 80, 20, Cube(0, 1, 0), "PET"},  {"my_pet_status_open", 90, 60, Cube(1, 1, 2), "PET"},
        {"my_pet_status_close", 90, 30, Cube(1, 1, 2), "PET"}, {"channelframe", 84, 96, Cube(0, 0, 2), ""},
    };
    for (const auto& p : kPictures) {
        IndexedImage picture = IndexedImage::LabelledBox(p.w, p.h, p.fill, kWhite, p.label);
        // The hot-key panel (drawn at 368, 534) is open at the top where the pet command bar's
        // show button stands once the bar has slid down behind the panel (408-423, 537-546).
        // The panel's edge runs round the opening, so that the top edge is whole.
        if (std::string(p.file) == "1_0") {
            picture.FillRect(38, 0, 20, 14, kTransparent);
            picture.FillRect(36, 0, 2, 16, kWhite);
            picture.FillRect(58, 0, 2, 16, kWhite);
            picture.FillRect(36, 14, 24, 2, kWhite);
        }
        a.Still(std::string("menu/main/blue/") + p.file + ".tcb", picture);
    }
    // The chat line frame (inactive and active), drawn at (23, 563): round the private-target
    // box's hint (31, 568), the channel button (69, 568) and the chat line's 254 x 16 box at
    // (99, 570), which it outlines.
    for (const auto& [file, fill] : {std::pair<const char*, int32_t>{"n_act_chat", Cube(0, 0, 2)}, {"act_chat", Cube(0, 1, 3)}}) {
        IndexedImage frame = IndexedImage::LabelledBox(334, 26, fill, kWhite, "");
        frame.Outline(99 - 23 - 1, 570 - 563 - 1, 256, 18, kGrey);
        a.Still(std::string("menu/main/blue/") + file + ".tcb", frame);
    }
    // The minimap's ring and frame are open in the middle: the round minimap shows through.
    IndexedImage circle(128, 128);
    circle.Disc(64, 64, 63, kDarkGreen);
    circle.Disc(64, 64, 59, kTransparent);
    a.Still("menu/main/map/blue/mapcircle.tcb", circle);
    IndexedImage mapFrame(118, 150);
    mapFrame.Outline(0, 0, 118, 150, kGrey, 2);
    a.Still("menu/main/map/blue/mapframe.tcb", mapFrame);
    IndexedImage expFrame(200, 10);
    expFrame.Outline(0, 0, 200, 10, kDarkGrey);
    a.Still("menu/main/blue/hero_exp_status.tcb", expFrame);

    a.Use("menu/newplayer.dat");
    a.Anim("menu/newplayer/space.tca", 160, 60, 2, Cube(0, 1, 3), "SPACE");
    a.Anim("menu/newplayer/fight.tca", 160, 60, 2, Cube(2, 0, 0), "FIGHT");
    a.Anim("menu/newplayer/catch.tca", 160, 60, 2, Cube(0, 2, 0), "CATCH");

    a.Use("menu/setting.dat");
    IndexedImage back(290, 362, Cube(0, 0, 2));
    back.Outline(0, 0, 290, 362, kWhite, 2);
    a.Still("menu/setting/back.tcb", back);
    IndexedImage box(11, 11, kBlack);
    box.Outline(0, 0, 11, 11, kWhite, 1);
    a.Still("menu/setting/frame.tcb", box);
    IndexedImage tick = box;
    tick.FillRect(3, 3, 5, 5, kGreen);
    a.Still("menu/setting/yes.tcb", tick);
}

void ServerPage(ArtWriter& a) {
    a.Use("menu/server.dat");
    IndexedImage page = Page("SERVER LIST", Cube(0, 1, 1));
    Region(page, 131, 170, 162, 290, "GROUPS");
    Region(page, 353, 171, 240, 288, "SERVERS");
    Region(page, 347, 490, 200, 24, "RECENT");
    a.Background("menu/server/back.tga", page);
    a.Picture("menu/server/listback.tcb", 190, 75, Cube(0, 0, 1), "", kGrey);
    a.Picture("menu/server/bar.tcb", 12, 20, kGrey, "");
    a.Picture("menu/server/sel.tcb", 155, 20, Cube(0, 2, 4), "", kYellow);
    a.Picture("menu/server/sel1.tcb", 235, 20, Cube(0, 2, 4), "", kYellow);
    a.Picture("menu/server/sel2.tcb", 180, 16, Cube(0, 2, 4), "", kYellow);
    const int32_t load[4] = {kGreen, kYellow, kOrange, kRed};
    for (int i = 0; i < 4; ++i) {
        IndexedImage dot(12, 12);
        dot.Disc(6, 6, 5, load[i]);
        a.Still("menu/server/load" + std::to_string(i) + ".tcb", dot);
    }
    a.Button("menu/server/enter.tca", 80, 40, "ENTER");
    a.Button("menu/server/exit.tca", 80, 40, "EXIT", kRed);
    a.Button("menu/server/down.tca", 16, 16, "V");
}

void LoginPages(ArtWriter& a) {
    a.Use("menu/login.dat");
    IndexedImage login = Page("LOGIN", Cube(1, 0, 1));
    Region(login, 321, 303, 151, 20, "ACCOUNT");
    Region(login, 321, 354, 151, 20, "PASSWORD");
    a.Background("menu/login/back.tga", login);
    IndexedImage tick(12, 12, kDarkGrey);
    tick.Line(2, 6, 5, 9, kGreen);
    tick.Line(5, 9, 10, 2, kGreen);
    a.Still("menu/login/save.tcb", tick);
    // The fire: sparks that shrink as they age. The page draws them over its back, across
    // the fields' places, so they stay small and leave the labels and typed text readable.
    for (const auto& [path, hot, cool] : {std::tuple{"menu/login/fire.tca", kYellow, kOrange},
                                          std::tuple{"menu/login/fire2.tca", kOrange, kRed}}) {
        std::vector<IndexedImage> sparks;
        for (int k = 0; k < 4; ++k) {
            IndexedImage f(4, 4);
            static const int kSize[4] = {3, 2, 2, 1};
            const int size = kSize[k];
            f.FillRect(0, 0, size, size, k < 2 ? hot : cool);
            sparks.push_back(std::move(f));
        }
        a.Frames(path, sparks);
    }
    a.Button("menu/login/login.tca", 80, 30, "LOGIN");
    a.Button("menu/login/return.tca", 80, 30, "RETURN");
    // Multi-image buttons: one picture per state (normal, hover, pressed, disabled).
    for (int i = 1; i <= 4; ++i) {
        const int32_t fill = i == 4 ? kDarkGrey : i == 3 ? Cube(0, 0, 2) : Cube(0, 1, 3);
        const int32_t border = i == 2 ? kYellow : kWhite;
        a.Picture("menu/login/new_tcb_button/" + std::to_string(i) + ".tcb", 90, 24, fill, "", border);
        a.Picture("menu/login/exit/" + std::to_string(i) + ".tcb", 90, 30, i == 4 ? kDarkGrey : kRed, "EXIT", border);
    }

    a.Use("menu/newlogin.dat");
    {
        // The name field's place (321, 470, 144 x 20): the page's edit box draws the typed name
        // there, inside a frame two pixels clear of it.
        IndexedImage page = Page("NEW CHARACTER", Cube(0, 1, 0));
        Region(page, 319, 468, 148, 24, "NAME");
        a.Background("menu/newlogin/back.tga", page);
    }
    // 46 wide: the boy's picture at x 314 ends before the head picture at x 362.
    a.Picture("menu/newlogin/boy1.tcb", 46, 50, kBlue, "BOY");
    a.Picture("menu/newlogin/boy2.tcb", 46, 50, kCyan, "BOY*", kYellow);
    a.Picture("menu/newlogin/girl1.tcb", 46, 50, kPink, "GIRL");
    a.Picture("menu/newlogin/girl2.tcb", 46, 50, kMagenta, "GIRL*", kYellow);
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        a.Picture("menu/newlogin/ZY/high" + n + ".tcb", 74, 58, Cube(1, 2, 0), "CLASS" + n, kYellow);
        a.Picture("menu/newlogin/GG/GG" + n + ".tcb", 40, 40, kBlue, "M" + n);
        a.Picture("menu/newlogin/MM/MM" + n + ".tcb", 40, 40, kPink, "F" + n);
    }
    a.Button("menu/newlogin/create.tca", 90, 30, "CREATE");
    a.Raw("menu/newlogin/newlogin_banstr.dat", MaskWordList());
    a.Button("menu/newlogin/prestep.tca", 90, 30, "BACK");
    a.Button("menu/newlogin/Hairstyle.tca", 70, 22, "HAIR");
    a.Button("menu/newlogin/Haircolor.tca", 70, 22, "COLOUR");
    a.Button("menu/newlogin/turnl.tca", 20, 20, "<");
    a.Button("menu/newlogin/turnr.tca", 20, 20, ">");
    a.Button("menu/newlogin/left_button.tca", 24, 24, "<");
    a.Button("menu/newlogin/right_button.tca", 24, 24, ">");

    a.Use("menu/selperson.dat");
    {
        // The labels of what the page writes for the selected character: its name, its id, and
        // side by side its class (the slot's text) and its level (the slot's number).
        IndexedImage back = Page("SELECT CHARACTER", Cube(1, 1, 0));
        back.CentredText(43, 166, 143, 10, "NAME", kGrey, 1);
        back.CentredText(43, 223, 143, 10, "ID", kGrey, 1);
        back.CentredText(37, 285, 57, 10, "CLASS", kGrey, 1);
        back.CentredText(130, 285, 57, 10, "LEVEL", kGrey, 1);
        a.Background("menu/selperson/back.tga", back);
    }
    {
        // Each slot's picture covers its area (203 x 98) and shows a plate with the slot's
        // name where no figure of the page reaches: the figures (168 pixels tall over the
        // preview points, with their part strips across the top and their marker rows beside
        // the feet) reach into the areas of their neighbours, so the third and fifth slots keep
        // their plates aside. The second
        // slot's plate lies below the first slot's figure, the fourth's right of the name
        // prompt (300..500 x 145..305), the fifth's right of its figure's legs, clear of the
        // sixth slot's deletion frame (208..361 x 178..205).
        static const int kPlate[6][2] = {{0, 0}, {0, 80}, {140, 0}, {4, 26}, {131, 50}, {0, 0}};
        for (int i = 1; i <= 6; ++i) {
            const std::string n = std::to_string(i);
            for (bool lit : {true, false}) {
                IndexedImage area(203, 98, kTransparent);
                const int x = kPlate[i - 1][0], y = kPlate[i - 1][1];
                area.FillRect(x, y, 60, 16, lit ? Cube(0, 2, 4) : Cube(0, 1, 2));
                area.Outline(x, y, 60, 16, lit ? kYellow : kWhite, 2);
                area.CentredText(x + 3, y + 3, 54, 10, "SLOT" + n, kWhite);
                a.Still("menu/selperson/" + std::string(lit ? "" : "n") + n + ".tcb", area);
            }
        }
    }
    for (int i = 1; i <= 9; ++i) {
        IndexedImage piece(7, 14, Cube(1, 0, 0));
        if (i != 2 && i != 6 && i != 9) piece.Outline(0, 0, 7, 14, kGold);
        a.Still("menu/selperson/notice/" + std::to_string(i) + ".tcb", piece);
    }
    // The selected figure's marks: a ring round its trunk (the picture's offset puts it 14
    // pixels left of and 88 above the preview point), where no other slot's text or plate lies.
    for (const auto& [path, ink] : {std::pair{"menu/selperson/sel.tca", kGreen}, std::pair{"menu/selperson/sel2.tca", kYellow}}) {
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 4; ++k) {
            IndexedImage ring(28, 48, kTransparent);
            ring.Outline(0, 0, 28, 48, ink, 2);
            ring.FillRect(2 + 6 * k, 44, 2, 2, kWhite);
            frames.push_back(std::move(ring));
        }
        a.Frames(path, frames, 14, 88);
    }
    a.Button("menu/selperson/enter.tca", 90, 30, "ENTER");
    a.Button("menu/selperson/create.tca", 90, 30, "CREATE");
    a.Button("menu/selperson/new_button.tca", 70, 22, "");

    a.Use("menu/licence.dat");
    std::string licence;
    for (int i = 1; i <= 40; ++i)
        licence += std::to_string(i) + ". This is a test game folder made by mkgame. Line " + std::to_string(i) +
                   " of the agreement text, long enough to scroll.\r\n";
    a.Raw("licence.txt", std::vector<uint8_t>(licence.begin(), licence.end()));
    {
        // The title stands centred above the text box (150, 130, 474 x 355), clear of the text.
        IndexedImage page = Page("", Cube(0, 0, 1));
        const std::string title = "LICENCE AGREEMENT";
        page.Text(150 + (474 - IndexedImage::TextWidth(title, 2)) / 2, 104, title, kWhite, 2);
        page.Outline(146, 126, 482, 363, kGrey);
        // The scroll bar's track (630, 125, 22 x 362), which its thumb moves along: it shows that
        // the text goes on below.
        page.FillRect(630, 125, 22, 362, kDarkGrey);
        page.Outline(630, 125, 22, 362, kGrey);
        a.Still("menu/licence/back.tcb", page);
    }
    {
        // The agree button's highlight, which blinks over the button once it is usable: a ring
        // round its edge, open in the middle, so that the caption reads through it.
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 2; ++k) {
            IndexedImage ring(80, 30, kTransparent);
            ring.Outline(0, 0, 80, 30, kYellow, 2);
            frames.push_back(std::move(ring));
        }
        a.Frames("menu/licence/sel.tca", frames);
    }
    a.Button("menu/licence/agree.tca", 80, 30, "AGREE");
    a.Button("menu/licence/disagree.tca", 80, 30, "DISAGREE", kRed);

    a.Use("menu/staff.dat");
    a.Picture("menu/staff/back.tcb", 800, 600, Cube(0, 0, 1), "STAFF");
    a.Button("menu/staff/next.tca", 90, 30, "NEXT");
}

void CursorAndEmotes(ArtWriter& a) {
    a.Use("cursor.dat");
    for (int n = 0; n < 80; ++n) {
        // Entering and leaving animations (41..70) and the walk marker play 4 frames, the other
        // modes loop over 2; the arrow carries the frame's number as well.
        const int count = (n >= 41 && n <= 70) || n == 18 ? 4 : n == 0 ? 1 : 2;
        std::vector<IndexedImage> frames;
        for (int k = 0; k < count; ++k) {
            IndexedImage c(28, 24);
            // The arrow carries the mode's number in its own rows, from the lowest bit down,
            // blue for 1, so that a screenshot tells the modes apart (`CursorModeInShot` reads
            // it back) while nothing but the arrow and its mode's marks follows the pointer.
            const int32_t fill = n == 0 ? kWhite : n > 40 && n <= 70 ? kCyan : kYellow;
            for (int y = 0; y < 14; ++y) {
                const int bit = y - kCursorCodeTop;
                const bool one = bit >= 0 && bit < kCursorCodeBits && ((n >> bit) & 1);
                c.FillRect(0, y, y / 2 + 1, 1, one ? kBlue : fill);
                const int frameBit = y - kCursorFrameTop;
                if (frameBit >= 0 && frameBit < kCursorFrameBits && ((k >> frameBit) & 1)) c.FillRect(1, y, 1, 1, kBlue);
            }
            c.Line(0, 0, 7, 13, kBlack);
            frames.push_back(std::move(c));
        }
        char path[32];
        std::snprintf(path, sizeof path, "cursor/%02d.tca", n);
        a.Frames(path, frames);
    }
    for (int n = 1; n <= 3; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "cursor/ex%02d.tca", n);
        a.Anim(path, 32, 32, 2, Cube(2, 0, 2), "EX" + std::to_string(n));
    }
    IndexedImage arrow(12, 16);
    for (int y = 0; y < 12; ++y) arrow.FillRect(0, y, y / 2 + 1, 1, kWhite);
    a.Still("cursor/01.tcb", arrow);

    a.Use("emote.dat");
    for (int n = 1; n <= 100; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "emote/%02d.tca", n);
        std::vector<IndexedImage> frames;
        for (int k = 0; k < 2; ++k) {
            IndexedImage e(20, 20);
            e.Disc(10, 10, 9, k ? kGold : kYellow);
            e.CentredText(1, 6, 18, 8, std::to_string(n), kBlack, 1);
            frames.push_back(std::move(e));
        }
        a.Frames(path, frames);
    }
}

// A directional frame: a box with an arrow towards its direction and a "D<d>F<k>" label, a
// translucent shadow line (engine run form) and one highlighted pixel (engine pixel form).
IndexedImage DirectionFrame(int d, int k, int w, int h) {
    IndexedImage img(w, h);
    img.FillRect(4, 0, w - 8, h - 4, Cube(d % 3 + 1, (d / 3) % 3 + 1, 2));
    img.Outline(4, 0, w - 8, h - 4, kWhite);
    // Arrow from the centre: the shown directions turn from up-left through left, down and
    // right to up, so that 4, 5 and 6 are the mirror images of 2, 1 and 0.
    static const int kDx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    const int cx = w / 2, cy = (h - 4) / 2 + 4;
    img.Line(cx, cy, cx + kDx[d % 8] * 10, cy + kDy[d % 8] * 10, kYellow);
    img.Disc(cx + kDx[d % 8] * 10, cy + kDy[d % 8] * 10, 2, kYellow);
    img.Text(6, 2, "D" + std::to_string(d) + "F" + std::to_string(k), kWhite);
    img.FillRect(6 + k * 3, h - 3, w - 12, 2, EngineRun(kBlack, 128));
    img.Set(w - 7, 3, EnginePixel(16, kRed));
    return img;
}

Bytes TcpSample(char kind, int directions, int frames, const std::vector<int>& mirrorOf = {}) {
    TcpHeader h;
    h.kind = kind;
    h.directions = int16_t(directions);
    h.framesPerDirection = int16_t(frames);
    h.offsetX = 20;
    h.offsetY = 40;
    h.extra = 1;
    h.mirrorOf = mirrorOf;
    std::vector<Bytes> stored;
    for (int d = 0; d < directions; ++d) {
        if (d < int(mirrorOf.size()) && mirrorOf[size_t(d)] >= 0) continue;
        // The stored directions of 5- and 2-direction files are the shown ones they become.
        const int shown = directions == 5 ? (d == 4 ? 7 : d) : directions == 2 ? d * 2 : d;
        for (int k = 0; k < frames; ++k) {
            FrameOptions o;
            o.offsetX = 20;
            o.offsetY = 40;
            o.minRun = 1 + (k % 3) * 3;  // vary the mix of run and literal codes
            o.explicitTail = k == 1;
            stored.push_back(EncodeFrame(DirectionFrame(shown, k, 46, 44), o));
        }
    }
    return WriteTcp(Palette(), stored, h);
}

// The quiz window: its back, the verdict frames, the help-button strip and the answer marker.
void Quiz(ArtWriter& a) {
    a.Use("menu/IntelligenceQuestion.dat");
    a.Picture("menu/IntelligenceQuestion/back.tcb", 470, 350, Cube(0, 0, 1), "");
    for (int i = 1; i <= 4; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/IntelligenceQuestion/right/%02d.tcb", i);
        a.Picture(path, 120, 40, kDarkGreen, "RIGHT " + std::to_string(i));
        std::snprintf(path, sizeof path, "menu/IntelligenceQuestion/wrong/%02d.tcb", i);
        a.Picture(path, 120, 40, kRed, "WRONG " + std::to_string(i));
    }
    a.Use("menu/share.dat");
    a.Button("menu/share/new_button.tca", 70, 22, "");
    a.Use("menu/Encouragement.dat");
    a.Picture("menu/Encouragement/dot1.tcb", 12, 12, kYellow, "");
}

// The NPC talk window (frame, answer panel pieces and twelve portraits), the take-task window
// with its buttons and the task log.
void TalkAndTasks(ArtWriter& a) {
    a.Use("menu/talk.dat");
    a.Picture("menu/talk/back.tcb", 440, 160, Cube(0, 0, 1), "");
    a.Picture("menu/talk/top.tcb", 436, 8, Cube(0, 1, 2), "");
    a.Picture("menu/talk/med.tcb", 436, 18, Cube(0, 0, 2), "", Cube(0, 0, 2));
    // The bottom piece is as tall as an answer row, so that the window's height (one row fewer
    // than the panel paints) still holds the last answer.
    a.Picture("menu/talk/bottom.tcb", 436, 18, Cube(0, 1, 2), "");
    static const int32_t kFaces[4] = {Cube(3, 1, 1), Cube(1, 3, 1), Cube(1, 1, 3), Cube(3, 3, 1)};
    for (int n = 1; n <= 12; ++n)
        a.Picture("menu/talk/npcpic/" + std::to_string(n) + ".tcb", 80, 100, kFaces[n % 4], "NPC " + std::to_string(n));
    a.Use("menu/taketask.dat");
    a.Picture("menu/taketask/back.tcb", 200, 360, Cube(4, 4, 3), "");
    a.Button("menu/taketask/take.tca", 48, 22, "TAKE", kDarkGreen);
    a.Button("menu/taketask/complete.tca", 48, 22, "DONE", kNavy);
    a.Button("menu/taketask/resume.tca", 48, 22, "GO ON", kBrown);
    a.Button("menu/taketask/help.tca", 16, 16, "?");
    a.Button("menu/taketask/close.tca", 16, 16, "X", kRed);
    a.Use("menu/TaskLog.dat");
    a.Picture("menu/TaskLog/back.tcb", 510, 340, Cube(0, 0, 1), "");
}

// The message notice's nine frame pieces (9 x 14 corners, 7 x 14 edges and centre, a gold rim
// on the outer sides), the system message window's nine page backgrounds, the tips banner's
// back and the online message window's two backs, with the cancel button they share.
void Messages(ArtWriter& a) {
    a.Use("menu/notice.dat");
    const int32_t inside = Cube(0, 0, 2);
    // Piece n: its width and which sides carry the rim (top, right, bottom, left).
    struct Piece { int width; bool top, right, bottom, left; };
    static const Piece kPieces[9] = {{9, true, false, false, true},  {7, true, false, false, false},
                                     {9, true, true, false, false},  {7, false, true, false, false},
                                     {9, false, true, true, false},  {7, false, false, true, false},
                                     {9, false, false, true, true},  {7, false, false, false, true},
                                     {7, false, false, false, false}};
    for (int n = 0; n < 9; ++n) {
        const Piece& p = kPieces[n];
        IndexedImage img(p.width, 14, inside);
        if (p.top) img.FillRect(0, 0, p.width, 2, kGold);
        if (p.bottom) img.FillRect(0, 12, p.width, 2, kGold);
        if (p.left) img.FillRect(0, 0, 2, 14, kGold);
        if (p.right) img.FillRect(p.width - 2, 0, 2, 14, kGold);
        a.Still("menu/notice/" + std::to_string(n + 1) + ".tcb", img);
    }
    a.Use("menu/sysmsn.dat");
    for (int k = 1; k <= 9; ++k) {
        IndexedImage img = IndexedImage::LabelledBox(440, 345, Cube(0, 1, 1), kWhite, "");
        img.FillRect(20, 48, 400, 20, Cube(0, 0, 1));                     // the tab strip
        img.FillRect(35 + 37 * (k - 1), 48, 37, 20, Cube(1, 2, 2));      // this page's tab, where it takes clicks
        img.FillRect(24, 76, 378, 252, Cube(0, 0, 1));                   // the text view
        img.Text(12, 330, "PAGE " + std::to_string(k), kGrey);
        a.Still("menu/sysmsn/" + std::to_string(k) + ".tcb", img);
    }
    a.Use("menu/tips.dat");
    // Two lines of text high: the banner sits just above the notice box.
    a.Picture("menu/tips/back.tcb", 388, 44, Cube(1, 0, 2), "", kGold);
    a.Use("menu/OnLineMsg.dat");
    IndexedImage normal = IndexedImage::LabelledBox(430, 345, Cube(0, 1, 2), kWhite, "");
    normal.FillRect(28, 61, 370, 248, Cube(0, 0, 1));
    a.Still("menu/OnLineMsg/back.tcb", normal);
    IndexedImage newYear = IndexedImage::LabelledBox(570, 360, Cube(3, 0, 0), kGold, "");
    newYear.FillRect(178, 44, 353, 281, Cube(1, 0, 0));
    newYear.CentredText(10, 60, 160, 200, "NEW\nYEAR", kGold, 3);
    a.Still("menu/OnLineMsg/newyear_back.tcb", newYear);
    a.Use("menu/share.dat");
    a.Button("menu/share/cancel.tca", 16, 16, "X", kRed);
}

// The fold icons of an outline: closed folder "+", open folder "-", and a leaf: a light sheet
// with two lines of text.
std::vector<IndexedImage> FoldIcons() {
    std::vector<IndexedImage> icons;
    for (const char* mark : {"+", "-"}) {
        IndexedImage img = IndexedImage::LabelledBox(11, 11, Cube(1, 2, 1), kWhite, "");
        img.CentredText(0, 0, 11, 11, mark, kWhite);
        icons.push_back(std::move(img));
    }
    IndexedImage page = IndexedImage::LabelledBox(11, 11, Cube(4, 4, 5), kWhite, "");
    page.FillRect(2, 3, 7, 1, Cube(0, 0, 2));
    page.FillRect(2, 6, 5, 1, Cube(0, 0, 2));
    icons.push_back(std::move(page));
    return icons;
}

// The help book's window art: its back, the row highlight (one pixel wide, drawn along the
// row) and the folder and page icons; the help files go into help.dat.
void Help(ArtWriter& a) {
    a.Use("menu/help.dat");
    a.Picture("menu/help/back.tcb", 390, 400, Cube(0, 0, 1), "");
    a.Still("menu/help/sel.tcb", IndexedImage(1, 15, Cube(1, 1, 3)));
    a.Frames("menu/help/+-.tca", FoldIcons());
}

// The friend panel and the private chat windows: the panel's back and row icons, the chat
// window's backs, its icon buttons, the minimised bar with its two-frame blink, and the scroll
// track pieces of menu/others.dat.
void SocialWindows(ArtWriter& a) {
    a.Use("menu/friend.dat");
    a.Picture("menu/friend/friendback.tcb", 200, 340, Cube(0, 1, 1), "");
    a.Anim("menu/friend/notice.tca", 14, 14, 2, kGold, "");
    a.Anim("menu/friend/messagecome.tca", 14, 14, 4, kGreen, "");
    a.Use("menu/chatwnd.dat");
    a.Picture("menu/chatwnd/back.tcb", 245, 340, Cube(0, 0, 2), "");
    a.Picture("menu/chatwnd/historyback.tcb", 241, 170, Cube(0, 1, 2), "");
    a.Button("menu/chatwnd/addfriend.tca", 22, 22, "+");
    a.Button("menu/chatwnd/autoreply.tca", 22, 22, "A");
    a.Button("menu/chatwnd/team.tca", 22, 22, "T");
    a.Button("menu/chatwnd/min.tca", 16, 16, "_");
    a.Use("menu/chatminwnd.dat");
    a.Picture("menu/chatminwnd/back.tcb", 150, 22, Cube(0, 0, 2), "");
    // The blink: the bar in a light and a dark frame.
    std::vector<IndexedImage> blink;
    blink.push_back(IndexedImage::LabelledBox(150, 22, kOrange, kYellow, ""));
    blink.push_back(IndexedImage::LabelledBox(150, 22, Cube(0, 0, 2), kYellow, ""));
    a.Frames("menu/chatminwnd/havemail.tca", blink);
    a.Button("menu/chatminwnd/min.tca", 16, 16, "_");
    a.Button("menu/chatminwnd/revert.tca", 16, 16, "^");
    a.Use("menu/others.dat");
    a.Button("menu/others/blue/emote.tca", 22, 22, ":)");
    a.Picture("menu/others/up.tcb", 10, 6, kGrey, "");
    a.Picture("menu/others/mid.tcb", 10, 6, kDarkGrey, "");
    a.Picture("menu/others/down.tcb", 10, 6, kGrey, "");
    // The loot window (menu/distribute.dat): the icon's place and the candidate list outlined.
    a.Use("menu/distribute.dat");
    IndexedImage loot = IndexedImage::LabelledBox(145, 200, Cube(0, 1, 1), kGold, "");
    loot.Outline(9, 7, 34, 36, kGrey);
    loot.Outline(18, 53, 107, 112, kDarkGrey);
    a.Still("menu/distribute/back.tcb", loot);
}

// The master system's bonus exchange (the two edit boxes, the radio marks and the star), the
// contribution summary and table (the table's packs differ only in case) and the window that
// dissolves a relation (its list area and scroll track outlined).
void MasterBonusWindows(ArtWriter& a) {
    a.Use("menu/Encouragement.dat");
    IndexedImage bonus = IndexedImage::LabelledBox(300, 200, Cube(0, 1, 2), kGold, "");
    bonus.Outline(117, 84, 48, 20, kGrey);
    a.Still("menu/Encouragement/back1.tcb", bonus);
    IndexedImage rate = IndexedImage::LabelledBox(300, 190, Cube(0, 1, 2), kGold, "");
    rate.Outline(178, 129, 44, 20, kGrey);
    a.Still("menu/Encouragement/back2.tcb", rate);
    a.Picture("menu/Encouragement/dot.tcb", 12, 12, kDarkGrey, "");
    a.Picture("menu/Encouragement/star.tcb", 12, 12, kGold, "");
    a.Use("menu/Contribute.dat");
    a.Picture("menu/Contribute/back1.tcb", 260, 220, Cube(0, 1, 2), "", kGold);
    a.Use("menu/contribute.dat");
    IndexedImage table = IndexedImage::LabelledBox(270, 300, Cube(0, 1, 2), kGold, "");
    table.Outline(32, 79, 226, 166, kDarkGrey);
    a.Still("menu/contribute/back2.tcb", table);
    // The auto-reply window: its back with the answer box outlined, and the check mark.
    a.Use("menu/Auto.dat");
    IndexedImage answers = IndexedImage::LabelledBox(170, 160, Cube(0, 1, 2), kGold, "");
    answers.Outline(11, 53, 118, 76, kDarkGrey);
    answers.Outline(118, 28, 18, 18, kGrey);
    a.Still("menu/Auto/back.tcb", answers);
    a.Button("menu/Auto/check.tca", 16, 16, "v", Cube(0, 2, 0));
    // The marriage window: one back per tab (the current tab framed), the rows and the text
    // view outlined.
    a.Use("menu/marriage.dat");
    for (int t = 0; t < 2; ++t) {
        IndexedImage back = IndexedImage::LabelledBox(200, 400, Cube(0, 1, 2), kGold, "");
        back.Outline(31, 46, 34, 19, t == 0 ? kYellow : kGrey);
        back.Outline(71, 46, 34, 19, t == 1 ? kYellow : kGrey);
        back.Outline(13, 83, 159, 164, kDarkGrey);
        back.Outline(18, 278, 154, 62, kDarkGrey);
        a.Still("menu/Marriage/back" + std::to_string(t + 1) + ".tcb", back);
    }
    a.Use("menu/UnchainRelation.dat");
    IndexedImage unchain = IndexedImage::LabelledBox(300, 220, Cube(0, 1, 2), kGold, "");
    unchain.Outline(25, 97, 166, 104, kDarkGrey);
    a.Still("menu/UnchainRelation/back.tcb", unchain);
}

// The social panel (menu/mastersys.dat): a back per tab with the tab strip (the current tab
// framed), the list area of the page and the star; the find-player and find-friend windows
// with their boxes and lists outlined, and the drop-down arrow they share.
// The chat side panel: the blue theme's twelve buttons (labelled so that a screenshot reads),
// the scroll bar's thumb and the three track pieces.
void ChatSidePanel(ArtWriter& a) {
    a.Use("menu/others.dat");
    static const char* const kButtons[][2] = {{"up", "UP"}, {"down", "DN"}, {"bottom", "BT"}, {"add", "AD"},
                                              {"emote", "EM"}, {"emote2", "E2"}, {"blacklist", "BL"},
                                              {"pageup", "PU"}, {"pagedown", "PD"}, {"end", "SY"},
                                              {"hide", "HI"}, {"show", "SH"}};
    for (const auto& b : kButtons) a.Button(std::string("menu/others/blue/") + b[0] + ".tca", 22, 14, b[1]);
    a.Anim("menu/others/scroll.tca", 10, 18, 3, kGold, "");
    a.Picture("menu/others/up.tcb", 6, 6, kGrey, "");
    a.Picture("menu/others/mid.tcb", 6, 6, Cube(0, 0, 1), "");
    a.Picture("menu/others/down.tcb", 6, 6, kGrey, "");
}

void SocialPanel(ArtWriter& a) {
    a.Use("menu/mastersys.dat");
    for (int p = 0; p < 3; ++p) {
        IndexedImage page = IndexedImage::LabelledBox(200, 410, Cube(0, 1, 1), kGold, "");
        // The panel writes no title: the back carries it, left of the close button (143, 14).
        const std::string title = "FRIENDS";
        page.Text(20 + (120 - IndexedImage::TextWidth(title, 2)) / 2, 16, title, kWhite, 2);
        // The tabs fill the strip the panel tests (x 29 to 163, 45 pixels a page).
        for (int t = 0; t < 3; ++t) page.Outline(29 + 45 * t, 46, 45, 18, t == p ? kYellow : kGrey);
        if (p == 0) {
            page.Outline(20, 70, 156, 54, kDarkGrey);
            page.Outline(20, 143, 150, 178, kDarkGrey);
        } else {
            page.Outline(26, 85, 146, 238, kDarkGrey);
        }
        a.Still("menu/mastersys/masterandfriend/back" + std::to_string(p) + ".tcb", page);
    }
    a.Picture("menu/mastersys/star.tcb", 12, 12, kGold, "");
    // The master system's other windows: the two lists (rows from y 76 under the headings), the
    // information and sign-up windows, the promotion window and the row highlight.
    for (const char* list : {"back", "rookieback"}) {
        IndexedImage back = IndexedImage::LabelledBox(430, 345, Cube(0, 1, 2), kGold, "");
        back.Outline(14, 72, 396, 228, kDarkGrey);
        a.Still(std::string("menu/mastersys/") + list + ".tcb", back);
    }
    a.Picture("menu/mastersys/par_info_back.tcb", 270, 220, Cube(0, 1, 2), "", kGold);
    IndexedImage sign = IndexedImage::LabelledBox(270, 220, Cube(0, 1, 2), kGold, "");
    sign.Outline(80, 46, 137, 16, kDarkGrey);   // the title box
    sign.Outline(26, 72, 243, 107, kDarkGrey);  // the text
    a.Still("menu/mastersys/enounce_back.tcb", sign);
    // The promotion window: the current rank on the left, the next one from x 179.
    IndexedImage promote = IndexedImage::LabelledBox(310, 210, Cube(0, 1, 2), kGold, "");
    promote.Outline(8, 44, 112, 156, kDarkGrey);
    promote.Outline(173, 44, 128, 156, kDarkGrey);
    a.Still("menu/mastersys/promoteback.tcb", promote);
    a.Picture("menu/mastersys/sel.tcb", 390, 16, Cube(0, 1, 4), "", Cube(0, 1, 4));
    a.Use("menu/find.dat");
    IndexedImage find = IndexedImage::LabelledBox(200, 165, Cube(0, 1, 1), kGold, "");
    find.Outline(13, 64, 173, 20, kGrey);
    find.Outline(13, 110, 173, 20, kGrey);
    a.Still("menu/find/back.tcb", find);
    a.Use("menu/findfriend.dat");
    IndexedImage search = IndexedImage::LabelledBox(200, 330, Cube(0, 1, 1), kGold, "");
    search.Outline(70, 55, 100, 16, kGrey);
    search.Outline(70, 83, 100, 16, kGrey);
    search.Outline(70, 110, 74, 14, kGrey);
    search.Outline(26, 139, 147, 147, kDarkGrey);
    a.Still("menu/findfriend/back.tcb", search);
    a.Use("menu/share.dat");
    a.Button("menu/share/down.tca", 14, 14, "v");
}

// The organisation window (menu/org.dat): a back per page with the tab row, the list area and
// the page's own fields outlined, and the second research progress strip.
void Organisation(ArtWriter& a) {
    a.Use("menu/org.dat");
    const int32_t back = Cube(1, 0, 1);
    const char* const titles[6] = {"MEMBERS", "SAVINGS", "RESEARCH", "NOTES", "WARS", "APPLICANTS"};
    for (int p = 0; p < 6; ++p) {
        IndexedImage page = IndexedImage::LabelledBox(270, 360, back, kGold, "");
        for (int t = 0; t < 5; ++t) page.Outline(24 + 46 * t, 48, 44, 18, t == (p == 5 ? 0 : p) ? kYellow : kGrey);
        page.Outline(14, 92, 232, 222, kDarkGrey);
        page.Text(150, 335, titles[p], kGrey);
        a.Still("menu/org/back" + std::to_string(p + 1) + ".tcb", page);
    }
    a.Use("menu/share.dat");
    IndexedImage bar(60, 7, kNavy);
    bar.FillRect(0, 0, 60, 7, kCyan);
    a.Frames("menu/share/SkLine2.tca", {bar});
    // The roll windows (menu/lookorg.dat): one back with the row area outlined under the column
    // heads; the state window (menu/orgstate.dat): a tall back with the figures' area outlined.
    a.Use("menu/lookorg.dat");
    IndexedImage roll = IndexedImage::LabelledBox(350, 345, Cube(0, 1, 2), kGold, "");
    roll.Outline(24, 86, 306, 216, kDarkGrey);
    a.Still("menu/lookorg/back.tcb", roll);
    a.Use("menu/orgstate.dat");
    IndexedImage state = IndexedImage::LabelledBox(300, 480, Cube(1, 1, 0), kGold, "");
    state.Outline(14, 58, 272, 152, kDarkGrey);
    state.Outline(14, 240, 266, 200, kDarkGrey);
    a.Still("menu/orgstate/back.tcb", state);
    // The donation window (menu/org.dat): the text area, the amount box and its five buttons.
    a.Use("menu/org.dat");
    IndexedImage gold = IndexedImage::LabelledBox(240, 370, back, kGold, "");
    gold.Outline(20, 92, 196, 212, kDarkGrey);
    gold.Outline(97, 339, 96, 20, kGrey);
    a.Still("menu/org/gold.tcb", gold);
    const char* const donate[][2] = {{"donate", "Give"}, {"up", "^"}, {"down", "v"}, {"help", "?"}, {"close", "x"}};
    for (const auto& b : donate) {
        const bool wide = std::string(b[1]).size() > 1;
        a.Button(std::string("menu/org/") + b[0] + ".tca", wide ? 36 : 16, 16, b[1]);
    }
    // The check-state window (menu/checkorgstate.dat): the row area under the column heads.
    a.Use("menu/checkorgstate.dat");
    IndexedImage check = IndexedImage::LabelledBox(435, 345, Cube(1, 1, 0), kGold, "");
    check.Outline(14, 72, 398, 216, kDarkGrey);
    a.Still("menu/checkorgstate/back.tcb", check);
    a.Button("menu/checkorgstate/close.tca", 20, 20, "x");
    // The group window (menu/groupmenu.dat): eight team bands in two columns, the row highlight
    // and its four buttons.
    a.Use("menu/groupmenu.dat");
    IndexedImage group = IndexedImage::LabelledBox(490, 420, Cube(2, 3, 3), kGold, "");
    for (int t = 0; t < 8; ++t) group.Outline(36 + 233 * (t / 4), 29 + 89 * (t % 4), 206, 87, kDarkGrey);
    a.Still("menu/groupmenu/back.tcb", group);
    a.Picture("menu/groupmenu/sel.tcb", 190, 2, kYellow, "", kYellow);
    const char* const groupButtons[][2] = {{"close", "x"}, {"help", "?"}, {"deviate", "Leave"}, {"inviteaway", "Expel"}};
    for (const auto& b : groupButtons) {
        const bool wide = std::string(b[1]).size() > 1;
        a.Button(std::string("menu/groupmenu/") + b[0] + ".tca", wide ? 60 : 20, 20, b[1]);
    }
}

// The event windows: the gourd (menu/gourd.dat: the gourd's, the quest's and the channels'
// backs, the selection bar and the eight button strips), the vote (menu/compete.dat: the back
// with the list and text areas outlined, five buttons) and the dice (menu/throwsice.dat: the
// back, the bar's frame and its three pieces).
void EventWindows(ArtWriter& a) {
    a.Use("menu/gourd.dat");
    IndexedImage gourd = IndexedImage::LabelledBox(240, 165, Cube(1, 1, 0), kGold, "");
    gourd.Outline(80, 100, 80, 20, kGrey);
    gourd.Outline(80, 131, 80, 20, kGrey);
    a.Still("menu/gourd/back.tcb", gourd);
    a.Picture("menu/gourd/quest_back.tcb", 200, 90, Cube(1, 1, 0), "", kGold);
    IndexedImage channels = IndexedImage::LabelledBox(395, 215, Cube(4, 4, 3), kGold, "");
    channels.Outline(18, 45, 158, 150, kGrey);
    a.Still("menu/gourd/channel_back.tcb", channels);
    a.Picture("menu/gourd/sel_back.tcb", 5, 18, Cube(0, 1, 3), "", Cube(0, 1, 3));
    const char* const strips[][2] = {{"expand", "+"}, {"giveout", "Q"}, {"pickupexp", "T"}, {"callback", "C"},
                                     {"drawtable", "D"}, {"highlevel", "High"}, {"equallevel", "Equal"},
                                     {"draw", "Draw"}};
    for (const auto& s : strips) {
        const bool wide = std::string(s[1]).size() > 1;
        a.Button(std::string("menu/gourd/") + s[0] + ".tca", wide ? 50 : 20, 20, s[1]);
    }
    a.Use("menu/compete.dat");
    IndexedImage vote = IndexedImage::LabelledBox(230, 340, Cube(0, 1, 2), kGold, "");
    vote.Outline(14, 52, 194, 138, kGrey);
    vote.Outline(18, 222, 194, 80, kGrey);
    a.Still("menu/compete/back.tcb", vote);
    const char* const buttons[][2] = {{"help", "?"}, {"close", "x"}, {"vote", "Vote"}, {"edit", "E"}, {"confirm", "OK"}};
    for (const auto& b : buttons) {
        const bool wide = std::string(b[1]).size() > 2;
        a.Button(std::string("menu/compete/") + b[0] + ".tca", wide ? 44 : 20, 20, b[1]);
    }
    a.Use("menu/throwsice.dat");
    a.Picture("menu/throwsice/back.tcb", 200, 80, Cube(0, 1, 1), "", kGold);
    IndexedImage frame(110, 10, 0);
    frame.Outline(0, 0, 110, 10, kWhite);
    a.Still("menu/throwsice/elapsed.tcb", frame);
    a.Picture("menu/throwsice/left.tcb", 1, 6, kGreen, "", kGreen);
    a.Picture("menu/throwsice/middle.tcb", 1, 6, kGreen, "", kGreen);
    a.Picture("menu/throwsice/right.tcb", 1, 6, kYellow, "", kYellow);
}

// The quest log's two tab backs (the list, the introduction view, the tab strip and the help
// button's place drawn in) and its help strip; the NPC finder's three page backs, row
// highlight and fold icons.
void QuestAndFinder(ArtWriter& a) {
    a.Use("menu/quest.dat");
    for (int tab = 1; tab <= 2; ++tab) {
        IndexedImage img = IndexedImage::LabelledBox(380, 400, tab == 1 ? Cube(0, 1, 1) : Cube(1, 0, 1), kWhite, "");
        img.FillRect(30, 49, 41, 15, tab == 1 ? Cube(1, 2, 2) : Cube(0, 0, 1));   // the tab labels
        img.FillRect(76, 49, 41, 15, tab == 2 ? Cube(2, 1, 2) : Cube(0, 0, 1));
        img.FillRect(14, 83, 111, 274, Cube(0, 0, 1));    // the list
        img.FillRect(147, 80, 210, 281, Cube(0, 0, 1));   // the introduction
        img.FillRect(18, 8, 16, 16, Cube(1, 1, 3));        // the help button's place
        img.Outline(18, 8, 16, 16, kWhite);
        img.CentredText(18, 8, 16, 16, "?", kWhite);
        a.Still(tab == 1 ? "menu/quest/genback.tcb" : "menu/quest/gutback.tcb", img);
    }
    a.Button("menu/quest/help.tca", 16, 16, "?");
    a.Use("menu/NpcFind.dat");
    for (int page = 1; page <= 3; ++page) {
        IndexedImage img = IndexedImage::LabelledBox(200, 400, Cube(0, 1, 1), kWhite, "");
        img.FillRect(28 + 44 * (page - 1), 49, 44, 15, Cube(1, 2, 2));   // this page's tab
        if (page == 3) {
            img.FillRect(31, 74, 144, 16, Cube(0, 0, 0));    // the search text
            img.FillRect(18, 125, 146, 260, Cube(0, 0, 1));  // the hits
        } else {
            img.FillRect(19, 83, 162, 294, Cube(0, 0, 1));   // the outline
        }
        a.Still("menu/NpcFind/back" + std::to_string(page) + ".tcb", img);
    }
    a.Still("menu/NpcFind/sel.tcb", IndexedImage(1, 15, Cube(1, 1, 3)));
    a.Frames("menu/NpcFind/+-.tca", FoldIcons());
}

// The guide book's four tab backs: the tab strip with this tab marked, the page, the level field.
void BookWindow(ArtWriter& a) {
    a.Use("menu/book.dat");
    for (int tab = 0; tab < 4; ++tab) {
        IndexedImage img = IndexedImage::LabelledBox(430, 340, Cube(1, 1, 0), kWhite, "");
        img.FillRect(86, 103, 272, 28, Cube(0, 0, 1));
        img.FillRect(86 + 68 * tab, 103, 68, 28, Cube(2, 2, 1));   // this tab
        img.FillRect(22, 155, 375, 94, Cube(0, 0, 1));              // the page
        img.FillRect(217, 308, 66, 16, Cube(0, 0, 0));              // the level field
        a.Still("menu/book/back" + std::to_string(tab + 1) + ".tcb", img);
    }
}

// The lottery wheel's large and small backs with the eight slot frames drawn in, its pulsing
// highlight (an outline in three brightnesses) and its play button.
void LotteryWheel(ArtWriter& a) {
    a.Use("menu/ernie.dat");
    static const int kSlotX[8] = {22, 80, 139, 139, 139, 80, 22, 22};
    static const int kSlotY[8] = {38, 38, 38, 85, 131, 131, 131, 85};
    for (const bool large : {true, false}) {
        IndexedImage img = IndexedImage::LabelledBox(200, large ? 260 : 190, Cube(1, 0, 1), kGold, "");
        for (int k = 0; k < 8; ++k) {
            img.FillRect(kSlotX[k], kSlotY[k], 36, 36, Cube(0, 0, 1));
            img.Outline(kSlotX[k], kSlotY[k], 36, 36, kGrey);
        }
        a.Still(large ? "menu/ernie/back.tcb" : "menu/ernie/back2.tcb", img);
    }
    std::vector<IndexedImage> glow;
    for (int32_t colour : {kYellow, kGold, kWhite}) {
        IndexedImage img(40, 40);
        img.Outline(0, 0, 40, 40, colour, 3);
        glow.push_back(std::move(img));
    }
    a.Frames("menu/ernie/sel.tca", glow);
    a.Button("menu/ernie/play.tca", 36, 36, "GO", kDarkGreen);
}

// The item mall (menu/shop.dat): the four backs (notice, catalogue with its list place, goods
// detail, usage help) with the goods rows, the selection marker and the buttons; the share
// long share strip of the help buttons (newleft and newright are made with the other share art).
void ItemMall(ArtWriter& a) {
    a.Use("menu/shop.dat");
    const char* const backs[] = {"bulletinboard", "bulletinboardcatalog", "trade", "usehelp"};
    for (const char* name : backs) {
        IndexedImage back = IndexedImage::LabelledBox(740, 500, Cube(1, 1, 2), kGold, "");
        for (int r = 0; r < 7; ++r) back.Outline(20, 114 + 48 * r, 460, 42, kGrey);
        back.Outline(490, 110, 240, 340, kDarkGrey);
        back.Text(540, 53, "PTS", kWhite);
        a.Still(std::string("menu/shop/") + name + ".tcb", back);
    }
    SelectionMarker(a, "menu/shop/sel.tca", 40);
    const struct { const char* name; const char* label; int w; } buttons[] = {
        {"YuanBao", "WEB", 60},      {"VIPServerBag", "VIP", 76}, {"BattleShoppe", "WAR", 76}, {"PetShoppe", "PET", 76},
        {"GroceryShoppe", "SHOP", 76}, {"MysteryCar", "MYST", 76}, {"ProductBag", "BAG", 76},  {"BulletinBoard", "NEWS", 60},
        {"UseHelp", "HELP", 60},     {"PageUp", "UP", 40},        {"PageDown", "DOWN", 40},
    };
    for (const auto& b : buttons) a.Button(std::string("menu/shop/") + b.name + ".tca", b.w, 24, b.label);
    a.Use("menu/share.dat");
    a.Button("menu/share/new_long_button.tca", 160, 24, "");
}

// The point-card consignment window (menu/DianCard.dat): the sale form with its amount,
// duration and price places, the market and own-list backs with seven rows, and the buttons.
void DianCard(ArtWriter& a) {
    a.Use("menu/DianCard.dat");
    IndexedImage sale = IndexedImage::LabelledBox(420, 400, Cube(4, 4, 3), kGold, "");
    sale.Text(20, 39, "$", kBlack);
    sale.Text(250, 39, "PTS", kBlack);
    sale.Text(30, 120, "POINTS", kBlack);
    sale.Text(30, 225, "HOURS", kBlack);
    sale.Text(30, 312, "PRICE", kBlack);
    sale.Outline(156, 309, 228, 20, kDarkGrey);
    a.Still("menu/DianCard/sales.tcb", sale);
    for (const char* name : {"tradeback", "tradequeryback"}) {
        IndexedImage list = IndexedImage::LabelledBox(340, 460, Cube(4, 4, 3), kGold, "");
        list.Text(20, 39, "$", kBlack);
        list.Text(180, 39, "PTS", kBlack);
        for (int r = 0; r < 7; ++r) list.Outline(12, 104 + 44 * r, 316, 40, kGrey);
        a.Still(std::string("menu/DianCard/") + name + ".tcb", list);
    }
    const struct { const char* name; const char* label; int w; } buttons[] = {
        {"50yb", "50", 70},         {"100yb", "100", 70},    {"200yb", "200", 70},      {"8hours", "8 H", 70},
        {"12hours", "12 H", 70},    {"24hours", "24 H", 70}, {"confirm", "OK", 64},     {"cancel", "CANCEL", 64},
        {"pageup", "UP", 60},       {"pagedown", "DOWN", 60}, {"buy", "BUY", 64},       {"takeout", "TAKE", 64},
        {"annul", "ANNUL", 64},
    };
    for (const auto& b : buttons) a.Button(std::string("menu/DianCard/") + b.name + ".tca", b.w, 24, b.label);
}

// The mobile bank (menu/mobilebank.dat): the exchange's back with its two boxes and the security
// time's back with its hours and minutes boxes drawn in.
void MobileBank(ArtWriter& a) {
    a.Use("menu/mobilebank.dat");
    IndexedImage bank = IndexedImage::LabelledBox(240, 340, Cube(0, 1, 1), kGold, "");
    bank.FillRect(81, 208, 34, 22, Cube(0, 0, 0));
    bank.FillRect(152, 208, 24, 22, Cube(0, 0, 0));
    a.Still("menu/mobilebank/bank.tcb", bank);
    IndexedImage safe = IndexedImage::LabelledBox(250, 350, Cube(0, 1, 1), kGold, "");
    safe.FillRect(110, 290, 29, 22, Cube(0, 0, 0));
    safe.FillRect(174, 290, 24, 22, Cube(0, 0, 0));
    a.Still("menu/mobilebank/security_time.tcb", safe);
}

// The mystery chest: the back with the 26 ring slots and three reel openings, the decoration's
// five sparks, the colour button's five frames, the reel frames, the ten digits, the ring
// highlight and the three slot marks (the purple one's name holds a blank, as the game's does).
void MysteryChest(ArtWriter& a) {
    a.Use("menu/MysteryChest.dat");
    IndexedImage back = IndexedImage::LabelledBox(390, 380, Cube(1, 0, 2), kGold, "");
    for (int k = 0; k < 26; ++k) {
        const int col = k < 8 ? k : k < 14 ? 7 : k < 21 ? 20 - k : 0;
        const int row = k < 8 ? 0 : k < 14 ? k - 7 : k < 21 ? 6 : 26 - k;
        back.FillRect(25 + 42 * col + 2, 58 + 42 * row + 2, 38, 38, Cube(0, 0, 1));
    }
    for (int x : {79, 155, 235}) back.FillRect(x, 125, 48, 56, kTransparent);   // the reels show through
    a.Still("menu/MysteryChest/back.tcb", back);
    for (int i = 1; i <= 5; ++i) {
        IndexedImage spark(10 + 2 * i, 10 + 2 * i);
        spark.Disc(5 + i, 5 + i, 3 + i, i % 2 ? kYellow : kOrange);
        char path[64];
        std::snprintf(path, sizeof path, "menu/MysteryChest/circularity/%02d.tcb", i);
        a.Still(path, spark);
        IndexedImage button = IndexedImage::LabelledBox(56, 40, Cube(i % 6, 5 - i % 6, 2), kWhite, "STOP");
        std::snprintf(path, sizeof path, "menu/MysteryChest/colorbutton/%d.tcb", i);
        a.Still(path, button);
    }
    for (int i = 0; i < 2; ++i) {
        IndexedImage frame(i == 0 ? 62 : 56, 64);
        frame.Outline(0, 0, frame.Width(), 64, i == 0 ? kGold : kGrey, 3);
        a.Still("menu/MysteryChest/buttom" + std::to_string(i) + ".tcb", frame);
    }
    for (int d = 0; d < 10; ++d) {
        IndexedImage digit = IndexedImage::LabelledBox(48, 56, kWhite, kGrey, "");
        digit.CentredText(0, 0, 48, 56, std::to_string(d), kRed, 4);
        char path[64];
        std::snprintf(path, sizeof path, "menu/MysteryChest/award/%02d.tcb", d + 1);
        a.Still(path, digit);
    }
    IndexedImage ring(42, 42);
    ring.Outline(0, 0, 42, 42, kYellow, 3);
    a.Still("menu/MysteryChest/frame.tcb", ring);
    const struct { const char* name; int32_t colour; } kMarks[3] = {
        {"green", kGreen}, {"blue", kBlue}, {"purple ", kMagenta}};
    for (const auto& m : kMarks) {
        std::vector<IndexedImage> frames;
        for (int f = 0; f < 2; ++f) {
            IndexedImage img(46, 46);
            img.Outline(f, f, 46 - 2 * f, 46 - 2 * f, m.colour, 2);
            frames.push_back(std::move(img));
        }
        a.Frames(std::string("menu/MysteryChest/") + m.name + ".tca", frames);
    }
}

// The travel map: the picture shows each place's hot spots filled and named (sects green,
// countries blue), the buttons carry the place's name (the hover picture with a yellow
// border), the marker of the hero's place is a red "HERE" and the close button an "X".
void TravelMap(ArtWriter& a) {
    a.Use("menu/dak.dat");
    IndexedImage back = Page("", Cube(0, 0, 1));
    back.Text(620, 572, "TRAVEL MAP", kWhite, 2);
    // Painted last place first, so that where spots overlap the place a click picks shows.
    for (int p = kDakPlaceCount - 1; p >= 0; --p) {
        const DakPlace& place = kDakPlaces[p];
        const std::string path = place.buttonPath;
        std::string label = path.substr(path.rfind('_') + 1);
        label[0] = char(label[0] - 'a' + 'A');
        const bool sect = path.find("menpai") != std::string::npos;
        const int32_t fill = sect ? Cube(0, 2, 1) : Cube(0, 1, 3);
        for (const DakSpot& spot : place.spots) {
            if (spot.left == 0 && spot.top == 0) break;
            if (spot.left > spot.right) continue;   // a spot that holds no point is not drawn
            back.FillRect(spot.left, spot.top, spot.right - spot.left + 1, spot.bottom - spot.top + 1, fill);
        }
        const DakSpot& first = place.spots[0];
        back.Text(first.left + 4, first.bottom - 10, label, kWhite);
        a.Picture(path + "/1.tcb", 56, 18, sect ? Cube(0, 3, 1) : Cube(0, 2, 4), label);
        a.Picture(path + "/2.tcb", 56, 18, sect ? Cube(0, 3, 1) : Cube(0, 2, 4), label, kYellow);
    }
    a.Still("menu/dak/back.tcb", back);
    a.Picture("menu/dak/curpos.tcb", 36, 14, kRed, "HERE", kYellow);
    a.Button("menu/dak/close.tca", 24, 24, "X", kRed);
}

}  // namespace

// The world map: the overview's region rectangles, the maps of region 3 and of the extra list,
// the backgrounds, region pictures and highlights, map pictures drawn where the map view
// projects each map, the markers, the city animation and the buttons.
void WorldMap(ArtWriter& a) {
    a.Use("menu/worldmap.dat");
    static const int kLabels[10][2] = {{196, 221}, {476, 168}, {410, 336}, {558, 285}, {588, 406},
                                       {354, 264}, {385, 413}, {171, 365}, {104, 454}, {205, 320}};
    static const int kHighlights[10][2] = {{49, 138}, {307, 49}, {367, 307}, {477, 184}, {483, 318},
                                           {206, 199}, {270, 344}, {78, 324}, {12, 378}, {133, 286}};
    const std::vector<std::string> names = LanguageLines();
    std::string dollop;
    IndexedImage overview = Page("World map", Cube(0, 1, 2));
    // Each box holds the name box that the client draws for a hovered region at the label
    // point: 20 pixels high from the label point's row, from half the name's width left of the
    // point to 12-pixel pieces that end at most 34 pixels past the name's other half (names
    // are taken at 8.5 pixels a character, a little wider than the game font's). Above the
    // name box, the box's upper band carries the region's name in the art's own letters. The
    // boxes begin no higher than 13 pixels above their label points: regions 7 and 9 lie 45
    // pixels apart, and a taller box would cover region 7's caption. The region's highlight,
    // drawn at its own point up and left of the box, lights the box.
    for (int r = 0; r < 10; ++r) {
        const int hx = kHighlights[r][0], hy = kHighlights[r][1], lx = kLabels[r][0], ly = kLabels[r][1];
        const std::string name = size_t(800 + r) < names.size() ? names[size_t(800 + r)] : "Region " + std::to_string(r);
        const int half = 17 * int(name.size()) / 4;
        const int x = std::max(lx - half - 2, hx), y = std::max(ly - 13, hy);
        const int w = std::max(100, lx + half + 36 - x + 1), h = ly + 21 - y + 1;
        char line[64];
        std::snprintf(line, sizeof line, "x=%3d,y=%3d,w=%3d,h=%3d\r\n", x, y, w, h);
        dollop += line;
        if (r < 9) dollop += "\r\n";
        Region(overview, x, y, w, h, "Region " + std::to_string(r));
        overview.CentredText(x + 2, y + 2, w - 4, ly - y - 3, name, kWhite, 1);
        IndexedImage lit(x - hx + w, y - hy + h, kTransparent);
        lit.FillRect(x - hx, y - hy, w, h, Cube(1, 1, 4));
        lit.Outline(x - hx, y - hy, w, h, kYellow, 2);
        lit.CentredText(x - hx + 2, y - hy + 2, w - 4, ly - y - 3, name, kWhite, 1);
        a.Still("menu/worldmap/dollop" + std::to_string(r) + ".tcb", lit);
        a.Picture("menu/worldmap/dollop/" + std::to_string(r) + ".tcb", 560, 400, Cube(0, 2, 1), "Region " + std::to_string(r));
    }
    a.Raw("menu/worldmap/dollop.txt", std::vector<uint8_t>(dollop.begin(), dollop.end()));
    // Region 3 holds maps 101, 102, 103, 210, 206 and 303 (each of the demo map's 74 x 56
    // cells), six small maps without pictures along its top (they cannot be shown), and as its
    // thirteenth map (record 12) Lord's Keep, whose view shows the server's info text; maps 80,
    // 12 and 13 are on the extra list.
    const std::string subMaps =
        "\r\n\r\n\r\n"
        "num= 101 ( 74, 56) (x=200,y=200,w=140,h= 90) 0 Green Field\r\n"
        "num= 102 ( 74, 56) (x=420,y=280,w=140,h= 90) 1 Stone Town\r\n"
        "num= 103 ( 74, 56) (x=560,y=170,w=100,h= 60) 0 Far Field\r\n"
        "num= 210 ( 74, 56) (x= 60,y=380,w=120,h= 60) 0 River Gate\r\n"
        "num= 206 ( 74, 56) (x=200,y=420,w=100,h= 50) 0 Ford\r\n"
        "num= 303 ( 74, 56) (x=420,y=420,w=100,h= 50) 0 Bridge\r\n"
        "num= 121 ( 74, 56) (x=130,y=108,w= 40,h= 20) 0 Hill\r\n"
        "num= 122 ( 74, 56) (x=200,y=108,w= 40,h= 20) 0 Pond\r\n"
        "num= 123 ( 74, 56) (x=270,y=108,w= 40,h= 20) 0 Mill\r\n"
        "num= 124 ( 74, 56) (x=340,y=108,w= 40,h= 20) 0 Farm\r\n"
        "num= 125 ( 74, 56) (x=410,y=108,w= 40,h= 20) 0 Wood\r\n"
        "num= 126 ( 74, 56) (x=480,y=108,w= 40,h= 20) 0 Camp\r\n"
        "num= 130 ( 74, 56) (x=590,y=250,w= 80,h= 50) 0 Lord's Keep\r\n";
    a.Raw("menu/worldmap/submaprect.txt", std::vector<uint8_t>(subMaps.begin(), subMaps.end()));
    const std::string extra = "num=  80 ( 74, 56)\r\nnum=  12 (134,101)\r\nnum=  13 (134,101)\r\n";
    a.Raw("menu/worldmap/dummy_submaprect.txt", std::vector<uint8_t>(extra.begin(), extra.end()));
    a.Background("menu/worldmap/back.tga", overview);
    a.Background("menu/worldmap/back2.tga", Page("World map: region", Cube(0, 0, 1)));
    // Map pictures: the band the projection uses, 800 wide and B x 25600 / (A x 48) high.
    const struct { int id, a, b; const char* name; } kMaps[] = {
        {80, 74, 56, "Map 80"}, {12, 134, 101, "Map 12"}, {13, 134, 101, "Map 13"},
        {101, 74, 56, "Green Field"}, {102, 74, 56, "Stone Town"}, {103, 74, 56, "Far Field"},
        {210, 74, 56, "River Gate"}, {206, 74, 56, "Ford"}, {303, 74, 56, "Bridge"}, {130, 74, 56, "Lord's Keep"}};
    for (const auto& m : kMaps) {
        const int h = m.b * 25600 / (m.a * 48), top = (600 - h) / 2;
        IndexedImage img(800, 600, kBlack);
        img.FillRect(0, top, 800, h, Cube(1, 3, 1));
        img.Outline(0, top, 800, h, kWhite, 2);
        // A line every ten cells.
        for (int x = 10; x < m.a; x += 10) img.FillRect(x * 800 / m.a, top, 1, h, Cube(1, 2, 1));
        for (int y = 10; y < m.b; y += 10) img.FillRect(0, (m.b - y) * h / m.b + top, 800, 1, Cube(1, 2, 1));
        img.Text(300, top + 8, m.name, kWhite, 2);
        char path[48];
        std::snprintf(path, sizeof path, "menu/worldmap/map/%04d.tcb", m.id);
        a.Still(path, img);
    }
    // The hovered region's name plate: a left end, middle pieces under the name and a right end,
    // 12 x 20 each. The name begins where the left end's picture ends and ends before the right
    // end's begins, so each end is edged on its outer side only (and along the plate's top and
    // bottom, like the middle): the name lies on the plate's plain inside, ten pixels clear of
    // either end's edge.
    IndexedImage plateMiddle(12, 20, Cube(0, 0, 2));
    plateMiddle.FillRect(0, 0, 12, 2, kWhite);
    plateMiddle.FillRect(0, 18, 12, 2, kWhite);
    IndexedImage plateEnd = plateMiddle;
    plateEnd.FillRect(0, 0, 2, 20, kWhite);
    a.Still("menu/worldmap/left.tcb", plateEnd);
    a.Still("menu/worldmap/med.tcb", plateMiddle);
    a.Still("menu/worldmap/right.tcb", plateEnd.Mirrored());
    a.Picture("menu/worldmap/autogo.tcb", 16, 16, kRed, "T");
    // The coordinate entry's back lies at (15, 496) and its boxes at (61, 525) and (122, 525),
    // 32 pixels wide: each box's letter stands just left of it, the boxes themselves stay bare
    // for the typed digits. The Go button below them (67, 545, 70 x 22) lies inside it too.
    IndexedImage xyBack = IndexedImage::LabelledBox(150, 76, Cube(0, 0, 2), kWhite, "");
    xyBack.Text(32, 28, "x", kWhite, 2);
    xyBack.Text(93, 28, "y", kWhite, 2);
    a.Still("menu/worldmap/xyback.tcb", xyBack);
    a.Picture("menu/worldmap/Overlord.tcb", 40, 30, kGold, "Lord");
    a.Anim("menu/worldmap/xypos.tca", 12, 12, 2, kMagenta, "");
    a.Anim("menu/worldmap/charpos.tca", 12, 12, 3, kYellow, "");
    a.Anim("menu/worldmap/sel_flag.tca", 16, 16, 2, kCyan, "");
    a.Anim("menu/worldmap/dollop/city/0102.tca", 24, 16, 2, kOrange, "City");
    a.Button("menu/worldmap/close.tca", 24, 24, "X");
    a.Button("menu/worldmap/top.tca", 60, 20, "Up");
    a.Button("menu/worldmap/bottom.tca", 60, 20, "Down");
    a.Button("menu/worldmap/pre.tca", 20, 60, "<");
    a.Button("menu/worldmap/next.tca", 20, 60, ">");
    // The tips of map 101, stored inverted, with the colour markup. The panel's roll-up toggle
    // stands at the start of the first line, so the title begins a few blanks in.
    a.Use("map/tips.dat");
    a.Raw("map/tips/0101.txt", Complemented("    Green Field\r\n<#FF4040,1,Beware#> of the wolves\r\n"
                                            "Rest at the <#40FF40,0,well#>.\r\n"));
}

PackSet BuildPacks() {
    PackSet packs;
    ArtWriter a(packs);
    Share(a);
    MainFrame(a);
    Dialogs(a);
    ItemWindows(a);
    SkillWindows(a);
    CraftWindows(a);
    LifeSkillWindows(a);
    PersonWindow(a);
    LookStealHairWindows(a);
    PetCompoundWindow(a);
    CatchPetWindow(a);
    PetCommandBar(a);
    TreasureBox(a);
    TutorialAndHelpWindows(a);
    ShopWindow(a);
    RepairWindow(a);
    TradeWindows(a);
    StoreWindows(a);
    ServerPage(a);
    LoginPages(a);
    CursorAndEmotes(a);
    Quiz(a);
    GameScreen(a);
    Help(a);
    SocialWindows(a);
    Organisation(a);
    SocialPanel(a);
    ChatSidePanel(a);
    MasterBonusWindows(a);
    TalkAndTasks(a);
    Messages(a);
    EventWindows(a);
    Hud(a);
    QuestAndFinder(a);
    BookWindow(a);
    LotteryWheel(a);
    MysteryChest(a);
    MobileBank(a);
    DianCard(a);
    ItemMall(a);
    AddHelpFiles(packs["help.dat"]);
    AddMapPack(packs, "map/0080", DemoMap());
    AddMapPack(packs, "map/0012", WalkMap());
    AddMapPack(packs, "map/0013", GapMap());
    AddMapPack(packs, "map/0031", SceneMap());
    WorldMap(a);
    TravelMap(a);
    for (const RouteMap& m : kRouteMaps) {
        MapPackSpec spec = WorldMapPlaces(m.positions);
        spec.jumps = m.jumps;
        char name[16];
        std::snprintf(name, sizeof name, "map/%04d", m.id);
        AddMapPack(packs, name, spec);
    }
    MinimapsAndPortraits(a);
    // Sample pictures of every form also travel in a pack, for tests that read packs.
    a.Use("sample.dat");
    for (auto& [name, bytes] : BuildSamples()) a.Raw("sample/" + name, bytes);
    return packs;
}

std::map<std::string, std::vector<uint8_t>> BuildLooseArt() {
    std::map<std::string, std::vector<uint8_t>> out;
    out["item/block.tga"] = WriteTga(IndexedImage::LabelledBox(48, 32, kDarkGrey, kRed, ""));
    out["item/block2.tga"] = WriteTga(IndexedImage::LabelledBox(48, 32, kDarkGrey, kOrange, ""));
    for (auto& [name, bytes] : FinderFiles()) out[name] = bytes;
    for (auto& [name, text] : RouteFiles()) out[name] = std::vector<uint8_t>(text.begin(), text.end());
    out["item/item.tga"] = WriteTga(IndexedImage::LabelledBox(64, 32, Cube(0, 1, 1), kGold, "ITEM"));
    return out;
}

std::map<std::string, std::vector<uint8_t>> BuildSamples() {
    std::map<std::string, std::vector<uint8_t>> out;
    const IndexedImage box = IndexedImage::LabelledBox(64, 32, Cube(0, 1, 3), kWhite, "SAMPLE");
    FrameOptions o;
    o.offsetX = 5;
    o.offsetY = 6;
    out["plain.tcb"] = WriteTcb(Palette(), EncodeFrame(box, o));
    TcbHeader tb;
    tb.plus = true;
    tb.width = 64, tb.height = 32, tb.offsetX = 5, tb.offsetY = 6;
    out["plus.tcb"] = WriteTcb(Palette(), EncodeFrame(box, o), tb);
    std::vector<Bytes> frames;
    for (int k = 0; k < 4; ++k) frames.push_back(EncodeFrame(DirectionFrame(k, k, 46, 44)));
    out["plain.tca"] = WriteTca(Palette(), frames);
    TcaHeader ta;
    ta.plus = true;
    ta.width = 46, ta.height = 44, ta.extra = 3;
    out["plus.tca"] = WriteTca(Palette(), frames, ta);
    out["dir8.tcp"] = TcpSample(' ', 8, 2);
    out["dir5.tcp"] = TcpSample('+', 5, 3);
    out["dir2.tcp"] = TcpSample(' ', 2, 2);
    out["dir5plain.tcp"] = TcpSample(' ', 5, 1);
    out["dir2plus.tcp"] = TcpSample('+', 2, 1);
    out["mirror.tcp"] = TcpSample('#', 8, 2, {-1, -1, -1, -1, 2, 1, 0, -1});
    out["dir1.tcp"] = TcpSample('+', 1, 4);
    return out;
}

}  // namespace mkgame
