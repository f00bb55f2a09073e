// The input scene of the UI demo: a popup menu with a hovered item and a submenu arrow, the chat
// input line holding a player link, a multi-line text area, the answer window asking for a
// count with its unit product, and the input count window, drawn once into a PNG:
//   uidemo --scene input OUT.png [--check]
// A game folder is generated into a temporary folder first. --check verifies a few pixels that
// each control must have drawn.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/ui/answer_wnd.h"
#include "client/ui/chat_edit.h"
#include "client/ui/edit_box.h"
#include "client/ui/font_cache.h"
#include "client/ui/game_area.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x2A3240;

class MenuOwner : public CWidget {
public:
    MenuOwner() : CWidget(0, 0, 800, 600) {}
    void OnItem(int) {}
};

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    SceneCanvas::Text& text = scene.text;
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    bool ok = true;
    {
        text.DrawLargeText(ox + 20, oy + 8, "Menus, input lines and dialogs", 0xFFFFFF, 0, true);

        MenuOwner owner;
        CPopupMenu menu(&owner, 1);
        menu.Clear();
        const char* items[] = {"Private chat", "Invite to team", "Add as friend", "More"};
        for (int i = 0; i < 4; ++i) {
            menu.m_callbacks[menu.m_count] = PopupMethod<MenuOwner, &MenuOwner::OnItem>();
            menu.m_args[menu.m_count] = i;
            menu.AddItem(items[i], i == 3 ? 1 : 0);
        }
        menu.OpenAt(40, 60);
        menu.OnMouseMove(&owner, 60 | (60 + 18 + 6) << 16);
        menu.Draw(canvas);
        ok &= HasColour(canvas, ox + 40 + menu.m_width - 6, oy + 60 + 18 + 6, 3, 6, 0x0000FF);

        CChatEdit chat(nullptr, 99, 570, 254, 16);
        chat.m_focused = 1;
        chat.InsertText("hello ");
        chat.InsertText("\t+65280,Ann=1234\t-");
        chat.InsertText(" see you");
        chat.DrawAt(canvas, ox, oy);
        ok &= HasColour(canvas, ox + 99, oy + 570, 254, 16, 0x00FF00);

        CMultiLineEdit area(nullptr, 300, 50, 200, 80);
        area.m_textColour = 0xFFE080;
        area.SetText("A text area of the client.^NIts lines wrap by pixel width and keep a shadow.");
        area.DrawAt(canvas, ox, oy);
        ok &= HasColour(canvas, ox + 300, oy + 50, 200, 80, 0xFFE080);

        CAnswerWnd answer(nullptr, 0, 0, 0, 0);
        std::string payload("\x02", 1);
        const int32_t values[2] = {99, 25};
        payload.append(reinterpret_cast<const char*>(values), sizeof values);
        payload += "Buy how many?\x1b" "buy %s";
        answer.OnPromptMessage(CRecordReader(reinterpret_cast<const uint8_t*>(payload.data()), payload.size() + 1));
        answer.m_edit->SetText("4");
        answer.SetX(60);
        answer.SetY(250);
        answer.DrawAt(canvas, ox, oy);
        ok &= HasColour(canvas, ox + 60 + 20, oy + 250 + 28, 120, 14, 0xFFFFFF);

        CInputCountWnd count(nullptr, 0, 0, 0, 0);
        count.SetMax(50);
        count.SetValue(20);
        count.Show(true);
        count.SetX(520);
        count.SetY(300);
        count.DrawAt(canvas, ox, oy);
        ok &= HasColour(canvas, ox + 520, oy + 300, count.m_width, count.m_height, 0xFFFFFF);
    }
    return scene.Finish(out, kBackground, check, ok, "a control");
}

}  // namespace

int RunInputScene(int argc, char** argv) { return RunPlainScene(argc, argv, "input", DrawScene); }
