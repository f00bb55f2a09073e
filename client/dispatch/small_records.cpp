// Records with many small sub-types: 162 (hero values, groups, effects, windows), 165 (team
// follow, announcements, travel map), 168 (signatures, shop), 169 (social windows) and 185
// (life skills).
#include <cstdio>
#include <cstring>
#include <string>

#include "client/dispatch/dispatch_internal.h"
#include "client/actor/screen_effect_list.h"
#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/social_windows.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/trade/pawn_wnd.h"
#include "client/shell/sound.h"
#include "client/ui/text_ring.h"
#include "client/map/world_map_wnd.h"
#include "client/map/dak_wnd.h"

namespace dispatch {

namespace {

// Takes null, so the result of Ensure can be passed straight in. A window that is already open
// gets no second Show call when the record is repeated.
void ShowIfClosed(CWidget* w) {
    if (w && !w->IsOpen()) w->Show(true);
}

// Sets one character's group label for sub-types 12 and 13 of record 162. The text starts at byte
// 7, behind the four-byte id the caller has already read, and is cut to the 11-byte buffer. An id
// of 0 or less, or one that matches no character, changes nothing.
void GroupLabel(const CRecordReader& rec, int32_t realId) {
    char label[11];
    CopyTextCut(label, sizeof label, TextAt(rec, 7).c_str());
    if (realId <= 0) return;
    CCharacter* c = FindCharacterByRealId(realId);
    if (!c) return;
    CopyTextCut(c->m_groupLabel, sizeof c->m_groupLabel, label);
    // One byte longer than the field and zeroed, so the copy stays terminated even when the label
    // fills its field to the last byte. With no hero the comparison is made against an empty
    // label.
    char heroLabel[sizeof c->m_groupLabel + 1] = {};
    if (g_heroCharacter) std::memcpy(heroLabel, g_heroCharacter->m_groupLabel, sizeof c->m_groupLabel);
    // The new label must be stored before heroLabel is read: when c is the hero, the copy above
    // then already holds the new text.
    c->UpdateSameGroup(heroLabel);
    // The hero's own label changed: the marks of the players in view were taken against the
    // old one (a group left or joined), so each is compared with the new label. Monsters and
    // NPCs carry no group label and keep theirs.
    if (c != g_heroCharacter) return;
    // Empty slots and entries with id -1 are passed over, and c itself was updated above.
    for (CCharacter* other : g_characters)
        if (other && other != c && other->id != -1 && other->is_player > 0) other->UpdateSameGroup(heroLabel);
}

// Stores one mark byte in both the hero record and the hero's scene character, so the two agree.
// Both change flags are raised even if neither object exists yet.
void HeroGroupMark(const CRecordReader& rec) {
    const uint8_t mark = rec.U8(3);
    if (g_hero) g_hero->m_infoValue = mark;
    if (g_heroCharacter) g_heroCharacter->m_rankMarks = mark;
    g_winGame->m_groupChanged = 1;
    g_winGame->m_rankMarksChanged = 1;
}

// Record 165 sub-type 1: the announcement texts, split at the first "|".
void Announcement(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    char text[257];
    CopyTextCut(text, sizeof text, TextAt(rec, 3).c_str());
    // All three texts and both ages are reset first, so an announcement without a bar cannot
    // appear beside the body of an earlier one.
    game->m_announceTitle.Empty();
    game->m_announceText.Empty();
    game->m_announceLine.Empty();
    game->m_announcePairAge = game->m_announceLineAge = 0;
    char* bar = std::strchr(text, '|');
    // "Event|Starts at 8|Gate 2" gives the title "Event" and the text "Starts at 8|Gate 2",
    // because only the first bar splits. A bar beyond the end of the buffer is cut off before the
    // search, and the whole text then becomes the title.
    if (bar) {
        *bar = 0;
        game->m_announceTitle = DisplayText(text);
        game->m_announceText = bar + 1;
    } else {
        game->m_announceTitle = text;
    }
}

// The id and the pointer describe the same target and are cleared together, so neither outlives
// the other.
void ClearFollow() {
    if (!g_hero) return;
    g_hero->m_followId = 0;
    g_hero->m_followTarget = nullptr;
}

// Follows the team leader named at byte 3, or walks to the position at bytes 7 and 11 when that
// leader is not among the known characters. With the option off, an open progress window or a
// failed leader check, the present follow is dropped through ClearFollow.
void TeamFollow(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CCharacter* hero = g_heroCharacter;
    if (game->m_followOption && hero && g_hero) {
        if (game->m_progressWnd && game->m_progressWnd->IsOpen()) {
            ClearFollow();
            return;
        }
        // A riding hero leaves here with the follow state untouched, unlike the other refusals,
        // which clear it.
        if (hero->m_rideFlag) return;
        const int32_t leader = rec.I32(3);
        CTeamRoster* team = game->m_teamRoster;
        // The hero must be in action 1 or 2, and the leader must be the first entry of the roster.
        // The test for 0 keeps an empty id from matching a first entry that also holds 0, and the
        // last test keeps the hero from following himself.
        if ((hero->action == 1 || hero->action == 2) && team && team->m_memberId[0] == leader &&
            leader != 0 && leader != hero->real_id) {
            if (CCharacter* c = FindCharacterByRealId(leader)) {
                // The leader is looked up by real id, but the stored follow id is the character's
                // own id, a different number.
                g_hero->m_followTarget = c;
                g_hero->m_followId = c->id;
            } else {
                game->WalkTowardMouse(rec.I32(7), rec.I32(11));
            }
            return;
        }
    }
    ClearFollow();
}

// Sub-type 1 sets a character's signature and sub-type 0 removes it. The character id is at byte
// 3, the kind at byte 7 and the text from byte 8.
void Signature(const CRecordReader& rec, int sub) {
    CWinGame* game = g_winGame;
    Ensure(game->m_settingWnd);
    CCharacter* c = FindCharacter(rec.I32(3));
    if (!c) return;
    char text[50];
    CopyTextCut(text, sizeof text, TextAt(rec, 8).c_str());
    if (sub == 1) {
        c->m_signKind = rec.U8(7);
        CopyTextCut(c->m_signature, sizeof c->m_signature, text);
        // The box over the figure draws the shown form, for every character alike.
        c->FormatSignature(0);
    } else {
        // FormatSignature does not run on this path, so the shown form has to be cleared along
        // with the stored one.
        std::memset(c->m_signature, 0, sizeof c->m_signature);
        std::memset(c->m_signatureShown, 0, sizeof c->m_signatureShown);
    }
    // The person window shows the hero's signature, so changes to other characters end here.
    if (c != g_heroCharacter) return;
    CPersonWnd* person = Ensure(game->m_personWnd);
    if (!person) return;
    person->SetSignature(sub == 1, text);
}

// Record 168 sub-type 2: a shop header of the shop's own making.
void ShopHeader(const CRecordReader& rec) {
    CBuyWnd* shop = Ensure(g_winGame->m_buyWnd);
    if (!shop || rec.U8(3) != 0) return;
    // Kind 0, id -1 and the first 12 bytes of the shop's language line as its name; the rest of
    // the record is not used.
    uint8_t header[256] = {0, 255, 255, 255, 255};
    const char* name = LanguageLine(13);
    // Byte 0 is the kind, the four bytes of 255 read as the 32-bit id -1, and the name begins at
    // byte 5. At most 12 bytes are copied, up to byte 16, so the zeros behind them end the name.
    // strnlen stops earlier for a shorter line.
    std::memcpy(header + 5, name, strnlen(name, 12));
    shop->Open(CRecordReader(header, sizeof header), 0);
    shop->Show(1);
}

void ShopGoodsText(const CRecordReader& rec) {
    if (CBuyWnd* shop = Ensure(g_winGame->m_buyWnd)) shop->StoreDescription(rec.U8(3), TextAt(rec, 4).c_str());
}

// Works on a window that already exists and never makes one.
void MaterialCompoundState(const CRecordReader& rec) {
    CMetCompWnd* met = g_winGame->m_metCompWnd;
    if (!met) return;
    // The field is replaced only while the window is open. The choice below reads the field and
    // not the record, so for a closed window it uses the value already held.
    if (met->IsOpen()) met->m_baseLevel = rec.U8(4);
    // The server's verdict on the base item and its working material: the window is emptied
    // and stays where it is.
    const int line = met->m_baseLevel == 0 ? 920 : met->m_baseLevel == 99 ? 921 : -1;
    if (line < 0) return;
    char text[512];
    CopyTextCut(text, sizeof text, LanguageLine(line));
    if (g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(DisplayText(text));
    met->OnClearButton();
}

// Returns the window even when it is not shown, so the caller can still hand it data. A false flag
// does not close a window that is open.
template <class W>
W* ShowWhen(W*& slot, bool show) {
    W* w = Ensure(slot);
    if (w && show) w->Show(1);
    return w;
}

}  // namespace

// Byte 2 picks the sub-type. The four bytes from byte 3 are read ahead in two forms, as the
// integer value and as the raw key, and each case uses the form it needs; further fields mostly
// start at byte 7.
void HandleSmallRecords(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    const int32_t value = rec.I32(3);
    uint8_t key[4];
    rec.CopyBytes(3, key, sizeof key);
    switch (rec.U8(2)) {
        case 1:
            // The raw four bytes identify the entry, and sub-type 2 removes it by the same key.
            if (g_hero) g_hero->SetNamedEntry(key, TextAt(rec, 7).c_str());
            break;
        case 2:
            if (g_hero) g_hero->RemoveNamedEntry(key);
            break;
        case 3:
            if (g_hero) g_hero->m_stateCounter = rec.U8(3);
            break;
        case 4:
            if (g_hero) g_hero->m_colourChat = rec.U8(3);
            break;
        case 6:
            // The change flag is raised only if the character was found, whereas HeroGroupMark
            // raises it in any case.
            if (CCharacter* c = FindCharacterByRealId(value)) {
                c->m_rankMarks = rec.U8(7);
                game->m_rankMarksChanged = 1;
            }
            break;
        case 7:
            if (game->m_groupMenuWnd) game->m_groupMenuWnd->SetMember(rec.From(3));
            break;
        case 8:
            // Does the same as sub-type 10, but first lets an open group menu request its
            // information again.
            if (game->m_groupMenuWnd && game->m_groupMenuWnd->IsOpen()) game->m_groupMenuWnd->RequestInfo();
            HeroGroupMark(rec);
            break;
        case 10: HeroGroupMark(rec); break;
        case 11: ShowIfClosed(Ensure(game->m_hairChangeWnd)); break;
        case 12:
            // The one number serves twice here: as the hero's group id and as the real id of the
            // character whose label is set. Sub-type 13 sets the label alone.
            if (g_heroCharacter) g_heroCharacter->m_groupId = value;
            GroupLabel(rec, value);
            break;
        case 13: GroupLabel(rec, value); break;
        case 15:
            if (COnLineMsgWnd* w = Ensure(game->m_onLineMsgWnd)) {
                w->AddText(TextAt(rec, 3).c_str());
                w->Show(1);
            }
            break;
        case 16:
            if (g_hero) g_hero->m_attackMode = rec.U8(3);
            break;
        case 17:
            if (g_hero) g_hero->m_stat162 = value;
            break;
        case 19:
            if (CScreenEffectList* list = EnsureBare(game->m_screenEffects)) {
                const int32_t x = rec.I32(11), y = rec.I32(15), parameter = rec.I32(7);
                // Only 0,0 selects the fixed place 400,300; x 0 with y 50 still counts as a given
                // position.
                if (x != 0 || y != 0)
                    list->AddEffect(value, x, y, parameter, 0, 100, 0, 0);
                else
                    list->AddEffect(value, 400, 300, parameter, 1, 200, 0, 0);
            }
            break;
        case 20:
            // This lookup uses the character's own id, not the real id of sub-types 6, 12 and 13.
            if (CCharacter* c = FindCharacter(value)) {
                char name[sizeof c->charname];
                CopyTextCut(name, sizeof name, TextAt(rec, 7).c_str());
                // Cut a second time, because the text DisplayText returns need not have the length
                // of its input.
                CopyTextCut(c->charname, sizeof c->charname, DisplayText(name));
            }
            break;
        case 21:
            // A 1 at byte 7 starts the event and any other number ends it. Music and dimming are
            // set even when there is no effect list.
            if (rec.I32(7) == 1) {
                if (CScreenEffectList* list = EnsureBare(game->m_screenEffects)) {
                    list->m_effectMode = CScreenEffectList::kSpecialMode;
                    list->AddEffect(value, 400, 0, 12, 1, 100, 1, 5);
                    list->UpdateEffect(value, 1, 0, 4, 255);
                }
                // The override is set before PlayMapMusic is called, so that call finds the new
                // choice. The ending branch keeps the same order.
                SetMusicOverride(0, value);
                g_eventDimLevel = value;
                PlayMapMusic(1);
                // The ride starts a long shake, unless one still runs; the hero is busy meanwhile.
                if (game->m_screenShake.Start(340) && g_heroCharacter) g_heroCharacter->iBusy = 1;
            } else {
                // The value -1 takes back both the music override and the dim level set at the
                // start.
                SetMusicOverride(-1, -1);
                g_eventDimLevel = -1;
                PlayMapMusic(1);
            }
            break;
        case 22:
            if (CPawnWnd* w = Ensure(game->m_pawnWnd)) w->SetWarehouseState(rec.From(3));
            break;
        case 23:
            // The expiry time of bag 0..3; a bag number outside them is ignored.
            if (CItemWnd* item = Ensure(game->m_itemWnd))
                if (value >= 0 && value < CItemWnd::kBags) item->m_bagExpiry[value] = rec.I32(7);
            // Runs for any bag number, and also when there is no item window.
            Ensure(game->m_tipsWnd);
            break;
        case 24:
            if (CMobileBankWnd* w = Ensure(game->m_mobileBankWnd)) {
                // The data passed on begin at byte 2, the sub-type itself, while sub-type 22
                // passes them from the byte behind it.
                w->OnRate(rec.From(2));
                w->Show(1);
            }
            break;
        case 25:
            if (CMobileBankSafeWnd* w = Ensure(game->m_mobileBankSafeWnd)) w->OnData(rec.From(2));
            break;
        case 26:
            if (game->m_worldMapWnd) game->m_worldMapWnd->SetRegionInfoText(TextAt(rec, 3).c_str());
            break;
        default: break;   // 5, 9, 14, 18 and the rest do nothing
    }
}

// Byte 2 picks the sub-type. The windows of sub-types 4 and 5 get the data from byte 3, without
// the sub-type byte.
void HandleTeamAndAnnouncements(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    switch (rec.U8(2)) {
        case 1: Announcement(rec); break;
        case 2: TeamFollow(rec); break;
        case 4:
            if (CDakWnd* w = Ensure(game->m_dakWnd)) w->Open(rec.From(3));
            break;
        case 5:
            if (CSkillWnd* w = Ensure(game->m_skillWnd)) w->SetLifeSkills(rec.From(3));
            break;
        default: break;
    }
}

void HandleSignatureAndShop(const CRecordReader& rec) {
    switch (rec.U8(2)) {
        case 0:
        // Both sub-types share one function, which tells setting from removing by its second
        // argument.
        case 1: Signature(rec, rec.U8(2)); break;
        case 2: ShopHeader(rec); break;
        case 3:
            // Adds goods without showing the window; that is done by ShopHeader.
            if (CBuyWnd* shop = Ensure(g_winGame->m_buyWnd)) shop->AddGoods(rec.From(3));
            break;
        case 4: ShopGoodsText(rec); break;
        case 23: MaterialCompoundState(rec); break;
        default: break;
    }
}

// Most windows get the data from byte 2, so one that serves several sub-types can still tell them
// apart. The show flag is true only for a 1 in byte 3 and counts only in the cases that test it.
void HandleSocial(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    const CRecordReader data = rec.From(2);
    const bool show = rec.U8(3) == 1;
    switch (rec.U8(2)) {
        case 0:
        case 1:
            if (auto* w = Ensure(game->m_masterSysWnd)) w->OnData(data);
            break;
        case 2:
        case 3:
            if (auto* w = Ensure(game->m_masterSysRookieWnd)) w->OnData(data);
            break;
        case 4:
        case 5:
            if (auto* w = Ensure(game->m_masterSysInfoWnd)) w->OnData(data);
            break;
        case 6:
            if (auto* w = Ensure(game->m_masterSysSignWnd)) w->OnData(data);
            break;
        case 7:
        case 8:
            if (auto* w = Ensure(game->m_masterSysPromoteWnd)) w->OnData(data);
            break;
        case 9:
        case 10:
            if (auto* w = Ensure(game->m_unchainRelationWnd)) w->OnData(game, rec);
            break;
        case 11:
        case 12:
        case 13:
            if (auto* w = Ensure(game->m_masterSysFriendWnd)) w->OnData(data);
            break;
        case 14:
            // Only the opening flag makes the window; any other flag leaves everything as it is.
            if (show) ShowWhen(game->m_contributeWnd, true);
            break;
        case 15:
            if (auto* w = Ensure(game->m_contributeWnd)) w->OnData(data);
            break;
        case 16:
            // With the flag off, Ensure is not even called. With it on, the old rows are cleared
            // so that later records of sub-type 17 fill an empty list.
            if (auto* w = show ? Ensure(game->m_contributeListWnd) : nullptr) {
                w->Show(1);
                w->ClearRows();
            }
            break;
        case 17:
            if (auto* w = Ensure(game->m_contributeListWnd)) w->AddRow(data);
            break;
        case 18:
        case 19:
            // Sub-type 18 with its flag set shows the window and 19 never does, but both deliver
            // their data.
            if (auto* w = ShowWhen(game->m_encouragementWnd, rec.U8(2) == 18 && show)) w->OnData(data);
            break;
        case 20:
            if (show) ShowWhen(game->m_encouragementRateWnd, true);
            break;
        case 21:
            if (auto* w = Ensure(game->m_encouragementRateWnd)) w->OnData(data);
            break;
        case 22:
            CopyTextCut(game->m_signText, sizeof game->m_signText, TextAt(rec, 3).c_str());
            break;
        case 26:
            if (auto* w = Ensure(game->m_taskLogWnd)) w->OnMessage(rec.From(3));
            break;
        case 27:
            if (auto* w = Ensure(game->m_intelligenceQuestionWnd)) w->OnMessage(rec);
            break;
        case 28:
        case 29:
            if (COrgWnd* org = Ensure(game->m_orgWnd)) {
                // Sub-type 28 selects list 0 and 29 selects list 1. The page, mode and list are
                // set before the scroll range and layout calls, so those work on the new state,
                // and the window is shown last.
                org->m_learnList = rec.U8(2) == 28 ? 0 : 1;
                org->m_page = COrgWnd::kResearchPage;
                org->m_learnMode = 1;
                org->m_tabsEnabled = 0;
                org->m_npcId = rec.I32(3);
                org->UpdateScrollRange(2);
                org->LayoutPage();
                org->Show(1);
            }
            break;
        case 30: ShowWhen(game->m_marriageWnd, show); break;
        case 31:
        case 32:
        case 33:
            if (auto* w = Ensure(game->m_marriageWnd)) w->OnData(data);
            break;
        case 34:
            if (auto* w = Ensure(game->m_skillWnd)) w->AddAssistantGroup(data);
            break;
        case 35:
            // Unlike sub-type 14, Ensure runs before the flag is tested; the flag decides only
            // whether the mode is set and the window shown.
            if (CFindPairWnd* pair = Ensure(game->m_findPairWnd); pair && show) {
                pair->m_mode = 1;
                pair->Show(1);
            }
            break;
        default: break;   // 23 to 25 and the rest do nothing
    }
}

// Byte 2 picks the sub-type; for sub-type 0, byte 3 then picks what to open or set.
void HandleLifeSkills(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    switch (rec.U8(2)) {
        case 0:
            switch (const int kind = rec.U8(3)) {
                case 1:
                case 2:
                case 3:
                case 7:
                    if (CLifeCsWnd* cs = Ensure(game->m_lifeCsWnd)) {
                        // Kinds 1, 2 and 3 become modes 0, 1 and 2, and kind 7 becomes mode 3. The
                        // mode is set before BuildMenus so the menus are built with it in place.
                        cs->m_mode = kind == 7 ? 3 : kind - 1;
                        cs->BuildMenus();
                        cs->Show(1);
                    }
                    break;
                case 5:
                    if (CMetCompWnd* met = Ensure(game->m_metCompWnd)) met->Show(1);
                    break;
                case 6:
                    // Only resets the tool count; the window is shown by sub-type 1, once a recipe
                    // has arrived.
                    if (CLifeMakeWnd* make = Ensure(game->m_lifeMakeWnd)) make->m_toolCount = 0;
                    break;
                case 10:
                    if (CMetCompWnd* met = Ensure(game->m_metCompWnd)) met->m_gemLevel = rec.U8(4);
                    break;
                default: break;
            }
            break;
        case 1:
            if (CLifeMakeWnd* make = Ensure(game->m_lifeMakeWnd)) {
                // A record too short for one material gives none.
                const int length = rec.U8(0);
                // The fixed part takes 19 bytes and each material 4: length 31 gives (31 - 19) / 4
                // = 3 materials. Lengths 19 to 22 give 0, as an incomplete material is not
                // counted.
                const int materials = length >= 19 ? (length - 19) / 4 : 0;
                make->SetRecipe(rec.From(2), materials);
                make->Show(1);
            }
            break;
        case 2:
            if (CSkillOfferBar* bar = EnsureBare(game->m_skillOfferBar)) bar->OnMessage(rec.From(3));
            break;
        default: break;
    }
}

}  // namespace dispatch
