// The element-tree scene of the UI demo: a list box with columns, a selected, a hovered and a
// cut row and its scroll bar; a tree view with expanded branches and a selected node; a grid
// list; a slider; a spinner; and an open combo box. Drawn once headless and written to a PNG:
//   uidemo --scene tree OUT.png
// A game folder is generated into a temporary folder for the pictures. The program fails when a
// control drew nothing inside its rectangle.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/list_box.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/tree_view.h"
#include "client/ui/ui_compound.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "platform/engine/shapes.h"
#include "tools/uidemo/scene_folder.h"

namespace {

struct Area {
    const char* name;
    int x, y, w, h;
};

// Whether anything was drawn inside a rectangle of the canvas.
bool Covered(const WCanvas& canvas, const Area& a) {
    for (int y = a.y; y < a.y + a.h && y < canvas.GetH(); ++y)
        for (int x = a.x; x < a.x + a.w && x < canvas.GetW(); ++x)
            if (canvas.GetCover(x, y)) return true;
    return false;
}

class Host : public CWidget {
public:
    Host() : CWidget(0, 0, 800, 600) {}
    int OnScroll(int position, int) {
        if (list) list->SetTopRow(position);
        return 1;
    }
    CListBox* list = nullptr;
};

int DrawScene(const char* out) {
    WFile::OpenDataFile("menu/share.dat");
    Host host;
    WCanvas canvas(800, 600);

    // The list: three columns, the first left, the second right, the third centred.
    CListBox list(&host, 20, 50, 230, 160, nullptr, 0);
    host.list = &list;
    list.SetColumnCount(3);
    list.SetColumnWidth(0, 110);
    list.SetColumnWidth(1, 60);
    list.SetColumnWidth(2, 60);
    list.SetColumnAlign(kAlignRight, 1);
    list.SetColumnAlign(kAlignCentre, 2);
    static const char* const kNames[] = {"Ashwood bow", "Iron helm", "A very long item name indeed",
                                         "\xB3\xA4\xBD\xA3", "Healing draught", "\x1bRRed escape",
                                         "Lantern", "Rope", "Map of the coast", "Signet ring",
                                         "Salt", "Wool cloak", "Whetstone", "Flute"};
    int row = 0;
    for (const char* name : kNames) {
        list.AddRow(name);
        list.SetCell(std::to_string(10 * (row + 1)).c_str(), row, 1);
        list.SetCell(row % 2 ? "yes" : "no", row, 2);
        ++row;
    }
    list.SetRowColor(4, 0x80FF80);
    list.ClickRow(0, LPARAM(30 | (50 + 16 + 4) << 16));          // select row 1
    list.HoverRow(0, LPARAM(30 | (50 + 3 * 16 + 4) << 16));      // hover row 3
    CScrollBar bar(&host, 252, 50, 10, 160, "menu/share/scroll.tca", kScrollVertical, nullptr);
    bar.SetChangeCallback(HostMethod<Host, &Host::OnScroll>, 0);
    bar.SetCount(list.GetRowCount() - list.GetVisibleRows() + 1);
    bar.SetPosition(0);

    // The tree: two branches open, one node selected.
    CTreeView tree(&host, 290, 50, 200, 160, "menu/share/scroll.tca", nullptr, 0);
    tree.SetIcons("menu/share/addsub.tca");
    CTreeNode* quests = new CTreeNode("Quests");
    CTreeNode* done = new CTreeNode("Finished");
    tree.AddNode(nullptr, quests);
    tree.AddNode(nullptr, done);
    static const char* const kQuests[] = {"The lost lantern", "Wolves at the mill", "A letter home"};
    for (const char* q : kQuests) {
        auto* node = new CTreeNode(q);
        node->SetColor(0xE0E0A0);
        tree.AddNode(quests, node);
    }
    auto* steps = tree.FindByName("Wolves at the mill");
    for (const char* s : {"Talk to the miller", "Hunt three wolves"}) {
        auto* node = new CTreeNode(s);
        node->SetColor(0xA0C0E0);
        tree.AddNode(steps, node);
    }
    tree.AddNode(done, new CTreeNode("First steps"));
    quests->SetColor(0xFFFFFF);
    done->SetColor(0xFFFFFF);
    quests->SetExpanded(true);
    steps->SetExpanded(true);
    tree.Relayout();
    tree.SetSelected(tree.FindByName("Hunt three wolves"));

    // A grid of four cells a row, one cell selected.
    CGridList grid(&host, 530, 50, 240, 100, 4, 4, 2);
    for (int i = 0; i < 10; ++i) grid.AddRow(("slot " + std::to_string(i + 1)).c_str());
    grid.ClickRow(0, LPARAM((530 + 60 + 10) | (50 + 18 + 4) << 16));

    // A slider, a spinner and an open combo box.
    CSlider slider(&host, 20, 260, 230, 24, true);
    slider.SetThumb("menu/share/scroll2.tca");
    slider.SetMax(9);
    slider.SetValue(6);
    CUiSpinner spinner(&host, 290, 260, 90, 24, nullptr, 1, 0, 99, "menu/share/addsub.tca", "menu/share/addsub.tca",
                       GetListFont());
    spinner.SetEditText("42");
    spinner.CommitText(true);
    CUiComboBox combo(&host, 530, 260, 160, 24, "menu/share/close.tca", "menu/share/newbutton.tca", nullptr,
                      "menu/share/scroll.tca", nullptr, 0);
    for (const char* c : {"Everyone", "Team", "Guild", "Private"}) combo.AddItem(c);
    combo.SetText("Team");
    combo.List()->SetHeight(80);
    combo.ShowList(true);

    list.Render(canvas);
    bar.Render(canvas);
    tree.Render(canvas);
    grid.Render(canvas);
    slider.Draw(canvas);
    spinner.Render(canvas);
    combo.Render(canvas);

    // Frames around the controls, drawn after them so they stay behind.
    const Area areas[] = {{"list", 20, 50, 230, 160},   {"scroll bar", 252, 50, 10, 160},
                          {"tree", 290, 50, 200, 160},  {"grid", 530, 50, 240, 100},
                          {"slider", 20, 260, 230, 24}, {"spinner", 290, 260, 90, 24},
                          {"combo", 530, 260, 160, 24}};
    int code = 0;
    for (const Area& a : areas)
        if (!Covered(canvas, a)) {
            std::fprintf(stderr, "uidemo: the %s drew nothing\n", a.name);
            code = 1;
        }
    for (const Area& a : areas) {
        WBox back(a.w + 8, a.h + 8, RgbTo565(0x202838));
        canvas.SetPos(a.x - 4, a.y - 4).Draw(back);
    }
    canvas.Clear(RgbTo565(0x3A4250));
    if (!WriteCanvasPng(canvas, out)) {
        std::fprintf(stderr, "uidemo: cannot write %s\n", out);
        code = 1;
    }
    return code;
}

}  // namespace

int RunTreeScene(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: uidemo --scene tree OUT.png\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[3]).string();
    return RunInGameFolder("", [&] {
        const int code = DrawScene(out.c_str());
        DeleteListBoxFont();
        return code;
    });
}
