#pragma once
// A private chat window: the conversation with one other player (the partner) in a message
// view, a multi-line input box whose text goes out as a "mail" line, the stored history with
// this partner on demand, and buttons to befriend the partner, invite them into a team, switch
// the auto-reply window and open the emote picker. It can shrink to a small bar that blinks
// while a new message waits.
//
// The game screen lists the chat windows in m_privateChats (one or more per partner, any number
// in all). Closing one closes every window of its partner: they leave the list and the open
// window stack at once and are destroyed by DestroyClosedChats, which the game screen runs at
// the start of every frame and when it goes, so a window is never freed while its own click or
// key is still being handled.
//
// The buttons act on the top-most chat window of the open-window stack, which is the one that
// was clicked: a click raises its window first.
#include <cstdint>
#include <vector>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CImageButton;
class CMultiLineEdit;
class CScrollBar;
class CTextBox;

class CChatWnd : public CGameWindow {
public:
    static constexpr int kButtons = 10;
    static constexpr int kNameSize = 13;          // 12 bytes of the partner's name and a NUL
    static constexpr int kSendBytes = 256;        // of the input text that a "mail" line takes
    // The ten buttons, in the order of m_allButtons.
    enum Button : int {
        kAddFriend, kAutoReply, kTeam, kEmote, kMinimise, kHistory, kCloseText, kSend, kRestore, kClose
    };
    // Where the close button sits in the two forms.
    static constexpr int kCloseFullX = 210, kCloseFullY = 18, kCloseMinX = 126, kCloseMinY = 2;
    // Views and scroll bars, relative to the window.
    static constexpr int kMessageX = 16, kMessageY = 62, kMessageW = 210, kMessageH = 125;
    static constexpr int kInputX = 16, kInputY = 238, kInputW = 205, kInputH = 66;
    static constexpr int kHistoryW = 210, kHistoryH = 130;
    // Language lines of the captions and tooltips.
    static constexpr int kLineClose = 19, kLineAutoReply = 34, kLineHistory = 95, kLineSend = 96;
    static constexpr int kLineTeam = 186, kLineAddFriend = 841, kLineMinimise = 903, kLineRestore = 904;

    CChatWnd(void* instance, int x, int y, int width, int height);
    ~CChatWnd() override;

    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Centred, full form, no partner, history hidden, views and input empty, bars at 0.
    int Reset(int value) override;

    // The text of an arriving message when this window is open and talks with `id`: it goes
    // to the message and history views and the answer is true.
    bool AddIncoming(int32_t id, const char* name, const char* text);
    // Only for the partner: the text and a line break into the view; its bar follows.
    void AddToMessages(int32_t id, const char* name, const char* text);
    void AddToHistory(int32_t id, const char* name, const char* text);
    // The input bar follows the input box's lines.
    void ScrollInputToEnd();
    void Minimise();
    void Restore();
    // Shows the stored history with this partner under the window, or hides it.
    void ShowHistory(bool on);
    // Sends the top-most chat window's input as a "mail" line and shows it as the player's own.
    static void SendPrivateChatLine();

    // The top-most open chat window of the game screen (null when none).
    static CChatWnd* TopMost();

    int32_t m_partnerId = 0;
    char m_partnerName[kNameSize] = {};
    uint8_t m_fullForm = 1;
    uint8_t m_newMail = 0;
    uint8_t m_historyShown = 0;
    CTextBox* m_messageView = nullptr;
    CMultiLineEdit* m_input = nullptr;
    CTextBox* m_historyView = nullptr;
    CScrollBar* m_messageBar = nullptr;
    CScrollBar* m_inputBar = nullptr;
    CScrollBar* m_historyBar = nullptr;
    CPicture m_historyBack;
    CPicture m_minimisedBack;
    CAnimation m_newMailBlink;
    CPicture m_trackUp, m_trackMid, m_trackDown;
    CImageButton* m_allButtons[kButtons] = {};   // owned; m_buttons holds the current form's list

protected:
    void OnShow(bool open) override;

private:
    void UseButtonList(bool full);
    void SizeToForm();
    // The view's bar: count and position the view's lines - visible lines + 1, at least 1.
    static void FollowView(CScrollBar* bar, const CTextBox* view);
    // Only for the partner: the text and a line break into the view, whose bar follows.
    void AddToView(CTextBox* view, CScrollBar* bar, int32_t id, const char* text);
    void DrawTrack(WCanvas& canvas, int x, int y, int pieces);
    bool InFullForm() const { return m_fullForm != 0; }
};

// Opens a private chat for a partner the friend panel does not handle: the top-most open window
// with that partner is shown (and restored when minimised), else a new window is made, listed in
// the game screen's m_privateChats and shown. `created` tells which.
CChatWnd* OpenPrivateChat(int32_t partnerId, const char* name, bool* created = nullptr);
// The auto-reply window (made on first use) opens when closed and closes when open.
void ToggleAutoReplyWnd();
// The top-most open chat window with the partner (only a minimised one when asked), or null.
CChatWnd* FindOpenPrivateChat(int32_t partnerId, bool minimisedOnly = false);
// Takes every chat window of the partner out of the game screen's list and its open-window
// stack (through the game screen's RemovePrivateChat); they are destroyed by the next
// DestroyClosedChats.
void RemovePartnerChats(int32_t partnerId);
// After a character was typed into an input box: the open chat window that owns it scrolls its
// input to the end.
void ScrollChatInputToEnd(const CMultiLineEdit* edit);
// Destroys the chat windows that closed since the last call.
void DestroyClosedChats();
// Destroys every chat window of the list (the game screen's, when it goes) and every closed one.
void DestroyAllChats(std::vector<CChatWnd*>& chats);
