// The switchboard for short server records: each type goes to the window or data object that
// owns its kind of information; types without a row here go to the scene dispatcher.
#include <cstdio>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/dispatch/scene_dispatch.h"
#include "client/actor/player_data.h"
#include "client/actor/character.h"
#include "client/character/ark_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/actor/hero.h"
#include "client/trade/dian_card_wnd.h"
#include "client/trade/shop_wnd.h"
#include "client/items/make_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/mobile_bank_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/chat_receive.h"
#include "client/login/login_conversation.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/quest/tutorial_guide.h"
#include "client/ui/list_box.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"
#include "client/map/world_map_wnd.h"

namespace dispatch {
namespace {

// The confirmation window's OK action for a repair price.
void RepairSelectedAction(void* repair) { static_cast<CRepairWnd*>(repair)->RepairSelected(); }

// Takes the result of Ensure as it comes, so a window that could not be built is skipped; one that
// is already open is not shown a second time.
void ShowIfClosed(CWidget* w) {
    if (w && !w->IsOpen()) w->Show(true);
}

// The first payload byte picks the step. 0 opens the shop with the data behind it, and 255 closes
// the shop in buy mode. Every other value, including 255 in sell mode, adds goods. Record type 40
// passes sellMode 0 and type 41 passes 1.
void HandleShop(const CRecordReader& rec, int sellMode) {
    CWinGame* game = g_winGame;
    CBuyWnd* shop = Ensure(game->m_buyWnd);
    if (!shop) return;
    int sub = rec.U8(2);
    if (sub == 0) {
        // Open gets the record's data before the window is shown, and the bag window comes up
        // after the shop.
        shop->Open(rec.From(3), sellMode);
        shop->Show(1);
        if (CItemWnd* item = Ensure(game->m_itemWnd)) item->Show(1);
    } else if (sub == 255 && !sellMode) {
        // The end of a shop: nothing is stored, the shop and the bag close.
        shop->Show(0);
        // No Ensure here: a bag window that was never built has nothing to hide.
        if (game->m_itemWnd) game->m_itemWnd->Show(0);
    } else {
        // The reader starts at byte 2, not 3, so AddGoods still sees the sub-type byte at the
        // front of its data.
        shop->AddGoods(rec.From(2));
    }
}

// Byte 3 is the kind of list. Kind 6 is taken over quietly: it neither marks the log as updated
// nor moves the selection on the current tab, but its data still reaches the window.
void HandleQuestList(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    int kind = rec.U8(3);
    if (kind != 6) {
        // Set before the window is looked up, so the update is noted even when the quest window
        // can't be constructed.
        game->m_questUpdated = 1;
        game->m_questUpdateTime = timeGetTime();
    }
    CQuestWnd* quest = Ensure(game->m_questWnd);
    if (!quest) return;
    quest->OnQuestList(rec.From(2));
    // Until the player picks a tab, the log keeps the second row of its lists selected.
    if (quest->m_tabChosen) return;
    // Rows count from 0, so index 1 is the second row.
    if (kind != 6) quest->SelectRow(quest->m_tab, 1);
    // List 2 is treated this way after every kind, 6 included, but only when it has rows; with an
    // empty list no intro is requested either.
    if (CListBox* second = quest->ListOf(2); second && second->GetRowCount() > 0) {
        quest->SelectRow(2, 1);
        quest->RequestIntro();
    }
}

// Sub-types 1 and 2 open the repair window for an NPC. Sub-type 0 carries a price and asks the
// player to confirm it, with RepairSelectedAction as the OK action. Any other sub-type only
// switches appraise mode off.
void HandleRepair(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CRepairWnd* repair = Ensure(game->m_repairWnd);
    if (!repair) return;
    // Record 97 uses the same window object with appraise mode on, and the object is kept between
    // uses. Without this reset a repair could still run in appraise mode.
    repair->SetAppraise(false);
    int sub = rec.U8(2);
    if (sub == 1 || sub == 2) {
        repair->SetNpc(rec);
        repair->Show(1);
    } else if (sub == 0) {
        // The question below reads m_cost back from the window, so the costs have to be stored
        // before the text is formatted.
        repair->SetCost(rec.I32(3), rec.I32(7));
        CMessageWnd* confirm = Ensure(game->m_messageWnd);
        if (!confirm) return;
        char text[512];
        FormatLanguageLine(text, sizeof text, 11, "Repair price: %d", static_cast<int>(repair->m_cost));
        // The client's own question: its cancel sends no line left by an earlier one.
        confirm->Ask("", text, repair, RepairSelectedAction);
    }
}

// A zero in byte 3 opens the warehouse. Otherwise the record's length tells the two updates apart:
// a length byte of 6 or more carries an item to store, while 5 or less names one to remove.
void HandleWarehouse(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CPawnWnd* pawn = Ensure(game->m_pawnWnd);
    if (!pawn) return;
    if (rec.U8(3) == 0) {
        // When the warehouse refuses to open, neither the bag nor the warehouse window is shown.
        if (!pawn->OpenWarehouse(rec)) return;
        // The bag first, so that the warehouse opening moves it aside.
        ShowIfClosed(Ensure(game->m_itemWnd));
        ShowIfClosed(pawn);
    } else if (rec.U8(0) > 5) {
        pawn->SetItem(rec);
    } else {
        pawn->RemoveItem(rec);
    }
}

// Serves record 130 for the hero and 132 for any character, so a null character is accepted. The
// text is kept only if the character has the state at this moment; a description that comes before
// its state is dropped.
void HandleStateDescription(CCharacter* c, int32_t stateId, const char* text) {
    if (!c) return;
    const int i = c->FindState(stateId);
    // The size passed is that of the entry's own field, so a longer text is cut there before the
    // display conversion.
    if (i >= 0) StoreDescription(c->m_states[i].desc, sizeof c->m_states[i].desc, text);
}

// Sub-types 0 to 8 belong to the book window, 10 sets a highlight in the item bag and 11 starts or
// stops an item's animation. 9 and everything above 11 are ignored.
void HandleBookAndBagFlags(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    int sub = rec.U8(2);
    if (sub <= 8) {
        if (CBookWnd* book = Ensure(game->m_bookWnd)) book->OnMessage(rec.From(2));
    } else if (sub == 10) {
        // The byte at 3 comes before the item id at 4, the reverse of the argument order.
        if (game->m_itemBag) game->m_itemBag->SetHighlight(rec.I32(4), rec.U8(3));
    } else if (sub == 11) {
        int32_t id = rec.I32(4);
        if (id <= 0 || !game->m_itemBag) return;
        // Byte 12 is both switch and argument: zero stops the animation, any other value starts it
        // and is passed along.
        if (rec.U8(12) != 0)
            game->m_itemBag->StartItemAnimation(rec.U8(3), id, rec.I32(8), rec.U8(12));
        else
            game->m_itemBag->StopItemAnimation(id, rec.I32(8));
    }
}

void HandleHudFlags(const CRecordReader& rec) {
    // Only sub-type 0 is known here; the number that picks the button or panel is the 32-bit value
    // behind it.
    if (rec.U8(2) != 0) return;
    CWinGame* game = g_winGame;
    // Sub-types 1, 3, 5, 6, 8 make a menu button ask for attention (dropped before the HUD
    // exists); 7, 2, 4 show the space, fight and catch hint panels.
    auto attention = [game](int row) {
        if (game->m_menuAttention) game->m_menuAttention[row] = 1;
    };
    switch (rec.I32(3)) {
        case 1: attention(CWinGame::kQuestRow); break;
        case 3: attention(CWinGame::kTeamRow); break;
        case 5: attention(CWinGame::kPetRow); break;
        case 6: attention(CWinGame::kItemRow); break;
        case 8: attention(CWinGame::kSkillRow); break;
        // The hint panels are not stored in the order of their numbers: 7 uses index 0, 2 uses
        // index 1 and 4 uses index 2.
        case 7: game->m_hintShown[0] = 1; break;
        case 2: game->m_hintShown[1] = 1; break;
        case 4: game->m_hintShown[2] = 1; break;
        default: break;
    }
}

}  // namespace
}  // namespace dispatch

// Byte 0 is the record's length, byte 1 its type, and the payload starts at byte 2. Windows
// fetched with Ensure are built on demand, while those tested directly get the record only if they
// already exist. Several rows change the text inside `buffer`, so a caller must not expect the
// record to be unchanged afterwards.
void DispatchServerMessage(uint8_t* buffer, size_t size) {
    using namespace dispatch;
    CWinGame* game = g_winGame;
    // Until the game screen exists every record is dropped here, status records of type 255
    // included.
    if (!buffer || size == 0 || !game) return;
    // The length byte does not count itself: a value of 5 means a record of 6 bytes, at offsets 0
    // to 5. A length that reaches past the buffer is limited to the buffer's size.
    size_t recordSize = static_cast<size_t>(buffer[0]) + 1;
    if (recordSize > size) recordSize = size;
    CRecordReader rec(buffer, recordSize);
    // The writer works on the same bytes as the reader, so whatever is changed through `edit` is
    // what `rec` reads from then on.
    CRecordWriter edit(buffer, recordSize);
    const int length = rec.U8(0);
    // May be null; each row that uses it tests it first.
    CItemBag* bag = game->m_itemBag;

    switch (rec.U8(1)) {
        case 1:
            if (g_heroCharacter) g_heroCharacter->m_pendingAction = 0;
            break;
        case 32:
            // Built for its slot only; the result is not used. The friend window is read
            // afterwards and skipped when there is none.
            Ensure(game->m_masterSysFriendWnd);
            if (game->m_friendWnd) game->m_friendWnd->OnBlacklistMessage(rec.From(2));
            break;
        case 33:
            if (game->m_noticePopup) game->m_noticePopup->Show(TextAt(rec, 2).c_str());
            break;
        case 34: {
            // The conversion happens inside the record itself. A null from the writer is treated
            // as an empty text, which still clears the block and adds an empty line.
            char* text = edit.Text(2);
            if (text) ConvertInPlace(text);
            const char* shown = text ? text : "";
            // The text goes in from the block's second byte, where the frame looks for it.
            std::memset(game->m_textBlock34, 0, sizeof game->m_textBlock34);
            // The size is two less than the block because the text starts at index 1 and the last
            // byte stays zero as well. In a block of 100 bytes the copy fills indexes 1 to 98,
            // which leaves room for 97 bytes of text and their terminator.
            dispatch::CopyTextCut(game->m_textBlock34 + 1, sizeof game->m_textBlock34 - 2, shown);
            if (CSysMsnWnd* w = Ensure(game->m_sysMsnWnd)) w->AddLine(shown);
            break;
        }
        case 37:
            // Sub-type 0 only stores a rate and shows nothing; 2 and 3 each open a window together
            // with the bag.
            switch (rec.U8(2)) {
                case 0:
                    if (CEquipProficiencyWnd* w = Ensure(game->m_equipProficiencyWnd)) w->m_rate = rec.U8(3);
                    break;
                case 2:
                    if (CSparCompoundWnd* w = Ensure(game->m_sparCompoundWnd)) w->Show(1);
                    if (CItemWnd* w = Ensure(game->m_itemWnd)) w->Show(1);
                    break;
                case 3:
                    if (CEquipProficiencyWnd* w = Ensure(game->m_equipProficiencyWnd)) w->Show(1);
                    if (CItemWnd* w = Ensure(game->m_itemWnd)) w->Show(1);
                    break;
                default: break;
            }
            break;
        case 38: OnExchangeMessage(rec); break;
        case 39:
            // Here the text is cut to the field first and the stored copy converted afterwards, so
            // the record keeps its original bytes.
            dispatch::CopyTextCut(game->m_textBlock39, sizeof game->m_textBlock39, TextAt(rec, 2).c_str());
            ConvertTextInPlace(game->m_textBlock39);
            break;
        case 40: HandleShop(rec, 0); break;
        case 41: HandleShop(rec, 1); break;
        case 43: {
            // While one of these two windows holds item updates, the whole record is handed to it
            // and the bag stays as it is. The ark window is asked first, so it takes the record
            // when both are holding. Only existing windows are asked; none is built for this.
            CArkWnd* ark = game->m_arkWnd;
            CErnieWnd* ernie = game->m_ernieWnd;
            if (ark && ark->HoldsItemUpdates())
                ark->HoldItemRecord(rec);
            else if (ernie && ernie->HoldsItemUpdates())
                ernie->QueueMessage(rec);
            else if (bag)
                bag->UpdateItem(rec.I32(2), rec.U8(6), rec.From(7));
            break;
        }
        case 44:
            // The hero takes the pet data before the command window refreshes. The refresh also
            // runs when there is no hero yet.
            if (g_hero) g_hero->OnPetMessage(rec.From(2));
            if (CPetCmdWnd* w = Ensure(game->m_petCmdWnd)) w->Refresh();
            break;
        case 45:
            if (length > 5 && bag) bag->RemoveItem(rec.I32(2));
            break;
        case 47:
            // Types 47, 60, 94 and 103 reach the scene dispatcher only above a minimum length, and
            // shorter ones are dropped. Types that fall through to the default row are passed on
            // at any length.
            if (length > 5) DispatchSceneMessage(rec);
            break;
        case 48:
            if (bag) bag->StartCooldown(rec.From(2));
            break;
        // Items and skills are named by a 32-bit id, so their text starts at byte 6. The goods and
        // warehouse rows use a one-byte id, and their text starts at byte 3.
        case 49: HandleItemDescription(rec, rec.I32(2), TextAt(rec, 6).c_str(), true); break;
        case 51: HandleGoodsDescription(rec.U8(2), TextAt(rec, 3).c_str()); break;
        case 52: HandleWarehouseDescription(rec.U8(2), TextAt(rec, 3).c_str()); break;
        case 53: HandleSkillDescription(rec.I32(2), TextAt(rec, 6).c_str()); break;
        case 54: HandleLearnDescription(rec.I32(2), TextAt(rec, 6).c_str()); break;
        case 55: HandleSkillOrPetDescription(rec.I32(2), TextAt(rec, 6).c_str()); break;
        case 56:
            if (CTeamRoster* team = EnsureBare(game->m_teamRoster)) team->SetExtra(rec.From(2));
            break;
        case 57: {
            char* text = edit.Text(6);
            // The record's text is converted before it is cut, so the field's limit applies to the
            // converted form.
            if (text) ConvertInPlace(text);
            dispatch::CopyTextCut(game->m_text57, sizeof game->m_text57, text ? text : "");
            break;
        }
        case 58: HandleTalk(rec, edit); break;
        case 59:
            if (CTipsWnd* tips = Ensure(game->m_tipsWnd)) {
                const std::string text = TextAt(rec, 2);
                tips->SetText(text.c_str());
                // An empty text is the way to hide the tips window.
                tips->Show(text.empty() ? 0 : 1);
            }
            break;
        case 60:
            if (length > 3) DispatchSceneMessage(rec);
            break;
        case 61: OnPlayerDataMessage(rec); break;
        case 62: {
            const std::string text = TextAt(rec, 2);
            // Texts that begin with these three characters are kept out of the chat. Comparing
            // from position 0 is valid for shorter strings too: an empty text simply differs and
            // is added as an empty line.
            if (text.compare(0, 3, "I\n0") != 0)
                if (CChatList* chat = MainChat()) chat->AddLine(text.c_str(), 0);
            break;
        }
        case 63:
            if (CAnswerWnd* w = Ensure(game->m_answerWnd)) w->OnPromptMessage(rec.From(2));
            break;
        case 67: OnChatMessage(rec.From(2)); break;
        case 68: {
            int32_t id = rec.I32(2);
            if (id > 0)
                if (CCharacter* c = FindCharacter(id)) c->ShowDodge();
            break;
        }
        case 69: {
            int sub = rec.U8(2);
            if (sub >= 1 && sub <= 6) {
                if (CShopWnd* shop = Ensure(game->m_shopWnd)) shop->OnShopMessage(rec.From(2));
                // Sub-type 2 also carries a value for the card window, which takes it only while
                // it is open; it is not built for this.
                if (sub == 2 && game->m_dianCardWnd && game->m_dianCardWnd->IsOpen())
                    game->m_dianCardWnd->m_value = rec.I32(3);
            } else if (sub == 7) {
                // The ingot balance (hundredths): a negative one counts as none, so that the
                // exchange boxes never get a negative maximum.
                if (g_hero) g_hero->m_bankMoney = rec.I32(3) < 0 ? 0 : rec.I32(3);
                // Comes after the balance is stored, because the limits depend on it.
                if (game->m_mobileBankWnd) game->m_mobileBankWnd->RefreshLimits();
            }
            break;
        }
        case 70: HandleFriends(rec); break;
        case 73: OnLoginRecord(rec); break;
        case 75: {
            char text[200] = {};
            // At most 199 bytes are kept. The cut also removes half of a double-byte character, so
            // the conversion never meets a broken one at the end.
            dispatch::CopyTextCut(text, sizeof text, TextAt(rec, 3).c_str());
            ConvertInPlace(text);
            SetHotKeySlot(rec.U8(2), text);
            break;
        }
        case 77: HandleMail(rec, edit); break;
        case 78: HandleBagCount(rec); break;
        case 80:
            // One record feeds both windows, and each is built if needed, whichever of them the
            // player has open.
            if (CSkillWnd* skill = Ensure(game->m_skillWnd)) skill->OnSkillMessage(rec);
            if (CLearnWnd* learn = Ensure(game->m_learnWnd)) learn->OnSkillData(rec);
            break;
        case 81: HandleQuestList(rec); break;
        case 82: HandleRepair(rec); break;
        case 83:
            if (CSkillWnd* skill = Ensure(game->m_skillWnd)) {
                // A zero in the first four payload bytes empties the skill list; anything else is
                // a group to enter.
                if (rec.I32(2) == 0)
                    skill->ClearSkills();
                else
                    skill->SetSkillGroup(rec);
            }
            break;
        case 84: HandleMapMarkers(rec); break;
        case 85:
            if (CSkillWnd* skill = Ensure(game->m_skillWnd)) skill->SetAssistantGroup(rec);
            break;
        case 86:
            if (CLookWnd* look = Ensure(game->m_lookWnd)) look->OnServerData(rec.From(2));
            break;
        case 87:
            if (CTakeTaskWnd* task = Ensure(game->m_takeTaskWnd)) task->SetTask(rec.From(2));
            break;
        case 88:
            // With id -1, FindCharacter no longer returns the hero for a positive id.
            // FindCharacterByRealId still can, because it tests for -1 only on entries of the
            // table.
            if (g_heroCharacter) g_heroCharacter->id = -1;
            break;
        case 89:
            if (CMessageWnd* w = Ensure(game->m_messageWnd)) w->OnConfirmMessage(rec.From(2));
            break;
        case 90:
            if (CProgressWnd* w = Ensure(game->m_progressWnd)) {
                // Must run before OnMessage, which reads the same bytes through `rec` and so gets
                // the converted text.
                if (char* text = edit.Text(0)) ConvertInPlace(text);
                w->OnMessage(rec);
            }
            break;
        case 91: HandleWarehouse(rec); break;
        case 92:
            if (length >= 4 && bag) bag->SwapSlots(rec.U8(2), rec.U8(3));
            break;
        case 93: {
            // Unlike record 62, this text goes to the chat without a filter, and to the system
            // message window as well.
            const std::string text = TextAt(rec, 2);
            if (CChatList* chat = MainChat()) chat->AddLine(text.c_str(), 0);
            if (CSysMsnWnd* sys = Ensure(game->m_sysMsnWnd)) sys->AddLine(text.c_str());
            break;
        }
        case 94:
            if (length >= 7) DispatchSceneMessage(rec);
            break;
        case 96:
            // The compound window is built for any record of this type, the make window hears it
            // only if it exists, and sub-type 10 also opens the decompound window.
            if (CCompoundWnd* w = EnsureNoInstance(game->m_compoundWnd)) w->OnRecipeMessage(game, rec);
            if (game->m_makeWnd) game->m_makeWnd->OnMessage(rec);
            if (rec.U8(2) == 10)
                if (CDecompoundWnd* w = Ensure(game->m_decompoundWnd)) {
                    w->Show(1);
                    w->SetNpc(rec);
                }
            break;
        case 97:
            // 1 opens the repair window in appraise mode; every other value closes it. The closing
            // branch doesn't construct a window just to hide it.
            if (rec.U8(2) == 1) {
                if (CRepairWnd* repair = Ensure(game->m_repairWnd)) {
                    repair->SetNpc(rec);
                    repair->SetAppraise(true);
                    repair->Show(1);
                }
            } else if (CRepairWnd* repair = game->m_repairWnd) {
                repair->SetAppraise(false);
                repair->Show(0);
            }
            break;
        case 99:
            if (game->m_tutorialGuide) game->m_tutorialGuide->AddTip(rec.From(2));
            break;
        case 100:
            if (game->m_skillWnd) game->m_skillWnd->SetSkill(rec.From(2));
            break;
        case 102: {
            int32_t id = rec.I32(2);
            if (id <= 0) break;
            if (CCharacter* c = FindCharacter(id); c && c->is_player != 2) {
                c->m_extraFlag = 1;
                c->m_extraValue = rec.I32(6);
            }
            break;
        }
        case 103:
            if (length >= 11) DispatchSceneMessage(rec);
            break;
        case 107: {
            int32_t id = rec.I32(2);
            // Searches the scene table directly instead of calling FindCharacter, which would try
            // the hero first. When no entry has the id, the present target stays as it was.
            for (CCharacter* c : g_characters)
                if (c && c->id == id) {
                    if (g_hero) {
                        // These three fields belong together: HandleHeroStates clears all of them
                        // when state 9002 begins.
                        g_hero->m_autoAttack = 1;
                        g_hero->m_attackTargetId = c->id;
                        g_hero->m_attackTarget = c;
                    }
                    break;
                }
            break;
        }
        case 115:
            if (CLearnWnd* learn = Ensure(game->m_learnWnd)) {
                // The four bytes are one 32-bit field tested for non-zero. If it is zero, it is
                // skipped and the window opens with the data behind it.
                if (rec.U8(2) || rec.U8(3) || rec.U8(4) || rec.U8(5))
                    learn->SetEntry(rec.From(2));
                else
                    learn->Open(rec.From(6));
            }
            break;
        case 118:
            if (CStealWnd* w = Ensure(game->m_stealWnd)) {
                w->OnServerData(rec.From(2));
                w->Show(1);
            }
            break;
        case 123:
            if (CSellWnd* w = Ensure(game->m_sellWnd)) w->OnStoreMessage(rec.From(2));
            break;
        case 127: HandleWarnings(rec); break;
        // Taken here and ignored; without this row the record would go on to the scene dispatcher.
        case 128: break;
        case 129: HandleHeroStates(rec); break;
        case 130: HandleStateDescription(g_heroCharacter, rec.I32(2), TextAt(rec, 6).c_str()); break;
        case 131: HandleCharacterStates(rec); break;
        case 132: {
            int32_t id = rec.I32(2);
            // Same as record 130 with a character id in front, so the state id and the text sit
            // four bytes further on.
            if (id > 0) HandleStateDescription(FindCharacter(id), rec.I32(6), TextAt(rec, 10).c_str());
            break;
        }
        case 135: HandleRush(rec); break;
        case 137:
            if (CWorldMapWnd* map = EnsureBare(game->m_worldMapWnd)) map->SetServerData(rec.From(2));
            if (game->m_cursor) {
                game->m_cursor->m_mode = 0;
                game->m_cursor->m_targetKind = 0;
            }
            break;
        // Both types share one handler, which reads the type byte again to learn where the flight
        // starts.
        case 138:
        case 139: HandleFlyingEffect(rec); break;
        case 140: HandleAreaEffect(rec); break;
        case 144: HandleGive(rec); break;
        case 145: {
            int sub = rec.U8(2);
            if (sub >= 2 && sub <= 6) {
                // The window has to see this sub-type as 7, so the byte is changed in the record
                // before `rec` passes it on. A 7 that arrives from the server fits neither range
                // and is ignored.
                if (sub == 6) edit.SetU8(2, 7);
                if (CErnieWnd* ernie = Ensure(game->m_ernieWnd)) {
                    ernie->OnMessage(rec.From(2));
                    ernie->SetRolling(0);
                }
            } else if (sub >= 8 && sub <= 13) {
                if (CMysteryChestWnd* w = Ensure(game->m_mysteryChestWnd)) w->OnMessage(rec.From(2));
            }
            break;
        }
        case 146:
            if (CDianCardWnd* w = Ensure(game->m_dianCardWnd)) w->OnData(rec.From(2));
            break;
        case 149:
            if (COrgWnd* w = Ensure(game->m_orgWnd)) w->OnOrgMessage(rec.From(2));
            break;
        case 160:
            if (CCompeteWnd* w = Ensure(game->m_competeWnd)) w->OnMessage(game, rec);
            break;
        case 161: HandlePetData(rec); break;
        case 162: HandleSmallRecords(rec); break;
        case 163: game->QueueBannerText(TextAt(rec, 2).c_str()); break;
        case 164:
            if (rec.U8(2) == 1) {
                if (CGourdWnd* w = Ensure(game->m_gourdWnd)) w->SetData(rec.From(3));
            } else if (rec.U8(2) == 2) {
                if (CGourdChannelWnd* w = Ensure(game->m_gourdChannelWnd)) {
                    w->OnMessage(rec.From(3));
                    ShowIfClosed(w);
                }
            }
            break;
        case 165: HandleTeamAndAnnouncements(rec); break;
        case 166: HandleBookAndBagFlags(rec); break;
        case 168: HandleSignatureAndShop(rec); break;
        case 169: HandleSocial(rec); break;
        case 170:
            // Works like HandleShop in buy mode, but switches the shop to mode 1. There is no
            // closing step: any sub-type other than 0, even 255, adds goods.
            if (CBuyWnd* shop = Ensure(game->m_buyWnd)) {
                if (rec.U8(2) == 0) {
                    shop->Open(rec.From(3), 0);
                    shop->Show(1);
                    shop->SetMode(1);
                    // Follows SetMode so that the buttons are updated with the new mode already
                    // set.
                    shop->UpdateButtons();
                    if (CItemWnd* item = Ensure(game->m_itemWnd)) item->Show(1);
                } else {
                    shop->AddGoods(rec.From(2));
                }
            }
            break;
        case 177: HandleHudFlags(rec); break;
        case 185: HandleLifeSkills(rec); break;
        // Gets the raw buffer with its full size, since some status codes overwrite it with a text
        // that may be longer than the record.
        case 255: HandleConnectionStatus(buffer, size, rec); break;
        default:
            DispatchSceneMessage(rec);
            break;
    }
}
