// The item image cache as one frame uses it: the icons of the 96 bag cells and of the 40 hot
// keys looked up, every one already cached, beside a reference lookup of the same pictures in a
// std::unordered_map in the same run. The lookups happen in every window that draws items on
// every frame, so the bucketed lists should stay close to the hash map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/items/item_image_cache.h"
#include "client/ui/picture.h"
#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

constexpr int kBagCells = 96;
constexpr int kHotKeys = 40;

// Template ids as a bag holds them: spread over the id range, some in shared buckets, some
// repeated (stacks of one item in several cells).
std::vector<int32_t> FrameTemplates() {
    std::vector<int32_t> ids;
    for (int i = 0; i < kBagCells; ++i) ids.push_back(100000 * (i % 2) + 150000 % 100000 + 37 * (i % 60));
    for (int i = 0; i < kHotKeys; ++i) ids.push_back(ids[static_cast<size_t>(i * 2)]);
    return ids;
}

// A folder with one icon file per template and the default icon; the cache is filled once.
struct Icons {
    Icons() {
        folder = std::filesystem::temp_directory_path() / "tovarin_bench_item_images";
        std::filesystem::create_directories(folder / "item/bag");
        const std::vector<uint16_t> palette = imgcodec::StandardPalette();
        const auto tcb = imgcodec::WriteTcb(palette, imgcodec::EncodeFrame(imgcodec::IndexedImage(32, 32, 20)));
        auto write = [&](const std::string& name) {
            FILE* f = std::fopen((folder / "item/bag" / name).c_str(), "wb");
            std::fwrite(tcb.data(), 1, tcb.size(), f);
            std::fclose(f);
        };
        write("01.tcb");
        ids = FrameTemplates();
        for (int32_t id : ids) {
            char name[16];
            std::snprintf(name, sizeof name, "%06d.tcb", static_cast<int>(id));
            write(name);
        }
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        for (int32_t id : ids) reference[id] = GetItemBagImage(id);
        std::filesystem::current_path(old);
    }
    ~Icons() {
        FreeItemImages();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::vector<int32_t> ids;
    std::unordered_map<int32_t, CPicture*> reference;
};

Icons& Shared() {
    static Icons icons;
    return icons;
}

void BM_ImageCacheFrame(benchmark::State& state) {
    Icons& icons = Shared();
    for (auto _ : state) {
        for (int32_t id : icons.ids) benchmark::DoNotOptimize(GetItemBagImage(id));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(icons.ids.size()));
}
BENCHMARK(BM_ImageCacheFrame);

void BM_UnorderedMapFrame(benchmark::State& state) {
    Icons& icons = Shared();
    for (auto _ : state) {
        for (int32_t id : icons.ids) benchmark::DoNotOptimize(icons.reference.find(id)->second);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(icons.ids.size()));
}
BENCHMARK(BM_UnorderedMapFrame);

}  // namespace
