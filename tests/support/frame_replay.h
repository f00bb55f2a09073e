#pragma once
// A recording of the frames a program's window presented (TOVARIN_RECORD_FRAMES, see
// platform/engine/frame_record.h), composed both ways: draw for draw onto a canvas that a window
// presents, which puts its frames down by the tiles whose draws changed, and onto a canvas that
// composes every draw at once, as if every tile were composed anew. After each present the
// window must show exactly the second canvas's part.
//
// Each source of the recording is one object here, changed in place when the recording says its
// content changed (a sprite made anew, a bitmap written, a strip rebuilt, a glyph's bytes), so
// that a change in the middle of a frame reaches the tiled canvas as it did in the program.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/frame_record.h"
#include "platform/engine/shapes.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text_strip.h"
#include "platform/engine/window.h"

namespace test_support {

struct FrameReplayResult {
    std::string error;     // the recording could not be read
    int frames = 0;        // frames ended
    int presents = 0;      // presents compared
    int draws = 0;
    int sourceChanges = 0;  // contents that changed after a first one (the same object's)
    int differingPresents = 0;
    std::string firstDifference;  // where the first differing present differed
    long composedTiles = 0, tiles = 0;  // tiles the window's canvas composed, of all the frames' tiles
};

namespace frame_replay_detail {

using engine_detail::DrawKind;

// One object of the program that draws drew from.
struct Source {
    uint8_t kind = 0;
    bool seen = false;
    std::vector<uint8_t> frame;
    std::vector<WPixel> palette = std::vector<WPixel>(256);
    WSprite sprite;
    std::unique_ptr<WCanvas> canvas;
    WTextStrip strip;
    WGlyph glyph;
    WSourceMark glyphMark;  // the glyph's font
    WLozenge lozenge;
    bool lozengeCut = false;
};

template <class T>
T Read(const uint8_t*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// The content the recording gives a source, put into its object the way the program changes one.
inline void Apply(Source& s, uint8_t kind, const std::vector<uint8_t>& content) {
    const uint8_t* p = content.data();
    s.kind = kind;
    switch (DrawKind(kind)) {
    case DrawKind::kSprite: {
        const uint32_t size = Read<uint32_t>(p);
        std::vector<uint8_t> frame(p, p + size);
        // Made anew while the old frame's bytes still stand (what waits on them is put down).
        s.sprite.Create(s.palette.data(), frame.data(), frame.size());
        s.frame.swap(frame);
        break;
    }
    case DrawKind::kCanvas:
    case DrawKind::kBitmap:
    case DrawKind::kAlphaBitmap: {
        const int w = Read<int32_t>(p), h = Read<int32_t>(p);
        const bool finished = Read<uint8_t>(p) != 0;
        if (!s.canvas) {
            if (DrawKind(kind) == DrawKind::kCanvas) s.canvas = std::make_unique<WCanvas>();
            else if (DrawKind(kind) == DrawKind::kBitmap) s.canvas = std::make_unique<WBitmap>();
            else s.canvas = std::make_unique<WAlphaBitmap>();
        }
        WCanvas& c = *s.canvas;
        if (c.GetW() != w || c.GetH() != h) {
            if (DrawKind(kind) == DrawKind::kAlphaBitmap) static_cast<WAlphaBitmap&>(c).Create(w, h);
            else c.Create(w, h);
        }
        for (int y = 0; y < h; ++y, p += size_t(w) * sizeof(WPixel)) std::memcpy(c.Row(y), p, size_t(w) * sizeof(WPixel));
        if (DrawKind(kind) == DrawKind::kCanvas) {
            if (finished) {
                // Covered whole and finished: the pixels stay as they are.
                std::memset(c.CoverData(), 255, size_t(w) * size_t(h));
                c.Clear(0);
            } else {
                std::memcpy(c.CoverData(), p, size_t(w) * size_t(h));
                p += size_t(w) * size_t(h);
                c.BeginDraw();
            }
        } else if (!finished) {
            p += size_t(w) * size_t(h);
        }
        if (DrawKind(kind) == DrawKind::kAlphaBitmap)
            for (int y = 0; y < h; ++y, p += w) std::memcpy(static_cast<WAlphaBitmap&>(c).ChannelLine(y), p, size_t(w));
        break;
    }
    case DrawKind::kGlyph: {
        engine_detail::WillChange(s.glyphMark);
        s.glyph.width = Read<int32_t>(p), s.glyph.height = Read<int32_t>(p);
        s.glyph.left = Read<int32_t>(p), s.glyph.top = Read<int32_t>(p);
        s.glyph.bits.assign(p, content.data() + content.size());
        break;
    }
    case DrawKind::kStrip: {
        const uint32_t size = Read<uint32_t>(p);
        s.strip.Load(p, size);
        break;
    }
    case DrawKind::kLozenge: {
        const int half = Read<int32_t>(p);
        s.lozengeCut = Read<uint8_t>(p) != 0;
        if (s.lozengeCut) {
            WBitmap cut(4 * half, 2 * half);
            for (int y = 0; y < 2 * half; ++y, p += size_t(4 * half) * sizeof(WPixel))
                std::memcpy(cut.Row(y), p, size_t(4 * half) * sizeof(WPixel));
            s.lozenge.Create(cut, 0, 0, half);
        }
        break;
    }
    default:
        break;
    }
}

// A recorded draw: it describes itself as the program's draw did, drawing from this side's
// objects, and draws the same at once on a canvas that composes as it goes.
class RecordedDraw : public WObject {
public:
    engine_detail::TileDraw draw;
    const uint8_t* data = nullptr;
    WLozenge* lozenge = nullptr;
    WDescribed Describe(engine_detail::TileDraw& d, const WCanvas&, int, int, int) override {
        d = draw;
        return WDescribed::kDescribed;
    }
    void DrawFunc(WCanvas& canvas, int, int, int) override {
        engine_detail::PutDown(canvas, draw, data, lozenge, 0, 0, canvas.GetW(), canvas.GetH());
    }
};

}  // namespace frame_replay_detail

inline FrameReplayResult ComposeRecordingBothWays(const std::string& path) {
    using namespace frame_replay_detail;
    using Event = engine_detail::FrameRecordReader::Event;
    FrameReplayResult result;
    engine_detail::FrameRecordReader reader;
    if (!reader.Open(path)) {
        result.error = "cannot read " + path;
        return result;
    }
    std::map<uint32_t, std::unique_ptr<Source>> sources;
    std::map<uint32_t, std::vector<uint8_t>> blobs;
    std::unique_ptr<WWindow> window;
    WCanvas tiled, plain;
    RecordedDraw recorded;
    std::vector<WPixel> want;
    for (Event e = reader.Next(); e != Event::kEnd; e = reader.Next()) {
        switch (e) {
        case Event::kCanvas:
            tiled.Create(reader.width, reader.height);
            plain.Create(reader.width, reader.height);
            break;
        case Event::kSource: {
            std::unique_ptr<Source>& s = sources[reader.slot];
            if (!s) s = std::make_unique<Source>();
            result.sourceChanges += s->seen;
            s->seen = true;
            Apply(*s, reader.kind, reader.content);
            break;
        }
        case Event::kBlob:
            blobs[reader.blob] = reader.content;
            break;
        case Event::kDraw: {
            ++result.draws;
            engine_detail::TileDraw& d = recorded.draw;
            d = engine_detail::TileDraw{};
            d.key = reader.key;
            recorded.data = nullptr;
            recorded.lozenge = nullptr;
            if (reader.blob != ~0u) {
                recorded.data = blobs[reader.blob].data();
                d.copyFrom = recorded.data;
            }
            Source* s = reader.slot != ~0u ? sources[reader.slot].get() : nullptr;
            switch (DrawKind(d.key.kind)) {
            case DrawKind::kSprite: d.object = &s->sprite, d.mark = &s->sprite.Mark(); break;
            case DrawKind::kCanvas:
            case DrawKind::kBitmap:
            case DrawKind::kAlphaBitmap:
                // Its version as this side knows it: what it does with a change comes in.
                d.key.source = s->canvas->ContentStamp();
                d.object = s->canvas.get(), d.mark = &s->canvas->Mark();
                // The object of its kind, as the program's draw named it.
                if (DrawKind(d.key.kind) == DrawKind::kBitmap) d.object = static_cast<const WBitmap*>(s->canvas.get());
                if (DrawKind(d.key.kind) == DrawKind::kAlphaBitmap) d.object = static_cast<const WAlphaBitmap*>(s->canvas.get());
                break;
            case DrawKind::kGlyph: d.object = &s->glyph, d.mark = &s->glyphMark; break;
            case DrawKind::kStrip:
                d.key.source = s->strip.ContentStamp();
                d.object = &s->strip, d.mark = &s->strip.Mark();
                break;
            case DrawKind::kLozenge:
                if (!s->lozengeCut) s->lozenge.Create(d.key.colour, d.key.h);
                d.object = &s->lozenge;
                recorded.lozenge = &s->lozenge;
                break;
            default:
                break;
            }
            tiled.Draw(recorded);
            plain.Draw(recorded);
            break;
        }
        case Event::kFrameEnd:
            ++result.frames;
            tiled.Clear(reader.background);
            plain.Clear(reader.background);
            break;
        case Event::kWritten:
            for (WCanvas* c : {&tiled, &plain}) {
                if (c->GetW() != reader.width || c->GetH() != reader.height) break;
                std::memcpy(c->Pixels(), reader.pixels.data(), reader.pixels.size() * sizeof(WPixel));
                std::memcpy(c->CoverData(), reader.cover.data(), reader.cover.size());
            }
            break;
        case Event::kPresent: {
            const int ox = reader.present[0], oy = reader.present[1], dx = reader.present[2], dy = reader.present[3];
            const int w = reader.present[4], h = reader.present[5], areaW = reader.present[6], areaH = reader.present[7];
            if (!window) {
                window = std::make_unique<WWindow>();
                if (!window->Create("replay", 0, areaW, areaH)) {
                    result.error = "no window";
                    return result;
                }
            }
            tiled.MoveTo(ox, oy);
            window->Present(tiled, dx, dy, 0, 0, w, h);
            if (engine_detail::FrameTiles* t = tiled.Tiles()) {
                result.composedTiles += t->ComposedTiles();
                result.tiles += t->TileCount();
            }
            ++result.presents;
            // What the area must show: the plain canvas's part, black around it.
            bool differs = false;
            want.resize(size_t(areaW));
            // The area's columns that show canvas pixels: [from, to).
            const int from = std::max({0, dx, dx - ox}), to = std::min({areaW, dx + w, dx - ox + plain.GetW()});
            for (int y = 0; y < areaH && !differs; ++y) {
                std::fill(want.begin(), want.end(), WPixel(0));
                const int cy = oy + y - dy;
                if (y >= dy && y < dy + h && cy >= 0 && cy < plain.GetH() && from < to)
                    std::memcpy(&want[size_t(from)], plain.SourceRow(cy) + (ox + from - dx), size_t(to - from) * sizeof(WPixel));
                const WPixel* shown = window->GetPresentedRow(y);
                if (std::memcmp(shown, want.data(), want.size() * sizeof(WPixel)) == 0) continue;
                differs = true;
                if (result.differingPresents == 0) {
                    int x = 0;
                    while (shown[x] == want[size_t(x)]) ++x;
                    result.firstDifference = "present " + std::to_string(result.presents) + " (frame " +
                                             std::to_string(result.frames) + "): pixel " + std::to_string(x) + "," +
                                             std::to_string(y) + " shows " + std::to_string(shown[x]) + " for " +
                                             std::to_string(want[size_t(x)]);
                }
            }
            result.differingPresents += differs;
            break;
        }
        case Event::kBad:
            result.error = "the recording breaks off after " + std::to_string(result.frames) + " frames";
            return result;
        case Event::kEnd:
            break;
        }
    }
    return result;
}

}  // namespace test_support
