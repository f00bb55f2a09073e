/*
 * Shows one pet's values and its skill grid, and keeps the cache of skill description texts that
 * the hover box reads. A mouse move over a filled cell anchors the hover box and looks the skill
 * up; a miss sends a request, StoreDescription later files the answer, and DrawHoverRow draws it.
 * Each draw first starts or ends the pet's skill timers and then derives digits and overlay frames
 * from them. Painting runs front to back: what is drawn first stays on top, so the background
 * comes last.
 */
#include "client/character/pet_quality_wnd.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/character/pet_record.h"
#include "client/items/item_image_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGold = 0xFFD700;
constexpr int kRed = 0xFF0000;
// The skill grid: five cells a row, 44 x 38 pixels apart, each 34 x 34.
constexpr int kGridX = 21, kGridY = 258, kCellStepX = 44, kCellStepY = 38, kCellSize = 34;

// The label is a language line number; lx, ly place the label and vx, vy its value, all relative
// to the window's corner.
struct ValuePlace {
    int label, lx, ly, vx, vy;
};
// A1..A8 in the window's order.
constexpr ValuePlace kPlaces[CPetQualityWnd::kValues] = {
    {662, 15, 58, 95, 58},   {663, 15, 77, 95, 77},   {664, 140, 96, 202, 96}, {665, 140, 77, 202, 77},
    {666, 15, 96, 95, 96},   {667, 140, 58, 202, 58}, {591, 15, 116, 95, 116}, {668, 140, 116, 202, 116},
};

void DrawWrapped(int x, int y, const char* text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

// Takes seven pixels for each byte of text. Ten bytes in a band of 108 start (108 - 70) / 2 = 19
// pixels in; a text wider than the band starts to the left of it.
int Centred(int start, int band, const char* text) {
    return start + (band - 7 * static_cast<int>(std::strlen(text))) / 2;
}

// Text of a cache entry asked and not answered yet: "X" and the time of asking in seconds.
bool IsRequestMark(const char* text) { return text[0] == 'X' && (text[1] == 0 || (text[1] >= '0' && text[1] <= '9')); }

}  // namespace

CPetQualityWnd::CPetQualityWnd(int, int, int, int) {
    {
        // The pack object lives only to the end of this block, so the background and button must
        // be loaded inside it.
        CWindowPacks packs("menu/PetQuality.dat");
        LoadBackground("menu/PetQuality/back.tcb");
        m_closeButton = AddButton(192, 12, "menu/share/close.tca", nullptr, OnCloseClick);
    }
    Reset(0);
}

int CPetQualityWnd::Reset(int) {
    m_open = 0;
    SetX(100);
    SetY(100);
    // Only the pointers are dropped here; deleting the pictures would free what the pet record
    // still holds.
    for (CPicture*& icon : m_icons) icon = nullptr;
    // Ids and write index are cleared together: id 0 ends the search in DescriptionIndex, so
    // filling has to start again at entry 0.
    for (CacheEntry& e : m_cache) e = CacheEntry{};
    m_writeIndex = 0;
    return 1;
}

void CPetQualityWnd::OnCloseClick() {
    if (!g_winGame) return;
    if (CPetQualityWnd* w = g_winGame->m_petQualityWnd) w->Show(false);
    g_winGame->m_petLinkPending = 0;
}

// Gives an empty string instead of null when out of range, so DrawHoverRow can read the first
// character without a test.
const char* CPetQualityWnd::GetEntryText(int i) const {
    return i >= 0 && i < kCacheEntries ? m_cache[i].text : "";
}

// Files an answer in the entry at the write index, the same one whose text DescriptionIndex handed
// to the request, so the text replaces the request mark.
void CPetQualityWnd::StoreDescription(int32_t skillId, const char* text) {
    for (const CacheEntry& e : m_cache)
        if (e.skillId == skillId && skillId != 0) return;
    // The remainder keeps the sign in C++, so it is taken twice: -1 becomes -1, then 99. The index
    // is in 0..99 whatever the public field held.
    m_writeIndex = ((m_writeIndex % kCacheEntries) + kCacheEntries) % kCacheEntries;
    CacheEntry& entry = m_cache[m_writeIndex];
    entry = CacheEntry{};
    entry.skillId = skillId;
    // 499 characters and the terminator fill the 500-byte text exactly; a null text is stored as
    // an empty one.
    std::snprintf(entry.text, sizeof entry.text, "%.499s", text ? text : "");
    ConvertTextInPlace(entry.text);
    // The index moves on only when a text is stored. Until then DescriptionIndex hands out the
    // same entry for requests.
    m_writeIndex = (m_writeIndex + 1) % kCacheEntries;
}

// ---- input ----------------------------------------------------------------------------------

int CPetQualityWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_closeButton->Contains(LocalX(lParam), LocalY(lParam)))
        PressButton(m_closeButton, wParam, lParam);
    else
        BeginDrag();
    return 1;
}

int CPetQualityWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!m_closeButton->Contains(LocalX(lParam), LocalY(lParam))) Show(false);
    return 1;
}

int CPetQualityWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (m_closeButton->Contains(dx, dy)) {
        HoverButton(m_closeButton, m_x, m_y, wParam, lParam);
        return 1;
    }
    // The limits are the far edges of the last column and row: 21 + 4 * 44 + 34 = 231 and 258 + 38
    // + 34 = 330.
    if (dx < kGridX || dx > 231 || dy < kGridY || dy > 330) return 1;
    // The test above keeps both differences from being negative, which division would round up to
    // cell 0. A mouse at (110, 300) gives column 89 / 44 = 2, row 42 / 38 = 1 and so skill 7.
    const int c = (dx - kGridX) / kCellStepX, r = (dy - kGridY) / kCellStepY;
    const int p = c + 5 * r;
    if (!m_pet) return 0;
    if (c > 4 || p > 9) return 1;
    // Cells are narrower than their step, so the gaps must be ruled out: x = 58 divides to column
    // 0, whose cell covers only 21 to 55.
    const bool inCell = dx >= kGridX + kCellStepX * c && dx <= kGridX + kCellSize + kCellStepX * c &&
                        dy >= kGridY + kCellStepY * r && dy <= kGridY + kCellSize + kCellStepY * r;
    const int32_t skillId = m_pet->skills[p].skillId;
    if (!inCell || skillId <= 0) return 1;
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    if (box) {
        // DrawHoverRow compares this owner with the window to decide whether the box is its own.
        box->m_owner = this;
        box->SetAnchor(m_y + 232 + 41 * r, m_y + 191 + 41 * r, m_x + 18 + 40 * c, 1);
    }
    bool found = false;
    // The lookup runs even without a hover box, so the description is still asked for. The result
    // is the entry number plus one, which DrawHoverRow takes off again.
    const int index = DescriptionIndex(skillId, &found);
    if (box) box->m_index = index;
    return 1;
}

CPetQualityWnd* CPetQualityWnd::Instance(bool make) {
    if (!g_winGame) return nullptr;
    CPetQualityWnd*& slot = g_winGame->m_petQualityWnd;
    // The slot is a reference into the game screen, so the new window is kept there and later
    // calls return the same one.
    if (!slot && make) slot = new CPetQualityWnd(0, 0, 0, 0);
    return slot;
}

// Searches up to the first free entry. On a miss the returned entry keeps id 0 until
// StoreDescription writes the id, so each further mouse move over the skill comes back here.
int CPetQualityWnd::DescriptionIndex(int32_t skillId, bool* found) {
    *found = false;
    for (int i = 0; i < kCacheEntries && m_cache[i].skillId != 0; ++i)
        if (m_cache[i].skillId == skillId) {
            *found = true;
            return i + 1;
        }
    // The first free entry, or, with every entry taken, the oldest (the write index).
    m_writeIndex = ((m_writeIndex % kCacheEntries) + kCacheEntries) % kCacheEntries;
    CacheEntry& entry = m_cache[m_writeIndex];
    // Only an entry with an id is wiped. One that still has id 0 may carry the request mark in its
    // text, and clearing that would lose the time of asking.
    if (entry.skillId > 0) entry = CacheEntry{};
    char command[32];
    std::snprintf(command, sizeof command, "desc pf %d\r\n", static_cast<int>(skillId));
    RequestDescription(entry.text, sizeof entry.text, command);
    return m_writeIndex + 1;
}

bool CPetQualityWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CPetQualityWnd* w = g_winGame ? g_winGame->m_petQualityWnd : nullptr;
    if (!w || box.m_owner != w) return false;
    // Off the skill entries the row passes, so the box's own text (a button's tooltip) shows.
    if (box.m_index < 1 || box.m_index > kHoverEntries) return false;
    const char* text = w->GetEntryText(box.m_index - 1);
    // A blank or still awaited text draws nothing, yet the row returns true, so the box's own text
    // does not appear in its place.
    if (text[0] && !IsRequestMark(text)) box.DrawCentredBox(target, text);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void CPetQualityWnd::RunSkillTimers(CPetRecord& pet, uint32_t now) {
    for (CPetSkill& s : pet.skills) {
        if (s.skillId == 0) continue;
        // A timer arrives as a length only and gets its end on the first run: 3000 ms at clock
        // 5000 ends at 8000.
        if (s.cooldownMs > 0 && s.cooldownEnd == 0) s.cooldownEnd = static_cast<int32_t>(now + s.cooldownMs);
        // The unsigned difference read as signed stays right when the clock wraps, for spans below
        // 2^31 ms. With the end at 8000, clock 7999 gives -1 and the timer runs on; 8000 gives 0
        // and clears it.
        if (s.cooldownEnd != 0 && static_cast<int32_t>(now - static_cast<uint32_t>(s.cooldownEnd)) >= 0) {
            s.cooldownMs = 0;
            s.cooldownEnd = 0;
        }
    }
}

// With a 13 s timer and a 10 s cooldown, 11500 ms left is the first phase: 2 seconds shown, frame
// 147 * 1500 / 3000 = 73. At 4000 ms left it is the second: 5 seconds shown, frame 147 * 6000 /
// 10000 = 88. The outputs stay untouched when it returns false.
bool CPetQualityWnd::CooldownAt(const CPetSkill& skill, uint32_t now, int* seconds, int* frame, bool* firstPhase) {
    if (skill.skillId == 0 || skill.cooldownMs <= 0 || skill.cooldownEnd == 0) return false;
    // 64 bits, because 147 times the milliseconds passes the 32-bit range after about four hours.
    const int64_t a = skill.cooldownMs;
    const int64_t d = skill.baseCooldown > 0 ? int64_t(skill.baseCooldown) * 1000 : 0;
    // Milliseconds to the end, from the clock's difference (right across its wrap).
    const int64_t left = static_cast<int32_t>(static_cast<uint32_t>(skill.cooldownEnd) - now);
    int64_t f = 0;
    if (a > d && left > d) {
        // The part of the duration beyond the cooldown.
        *seconds = static_cast<int>((left - d) / 1000 + 1);
        f = kOverlayFrames * (a - left) / (a - d);
    } else if (d > 0 && left > 0) {
        *seconds = static_cast<int>(left / 1000 + 1);
        // A timer shorter than the cooldown starts partway through the overlay: 4 s of a 10 s
        // cooldown begins at frame 88.
        f = kOverlayFrames * (d - left) / d;
    } else {
        // Reached only when no time is left: without a cooldown length, a positive remainder takes
        // the first branch.
        return false;
    }
    if (firstPhase) *firstPhase = a > d && left > d;
    *frame = static_cast<int>(f < 0 ? 0 : f > kOverlayFrames - 1 ? kOverlayFrames - 1 : f);
    return true;
}

void CPetQualityWnd::DrawOverlayFrame(WCanvas& canvas, int frame, int x, int y) {
    CAnimation* overlay = g_winGame ? &g_winGame->m_freezeAnim : nullptr;
    if (!overlay || !overlay->m_frames || overlay->m_frameCount <= 0) return;
    // The game's overlay has 147 frames; a shorter set is scaled to it.
    int index = overlay->m_frameCount >= kOverlayFrames ? frame : frame * overlay->m_frameCount / kOverlayFrames;
    // Holds the index on the last frame should a caller pass a frame above 146.
    if (index >= overlay->m_frameCount) index = overlay->m_frameCount - 1;
    WObject& f = overlay->m_frames[index];
    f.SetUserData(160);
    canvas.SetPos(x, y).Draw(f, kDrawBlend);
}

void CPetQualityWnd::DrawSkills(WCanvas& canvas) {
    // One clock reading serves both the timers and the frames, so a timer cleared here cannot
    // still be drawn in this pass.
    const uint32_t now = timeGetTime();
    RunSkillTimers(*m_pet, now);
    for (int p = 0; p < kSkills; ++p) {
        const int cx = m_x + kGridX + kCellStepX * (p % 5), cy = m_y + kGridY + kCellStepY * (p / 5);
        const CPetSkill& s = m_pet->skills[p];
        int seconds = 0, frame = 0;
        bool first = false;
        if (CooldownAt(s, now, &seconds, &frame, &first)) {
            // The seconds left over a black shadow, and the shading frame.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", seconds);
            DrawWrapped(cx, cy + 3, digits, kRed);
            DrawWrapped(cx + (first ? 1 : 0), cy + 4, digits, 0x000000);
            DrawOverlayFrame(canvas, frame, cx, cy);
        }
    }
    // A second loop, so that the digits and overlays of the whole grid are drawn before the icons
    // and stay above them.
    for (int p = 0; p < kSkills; ++p) {
        CPicture* icon = m_icons[p];
        if (!IsPictureValid(icon)) continue;
        icon->m_sprite.SetUserData(255);
        canvas.SetPos(m_x + kGridX + kCellStepX * (p % 5), m_y + kGridY + kCellStepY * (p / 5)).Draw(icon->m_sprite);
    }
}

void CPetQualityWnd::Draw(WCanvas& canvas) {
    char text[128];
    std::snprintf(text, sizeof text, "%s", LanguageLine(566));
    if (CMainWindowText* t = MainWindowText()) {
        t->DrawPlainText(Centred(m_x + 71, 108, text), m_y + 18, text, kWhite);
        for (int line : {660, 661}) {
            const char* caption = LanguageLine(line);
            t->DrawText(Centred(m_x + 19, 227, caption), m_y + (line == 660 ? 145 : 227), caption, kWhite, 0, false);
        }
    }
    DrawButtons(canvas);
    // A free record has id 0 and shows neither labels nor values, only the captions and the
    // button.
    if (m_pet && m_pet->id != 0) {
        for (int v = 0; v < kValues; ++v) {
            const ValuePlace& place = kPlaces[v];
            std::snprintf(text, sizeof text, "%s", LanguageLine(place.label));
            DrawWrapped(m_x + place.lx, m_y + place.ly, text, kGold);
            // The seventh value holds hundredths, so 1234 shows as "12.34 %"; the others are plain
            // numbers.
            if (v == 6)
                FormatPetPercent(text, sizeof text, m_values[v]);
            else
                std::snprintf(text, sizeof text, "%d", static_cast<int>(m_values[v]));
            DrawWrapped(m_x + place.vx, m_y + place.vy, text, kWhite);
        }
        DrawSkills(canvas);
    }
    DrawBackground(canvas);
}
