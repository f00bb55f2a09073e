/*
 * Draws labelled placeholder pictures and adds them to named packs, so that whatever appears on
 * screen tells its own id, direction and frame number. Small builders paint an indexed image,
 * encode it against one shared palette and wrap the frames as a .tcb picture, a .tca animation or
 * a .tcp set of directions. AddPerformArt and AddScreenEffectArt both fill perform.dat, and since
 * adding a file replaces one of the same name, a path used by both would keep the later picture.
 * Two further functions return sound files keyed by path instead of putting them in a pack. The
 * colour functions are shared between the drawing code and outside callers, so both work from the
 * same palette index.
 */
#include "tools/mkgame/perform_art.h"

#include <cstdio>

#include "tools/imgcodec/encoder.h"
#include "tools/mkgame/char_art.h"
#include "tools/mkgame/map_pack.h"

namespace mkgame {

using namespace imgcodec;

// Each id gets a six-frame .tca in AddPerformArt. 120 and 121 also have a sound in PerformSounds.
const int32_t kDemoPerformIds[6] = {50105, 9002, 120, 121, 810001, 830001};

namespace {

// Palette index of a 6 x 6 x 6 colour cube that starts at index 16; each part must be 0 to 5.
// Cube(5, 2, 4) is 16 + 180 + 12 + 4 = 212. Nothing clamps the parts: a b of 6 would give the same
// index as the next g with b = 0.
int32_t Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }

// Built on the first call and kept. Every writer here passes this palette, so an index from Cube
// means the same colour in each file.
const std::vector<uint16_t>& Palette() {
    static const std::vector<uint16_t> p = StandardPalette();
    return p;
}

// A .tca of encoded frames of one size and anchor.
Bytes Tca(const std::vector<Bytes>& encoded, int w, int h, int ax, int ay) {
    // The header repeats the size and anchor that the caller already gave to each encoded frame,
    // so both must come from the same values.
    TcaHeader header;
    header.width = int16_t(w);
    header.height = int16_t(h);
    header.offsetX = int16_t(ax);
    header.offsetY = int16_t(ay);
    return WriteTca(Palette(), encoded, header);
}

// A frame set whose frames show "<label> F<k>" in a box, anchored at (ax, ay).
Bytes FrameSet(const std::string& label, int w, int h, int frames, int32_t fill, int ax, int ay) {
    std::vector<Bytes> encoded;
    for (int k = 0; k < frames; ++k) {
        // The fill stays one pixel inside the edge, which the outline then takes. The two labels
        // share the height: at h = 14 each gets 5 rows, from y = 2 and from y = 7.
        IndexedImage img(w, h);
        img.FillRect(1, 1, w - 2, h - 2, fill);
        img.Outline(0, 0, w, h, kWhite);
        img.CentredText(2, 2, w - 4, h / 2 - 2, label, kWhite, 1);
        img.CentredText(2, h / 2, w - 4, h / 2 - 2, "F" + std::to_string(k), kYellow, 1);
        FrameOptions o;
        o.offsetX = ax;
        o.offsetY = ay;
        encoded.push_back(EncodeFrame(img, o));
    }
    return Tca(encoded, w, h, ax, ay);
}

// A directional effect: `directions` × `frames`, each "<id>" and "D<d>F<k>" with an arrow.
Bytes DirectionalEffect(int id, int frames, int directions = 8) {
    // Steps for the arrow by direction, with y growing downwards: 0 points up and left, 2 down and
    // left, 4 down and right, 6 up and right, so the directions run anticlockwise on the screen.
    static const int kDx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    TcpHeader h;
    h.directions = int16_t(directions);
    h.framesPerDirection = int16_t(frames);
    h.offsetX = 30;
    h.offsetY = 30;
    std::vector<Bytes> stored;
    // Frames are stored direction by direction: frame k of direction d is at d * frames + k, so
    // with 4 frames D2F1 is number 9. Swapping the loops would mix up the directions.
    for (int d = 0; d < directions; ++d)
        for (int k = 0; k < frames; ++k) {
            IndexedImage img(60, 60);
            img.Disc(30, 30, 26, Cube(3, 1 + k % 3, d % 3));
            img.Text(8, 12, std::to_string(id), kWhite);
            img.Text(14, 36, "D" + std::to_string(d) + "F" + std::to_string(k), kYellow);
            // With sixteen directions the arrows repeat after eight: D9 has the arrow of D1, and
            // only its label tells them apart.
            img.Line(30, 30, 30 + kDx[d % 8] * 24, 30 + kDy[d % 8] * 24, kWhite);
            FrameOptions o;
            o.offsetX = 30;
            o.offsetY = 30;
            stored.push_back(EncodeFrame(img, o));
        }
    return WriteTcp(Palette(), stored, h);
}

Bytes Picture(const IndexedImage& img, int ax, int ay) {
    FrameOptions o;
    o.offsetX = ax;
    o.offsetY = ay;
    // Unlike the animation headers, this one is given the size alone; the anchor travels in the
    // frame's own options.
    TcbHeader h;
    h.width = int16_t(img.Width());
    h.height = int16_t(img.Height());
    return WriteTcb(Palette(), EncodeFrame(img, o), h);
}

// The eight signature box styles: ornament, tile, left and right pieces (style 6 animated).
void SignBoxes(PackWriter& pack) {
    for (int k = 0; k < 8; ++k) {
        // The parts stay within 1 to 4, inside the cube's range. Style 5 gives Cube(3, 3, 3),
        // index 145.
        const int32_t fill = Cube(k % 3 + 1, (k / 2) % 3 + 1, (k + 1) % 4 + 1);
        const int h = 20 + 2 * k;
        char base[40];
        std::snprintf(base, sizeof base, "menu/share/signbox/%d/", k);
        // Styles 3, 4 and 6 have a wider tile than the rest, while the end pieces are 10 wide in
        // all eight. The height grows with the style, from 20 to 34, and is shared by tile, left
        // and right.
        IndexedImage tile(k == 3 || k == 4 || k == 6 ? 19 : 14, h, fill);
        pack.Add(std::string(base) + "tile.tcb", Picture(tile, 0, 0));
        IndexedImage left(10, h, fill);
        left.Outline(0, 0, 10, h, kWhite);
        left.Text(2, 2, std::to_string(k), kWhite);
        pack.Add(std::string(base) + "left.tcb", Picture(left, 0, 0));
        IndexedImage right(10, h, fill);
        right.Outline(0, 0, 10, h, kWhite);
        pack.Add(std::string(base) + "right.tcb", Picture(right, 0, 0));
        IndexedImage ornament(30, 8, kTransparent);
        ornament.FillRect(0, 2, 30, 4, kGold);
        ornament.Text(0, 0, "S" + std::to_string(k), kBlack);
        pack.Add(std::string(base) + "orn.tcb", Picture(ornament, 0, 0));
    }
    pack.Add("menu/share/signbox/6/extra.tca", FrameSet("SIGN6", 40, 14, 4, kMagenta, 0, 0));
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A plain box of one colour with a dark label in its middle, anchored at (ax, ay).
Bytes Frame(int w, int h, int32_t fill, const std::string& label, int ax, int ay) {
    // No outline is drawn, so the fill colour reaches the edges and can be read there without
    // meeting the label.
    IndexedImage img(w, h, fill);
    img.CentredText(w / 4, h / 3, w / 2, h / 3, label, kBlack, 2);
    FrameOptions o;
    o.offsetX = ax;
    o.offsetY = ay;
    return EncodeFrame(img, o);
}

Bytes Animation(int w, int h, const std::vector<std::pair<int32_t, std::string>>& frames, int ax, int ay) {
    std::vector<Bytes> encoded;
    for (const auto& [fill, label] : frames) encoded.push_back(Frame(w, h, fill, label, ax, ay));
    return Tca(encoded, w, h, ax, ay);
}

Bytes Effect(int32_t id, int frames) {
    std::vector<std::pair<int32_t, std::string>> list;
    // The colours come from the public function, so the encoded frames agree with what it reports
    // for the same id and frame.
    for (int k = 0; k < frames; ++k) list.push_back({ScreenEffectFrameColour(id, k), std::to_string(k)});
    const int half = kScreenEffectSize / 2;
    return Animation(kScreenEffectSize, kScreenEffectSize, list, half, half);
}

Bytes EventEffect() {
    TcpHeader h;
    h.directions = 8;
    h.framesPerDirection = int16_t(kEventEffectFrames);
    h.offsetX = 30;
    h.offsetY = 30;
    std::vector<Bytes> stored;
    // All frames have one colour, so only the label shows which direction and frame is drawn. The
    // order is by direction, as in DirectionalEffect.
    for (int d = 0; d < 8; ++d)
        for (int k = 0; k < kEventEffectFrames; ++k)
            stored.push_back(Frame(60, 60, EventEffectColour(), "D" + std::to_string(d) + "F" + std::to_string(k), 30, 30));
    return WriteTcp(Palette(), stored, h);
}

void StallBoards(PackWriter& pack) {
    for (int b = 0; b < 2; ++b) {
        const int32_t fill = b ? kNavy : kBrown;
        char base[40];
        std::snprintf(base, sizeof base, "menu/share/stall/%d/", b);
        IndexedImage cap(8, 22, fill);
        cap.Outline(0, 0, 8, 22, kGold);
        // One picture serves both ends, as its outline is the same on each side.
        pack.Add(std::string(base) + "left.tcb", Picture(cap, 0, 0));
        pack.Add(std::string(base) + "right.tcb", Picture(cap, 0, 0));
        IndexedImage tile(16, 22, fill);
        // Gold lines run along the top and bottom rows only (0 and 21 of 22). Lines at the sides
        // would show as seams wherever tiles are repeated.
        tile.FillRect(0, 0, 16, 1, kGold);
        tile.FillRect(0, 21, 16, 1, kGold);
        pack.Add(std::string(base) + "tile.tcb", Picture(tile, 0, 0));
    }
}

}  // namespace

void AddPerformArt(PackSet& packs) {
    PackWriter& perform = packs["perform.dat"];
    perform.Add("perform/1.tca", FrameSet("PF1", 40, 40, 4, kDarkGrey, 20, 30));
    // Task marks over an NPC's head.
    perform.Add("perform/820000.tca", FrameSet("820000", 34, 30, 4, kGold, 17, 150));
    perform.Add("perform/820002.tca", FrameSet("820002", 34, 30, 4, kOrange, 17, 150));
    // Flying perform ids draw the frame of their heading: sixteen frames.
    for (int id : {16101, 9901, 9902}) perform.Add("perform/" + std::to_string(id) + ".tca", FrameSet(std::to_string(id), 36, 24, 16, kRed, 18, 12));
    perform.Add("perform/9007.tca", FrameSet("9007", 50, 40, 6, Cube(1, 3, 1), 25, 50));
    // Effects that face the figure.
    for (int first : {32541, 41711})
        for (int i = 0; i < 8; ++i)
            perform.Add("perform/" + std::to_string(first + i) + ".tca",
                        FrameSet(std::to_string(first + i), 50, 40, 4, Cube(1, 1, 3), 25, 60));
    for (int32_t id : kDemoPerformIds)
        perform.Add("perform/" + std::to_string(id) + ".tca", FrameSet(std::to_string(id), 56, 44, 6, Cube(2, 0, 3), 28, 60));
    static const int kPreloaded[12] = {540010, 530130, 530110, 530060, 530040, 520070,
                                       520050, 520040, 520030, 520020, 520010, 810012};
    // Eight directions by default, so each file holds 32 frames.
    for (int id : kPreloaded) perform.Add("perform/" + std::to_string(id) + ".tcp", DirectionalEffect(id, 4));

    // Ambient creatures: 50 and 51 fly in sixteen headings, 70 perches.
    PackWriter& ambient = packs["char/100.dat"];
    ambient.Add("char/100/50.tcp", DirectionalEffect(50, 4, 16));
    ambient.Add("char/100/51.tcp", DirectionalEffect(51, 4, 16));
    ambient.Add("char/100/70.tcp", DirectionalEffect(70, 4, 8));

    PackWriter& share = packs["menu/share.dat"];
    SignBoxes(share);
    StallBoards(share);

    // The special ground items' pictures.
    PackWriter& bag = packs["item/bag.dat"];
    // Eleven pictures with consecutive numbers, 152271 to 152281, labelled SP0 to SP10 and
    // anchored at their middle.
    for (int k = 0; k < 11; ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "item/bag/%06d.tcb", 152271 + k);
        bag.Add(path, Picture(IndexedImage::LabelledBox(32, 32, Cube(3, 3, k % 4), kWhite, "SP" + std::to_string(k)), 16, 16));
    }
}

int32_t ScreenEffectFrameColour(int32_t id, int frame) {
    static const int32_t kFirst[4] = {Cube(5, 1, 1), Cube(1, 5, 1), Cube(1, 1, 5), Cube(5, 5, 1)};
    static const int32_t kSecond[3] = {Cube(5, 1, 5), Cube(1, 5, 5), Cube(5, 3, 0)};
    // Frame numbers wrap in both directions: the mask turns 4 into 0 and -1 into 3.
    if (id == kScreenEffectId) return kFirst[frame & 3];
    // Any other id uses the three-colour cycle. The remainder of a negative number is negative in
    // C++, hence the added 3: frame -1 gives -1 + 3 = 2, a valid index.
    return kSecond[(frame % 3 + 3) % 3];
}
int32_t EventEffectColour() { return Cube(5, 2, 4); }
int32_t ParticleColour() { return Cube(4, 5, 5); }
int32_t CrossingColour() { return Cube(4, 1, 0); }

void AddScreenEffectArt(PackSet& packs) {
    PackWriter& perform = packs["perform.dat"];
    char path[48];
    // The picture's name pads the id to six digits, but the frame times below use the id unpadded.
    // An id of 123 would give 000123.tca and 123.dat.
    std::snprintf(path, sizeof path, "perform/%06d.tca", kScreenEffectId);
    perform.Add(path, Effect(kScreenEffectId, kScreenEffectFrames));
    std::snprintf(path, sizeof path, "perform/%06d.tca", kPlainScreenEffectId);
    perform.Add(path, Effect(kPlainScreenEffectId, kPlainScreenEffectFrames));
    perform.Add("perform/spd_track/" + std::to_string(kScreenEffectId) + ".dat",
                Text("; frame times\r\n@F(1):600,F(3):50,F(9):999,F(-1):5\r\n"));
    packs["char/99.dat"].Add("char/99/419150/01.tcp", EventEffect());

    PackWriter& particle = packs["menu/particle.dat"];
    particle.Add("menu/particle/file.dat", Text("3\r\n"));
    for (int n = 0; n < 3; ++n) {
        std::vector<std::pair<int32_t, std::string>> frames;
        // Animation n has n + 1 frames in squares of 8 + 2n pixels, so the last has three frames
        // of 12 x 12. The anchor stays at (4, 4), which is the middle only of the first.
        for (int k = 0; k <= n; ++k) frames.push_back({ParticleColour(), ""});
        std::snprintf(path, sizeof path, "menu/particle/%04d.tca", n);
        particle.Add(path, Animation(8 + 2 * n, 8 + 2 * n, frames, 4, 4));
    }
    // Only the first crossing animation has frames: the others fall back to it.
    particle.Add("menu/particle/deercar/0.tca",
                 Animation(kCrossingWidth, kCrossingHeight, {{CrossingColour(), "C0"}, {CrossingColour(), "C1"}}, 0, 0));
    // These entries exist in the pack, but their bytes are a plain word and not an animation.
    for (int i = 1; i < 4; ++i) particle.Add("menu/particle/deercar/" + std::to_string(i) + ".tca", Text("none"));

    // The demo map again under another name: its files become map/0104/0104.map and so on.
    AddMapPack(packs, "map/0104", DemoMap());
}

std::map<std::string, std::vector<uint8_t>> ScreenEffectFiles() {
    return {{"music/bgm/519.mp3", Tone(330, 200)}};
}

std::map<std::string, std::vector<uint8_t>> PerformSounds() {
    std::map<std::string, std::vector<uint8_t>> out;
    // The twelve ids preloaded in AddPerformArt, then 120 and 121.
    static const int kIds[] = {540010, 530130, 530110, 530060, 530040, 520070, 520050, 520040,
                               520030, 520020, 520010, 810012, 120, 121};
    int n = 0;
    // The first argument rises by 30 for each id, from 400 to 790, so no two files are made with
    // the same one.
    for (int id : kIds) out["music/pf/" + std::to_string(id) + ".ogg"] = Tone(400 + 30 * n++, 60);
    return out;
}

}  // namespace mkgame
