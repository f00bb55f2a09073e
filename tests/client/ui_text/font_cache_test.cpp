#include "client/ui/font_cache.h"

#include <gtest/gtest.h>

#include "client/ui/modifier_keys.h"
#include "platform/engine/font.h"

namespace {

TEST(FontDesc, DefaultsAndOrder) {
    CFontDesc a;
    EXPECT_EQ(a.m_height, 18);
    EXPECT_EQ(a.m_weight, 400);
    EXPECT_EQ(a.m_charSet, 1u);
    EXPECT_STREQ(a.m_face, "Arial");
    CFontDesc b;
    EXPECT_EQ(a.Compare(b), 0);
    // The first differing field decides: height before face before character set.
    b.m_height = 19;
    b.SetFace("A");
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
    b = a;
    b.SetFace("arial");  // 'a' sorts after 'A'
    EXPECT_EQ(a.Compare(b), -1);
    b = a;
    b.SetFace("Arial Black");  // the shorter prefix first
    EXPECT_EQ(a.Compare(b), -1);
    b = a;
    b.m_strikeOut = 1;
    EXPECT_EQ(a.Compare(b), -1);
    b = a;
    b.m_escapement = -5;
    EXPECT_EQ(a.Compare(b), 1);
}

TEST(FontCache, OneEntryPerDescriptionAndFailuresRetry) {
    CFontCache cache;
    CFontDesc desc;
    WFont* first = cache.GetFont(desc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetFont(desc), first);
    EXPECT_EQ(cache.m_count, 1);
    EXPECT_EQ(first->GetHeight(), 18);

    // Faces that differ only in letter case are two entries.
    CFontDesc lower;
    lower.SetFace("arial");
    EXPECT_NE(cache.GetFont(lower), nullptr);
    EXPECT_EQ(cache.m_count, 2);

    // A description that cannot be made gives null, leaves the count, and is tried again.
    CFontDesc bad;
    bad.m_height = 5000;
    EXPECT_EQ(cache.GetFont(bad), nullptr);
    EXPECT_EQ(cache.m_count, 2);
    EXPECT_EQ(cache.GetFont(bad), nullptr);
    EXPECT_EQ(cache.m_count, 2);
    EXPECT_EQ(cache.Find(bad), -1);
}

TEST(FontCache, TheFortyFirstDescriptionGrowsTheArraysAndKeepsEarlierFonts) {
    CFontCache cache;
    WFont* fonts[41];
    for (int i = 0; i < 41; ++i) {
        CFontDesc desc;
        desc.m_escapement = i;  // distinct descriptions of one look
        fonts[i] = cache.GetFont(desc);
        ASSERT_NE(fonts[i], nullptr);
        if (i == 39) {
            EXPECT_EQ(cache.m_capacity, 40);
        }
    }
    EXPECT_EQ(cache.m_capacity, 80);
    EXPECT_EQ(cache.m_count, 41);
    for (int i = 0; i < 41; ++i) {
        CFontDesc desc;
        desc.m_escapement = i;
        EXPECT_EQ(cache.GetFont(desc), fonts[i]);
    }
}

TEST(ModifierKeys, FollowShiftCtrlAndAltOnly) {
    CModifierKeys keys;
    keys.OnKeyDown(18);
    EXPECT_EQ(keys.m_alt, 1);
    EXPECT_EQ(keys.OnKeyUp(18), 0);
    EXPECT_EQ(keys.m_alt, 0);
    keys.OnKeyDown(16);
    keys.OnKeyDown(17);
    EXPECT_EQ(keys.m_shift, 1);
    EXPECT_EQ(keys.m_ctrl, 1);
    EXPECT_EQ(keys.OnKeyDown(65), 0);
    EXPECT_EQ(keys.m_alt, 0);
    keys.OnKeyUp(16);
    EXPECT_EQ(keys.m_shift, 0);
    EXPECT_EQ(keys.m_ctrl, 1);
}

}  // namespace
