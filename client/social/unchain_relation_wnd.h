#pragma once
// The window that ends a master-and-apprentice relation (record 169 sub-types 9 and 10): the
// hero's master and up to eleven apprentices; one button leaves the master, the other dismisses
// the selected apprentice.
#include <cstddef>
#include <cstdint>

#include "client/social/master_sys_wnds.h"
#include "platform/engine/bitmap.h"

class CRecordReader;
class CScrollBar;
class CWinGame;

class CUnchainRelationWnd : public CMasterSysWindow {
public:
    static constexpr int kRows = 11;
    static constexpr int kVisibleRows = 6;
    static constexpr int kRowHeight = 16;
    static constexpr int kNameBytes = 20;
    // Where the apprentice list text begins in record 169/10.
    static constexpr size_t kListAt = 31;
    // The list area, window coordinates (edges included).
    static constexpr int kListLeft = 31, kListRight = 189, kListTop = 100, kListBottom = 199;

    struct Row {
        int32_t id = 0;   // 0: an empty row
        char name[kNameBytes] = {};
    };

    CUnchainRelationWnd(void* instance, int x, int y, int width, int height);
    ~CUnchainRelationWnd() override;

    void Show(bool open) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // The whole record from byte 0: sub-type 9 opens (flag not 0) or closes, 10 fills.
    void OnData(CWinGame* game, const CRecordReader& record);
    // Reads the apprentice list text of a 169/10 from byte 31 to the record's end into `rows`
    // (emptied first): an id line, then a name line of which at most 19 bytes are kept, for at
    // most eleven rows. The first id line that is not a number ends the list. Returns the rows
    // read.
    static int ReadApprentices(const CRecordReader& record, Row (&rows)[kRows]);
    // The scroll bar moved.
    void Scrolled(int position);
    void DissolveMaster();
    void DissolveApprentice();

    Row m_rows[kRows];
    int32_t m_firstValue = 0;
    int32_t m_masterId = 0;
    char m_masterName[kNameBytes] = {};
    int32_t m_selected = -1;
    int32_t m_topRow = 0;
    int32_t m_scrollRange = 1;   // leading non-empty rows - 5; the bar takes what it can show
    WBitmap m_selectionBar;
    CScrollBar* m_bar = nullptr;
    CImageButton* m_dissolveMaster = nullptr;
    CImageButton* m_dissolveApprentice = nullptr;

protected:
    void DrawTexts(WCanvas& canvas) override;

private:
    void SetScrollRange(int range);
};
