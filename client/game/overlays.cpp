// Small drawing and bookkeeping operations of the game screen: the blackout around a blinded
// hero, the hero's map markers (record 84 sub-type 50), the seasonal scene of map 104, the rank
// marks beside a character and the equipment durability warnings with their tooltip lines.
#include <cstdio>
#include <cstring>
#include <new>

#include "client/actor/character.h"
#include "client/actor/deer_car_overlay.h"
#include "client/actor/hero.h"
#include "client/actor/particle_emitter.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"

namespace {

// Both offsets fall back to 0 without a main window, so the drawing code below can add them
// without a check of its own.
int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

// Values are split greedily from the largest weight down. A weight at index i goes with
// m_levelIcons[3 - i], so 27 uses icon 3 and 1 uses icon 0; reordering the weights breaks both
// DrawRankMarks and GetRankMarksWidth.
constexpr int kRankWeights[4] = {27, 9, 3, 1};
constexpr int kRankMarkStep = 15;

// Record 84 sub-type 50.
struct MarkerRecord {
    // The constructor reads from fixed byte offsets: markerId takes the four bytes at 7 to 10, the
    // other fields two bytes each.
    int32_t seconds, iconId, markerId, cellX, cellY, mapId;
    explicit MarkerRecord(const CRecordReader& r)
        : seconds(r.U16(3)), iconId(r.U16(5)), markerId(r.I32(7)), cellX(r.U16(11)), cellY(r.U16(13)), mapId(r.U16(15)) {}
};

// The seasonal scene: on map 104 from 24 December to the year's end.
constexpr int kSeasonalMap = 104;
constexpr int kSeasonalEmitters = 6;
// step and pattern are passed to Init, imageCount and firstImage to LoadImages; the table holds
// one row per emitter, so its length must stay kSeasonalEmitters.
struct EmitterSetUp { int step, pattern, imageCount, firstImage; };
constexpr EmitterSetUp kEmitterSetUps[kSeasonalEmitters] = {{360, 2, 1, 2}, {30, 2, 2, 0}, {160, 2, 1, 2},
                                                            {60, 2, 1, 2},  {18, 2, 1, 2}, {36, 2, 1, 2}};

// The equipment groups: each slot's group (0 w, 1 s, 2 n, 3 d), where each group's picture
// stands and its pictures among m_durabilityIcons (loaded as yellow and red pairs of the
// groups d, n, s, w).
constexpr int kSlotGroup[12] = {3, 2, 0, 1, 3, 1, 2, 2, 3, 3, 3, 3};
constexpr int kGroupX[4] = {660, 686, 727, 758};
constexpr int kGroupY = 167;
// Indexed by group; the red picture is the next one. Group 0 has pictures 6 and 7, group 3 has 0
// and 1.
constexpr int kGroupYellowIcon[4] = {6, 4, 2, 0};

// The slot names of the durability lines: language lines, or the two the table lacks.
const char* SlotName(int slot) {
    static const int kLines[10] = {845, 350, 631, 632, 633, 349, 634, 634, 635, 630};
    if (slot >= 0 && slot < 10) return LanguageLine(kLines[slot]);
    static const char* const kMask = "\xc3\xe6\xbe\xdf";   // "mask"
    static const char* const kTail = "\xce\xb2\xb0\xcd";   // "tail"
    return slot == 10 ? kMask : kTail;
}

}  // namespace

// Walks 21 by 31 cells centred on the hero and paints the work bitmap over those the map accepts.
// Cells are 48 by 32 pixels and a larger dy lies higher on the screen: dx 1, dy 1 lands at 454,
// 256 from the view's corner.
void CWinGame::DrawBlackout(WCanvas& canvas) {
    CCharacter* hero = g_heroCharacter;
    if (!hero) return;
    hero->Draw(canvas, &m_map);
    if (m_redrawAll || m_dirty == 1 || canvas.m_redraw)
        canvas.Change();
    else
        canvas.UnChange();
    for (int dx = 10; dx >= -10; --dx)
        for (int dy = 15; dy >= -15; --dy) {
            if (!m_map.IsCellInside(hero->x + dx, hero->y + dy)) continue;
            canvas.SetPos(ViewX() + 406 + 48 * dx, ViewY() + 288 - 32 * dy).Draw(m_workBitmap48, kDrawOpaque);
        }
    // The change state is not saved and restored here as in DrawRankMarks; it is left cleared
    // unless the whole canvas is being redrawn.
    if (!canvas.m_redraw) canvas.UnChange();
}

// Refreshes the marker with the record's id if the hero has it, otherwise writes a new one into a
// ring of kMapMarkers slots. A refresh keeps the slot, iconId, imageKind and picture and changes
// only the time and place.
void CWinGame::UpdateMapMarker(const CRecordReader& record, int kind) {
    CHero* hero = g_hero;
    if (!hero) return;
    const MarkerRecord r(record);
    // Both values index the array below, so out-of-range ones restart at 0. The count may equal
    // kMapMarkers, the next slot may not.
    if (hero->m_mapMarkerCount < 0 || hero->m_mapMarkerCount > CHero::kMapMarkers) hero->m_mapMarkerCount = 0;
    if (hero->m_mapMarkerNext < 0 || hero->m_mapMarkerNext >= CHero::kMapMarkers) hero->m_mapMarkerNext = 0;
    const uint32_t now = timeGetTime();
    for (int i = 0; i < hero->m_mapMarkerCount; ++i) {
        HeroMapMarker& m = hero->m_mapMarkers[i];
        if (m.markerId != r.markerId) continue;
        m.secondsLeft = r.seconds;
        m.cellX = r.cellX;
        m.cellY = r.cellY;
        m.mapId = r.mapId;
        m.lastTick = now;
        return;
    }
    // Only new markers move the cursor, so once the ring is full this slot holds the marker that
    // was added longest ago.
    HeroMapMarker& m = hero->m_mapMarkers[hero->m_mapMarkerNext];
    m.markerId = r.markerId;
    m.iconId = r.iconId;
    m.secondsLeft = r.seconds;
    m.cellX = r.cellX;
    m.cellY = r.cellY;
    m.mapId = r.mapId;
    m.lastTick = now;
    m.imageKind = kind;
    // The marker owns its picture, so the replaced one is freed here. Clearing the pointer matters
    // too: a kind other than 0 loads no picture, and a failed allocation leaves the marker without
    // one.
    delete m.icon;
    m.icon = nullptr;
    if (kind == 0) {
        m.icon = new (std::nothrow) CPicture();
        if (m.icon) {
            char path[260] = {};
            std::snprintf(path, sizeof path, "menu/share/npcinmap/%d.tcb", r.iconId);
            m.icon->LoadTcb(path);
            // A picture without data after loading means the numbered file gave nothing usable, so
            // the default picture takes its place.
            if (!m.icon->m_data) m.icon->LoadTcb("menu/share/npcinmap/def.tcb");
        }
    }
    // The count stops at kMapMarkers while the cursor wraps to 0, which turns the array into a
    // ring.
    if (hero->m_mapMarkerCount < CHero::kMapMarkers) ++hero->m_mapMarkerCount;
    hero->m_mapMarkerNext = (hero->m_mapMarkerNext + 1) % CHero::kMapMarkers;
}

// Takes at most one second off each marker per call, once more than 1000 ms have passed. The time
// restarts from now, so a gap of 1600 ms costs one second and the other 600 ms are dropped. A
// marker at 0 stays in its slot.
void CWinGame::TickMapMarkers() {
    CHero* hero = g_hero;
    if (!hero || hero->m_mapMarkerCount <= 0) return;
    const uint32_t now = timeGetTime();
    const int count = hero->m_mapMarkerCount < CHero::kMapMarkers ? hero->m_mapMarkerCount : CHero::kMapMarkers;
    for (int i = 0; i < count; ++i) {
        HeroMapMarker& m = hero->m_mapMarkers[i];
        if (m.secondsLeft > 0 && now - m.lastTick > 1000) {
            --m.secondsLeft;
            m.lastTick = now;
        }
    }
}

void CWinGame::FreeMapMarkerIcons() {
    if (g_hero) g_hero->FreeMapMarkerPictures();
}

void CWinGame::StartSeasonalEffect() {
    if (!g_hero || g_hero->m_mapId != kSeasonalMap) return;
    const std::tm date = LocalTime(WallTime());
    // tm_mon counts from 0, so 11 is December; the days that pass are 24 to 31.
    if (date.tm_mon != 11 || date.tm_mday < 24) return;
    if (!m_deerCarOverlay) m_deerCarOverlay = new (std::nothrow) CDeerCarOverlay();
    m_particleEmitterCount = kSeasonalEmitters;
    // Emitters that already exist keep running: a repeated call neither reloads their images nor
    // scatters them again.
    if (m_particleEmitters) return;
    m_particleEmitters = new (std::nothrow) CParticleEmitter[kSeasonalEmitters];
    if (!m_particleEmitters) return;
    for (int i = 0; i < kSeasonalEmitters; ++i) {
        CParticleEmitter& e = m_particleEmitters[i];
        const EmitterSetUp& s = kEmitterSetUps[i];
        e.Init(s.step, s.pattern);
        e.LoadImageCount();
        e.LoadImages(s.imageCount, s.firstImage);
        e.Start();
        e.Scatter();
    }
}

// Draws the value as marks of 27, 9, 3 and 1, largest first. For 32 it draws icon 3 at x, icon 1
// at x + 15 and icon 0 at x + 30 and x + 45. w steps down only when its weight no longer fits, so
// an icon can repeat.
void CWinGame::DrawRankMarks(WCanvas& canvas, const CCharacter* character, int x, int y) {
    if (!character) return;
    const int saved = canvas.GetChange();
    if (m_rankMarksChanged || m_redrawAll || canvas.m_redraw)
        canvas.Change();
    else
        canvas.UnChange();
    int value = character->m_rankMarks;
    int drawn = 0;
    for (int w = 3; w >= 0 && value > 0;) {
        if (value < kRankWeights[3 - w]) {
            --w;
            continue;
        }
        CPicture& icon = m_levelIcons[w];
        if (icon.m_data) canvas.SetPos(ViewX() + x + kRankMarkStep * drawn, ViewY() + y).Draw(icon.m_sprite, kDrawOpaque);
        // Counted even when the picture is not loaded, so the places of later marks still agree
        // with GetRankMarksWidth.
        ++drawn;
        value -= kRankWeights[3 - w];
    }
    m_rankMarksChanged = 0;
    canvas.SetChange(saved);
}

// Returns the mark value itself; the pixel width goes through the pointer. 32 gives four marks and
// a width of 60. When the result is 0 the width is left untouched, so callers must test the result
// first.
int CWinGame::GetRankMarksWidth(const CCharacter* character, int* width) {
    if (!character || character->m_rankMarks <= 0) return 0;
    int value = character->m_rankMarks, marks = 0;
    for (int weight : kRankWeights)
        while (value >= weight) {
            value -= weight;
            ++marks;
        }
    if (width) *width = kRankMarkStep * marks;
    return character->m_rankMarks;
}

void CWinGame::DrawDurabilityWarnings(WCanvas& canvas, int, int) {
    const int saved = canvas.GetChange();
    if (m_durabilityChanged || m_redrawAll || canvas.m_redraw)
        canvas.Change();
    else
        canvas.UnChange();
    const CCharacter* hero = g_heroCharacter;
    if (m_durabilityChanged && hero) {
        for (int slot = 0; slot < CCharacter::kEquipmentSlots; ++slot) {
            // A slot with neither current nor maximum durability does not count towards its group.
            if (hero->m_slotCurrent[slot] == 0 && hero->m_slotMaximum[slot] == 0) continue;
            uint8_t& group = m_durabilityGroupLevel[kSlotGroup[slot]];
            // The group takes the worst level of its slots: with slot 4 at 1 and slot 9 at 3,
            // group 3 becomes 3. This loop only raises a group's level and never lowers it.
            if (m_warningLevel[slot] > group) group = m_warningLevel[slot];
        }
    }
    for (int g = 0; g < 4; ++g) {
        const int level = m_durabilityGroupLevel[g];
        if (level < 1) continue;
        // Levels 1 and 2 show the yellow picture, 3 and above the red one.
        CPicture& icon = m_durabilityIcons[kGroupYellowIcon[g] + (level >= 3 ? 1 : 0)];
        if (!icon.m_data) continue;
        icon.m_sprite.SetUserData(255);
        canvas.SetPos(ViewX() + kGroupX[g], ViewY() + kGroupY).Draw(icon.m_sprite, kDrawOpaque);
    }
    m_durabilityChanged = 0;
    canvas.SetChange(saved);
}

// Adds one line for a slot at warning level 1 to 3; other levels leave the text as it was. The
// text must already be terminated within size, since the end is searched for there.
void CWinGame::AppendDurabilityLine(char* text, size_t size, int slot) const {
    if (!text || size == 0 || slot < 0 || slot >= CCharacter::kEquipmentSlots) return;
    const int level = m_warningLevel[slot];
    if (level < 1 || level > 3) return;
    // Level 1 is written with Y, levels 2 and 3 with R; level 3 differs from 2 by the b1m code.
    // Each code follows an escape character, 27.
    const char colour = level == 1 ? 'Y' : 'R';
    const char* weight = level == 3 ? "[b1m" : "[b0m";
    const int value = g_heroCharacter ? g_heroCharacter->m_slotCurrent[slot] : 0;
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%c%c%c%s%s:%d\n", 27, colour, 27, weight, SlotName(slot), value);
    if (n < 0 || size_t(n) >= sizeof line) return;
    // The line goes at the text's end, and only whole.
    const size_t used = strnlen(text, size);
    // Keeps a byte for the terminator: with size 100 and 80 bytes used, 19 more fit and 20 do not.
    // Unterminated text gives used equal to size and is refused as well.
    if (used + size_t(n) >= size) return;
    std::memcpy(text + used, line, size_t(n) + 1);
}
