// Records whose work the dispatcher does itself: the talk window's sub-types, friends and
// private messages, bag counts, map markers, warnings, states, value changes, effects, the
// give window and pet data.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/trade/give_wnd.h"
#include "client/actor/perform_cache.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/actor/state_icons.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/social_windows.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/record_cell.h"
#include "client/shell/sound.h"
#include "client/ui/text_ring.h"
#include "client/map/world_map_wnd.h"

namespace dispatch {

namespace {

// Between the sender's name and its title in a system message line.
const char kSystemSeparator[] = " ";

// `length` leaves out the terminator, which is copied too, so 511 is the longest line that fits.
// The negative result of a failed snprintf is refused here, which lets callers pass its return
// value on unchecked. SendCommand is given a private, writable copy.
void Send(const char* line, int length) {
    char buffer[512];
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) return;
    std::memcpy(buffer, line, static_cast<size_t>(length) + 1);
    SendCommand(buffer, length);
}

void SendMailRequest() {
    char line[16];
    // The command is the word followed by carriage return and line feed, six bytes in all.
    int n = std::snprintf(line, sizeof line, "mail%c%c", 13, 10);
    Send(line, n);
}

// Puts the mail button into its slot of the lower bar. The count is set to the fixed size plus one
// rather than incremented, so calling this again doesn't lengthen the bar.
void SwitchNewMessageIndicatorOn(CWinGame* game) {
    game->m_unreadMail = 1;
    game->m_mailIconDirty = 1;
    game->m_lowerBar[CWinGame::kMailSlot] = game->m_mailButton;
    game->m_lowerBarCount = CWinGame::kLowerBarCount + 1;
}

// An option counts as off while the setting window does not exist.
bool SettingOn(CWinGame* game, int option) {
    return game->m_settingWnd && game->m_settingWnd->OptionValue(option) != 0;
}

// A message for the notice board (byte 2 = 255).
void HandleNoticeBoardMessage(CWinGame* game, const CRecordReader& rec) {
    CFriendWnd* friends = game->m_friendWnd;
    const int32_t sender = rec.I32(3);
    // Cleared before the sender is checked, so a rejected message clears it too.
    game->m_messageWaiting = 0;
    // Blacklisted senders are always rejected, strangers only with option 7 on and friends only
    // with option 9 on. Without a friend window nothing is rejected. A rejected message leaves
    // before the sound, the notice, the automatic answer and the mail request.
    if (friends && (friends->IsBlacklisted(sender) || (SettingOn(game, 7) && friends->IsStranger(sender)) ||
                    (SettingOn(game, 9) && friends->IsFriend(sender)))) {
        RefreshMailIndicator();
        return;
    }
    // A friend's message has its own sound; without a friend window everyone gets the other one.
    PlaySoundEffect(friends && friends->IsFriend(sender) ? 1100 : 1101);
    // The first TAB after a line feed becomes a blank; such a message wants no automatic answer.
    std::string text = TextAt(rec, 7);
    bool noAnswer = false;
    size_t lf = text.find('\n');
    if (lf != std::string::npos) {
        // The search starts behind the line feed, so a TAB in the first line stays. For example
        // "a\tb\nc\td" becomes "a\tb\nc d" and gets no automatic answer.
        size_t tab = text.find('\t', lf + 1);
        if (tab != std::string::npos) {
            text[tab] = ' ';
            noAnswer = true;
        }
    }
    CNoticeWnd* notice = Ensure(game->m_noticeWnd);
    // Only texts from senders above 9999 are masked. The mask works in the string's own buffer, so
    // it has to run before the notice takes the text.
    if (sender > 9999) if (game->m_wordFilter) game->m_wordFilter->Mask(text.data());
    if (sender == 0) {
        Ensure(game->m_sysMsnWnd);
        // The indicator is refreshed while the flag is still set, and the flag is cleared
        // afterwards. HandlePrivateMessage keeps the same order for its system lines.
        if (game->m_mailIconLit) RefreshMailIndicator();
        game->m_noticeFlag = 1;
        game->m_mailIconLit = 0;
    }
    if (notice) notice->SetContent("", sender, text.c_str());
    CAutoWnd* autoWnd = game->m_autoWnd;
    // The stock answer is for players who write: a notice of the system (sender 0) has no one
    // to read it.
    if (autoWnd && autoWnd->m_enabled && autoWnd->m_selected >= 0 && autoWnd->m_selected <= 9 && !noAnswer &&
        sender != 0) {
        char answer[sizeof autoWnd->m_answers[0]];
        CopyTextCut(answer, sizeof answer, autoWnd->m_answers[autoWnd->m_selected]);
        char line[400];
        // The id is followed by a blank, a TAB and the answer, then carriage return and line feed.
        // snprintf returns the length the line would have needed, so the test below drops a line
        // that was cut instead of sending half a command.
        int n = std::snprintf(line, sizeof line, "mail %d %c%s%c%c", sender, 9, answer, 13, 10);
        if (n > 0 && static_cast<size_t>(n) < sizeof line) Send(line, n);
    }
    // Sent after every message that was accepted, whether or not an automatic answer went out.
    SendMailRequest();
}

// A private message, or a system line when the sender is 0.
void HandlePrivateMessage(CWinGame* game, const CRecordReader& rec) {
    const int32_t sender = rec.I32(3);
    // If a chat with this sender is open, it gets the new-mail mark and the general indicator
    // stays untouched. Otherwise the indicator is switched on, but only if a message was flagged
    // as waiting.
    if (CChatWnd* chat = FindOpenPrivateChat(sender, true)) {
        chat->m_newMail = 1;
    } else if (game->m_messageWaiting) {
        RefreshMailIndicator();
        SwitchNewMessageIndicatorOn(game);
    }
    if (sender != 0) {
        // Messages from players end here; the rest of the function formats lines of the system.
        game->OnMailMessage(rec.From(2));
        return;
    }
    // The buffers follow the record's fixed fields. The name has 19 bytes at offsets 7 to 25 and
    // the title 12 bytes at 26 to 37, each with one more byte here for the terminator. The body
    // starts at 38.
    char name[20];
    char title[13];
    CopyTextCut(name, sizeof name, TextAt(rec, 7).c_str());
    CopyTextCut(title, sizeof title, TextAt(rec, 26).c_str());
    const std::string body = TextAt(rec, 38);
    char line[1024];
    // Character 27 with a letter behind it starts each of the two parts. A body that doesn't fit
    // is cut at the end of the buffer.
    std::snprintf(line, sizeof line, "%cY%s%s%s\n%cW%s", 27, name, kSystemSeparator, title, 27, body.c_str());
    DisplayText(line);
    if (CSysMsnWnd* sys = Ensure(game->m_sysMsnWnd)) sys->AddTypedLine(0, line);
    if (game->m_mailIconLit) RefreshMailIndicator();
    game->m_noticeFlag = 1;
    game->m_mailIconLit = 0;
    if (CNoticeWnd* notice = Ensure(game->m_noticeWnd)) notice->SetContent("", 0, line);
}

// One of the hero's position tables: update the entry with the id, else take a free one.
// Returns true when the entry was set (the record then ends), false when it was cleared or
// the table is full.
bool SetPosition(HeroPositionMark* table, int size, int32_t id, int16_t a, int16_t b, bool clearOnEither) {
    // -1 stands for "no position". With (5, -1) the entry is cleared if clearOnEither is set and
    // stored as it is if not.
    bool clear = clearOnEither ? (a == -1 || b == -1) : (a == -1 && b == -1);
    if (clear) {
        for (int i = 0; i < size; ++i)
            if (table[i].id == id) {
                // Id 0 marks a free entry, which the last loop can then hand out again.
                table[i].id = 0;
                break;
            }
        return false;
    }
    // The whole table is searched for the id before a free entry is taken. In a single pass, a
    // free entry in front of the existing one would give the same id two entries.
    for (int i = 0; i < size; ++i)
        if (table[i].id == id) {
            table[i] = {id, a, b};
            return true;
        }
    for (int i = 0; i < size; ++i)
        if (table[i].id == 0) {
            table[i] = {id, a, b};
            return true;
        }
    return false;
}

// Updates or appends a state entry of a character; returns false when its icon table is full.
bool EnterState(CCharacter* c, int32_t stateId, int32_t value, uint8_t flag, bool zeroDescription) {
    // The icon is needed before the state itself. If there is no room for it, the player is told
    // in the chat, and the false result makes the callers drop the rest of their record.
    int icon = FindOrAddStateIcon(stateId);
    if (icon < 0) {
        if (CChatList* chat = MainChat()) chat->AddLine(LanguageLine(12), 0);
        return false;
    }
    int index = c->FindState(stateId);
    if (index < 0) {
        // A full state table loses only this state. The result is still true, so the callers go on
        // with the entries behind it, which may update states already present.
        if (c->m_stateCount < 0 || c->m_stateCount >= CCharacter::kStates) return true;
        StateEntry& s = c->m_states[c->m_stateCount++];
        s = StateEntry{};
        s.index = icon;
        s.value = value;
        s.rowFlag = flag;
        if (zeroDescription) std::memset(s.desc, 0, sizeof s.desc);
    } else {
        // A known state keeps its icon and description; only the flag and value are renewed and
        // the timer starts again from 0.
        StateEntry& s = c->m_states[index];
        s.rowFlag = flag;
        s.value = value;
        s.timer = 0;
    }
    // For these two states the hero object also remembers the icon's index. Other characters have
    // no such record.
    if (c == g_heroCharacter && g_hero) {
        if (stateId == 810032) g_hero->m_specialStateIndex = icon;
        if (stateId == 11) g_hero->m_state11Index = icon;
    }
    return true;
}

// Keeps at most one new copy of the effect: if a slot already holds the animation, that slot is
// set again or cleared. Only when none does, and the value is not zero, is a free slot taken.
void StealthEffect(CCharacter* hero, int16_t value) {
    const int anim = GetPerformAnimation(9002);
    for (int k = 0; k < CCharacter::kEffects; ++k)
        if (hero->magic[k] == anim) {
            if (value != 0)
                hero->SetEffect(k, anim, 10, 2, 2);
            else
                hero->ClearEffect(k);
            return;
        }
    if (value != 0) hero->SetEffect(hero->FreeEffectSlot(), anim, 10, 2, 2);
}

}  // namespace

// The sub-type decides the layout. 0 closes the window, 6 to 12 only show it without a new text,
// and the others bring a text, some with a portrait number in front.
void HandleTalk(const CRecordReader& rec, CRecordWriter& edit) {
    CTalkWnd* talk = Ensure(g_winGame->m_talkWnd);
    if (!talk) return;
    // Reset before anything else, so the two early returns below leave the flag off.
    talk->m_keepOpen = 0;
    const int sub = rec.U8(2);
    if (sub == 0) {
        talk->Show(0);
        return;
    }
    if (sub >= 6 && sub <= 12) {
        talk->Show(1);
        return;
    }
    // Where the text starts, whether a portrait comes first, and the two flags.
    size_t textAt = 2;
    bool portrait = false;
    int keepOpen = 0;
    int stay = -1;   // -1: left as it is
    // The portrait number fills bytes 3 and 4, so the text follows at 5. Sub-types 13 and 14 have
    // two more bytes in between, which are not read here, and their text starts at 7.
    switch (sub) {
        case 1: textAt = 3; stay = 0; break;
        case 2: textAt = 3; keepOpen = 1; stay = 0; break;
        case 3: portrait = true; textAt = 5; stay = 0; break;
        case 4: portrait = true; textAt = 5; keepOpen = 1; stay = 0; break;
        case 5: portrait = true; textAt = 5; stay = 1; break;
        case 13: portrait = true; textAt = 7; stay = 0; break;
        case 14: portrait = true; textAt = 7; keepOpen = 1; stay = 0; break;
        case 15: portrait = true; textAt = 5; stay = 1; break;
        default: break;   // 16 and above: the whole payload is the text
    }
    talk->m_keepOpen = keepOpen;
    // Sub-types from 16 up keep the setting of the previous talk record.
    if (stay >= 0) talk->m_rightClickKeepsOpen = stay;
    if (portrait) talk->SetPortrait(rec.U16(3));
    talk->SetText(TextAt(rec, textAt).c_str());
    talk->Show(1);
}

// The find window is built for any sub-type, but the friend list is only changed if its window
// already exists. The id is at byte 3 and the data of a person follows at 7.
void HandleFriends(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CFindWnd* find = Ensure(game->m_findWnd);
    CFriendWnd* friends = game->m_friendWnd;
    const int32_t id = rec.I32(3);
    const CRecordReader data = rec.From(7);
    switch (rec.U8(2)) {
        case 0: if (friends) friends->RemoveFriend(id); break;
        case 1:
            if (!friends) break;
            // Taken off the blacklist first, so that one id does not stand in both lists.
            if (friends->IsBlacklisted(id)) friends->RemoveBlacklisted(id);
            friends->AddFriend(id, data);
            break;
        case 2: if (find) find->ShowResult(id, data); break;
        case 8: if (friends) friends->SetFriendOnline(id, 0); break;
        case 9: if (friends) friends->SetFriendOnline(id, 1); break;
        // The order is the reverse of the online pair above: the lower number, 10, sets the mark
        // and 11 removes it.
        case 10: if (friends) friends->SetFriendMark(id, 1); break;
        case 11: if (friends) friends->SetFriendMark(id, 0); break;
        case 12: if (friends) friends->SetFriendInfo(id, data); break;
        case 13:
            if (CFindPairWnd* pair = Ensure(game->m_findPairWnd)) {
                pair->m_mode = 0;
                pair->Show(1);
            }
            break;
        default: break;
    }
}

// A length byte of 4 or less means the record brings no message; the client then asks for one with
// the mail command. Longer records carry the message, and byte 2 decides whether it goes to the
// notice board or is handled as a private one.
void HandleMail(const CRecordReader& rec, CRecordWriter& edit) {
    CWinGame* game = g_winGame;
    Ensure(game->m_masterSysFriendWnd);
    if (rec.U8(0) <= 4) {
        if (game->m_messageWaiting) game->m_mailIconLit = 1;
        SendMailRequest();
        return;
    }
    if (rec.U8(2) == 255)
        HandleNoticeBoardMessage(game, rec);
    else
        HandlePrivateMessage(game, rec);
}

void HandleBagCount(const CRecordReader& rec) {
    // The bag reads its counts unsigned: a stack of 40000 is 40000, not a negative count.
    if (CItemBag* bag = g_winGame->m_itemBag) bag->SetCount(rec.I32(2), rec.U16(6));
}

// A sub-type that leaves the switch with break is also passed to the team roster. A position that
// SetPosition stored ends the record, while one it cleared or had no room for goes on to the
// roster.
void HandleMapMarkers(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    if (rec.U8(0) == 2) game->m_requestFlag = 1;
    const int32_t id = rec.I32(3);
    const int16_t a = rec.I16(7);
    const int16_t b = rec.I16(9);
    switch (rec.U8(2)) {
        case 12:
            // Team positions are cleared only when both coordinates are -1; the two mark tables
            // below are cleared when either one is.
            if (g_hero && SetPosition(g_hero->m_teamPositions, CHero::kTeamPositions, id, a, b, false)) return;
            break;
        case 20:
            if (g_hero) {
                if (a == -1 || b == -1)
                    g_hero->m_markedPosition.id = 0;
                else
                    g_hero->m_markedPosition = {id, a, b};
            }
            break;
        case 21:
            if (g_hero && SetPosition(g_hero->m_positionMarksA, CHero::kPositionMarks, id, a, b, true)) return;
            break;
        case 22:
            if (g_hero && SetPosition(g_hero->m_positionMarksB, CHero::kPositionMarks, id, a, b, true)) return;
            break;
        case 40:
            // A cell no map has clears the target rather than reach the world map's drawing.
            if (g_hero && !RecordCellFits(rec.I32(4), rec.I16(8))) {
                g_hero->m_worldTarget = {};
            } else if (g_hero) {
                // This sub-type has its own layout: a one-byte id at 3 and a 32-bit x at 4, so the
                // id, a and b read above mean nothing here.
                g_hero->m_worldTarget.id = rec.U8(3);
                g_hero->m_worldTarget.x = rec.I32(4);
                g_hero->m_worldTarget.y = rec.I16(8);
                g_hero->m_worldTarget.shown = rec.I16(10);
                g_hero->m_worldTarget.mapId = rec.I16(12);
            }
            break;
        case 50:
            // Ends here: neither the roster nor the world map object is touched or built.
            game->UpdateMapMarker(rec, 0);
            return;
        default: break;
    }
    CTeamRoster* team = EnsureBare(game->m_teamRoster);
    // Built for its slot only; the result is not used.
    EnsureBare(game->m_worldMapWnd);
    if (team) team->OnTeamMessage(g_hInstance, rec.From(2));
}

// Kind 101 is slot 0 and kind 112 is slot 11. The slot's current and maximum values are stored on
// the hero, and their ratio gives a warning level from 0 to 3.
void HandleWarnings(const CRecordReader& rec) {
    if (rec.U8(2) != 1) return;
    const int kind = rec.U8(3);
    // Only the twelve kinds 101..112 have a slot.
    if (kind < 101 || kind >= 101 + CCharacter::kEquipmentSlots) return;
    CWinGame* game = g_winGame;
    const int slot = kind - 101;
    game->m_durabilityChanged = 1;
    std::memset(game->m_durabilityGroupLevel, 0, sizeof game->m_durabilityGroupLevel);
    // Starts at "no warning", so the early returns below leave the slot at 0. The level is raised
    // again only for the hero's own record with a positive maximum.
    game->m_warningLevel[slot] = 0;
    CCharacter* hero = g_heroCharacter;
    if (!hero || hero->real_id != rec.I32(4)) return;
    const int16_t current = rec.I16(8);
    const int16_t maximum = rec.I16(10);
    hero->m_slotCurrent[slot] = current;
    hero->m_slotMaximum[slot] = maximum;
    if (maximum <= 0) return;   // no maximum, no warning
    // The cast matters: integer division would give 0 for any value below the maximum. Out of 100,
    // a current value of 1 gives level 3, 5 gives level 2, 19 gives level 1, and 20 gives none,
    // because the limits themselves are excluded.
    const double ratio = static_cast<double>(current) / maximum;
    if (ratio < 0.02)
        game->m_warningLevel[slot] = 3;
    else if (ratio < 0.06)
        game->m_warningLevel[slot] = 2;
    else if (ratio < 0.2)
        game->m_warningLevel[slot] = 1;
}

// Each entry has six bytes, a 32-bit state id and a 16-bit value, and one flag at the end serves
// them all. With a length byte of 15 there are (15 - 3) / 6 = 2 entries, at offsets 2 and 8, and
// the flag is at 14.
void HandleHeroStates(const CRecordReader& rec) {
    CCharacter* hero = g_heroCharacter;
    if (!hero) return;
    const int length = rec.U8(0);
    const int entries = length >= 3 ? (length - 3) / 6 : 0;
    const uint8_t flag = length >= 1 ? rec.U8(static_cast<size_t>(length) - 1) : 0;
    for (int i = 0; i < entries; ++i) {
        const int32_t stateId = rec.I32(2 + 6 * i);
        const int16_t value = rec.I16(6 + 6 * i);
        if (stateId == 9002) {
            // Beginning this state also ends the automatic attack and forgets its target. The
            // effect is updated for a zero value too, since that is how it gets removed.
            hero->m_state9002 = value != 0 ? 1 : 0;
            if (value != 0 && g_hero) {
                g_hero->m_autoAttack = 0;
                g_hero->m_attackTargetId = 0;
                g_hero->m_attackTarget = nullptr;
            }
            StealthEffect(hero, value);
        }
        if (stateId == 810002) g_winGame->m_blinded = value != 0 ? 1 : 0;
        if (value != 0) {
            // The flag is reduced to 0 or 1 here, whereas HandleCharacterStates stores its byte
            // unchanged. A zero value removes the state instead of entering it.
            if (!EnterState(hero, stateId, value, flag != 0 ? 1 : 0, false)) return;
        } else {
            hero->RemoveState(hero->FindState(stateId));
        }
    }
}

// Unlike the hero's record, this one has a single value and flag for all its states, so it enters
// or removes them together. With a length byte of 16 there are (16 - 8) / 4 = 2 ids, at offsets 6
// and 10, then the value at 14 and the flag at 15.
void HandleCharacterStates(const CRecordReader& rec) {
    const int32_t id = rec.I32(2);
    if (id <= 0) return;
    CCharacter* c = FindCharacter(id);
    if (!c) return;
    const int length = rec.U8(0);
    // A shorter record would make the count and the offsets counted back from the end wrong.
    if (length < 8) return;
    const int count = (length - 8) / 4;
    const uint8_t value = rec.U8(static_cast<size_t>(length) - 2);
    const uint8_t flag = rec.U8(static_cast<size_t>(length) - 1);
    for (int i = 0; i < count; ++i) {
        const int32_t stateId = rec.I32(6 + 4 * i);
        if (value != 0) {
            if (!EnterState(c, stateId, value, flag, true)) return;
        } else {
            c->RemoveState(c->FindState(stateId));
        }
    }
}

// 135: a rush (dash) of a character between two cells.
void HandleRush(const CRecordReader& rec) {
    // The kind moves the row into one of two ranges: row 5 becomes 25 for kind 0 and 35 for kind
    // 6. Kinds 4, 8 and everything from 10 up are ignored.
    const int kind = rec.U8(19);
    int row = rec.U8(18);
    if (kind == 0)
        row += 20;
    else if ((kind >= 1 && kind <= 3) || (kind >= 5 && kind <= 7) || kind == 9)
        row += 30;
    else
        return;
    if (CCharacter* c = FindCharacter(rec.I32(2)))
        c->QueueRush(row, kind, 0, rec.I16(10), rec.I16(12), rec.I16(14), rec.I16(16));
}

// The target cell is at offsets 10 and 12 in both types. Bytes 14 to 17 differ: type 138 holds the
// thrower's id there, type 139 the start cell itself.
void HandleFlyingEffect(const CRecordReader& rec) {
    if (!g_mainWindow) return;
    const int arc = rec.U8(23) == 3 ? 1 : 0;
    if (rec.U8(1) == 138) {
        // The flight starts at the cell of the character that throws it.
        CCharacter* start = FindCharacter(rec.I32(14));
        // Without the thrower in the scene there is no start cell, so nothing is launched.
        if (!start) return;
        g_mainWindow->LaunchFlyingEffect(rec.I32(2), start->x, start->y, rec.I16(10), rec.I16(12), rec.I32(18),
                                         rec.U8(24), rec.U8(26), rec.U8(27), 1, arc);
    } else {
        g_mainWindow->LaunchFlyingEffect(rec.I32(2), rec.I16(14), rec.I16(16), rec.I16(10), rec.I16(12), rec.I32(18),
                                         rec.I32(24), rec.U8(28), rec.U8(29), 1, arc);
    }
}

void HandleAreaEffect(const CRecordReader& rec) {
    const int32_t id = rec.I32(2);
    // The effect is created only for a character that is present in the scene.
    if (!g_mainWindow || !FindCharacter(id)) return;
    g_mainWindow->CreateAreaEffect(id, rec.I16(10), rec.I16(12), rec.I16(14), rec.I32(22), rec.I16(16), rec.U8(26),
                                   rec.U8(27), 1);
}

// The kinds and values are stored for every record, but the window opens only for give kind 1.
void HandleGive(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    game->m_giveKind = rec.U8(2);
    game->m_giveTargetKind = rec.U8(3);
    for (int i = 0; i < 4; ++i) game->m_giveValues[i] = rec.I32(4 + 4 * i);
    // A temporary preview of the target, released once the give window has copied it.
    CCharacter target(g_heroCharacter, 1);
    // A player is identified by the real id, any other target by its scene id.
    if (game->m_giveTargetKind == 1) {
        target.is_player = 1;
        target.real_id = game->m_giveValues[0];
    } else {
        target.id = game->m_giveValues[0];
    }
    // Values 1 to 3 come from bytes 8 to 19, the same bytes that are copied below as a name of up
    // to twelve characters; the limit of 13 includes the terminator.
    for (int i = 0; i < 3; ++i) target.m_looks[i] = game->m_giveValues[i + 1];
    // The same twelve bytes are the target's name.
    rec.CopyText(8, target.charname, 13);
    if (game->m_giveKind == 1) {
        // The bag first, so that the opening give window moves it aside.
        if (CItemWnd* item = Ensure(game->m_itemWnd)) item->Show(1);
        // The preview lives on this function's stack, so the window must not keep the pointer
        // after Open returns.
        if (CGiveWnd* give = Ensure(game->m_giveWnd)) give->Open(&target);
        if (game->m_cursor) game->m_cursor->CancelMode();
    }
    // Stands outside the branch because the preview is made for every kind, even when no window
    // opens.
    target.ReleaseResources();
}

void HandlePetData(const CRecordReader& rec) {
    CPersonWnd* person = Ensure(g_winGame->m_personWnd);
    if (!person) return;
    // The window takes the new data before its linked pet card is shown.
    person->OnPetData(rec);
    person->ShowLinkedPetCard();
}

}  // namespace dispatch
