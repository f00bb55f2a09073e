#pragma once
// Small holders the game screen embeds: the screen shake that jolts the world view for some
// frames, the five pictures of one window skin, and the area-skill target marker.
#include <cstdint>

#include "client/ui/picture.h"

// Offsets of the world view while a shake runs. Each direction has two rows of four offsets
// (row 0: -a, -a, a, a; row 1: a, a, -a, -a); the row in use is drawn again every fourth frame,
// and the column is the low two bits of the frames left.
class CScreenShake {
public:
    static constexpr int kAmplitude = 8;

    // Idle, both selectors drawn at random, rows filled for amplitude 8.
    CScreenShake();
    virtual ~CScreenShake() = default;

    void SetRowsX(int amplitude);
    void SetRowsY(int amplitude);
    int GetOffsetX() const { return m_rowsX[m_selectorX & 1][m_framesLeft % 4]; }
    int GetOffsetY() const { return m_rowsY[m_selectorY & 1][m_framesLeft % 4]; }
    // One drawn frame: the frames left fall by one while above 0; whenever they are then a
    // multiple of 4 (also while idle) both selectors are drawn again.
    void Tick();
    // Starts a shake of `frames` frames unless one still runs; true when it started.
    bool Start(unsigned frames);
    bool Running() const { return m_framesLeft != 0; }

    unsigned m_framesLeft = 0;
    int32_t m_selectorX = 0;
    int32_t m_selectorY = 0;
    int32_t m_rowsX[2][4] = {};
    int32_t m_rowsY[2][4] = {};

private:
    static int DrawSelector();
};

// One window skin: back, left, right and the two extra pictures.
class CSkinPictures {
public:
    CSkinPictures() = default;
    // Destroys the pictures from the last to the first.
    ~CSkinPictures();
    CSkinPictures(const CSkinPictures&) = delete;
    CSkinPictures& operator=(const CSkinPictures&) = delete;

    // Loads skin n from "menu/share/<n>/back.tcb" and its siblings; a missing file leaves its
    // picture empty.
    void Load(int skin);

    static constexpr int kPictures = 5;
    CPicture* m_pictures[kPictures] = {&m_back, &m_left, &m_right, &m_oth1, &m_oth2};
    CPicture m_back, m_left, m_right, m_oth1, m_oth2;
};

class WCanvas;

// The area-skill target marker: where the player aims an area skill (the anchor cell, where the
// hero stood when it was placed, and the corner cell under the mouse), the bounds of the corner
// (half width and height) and the block picture drawn over each covered cell.
class CAreaTarget {
public:
    void Clear();
    // The outline and the translucent fill of the marked cells around the hero, and the marks of
    // the attackable characters inside them (the scene drawing, while the marker is active).
    void DrawOutline(WCanvas& canvas);
    // Shows or hides the marker; hiding it takes the marks off every character.
    void SetActive(uint8_t flag);
    // Whether cell (x, y) lies in the marked rectangle.
    bool Covers(int x, int y) const;

    uint8_t m_active = 0;
    int32_t m_centreX = 0, m_centreY = 0;
    int32_t m_cornerX = 0, m_cornerY = 0;
    int32_t m_width = 0, m_height = 0;
    CPicture m_picture;
};
