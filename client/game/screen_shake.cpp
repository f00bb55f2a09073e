/*
 * Counts a shake of the world view down frame by frame, and fills or clears two small holders
 * beside it. Start sets the frames left, Tick lowers them, and the header's offset getters pick a
 * value by that count and the two selectors. The offsets are not zero at rest, so Running has to
 * be tested before they are used.
 */
#include "client/game/screen_shake.h"

#include <cstdio>

#include "platform/win32/clock.h"

CScreenShake::CScreenShake() {
    m_selectorX = DrawSelector();
    m_selectorY = DrawSelector();
    SetRowsX(kAmplitude);
    SetRowsY(kAmplitude);
}

int CScreenShake::DrawSelector() { return RandNext() % 2; }

namespace {
void FillRows(int32_t (&rows)[2][4], int a) {
    const int32_t pattern[2][4] = {{-a, -a, a, a}, {a, a, -a, -a}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) rows[r][c] = pattern[r][c];
}
}  // namespace

void CScreenShake::SetRowsX(int amplitude) { FillRows(m_rowsX, amplitude); }
void CScreenShake::SetRowsY(int amplitude) { FillRows(m_rowsY, amplitude); }

void CScreenShake::Tick() {
    if (m_framesLeft > 0) --m_framesLeft;
    // A shake of 6 frames ticks through 5, 4, 3, 2, 1, 0, so new rows are drawn at 4 and 0.
    if (m_framesLeft % 4 == 0) {
        m_selectorX = DrawSelector();
        m_selectorY = DrawSelector();
    }
}

bool CScreenShake::Start(unsigned frames) {
    if (m_framesLeft != 0) return false;
    m_framesLeft = frames;
    return true;
}

CSkinPictures::~CSkinPictures() {
    // Members go in reverse order on their own: oth2 first, back last.
}

void CSkinPictures::Load(int skin) {
    static const char* const kNames[kPictures] = {"back", "left", "right", "oth1", "oth2"};
    for (int i = 0; i < kPictures; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/share/%d/%s.tcb", skin, kNames[i]);
        m_pictures[i]->LoadTcb(path);
    }
}

void CAreaTarget::Clear() {
    m_active = 0;
    m_centreX = m_centreY = m_cornerX = m_cornerY = m_width = m_height = 0;
}
