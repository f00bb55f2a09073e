#pragma once
// The pet quality window: eight aptitude values of one pet under their labels and a grid of its
// ten skills with their icons, their running timers and, while the mouse rests on one, the
// skill's description.
//
// The pet shown is one of the person window's pet records (an own pet, an exchange partner's,
// a shop's, or the linked pet of the card); the openers write the values, the icons and the
// record pointer directly. The window also owns the client's cache of pet skill descriptions:
// 100 entries asked from the server with "desc pf %d" and filled by record 161 sub-type 21.
// The game screen's reset (map change, new login) empties it.
#include <cstdint>

#include "client/ui/game_window.h"

class CHoverBox;
class CTextTarget;
struct CPetRecord;
struct CPetSkill;

class CPetQualityWnd : public CGameWindow {
public:
    static constexpr int kValues = 8;
    static constexpr int kSkills = 10;
    static constexpr int kCacheEntries = 100;
    static constexpr int kHoverEntries = 99;  // hover entries 1..99 name cache entries 0..98
    static constexpr int kTextSize = 500;
    static constexpr int kOverlayFrames = 147;   // frames of a full cooldown's overlay
    static constexpr uint32_t kRequestRepeatSeconds = 10;

    struct CacheEntry {
        int32_t skillId = 0;      // 0 = free
        char text[kTextSize] = {};
    };

    CPetQualityWnd(int x, int y, int width, int height);
    ~CPetQualityWnd() override = default;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int, int) override { return 1; }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    // Closes the window and forgets the linked pet asked for.
    static void OnCloseClick();
    // The game screen's quality window (made when `make` and missing), or null.
    static CPetQualityWnd* Instance(bool make);
    // The hover index (entry + 1) of a skill's description: the cached entry (*found), else the
    // entry at the write index, which asks the server (again after ten seconds without answer).
    int DescriptionIndex(int32_t skillId, bool* found);
    // The text of cache entry i (empty outside 0..99).
    const char* GetEntryText(int i) const;
    // Record 161 sub-type 21: a description; an id already cached changes nothing.
    void StoreDescription(int32_t skillId, const char* text);
    // Runs the ten skills' timers of the record (end times set, passed ones cleared).
    static void RunSkillTimers(CPetRecord& pet, uint32_t now);
    // A skill's running timer at `now`: the seconds shown and the overlay frame (0..146); false
    // when nothing shows. Two phases: the part of the duration beyond the cooldown length (only
    // when the duration is longer), then the cooldown itself (only when it is not 0). Clock
    // differences keep it right across the 32-bit clock's wrap.
    static bool CooldownAt(const CPetSkill& skill, uint32_t now, int* seconds, int* frame, bool* firstPhase = nullptr);
    // Frame `frame` of the game screen's cooldown overlay at (x, y), half transparent.
    static void DrawOverlayFrame(WCanvas& canvas, int frame, int x, int y);
    // The hover box's row of this window: the cached description, centred.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // A1..A8 as shown: A7 holds hundredths.
    int32_t m_values[kValues] = {};
    int32_t m_writeIndex = 0;
    CPicture* m_icons[kSkills] = {};  // owned by the pet record
    CPetRecord* m_pet = nullptr;
    CacheEntry m_cache[kCacheEntries];
    CImageButton* m_closeButton = nullptr;

private:
    void DrawSkills(WCanvas& canvas);
};
