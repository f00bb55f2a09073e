#pragma once
// The performance animations the server starts over the screen (record 162 sub-types 19 and
// 21): perform animations at a screen point or on a map cell, timed frame by frame by their
// speed tracks, and the special event animation that falls from the top of the screen and
// leaves a trail. The game screen keeps one list, made on the first such record, and draws it
// once a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimation;
class CDirAnimation;
class WCanvas;

// The event animation that dims the world while it plays.
constexpr int32_t kEventEffectId = 419150;

struct ScreenEffectEntry {
    ScreenEffectEntry();
    ~ScreenEffectEntry();
    ScreenEffectEntry(ScreenEffectEntry&&) noexcept;
    ScreenEffectEntry& operator=(ScreenEffectEntry&&) noexcept;

    int32_t id = 0;
    int32_t x = 0, y = 0;           // screen point (screen flag 1) or map cell (0)
    int32_t repeatsLeft = 0;        // -1 plays for ever
    int32_t repeatsTotal = 0;
    int32_t direction = 0;
    int32_t frame = 0;
    int32_t trailCount = 0;
    int32_t screenFlag = 0;
    int32_t dropThreshold = 0;
    int32_t alpha = 0;
    int32_t trailFlag = 0;
    int32_t defaultDelay = 0;       // ms per frame
    uint32_t lastFrameTime = 0;
    std::vector<int32_t> frameDelays;   // one per frame; empty until the animation has frames
    std::unique_ptr<CAnimation> animation;        // mode 1
    std::unique_ptr<CDirAnimation> dirAnimation;  // mode 2
    bool hasSpeedTrack = false;
    std::string speedTrack;

    // Frames of one pass: the animation's frames (mode 1) or its frames per direction (mode 2).
    int FrameCount() const;
};

class CScreenEffectList {
public:
    static constexpr int kPerformMode = 1;
    static constexpr int kSpecialMode = 2;

    CScreenEffectList();
    virtual ~CScreenEffectList();
    CScreenEffectList(const CScreenEffectList&) = delete;
    CScreenEffectList& operator=(const CScreenEffectList&) = delete;

    // By the list's mode: AddPerformEffect (id, a, b, c, d, e) or AddSpecialEffect (id, f, g,
    // a, b, c, d, e).
    void AddEffect(int id, int a, int b, int c, int d, int e, int f, int g);
    void AddPerformEffect(int id, int x, int y, int repeats, int screenFlag, int delay);
    void AddSpecialEffect(int id, int file, int direction, int x, int y, int repeats, int screenFlag, int delay);
    void UpdateEffect(int id, int dropThreshold, int trailFlag, int trailCount, int alpha);
    // The hero left the map: the effects on its cells end with it (those at a screen point stay).
    void EndMapCellEffects();
    void Draw(WCanvas& canvas);

    ScreenEffectEntry* Find(int id);

    std::vector<ScreenEffectEntry> m_effectEntries;
    int32_t m_effectMode = kPerformMode;

private:
    void LoadSpeedTrack(ScreenEffectEntry& entry);
    void RemoveEntry(size_t index);
    // Advances the entry's frame by its delay and counts its passes; false when it ran out and
    // was removed.
    bool StepFrame(size_t index, uint32_t now);
    void DrawSpecial(WCanvas& canvas, ScreenEffectEntry& entry);
};
