// The scene records about persons: a person arriving (and the hero entering the game), look
// changes, image figures and the task offers of NPCs.
#include <cstdio>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/actor/effects.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/dispatch/scene_internal.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/actor/hero.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/shell/main_window.h"
#include "client/login/new_login_wnd.h"
#include "client/character/person_wnd.h"
#include "client/trade/repair_wnd.h"
#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/quest/first_tips.h"
#include "client/actor/task_marks.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/social/team_roster.h"
#include "client/ui/text_ring.h"
#include "client/map/world_map_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "platform/win32/clock.h"

namespace scene {

namespace {

// GBK text of the chat line that refuses a person with a negative cell.
const char kNegativeCellLine[] =
    "\xbd\xd3\xca\xd5\xb5\xbd\xd7\xf8\xb1\xea\xca\xc7\xb8\xba\xca\xfd\xb5\xc4\xc8\xcb\xce\xef";

int Colour(const CRecordReader& rec, size_t at) { return static_cast<int>(Rgb565ToRgb888(rec.U16(at))); }

// What record 105 says about a person before it is written into a character.
struct Arrival {
    enum Form { kShort, kFull, kMonster } form = kShort;
    int auras = 0;
    size_t variable = 0;   // offset of the aura effects
};

bool ReadForm(int form, Arrival* a) {
    if (form < 10) {
        *a = {Arrival::kShort, form, 25};
    } else if (form <= 13) {
        *a = {Arrival::kFull, form - 10, 63};
    } else if (form == 131) {
        *a = {Arrival::kFull, 0, 63};
    } else if (form >= 128) {
        *a = {Arrival::kMonster, form - 128, 19};
    } else {
        return false;   // no person form
    }
    return true;
}

// The texts after the aura effects: a 16-byte player name and the title, or an NPC's name
// ending in "||||" (at most 60 bytes) with the title after it.
void ReadNames(CCharacter* c, const CRecordReader& rec, size_t at, bool npc) {
    char name[64] = {};
    size_t titleAt;
    if (npc) {
        size_t n = 0;
        rec.CopyBytes(at, name, 60);
        const char* bars = nullptr;
        for (n = 0; n + 4 <= 60; ++n)
            if (std::memcmp(name + n, "||||", 4) == 0) {
                bars = name + n;
                break;
            }
        if (bars) {
            name[n] = 0;
            titleAt = at + n + 4;
        } else {
            titleAt = 0;   // no title
        }
    } else {
        rec.CopyBytes(at, name, 16);
        titleAt = at + 16;
    }
    dispatch::CopyTextCut(c->charname, sizeof c->charname, name);
    DisplayText(ConvertTextInPlace(c->charname));
    if (titleAt) {
        char title[256] = {};
        rec.CopyText(titleAt, title);
        dispatch::CopyTextCut(c->m_title, sizeof c->m_title, title);
        DisplayText(ConvertTextInPlace(c->m_title));
    }
}

bool InParty(int32_t teamKey) {
    CTeamRoster* roster = g_winGame->m_teamRoster;
    return roster && roster->FindMember(teamKey) >= 0;
}

template <class W>
void DeletePageOf(W*& page, const char* progress) {
    if (progress) Progress(progress);
    delete page;
    page = nullptr;
}

// The hero enters the game (or is placed again): the scene is emptied, the view and ground are
// set on the new cell, the start pages go and the game screen shows.
void EnterGame(CWinGame* game, CCharacter* hero, bool first, int x, int y) {
    CMapGrid& grid = game->m_map;
    Progress(" ---- is main role ----- ");
    if (first) {
        game->m_startTime = timeGetTime();
        PlaySoundEffect(810010);
    } else {
        LeaveScene(grid, hero);
    }
    game->m_prevFrameTime = 0;
    game->m_stepCount = 0;
    game->m_frameTimeTotal = 0;
    game->m_carriedFrameTime = 0;
    Progress("clear charactor pet");
    if (g_hero)
        for (HeroPetRecord& pet : g_hero->m_pets) pet = {};
    for (CCharacter* c : g_characters) {
        if (!c || c->id == -1) continue;
        if (c->cType == 128) grid.ClearBlock(c->x, c->y);
        c->id = -1;
    }
    Progress("Clear Magic");
    ClearEffectList();
    Progress("Clear up  magic");
    ClearGroundEffects();
    Progress("set world pos");
    UpdateViewAndGround(game, x, y, true);
    hero->m_speech[0] = 0;
    DeletePageOf(g_licenceWnd, nullptr);
    DeletePageOf(g_selPersonWnd, "delete selperson menu");
    DeletePageOf(g_serverWnd, "delete server menu");
    DeletePageOf(g_staffWnd, "delete staff menu");
    DeletePageOf(g_loginWnd, "delete login menu");
    DeletePageOf(g_newLoginWnd, "delete newlogin menu");
    game->Show(1);
    Progress("game set active");
    ClearInputFocus();
    // The account and password are not kept once the game runs.
    std::memset(game->m_accountName, 0, sizeof game->m_accountName);
    std::memset(game->m_password, 0, sizeof game->m_password);
    if (g_hero) {
        g_hero->m_walkOutstanding = 0;
        g_hero->m_attackWait = 0;
    }
    g_characterCount = 0;
    game->m_sceneCounters[0] = game->m_sceneCounters[1] = 0;
    if (game->m_cursor) game->m_cursor->SetMode(50, nullptr);
    // The view was computed afresh around the cell: the committed view goes home with the
    // canvas. Kept from the last walk (of this map, or of the session before), it would draw and
    // pick every figure as many cells off as that walk's steps moved it.
    if (g_mainWindow) {
        g_mainWindow->base_canvas_x = 96;
        g_mainWindow->base_canvas_y = 64;
        g_mainWindow->MoveCanvasTo(96, 64);
    }
}

void CopyLooks(CCharacter* to, const CCharacter* from) {
    to->cloth = from->cloth;
    to->hair = from->hair;
    to->weapon = from->weapon;
    to->weaponlevel = from->weaponlevel;
    for (int look = 1; look <= 7; ++look) *LookMember(to, look) = *LookMember(const_cast<CCharacter*>(from), look);
    std::memcpy(to->m_partColours, from->m_partColours, sizeof to->m_partColours);
    to->m_partsDirty = 1;
    to->LoadAnimation();
}

// An auto-walk across maps goes on when the hero arrives on one of its maps.
void ContinueRoute(CWinGame* game) {
    if (CWorldMapWnd* world = game->m_worldMapWnd) world->ContinueRouteOnArrival();
}

}  // namespace

void HandlePersonArrives(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CCharacter* hero = g_heroCharacter;
    const int32_t id = rec.I32(3);
    const int x = rec.I16(7), y = rec.I16(9);
    if (x < 0 || y < 0) {
        if (CChatList* chat = dispatch::MainChat()) chat->AddLine(kNegativeCellLine, 0);
        return;
    }
    Arrival form;
    if (!ReadForm(rec.U8(2), &form)) return;
    Progress(" *** cmd in ***");
    Progress("a new person");
    const bool isHero = hero && (hero->id == -1 || (id != -1 && id == hero->id));
    CCharacter* c = nullptr;
    if (isHero) {
        EnterGame(game, hero, hero->id == -1, x, y);
        Progress("find person");
        c = hero;
    } else {
        Progress("find person");
        for (CCharacter* t : g_characters)
            if (t && id != -1 && t->id == id && t->iFlag == 2) {
                c = t;
                break;
            }
        if (c) {
            // Placed again: it leaves the cells it stood on.
            LeaveScene(game->m_map, c);
        } else {
            c = TakeFreeCharacter();
            if (!c) return;   // the scene is full
            ++g_characterCount;
        }
    }

    Progress("init person");
    const int marker = rec.U8(12);
    int pose = rec.U8(13);
    c->Reset();
    c->iFlag = isHero ? 1 : 2;
    c->id = id;
    c->cType = static_cast<uint8_t>(marker);
    const int digit = rec.U8(11);
    c->LastDir = digit >= 1 && digit <= 8 ? digit - 1 : 0;
    c->x = c->end_x = x;
    c->y = c->end_y = y;
    switch (form.form) {
        case Arrival::kShort:
            c->cloth = rec.I32(14);
            c->m_partColours[1] = Colour(rec, 18);
            c->weapon = rec.U8(20);
            c->weaponlevel = rec.U8(21);
            c->m_extraByte1 = rec.U8(22);
            c->m_extraByte2 = rec.U8(23);
            c->m_lifeBar = rec.U8(24);
            break;
        case Arrival::kFull:
            c->m_extraLook = rec.I16(14);
            c->cloth = rec.I32(16);
            ReadLookBlock(c, rec, 20, LookBlockForm::kScene);
            c->m_extraByte1 = rec.U8(60);
            c->m_extraByte2 = rec.U8(61);
            c->m_lifeBar = rec.U8(62);
            break;
        case Arrival::kMonster:
            c->hair = rec.I32(14);
            c->cloth = 99;
            pose = 1;
            c->m_lifeBar = rec.U8(18);
            break;
    }
    if (c->weapon == 50) c->weapon = (c->cloth / 100) % 2 != 0 ? 70 : 60;
    if (pose == 154) {
        pose = 3;
        c->m_ending = 1;
    }
    c->status = pose;
    // Aura effects: every one is passed over, the first two are kept.
    size_t at = form.variable;
    for (int k = 0; k < form.auras; ++k, at += 6) {
        if (k >= 2) continue;
        c->SetEffect(k, GetPerformAnimation(rec.I32(at)), rec.U8(at + 4), rec.U8(at + 5), 0);
    }
    c->m_extraFlag = rec.U8(at);
    c->m_teamKey = rec.I32(at + 1);
    // A player's team key is its player number: the roster lists members by it, and commands
    // about a player ("team +", "exchange", "desc user") carry it.
    if (marker <= 127) c->real_id = c->m_teamKey;
    if (isHero) c->is_player = 2;
    else if (marker > 127) c->is_player = 0;
    else c->is_player = InParty(c->m_teamKey) ? 2 : 1;
    ReadNames(c, rec, at + 5, marker > 127);
    c->action = pose;
    if (pose == 3) c->CountChar = 10000;
    if (!isHero && marker > 128) c->m_mayWander = (c->hair == 440401 || c->hair == 400001) ? 0 : 1;
    CMapGrid& grid = game->m_map;
    if (marker == 128) grid.SetBlock(x, y, 1);
    Progress("insert person");
    grid.AddToCell(x, y, c, 1);
    grid.MoveToTile(x, y, c);
    c->if_blit = game->m_frameCount;
    Progress("load person img");
    c->LoadAnimation();
    // A monster without frames was freed by its loader: it must not stay on the lists that
    // the drawing walks, or the record would be drawn again after it is reused.
    if (c->id == -1 && !isHero) {
        LeaveScene(grid, c);
        return;
    }
    if (marker > 127 && c->m_lifeBar == 50) ShowFirstSeeBugbearTip();
    if (isHero) {
        if (CPersonWnd* person = dispatch::Ensure(game->m_personWnd)) {
            // A body of 152284 is not one the status page shows: the figure keeps its body.
            const int32_t kept = person->m_heroPreview->cloth;
            CopyLooks(person->m_heroPreview, c);
            if (c->cloth == 152284 && kept != c->cloth) {
                person->m_heroPreview->cloth = kept;
                person->m_heroPreview->LoadAnimation();
            }
        }
        ContinueRoute(game);
    }
    Progress("*** cmd exit ***");
}

namespace {

// One look change on one character; `layered` picks the colour parts, `player` the form of the
// body change.
void ApplyLookChange(CCharacter* c, const CRecordReader& rec, int sub, bool player) {
    const bool layered = g_layeredCharacters != 0;
    int* part = c->m_partColours;
    switch (sub) {
        case 1: {
            const int headwear = rec.U16(7);
            const int hair = rec.U16(13);
            const bool rule = IsHeadwearLook(headwear);
            if (hair == 0 && !rule) {
                c->m_faceId = headwear;
                part[9] = Colour(rec, 9);
                break;
            }
            int colour;
            if (rule) {
                c->hair = headwear - kHeadwearShift;
                c->m_faceId = 0;
                colour = Colour(rec, 9);
            } else {
                c->m_faceId = headwear;
                c->hair = hair;
                colour = Colour(rec, 15);
            }
            if (layered) {
                part[5] = colour;
            } else {
                part[1] = colour;
                part[2] = 0;
            }
            break;
        }
        case 2:
            c->hair = rec.U16(7);
            if (layered) {
                part[5] = Colour(rec, 9);
            } else {
                part[1] = Colour(rec, 9);
                part[2] = Colour(rec, 11);
            }
            break;
        case 3: c->m_portraitId = rec.U16(7); break;
        case 4:
            c->weapon = rec.U8(7);
            c->weaponlevel = rec.U8(8);
            if (layered) {
                part[1] = Colour(rec, 9);
                part[3] = Colour(rec, 11);
            }
            break;
        case 5:
            c->cloth = rec.I32(7);
            if (player && layered) {
                c->m_equipId = rec.U16(13);
                c->m_equip2Id = rec.U16(17);
                part[6] = Colour(rec, 11);
                part[7] = Colour(rec, 15);
                part[4] = Colour(rec, 19);
            } else {
                part[1] = Colour(rec, 11);
            }
            break;
        case 6:
            c->m_mPartId = rec.I16(7);
            part[10] = Colour(rec, 9);
            break;
        case 7:
            c->m_tPartId = rec.I16(7);
            part[11] = Colour(rec, 9);
            break;
        default: return;
    }
    c->m_partsDirty = 1;
    c->LoadAnimation();
}

}  // namespace

void HandleLookChange(const CRecordReader& rec) {
    const int sub = rec.U8(2);
    if (sub < 1 || sub > 7) return;
    CCharacter* c = Find(rec.I32(3));
    if (!c) return;
    CWinGame* game = g_winGame;
    const bool hero = c == g_heroCharacter;
    const bool player = c->is_player != 0;
    if (hero && sub == 4) PlaySoundEffect(2030);
    if (hero && sub == 5 && rec.I32(7) != c->cloth) PlaySoundEffect(2031);
    ApplyLookChange(c, rec, sub, player);
    if (!hero) return;
    if (CPersonWnd* person = dispatch::Ensure(game->m_personWnd)) ApplyLookChange(person->m_heroPreview, rec, sub, player);
    if (sub == 1 && rec.U16(13) == 0 && !IsHeadwearLook(rec.U16(7)) && game->m_repairWnd)
        ApplyLookChange(game->m_repairWnd->m_preview, rec, sub, player);
}

void HandleImageFigure(const CRecordReader& rec) {
    CCharacter* c = TakeFreeCharacter();
    if (!c) return;   // the scene is full
    const int x = rec.I16(2), y = rec.I16(4);
    int dx2 = rec.I16(10), dy2 = rec.I16(12);
    const int digit = rec.U8(14);
    c->Reset();
    c->id = 0;
    c->iFlag = 2;
    c->x = x;
    c->y = y;
    // The figure stands one cell short of its destination, seen from the side it faces.
    int sx = 0, sy = 0;
    if (StepOfDigit((digit + 4) % 8, &sx, &sy)) {
        dx2 += sx;
        dy2 += sy;
    }
    c->end_x = dx2;
    c->end_y = dy2;
    c->cType = 64;
    // Digits 0 and 8 both face direction 7, as a step digit 8 does.
    c->LastDir = (digit % 8 + 7) % 8;
    c->CountDir = -1;
    c->cloth = rec.I32(15);
    c->weapon = rec.U8(19);
    c->weaponlevel = rec.U8(20);
    c->m_imageByte = rec.U8(21);
    c->m_extraByte2 = rec.U8(22);
    c->m_extraFlag = rec.U8(23);
    if (g_layeredCharacters) {
        c->hair = rec.I32(24);
        for (int k = 1; k <= 7; ++k) *LookMember(c, k) = rec.I32(24 + 4 * static_cast<size_t>(k));
        if (IsHeadwearLook(c->m_faceId)) {
            c->hair = c->m_faceId - kHeadwearShift;
            c->m_faceId = 0;
        }
    }
    c->m_displayValue = 100;
    c->is_player = 0;
    c->action = 6;
    if (g_mainWindow) g_mainWindow->PlayActorSound(c, 1, 520060);
    g_winGame->m_map.MoveToTile(dx2, dy2, c);
    c->if_blit = g_winGame->m_frameCount;
    c->LoadAnimation();
}

namespace {

// Appends an offer of `level` when there is room, then writes the record's quest ids into the
// last offer. Ids beyond an offer's 30 are cut.
void AddOffer(TaskOffer* offers, int* count, const CRecordReader& rec) {
    if (*count < CCharacter::kTaskOffers && offers[*count].minLevel == 0) {
        offers[*count].minLevel = rec.U8(6);
        ++*count;
    }
    if (*count == 0) return;
    TaskOffer& last = offers[*count - 1];
    std::memset(last.quests, 0, sizeof last.quests);
    const int length = rec.U8(0);
    int n = length > 7 ? (length - 7) / 2 : 0;
    if (n > CCharacter::kOfferQuests) n = CCharacter::kOfferQuests;
    for (int i = 0; i < n; ++i) last.quests[i] = rec.I16(7 + 2 * static_cast<size_t>(i));
}

bool QuestFlag(int quest) {
    if (!g_hero || quest <= 0) return false;
    return g_hero->QuestFlag(quest);
}

}  // namespace

void HandleTaskOffer(const CRecordReader& rec) {
    const int32_t npcId = rec.I32(2);
    CCharacter* npc = nullptr;
    for (CCharacter* c : g_characters) {
        if (!c) break;   // the table is used from its start
        if (npcId != -1 && c->id == npcId) {
            npc = c;
            break;
        }
    }
    if (!npc) return;
    AddOffer(npc->m_taskOffers, &npc->m_taskOfferCount, rec);
    const int level = g_hero ? g_hero->m_level : 0;
    // Scanned as the record found them: each move below reorders the offers (and the moved
    // offer's ids), and a scan of the live table would read another offer's ids after it.
    TaskOffer offers[CCharacter::kTaskOffers];
    std::memcpy(offers, npc->m_taskOffers, sizeof offers);
    for (int o = 0; o < npc->m_taskOfferCount && o < CCharacter::kTaskOffers; ++o) {
        const TaskOffer& offer = offers[o];
        if (offer.minLevel > level) continue;
        for (int q = 0; q < CCharacter::kOfferQuests; ++q) {
            const int quest = offer.quests[q];
            if (quest == 0) continue;
            if (quest == 32 || !QuestFlag(quest)) break;
            npc->MoveTaskOfferToFront(quest);
        }
    }
    UpdateNpcTaskMark(npc);
}

void HandleTaskTable(const CRecordReader& rec) {
    const int32_t npcId = rec.I32(2);
    TaskTableEntry* entry = nullptr;
    for (TaskTableEntry& e : g_taskTable)
        if (e.npcId == npcId || e.npcId == 0) {
            entry = &e;
            break;
        }
    if (!entry) return;
    const int before = entry->offerCount;
    AddOffer(entry->offers, &entry->offerCount, rec);
    if (entry->offerCount != before) entry->npcId = npcId;
    for (CCharacter* c : g_characters)
        if (c && npcId != -1 && c->id == npcId) {
            c->UpdateTaskMarkFromTable(npcId);
            break;
        }
}

}  // namespace scene
