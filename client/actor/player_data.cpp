/*
 * Applies records of player data to the hero, the scene's characters and the game's windows.
 * OnPlayerDataMessage reads the sub-type from byte 2 and offers it first to CharacterSubType, then
 * sends 161 to 165 to InitialData and handles the rest in its own switch. The values start at byte
 * 3. Everything works on the shared g_winGame and g_hero, and windows that must take a value are
 * created on demand. An echo line is written for records that CharacterSubType does not take; for
 * the initial data it must follow the storing, because some of its lines read the hero's fields.
 */
#include "client/actor/perform_cache.h"
#include "client/actor/player_data.h"

#include <cstdio>
#include <cstring>

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/quest/book_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/shell/language_text.h"
#include "client/net/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/trade/buy_wnd.h"
#include "client/actor/character.h"
#include "client/items/item_wnd.h"
#include "client/shell/main_window.h"
#include "client/character/person_wnd.h"
#include "client/trade/repair_wnd.h"
#include "client/actor/char_order_table.h"
#include "client/actor/task_marks.h"
#include "client/trade/sell_wnd.h"
#include "client/game/setting_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/ui/text_ring.h"
#include "client/game/win_game.h"

// Set by sub-type 143 to 0 or 1; any other value in the record leaves it unchanged.
int g_rightButtonWalks = 0;

namespace {

constexpr int kNpcType = 128;

template <class W>
W* Ensure(W*& slot) {
    // The new window is written back through the reference, so later calls for the same member
    // return this one.
    if (!slot) slot = new W(g_hInstance, 0, 0, 0, 0);
    return slot;
}

// Copies the text at `offset` into an n-byte field: cleared, then at most `limit` bytes.
void CopyText(const CRecordReader& rec, size_t offset, char* dst, size_t n, size_t limit) {
    // Clearing first removes the rest of a longer old text. The limit is cut to n - 1 to leave
    // room for the closing zero: a 20-byte field with limit 39 takes 19 bytes of text.
    std::memset(dst, 0, n);
    if (limit > n - 1) limit = n - 1;
    rec.CopyText(offset, dst, limit + 1);
}
void CopyHeroText(const CRecordReader& rec, size_t offset, char* dst, size_t n, size_t limit) {
    // The conversion works on the finished copy in the hero's field, so the record keeps its
    // original bytes.
    CopyText(rec, offset, dst, n, limit);
    ConvertTextInPlace(dst);
}
// A fixed-width text field of the initial data: at most `width` bytes, not past a zero.
void CopyFixed(const CRecordReader& rec, size_t offset, size_t width, char* dst, size_t n) {
    // The record's fields stand back to back, and a full one has no closing zero. Stopping at the
    // width keeps the next field out, and the clearing supplies the zero.
    std::memset(dst, 0, n);
    size_t limit = width < n - 1 ? width : n - 1;
    for (size_t i = 0; i < limit; ++i) {
        const uint8_t b = rec.U8(offset + i);
        if (!b) break;
        dst[i] = static_cast<char>(b);
    }
    ConvertTextInPlace(dst);
}
void TrimTrailingBlanks(char* text) {
    // The length is tested before text[n - 1] is read, so a text of blanks alone ends up empty
    // without reading before its start.
    for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
}
// A stall name ending in the lead byte of a double-byte character loses that byte.
void CutHalfCharacter(char* text) {
    size_t n = std::strlen(text);
    size_t i = 0;
    bool lead = false;
    // The walk has to start at the front, because a trail byte can also be 0x81 or more and the
    // last byte alone does not tell. B0 A1 B0 steps over the first pair and cuts the third byte;
    // B0 A1 stays whole.
    while (i < n) {
        lead = static_cast<uint8_t>(text[i]) >= 0x81 && i + 1 < n;
        if (static_cast<uint8_t>(text[i]) >= 0x81 && i + 1 == n) {
            text[i] = 0;
            return;
        }
        i += lead ? 2 : 1;
    }
}

CCharacter* FindCharacter(int32_t id, bool tableOnly) {
    // The hero is looked up through its own pointer first, so it is found even when the table does
    // not hold it; tableOnly skips that step.
    if (!tableOnly && g_heroCharacter && g_heroCharacter->id == id) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->id == id) return c;
    return nullptr;
}

void RedrawHpGauge(CWinGame* game, CHero* hero) {
    // The width is derived from the stored values, so callers must update the hero before calling;
    // the counter goes up even when the width comes out the same.
    game->m_hpGauge.shownWidth = GaugeWidth(game->m_hpGauge.fullWidth, hero->m_hp, hero->m_maxHp);
    ++game->m_hpGauge.redraws;
}
void RedrawMpGauge(CWinGame* game, CHero* hero) {
    game->m_mpGauge.shownWidth = GaugeWidth(game->m_mpGauge.fullWidth, hero->m_mp, hero->m_maxMp);
    ++game->m_mpGauge.redraws;
}
void RedrawExperienceGauge(CWinGame* game, CHero* hero) {
    game->m_expGauge.shownWidth = ExperienceGaugeWidth(game->m_expGauge.fullWidth, hero->m_experience, hero->m_nextLevelExp);
    ++game->m_expGauge.redraws;
}

void SetRing(CWinGame* game, CHero* hero, int maximum) {
    hero->m_ringMax = maximum;
    // The switch is on from a maximum of 2; with 0 or 1 it is off.
    game->m_ringSwitch = maximum >= 2 ? 1 : 0;
}


void TellShopMoney(CWinGame* game, int32_t money) {
    // Only an open buy window is told; a closed or uncreated one is left alone.
    if (game->m_buyWnd && game->m_buyWnd->IsOpen()) game->m_buyWnd->OnMoneyChanged(money);
}

// The experience tip shows once the experience reached the next level from level 10 on, unless
// the player dismissed it at this level.
void UpdateExperienceTip(CWinGame* game, CHero* hero, uint32_t experience) {
    // The experience is a parameter because Experience calls this before it stores the new value.
    // The level and the next level's need are read from the hero and must already be set.
    game->m_expTipShown = experience >= hero->m_nextLevelExp && hero->m_level >= 10 &&
                             game->m_expTipLevel != hero->m_level
                         ? 1
                         : 0;
}

void RefreshNpcTaskMarks() {
    for (CCharacter* c : g_characters) {
        // The scan ends at the first empty entry; entries with a negative id are passed over.
        if (!c) break;
        if (c->id >= 0 && c->cType == kNpcType) UpdateNpcTaskMark(c);
    }
}

void ChannelCheck(CWinGame* game, CSettingWnd* settings) {
    // The panel is hidden only when a settings window exists and reports all channels off; with no
    // window it stays shown.
    game->m_chatPanelShown = settings && settings->AllChannelsOff() ? 0 : 1;
}

void HeroDeadState(CWinGame* game, CHero* hero, CCharacter* c, int dead) {
    if (dead == 0) {
        // Read before the flag is cleared: only a real return to life with a walk still
        // outstanding moves the hero to the server's position. A repeated "alive" record does not
        // move it.
        const bool wasDead = c->if_die != 0;
        c->if_die = 0;
        c->status = 0;
        if (wasDead && hero->m_walkOutstanding) SnapHeroToServerPosition();
        return;
    }
    PlaySoundEffect(hero->m_sex == 1 ? 2001 : 2044);
    c->if_die = 1;
    // Drops the waiting action and the target so that neither outlives the hero's death.
    hero->m_pendingAction = 0;
    hero->m_attackTarget = nullptr;
    c->status = 3;
    game->Show(1);
    c->QueueAction(c->weapon + 3, 0);
    char line[16];
    // The line is "desc me" with carriage return and line feed, 9 characters, so it fits the
    // buffer; n leaves out the closing zero.
    const int n = std::snprintf(line, sizeof line, "desc me%c%c", 13, 10);
    SendCommand(line, n);
}

void Experience(CWinGame* game, CHero* hero, const CRecordReader& rec) {
    const uint32_t experience = rec.U32(9);
    if (experience != hero->m_experience) {
        // Taken before the stored value is replaced. The unsigned difference cast to signed also
        // covers a loss: from 1500 to 1200 gives -300.
        hero->m_expGain = static_cast<int32_t>(experience - hero->m_experience);
        hero->m_expChanged = 1;
    }
    UpdateExperienceTip(game, hero, experience);
    // The total comes in two parts, the upper one counting units of 10,000,000,000: 2 and 5 make
    // 20,000,000,005. The cast comes before the product so that it is formed in 64 bits.
    hero->m_totalExp = static_cast<int64_t>(rec.U16(3)) * 10000000000LL + rec.I32(5);
    hero->m_experience = experience;
    // With a need of 0 the gauge would show full even at experience 0; with 1 it shows empty.
    if (hero->m_nextLevelExp == 0) hero->m_nextLevelExp = 1;
    RedrawExperienceGauge(game, hero);
    if (game->m_personWnd) game->m_personWnd->UpdateUpgradeButton();
}

void Level(CWinGame* game, CHero* hero, const CRecordReader& rec) {
    const int level = rec.U16(3);
    // Compared with the old level before it is overwritten, so a repeated or lower level raises
    // neither the level-up mark nor the point tip.
    if (level > hero->m_level) {
        hero->m_levelUp = 1;
        game->m_pointTipShown = 1;
    }
    hero->m_level = level;
    // Levels divisible by 5, such as 10 or 15, call attention to the dictionary unless the book is
    // already open. This does not depend on the level having risen.
    if (level % 5 == 0 && !(game->m_bookWnd && game->m_bookWnd->IsOpen())) {
        game->m_dictionaryAttention = 1;
        if (game->m_menuAttention) game->m_menuAttention[CWinGame::kDictionaryRow] = 1;
    }
    RefreshNpcTaskMarks();
    // Stored before the redraw, because the gauge width is measured against it.
    hero->m_nextLevelExp = rec.U32(5);
    RedrawExperienceGauge(game, hero);
}

void QuestFlag(CHero* hero, const CRecordReader& rec) {
    const int32_t n = rec.I32(3);
    // The flag is set before the loop so that the marks are worked out with the new state. In the
    // loop the quest's offer is moved to the front first, then both mark updates run.
    hero->SetQuestFlag(n, rec.U8(7) != 0);
    for (CCharacter* c : g_characters) {
        if (!c) break;
        if (c->id < 0 || c->cType != kNpcType) continue;
        c->MoveTaskOfferToFront(n);
        UpdateNpcTaskMark(c);
        c->UpdateTaskMarkFromTable(c->id);
    }
}

// Bytes up to 200 are taken as they are and higher ones as negative: 201 gives -55 and 255 gives
// -1.
int StaminaByte(uint8_t b) { return b > 200 ? b - 256 : b; }

void InitialData(CWinGame* game, CHero* hero, int sub, const CRecordReader& rec) {
    switch (sub) {
        case 161:
            hero->m_sex = rec.U8(3);
            // The text blocks follow each other without gaps: 4 + 8 = 12, then 20, 30, 38 and 46,
            // the last one ending before byte 66. Changing a width means moving all the offsets
            // after it.
            CopyFixed(rec, 4, 8, hero->m_extraText47, sizeof hero->m_extraText47);
            TrimTrailingBlanks(hero->m_extraText47);
            CopyFixed(rec, 12, 8, hero->m_extraText48, sizeof hero->m_extraText48);
            CopyFixed(rec, 20, 10, hero->m_groupName, sizeof hero->m_groupName);
            CopyFixed(rec, 30, 8, hero->m_country, sizeof hero->m_country);
            CopyFixed(rec, 38, 8, hero->m_profession, sizeof hero->m_profession);
            CopyFixed(rec, 46, 20, hero->m_extraText52, sizeof hero->m_extraText52);
            // The list of named entries is emptied along with its count, so nothing from an
            // earlier list remains.
            for (auto& e : hero->m_namedEntries) e = HeroNamedEntry{};
            hero->m_namedEntryCount = 0;
            break;
        case 162:
            hero->m_physique = rec.U16(3);
            hero->m_spirit = rec.U16(5);
            hero->m_strength = rec.U16(7);
            hero->m_endurance = rec.U16(9);
            hero->m_speed = rec.U16(11);
            break;
        case 163:
            hero->m_hp = rec.U16(3);
            hero->m_maxHp = rec.U16(5);
            hero->m_mp = rec.U16(7);
            hero->m_maxMp = rec.U16(9);
            hero->m_attackMin = rec.U16(11);
            hero->m_attackMax = rec.U16(13);
            hero->m_defenceMin = rec.U16(15);
            hero->m_defenceMax = rec.U16(17);
            hero->m_magicAttackMin = rec.U16(19);
            hero->m_magicAttackMax = rec.U16(21);
            hero->m_magicDefenceMin = rec.U16(23);
            hero->m_magicDefenceMax = rec.U16(25);
            hero->m_ringValue = rec.U8(29);
            SetRing(game, hero, rec.U8(30));
            rec.CopyBytes(31, hero->m_extraText35, sizeof hero->m_extraText35);
            // Both gauges are redrawn after current and maximum values are stored, since the
            // widths are ratios of the two.
            RedrawHpGauge(game, hero);
            RedrawMpGauge(game, hero);
            break;
        case 164:
            // The same two-part total as in Experience.
            hero->m_totalExp = static_cast<int64_t>(rec.U16(3)) * 10000000000LL + rec.I32(5);
            hero->m_stat41 = rec.I32(9);
            hero->m_stat42 = rec.I32(13);
            hero->m_attributePoints = rec.U16(17);
            hero->m_level = rec.U16(19);
            hero->m_experience = rec.U32(21);
            hero->m_nextLevelExp = rec.U32(25);
            hero->m_money = rec.I32(29);
            hero->m_storedMoney = rec.I32(33);
            RedrawExperienceGauge(game, hero);
            // Below the next level's need the tip is left as it is.
            if (hero->m_experience >= hero->m_nextLevelExp) UpdateExperienceTip(game, hero, hero->m_experience);
            CPersonWnd::ResetAttributePoints();
            if (game->m_personWnd) game->m_personWnd->UpdateUpgradeButton();
            TellShopMoney(game, hero->m_money);
            break;
        case 165:
            // Eight 4-byte values at 3, 7 and so on up to 31; the last ends at byte 34, directly
            // before the stamina byte.
            for (int i = 0; i < 8; ++i) hero->m_virtues[i] = rec.I32(3 + 4 * i);
            hero->m_stamina = StaminaByte(rec.U8(35));
            // Two bytes wide here, while sub-type 53 sends the same value in four.
            hero->m_stat53 = rec.U16(36);
            hero->m_stat54 = rec.I32(38);
            break;
        default: break;
    }
}

void SettingsSwitches(CWinGame* game, const CRecordReader& rec) {
    CSettingWnd* settings = Ensure(game->m_settingWnd);
    if (!settings) return;
    // Pairs of option number and record byte: {13, 12} sets option 13 from byte 12. The order of
    // the record differs from that of the options, so the pairs cannot be replaced by a formula.
    static const int kPairs[][2] = {{13, 12}, {14, 17}, {15, 10}, {16, 13}, {17, 16}, {18, 14}, {19, 15}, {20, 11},
                                    {4, 3},   {5, 4},   {6, 5},   {8, 7},   {10, 9}};
    for (const auto& p : kPairs) settings->SetOptionValue(p[0], rec.U8(p[1]));
    // Checked once after the loop, so the panel is decided on the complete set of switches and not
    // on a half-updated one.
    ChannelCheck(game, settings);
}

// Sub-types that change a scene character.
bool CharacterSubType(CWinGame* game, CHero* hero, int sub, const CRecordReader& rec) {
    // True means the sub-type belongs here, even if its character was not found; the caller then
    // stops without writing an echo line.
    switch (sub) {
        case 1:
            if (CCharacter* c = FindCharacter(rec.I32(3), false)) c->cType = rec.U8(7);
            return true;
        case 2: {
            CCharacter* c = FindCharacter(rec.I32(3), false);
            if (!c) return true;
            const int dead = rec.U8(7);
            // The hero's own death also stops its fighting and tells the server, so it is handled
            // apart and is not deferred.
            if (c == g_heroCharacter) {
                HeroDeadState(game, hero, c, dead);
                return true;
            }
            // When the character defers the record, its state must stay untouched for now.
            if (c->DeferIfBusy(rec)) return true;
            c->if_die = dead ? 1 : 0;
            c->status = dead ? 3 : 0;
            return true;
        }
        case 5:
            // Searches the table alone; the separate hero pointer is not consulted.
            if (CCharacter* c = FindCharacter(rec.I32(3), true)) {
                CopyText(rec, 7, c->charname, sizeof c->charname, 39);
                ConvertTextInPlace(c->charname);
            }
            return true;
        case 81:
            if (CCharacter* c = FindCharacter(rec.I32(3), false)) {
                // Byte 7 is both the switch and the first byte of the stall name: an empty name
                // closes the stall, and the copy below therefore starts at 7 as well.
                if (rec.U8(7) == 0) {
                    c->shopflag = 0;
                    std::memset(c->shopname, 0, sizeof c->shopname);
                } else {
                    c->shopflag = 1;
                    CopyText(rec, 7, c->shopname, sizeof c->shopname, 19);
                    // The 19-byte limit can split a pair: nine double-byte characters take 18
                    // bytes and the 19th is a lone lead byte. It has to go before the conversion
                    // reads the text.
                    CutHalfCharacter(c->shopname);
                    ConvertTextInPlace(c->shopname);
                }
            }
            return true;
        case 209: return true;   // accepted; nothing reads its two values
        case 245:
            if (CCharacter* c = FindCharacter(rec.I32(3), false)) c->m_moveSpeed = rec.U8(7);
            return true;
        case 177:
            if (!g_heroCharacter) return true;
            if (rec.U8(3) == 0) {
                g_heroCharacter->iBusy = 0;
            } else {
                g_heroCharacter->iBusy = 1;
                // Becoming busy ends every form of attack in progress: target id, automatic
                // attack, waiting action and target pointer. Leaving the state does not bring them
                // back.
                hero->m_attackTargetId = 0;
                hero->m_autoAttack = 0;
                hero->m_pendingAction = 0;
                hero->m_attackTarget = nullptr;
            }
            return true;
        case 241:
            if (rec.U8(3) == 1) {
                if (g_heroCharacter) g_heroCharacter->m_stealthMirror = 1;
                // While the state is on, one step goes into a request; any value other than 1 ends
                // it, returns to two steps and limits the skill window's cooldown to 9000.
                hero->m_stepsPerRequest = 1;
            } else {
                if (g_heroCharacter) g_heroCharacter->m_stealthMirror = 0;
                hero->m_stepsPerRequest = 2;
                if (game->m_skillWnd) game->m_skillWnd->LimitCooldown(9000);
            }
            return true;
        default: return false;
    }
}

}  // namespace

int GaugeWidth(int fullWidth, int current, int maximum) {
    // A maximum below 1 gives a full gauge and keeps the division from meeting 0. Otherwise the
    // width is proportional: 120 wide at 50 of 200 gives 30.
    if (maximum < 1 || current > maximum) return fullWidth;
    return static_cast<int>(static_cast<int64_t>(fullWidth) * current / maximum);
}

int ExperienceGaugeWidth(int fullWidth, uint32_t experience, uint32_t nextLevel) {
    // Also covers a need of 0, since an unsigned experience is at least that, so the divisions
    // below have a divisor above 0.
    if (experience >= nextLevel) return fullWidth;
    // 64-bit products: width × experience passes 32 bits for large experience values.
    const uint64_t full = static_cast<uint32_t>(fullWidth);
    // Small values are divided directly because the need may be under 100, where the shortened
    // form would divide by 0. Above that both sides lose two digits: width 200 at 150,000 of
    // 300,000 is 200 * 1500 / 3000 = 100.
    if (experience < 100000) return static_cast<int>(full * experience / nextLevel);
    // nextLevel is above experience, so at least 100,000 here: nextLevel / 100 is not 0.
    return static_cast<int>(full * (experience / 100) / (nextLevel / 100));
}

namespace {

// The debug echo's line of a single-value sub-type: its language line with the value.
enum class EchoValue { U16, U8, I32, Text };
// The value type says how the bytes at offset 3 are read. A new row needs a type that matches the
// width its sub-type is stored with.
struct EchoRow {
    int sub;
    int line;
    EchoValue value;
};
constexpr EchoRow kEchoRows[] = {
    {4, 669, EchoValue::Text},   {10, 670, EchoValue::U16},   {11, 671, EchoValue::U16},  {12, 672, EchoValue::U16},
    {13, 673, EchoValue::U16},   {14, 674, EchoValue::U16},   {20, 583, EchoValue::U16},  {21, 676, EchoValue::U16},
    {22, 584, EchoValue::U16},   {23, 677, EchoValue::U16},   {24, 678, EchoValue::U16},  {25, 679, EchoValue::U16},
    {26, 656, EchoValue::U16},   {27, 657, EchoValue::U16},   {30, 584, EchoValue::U8},   {31, 675, EchoValue::U8},
    {40, 595, EchoValue::I32},   {41, 680, EchoValue::I32},   {42, 681, EchoValue::I32},  {43, 682, EchoValue::U16},
    {44, 174, EchoValue::U16},   {50, 685, EchoValue::Text},  {51, 208, EchoValue::Text}, {52, 686, EchoValue::Text},
    {53, 687, EchoValue::I32},   {54, 688, EchoValue::I32},   {60, 689, EchoValue::I32},  {61, 690, EchoValue::I32},
    {62, 691, EchoValue::I32},   {63, 692, EchoValue::I32},   {64, 693, EchoValue::I32},  {65, 694, EchoValue::I32},
    {66, 593, EchoValue::I32},   {67, 621, EchoValue::I32},   {68, 592, EchoValue::U8},   {70, 683, EchoValue::I32},
    {71, 684, EchoValue::I32},   {200, 695, EchoValue::U8},   {201, 696, EchoValue::U16}, {202, 697, EchoValue::U8},
    {203, 698, EchoValue::U8},   {204, 699, EchoValue::U8},   {205, 700, EchoValue::U8},
};

// The formats of the initial data lines, in the client's code page ("初始化1:..." to "初始化5:...").
constexpr const char* kInitialEcho[5] = {
    "\xb3\xf5\xca\xbc\xbb\xaf" "1:\xd0\xd4\xb1\xf0:%d, \xb9\xfa\xbc\xd2:%s, \xd6\xb0\xd2\xb5:%s, \xcd\xb7\xcf\xce:%s",
    "\xb3\xf5\xca\xbc\xbb\xaf" "2:\xcc\xe5\xc6\xc7 %d, \xc1\xe9\xd0\xd4 %d, \xc1\xa6\xc1\xbf %d, \xc4\xcd\xc1\xa6 %d, "
    "\xcb\xd9\xb6\xc8 %d",
    "\xb3\xf5\xca\xbc\xbb\xaf" "3:HP:%d/%d, MP:%d/%d, \xb9\xa5\xbb\xf7:%d, \xb7\xc0\xd3\xf9:%d, \xb7\xa8\xb9\xa5:%d, "
    "\xb7\xa8\xb7\xc0:%d, \xb6\xe3\xc9\xc1:%d",
    "\xb3\xf5\xca\xbc\xbb\xaf" "4:\xbe\xad\xd1\xe9:%d, \xc7\xb1\xc4\xdc:%d, \xca\xf4\xd0\xd4:%d, \xb5\xc8\xbc\xb6:%d,  "
    "\xbd\xf0\xc7\xae:%d",
    "\xb3\xf5\xca\xbc\xbb\xaf" "5:\xc8\xca\xb0\xae:%d, \xd5\xfd\xd2\xe5:%d, \xd6\xd2\xca\xb5:%d, \xb3\xcf\xd0\xc5:%d, "
    "\xd3\xc2\xb8\xd2:%d, \xd6\xc7\xc4\xb1:%d, \xd0\xc5\xd1\xf6:%d, \xb9\xb1\xcf\xd7:%d, \xcc\xe5\xc1\xa6:%d",
};

// Writes the echo line of the record into the echo buffer of the dispatcher, never into the
// record: a replayed record lives in a 300-byte copy.
void WriteEcho(const CHero* hero, int sub, const CRecordReader& rec) {
    char* out = g_recordEcho;
    const size_t size = kRecordEchoSize;
    const auto u = [&rec](size_t at) { return static_cast<int>(rec.U16(at)); };
    switch (sub) {
        case 161:
            // Sex, country and profession come from the hero and not from the record, so
            // InitialData has to run first; the same holds for the virtues of 165.
            std::snprintf(out, size, kInitialEcho[0], hero->m_sex, hero->m_country, hero->m_profession, "temp");
            return;
        case 162: std::snprintf(out, size, kInitialEcho[1], u(3), u(5), u(7), u(9), u(11)); return;
        case 163:
            std::snprintf(out, size, kInitialEcho[2], u(3), u(5), u(7), u(9), u(11), u(13), u(15), u(17), u(19));
            return;
        case 164: std::snprintf(out, size, kInitialEcho[3], rec.I32(3), rec.I32(7), u(11), u(13), rec.I32(23)); return;
        case 165:
            std::snprintf(out, size, kInitialEcho[4], hero->m_virtues[0], hero->m_virtues[1], hero->m_virtues[2],
                          hero->m_virtues[3], hero->m_virtues[4], hero->m_virtues[5], hero->m_virtues[6],
                          hero->m_virtues[7], rec.U8(35));
            return;
        default: break;
    }
    // A sub-type without a row leaves the echo buffer as it was.
    for (const EchoRow& row : kEchoRows) {
        if (row.sub != sub) continue;
        switch (row.value) {
            case EchoValue::U16: FormatLanguageLine(out, size, row.line, "%d", u(3)); break;
            case EchoValue::U8: FormatLanguageLine(out, size, row.line, "%d", static_cast<int>(rec.U8(3))); break;
            case EchoValue::I32: FormatLanguageLine(out, size, row.line, "%d", rec.I32(3)); break;
            case EchoValue::Text: {
                // Room for 256 bytes and the closing zero.
                char text[257] = {};
                rec.CopyText(3, text, sizeof text);
                FormatLanguageLine(out, size, row.line, "%s", static_cast<const char*>(text));
                break;
            }
        }
        return;
    }
}

}  // namespace

void OnPlayerDataMessage(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CHero* hero = g_hero;
    if (!game || !hero) return;
    // Created before the sub-type is looked at, so the two windows exist whichever record comes
    // first; sub-type 241 relies on that for the skill window.
    Ensure(game->m_itemWnd);
    Ensure(game->m_skillWnd);
    const int sub = rec.U8(2);
    // This comes first because these sub-types leave no echo line.
    if (CharacterSubType(game, hero, sub, rec)) return;
    if (sub >= 161 && sub <= 165) {
        InitialData(game, hero, sub, rec);
        WriteEcho(hero, sub, rec);
        return;
    }
    // Written before the switch; the single-value lines read the record alone, so they show the
    // value as sent, before the limits below are applied.
    WriteEcho(hero, sub, rec);
    switch (sub) {
        case 4:
            CopyHeroText(rec, 3, hero->m_name, sizeof hero->m_name, 19);
            if (g_mainWindow) g_mainWindow->UpdateTitle();
            break;
        case 10: case 11: case 12: case 13: case 14: {
            // The order must follow the sub-types: 10 picks the first entry and 12 the third,
            // m_strength.
            int32_t* attributes[] = {&hero->m_physique, &hero->m_spirit, &hero->m_strength, &hero->m_endurance, &hero->m_speed};
            *attributes[sub - 10] = rec.U16(3);
            CPersonWnd::ResetAttributePoints();
            break;
        }
        case 20:
            // While the hero is dead its health is left alone; sub-type 2 has to clear the flag
            // first.
            if (g_heroCharacter && g_heroCharacter->if_die) break;
            hero->m_hp = rec.U16(3);
            if (hero->m_hp > hero->m_maxHp) hero->m_hp = hero->m_maxHp;
            // A maximum of 0 would draw as a full gauge, so the redraw waits until a maximum is
            // known.
            if (hero->m_maxHp != 0) RedrawHpGauge(game, hero);
            break;
        case 21:
            hero->m_maxHp = rec.U16(3);
            // A lowered maximum pulls the current value down with it: 500 of a new 300 becomes
            // 300. Sub-types 23 and 31 do the same for their values.
            if (hero->m_hp > hero->m_maxHp) hero->m_hp = hero->m_maxHp;
            if (hero->m_maxHp != 0) RedrawHpGauge(game, hero);
            break;
        case 22:
            hero->m_mp = rec.U16(3);
            if (hero->m_mp > hero->m_maxMp) hero->m_mp = hero->m_maxMp;
            if (hero->m_maxMp != 0) RedrawMpGauge(game, hero);
            break;
        case 23:
            hero->m_maxMp = rec.U16(3);
            if (hero->m_mp > hero->m_maxMp) hero->m_mp = hero->m_maxMp;
            if (hero->m_maxMp != 0) RedrawMpGauge(game, hero);
            break;
        case 24: hero->m_attackMin = rec.U16(3); hero->m_attackMax = rec.U16(5); break;
        case 25: hero->m_defenceMin = rec.U16(3); hero->m_defenceMax = rec.U16(5); break;
        case 26: hero->m_magicAttackMin = rec.U16(3); hero->m_magicAttackMax = rec.U16(5); break;
        case 27: hero->m_magicDefenceMin = rec.U16(3); hero->m_magicDefenceMax = rec.U16(5); break;
        case 29: hero->m_percentValue = rec.U16(3); break;
        case 30:
            hero->m_ringValue = rec.U8(3);
            if (hero->m_ringValue > hero->m_ringMax) hero->m_ringValue = hero->m_ringMax;
            break;
        case 31:
            // The maximum is stored first, because the next line limits the ring value by it.
            SetRing(game, hero, rec.U8(3));
            if (hero->m_ringValue > hero->m_ringMax) hero->m_ringValue = hero->m_ringMax;
            break;
        case 35: rec.CopyBytes(3, hero->m_extraText35, sizeof hero->m_extraText35); break;
        case 40: Experience(game, hero, rec); break;
        case 41: hero->m_stat41 = rec.I32(3); break;
        case 42: hero->m_stat42 = rec.I32(3); break;
        case 43:
            hero->m_attributePoints = rec.U16(3);
            CPersonWnd::ResetAttributePoints();
            break;
        case 44: Level(game, hero, rec); break;
        case 46: hero->m_stat46 = rec.I32(3); break;
        case 47: CopyHeroText(rec, 3, hero->m_extraText47, sizeof hero->m_extraText47, 39); break;
        case 48: CopyHeroText(rec, 3, hero->m_extraText48, sizeof hero->m_extraText48, 39); break;
        case 49:
            hero->m_groupRank = rec.U8(3);
            CopyHeroText(rec, 4, hero->m_groupName, sizeof hero->m_groupName, 39);
            break;
        case 50: CopyHeroText(rec, 3, hero->m_country, sizeof hero->m_country, 19); break;
        case 51: CopyHeroText(rec, 3, hero->m_profession, sizeof hero->m_profession, 19); break;
        case 52: CopyHeroText(rec, 3, hero->m_extraText52, sizeof hero->m_extraText52, 19); break;
        case 53: hero->m_stat53 = rec.I32(3); break;
        case 54: hero->m_stat54 = rec.I32(3); break;
        case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67:
            // Sub-type 60 is virtue 0 and 67 is virtue 7, in the order InitialData fills them.
            hero->m_virtues[sub - 60] = rec.I32(3);
            break;
        case 68: hero->m_stamina = StaminaByte(rec.U8(3)); break;
        case 70:
            hero->m_money = rec.I32(3);
            // An open buy window follows the new amount; the stored money of sub-type 71 is not
            // passed on.
            TellShopMoney(game, hero->m_money);
            break;
        case 71: hero->m_storedMoney = rec.I32(3); break;
        case 145: hero->m_toggle145 = rec.U8(3) ? 1 : 0; break;
        case 200: hero->m_stats200[0] = rec.U8(3); break;
        case 201: hero->m_stats200[1] = rec.U16(3); break;
        // The sub-type gives the index directly, 202 to entry 2 and 205 to entry 5; entry 1 is set
        // apart because it is two bytes wide.
        case 202: case 203: case 204: case 205: hero->m_stats200[sub - 200] = rec.U8(3); break;
        case 242:
            if (rec.U8(3) == 1) hero->m_confused = 1;
            if (rec.U8(3) == 0) hero->m_confused = 0;
            break;
        case 246: hero->m_stat246 = rec.I32(3); break;
        case 247: hero->m_stat247 = rec.I32(3); break;
        case 6: {
            char name[CItemBag::kNameSize] = {};
            rec.CopyBytes(7, name, 31);
            if (game->m_itemBag) game->m_itemBag->SetNameById(rec.I32(3), name);
            break;
        }
        case 32: {
            // Record bytes 3 .. length - 1; the length byte bounds the copy, the view bounds the reads.
            const int length = rec.U8(0);
            // A length byte of 40 copies 37 bytes, unless the array ends earlier. Flags beyond the
            // copied part keep their values.
            for (int i = 3, k = 0; i < length && k < CHero::kQuestFlagBytes; ++i, ++k) hero->m_questFlags[k] = rec.U8(i);
            break;
        }
        case 33: QuestFlag(hero, rec); break;
        case 72:
            // The packed sizes of the four bags (two decimal digits each), not money.
            if (game->m_itemBag) game->m_itemBag->m_packedBagSizes = rec.I32(3);
            // The same packed number goes to the bag, the item window and the repair window, and
            // the two windows are created if needed so that none misses it.
            if (CItemWnd* item = Ensure(game->m_itemWnd)) item->SetBagSizes(rec.I32(3));
            if (CRepairWnd* repair = Ensure(game->m_repairWnd)) repair->SetBagPages(rec.I32(3));
            break;
        case 80:
            if (CSellWnd* sell = Ensure(game->m_sellWnd)) {
                char text[256];
                CopyText(rec, 3, text, sizeof text, 255);
                sell->SetStallName(text);
            }
            break;
        case 121: case 122: case 124: case 125: case 127: {
            // Options 4, 5, 6, 8 and 10 are not followed by a channel check, unlike the group
            // after them. The last branch stands for 127, the only case left.
            const int option = sub == 121 ? 5 : sub == 122 ? 4 : sub == 124 ? 10 : sub == 125 ? 8 : 6;
            if (CSettingWnd* settings = Ensure(game->m_settingWnd)) settings->SetOptionValue(option, rec.U8(3));
            break;
        }
        case 130: case 131: case 132: case 133: case 134: case 135: case 136: case 137: {
            // Indexed by sub-type - 130: 130 sets option 19 and 137 sets option 20. These are
            // options 13 to 20, whose change can switch the chat panel, hence the check after
            // setting.
            static const int kOptions[] = {19, 15, 14, 13, 18, 16, 17, 20};
            if (CSettingWnd* settings = Ensure(game->m_settingWnd)) {
                settings->SetOptionValue(kOptions[sub - 130], rec.U8(3));
                ChannelCheck(game, settings);
            }
            break;
        }
        case 143:
            if (rec.U8(3) == 0) g_rightButtonWalks = 0;
            if (rec.U8(3) == 1) g_rightButtonWalks = 1;
            break;
        case 144:
            if (!g_mainWindow) break;
            // The record's value is the reverse of the flag: 0 asks for a window and 1 for full
            // screen. The mode is switched only when it differs from the present one, so a
            // repeated record does nothing, and the flag is set before the switch.
            if (rec.U8(3) == 0 && g_mainWindow->m_windowed == 0) {
                g_mainWindow->m_windowed = 1;
                g_mainWindow->SwitchDisplayMode();
            } else if (rec.U8(3) == 1 && g_mainWindow->m_windowed == 1) {
                g_mainWindow->m_windowed = 0;
                g_mainWindow->SwitchDisplayMode();
            }
            break;
        case 160:
            hero->m_id = rec.I32(3);
            CopyHeroText(rec, 7, hero->m_name, sizeof hero->m_name, 19);
            // The title is refreshed after the name is stored, as with sub-type 4.
            if (g_mainWindow) g_mainWindow->UpdateTitle();
            break;
        case 166: SettingsSwitches(game, rec); break;
        case 240: g_runMode = rec.U8(3) ? 1 : 0; break;
        default: break;
    }
}
