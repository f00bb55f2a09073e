// The item image cache: each file read once, the default icon for a missing one, buckets
// shared by ids 100,000 apart, big pictures that are not cached while missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/items/item_image_cache.h"
#include "client/ui/picture.h"
#include "tests/client/items/items_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        FreeItemImages();
        items_test::WritePicture("item/bag/01.tcb", 30, 30);
    }
    void TearDown() override { FreeItemImages(); }

    test_support::TempDir m_dir;
    test_support::ScopedCurrentDir m_cd{m_dir.Path()};
};

TEST_F(ImageCache, BagIconLoadsOnceAndAMissingOneGivesTheDefaultForGood) {
    items_test::WritePicture("item/bag/000123.tcb", 32, 24);
    CPicture* icon = GetItemBagImage(123);
    ASSERT_TRUE(IsPictureValid(icon));
    EXPECT_EQ(icon->m_width, 32);
    // The file is not read again: gone from the folder, the picture stays.
    std::filesystem::remove("item/bag/000123.tcb");
    EXPECT_EQ(GetItemBagImage(123), icon);
    EXPECT_TRUE(IsPictureValid(icon));

    CPicture* missing = GetItemBagImage(124);
    ASSERT_TRUE(IsPictureValid(missing));
    EXPECT_EQ(missing->m_width, 30);   // item/bag/01.tcb
    // Once missing, never looked for again: a file that appears later is not read.
    items_test::WritePicture("item/bag/000124.tcb", 20, 20);
    EXPECT_EQ(GetItemBagImage(124)->m_width, 30);

    EXPECT_EQ(GetItemBagImage(-1), nullptr);
    EXPECT_EQ(GetItemBagImage(200000), nullptr);
    EXPECT_NE(GetItemBagImage(199999), nullptr);
}

TEST_F(ImageCache, IdsThatShareABucketStayApart) {
    items_test::WritePicture("item/bag/000150.tcb", 21, 21);
    items_test::WritePicture("item/bag/100150.tcb", 22, 22);
    items_test::WritePicture("item/bag/000151.tcb", 23, 23);   // same bucket too: (151 mod 100000) / 10 = 15
    CPicture* a = GetItemBagImage(150);
    CPicture* b = GetItemBagImage(100150);
    CPicture* c = GetItemBagImage(151);
    EXPECT_EQ(a->m_width, 21);
    EXPECT_EQ(b->m_width, 22);
    EXPECT_EQ(c->m_width, 23);
    EXPECT_EQ(GetItemBagImage(150), a);
    EXPECT_EQ(GetItemBagImage(100150), b);
}

TEST_F(ImageCache, BigPictureIsNotCachedWhileMissing) {
    EXPECT_EQ(GetItemBigImage(7), nullptr);
    EXPECT_EQ(GetItemBigImage(7), nullptr);
    // Nothing was kept for the missing file: once it exists it loads.
    items_test::WritePicture("item/big/000007.tcb", 64, 64);
    CPicture* big = GetItemBigImage(7);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->m_width, 64);
    EXPECT_EQ(GetItemBigImage(7), big);

    // A file that opens but does not load keeps an empty node: null from then on, even mended.
    { std::FILE* f = std::fopen("item/big/000008.tcb", "wb"); std::fputs("not a picture", f); std::fclose(f); }
    EXPECT_EQ(GetItemBigImage(8), nullptr);
    items_test::WritePicture("item/big/000008.tcb", 64, 64);
    EXPECT_EQ(GetItemBigImage(8), nullptr);
    EXPECT_EQ(GetItemBigImage(250000), nullptr);
}

}  // namespace
