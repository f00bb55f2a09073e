// The travel map draws itself on every frame while it is open: its picture, sixteen place
// buttons, the close button and the mark of the hero's place. This draws the open overlay once
// per iteration and, beside it in the same run, the same pictures at the same points in a plain
// loop, so that what the overlay adds to the bare blits shows.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "client/map/dak_wnd.h"
#include "client/ui/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

std::vector<uint8_t> Picture(const imgcodec::IndexedImage& img) {
    imgcodec::TcbHeader head;
    head.width = int16_t(img.Width());
    head.height = int16_t(img.Height());
    return imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(img), head);
}

// The overlay's pack in memory, drawn as the game folder generator draws it: a page with the
// places' spots filled, labelled buttons, a marker and a four-frame close button.
void OpenPack() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    imgcodec::IndexedImage back(800, 600, 16 + 1);
    for (const DakPlace& place : kDakPlaces)
        for (const DakSpot& s : place.spots)
            if (s.left < s.right && (s.left || s.top)) back.FillRect(s.left, s.top, s.right - s.left + 1, s.bottom - s.top + 1, 16 + 14);
    files.emplace_back("menu/dak/back.tcb", Picture(back));
    files.emplace_back("menu/dak/curpos.tcb",
                       Picture(imgcodec::IndexedImage::LabelledBox(36, 14, imgcodec::kRed, imgcodec::kYellow, "HERE")));
    for (const DakPlace& place : kDakPlaces)
        for (int k = 1; k <= 2; ++k)
            files.emplace_back(std::string(place.buttonPath) + "/" + std::to_string(k) + ".tcb",
                               Picture(imgcodec::IndexedImage::LabelledBox(56, 18, 16 + 15, k == 1 ? imgcodec::kWhite : imgcodec::kYellow, "Place")));
    const imgcodec::Bytes frame = imgcodec::EncodeFrame(imgcodec::IndexedImage::LabelledBox(24, 24, imgcodec::kRed, imgcodec::kWhite, "X"));
    imgcodec::TcaHeader head;
    head.width = head.height = 24;
    files.emplace_back("menu/dak/close.tca", imgcodec::WriteTca(imgcodec::StandardPalette(), {frame, frame, frame, frame}, head));
    WFile::OpenMemoryDataFile("menu/dak.dat", files);
}

CDakWnd& Overlay() {
    static CDakWnd* overlay = [] {
        OpenPack();
        auto* w = new CDakWnd(nullptr, 0, 0, 0, 0);
        w->SetActive(true);
        return w;
    }();
    return *overlay;
}

void TravelMapDrawsTheOpenOverlay(benchmark::State& state) {
    CDakWnd& w = Overlay();
    WCanvas canvas(800, 600);
    for (auto _ : state) {
        canvas.Clear(0);
        w.Draw(canvas);
        benchmark::DoNotOptimize(w.m_redraw);
    }
}
BENCHMARK(TravelMapDrawsTheOpenOverlay);

void PlainLoopDrawsTheSamePictures(benchmark::State& state) {
    CDakWnd& w = Overlay();
    WCanvas canvas(800, 600);
    const DakSpot& mark = kDakPlaces[w.m_current].spots[0];
    for (auto _ : state) {
        canvas.Clear(0);
        canvas.SetPos(mark.left + 10, mark.top).Draw(w.m_marker.m_sprite, kDrawBlend);
        for (CMultiImageButton* b : w.m_places) canvas.SetPos(b->m_x, b->m_y).Draw(b->m_images[0].m_sprite, kDrawBlend);
        canvas.SetPos(w.m_close->m_x, w.m_close->m_y).Draw(w.m_close->m_strip.m_frames[0], kDrawBlend);
        canvas.SetPos(0, 0).Draw(w.m_back.m_sprite, kDrawBlend);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoopDrawsTheSamePictures);

}  // namespace

BENCHMARK_MAIN();
