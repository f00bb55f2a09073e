// The map object image library: the flat list, the size file, Prepare's ranges, slots and
// results, and the size file a rebuild writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/map/map_object_images.h"
#include "client/ui/animation.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/imgcodec/encoder.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/ground_art.h"

namespace {

using test_support::ScopedCurrentDir;
using test_support::TempDir;

struct Size {
    int group, image, hotX, hotY, width, height;
};

std::string SizeFile(const std::vector<Size>& sizes) {
    std::string out(256 * 64 * 16, '\0');
    for (const Size& s : sizes) {
        const int32_t v[4] = {s.hotX, s.hotY, s.width, s.height};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4; ++i)
                out[size_t(((s.group - 1) * 64 + s.image - 1) * 16 + 4 * k + i)] = char(uint32_t(v[k]) >> (8 * i));
    }
    return out;
}

// A one-frame .tca of w x h.
std::string Picture(int w, int h) {
    imgcodec::IndexedImage img(w, h, imgcodec::kRed);
    const imgcodec::Bytes tca = imgcodec::WriteTca(imgcodec::StandardPalette(), {imgcodec::EncodeFrame(img)});
    return std::string(tca.begin(), tca.end());
}

class ObjectImagesTest : public ::testing::Test {
protected:
    ObjectImagesTest() : m_cd(m_dir.Path()) {}
    ~ObjectImagesTest() override { WFile::CloseAllDataFiles(); }
    // Sizes for the pairs, a loose picture for each pair in `files`, and the flat list.
    void Folder(const std::vector<Size>& sizes, const std::vector<std::pair<int, int>>& files, const std::string& flat) {
        m_dir.Write("object/chkobj.dat", SizeFile(sizes));
        char name[48];
        for (auto [g, i] : files) {
            std::snprintf(name, sizeof name, "object/%02d/%02d.tca", g, i);
            m_dir.Write(name, Picture(40, 30));
        }
        if (!flat.empty()) m_dir.Write("object/obj.txt", flat);
        m_images = std::make_unique<CMapObjectImages>();
    }

    TempDir m_dir;
    ScopedCurrentDir m_cd;
    std::unique_ptr<CMapObjectImages> m_images;
};

TEST_F(ObjectImagesTest, PairsOutsideTheTableOrWithoutASizeGiveNothing) {
    Folder({{1, 1, 20, 15, 40, 30}, {256, 64, 0, 0, 40, 30}, {3, 3, 0, 0, 0, 30}}, {{1, 1}, {256, 64}, {3, 3}}, "");
    for (auto [g, i] : {std::pair{0, 1}, {257, 1}, {1, 0}, {1, 65}, {-1, -1}})
        EXPECT_EQ(m_images->Prepare(g, i, 10, 100, 100, 2), 0) << g << "," << i;
    EXPECT_EQ(m_images->Prepare(256, 64, 10, 100, 100, 2), 1);
    // Width 0: never loaded although the file exists.
    EXPECT_EQ(m_images->Prepare(3, 3, 10, 100, 100, 2), 0);
    EXPECT_EQ(m_images->Record(3, 3).loads, 0);
    EXPECT_EQ(m_images->Loaded(3, 3), nullptr);
}

TEST_F(ObjectImagesTest, TheSceneOnlyUsesLoadedImagesOnScreen) {
    Folder({{1, 1, 20, 15, 40, 30}}, {{1, 1}}, "");
    EXPECT_EQ(m_images->Prepare(1, 1, 10, 100, 100, 1), 0);   // mode 1 never loads
    EXPECT_EQ(m_images->Loaded(1, 1), nullptr);
    EXPECT_EQ(m_images->Prepare(1, 1, 10, 0, 0, 2), 1);       // the ground render loads it
    ASSERT_NE(m_images->Loaded(1, 1), nullptr);
    EXPECT_EQ(m_images->Loaded(1, 1)->m_frameCount, 1);
    EXPECT_EQ(m_images->Prepare(1, 1, 11, 100, 100, 1), 1);
    // The box (hot spot 20, 15; 40 x 30) starting at or beyond the right edge: nothing to draw.
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 1012, 100, 1), 0);
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 1020, 100, 1), 0);
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 1000, 100, 1), 1);   // 980..992 still shows
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 100, 760, 1), 0);    // below the bottom
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 100, 0, 1), 1);      // partly above the top
    EXPECT_EQ(m_images->Prepare(1, 1, 12, 100, -15, 1), 0);    // wholly above
    EXPECT_EQ(m_images->Record(1, 1).loads, 1);
}

TEST_F(ObjectImagesTest, SizesAtTheEndsOfTheIntRangeAreOffScreenNotAnOverflow) {
    // Hot spots and sizes are whatever the sizes file holds: x - hotX + width passes 2^31 here.
    Folder({{1, 1, INT32_MIN, 0, INT32_MAX, 30}, {1, 2, -2000000000, 0, 2000000000, 30}, {1, 3, INT32_MAX, 0, 40, 30}},
           {{1, 1}, {1, 2}, {1, 3}}, "");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m_images->Prepare(1, i, 10, 0, 0, 2), 1) << i;
    EXPECT_EQ(m_images->Prepare(1, 1, 11, 100, 100, 1), 0);   // starts past the right edge
    EXPECT_EQ(m_images->Prepare(1, 2, 11, 500, 100, 1), 0);
    EXPECT_EQ(m_images->Prepare(1, 3, 11, -100, 100, 1), 0);  // ends far left of the screen
}

TEST_F(ObjectImagesTest, TheSixtyFirstFlatImageWithin31FramesFindsNoSlot) {
    std::vector<Size> sizes;
    std::vector<std::pair<int, int>> files;
    for (int i = 1; i <= 61; ++i) {
        sizes.push_back({1 + (i - 1) / 64, 1 + (i - 1) % 64, 0, 0, 40, 30});
        files.emplace_back(1 + (i - 1) / 64, 1 + (i - 1) % 64);
    }
    Folder(sizes, files, "");
    for (int i = 1; i <= 60; ++i) ASSERT_EQ(m_images->Prepare(1, i, 100 + i % 3, 0, 0, 0), 1) << i;
    EXPECT_EQ(m_images->Prepare(1, 61, 102, 0, 0, 0), -1);
    EXPECT_EQ(m_images->Prepare(1, 61, 100 + 31, 0, 0, 0), -1);   // 31 frames later: still recent
    // 32 frames after the oldest use the least recently used slot (image 3, frame 100) goes.
    EXPECT_EQ(m_images->Prepare(1, 61, 100 + 32, 0, 0, 0), 1);
    EXPECT_EQ(m_images->Loaded(1, 3), nullptr);
    EXPECT_NE(m_images->Loaded(1, 1), nullptr);
    EXPECT_EQ(m_images->Prepare(1, 3, 133, 0, 0, 0), 1);   // reloaded into the next oldest slot
    EXPECT_EQ(m_images->Record(1, 3).loads, 2);
    // Standing images use the other 640 slots: unaffected by the full flat range.
    EXPECT_EQ(m_images->Prepare(1, 62, 133, 0, 0, 2), 0);   // no size
    EXPECT_EQ(m_images->Prepare(1, 1, 133, 0, 0, 2), 1);    // loaded already (the range is not asked)
}

TEST_F(ObjectImagesTest, AnImageThatCannotBeLoadedGivesMinusTwoEachTime) {
    Folder({{7, 7, 0, 0, 40, 30}, {7, 8, 0, 0, 40, 30}}, {{7, 8}}, "");
    m_dir.Write("object/07/09.tca", "TCA broken");
    EXPECT_EQ(m_images->Prepare(7, 7, 10, 0, 0, 2), -2);
    EXPECT_EQ(m_images->Prepare(7, 7, 11, 0, 0, 2), -2);
    EXPECT_EQ(m_images->Loaded(7, 7), nullptr);
    // The emptied slot is taken by the next image.
    EXPECT_EQ(m_images->Prepare(7, 8, 12, 0, 0, 2), 1);
    EXPECT_EQ(m_images->Record(7, 8).slot, m_images->Record(7, 7).slot);
}

TEST_F(ObjectImagesTest, TheFlatListMarksItsPairsUpToTheFirstBadLine) {
    Folder({}, {}, "1 1\r\n256 64\n300 1\n0 5\n7 2\nend\n9 9\n");
    EXPECT_EQ(m_images->IsFlat(1, 1), 1);
    EXPECT_EQ(m_images->IsFlat(256, 64), 1);
    EXPECT_EQ(m_images->IsFlat(7, 2), 1);
    EXPECT_EQ(m_images->IsFlat(9, 9), 0);   // after the line that gives no numbers
    EXPECT_EQ(m_images->IsFlat(1, 2), 0);
    EXPECT_EQ(m_images->IsFlat(300, 1), 0);
    // Each pair has its own flag: no pair marks its neighbour.
    EXPECT_EQ(m_images->IsFlat(2, 1), 0);
    EXPECT_EQ(m_images->IsFlat(1, 65), 0);
}

TEST_F(ObjectImagesTest, AReadOnlySizeFileStillGivesItsSizes) {
    m_dir.Write("object/chkobj.dat", SizeFile({{4, 2, 5, 6, 70, 80}}));
    ::chmod((m_dir / "object/chkobj.dat").c_str(), 0444);
    ::chmod((m_dir / "object").c_str(), 0555);
    CMapObjectImages images;
    const CMapObjectImages::ObjectImage r = images.Record(4, 2);
    EXPECT_EQ(r.hotX, 5);
    EXPECT_EQ(r.hotY, 6);
    EXPECT_EQ(r.width, 70);
    EXPECT_EQ(r.height, 80);
    ::chmod((m_dir / "object").c_str(), 0755);
}

TEST_F(ObjectImagesTest, AShortSizeFileKeepsTheWholeRecordsItHolds) {
    std::string sizes = SizeFile({{1, 1, 1, 2, 30, 40}, {1, 2, 1, 2, 30, 40}});
    sizes.resize(16 + 10);   // record 2 cut in its middle
    m_dir.Write("object/chkobj.dat", sizes);
    CMapObjectImages images;
    EXPECT_EQ(images.Record(1, 1).width, 30);
    EXPECT_EQ(images.Record(1, 2).width, 0);
}

TEST_F(ObjectImagesTest, ARebuildWritesTheSizesOfTheGameFoldersObjects) {
    mkgame::PackSet packs;
    mkgame::AddGroundPacks(packs);
    std::string error;
    ASSERT_TRUE(mkgame::WritePacks(packs, m_dir.Path(), &error)) << error;
    m_dir.Write("object/chkobj.dat", "stale");
    CMapObjectImages images;
    ASSERT_TRUE(images.RebuildSizeFile());
    const std::vector<uint8_t> expected = mkgame::ObjectSizeFile();
    EXPECT_EQ(m_dir.Read("object/chkobj.dat"), std::string(expected.begin(), expected.end()));
    // Packs it opened are closed again.
    EXPECT_FALSE(WFile::IsDataFileOpen("object/01.dat"));
}

}  // namespace

namespace {

// The animation counters wrap at three times the frame count, so a picture shows one frame per
// three screen frames; images not loaded keep 0.
TEST_F(ObjectImagesTest, CountersWrapAtThreeTimesTheFramesAndSlotsUnusedTooLongAreFreed) {
    Folder({{1, 1, 0, 0, 40, 30}, {1, 2, 0, 0, 40, 30}, {1, 3, 0, 0, 40, 30}}, {{1, 1}, {1, 3}}, "");
    imgcodec::IndexedImage a(40, 30, imgcodec::kRed), b(40, 30, imgcodec::kBlue);
    const imgcodec::Bytes two =
        imgcodec::WriteTca(imgcodec::StandardPalette(), {imgcodec::EncodeFrame(a), imgcodec::EncodeFrame(b)});
    m_dir.Write("object/01/02.tca", std::string(two.begin(), two.end()));
    ASSERT_EQ(m_images->Prepare(1, 1, 10, 0, 0, 2), 1);
    ASSERT_EQ(m_images->Prepare(1, 2, 10, 0, 0, 2), 1);
    std::vector<int> one, pair;
    for (int k = 0; k < 7; ++k) {
        m_images->AdvanceTicks();
        one.push_back(m_images->Tick(1, 1));
        pair.push_back(m_images->Tick(1, 2));
    }
    EXPECT_EQ(one, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(pair, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(m_images->Tick(1, 3), 0);

    // Ageing: use makes a slot young again; only slots older than a hundred passes are freed,
    // and a freed image loads again when next prepared.
    EXPECT_EQ(m_images->FreeAgedSlots(), 0);
    for (int i = 0; i < CMapObjectImages::kMaxSlotAge; ++i) m_images->AgeSlots();
    EXPECT_EQ(m_images->FreeAgedSlots(), 0);
    ASSERT_EQ(m_images->Prepare(1, 1, 20, 0, 0, 2), 1);
    m_images->AgeSlots();
    EXPECT_EQ(m_images->FreeAgedSlots(), 1);
    EXPECT_NE(m_images->Loaded(1, 1), nullptr);
    EXPECT_EQ(m_images->Loaded(1, 2), nullptr);
    EXPECT_EQ(m_images->Prepare(1, 2, 21, 100, 100, 1), 0);   // the scene does not load it
    EXPECT_EQ(m_images->Prepare(1, 2, 21, 0, 0, 2), 1);
    EXPECT_NE(m_images->Loaded(1, 2), nullptr);
    EXPECT_EQ(m_images->Record(1, 2).loads, 2);
}

// A slot counts for the image last loaded into it: an image whose slot went to another one
// stops counting, and once loaded again counts on from where it stopped. One-frame pictures:
// the counters wrap at 3.
TEST_F(ObjectImagesTest, OnlyTheImageASlotWasLastLoadedForCounts) {
    Folder({{1, 1, 0, 0, 40, 30}, {1, 2, 0, 0, 40, 30}}, {{1, 1}, {1, 2}}, "");
    ASSERT_EQ(m_images->Prepare(1, 1, 10, 0, 0, 2), 1);
    m_images->AdvanceTicks();
    for (int i = 0; i <= CMapObjectImages::kMaxSlotAge; ++i) m_images->AgeSlots();
    ASSERT_EQ(m_images->FreeAgedSlots(), 1);
    ASSERT_EQ(m_images->Prepare(1, 2, 11, 0, 0, 2), 1);   // into the slot just freed
    m_images->AdvanceTicks();
    EXPECT_EQ(m_images->Tick(1, 1), 1);
    EXPECT_EQ(m_images->Tick(1, 2), 1);
    ASSERT_EQ(m_images->Prepare(1, 1, 12, 0, 0, 2), 1);
    m_images->AdvanceTicks();
    EXPECT_EQ(m_images->Tick(1, 1), 2);
    EXPECT_EQ(m_images->Tick(1, 2), 2);
}

}  // namespace
