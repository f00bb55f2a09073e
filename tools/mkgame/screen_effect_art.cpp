/*
 * Generates test art whose frames can be told apart by fill colour and, mostly, by a written
 * label. Single frames are drawn and encoded first, then joined with a shared palette into
 * animations, which are added to the packs under their game paths. The colour functions are
 * public, so other code can work out which palette index a given frame should show.
 */
#include "tools/mkgame/screen_effect_art.h"

#include <cstdio>

#include "tools/imgcodec/encoder.h"
#include "tools/mkgame/char_art.h"
#include "tools/mkgame/map_pack.h"

namespace mkgame {

using namespace imgcodec;

namespace {

// Each channel runs from 0 to 5, giving indices 16 to 231; Cube(5, 1, 1) is 16 + 180 + 6 + 1 =
// 203.
int32_t Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }

const std::vector<uint16_t>& Palette() {
    static const std::vector<uint16_t> p = StandardPalette();
    return p;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A plain box of one colour with a dark label in its middle, anchored at (ax, ay).
Bytes Frame(int w, int h, int32_t fill, const std::string& label, int ax, int ay) {
    IndexedImage img(w, h, fill);
    img.CentredText(w / 4, h / 3, w / 2, h / 3, label, kBlack, 2);
    FrameOptions o;
    o.offsetX = ax;
    o.offsetY = ay;
    return EncodeFrame(img, o);
}

// One frame per (fill, label) pair, in list order. The size and anchor go into the file header as
// well as the frames, so both agree.
Bytes Animation(int w, int h, const std::vector<std::pair<int32_t, std::string>>& frames, int ax, int ay) {
    std::vector<Bytes> encoded;
    for (const auto& [fill, label] : frames) encoded.push_back(Frame(w, h, fill, label, ax, ay));
    TcaHeader header;
    header.width = int16_t(w);
    header.height = int16_t(h);
    header.offsetX = int16_t(ax);
    header.offsetY = int16_t(ay);
    return WriteTca(Palette(), encoded, header);
}

Bytes Effect(int32_t id, int frames) {
    std::vector<std::pair<int32_t, std::string>> list;
    // Labels count from 0, as the speed track's F(n) marks do.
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
    // Frames are stored direction by direction, so direction d, frame k is entry d * 20 + k: D1F0
    // is entry 20 of 160.
    for (int d = 0; d < 8; ++d)
        for (int k = 0; k < kEventEffectFrames; ++k)
            stored.push_back(Frame(60, 60, EventEffectColour(), "D" + std::to_string(d) + "F" + std::to_string(k), 30, 30));
    return WriteTcp(Palette(), stored, h);
}

}  // namespace

// Frame numbers wrap round, negative ones too: -1 gives the last colour of either table. Any id
// other than kScreenEffectId uses the second table.
int32_t ScreenEffectFrameColour(int32_t id, int frame) {
    static const int32_t kFirst[4] = {Cube(5, 1, 1), Cube(1, 5, 1), Cube(1, 1, 5), Cube(5, 5, 1)};
    static const int32_t kSecond[3] = {Cube(5, 1, 5), Cube(1, 5, 5), Cube(5, 3, 0)};
    if (id == kScreenEffectId) return kFirst[frame & 3];
    return kSecond[(frame % 3 + 3) % 3];
}
// These three come to 212, 195 and 166, which no screen effect frame uses, so the index alone
// identifies the art.
int32_t EventEffectColour() { return Cube(5, 2, 4); }
int32_t ParticleColour() { return Cube(4, 5, 5); }
int32_t CrossingColour() { return Cube(4, 1, 0); }

void AddScreenEffectArt(PackSet& packs) {
    PackWriter& perform = packs["perform.dat"];
    char path[48];
    std::snprintf(path, sizeof path, "perform/%06d.tca", kScreenEffectId);
    perform.Add(path, Effect(kScreenEffectId, kScreenEffectFrames));
    std::snprintf(path, sizeof path, "perform/%06d.tca", kPlainScreenEffectId);
    perform.Add(path, Effect(kPlainScreenEffectId, kPlainScreenEffectFrames));
    // The track's name has the bare id, 7001.dat, while the animation's is padded to six digits,
    // 007001.tca.
    perform.Add("perform/spd_track/" + std::to_string(kScreenEffectId) + ".dat",
                Text("; frame times\r\n@F(1):600,F(3):50,F(9):999,F(-1):5\r\n"));
    packs["char/99.dat"].Add("char/99/419150/01.tcp", EventEffect());

    PackWriter& particle = packs["menu/particle.dat"];
    // This count must match the number of images the loop below writes.
    particle.Add("menu/particle/file.dat", Text("3\r\n"));
    // Image n has n + 1 frames and sides of 8 + 2n: number 0 is one 8 x 8 frame, number 2 is three
    // of 12 x 12. The anchor stays at (4, 4) throughout.
    for (int n = 0; n < 3; ++n) {
        std::vector<std::pair<int32_t, std::string>> frames;
        for (int k = 0; k <= n; ++k) frames.push_back({ParticleColour(), ""});
        std::snprintf(path, sizeof path, "menu/particle/%04d.tca", n);
        particle.Add(path, Animation(8 + 2 * n, 8 + 2 * n, frames, 4, 4));
    }
    // Only the first crossing animation has frames: the others fall back to it.
    particle.Add("menu/particle/deercar/0.tca",
                 Animation(kCrossingWidth, kCrossingHeight, {{CrossingColour(), "C0"}, {CrossingColour(), "C1"}}, 0, 0));
    for (int i = 1; i < 4; ++i) particle.Add("menu/particle/deercar/" + std::to_string(i) + ".tca", Text("none"));

    AddMapPack(packs, "map/0104", DemoMap());
}

std::map<std::string, std::vector<uint8_t>> ScreenEffectFiles() {
    return {{"music/bgm/519.mp3", Tone(330, 200)}};
}

}  // namespace mkgame
