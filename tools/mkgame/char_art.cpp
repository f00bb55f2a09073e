#include "tools/mkgame/char_art.h"

#include <cstdio>
#include <string>

#include "tools/imgcodec/encoder.h"

namespace mkgame {

using namespace imgcodec;

namespace {

int32_t Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }

// The strip colour of each part slot; mid-bright, so that a tint shows both ways.
int32_t SlotColour(int slot) {
    static const int32_t kColours[12] = {Cube(1, 2, 3), Cube(3, 1, 1), Cube(3, 3, 1), Cube(3, 2, 0),
                                         Cube(1, 3, 3), Cube(2, 1, 0), Cube(1, 1, 3), Cube(1, 3, 1),
                                         Cube(3, 1, 3), Cube(3, 2, 2), Cube(2, 2, 2), Cube(2, 3, 2)};
    return kColours[slot % 12];
}

// One frame of a part: its strip with "<slot> D<d>F<k>" and its marker square in the shared
// marker row, where the layers overlap in their drawing order. The strip stays within the
// figure's own column (kCharStripWidth round the anchor), so that figures standing side by side
// (the select page's previews, a crowd in the scene) keep their strips and labels to themselves.
// Drawn over `img` (a kCharFrameWidth × kCharFrameHeight image) from transparent: one image
// serves every frame of a part, since a fresh one per frame made most of the folder's cost.
void PartFrame(IndexedImage& img, int slot, int d, int k) {
    img.Fill(kTransparent);
    const int x = (kCharFrameWidth - kCharStripWidth) / 2, y = slot * kCharStripHeight;
    img.FillRect(x, y, kCharStripWidth, kCharStripHeight - 1, SlotColour(slot));
    char label[32];
    std::snprintf(label, sizeof label, "%d D%dF%d", slot, d, k);
    img.Text(x + 2, y + 2, label, kWhite);
    const int my = kCharStripHeight * 12 + 4;
    img.FillRect(6 + slot * 9, my, 16, 16, SlotColour(slot));
    img.Outline(6 + slot * 9, my, 16, 16, kWhite);
    if (slot == 0) {
        // The body also stands as a small figure above the marker row, centred on the anchor,
        // so that windows showing a figure in a small frame (the person window's) show one:
        // head, trunk with the direction digit, two legs.
        const int cx = kCharFrameWidth / 2;
        img.FillRect(cx - 7, 66, 14, 14, SlotColour(slot));
        img.Outline(cx - 7, 66, 14, 14, kWhite);
        img.FillRect(cx - 12, 82, 24, 44, SlotColour(slot));
        img.Outline(cx - 12, 82, 24, 44, kWhite);
        img.Text(cx - 4, 98, std::to_string(d), kWhite);
        for (int leg : {cx - 10, cx + 2}) {
            img.FillRect(leg, 126, 8, 20, SlotColour(slot));
            img.Outline(leg, 126, 8, 20, kWhite);
        }
    }
}

const std::vector<uint16_t>& Palette() {
    static const std::vector<uint16_t> p = StandardPalette();
    return p;
}

// A part file of 8 directions × `frames`, anchored at the bottom centre.
void AddPart(PackSet& packs, const std::string& pack, const std::string& name, int slot, int frames,
             int directions = 8) {
    TcpHeader h;
    h.kind = ' ';
    h.directions = int16_t(directions);
    h.framesPerDirection = int16_t(frames);
    h.offsetX = kCharFrameWidth / 2;
    h.offsetY = kCharFrameHeight;
    std::vector<Bytes> stored;
    IndexedImage frame(kCharFrameWidth, kCharFrameHeight);
    for (int d = 0; d < directions; ++d)
        for (int k = 0; k < frames; ++k) {
            FrameOptions o;
            o.offsetX = kCharFrameWidth / 2;
            o.offsetY = kCharFrameHeight;
            PartFrame(frame, slot, d, k);
            stored.push_back(EncodeFrame(frame, o));
        }
    packs[pack].Add(name + ".tcp", WriteTcp(Palette(), stored, h));
}

std::string Name(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Frames per direction of an action folder: more for the walk and the strike.
int FramesOf(int folder) { return folder == 2 || folder == 6 ? 4 : 2; }

void WholeBodySets(PackSet& packs) {
    // Body 10000: the bare folder 99 for every action folder, and the weapon folders 00-14 for
    // stand, walk and strike. The demo's bodies 10010 and 10020 and the creation page's first
    // class have the bare folder.
    for (int f = 1; f <= 14; ++f) AddPart(packs, "char/c10000.dat", Name("char/c10000/99/%02d", f), 0, FramesOf(f));
    for (int w = 0; w <= 14; ++w)
        for (int f : {1, 2, 6}) AddPart(packs, "char/c10000.dat", Name("char/c10000/%02d/%02d", w, f), 0, FramesOf(f));
    // The creation page's first class: body 10024 and 11024.
    for (int body : {10010, 10020, 10024, 11024})
        for (int f = 1; f <= 14; ++f)
            AddPart(packs, Name("char/c%05d.dat", body), Name("char/c%05d/99/%02d", body, f), 0, FramesOf(f));
    // Weapon set 10000 (weapon folder 0 of the 100xx bodies): level 1 and three lights.
    for (int f : {1, 2, 6}) {
        AddPart(packs, "char/w10000.dat", Name("char/w10000/%02d/%02d", f, 1), 1, FramesOf(f));
        for (int light = 1; light <= 3; ++light)
            AddPart(packs, "char/w10000.dat", Name("char/w10000/%02d/00/%02d", f, light), 1 + light, FramesOf(f));
    }
    // Mount 1: both sheets for the mounted stand, walk and run folders.
    for (int f = 12; f <= 14; ++f)
        for (int sheet = 1; sheet <= 2; ++sheet)
            AddPart(packs, "char/r001.dat", Name("char/r001/%02d/%02d", f, sheet), sheet, FramesOf(f));
    // Monsters by image: 1001 in folders 1-7, the fallback image 53, and the last fallback
    // 000000 of the layered sets and of a standing NPC monster.
    for (int f = 1; f <= 7; ++f) {
        AddPart(packs, "char/99.dat", Name("char/99/1001/%02d", f), 0, 2);
        AddPart(packs, "char/99.dat", Name("char/99/0053/%02d", f), 0, 2);
        AddPart(packs, "char/99.dat", Name("char/99/000000/%02d", f), 0, 2);
    }
    AddAmbientCreatures(packs);
}

// Layered sets of body set 1 (body 10000) in the default alternative folder 97, the bare folder
// 99 and the class folders 0 and 1, for the stand, walk, strike and mounted folders.
void LayeredSets(PackSet& packs) {
    const int folders[] = {1, 2, 6, 12, 13};
    for (int f : folders) {
        for (int cls : {0, 1, 97, 99}) {
            AddPart(packs, "char/b0001.dat", Name("char/b0001/%02d/%02d/01", cls, f), 0, FramesOf(f));
            AddPart(packs, "char/b0001.dat", Name("char/b0001/%02d/%02d/02", cls, f), 6, FramesOf(f));
        }
        for (int cls : {97, 99}) {
            AddPart(packs, "char/h0001.dat", Name("char/h0001/%02d/%02d", cls, f), 5, FramesOf(f));
            AddPart(packs, "char/h0002.dat", Name("char/h0002/%02d/%02d", cls, f), 5, FramesOf(f));
            AddPart(packs, "char/f0001.dat", Name("char/f0001/%02d/%02d", cls, f), 9, FramesOf(f));
            AddPart(packs, "char/e0001.dat", Name("char/e0001/%02d/%02d", cls, f), 7, FramesOf(f));
            AddPart(packs, "char/e0001.dat", Name("char/e0001/%02d/%02d/02", cls, f), 8, FramesOf(f));
            AddPart(packs, "char/e0007.dat", Name("char/e0007/%02d/%02d/01", cls, f), 4, FramesOf(f));
            AddPart(packs, "char/e0007.dat", Name("char/e0007/%02d/%02d/02", cls, f), 7, FramesOf(f));
            AddPart(packs, "char/m0001.dat", Name("char/m0001/%02d/%02d", cls, f), 10, FramesOf(f));
            AddPart(packs, "char/t0001.dat", Name("char/t0001/%02d/%02d", cls, f), 11, FramesOf(f));
        }
    }
    // Weapon set 100 (postures 61 and 71): level 1, the glow and light 1.
    for (int f : {1, 2, 6}) {
        AddPart(packs, "char/p0100.dat", Name("char/p0100/%02d/%02d", f, 1), 1, FramesOf(f));
        AddPart(packs, "char/p0100.dat", Name("char/p0100/%02d/00/02", f), 3, FramesOf(f));
        AddPart(packs, "char/p0100.dat", Name("char/p0100/%02d/00/%d", f, 1), 2, FramesOf(f));
    }
    // The default mount 1, with all four sheets.
    for (int f = 12; f <= 14; ++f)
        for (int sheet = 1; sheet <= 4; ++sheet)
            AddPart(packs, "char/nr001.dat", Name("char/nr001/%02d/%02d", f, sheet), sheet == 1   ? 1
                                                                                   : sheet == 2 ? 2
                                                                                   : sheet == 3 ? 3
                                                                                                : 8,
                    FramesOf(f));
}

}  // namespace

// A short tone as a RIFF WAVE file (8 kHz, 8-bit mono); the sound library reads it whatever
// the file's extension.
std::vector<uint8_t> Tone(int hz, int milliseconds) {
    const uint32_t rate = 8000, samples = rate * uint32_t(milliseconds) / 1000;
    std::vector<uint8_t> out;
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s[i])); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    text("RIFF");
    u32(36 + samples);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    text("data");
    u32(samples);
    const uint32_t period = rate / uint32_t(hz);
    for (uint32_t i = 0; i < samples; ++i) out.push_back(i % period < period / 2 ? 0xA0 : 0x60);
    return out;
}

void AddAmbientCreatures(PackSet& packs) {
    // Kinds 1 and 2: a row for each of the sixteen headings they wander by.
    for (int a = 1; a <= 2; ++a) AddPart(packs, "char/100.dat", Name("char/100/%02d", a), 0, 2, 16);
}

void AddCharacterPacks(PackSet& packs, bool layered) {
    WholeBodySets(packs);
    if (layered) LayeredSets(packs);
}

std::map<std::string, std::vector<uint8_t>> CharacterSounds() {
    std::map<std::string, std::vector<uint8_t>> out;
    for (int f = 1; f <= 7; ++f) out[Name("music/char/99/1001/%02d.ogg", f)] = Tone(300 + 40 * f, 120);
    for (int f : {1, 2, 6})
        for (int light = 0; light <= 2; ++light)
            out[Name("music/char/w10000/%02d/00/%02d.ogg", f, light)] = Tone(800 + 100 * light, 80);
    return out;
}

}  // namespace mkgame
