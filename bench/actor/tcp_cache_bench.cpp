// The loaded-animation cache: requests that hit a loaded name, requests for names whose file
// does not exist, and a thrash in which 800 figures' names take turns so that every request
// loads its file again; beside a std::unordered_map lookup of the same 400 names, which is
// what a hit should cost about. The files are small loose .tcp files in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/actor/tcp_cache.h"
#include "platform/engine/file.h"
#include "tools/mkgame/game_art.h"

namespace {

constexpr int kNames = 800;

struct Folder {
    Folder() {
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "tovarin_bench_tcp_cache";
        std::filesystem::create_directories(dir / "char" / "bench");
        const std::vector<uint8_t> bytes = mkgame::BuildSamples().at("dir1.tcp");
        for (int i = 0; i < kNames; ++i) {
            names.push_back("char/bench/figure" + std::to_string(i));
            std::ofstream(dir / (names.back() + ".tcp"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            missing.push_back("char/bench/absent" + std::to_string(i));
        }
        std::filesystem::current_path(dir);
    }
    ~Folder() {
        ReleaseTcpCache();
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path old, dir;
    std::vector<std::string> names, missing;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

void BM_CacheHits(benchmark::State& state) {
    Folder& f = TheFolder();
    ReleaseTcpCache();
    for (int i = 0; i < kTcpCacheSize; ++i) GetCachedTcp(f.names[size_t(i)].c_str(), 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetCachedTcp(f.names[i].c_str(), 1));
        i = (i + 1) % kTcpCacheSize;
    }
}
BENCHMARK(BM_CacheHits);

void BM_UnorderedMapHits(benchmark::State& state) {
    Folder& f = TheFolder();
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kTcpCacheSize; ++i) map[f.names[size_t(i)]] = i;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(f.names[i].c_str()));
        i = (i + 1) % kTcpCacheSize;
    }
}
BENCHMARK(BM_UnorderedMapHits);

void BM_CacheMisses(benchmark::State& state) {
    Folder& f = TheFolder();
    ReleaseTcpCache();
    size_t i = 0;
    int32_t stamp = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetCachedTcp(f.missing[i].c_str(), stamp));
        i = (i + 1) % f.missing.size();
    }
}
BENCHMARK(BM_CacheMisses);

void BM_CacheThrash(benchmark::State& state) {
    Folder& f = TheFolder();
    ReleaseTcpCache();
    size_t i = 0;
    int32_t stamp = 10;
    for (auto _ : state) {
        // A new frame every 100 requests, so entries age and can be taken over.
        if (i % 100 == 0) stamp += 3;
        benchmark::DoNotOptimize(GetCachedTcp(f.names[i].c_str(), stamp));
        i = (i + 1) % f.names.size();
    }
}
BENCHMARK(BM_CacheThrash);

}  // namespace
