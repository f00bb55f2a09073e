// The organisation window's data and records: record 149 by sub-type, the member order, the
// savings ranking, the research lists and the wars.
#include "client/social/org_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/skill_cost.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/game/win_game.h"
#include "client/items/item_links.h"
#include "client/items/skill_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/edit_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/packed_list.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"

namespace {

// The fixed research items: list 1's ids 560010..560130 and list 2's 561010..561090, named by
// these language lines.
constexpr int kList1Lines[COrgWnd::kFixedList1] = {452, 453, 454, 455, 462, 456, 457, 458, 459, 460, 461, 947, 948};
// Ids step by 10 through the slots, so slot 0 has 560010 and slot 12 has 560010 + 120 = 560130.
// List 2 follows the same step from its own first id.
constexpr int32_t kList1FirstId = 560010;
constexpr int32_t kList2FirstId = 561010;
// The list-2 names sit on consecutive lines, 949 to 957 for the nine slots, so no table like
// kList1Lines is needed.
constexpr int kList2FirstLine = 949;
constexpr int kRankingNameLine = 508, kCashLine = 64;

// A language line in its display form (a copy: the line itself stays as loaded).
const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

// A text field of a record: at most `count` bytes up to its NUL, into dst (cut to fit).
template <size_t N>
void CopyField(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N]) {
    char field[256] = {};
    // count + 1 leaves room for the closing NUL: a 12-byte name is read with a limit of 13. A
    // count of 255 or more is held to the 256 bytes of field.
    data.CopyText(offset, field, count + 1 < sizeof field ? count + 1 : sizeof field);
    CopyTextCut(dst, N, field);
}

// The same, then the display conversion.
template <size_t N>
void CopyConverted(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N]) {
    CopyField(data, offset, count, dst);
    ConvertTextInPlace(dst);
}

// Works in place from the end, so blanks inside the text stay. A text of blanks only becomes
// empty, and the n > 0 test stops the loop before the first byte.
void TrimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

// Cuts a text at its first blank.
void CutAtBlank(char* text) {
    if (char* blank = std::strchr(text, ' ')) *blank = 0;
}

// Compares only the first `bytes` bytes, so a title may carry more after them. If the line itself
// is shorter than that, the comparison reaches its NUL and only a title equal to the line matches.
bool BeginsWith(const char* title, const char* line, size_t bytes) {
    // An empty (unloaded) line names no post.
    return line[0] != 0 && std::strncmp(title, line, bytes) == 0;
}

// Keeps a rank from a record within 1..9: 0 or a negative byte becomes 1, and 12 becomes 9.
int8_t ClampRank(int8_t rank) { return rank < 1 ? 1 : rank > 9 ? 9 : rank; }

}  // namespace

// ---- reset ---------------------------------------------------------------------------------

void COrgWnd::ResetData() {
    m_page = 0;
    m_membersView = 1;
    m_learnMode = 0;
    m_learnList = 0;
    m_demise = 0;
    for (uint8_t& f : m_tabRequest) f = 1;
    m_npcId = 0;
    m_ownRank = 1;
    // Matches the own rank of 1 set just above; the page records unlock the editor again from rank
    // 8.
    if (m_notesEdit) m_notesEdit->m_readOnly = 1;
    m_savingsTotal = 0;
    m_tabsEnabled = -1;
    m_orgName[0] = 0;
    for (Member& m : m_members) m = Member{};
    for (Applicant& a : m_applicants) a = Applicant{};
    m_memberDetails = MemberDetails{};
    m_applicantDetails = ApplicantDetails{};
    // The slots hold indices into m_members, where 0 is a valid row, so an empty slot must be -1.
    // FillRanking stops at the first one.
    for (int32_t& r : m_ranking) r = -1;
    m_rankingCount = 0;
    m_selectedMember = m_selectedApplicant = m_selected1 = m_selected2 = m_selectedWar = -1;
    m_memberTop = m_applicantTop = m_top1 = m_top2 = m_warTop = 0;
    m_memberRequestId = m_applicantRequestId = m_shownDetailsId = m_shownApplicantId = -1;
    for (int i = 0; i < kResearchSlots; ++i) {
        m_list1[i] = ResearchItem{};
        m_list2[i] = ResearchItem{};
    }
    // Must follow the loop that clears both lists. The slots after the fixed ones keep id 0, and
    // that first free slot is what ends a walk through the list.
    for (int i = 0; i < kFixedList1; ++i) {
        m_list1[i].id = kList1FirstId + 10 * i;
        CopyTextCut(m_list1[i].name, sizeof m_list1[i].name, LanguageLine(kList1Lines[i]));
        ConvertTextInPlace(m_list1[i].name);
    }
    for (int i = 0; i < kFixedList2; ++i) {
        m_list2[i].id = kList2FirstId + 10 * i;
        CopyTextCut(m_list2[i].name, sizeof m_list2[i].name, LanguageLine(kList2FirstLine + i));
        ConvertTextInPlace(m_list2[i].name);
    }
    m_researchValue = m_researchKept = 0;
    m_currentResearch = CurrentResearch{};
    m_notesKind = 0;
    m_notesLines = -1;
    m_warKind = 0;
    m_warCount = 0;
    for (War& w : m_wars) w = War{};
    m_warNotice[0] = 0;
}

// ---- counts and rules ----------------------------------------------------------------------

int COrgWnd::MemberCount() const { return CountListed(m_members); }
int COrgWnd::ApplicantCount() const { return CountListed(m_applicants); }
int COrgWnd::WarCount() const { return CountListed(m_wars); }

int COrgWnd::PostRank(const char* title) {
    if (BeginsWith(title, Shown(487), 4)) return 99;
    if (BeginsWith(title, LanguageLine(852), 6)) return 80;
    for (int line : {858, 861, 859, 860, 862})
        if (BeginsWith(title, LanguageLine(line), 8)) return 70;
    if (BeginsWith(title, LanguageLine(854), 4)) return 60;
    if (BeginsWith(title, LanguageLine(853), 4)) return 50;
    if (BeginsWith(title, Shown(507), 4)) return 1;
    return 0;
}

// Finds the skill by its exact name, since the research ids are not compared with the group ids
// here. A missing skill window, a null or empty name and an unknown skill all give -1, which
// callers must keep apart from a real level.
int COrgWnd::HeroSkillLevel(const char* name) {
    CSkillWnd* skills = item_links::SkillWindow(false);
    if (!skills || !name || !name[0]) return -1;
    for (const SkillGroup& g : skills->m_skillGroups)
        if (g.id != 0 && std::strcmp(g.name, name) == 0) return g.level;
    return -1;
}

// The landed cost functions carry each other's names: the experience cost of the window is the
// table's first value (or the 5893 formula), which SkillUpgradeSilver computes, and the cash
// cost is what SkillUpgradeExp computes.
int64_t COrgWnd::ExperienceCost(int level) const { return SkillUpgradeSilver(level, m_learnMode, m_learnList); }
int64_t COrgWnd::CashCost(int level) const { return SkillUpgradeExp(level, m_learnMode, m_learnList); }

void COrgWnd::UpdateLearnButton() {
    CImageButton* learn = m_buttonList[kLearn];
    // With no valid row selected there is no skill to price, so the button keeps its present
    // state.
    if (!learn || m_selected1 < 0 || m_selected1 >= kResearchSlots || m_list1[m_selected1].id == 0) return;
    const int level = HeroSkillLevel(m_list1[m_selected1].name);
    if (level < 0) return;
    // Without a hero both amounts count as 0, so the button can only be enabled for a skill that
    // costs nothing.
    const int64_t experience = g_hero ? int64_t(g_hero->m_experience) : 0;
    const int64_t cash = g_hero ? int64_t(g_hero->m_money) : 0;
    // Both costs must be covered, and having exactly the cost is enough. The amounts are compared
    // as 64-bit values, the type the cost functions return.
    learn->SetEnabled(experience >= ExperienceCost(level) && cash >= CashCost(level));
}

// ---- record 149 ----------------------------------------------------------------------------

void COrgWnd::OnOrgMessage(const CRecordReader& data) {
    // Read as a signed byte, so 0xFF arrives as -1, the sub-type that hides the window. Sub-types
    // 10, 20, 30, 40, 41, 50 and 60 choose a page and open it; the others change data without
    // opening this window, or go to Route.
    const int sub = data.I8(0);
    switch (sub) {
        case -1:
            Show(false);
            // The person window gets the record only if it already exists; unlike Route, this case
            // does not create it.
            if (g_winGame && g_winGame->m_personWnd) g_winGame->m_personWnd->SetOrgMembers(data);
            break;
        case 10:
            OpenHeader(data, 6);
            // The header brings no rows. They follow one by one in sub-type 11, so the old list
            // must be emptied first or its members would be sorted in with the new ones.
            for (Member& m : m_members) m = Member{};
            m_selectedMember = m_selectedApplicant = -1;
            m_memberTop = m_applicantTop = 0;
            m_membersView = 1;
            m_page = kMembersPage;
            Open();
            break;
        case 11: OnMember(data); break;
        case 12: OnMemberDetails(data); break;
        case 13: OnMemberRemoved(data.I32(1)); break;
        case 20:
            OpenHeader(data, 6);
            // Only the applicants are emptied, because sub-type 21 fills this list by appending.
            // The member records stay as they are.
            for (Applicant& a : m_applicants) a = Applicant{};
            // A row chosen in the last list would name whoever comes there in this one.
            m_selectedApplicant = -1;
            m_membersView = 0;
            m_page = kMembersPage;
            Open();
            break;
        case 21: OnApplicant(data); break;
        case 22: OnApplicantDetails(data); break;
        case 23: OnApplicantRemoved(data.I32(1)); break;
        case 30: OnResearchPage(data); break;
        case 31: OnResearchItem(data); break;
        case 32: OnCurrentResearch(data); break;
        // No research is running any more: id 0 makes IsCurrentResearch false for every row,
        // whatever the text holds.
        case 33:
            m_currentResearch.id = 0;
            m_currentResearch.level = -1;
            m_currentResearch.text[0] = 0;
            break;
        case 40:
        // The sub-type gives the note kind: 40 is kind 0 and 41 is kind 1.
        case 41: OnNotesPage(data, sub - 40); break;
        case 50:
            m_npcId = data.I32(1);
            m_ownRank = ClampRank(data.I8(5));
            if (m_notesEdit) m_notesEdit->m_readOnly = m_ownRank < 8;
            // Byte 6 holds the war kind here, which moves the name to offset 7. The kind has to be
            // stored before the sub-type 51 records come, as OnWarEntry uses it to choose between
            // a list and a single entry.
            m_warKind = data.I8(6);
            CopyConverted(data, 7, 12, m_orgName);
            m_page = kWarPage;
            Open();
            break;
        case 51: OnWarEntry(data); break;
        case 52: SetWarNotice(data); break;
        case 60:
            m_npcId = data.I32(1);
            m_savingsTotal = data.I32(5);
            // The record carries only the total. The ranking is computed from the member records
            // already held, so it lists nobody if no member list has been received.
            BuildRanking();
            m_page = kSavingsPage;
            Open();
            break;
        // Changes the total alone; the ranking and the page shown stay as they are.
        case 61: m_savingsTotal = data.I32(1); break;
        case 62: OnOwnSavings(data.I32(1)); break;
        case 14:
        case 53:
        case 54:
        case 70:
        case 71:
        case 80:
        case 81:
        case 91:
        case 92:
        case 93:
        case 94:
        case 95:
        case 96: Route(data); break;
        case 97: m_demise = data.I32(1); break;
        case 100: m_tabsEnabled = 1; break;
        case 101: m_tabsEnabled = 0; break;
        default: break;
    }
}

// The sub-types for the other windows: each window is made in its slot when missing and gets
// the whole payload.
void COrgWnd::Route(const CRecordReader& data) {
    CWinGame* game = g_winGame;
    if (!game) return;
    switch (data.I8(0)) {
        case 14:
        case 70:
        case 71:
            if (COrgStateWnd* w = dispatch::Ensure(game->m_orgStateWnd)) w->OnOrgMessage(data);
            break;
        case 53:
            if (CLookOrgWnd* w = dispatch::Ensure(game->m_lookOrgWnd)) w->OnOrgMessage(data);
            break;
        case 54:
            if (CLookOrgListWnd* w = dispatch::Ensure(game->m_lookOrgListWnd)) w->OnOrgMessage(data);
            break;
        // Of the sub-types OnOrgMessage sends here, 80, 81 and 91 to 96 end in this branch.
        default:
            if (CPersonWnd* w = dispatch::Ensure(game->m_personWnd)) w->SetOrgMembers(data);
            break;
    }
}

// LayoutPage works for the page in m_page, so a handler sets m_page and its data before it calls
// this, and the layout is done before the window is shown.
void COrgWnd::Open() {
    LayoutPage();
    Show(true);
}

// Header A (10, 20) and the same start of the others: NPC id, own rank, and the name at
// `nameOffset`.
void COrgWnd::OpenHeader(const CRecordReader& data, int nameOffset) {
    m_npcId = data.I32(1);
    m_ownRank = ClampRank(data.I8(5));
    // Ranks 8 and 9 may edit the notes; every lower rank gets a read-only editor. The test uses
    // the clamped rank, so m_ownRank must be set first.
    if (m_notesEdit) m_notesEdit->m_readOnly = m_ownRank < 8;
    CopyConverted(data, size_t(nameOffset), 12, m_orgName);
}

// Builds the whole record first, then either replaces the row with the same id or inserts it at
// its sorted place. The list therefore stays in order as records arrive one at a time, without a
// separate sort.
void COrgWnd::OnMember(const CRecordReader& data) {
    Member m;
    m.id = data.I32(1);
    m.joinTime = data.I32(5);
    m.online = data.U8(9);
    m.savings = data.I32(10);
    m.contribution = data.I32(14);
    m.level = data.U8(18);
    CopyField(data, 19, 12, m.name);
    // The blanks are trimmed from the raw bytes before the conversion, which is why the name is
    // not read with CopyConverted as the title is.
    TrimTrailingBlanks(m.name);
    ConvertTextInPlace(m.name);
    CopyConverted(data, 31, 19, m.title);
    // Needs the finished title, so it comes after the conversion.
    m.postRank = PostRank(m.title);

    // Sent again: replaced where it stands.
    for (Member& listed : m_members)
        if (listed.id != 0 && listed.id == m.id) {
            // No row is added, so the count, the selection and the scroll range need no change.
            listed = m;
            return;
        }
    // Looks for the first row the new member goes before: higher post first, then online before
    // offline, then the earlier join time. Take rows of post 99, 70 and 50, and a new online
    // member of post 70 who joined before the listed online 70. Row 0 is passed, row 1 matches,
    // and the old rows 1 and 2 move down. A free row always matches, which appends. If the list is
    // full and no row matches, the member is not stored.
    for (int i = 0; i < kMembers; ++i) {
        const Member& listed = m_members[i];
        bool before = listed.id == 0;
        if (!before) {
            if (m.postRank != listed.postRank) {
                before = m.postRank > listed.postRank;
            } else if (m.online != listed.online) {
                before = m.online > listed.online;
            } else {
                before = m.joinTime <= listed.joinTime;
            }
        }
        if (!before) continue;
        // Runs from the end towards i so that each record is copied before it is overwritten. In a
        // full list the last record drops out.
        for (int k = kMembers - 1; k > i; --k) m_members[k] = m_members[k - 1];
        m_members[i] = m;
        // The selection stays with its member, who moved down a row (or off the full list).
        if (m_selectedMember >= i) m_selectedMember = m_selectedMember + 1 < kMembers ? m_selectedMember + 1 : -1;
        break;
    }
    UpdateScrollRange(1);
}

void COrgWnd::OnMemberDetails(const CRecordReader& data) {
    MemberDetails d;
    d.id = data.I32(1);
    d.flag = data.I8(5);
    d.kept = data.I32(6);
    d.secondDate = data.I32(10);
    CopyConverted(data, 14, 8, d.text);
    // The details record has no join time or level, so both are taken from the member's row. If
    // the id is not listed they stay 0.
    for (const Member& m : m_members)
        if (m.id != 0 && m.id == d.id) {
            d.joinTime = m.joinTime;
            d.level = m.level;
            break;
        }
    m_memberDetails = d;
}

void COrgWnd::OnMemberRemoved(int32_t id) {
    // The selection is passed by address so that it can be adjusted along with the rows. The
    // details block is emptied whichever member was removed.
    RemoveListed(m_members, id, &m_selectedMember);
    m_memberDetails = MemberDetails{};
}

void COrgWnd::OnApplicant(const CRecordReader& data) {
    // Applicants are kept in order of arrival, each in the first free slot. When all 30 slots are
    // in use the record is dropped.
    for (Applicant& a : m_applicants) {
        if (a.id != 0) continue;
        a.id = data.I32(1);
        a.level = data.I16(5);
        CopyConverted(data, 7, 19, a.name);
        break;
    }
    UpdateScrollRange(2);
    // The applicants' own bar: one position for each row the list runs past the seven shown, so
    // that every applicant can be scrolled into view.
    if (m_bars[kApplicantBar]) m_bars[kApplicantBar]->SetCount(ApplicantCount() - (kVisibleApplicants - 1));
}

void COrgWnd::OnApplicantDetails(const CRecordReader& data) {
    ApplicantDetails d;
    d.id = data.I32(1);
    d.flag = data.I8(5);
    d.kept = data.I32(6);
    d.applyTime = data.I32(10);
    CopyField(data, 14, 8, d.text);
    m_applicantDetails = d;
}

void COrgWnd::OnApplicantRemoved(int32_t id) {
    RemoveListed(m_applicants, id, &m_selectedApplicant);
    m_applicantDetails = ApplicantDetails{};
}

// Header B: the research page.
void COrgWnd::OnResearchPage(const CRecordReader& data) {
    m_npcId = data.I32(1);
    m_ownRank = ClampRank(data.I8(5));
    if (m_notesEdit) m_notesEdit->m_readOnly = m_ownRank < 8;
    m_researchValue = data.I16(6);
    m_researchKept = data.I16(8);
    if (m_researchBox) {
        // Sixteen bytes are ample, as the longest 16-bit value, -32768, takes six characters and a
        // NUL.
        char value[16];
        std::snprintf(value, sizeof value, "%d", int(m_researchValue));
        m_researchBox->SetText(value);
    }
    CopyConverted(data, 10, 12, m_orgName);
    // Ids and names stay, because the slots are found by id when the sub-type 31 records bring the
    // levels and points again. List 2 is not touched.
    for (ResearchItem& item : m_list1) {
        item.desc[0] = 0;
        item.level = 0;
        item.points = 0;
    }
    m_currentResearch = CurrentResearch{};
    m_page = kResearchPage;
    Open();
}

// Stores one item's level, points and name in list 1. The slot with the same id is preferred, so
// an item sent again overwrites its earlier values.
void COrgWnd::OnResearchItem(const CRecordReader& data) {
    const int32_t id = data.I32(1);
    ResearchItem* slot = nullptr;
    for (int i = 0; i < kFixedList1 && !slot; ++i)
        if (m_list1[i].id == id) slot = &m_list1[i];
    for (int i = 0; i < kFixedList1 && !slot; ++i)
        if (m_list1[i].id == 0) slot = &m_list1[i];
    if (!slot) return;
    slot->level = data.I16(5);
    slot->points = data.I32(9);
    // The name from the record replaces the one from the language line. HeroSkillLevel and
    // IsCurrentResearch compare this text exactly, so it also decides the Learn button and which
    // row is marked as current.
    CopyConverted(data, 13, 199, slot->name);
}

void COrgWnd::OnCurrentResearch(const CRecordReader& data) {
    // The record carries only the low 16 bits of the id (the research ids start at 560010): the
    // list-1 item with those bits gives the whole id and its level.
    const uint16_t low = data.U16(1);
    m_currentResearch.id = low;
    // For example, 560010 is 8 * 65536 + 35722, so the record carries 35722 and the search
    // restores 560010. The level is the one the item holds now, so the item's sub-type 31 record
    // has to come first; after OnResearchPage the level is 0 until then.
    for (const ResearchItem& item : m_list1)
        if (item.id != 0 && (uint32_t(item.id) & 0xFFFFu) == low) {
            m_currentResearch.id = item.id;
            m_currentResearch.level = item.level;
            break;
        }
    CopyConverted(data, 3, 199, m_currentResearch.text);
}

// Header C: the notes page with the text of note `kind`.
void COrgWnd::OnNotesPage(const CRecordReader& data, int kind) {
    m_npcId = data.I32(1);
    m_ownRank = ClampRank(data.I8(5));
    m_notesKind = kind;
    if (m_notesEdit) {
        m_notesEdit->m_readOnly = m_ownRank < 8;
        char text[CMultiLineEdit::kTextSize] = {};
        data.CopyText(6, text);
        // The old note is removed before the new one is set, so switching between the two notes
        // does not mix their texts.
        m_notesEdit->Clear();
        m_notesEdit->SetText(text);
        // The caret and the view start at the top.
        m_notesEdit->m_caret = 0;
        m_notesEdit->m_currentLine = 0;
        m_notesEdit->m_firstVisible = 0;
    }
    m_page = kNotesPage;
    Open();
}

void COrgWnd::OnWarEntry(const CRecordReader& data) {
    War entry;
    entry.id = data.I32(1);
    entry.value = data.I32(5);
    CopyConverted(data, 9, 12, entry.first);
    CopyConverted(data, 21, 12, entry.second);
    // Both names are cut before the duplicate test below, which compares the first name with names
    // stored in the same cut form.
    CutAtBlank(entry.first);
    CutAtBlank(entry.second);
    // Kind 0 collects a list, and an entry whose first name is already among the counted ones is
    // skipped. m_warCount is the next index to write and is held at 49, so the write stays inside
    // the 50 slots; once it stands there, a new entry takes the last slot.
    if (m_warKind == 0) {
        if (m_warCount < 0 || m_warCount >= kWars) m_warCount = kWars - 1;
        bool listed = false;
        for (int i = 0; i < m_warCount && !listed; ++i) listed = std::strcmp(m_wars[i].first, entry.first) == 0;
        if (!listed) {
            m_wars[m_warCount] = entry;
            if (++m_warCount >= kWars) m_warCount = kWars - 1;
        }
    } else if (m_warKind == 1) {
        // Kind 1 shows a single war. Clearing every id frees the rows of an earlier list, so that
        // WarCount stops after row 0, which is also selected.
        for (War& w : m_wars) w.id = 0;
        m_selectedWar = 0;
        m_wars[0] = entry;
    }
    UpdateScrollRange(4);
}

// The notice keeps at most 254 bytes, cut at a character boundary.
void COrgWnd::SetWarNotice(const CRecordReader& data) {
    char text[1024] = {};
    data.CopyText(1, text);
    CopyTextCut(m_warNotice, sizeof m_warNotice, text);
    if (m_noticeBox) {
        m_noticeBox->Clear();
        // The box is filled from the stored copy, so it shows the same cut text that m_warNotice
        // keeps.
        m_noticeBox->AddText(m_warNotice);
        m_noticeBox->ScrollToTop();
    }
}

void COrgWnd::OnOwnSavings(int32_t savings) {
    // Without a hero the id is 0, which no listed member has, so no savings change. The ranking is
    // rebuilt in either case.
    const int32_t hero = g_heroCharacter ? g_heroCharacter->id : 0;
    for (Member& m : m_members)
        if (m.id != 0 && m.id == hero) {
            m.savings = savings;
            break;
        }
    BuildRanking();
}

// ---- savings ranking -----------------------------------------------------------------------

void COrgWnd::BuildRanking() {
    // Picks the largest remaining savings again and again, marking each chosen row in `ranked`,
    // until 50 slots are filled or no one with savings is left. It stores row indices rather than
    // ids, so the result is valid only for the present order of m_members.
    for (Member& m : m_members) m.ranked = 0;
    for (int32_t& r : m_ranking) r = -1;
    m_rankingCount = 0;
    while (m_rankingCount < kRankingSlots) {
        int best = -1;
        for (int i = 0; i < kMembers; ++i) {
            const Member& m = m_members[i];
            if (m.id <= 0 || m.savings <= 0 || m.ranked) continue;
            // The strict comparison leaves equal savings in row order: 300, 500 and 300 give the
            // rows 1, 0, 2.
            if (best < 0 || m.savings > m_members[best].savings) best = i;
        }
        if (best < 0) break;
        m_ranking[m_rankingCount++] = best;
        m_members[best].ranked = 1;
    }
    FillRanking();
}

void COrgWnd::FillRanking() {
    if (m_rankingBox) m_rankingBox->Clear();
    CScrollBar* bar = m_bars[kRankingBar];
    int lines = 0;
    for (int slot = 0; slot < kRankingSlots && lines < kRankingSlots; ++slot) {
        const int index = m_ranking[slot];
        // The ranked slots are filled from the front without gaps, so the first -1 ends the text.
        if (index < 0 || index >= kMembers) break;
        const Member& m = m_members[index];
        if (m.savings == 0) break;
        char name[sizeof m.name];
        // Works on a copy, because CutAtBlank writes into the text and the member's own name must
        // stay whole.
        std::memcpy(name, m.name, sizeof name);
        CutAtBlank(name);
        char line[160];
        std::snprintf(line, sizeof line, "%s %s %d %s", name, Shown(kRankingNameLine), int(m.savings), Shown(kCashLine));
        ++lines;
        if (bar) bar->SetCount(lines);
        if (m_rankingBox) m_rankingBox->AddText(line);
    }
    if (m_rankingBox) m_rankingBox->ScrollToLine(0);
    // Fewer than 12 lines fit the box without scrolling, so the bar goes back to 0. This also
    // clears the count of an earlier, longer ranking when no line was added.
    if (bar && lines < kFullRanking) bar->SetCount(0);
}

// ---- skill descriptions and scroll ranges --------------------------------------------------

void COrgWnd::SetSkillText(int32_t id, const char* text) {
    if (!text) text = "";
    // Writes the text to the first slot with this id and stops at the first free slot. A list
    // without the id is left unchanged, so the same call can be made for both lists.
    auto store = [&](ResearchItem* list) {
        for (int i = 0; i < kResearchSlots && list[i].id != 0; ++i) {
            if (list[i].id != id) continue;
            CopyTextCut(list[i].desc, sizeof list[i].desc, text);
            ConvertTextInPlace(list[i].desc);
            return;
        }
    };
    store(m_list1);
    // Runs for each description, even one whose id is in neither list. It reads the selected
    // item's name and the hero's level, experience and cash, not the text just stored.
    UpdateLearnButton();
    store(m_list2);
}

void COrgWnd::UpdateScrollRange(int kind) {
    switch (kind) {
        case 1:
            // Eleven rows are visible, so n members have n - 11 + 1 top positions. With 25 members
            // the count is 15, and the last position, 14, shows rows 14 to 24.
            if (m_bars[kMemberBar]) m_bars[kMemberBar]->SetCount(MemberCount() - 10);
            break;
        case 2:
            if (m_learnList == 1) {
                if (m_bars[kList1Bar]) m_bars[kList1Bar]->SetCount(10);
            } else if (m_bars[kList2Bar]) {
                // Nine list-2 rows with four visible have 9 - 4 + 1 = 6 top positions. The 10 for
                // the list-1 bar comes from its 13 rows in the same way.
                m_bars[kList2Bar]->SetCount(6);
            }
            break;
        case 3:
            // Both controls are needed, as the count comes from the editor's lines: 20 lines with
            // 8 visible give 13 top positions.
            if (m_bars[kNotesBar] && m_notesEdit)
                m_bars[kNotesBar]->SetCount(m_notesEdit->m_lineCount - m_notesEdit->m_visibleLines + 1);
            break;
        case 4:
            if (m_bars[kWarBar]) m_bars[kWarBar]->SetCount(WarCount() - 10);
            break;
        default: break;
    }
}
