#pragma once
// The icons of the icon list box: a growing list of .tca animations with the largest width
// and height seen, each entry with its own frame tick.
#include <cstdint>

#include "client/ui/animation.h"

struct CImageListEntry {
    int32_t m_tick = 0;
    int32_t m_ticksPerFrame = 1;
    CAnimation* m_animation = nullptr;  // owned
};

class CImageList {
public:
    CImageList();  // room for 4 entries
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    // Deletes every entry's animation, the entries and the array.
    ~CImageList();

    // Loads a .tca file and appends it; a file that does not load leaves the list unchanged.
    // The array doubles when it is full.
    void AddImage(const char* path);

    CImageListEntry** m_items = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 4;
    int32_t m_maxWidth = 0;
    int32_t m_maxHeight = 0;
};
