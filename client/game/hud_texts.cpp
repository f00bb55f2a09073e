// Short texts of the game screen: the scrolling top banner of record 163, the two fading notice
// lines under it, the tooltips of the hero's own HUD parts and of the pet panel, and the list of
// private chats.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
#include "client/game/banner_text.h"
#include "client/game/win_game.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/chat_wnd.h"
#include "client/ui/emote_icons.h"
#include "client/ui/text_target.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/font.h"
#include "platform/win32/clock.h"

namespace {

constexpr size_t kBannerQueueMax = 100;
constexpr int kBannerWidth = 420;
constexpr uint32_t kNoticeFullMs = 10000;
constexpr int kNoticeFadeFloor = 30;
constexpr int kNoticeColour = 0xFFFF00;
constexpr int kNoticeWidth = 470;
// "：", the full-width colon of the pet panel's tooltips.
constexpr const char* kWideColon = "\xa3\xba";

int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

// RGB888 to the engine's pixel, as the banner's glyphs take it.
WPixel BannerPixel(int colour) {
    return WPixel(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
}

bool EmoteHasFrames(int icon) {
    const CAnimation* a = g_emoteIcons ? g_emoteIcons->Icon(icon) : nullptr;
    return a && a->m_frames && a->m_frameCount > 0;
}

// Draws the walk's pieces into the banner bitmap from `x`. The glyphs go down in runs of one
// colour (the same text comes back every frame, only further left, so its runs are prepared
// once); a run ends before each emote, so everything keeps its drawing order.
class CBannerPainter : public CBannerTextSink {
public:
    CBannerPainter(WBitmap& bitmap, WFont* font, int x)
        : m_bitmap(bitmap), m_target(&bitmap), m_run(m_target, font, false), m_x(x) {}
    void Glyph(unsigned code, int colour) override { m_x += m_run.Draw(code, BannerPixel(colour), m_x, 14); }
    void Emote(int icon) override {
        m_run.Flush();
        CAnimation* a = icon >= 0 && g_emoteIcons ? g_emoteIcons->Icon(icon) : nullptr;
        if (a && a->m_frames && a->m_frameCount > 0) {
            const int frame = std::clamp(g_emoteIcons->Frame(icon), 0, a->m_frameCount - 1);
            CPooledSprite& sprite = a->m_frames[frame];
            sprite.SetUserData(255);
            m_bitmap.SetPos(m_x + (kBannerEmoteWidth - a->m_width) / 2, 0).Draw(sprite, kDrawBlend);
        }
        m_x += kBannerEmoteWidth;
    }
    void Finish() { m_run.Flush(); }

private:
    WBitmap& m_bitmap;
    CEngineTextTarget m_target;
    CGlyphRun m_run;
    int m_x;
};

using Region = CHoverBox::Rect;

// Writes the hover box's text and anchor for one HUD part (after cancelling a cursor mode that
// does not stick). The box keeps clear of the part `own` it tells about (both ends included) and,
// where the picture has room, of the part `beside` it.
void SetHudTip(CWinGame& game, const char* text, int yBelow, int yAbove, int centreX, const Region& own,
               const Region* beside = nullptr) {
    if (game.m_cursor && !CMouseCursor::IsStickyMode(game.m_cursor->m_mode)) game.m_cursor->CancelMode();
    CHoverBox* box = game.m_hoverBox;
    if (!box) return;
    std::memset(box->m_text, 0, sizeof box->m_text);
    std::snprintf(box->m_text, sizeof box->m_text, "%s", text);
    box->SetAnchor(yBelow, yAbove, centreX, 1);
    box->SetAvoid(own.left, own.top, own.right, own.bottom);
    if (beside) box->AddNeighbour(beside->left, beside->top, beside->right, beside->bottom);
}

// A language line through the display conversion (the copy lives until the next call).
const char* ShownLine(int n) {
    static char shown[256];
    std::snprintf(shown, sizeof shown, "%s", LanguageLine(n));
    return DisplayText(shown);
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

void CWinGame::QueueBannerText(const char* text) {
    if (!text || m_bannerQueue.size() >= kBannerQueueMax) return;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1]();
    std::memcpy(copy, text, length);
    ConvertTextInPlace(copy);
    m_bannerQueue.push_back(copy);
    if (!m_bannerShowing) {
        m_bannerShowing = 1;
        m_bannerScrollX = kBannerWidth;
    }
}

void CWinGame::DrawBanner(WCanvas& canvas, int x, int y) {
    if (!m_bannerShowing) return;
    if (m_bannerQueue.empty()) {
        m_bannerShowing = 0;
        return;
    }
    const char* text = m_bannerQueue.front();
    m_bannerBitmap.Clear(kColourKey);
    CMainWindowText* main = MainWindowText();
    WFont* font = main ? main->m_fonts.arial14 : nullptr;
    CBannerPainter painter(m_bannerBitmap, font, m_bannerScrollX);
    const int emoteWidth = WalkBannerText(text, EmoteHasFrames, painter);
    painter.Finish();
    canvas.SetPos(ViewX() + x, ViewY() + y).Draw(m_bannerBitmap, kDrawColourKey);

    --m_bannerScrollX;
    if (7 * int(std::strlen(text)) + m_bannerScrollX + emoteWidth < 0) {
        delete[] m_bannerQueue.front();
        m_bannerQueue.pop_front();
        if (!m_bannerQueue.empty())
            m_bannerScrollX = kBannerWidth;
        else
            m_bannerShowing = 0;
    }
}

void CWinGame::DrawNoticeLines(WCanvas&) {
    if (m_noticeLines.empty()) return;
    const uint32_t now = timeGetTime();
    CMainWindowText* main = MainWindowText();
    int drawn = 0;
    for (size_t i = 0; i < m_noticeLines.size() && drawn < 2;) {
        NoticeLine& line = m_noticeLines[i];
        if (line.kind != 1) {
            ++i;
            continue;
        }
        // The second line's clock starts only once it is the first.
        if (drawn == 1) line.startTime = now;
        int alpha = 255;
        if (now - line.startTime < kNoticeFullMs) {
            alpha = 255;
        } else if (line.alpha >= kNoticeFadeFloor) {
            line.alpha -= 2;
            alpha = line.alpha;
        } else {
            m_noticeLines.erase(m_noticeLines.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (main) {
            char text[sizeof line.text + 1] = {};
            std::memcpy(text, line.text, sizeof line.text);
            main->DrawFadedText(ViewX() + 180, ViewY() + 80 + 38 * drawn, main->m_fonts.arial18Bold,
                                main->m_fonts.arial18BoldFade, WString(text), kNoticeColour, kNoticeWidth, alpha, true,
                                true);
        }
        ++drawn;
        ++i;
    }
}

int CWinGame::UpdateHudTooltip(int x, int y) {
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) return 0;
    CHero* hero = g_hero;
    CCharacter* hc = g_heroCharacter;
    char text[CHoverBox::kTextSize];

    // The experience strip takes precedence over everything else.
    if (Within(x, 5, 795) && Within(y, 589, 600)) {
        std::snprintf(text, sizeof text, "%s: %d\n%s: %d\n", LanguageLine(824), hero ? int(hero->m_experience) : 0,
                      LanguageLine(825), hero ? int(hero->m_nextLevelExp) : 0);
        SetHudTip(*this, text, 589, 589, 400, {5, 589, 795, 600});
        return 1;
    }
    // The durability groups w, s, n, d (their warning pictures lie under these regions).
    struct GroupRegion { int left, top, right, bottom, anchorY, centreX; };
    static constexpr GroupRegion kGroups[4] = {{661, 168, 683, 200, 197, 670}, {687, 168, 720, 201, 202, 696},
                                               {728, 168, 752, 200, 197, 732}, {769, 168, 807, 196, 197, 768}};
    static constexpr int kSlotGroup[12] = {3, 2, 0, 1, 3, 1, 2, 2, 3, 3, 3, 3};
    for (int g = 0; g < 4; ++g) {
        const GroupRegion& r = kGroups[g];
        if (!Within(x, r.left, r.right) || !Within(y, r.top, r.bottom) || m_durabilityGroupLevel[g] == 0) continue;
        char lines[100] = {};
        for (int slot = 0; slot < CCharacter::kEquipmentSlots; ++slot)
            if (kSlotGroup[slot] == g && hc && hc->m_slotMaximum[slot] != 0)
                AppendDurabilityLine(lines, sizeof lines, slot);
        SetHudTip(*this, lines, r.anchorY, r.anchorY, r.centreX, {r.left, r.top, r.right, r.bottom});
        return 1;
    }
    // The health and mana bars, each tooltip clear of both.
    static constexpr Region kHpBar{62, 26, 124, 37}, kMpBar{62, 40, 126, 48};
    if (Within(x, kHpBar.left, kHpBar.right) && Within(y, kHpBar.top, kHpBar.bottom)) {
        const int n = std::snprintf(text, sizeof text, "%s: %d/%d", LanguageLine(583), hero ? hero->m_hp : 0,
                                    hero ? hero->m_maxHp : 0);
        SetHudTip(*this, text, 26, 0, m_heroHpSource.GetW() + 7 * std::max(n, 0) / 2 + 72, kHpBar, &kMpBar);
        return 1;
    }
    if (Within(x, kMpBar.left, kMpBar.right) && Within(y, kMpBar.top, kMpBar.bottom)) {
        const int n = std::snprintf(text, sizeof text, "%s: %d/%d", LanguageLine(584), hero ? hero->m_mp : 0,
                                    hero ? hero->m_maxMp : 0);
        SetHudTip(*this, text, 40, 0, m_heroMpSource.GetW() + 7 * std::max(n, 0) / 2 + 72, kMpBar, &kHpBar);
        return 1;
    }
    // The rank marks: the region is one column wide when there are none.
    if (hc && hero) hc->m_rankMarks = hero->m_infoValue;
    int marksWidth = 0;
    const int rank = GetRankMarksWidth(hc, &marksWidth);
    if (Within(x, 92, 92 + marksWidth) && Within(y, 52, 64)) {
        char line[200];
        FormatLanguageLine(line, sizeof line, 262, "%d", rank);
        SetHudTip(*this, DisplayText(line), 102, 102, 152, {92, 52, 92 + marksWidth, 64});
        return 1;
    }

    // The pet panel: its parts set a text but never answer 1.
    if (!hero || hero->m_petCount == 0 || !hero->HasSelectedPet() || hero->AllPetsSelected() || !m_personWnd)
        return 0;
    const int px = g_petPanelX, py = g_petPanelY;
    const int count = std::min<int>(hero->m_petCount, CHero::kPets);
    for (int i = 0; i < count; ++i) {
        const HeroPetRecord& pet = hero->m_pets[i];
        if (!pet.known() || pet.id() == 0) continue;
        const CPetRecord* record = nullptr;
        for (int k = 0; k < CPersonWnd::kOwnPets; ++k)
            if (m_personWnd->m_pets[k].id == pet.id()) {
                record = &m_personWnd->m_pets[k];
                break;
            }
        if (!record) continue;
        char first[128], second[128];
        if (Within(x, px + 15, px + 35) && Within(y, py + 45, py + 55)) {
            std::snprintf(first, sizeof first, "%s", ShownLine(583));
            std::snprintf(second, sizeof second, "%s", ShownLine(584));
            std::snprintf(text, sizeof text, "%s%s%d / %d\n%s%s%d / %d", first, kWideColon, record->value583,
                          record->value583Max, second, kWideColon, record->value584, record->value584Max);
            SetHudTip(*this, text, py + 50, py + 50, px + 20, {px + 15, py + 45, px + 35, py + 55});
        } else if (Within(x, px + 45, px + 79) && Within(y, py + 2, py + 8)) {
            const int n = std::snprintf(text, sizeof text, "%s%s%d / %d", ShownLine(597), kWideColon, record->value597, 100);
            SetHudTip(*this, text, py + 2, py + 2, m_ownPetLoyaltySource.GetW() + px + 7 * std::max(n, 0) / 2 + 38,
                      {px + 45, py + 2, px + 79, py + 8});
        } else if (Within(x, px + 45, px + 79) && Within(y, py + 12, py + 18)) {
            const int n = std::snprintf(text, sizeof text, "%s%s%d / %d", ShownLine(595), kWideColon, record->experience,
                                        record->nextExperience);
            SetHudTip(*this, text, py + 20, py + 20, m_ownPetExpSource.GetW() + px + 7 * std::max(n, 0) / 2 + 38,
                      {px + 45, py + 12, px + 79, py + 18});
        }
    }
    return 0;
}

void CWinGame::RemovePrivateChat(int32_t partnerId) {
    std::vector<CChatWnd*> listed;
    listed.swap(m_privateChats);
    for (CChatWnd* w : listed)
        if (w && w->m_partnerId != partnerId) m_privateChats.push_back(w);
}
