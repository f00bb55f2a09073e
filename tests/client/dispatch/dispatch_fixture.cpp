/*
 * Sets up the game state a record test runs in, frames payload bytes as records, passes them to
 * HandleServerMessage and turns what changed into lines of text that a test can compare. SetUp()
 * builds the world and installs hooks that note sent commands and sound requests; Feed() or
 * FeedInPlace() then runs one record, and Effects() joins the logged calls with a snapshot read
 * from the globals. Nearly everything passes through global state (g_winGame, g_hero,
 * g_characters, the call log), so TearDown() has to undo what SetUp() installed before the fixture
 * object goes. Effects() changes nothing and clears nothing, so a test that feeds several records
 * clears the log between them itself.
 */
#include "tests/client/dispatch/dispatch_fixture.h"
#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/met_comp_wnd.h"

#include <filesystem>

#include "tests/support/call_seams.h"

#include "client/social/distribute_wnd.h"
#include "client/social/find_wnd.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/social/master_sys_wnds.h"
#include "client/social/social_windows.h"

#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/screen_effect_list.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/actor/hero.h"
#include "client/actor/state_icons.h"
#include "client/items/item_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/trade/dian_card_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/trade/shop_wnd.h"
#include "client/ui/list_box.h"
#include "client/ui/tree_view.h"
#include "client/quest/intelligence_question_wnd.h"
#include "client/quest/notice_wnd.h"
#include "client/quest/online_msg_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/quest/tips_wnd.h"
#include "client/map/dak_wnd.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/quest/take_task_wnd.h"
#include "client/quest/talk_wnd.h"
#include "client/quest/task_log_wnd.h"
#include "client/net/send_command.h"
#include "client/shell/sound.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/notice_popup.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"

#include "client/ui/edit_box.h"

namespace {
// Where the input focus is at the start of each test: a field of no screen.
CEditBox& StartFocus() {
    // One static object keeps one address for the whole run. Effects() compares g_focusedInput
    // with that address to tell whether a record moved the focus, so this must not become a new
    // field per test.
    static CEditBox field(nullptr, 0, 0, 100, 16, 0);
    return field;
}
}  // namespace

// The length byte is the caller's and need not match the payload, which lets a test feed a record
// that claims to be shorter than it is: length 2, type 255 and a payload of 9 give the bytes 2,
// 255, 9. Only the low eight bits of the length are kept.
std::vector<uint8_t> ShortRecordWithLength(int length, int type, const Bytes& payload) {
    std::vector<uint8_t> record = {static_cast<uint8_t>(length), static_cast<uint8_t>(type)};
    record.insert(record.end(), payload.Get().begin(), payload.Get().end());
    return test_support::RecordBuffer(record.data(), record.size());
}

// The length counts the two header bytes as well as the payload, so a payload of one byte gives
// length 3. A payload of up to 253 bytes fits in the one length byte; anything longer needs
// LongRecord().
std::vector<uint8_t> ShortRecord(int type, const Bytes& payload) {
    return ShortRecordWithLength(static_cast<int>(payload.Get().size()) + 2, type, payload);
}

// The long form starts with two 0xFF bytes, then a 16-bit length with the low byte first, then the
// type.
std::vector<uint8_t> LongRecord(int type, const Bytes& payload) {
    // The length covers its own two bytes and the type but not the two 0xFF bytes before them. A
    // payload of 300 bytes gives 303, which is 0x012F and is stored as 2F 01. The largest payload
    // that fits is 65532 bytes.
    const size_t length = payload.Get().size() + 3;
    std::vector<uint8_t> record = {0xFF, 0xFF, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(type)};
    record.insert(record.end(), payload.Get().begin(), payload.Get().end());
    return test_support::RecordBuffer(record.data(), record.size());
}

// The order matters: the language lines exist before the world is made, the world exists before
// its cursor and hero are touched, and the log is emptied last.
void DispatchTest::SetUp() {
    // From here to the end of TearDown() relative paths resolve inside the test's own folder.
    m_inFolder = std::make_unique<test_support::ScopedCurrentDir>(m_folder.Path());
    // Settings left in the folder would change how the world starts. Removing a file that does not
    // exist is not an error.
    std::filesystem::remove(m_folder.Path() + "/kv.ini");
    // The vector gets its full size once, before any pointer is taken. SetLanguageLine() hands out
    // pointers into these strings, and a later resize could move them and leave g_languageText
    // dangling.
    m_languageLines.assign(kLanguageTextSize, std::string());
    for (int i = 0; i < kLanguageTextSize; ++i) SetLanguageLine(i, "line " + std::to_string(i));
    SetLanguageLine(9, "skipped %d bytes");
    SetLanguageLine(11, "Repair costs %d silver.");
    call_seams::ForgetChatLists();
    test_support::MakeDispatchWorld();
    // These two start values are the baseline for Effects(), which reports the cursor only when
    // one of them has changed.
    g_winGame->m_cursor->m_mode = kStartCursorMode;
    g_winGame->m_cursor->m_targetKind = kStartTargetKind;
    SetInputFocus(&StartFocus(), 0);
    // The field outlives the single test, so its flag is set again here whatever the previous test
    // left in it.
    StartFocus().m_focused = 1;
    g_heroCharacter->real_id = 5000;
    // The fixture owns this window and deletes it in TearDown(). FeedInPlace() passes it to the
    // handler with every record.
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    // Tests set these flags and the ports below and do not put them back, so each test starts by
    // resetting them.
    g_netStop = 0;
    g_exiting = 0;
    g_debugEcho = 0;
    // The loop starts at 1 and leaves port 0 alone. With the other ports at zero a failed
    // connection has no next port to try and reports failure at once; a test of the fail-over sets
    // g_serverPorts[1] first.
    for (int i = 1; i < kServerPortCount; ++i) g_serverPorts[i] = 0;
    g_serverPortIndex = 0;
    // The hook captures this, so it must be removed before the fixture is destroyed. A sent line
    // is kept twice: exactly as sent in m_sent, for example "petname Rex\r\n", and as a
    // SendCommand call in the log, where its order among the other calls can be checked.
    g_sendCommandHook = [this](char* line, int length) {
        // The text is taken by its length, not up to a terminating zero, so m_sent holds exactly
        // the bytes the sender counted.
        m_sent.emplace_back(line, static_cast<size_t>(length));
        call_log::Record("SendCommand(" + call_log::Str(m_sent.back().c_str()) + ")");
    };
    // The sound requests as calls of the table.
    SetSoundRequestObserver([](const char* operation, int a, int b) {
        // Only SetMusicOverride is logged with both numbers. For the other operations the second
        // is dropped, so expected lines for them carry a single argument.
        if (std::string(operation) == "SetMusicOverride")
            call_log::Record(call_log::Join(operation, {call_log::Int(a), call_log::Int(b)}));
        else
            call_log::Record(call_log::Join(operation, {call_log::Int(a)}));
    });
    // Building the world and the window may log calls of its own. Clearing last means a test sees
    // only what its records caused.
    call_log::Clear();
}

// Pointers and hooks that lead into the world or into this fixture are dropped before the objects
// they lead to are deleted.
void DispatchTest::TearDown() {
    ReleaseStateIcons();
    // The focus may point at a field of a window that is about to be deleted with the world.
    g_focusedInput = nullptr;
    SetSoundRequestObserver(nullptr);
    // The hook refers to this fixture and would write to m_sent after its end if it stayed
    // installed.
    g_sendCommandHook = nullptr;
    test_support::ReleaseDispatchWorld();
    delete g_mainWindow;
    g_mainWindow = nullptr;
    // The entries point into m_languageLines, which ends with the fixture. A literal stays valid
    // until the next SetUp() fills the table again.
    for (const char*& line : g_languageText) line = "";
    // Destroying the world can log calls too, and those must not show up in the next test.
    call_log::Clear();
    // The folder is left last, so file access by relative path during the releases above still
    // lands in it.
    m_inFolder.reset();
}

// The string is stored first and its pointer taken afterwards, because assigning may move the
// characters. The text passed in may therefore be a temporary. A line must be replaced through
// this method, and n must lie within 0 to kLanguageTextSize - 1, as it is not checked.
void DispatchTest::SetLanguageLine(int n, const std::string& text) {
    m_languageLines[n] = text;
    g_languageText[n] = m_languageLines[n].c_str();
}

// The record is taken by value, so whatever the handler writes into it is lost to the caller. A
// test that wants to read the buffer afterwards calls FeedInPlace().
void DispatchTest::Feed(std::vector<uint8_t> record) { FeedInPlace(record); }

// The handler works on the caller's own bytes, which is how the status tests read the text it
// leaves in the record.
void DispatchTest::FeedInPlace(std::vector<uint8_t>& record) {
    call_log::SetRecordBase(record.data(), record.size());
    HandleServerMessage(g_mainWindow, record.data(), record.size());
    // The log must not keep a pointer into the buffer: in Feed() the copy is destroyed right after
    // this call.
    call_log::SetRecordBase(nullptr, 0);
}

namespace {

// One ring entry: the code, then only the fields that are set.
std::string EntryText(const StepEntry& e) {
    // The code is printed as an unsigned byte, so a value stored as -1 reads 255. Code 5 with
    // value 3, a move from 1,2 to 4,2 and target slot 7 gives "5=3 1,2>4,2@7". In a group such as
    // the parameters or the move, one value other than zero prints the whole group.
    std::string t = std::to_string(static_cast<uint8_t>(e.entryCode));
    if (e.value) t += "=" + std::to_string(e.value);
    if (e.param1 || e.param2 || e.param3 || e.lightBase)
        t += "(" + std::to_string(e.param1) + "," + std::to_string(e.param2) + "," + std::to_string(e.param3) + "," +
             std::to_string(e.lightBase) + ")";
    if (e.fromX || e.fromY || e.toX || e.toY)
        t += " " + std::to_string(e.fromX) + "," + std::to_string(e.fromY) + ">" + std::to_string(e.toX) + "," +
             std::to_string(e.toY);
    if (e.targetX || e.targetY) t += "^" + std::to_string(e.targetX) + "," + std::to_string(e.targetY);
    if (e.targetSlot) t += "@" + std::to_string(e.targetSlot);
    return t;
}

// The queued entries, effects, dodge marks, group flag and the records kept for later of every
// figure that has any.
void AddRings(std::vector<std::string>& out) {
    // One figure can add several lines, always in the same order: ring, effects, flight or area,
    // numbers, signature, dodges, group, deferred records. Fields at rest add nothing, which keeps
    // the expected lists of unrelated tests short.
    auto add = [&out](const CCharacter* c) {
        if (!c) return;
        // The ring is empty when begin equals end; end is the slot after the last entry. The index
        // wraps at kSteps, so with begin at kSteps - 1 and end at 1 the walk visits the last slot
        // and then slot 0.
        if (c->begin != c->end) {
            std::string t = "ring " + std::to_string(c->id) + ":";
            for (int i = c->begin; i != c->end; i = (i + 1) % CCharacter::kSteps) t += " " + EntryText(c->m_steps[i]);
            out.push_back(t);
        }
        // A slot is listed when it has an animation or a running count, as
        // slot=magic/count/flag/layer. Slot 0 with magic 12, count 3, flag 0 and layer 1 reads "
        // 0=12/3/0/1".
        std::string fx;
        for (int s = 0; s < CCharacter::kEffects; ++s)
            if (c->magic[s] || c->mcount[s])
                fx += " " + std::to_string(s) + "=" + std::to_string(c->magic[s]) + "/" + std::to_string(c->mcount[s]) +
                      "/" + std::to_string(c->mflag[s]) + "/" + std::to_string(c->m_magicLayer[s]);
        if (!fx.empty()) out.push_back("effects " + std::to_string(c->id) + ":" + fx);
        // An entry in the figure table can also stand for a flying or area effect; an id of -1
        // marks a free one. The perform number is recovered from magic[0] in three ways: -2 means
        // it is in m_effectId, a value from kPerformNoAnimationBase up holds it as an offset (base
        // + 12 prints 12), and anything else is an animation slot that PerformIdOfSlot() maps
        // back.
        if (c->id != -1 && (c->iFlag == CCharacter::kFlyingEffect || c->iFlag == CCharacter::kAreaEffect))
            out.push_back(std::string(c->iFlag == CCharacter::kFlyingEffect ? "flight" : "area") + " by " +
                          std::to_string(c->iBusy) + ": " + std::to_string(c->rush_bx) + "," + std::to_string(c->rush_by) +
                          ">" + std::to_string(c->rush_ex) + "," + std::to_string(c->rush_ey) + " dir " +
                          std::to_string(c->LastDir) + " perform " +
                          std::to_string(c->magic[0] == -2                       ? c->m_effectId
                                         : c->magic[0] >= kPerformNoAnimationBase ? c->magic[0] - kPerformNoAnimationBase
                                                                                  : PerformIdOfSlot(c->magic[0])) +
                          (c->rush_index ? " arc" : ""));
        for (int i = 0; i < CCharacter::kNumbers; ++i)
            if (c->m_numberValue[i])
                out.push_back("number " + std::to_string(c->id) + ": " + std::to_string(c->m_numberValue[i]) + "/" +
                              std::to_string(c->m_numberKind[i]) + "/" + std::to_string(c->m_numberMark[i]));
        if (c->m_signatureShown[0]) out.push_back("sign " + std::to_string(c->id) + ": " + call_log::Str(c->m_signatureShown));
        // Only the number of marks in use is reported, not their ages, so the line does not depend
        // on how far an animation has run.
        int dodges = 0;
        for (int age : c->m_dodgeAge) dodges += age != 0;
        if (dodges) out.push_back("dodges " + std::to_string(c->id) + ": " + std::to_string(dodges));
        if (c->m_sameGroup) out.push_back("same group " + std::to_string(c->id));
        // Each kept record is shown by its type alone, read from index 1, where the short form has
        // it after the length byte.
        if (!c->m_deferred.empty()) {
            std::string t = "deferred " + std::to_string(c->id) + ":";
            for (const auto& r : c->m_deferred) t += " " + std::to_string(r[1]);
            out.push_back(t);
        }
    };
    // The hero comes first, then the table in slot order, so the lines keep a stable order.
    add(g_heroCharacter);
    for (const CCharacter* c : g_characters) add(c);
    // Ground effects hang in a linked list of their own and belong to no figure. Nodes without an
    // animation are passed over.
    for (const GroundEffectNode* n = g_groundEffects; n; n = n->next)
        if (n->animation)
            out.push_back("ground " + std::to_string(n->x) + "," + std::to_string(n->y) + " mode " +
                          std::to_string(n->mode) + "/" + std::to_string(n->divisor) + "/" + std::to_string(n->layer));
}

}  // namespace

// Tests compare the whole list, so the order of the blocks and the exact wording are part of what
// they rely on. Each block first checks that its window exists, and many add a line even for a
// closed window, so creating one shows up too. A new block or a changed word alters the expected
// lists of every test that has that window.
std::vector<std::string> DispatchTest::Effects() const {
    std::vector<std::string> out = Calls();
    AddRings(out);
    if (g_winGame && g_winGame->m_noticePopup && g_winGame->m_noticePopup->m_shown)
        out.push_back("notice " + call_log::Str(g_winGame->m_noticePopup->m_text));
    if (const CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr) {
        // Either change prints both values. After a failed connection that tries the next port,
        // mode 49 gives "cursor 49 2".
        if (cursor->m_mode != kStartCursorMode || cursor->m_targetKind != kStartTargetKind)
            out.push_back("cursor " + std::to_string(cursor->m_mode) + " " + std::to_string(cursor->m_targetKind));
    }
    // An untouched focus adds no line. Otherwise three cases are told apart: no focus, the
    // creation page's name field, and any other field. The creation page is checked for null
    // before the address of its field is taken.
    if (g_focusedInput != &StartFocus()) {
        if (!g_focusedInput)
            out.push_back("focus none");
        else if (g_newLoginWnd && g_focusedInput == &g_newLoginWnd->m_nameEdit)
            out.push_back("focus name");
        else
            out.push_back("focus other");
    }
    for (const StateIcon& icon : g_stateIcons)
        if (icon.stateId != 0) out.push_back("state icon " + std::to_string(icon.stateId));
    // The walk stops at the smaller of the stored count and the array size, so a count beyond
    // kMapMarkers cannot read past the array.
    for (int i = 0; g_hero && i < g_hero->m_mapMarkerCount && i < CHero::kMapMarkers; ++i) {
        const HeroMapMarker& m = g_hero->m_mapMarkers[i];
        out.push_back("marker " + std::to_string(m.markerId) + ": " + std::to_string(m.secondsLeft) + " s at " +
                      std::to_string(m.cellX) + "," + std::to_string(m.cellY) + " on map " + std::to_string(m.mapId) +
                      " icon " + std::to_string(m.iconId));
    }
    if (g_winGame)
        for (const char* text : g_winGame->m_bannerQueue) out.push_back("banner " + call_log::Str(text));
    // The mode is repeated on each entry's line. A list without entries adds nothing, even if its
    // mode was set.
    if (const CScreenEffectList* list = g_winGame ? g_winGame->m_screenEffects : nullptr)
        for (const ScreenEffectEntry& e : list->m_effectEntries)
            out.push_back("screen effect mode " + std::to_string(list->m_effectMode) + ": " + std::to_string(e.id) + " at " +
                          std::to_string(e.x) + "," + std::to_string(e.y) + " repeats " + std::to_string(e.repeatsLeft) +
                          " screen " + std::to_string(e.screenFlag) + " delay " + std::to_string(e.defaultDelay) +
                          " direction " + std::to_string(e.direction) + " drop " + std::to_string(e.dropThreshold) +
                          " trail " + std::to_string(e.trailFlag) + "/" + std::to_string(e.trailCount) + " alpha " +
                          std::to_string(e.alpha));
    // Either of the two parts is enough for the line, so a scene set up only in part is visible as
    // well.
    if (g_winGame && (g_winGame->m_deerCarOverlay || g_winGame->m_particleEmitters))
        out.push_back("seasonal scene " + std::to_string(g_winGame->m_particleEmitterCount));
    if (CItemWnd* bag = g_winGame ? g_winGame->m_itemWnd : nullptr) {
        out.push_back(bag->IsOpen() ? "bag open" : "bag closed");
        for (int i = 0; i < CItemWnd::kBags; ++i)
            if (bag->m_bagExpiry[i] != 0)
                out.push_back("bag expiry " + std::to_string(i) + " " + std::to_string(bag->m_bagExpiry[i]));
        // One size other than zero prints all four, which keeps each number at its bag's position.
        if (bag->m_bagSizes[0] || bag->m_bagSizes[1] || bag->m_bagSizes[2] || bag->m_bagSizes[3])
            out.push_back("bag sizes " + std::to_string(bag->m_bagSizes[0]) + " " + std::to_string(bag->m_bagSizes[1]) +
                          " " + std::to_string(bag->m_bagSizes[2]) + " " + std::to_string(bag->m_bagSizes[3]));
    }
    if (CBuyWnd* shop = g_winGame ? g_winGame->m_buyWnd : nullptr) {
        // Goods are counted over all pages, and an entry whose slot is 0 is an empty place.
        int goods = 0;
        for (const auto& page : shop->m_goods)
            for (const ShopGoodsEntry& e : page) goods += e.slot != 0;
        // A shop window that is closed and holds neither goods nor pets adds no line, unlike the
        // windows that report themselves as soon as they exist.
        if (shop->IsOpen() || goods || shop->m_petCount)
            out.push_back(std::string(shop->IsOpen() ? "shop open" : "shop closed") + " kind " +
                          std::to_string(shop->m_shopKind) + " id " + std::to_string(shop->m_shopId) + " list " +
                          std::to_string(shop->m_listMode) + (shop->m_advanced ? " advanced" : "") + " goods " +
                          std::to_string(goods) + " pets " + std::to_string(shop->m_petCount));
    }
    if (CRepairWnd* repair = g_winGame ? g_winGame->m_repairWnd : nullptr)
        out.push_back(std::string(repair->IsOpen() ? "repair open" : "repair closed") +
                      (repair->m_appraise ? " appraise" : "") + " npc " + std::to_string(repair->m_npcId) + " kind " +
                      std::to_string(repair->m_repairKind) + " cost " + std::to_string(repair->m_cost) + " pages " +
                      std::to_string(repair->m_pageAvailable[0]) + " " + std::to_string(repair->m_pageAvailable[1]) +
                      " " + std::to_string(repair->m_pageAvailable[2]) + " " + std::to_string(repair->m_pageAvailable[3]));
    if (CExchangeWnd* ex = g_winGame ? g_winGame->m_exchangeWnd : nullptr)
        out.push_back(std::string(ex->IsOpen() ? "exchange open" : "exchange closed") + " partner " +
                      std::to_string(ex->m_partnerId) + " " + call_log::Str(ex->m_partnerName) + " pets " +
                      std::to_string(ex->m_partnerPetCount) + (ex->m_partnerOffered ? " offered" : ""));
    if (CGiveWnd* give = g_winGame ? g_winGame->m_giveWnd : nullptr)
        out.push_back(std::string(give->IsOpen() ? "give open " : "give closed ") +
                      (give->m_targetIsPlayer ? "player " : "npc ") + std::to_string(give->m_targetId) + " " +
                      call_log::Str(give->m_targetName));
    if (CPawnWnd* pawn = g_winGame ? g_winGame->m_pawnWnd : nullptr) {
        // Everything about the warehouse goes on one line: the known warehouses as number:state,
        // then each used slot. Only the first m_knownCount entries of m_warehouses are read.
        std::string line = std::string(pawn->IsOpen() ? "warehouse open" : "warehouse closed") + " keeper " +
                           std::to_string(pawn->m_keeperId) + " current " + std::to_string(pawn->m_current) + " list";
        for (int i = 0; i < pawn->m_knownCount; ++i)
            line += " " + std::to_string(pawn->m_warehouses[i].number) + ":" + std::to_string(pawn->m_warehouses[i].state);
        // Number 0 marks an empty slot. Slot 3 holding two of item 1001 adds " slot 3 item 1001
        // x2", followed by the description if there is one.
        for (const CPawnWnd::Slot& s : pawn->m_slots)
            if (s.number != 0)
                line += " slot " + std::to_string(s.number) + " item " + std::to_string(s.itemId) + " x" +
                        std::to_string(s.count) + (s.desc[0] ? " " + call_log::Str(s.desc) : "");
        out.push_back(line);
    }
    if (CSellWnd* stall = g_winGame ? g_winGame->m_sellWnd : nullptr)
        out.push_back(std::string(stall->IsOpen() ? "stall open" : "stall closed") + (stall->m_stallOpen ? " selling" : "") +
                      " takings " + std::to_string(stall->m_takings));
    if (g_winGame && g_winGame->m_tutorialFirstSeeBugbear) out.push_back("first monster tip");
    if (CNoticeWnd* notice = g_winGame ? g_winGame->m_noticeWnd : nullptr)
        out.push_back(std::string(notice->IsOpen() ? "notice box open " : "notice box closed ") + call_log::Str(notice->m_text));
    // The stamp depends on the clock and would make each run differ. It is 20 characters long,
    // counting the space after it, and a line on page 0 that is shorter than that is kept whole.
    // The text lines come before the open state, and a closed window adds no line for its state.
    if (CSysMsnWnd* sys = g_winGame ? g_winGame->m_sysMsnWnd : nullptr) {
        // Page 0's lines without their time stamp ("YYYY-MM-DD hh:mm:ss ").
        for (int page = 0; page < CSysMsnWnd::kPages; ++page)
            for (const std::string& line : ChatLines(sys->m_pages[page]))
                out.push_back("system page " + std::to_string(page) + " " +
                              call_log::Str((page == 0 && line.size() >= 20 ? line.substr(20) : line).c_str()));
        if (sys->IsOpen()) out.push_back("system messages open");
    }
    if (CTipsWnd* tips = g_winGame ? g_winGame->m_tipsWnd : nullptr)
        out.push_back(std::string(tips->IsOpen() ? "tips open " : "tips closed ") + call_log::Str(tips->m_text));
    if (COnLineMsgWnd* online = g_winGame ? g_winGame->m_onLineMsgWnd : nullptr) {
        std::string text;
        // The rows are joined with nothing between them, so the result does not show where the
        // text was split.
        for (const std::string& line : ChatLines(online->m_textBox)) text += line;
        out.push_back(std::string(online->IsOpen() ? "online message open " : "online message closed ") +
                      call_log::Str(text.c_str()));
    }
    if (CTalkWnd* talk = g_winGame ? g_winGame->m_talkWnd : nullptr)
        out.push_back(std::string(talk->IsOpen() ? "talk open" : "talk closed") + " keep " + std::to_string(talk->m_keepOpen) +
                      " right " + std::to_string(talk->m_rightClickKeepsOpen) + " " + call_log::Str(talk->m_text));
    if (CTakeTaskWnd* task = g_winGame ? g_winGame->m_takeTaskWnd : nullptr) {
        // The button is recognised by its address. If it is neither the take nor the complete
        // button, null included, the line says "none".
        const CImageButton* action = task->ActionButton();
        out.push_back(std::string(task->IsOpen() ? "take task open " : "take task closed ") +
                      (action == task->m_takeButton ? "take " : action == task->m_completeButton ? "complete " : "none ") +
                      call_log::Str(task->m_text) + " " + call_log::Str(task->m_command));
    }
    if (CErnieWnd* wheel = g_winGame ? g_winGame->m_ernieWnd : nullptr) {
        int slots = 0;
        // A marker of 0 means the slot has no prize, so this counts the filled ones; the chest
        // below counts the same way.
        for (const PrizeSlot& s : wheel->m_slots) slots += s.marker != 0;
        out.push_back(std::string(wheel->IsOpen() ? "wheel open " : "wheel closed ") + (wheel->m_large ? "large" : "small") +
                      " slots " + std::to_string(slots));
    }
    if (CMysteryChestWnd* chest = g_winGame ? g_winGame->m_mysteryChestWnd : nullptr) {
        int slots = 0;
        for (const PrizeSlot& s : chest->m_slots) slots += s.marker != 0;
        out.push_back(std::string(chest->IsOpen() ? "chest open" : "chest closed") + " slots " + std::to_string(slots) +
                      " closable " + std::to_string(chest->m_closable));
    }
    if (CDakWnd* travel = g_winGame ? g_winGame->m_dakWnd : nullptr)
        out.push_back(std::string(travel->IsOpen() ? "travel map open " : "travel map closed ") + "place " +
                      std::to_string(travel->m_current) + " " + call_log::Str(travel->m_prefix));
    // The sizes of all four tabs are listed, not just the current one, so pages added behind
    // another tab are noticed.
    if (CBookWnd* book = g_winGame ? g_winGame->m_bookWnd : nullptr)
        out.push_back(std::string(book->IsOpen() ? "book open tab " : "book closed tab ") + std::to_string(book->m_tab) +
                      " pages " + std::to_string(book->m_pages[0].size()) + " " + std::to_string(book->m_pages[1].size()) +
                      " " + std::to_string(book->m_pages[2].size()) + " " + std::to_string(book->m_pages[3].size()));
    // The row counts of both lists are given whichever tab is showing.
    if (CQuestWnd* quest = g_winGame ? g_winGame->m_questWnd : nullptr)
        out.push_back(std::string(quest->IsOpen() ? "quest open tab " : "quest closed tab ") + std::to_string(quest->m_tab) +
                      " rows " + std::to_string(quest->ListOf(1)->GetRowCount()) + " " +
                      std::to_string(quest->ListOf(2)->GetRowCount()));
    if (CTaskLogWnd* log = g_winGame ? g_winGame->m_taskLogWnd : nullptr)
        out.push_back(std::string(log->IsOpen() ? "task log open " : "task log closed ") + std::to_string(log->m_tasks.size()) +
                      " tasks");
    if (CIntelligenceQuestionWnd* quiz = g_winGame ? g_winGame->m_intelligenceQuestionWnd : nullptr)
        out.push_back((quiz->IsOpen() ? "quiz open " : "quiz closed ") + std::to_string(quiz->m_currentNo));
    // This window has no open state in the list; the bare line only says that it exists.
    if (CSkillWnd* skills = g_winGame ? g_winGame->m_skillWnd : nullptr) {
        out.push_back("skill window");
        for (int page = 0; page < 2; ++page)
            for (const SkillGroup& g : page == 0 ? skills->m_skillGroups : skills->m_assistantGroups) {
                // Id 0 marks an unused group, and its skills are passed over together with it.
                if (g.id == 0) continue;
                out.push_back((page == 0 ? "skill group " : "assist group ") + std::to_string(g.id) + " " +
                              std::to_string(g.level));
                for (const SkillEntry& e : g.skills)
                    if (e.id != 0) out.push_back("skill " + std::to_string(e.id));
            }
        for (const SkillEntry& e : skills->m_lifeSkills)
            if (e.id != 0) out.push_back("life skill " + std::to_string(e.id));
        if (skills->m_lifeRowCount) out.push_back("life rows " + std::to_string(skills->m_lifeRowCount));
    }
    if (CLearnWnd* learn = g_winGame ? g_winGame->m_learnWnd : nullptr) {
        out.push_back(learn->IsOpen() ? "learn open" : "learn closed");
        for (const CLearnWnd::Row& r : learn->m_rows)
            if (r.id != 0)
                out.push_back("learn row " + std::to_string(r.id) + " " + std::to_string(r.level) + "/" +
                              std::to_string(r.maxLevel));
    }
    if (CLookWnd* look = g_winGame ? g_winGame->m_lookWnd : nullptr) {
        int items = 0;
        // A slot counts as filled when its name is not empty.
        for (const CLookWnd::Slot& s : look->m_slots) items += s.name[0] != 0;
        out.push_back(std::string(look->IsOpen() ? "look open" : "look closed") + " items " + std::to_string(items) +
                      " level " + std::to_string(look->m_level) + " " + call_log::Str(look->m_words[0]) + " " +
                      call_log::Str(look->m_title));
    }
    if (CStealWnd* steal = g_winGame ? g_winGame->m_stealWnd : nullptr) {
        int items = 0;
        for (const CStealWnd::Slot& s : steal->m_slots) items += s.number != 0;
        out.push_back(std::string(steal->IsOpen() ? "steal open" : "steal closed") + " target " +
                      std::to_string(steal->m_targetId) + " items " + std::to_string(items));
    }
    if (CHairChangeWnd* hair = g_winGame ? g_winGame->m_hairChangeWnd : nullptr)
        out.push_back(std::string(hair->IsOpen() ? "hair open" : "hair closed") + " head " +
                      std::to_string(hair->m_headIndex) + " hair " + std::to_string(hair->m_hairIndex));
    if (CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr) {
        std::string line = (person->IsOpen() ? "person open page " : "person closed page ") + std::to_string(person->m_page);
        // The signature is printed only once the window has marked it as set, so an empty
        // signature that was set differs from one that never came.
        if (person->m_signatureSet) line += " signature " + call_log::Str(person->m_signatureEdit->m_text);
        out.push_back(line);
    }
    if (CFriendWnd* friends = g_winGame ? g_winGame->m_friendWnd : nullptr) {
        // Friends and strangers are both message queues, so one helper serves both. Counts of zero
        // are left out: two unread and five old messages read " unread 2 history 5". Blacklist
        // records have no queue and are printed without it.
        auto queues = [](const CMessageQueue& q) {
            std::string s;
            if (q.UnreadCount()) s += " unread " + std::to_string(q.UnreadCount());
            if (q.HistoryCount()) s += " history " + std::to_string(q.HistoryCount());
            return s;
        };
        for (const CFriendEntry* f : friends->m_friends)
            out.push_back("friend " + std::to_string(f->m_contact.id) + " " + call_log::Str(f->m_contact.name) + queues(*f));
        for (const CStrangerEntry* e : friends->m_strangers)
            out.push_back("stranger " + std::to_string(e->m_contact.id) + queues(*e));
        for (const ContactRecord* b : friends->m_blacklist)
            out.push_back("black " + std::to_string(b->id) + " " + call_log::Str(b->name));
    }
    if (g_winGame && g_winGame->m_unreadMail) out.push_back("mail indicator");
    if (CMasterSysFriendWnd* social = g_winGame ? g_winGame->m_masterSysFriendWnd : nullptr) {
        std::string line = std::string(social->IsOpen() ? "social open" : "social closed") + " page " +
                           std::to_string(social->m_page) + " master " + std::to_string(social->m_master.id);
        // Both lists have the same type, so one loop handles them, and the label is chosen by
        // comparing addresses. That is why pointers to the lists are iterated and not copies. An
        // entry that is not online gets " off" after its id.
        for (const auto* list : {&social->m_apprentices, &social->m_fellows})
            for (const CMasterSysFriendWnd::Entry& e : *list)
                line += (list == &social->m_apprentices ? " apprentice " : " fellow ") + std::to_string(e.id) +
                        (e.online ? "" : " off") + " " + call_log::Str(e.name);
        out.push_back(line);
    }
    // Masters and candidates share this list base, so one helper describes both. It does not test
    // w; the callers below do.
    auto describeList = [&](const char* what, const CMasterSysListWnd* w) {
        std::string line = std::string(what) + (w->m_open ? " open" : " closed");
        for (const CMasterSysListWnd::Entry& e : w->m_entries)
            line += " " + std::to_string(e.id) + (e.online ? "" : " off") + " " + std::to_string(e.key) + " " +
                    call_log::Str(e.name);
        out.push_back(line);
    };
    if (CMasterSysWnd* w = g_winGame ? g_winGame->m_masterSysWnd : nullptr) describeList("masters", w);
    if (CMasterSysRookieWnd* w = g_winGame ? g_winGame->m_masterSysRookieWnd : nullptr) describeList("candidates", w);
    if (CMasterSysInfoWnd* w = g_winGame ? g_winGame->m_masterSysInfoWnd : nullptr)
        out.push_back(std::string(w->m_open ? "candidate open " : "candidate closed ") + std::to_string(w->m_id) + " " +
                      call_log::Str(w->m_name) + " " + call_log::Str(w->m_class));
    if (CMasterSysSignWnd* w = g_winGame ? g_winGame->m_masterSysSignWnd : nullptr)
        out.push_back(w->m_open ? "sign-up open" : "sign-up closed");
    if (CMasterSysPromoteWnd* w = g_winGame ? g_winGame->m_masterSysPromoteWnd : nullptr)
        out.push_back(std::string(w->m_open ? "promotion open " : "promotion closed ") + std::to_string(w->m_stars) + "/" +
                      std::to_string(w->m_nextStars) + " level " + std::to_string(w->m_level));
    if (CFindPairWnd* w = g_winGame ? g_winGame->m_findPairWnd : nullptr)
        out.push_back(std::string(w->m_open ? "find pair open" : "find pair closed") + " mode " + std::to_string(w->m_mode));
    if (CMarriageWnd* w = g_winGame ? g_winGame->m_marriageWnd : nullptr)
        out.push_back(std::string(w->m_open ? "marriage open" : "marriage closed") + " lists " +
                      std::to_string(w->m_lists[0].size()) + "/" + std::to_string(w->m_lists[1].size()) + " profiles " +
                      std::to_string(w->m_profiles[0].size()) + "/" + std::to_string(w->m_profiles[1].size()));
    if (CPetCmdWnd* w = g_winGame ? g_winGame->m_petCmdWnd : nullptr)
        out.push_back(std::string(w->m_open ? "pet bar open" : "pet bar closed") + " at " + std::to_string(w->m_x) + "," +
                      std::to_string(w->m_y));
    if (CDianCardWnd* w = g_winGame ? g_winGame->m_dianCardWnd : nullptr)
        out.push_back(std::string(w->m_open ? "consignment open" : "consignment closed") + " page " + std::to_string(w->m_page) +
                      " market " + std::to_string(w->m_market.size()) + " own " + std::to_string(w->m_own.size()));
    // m_points is appended without conversion because it is already text; the view is a number.
    if (CShopWnd* w = g_winGame ? g_winGame->m_shopWnd : nullptr)
        out.push_back(std::string(w->m_open ? "mall open" : "mall closed") + " view " + std::to_string(w->m_view) + " points " +
                      w->m_points);
    // The limits are read from the two input boxes, so the line shows what the boxes will accept
    // and not merely what the record said.
    if (CMobileBankWnd* w = g_winGame ? g_winGame->m_mobileBankWnd : nullptr)
        out.push_back(std::string(w->m_open ? "bank open" : "bank closed") + " rate " + std::to_string(w->m_rate) + " limits " +
                      std::to_string(w->m_boxA->m_numericMax) + "/" + std::to_string(w->m_boxB->m_numericMax));
    if (CMobileBankSafeWnd* w = g_winGame ? g_winGame->m_mobileBankSafeWnd : nullptr)
        out.push_back(std::string(w->m_open ? "safe time open" : "safe time closed") + " limit " + std::to_string(w->m_limit) +
                      " login " + std::to_string(w->m_loginCountdown) + " new " + std::to_string(w->m_newLimit) + " change " +
                      std::to_string(w->m_changeCountdown));
    if (CAutoWnd* w = g_winGame ? g_winGame->m_autoWnd : nullptr)
        out.push_back(std::string(w->m_open ? "auto reply open" : "auto reply closed") + (w->m_enabled ? " on" : " off"));
    if (CEncouragementWnd* w = g_winGame ? g_winGame->m_encouragementWnd : nullptr)
        out.push_back(std::string(w->m_open ? "bonus open" : "bonus closed") + " time " + std::to_string(w->m_timeBonus) +
                      " value " + std::to_string(w->m_bonusValue));
    if (CEncouragementRateWnd* w = g_winGame ? g_winGame->m_encouragementRateWnd : nullptr)
        out.push_back(std::string(w->m_open ? "rate open" : "rate closed") + " available " + std::to_string(w->m_available) +
                      " stars " + std::to_string(w->m_stars) + " mode " + std::to_string(w->m_mode) + " rate " +
                      std::to_string(w->m_rate));
    if (CContributeWnd* w = g_winGame ? g_winGame->m_contributeWnd : nullptr)
        out.push_back(std::string(w->m_open ? "contribution open" : "contribution closed") + " time " +
                      std::to_string(w->m_time) + " value " + std::to_string(w->m_bonusValue));
    if (CContributeListWnd* w = g_winGame ? g_winGame->m_contributeListWnd : nullptr) {
        std::string line = w->m_open ? "contribution table open" : "contribution table closed";
        // Rows with id 0 are unused and left out, here and in the dissolve window's table below.
        for (const CContributeListWnd::Row& r : w->m_rows)
            if (r.id) line += " " + std::to_string(r.id) + " " + call_log::Str(r.name);
        out.push_back(line);
    }
    if (CUnchainRelationWnd* w = g_winGame ? g_winGame->m_unchainRelationWnd : nullptr) {
        std::string line = std::string(w->m_open ? "dissolve open" : "dissolve closed") + " master " +
                           std::to_string(w->m_masterId) + " selected " + std::to_string(w->m_selected);
        for (const CUnchainRelationWnd::Row& r : w->m_rows)
            if (r.id) line += " " + std::to_string(r.id) + " " + call_log::Str(r.name);
        out.push_back(line);
    }
    if (CFindWnd* find = g_winGame ? g_winGame->m_findWnd : nullptr)
        out.push_back(std::string(find->IsOpen() ? "find open" : "find closed") + " found " + std::to_string(find->m_foundId) +
                      " " + call_log::Str(find->m_foundName));
    if (COrgWnd* org = g_winGame ? g_winGame->m_orgWnd : nullptr)
        out.push_back(std::string(org->IsOpen() ? "org open" : "org closed") + " page " + std::to_string(org->m_page) +
                      " learn " + std::to_string(org->m_learnMode) + "/" + std::to_string(org->m_learnList) + " npc " +
                      std::to_string(org->m_npcId));
    if (COrgStateWnd* state = g_winGame ? g_winGame->m_orgStateWnd : nullptr)
        out.push_back(std::string(state->IsOpen() ? "org state open" : "org state closed") + " npc " +
                      std::to_string(state->m_npcId));
    if (CLookOrgWnd* info = g_winGame ? g_winGame->m_lookOrgWnd : nullptr)
        out.push_back(std::string(info->IsOpen() ? "org info open" : "org info closed") + " npc " +
                      std::to_string(info->m_npcId) + " rows " + std::to_string(info->m_entries.size()));
    if (CLookOrgListWnd* list = g_winGame ? g_winGame->m_lookOrgListWnd : nullptr)
        out.push_back(std::string(list->IsOpen() ? "org list open" : "org list closed") + " npc " +
                      std::to_string(list->m_npcId) + " rows " + std::to_string(list->m_list->GetRowCount()));
    // The slot number is printed with each member, so a gap or a member in the wrong slot is
    // visible: id 61 in slot 2 starts with " 2:61 ".
    if (const CTeamRoster* team = g_winGame ? g_winGame->m_teamRoster : nullptr) {
        std::string line;
        for (int slot = 0; slot < CTeamRoster::kMembers; ++slot)
            if (team->m_memberId[slot])
                line += " " + std::to_string(slot) + ":" + std::to_string(team->m_memberId[slot]) + " " +
                        call_log::Str(team->m_name[slot]);
        if (g_winGame->m_gainModeCaption[0] || g_winGame->m_gainTypeCaption[0])
            line += " gain " + call_log::Str(g_winGame->m_gainModeCaption) + " " + call_log::Str(g_winGame->m_gainTypeCaption);
        // Outside a team the line still appears if members or captions remain, which shows a
        // roster that was not emptied. It is left out only when there is no team and nothing is
        // left.
        if (g_winGame->m_inTeam || !line.empty()) out.push_back(std::string(g_winGame->m_inTeam ? "team in" : "team out") + line);
    }
    if (CDistributeWnd* loot = g_winGame ? g_winGame->m_distributeWnd : nullptr) {
        std::string line = std::string(loot->IsOpen() ? "loot open" : "loot closed") + " item " + std::to_string(loot->m_itemId) +
                           " rows " + std::to_string(loot->m_list->GetRowCount());
        // The description is added only when one is set, so most of the line stays the same for
        // items without it.
        if (loot->m_itemDesc[0]) line += " desc " + call_log::Str(loot->m_itemDesc);
        out.push_back(line);
    }
    if (CCompeteWnd* vote = g_winGame ? g_winGame->m_competeWnd : nullptr)
        out.push_back(std::string(vote->IsOpen() ? "vote open" : "vote closed") + " npc " + std::to_string(vote->m_npcId) +
                      " rows " + std::to_string(vote->m_list->GetRowCount()));
    if (CGourdWnd* gourd = g_winGame ? g_winGame->m_gourdWnd : nullptr)
        out.push_back(std::string(gourd->IsOpen() ? "gourd open" : "gourd closed") + " stored " +
                      std::to_string(gourd->m_stored) + " capacity " + std::to_string(gourd->m_capacity));
    if (CGourdChannelWnd* channels = g_winGame ? g_winGame->m_gourdChannelWnd : nullptr)
        out.push_back(std::string(channels->IsOpen() ? "channels open " : "channels closed ") +
                      std::to_string(channels->m_channels.size()));
    if (CThrowSiceWnd* dice = g_winGame ? g_winGame->m_throwSiceWnd : nullptr)
        out.push_back(std::string(dice->IsOpen() ? "dice open" : "dice closed") + " item " + std::to_string(dice->m_itemId));
    // Only the groups directly under the root are counted, not the entries inside them.
    if (CCompoundWnd* compound = g_winGame ? g_winGame->m_compoundWnd : nullptr)
        out.push_back(std::string(compound->IsOpen() ? "compound open" : "compound closed") + " groups " +
                      std::to_string(compound->m_tree->GetRoot()->GetChildCount()));
    if (CProgressWnd* bar = g_winGame ? g_winGame->m_progressWnd : nullptr)
        out.push_back(std::string(bar->IsOpen() ? "progress open" : "progress closed") + " state " +
                      std::to_string(bar->m_state) + " " + call_log::Str(bar->m_caption));
    if (CDecompoundWnd* w = g_winGame ? g_winGame->m_decompoundWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "decompose open" : "decompose closed") + " npc " + std::to_string(w->m_npcId));
    if (CEquipProficiencyWnd* w = g_winGame ? g_winGame->m_equipProficiencyWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "proficiency open" : "proficiency closed") + " rate " + std::to_string(w->m_rate));
    if (CSparCompoundWnd* w = g_winGame ? g_winGame->m_sparCompoundWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "spar open" : "spar closed") + " rate " + std::to_string(w->m_rate));
    // The mask keeps the menu index within 0 to 3 whatever the mode holds; a mode of 5 reads menu
    // 1 while the line still prints 5.
    if (CLifeCsWnd* w = g_winGame ? g_winGame->m_lifeCsWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "life choice open" : "life choice closed") + " mode " +
                      std::to_string(w->m_mode) + " kinds " + std::to_string(w->m_kindMenus[w->m_mode & 3]->m_count));
    if (CLifeMakeWnd* w = g_winGame ? g_winGame->m_lifeMakeWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "life make open" : "life make closed") + " recipe " +
                      std::to_string(w->m_recipe.id) + " materials " + std::to_string(w->m_recipe.materialCount) +
                      " tools " + std::to_string(w->m_toolCount));
    if (CMetCompWnd* w = g_winGame ? g_winGame->m_metCompWnd : nullptr)
        out.push_back(std::string(w->IsOpen() ? "material compound open" : "material compound closed") + " gem level " +
                      std::to_string(w->m_gemLevel) + " base level " + std::to_string(w->m_baseLevel));
    if (CSkillOfferBar* bar = g_winGame ? g_winGame->m_skillOfferBar : nullptr)
        out.push_back("offer bar " + std::to_string(bar->m_ids.size()));
    return out;
}

// This searches the raw call log only, so the state lines that Effects() adds are never among the
// results. Matches keep the order in which they were logged, and an empty prefix returns every
// call.
std::vector<std::string> DispatchTest::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    // A call shorter than the prefix simply compares as different, so no length check is needed.
    for (const auto& c : call_log::Calls())
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}
