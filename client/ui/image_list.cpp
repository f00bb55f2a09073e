/*
 * Keeps loaded animations in an array it owns and grows by hand, tracking the largest width and
 * height as entries come in.
 */
#include "client/ui/image_list.h"

CImageList::CImageList() : m_items(new CImageListEntry*[4]()) {}

CImageList::~CImageList() {
    for (int32_t i = 0; i < m_count; ++i) {
        delete m_items[i]->m_animation;
        delete m_items[i];
    }
    delete[] m_items;
}

void CImageList::AddImage(const char* path) {
    if (m_count >= m_capacity) {
        // Count equals capacity here, so the sum doubles the array: 4, then 8, then 16.
        const int32_t grown = m_count + m_capacity;
        CImageListEntry** items = new CImageListEntry*[size_t(grown)]();
        for (int32_t i = 0; i < m_count; ++i) items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = grown;
    }
    CAnimation* animation = new CAnimation;
    animation->LoadTca(path, 0, 0);
    // A null frame array marks a failed load, so the maxima and the count change only after this
    // test.
    if (animation->m_frames == nullptr) {
        delete animation;
        return;
    }
    if (animation->m_width > m_maxWidth) m_maxWidth = animation->m_width;
    if (animation->m_height > m_maxHeight) m_maxHeight = animation->m_height;
    CImageListEntry* entry = new CImageListEntry;
    entry->m_animation = animation;
    m_items[m_count++] = entry;
}
