// The character select page: filling the slots from record 73, the click list, the requests
// and their lines, and the delete dialogue.
#include <string>

#include "client/login/login_conversation.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/ui/answer_wnd.h"
#include "client/ui/button.h"
#include "client/ui/edit_box.h"
#include "tests/client/login/login_fixture.h"

namespace {

void Put16(std::vector<uint8_t>& r, size_t at, int v) {
    r[at] = uint8_t(v);
    r[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& r, size_t at, int v) {
    for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Record 73 sub-type 11 (71 bytes) for a slot.
std::vector<uint8_t> Look(int slot, int id, const std::string& name, int look3 = 0) {
    std::vector<uint8_t> r(256, 0);
    r[0] = 71;
    r[1] = 73;
    r[2] = 11;
    r[3] = uint8_t(slot);
    Put32(r, 4, id);
    r[8] = 3;
    Put32(r, 9, 10010);
    Put16(r, 15, 4);       // hair look
    Put16(r, 17, 0xF800);  // colour of part 5: red
    Put16(r, 27, look3);
    Put16(r, 29, 0x001F);  // colour of part 9: blue
    std::string padded = name + std::string(12 - name.size(), ' ');
    std::memcpy(&r[53], padded.data(), 12);
    std::memcpy(&r[65], "text  ", 6);
    return r;
}

std::vector<uint8_t> Mark(int slot, int id, int mark) {
    std::vector<uint8_t> r(256, 0);
    r[0] = 12;
    r[1] = 73;
    r[2] = 12;
    r[3] = uint8_t(slot);
    Put32(r, 4, id);
    Put32(r, 8, mark);
    return r;
}

void Feed(const std::vector<uint8_t>& r) { OnLoginRecord(CRecordReader(r.data(), r.size())); }

class SelectPageTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        std::snprintf(g_clientVersion, sizeof g_clientVersion, "1.0.0.1");
        std::snprintf(g_winGame->m_accountName, sizeof g_winGame->m_accountName, "acct");
        for (int i = 0; i < 32; ++i) g_winGame->m_loginKey[i] = uint8_t(i);
    }
    CSelPersonWnd* Page() { return g_selPersonWnd; }
};

TEST_F(SelectPageTest, LookRecordsFillSlotsAndTheClickList) {
    Feed(Look(2, 41, "Hero", 2002));
    CSelPersonWnd* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsOpen());
    EXPECT_STREQ(page->m_previews[1].charname, "Hero");  // the blanks of the record are cut
    EXPECT_STREQ(page->m_slotTexts[1], "text");
    // Headwear 2002 is hair look 1007 in the headwear's colour, and no headwear.
    EXPECT_EQ(page->m_previews[1].hair, 1007);
    EXPECT_EQ(*LookMember(&page->m_previews[1], 3), 0);
    EXPECT_EQ(page->m_previews[1].m_partColours[5], 0x0000F8);
    EXPECT_EQ(page->m_previews[1].is_trans, 130);
    EXPECT_EQ(page->m_previews[1].cur_dir, 7);
    EXPECT_EQ(page->m_previews[1].m_previewMode, 1);
    EXPECT_EQ(page->m_clickCount, 2 * 1 + 5);

    // An id of 0 changes nothing.
    Feed(Look(4, 0, "Nobody"));
    EXPECT_FALSE(page->SlotOccupied(3));
    for (int slot = 1; slot <= 6; ++slot) Feed(Look(slot, 40 + slot, "P" + std::to_string(slot)));
    EXPECT_EQ(page->m_clickCount, 2 * 6 + 5);
    EXPECT_EQ(page->m_createButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->FindFreeSlot(), -1);
}

TEST_F(SelectPageTest, AnAccountWithoutCharactersOpensTheCreationPage) {
    for (int i = 0; i < 6; ++i) Feed(Look(i + 1, 0, ""));
    ASSERT_NE(g_newLoginWnd, nullptr);
    EXPECT_TRUE(g_newLoginWnd->IsOpen());
    EXPECT_EQ(g_newLoginWnd->m_slot, 1);
    EXPECT_FALSE(Page()->IsOpen());
}

TEST_F(SelectPageTest, EnterRequestSendsTheSlotOnTheKey) {
    Feed(Look(3, 55, "Hero"));
    CSelPersonWnd* page = Page();
    page->SelectSlot(1);  // empty: nothing to enter
    EXPECT_EQ(page->m_enterButton->m_state, kButtonDisabled);
    page->SelectSlot(2);
    EXPECT_EQ(page->m_enterButton->m_state, kButtonNormal);
    CSelPersonWnd::OnEnterGame();
    EXPECT_EQ(page->m_busy, 1);
    EXPECT_EQ(CursorMode(), 49);
    EXPECT_EQ(page->OnChar(13, 0), 1);  // a pending request ignores Enter
    std::vector<uint8_t> key(256, 0);
    key[0] = 41;
    key[1] = 73;
    key[2] = 1;
    Feed(key);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("LOGIN 1.0.0.1 acct ", 0), 0u);
    EXPECT_EQ(m_sent[0].substr(m_sent[0].size() - 4), " 3\r\n");

    // The launcher modes carry their own credentials.
    m_sent.clear();
    g_mainWindow->m_loginMode = 2;
    std::snprintf(g_launcherToken, sizeof g_launcherToken, "tok");
    page->SendLogin();
    EXPECT_EQ(m_sent, std::vector<std::string>{"LOGIN2 1.0.0.1 tok 3\r\n"});

    // The starting hot keys that follow a creation go to the character just made only: entering
    // another one (the page opens on slot 1 after the creation) keeps that one's keys.
    struct Case {
        int createdSlot;  // the creation page's slot; 0: no creation page
        int pendingAfter;
    };
    for (const Case c : {Case{3, 1}, Case{2, 0}, Case{0, 0}}) {
        delete g_newLoginWnd;
        g_newLoginWnd = nullptr;
        if (c.createdSlot) {
            g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
            g_newLoginWnd->m_slot = c.createdSlot;
        }
        g_winGame->m_createPending = 1;
        page->SendLogin();
        EXPECT_EQ(g_winGame->m_createPending, c.pendingAfter) << c.createdSlot;
    }
}

// After a creation the page comes up on the character just made, in whichever slot, also when
// the records of the slots before it come first; Enter enters with it. A later list (here a
// new login's) opens on the first slot again.
TEST_F(SelectPageTest, TheCharacterJustMadeIsSelectedAndEnterEntersWithIt) {
    std::vector<uint8_t> key(256, 0);
    key[0] = 41;
    key[1] = 73;
    key[2] = 1;
    const auto list = [](bool withNewOne) {
        for (int slot = 1; slot <= 6; ++slot)
            Feed(Look(slot, slot == 1 ? 61 : slot == 2 && withNewOne ? 62 : 0, slot == 1 ? "Elder" : "Hero"));
    };
    list(false);
    CSelPersonWnd* page = Page();
    ASSERT_EQ(page->m_selected, 0);
    CSelPersonWnd::OnCreate();
    ASSERT_TRUE(g_newLoginWnd && g_newLoginWnd->IsOpen());
    ASSERT_EQ(g_newLoginWnd->m_slot, 2);
    g_newLoginWnd->m_nameEdit.SetText("Hero");
    CNewLoginWnd::OnCreateButton();
    ASSERT_EQ(g_newLoginWnd->m_busy, 1);
    list(true);   // the server's answer: the list with the new character
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(page->m_selected, 1);
    EXPECT_EQ(page->m_enterButton->m_state, kButtonNormal);
    m_sent.clear();
    g_mainWindow->OnChar(13, 0);
    ASSERT_EQ(page->m_busy, 1);
    Feed(key);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].substr(m_sent[0].size() - 4), " 2\r\n") << m_sent[0];
    EXPECT_EQ(g_winGame->m_createPending, 1);   // its starting hot keys follow
    // Back at the page later (the connection failed), the list opens on the first slot.
    page->EndRequest();
    page->Show(false);
    list(true);
    EXPECT_EQ(page->m_selected, 0);
}

TEST_F(SelectPageTest, DeleteDialogueAndMarks) {
    Feed(Look(1, 61, "Hero"));
    CSelPersonWnd* page = Page();
    page->SelectSlot(0);
    CSelPersonWnd::OnDeleteButton();
    ASSERT_NE(g_winGame->m_answerWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_answerWnd->IsOpen());
    EXPECT_STREQ(g_winGame->m_answerWnd->m_prompt, LanguageLine(739));
    EXPECT_EQ(g_winGame->m_answerWnd->m_edit->m_limit, 20);
    page->AskDelete("Villain");
    EXPECT_EQ(Notice(), LanguageLine(737));
    EXPECT_FALSE(g_winGame->m_answerWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_talkWnd, nullptr);
    g_winGame->m_answerWnd->m_open = 1;
    page->AskDelete("Hero");
    ASSERT_NE(g_winGame->m_talkWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_talkWnd->IsOpen());
    // The question's two answers carry the page's own command lines.
    ASSERT_EQ(g_winGame->m_talkWnd->m_optionCount, 2);
    EXPECT_STREQ(g_winGame->m_talkWnd->m_optionLines[0], "\x1b" "DELETE");
    EXPECT_STREQ(g_winGame->m_talkWnd->m_optionLines[1], "\x1b" "CLOSE");
    EXPECT_EQ(page->m_deleteId, 61);

    // The mark: the slot can be neither entered nor deleted; undo takes the delete button's place.
    g_winGame->m_talkWnd->m_open = 0;
    Feed(Mark(1, 61, 2000000000));
    page->SelectSlot(0);
    EXPECT_EQ(page->m_enterButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->m_clickList[2 * 1 + 3], page->m_action3Button);
    EXPECT_EQ(page->OnChar(13, 0), 0);

    // The final delete: the line, then an empty slot and no selection.
    CSelPersonWnd::OnSlotAction2();
    EXPECT_EQ(page->m_deleteType2, 1);
    page->SendDeleteUser(2);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("DELETE_USER 1.0.0.1 acct ", 0), 0u);
    EXPECT_EQ(m_sent[0].substr(m_sent[0].size() - 7), " 61 2\r\n");
    EXPECT_FALSE(page->SlotOccupied(0));
    EXPECT_EQ(page->m_selected, -1);
    // A look record clears the delete flags.
    Feed(Look(2, 62, "Other"));
    EXPECT_EQ(page->m_deleteType2, 0);
}

// A mark arrives after the look that selected its slot (as the server sends a list, and as it
// answers a delete): the selected marked character can no longer be entered or deleted again.
TEST_F(SelectPageTest, AMarkForTheSelectedSlotTakesItsEnterAndDeleteAway) {
    Feed(Look(1, 61, "Hero"));
    CSelPersonWnd* page = Page();
    ASSERT_EQ(page->m_selected, 0);
    EXPECT_NE(page->m_enterButton->m_state, kButtonDisabled);
    Feed(Mark(1, 61, 1000));
    EXPECT_EQ(page->m_enterButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->m_deleteButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->m_clickList[2 * 1 + 3], page->m_action3Button);
    EXPECT_EQ(page->OnChar(13, 0), 0);
    // The mark taken back: enter and delete again.
    Feed(Mark(1, 61, 0));
    EXPECT_NE(page->m_enterButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->m_clickList[2 * 1 + 3], page->m_deleteButton);
}

// The server answers a mark, or the undo of one, with the slot's look and its mark, each of
// which shows the page again: the character the player acted on stays selected, with the undo
// and the final delete for a mark, with enter and delete again after the undo.
TEST_F(SelectPageTest, TheAnswerToAMarkKeepsTheMarkedCharacterSelected) {
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        Feed(Look(1, 61, "Hero"));
        Feed(Look(2, 62, "Second"));
        Feed(Look(3, 63, "Third"));
        CSelPersonWnd* page = Page();
        const int index = slot - 1, id = 60 + slot;
        page->SelectSlot(index);
        CSelPersonWnd::ConfirmDelete();
        page->SendDeleteUser(1);
        EXPECT_EQ(page->m_selected, -1);
        Feed(Look(slot, id, slot == 2 ? "Second" : "Third"));
        Feed(Mark(slot, id, 1000));
        EXPECT_FALSE(page->Waiting());
        EXPECT_EQ(page->m_selected, index);
        EXPECT_EQ(page->m_enterButton->m_state, kButtonDisabled);
        EXPECT_EQ(page->m_clickList[2 * 3 + 3], page->m_action3Button);

        CSelPersonWnd::OnSlotAction3();
        page->SendDeleteUser(3);
        Feed(Look(slot, id, slot == 2 ? "Second" : "Third"));
        Feed(Mark(slot, id, 0));
        EXPECT_EQ(page->m_selected, index);
        EXPECT_NE(page->m_enterButton->m_state, kButtonDisabled);
        EXPECT_EQ(page->m_clickList[2 * 3 + 3], page->m_deleteButton);
    }
}

// Esc closes the borrowed window of the delete dialogue that is up, the name prompt or the
// question, and nothing is sent; Enter then enters the game with the selected character.
TEST_F(SelectPageTest, EscClosesTheDeleteDialogueAndEnterWorksAgain) {
    Feed(Look(1, 61, "Hero"));
    CSelPersonWnd* page = Page();
    page->SelectSlot(0);
    CSelPersonWnd::OnDeleteButton();
    ASSERT_TRUE(g_winGame->m_answerWnd->IsOpen());
    EXPECT_EQ(page->OnChar(13, 0), 1);  // the prompt takes Enter while it is up
    EXPECT_EQ(page->m_busy, 0);
    page->OnKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(g_winGame->m_answerWnd->IsOpen());

    CSelPersonWnd::OnDeleteButton();
    page->AskDelete("Hero");
    ASSERT_TRUE(g_winGame->m_talkWnd->IsOpen());
    page->OnKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(g_winGame->m_talkWnd->IsOpen());
    EXPECT_EQ(page->m_deleteType1, 0);

    page->OnChar(13, 0);
    EXPECT_EQ(page->m_busy, 1);
    EXPECT_TRUE(m_sent.empty());
}

// A request that ends without its answer gives the page back as its selection allows: the
// undo of a mark leaves the marked character selected with the undo button and no enter; the
// final delete, whose line emptied the slot, leaves nothing selected.
TEST_F(SelectPageTest, AnEndedRequestGivesTheButtonsBackAsTheSelectionAllows) {
    Feed(Look(1, 61, "Hero"));
    Feed(Mark(1, 61, 1000));
    CSelPersonWnd* page = Page();
    page->SelectSlot(0);
    CSelPersonWnd::OnSlotAction3();
    page->SendDeleteUser(3);
    Feed(Mark(1, 61, 1000));  // the server did not take the undo
    ASSERT_TRUE(page->Waiting());
    page->EndRequest();
    EXPECT_FALSE(page->Waiting());
    EXPECT_NE(CursorMode(), 49);
    EXPECT_EQ(page->m_selected, 0);
    EXPECT_EQ(page->m_enterButton->m_state, kButtonDisabled);
    EXPECT_EQ(page->m_clickList[2 * 1 + 3], page->m_action3Button);

    CSelPersonWnd::OnSlotAction2();
    page->SendDeleteUser(2);
    page->EndRequest();
    EXPECT_FALSE(page->Waiting());
    EXPECT_FALSE(page->SlotOccupied(0));
    EXPECT_EQ(page->m_selected, -1);
    EXPECT_EQ(page->OnChar(13, 0), 1);  // nothing selected: Enter does nothing
    EXPECT_FALSE(page->Waiting());
}

}  // namespace
