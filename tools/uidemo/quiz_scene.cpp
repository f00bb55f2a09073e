// The quiz scene of the UI demo: the quiz window over a generated game folder, fed the records
// of a test-server scenario (question 5 with the correct answer at C, the help switches, a
// two-player ranking and a right verdict with its score), with answer C clicked before the
// verdict and the marker beside it, drawn once into a PNG:
//   uidemo --scene quiz OUT.png --scenario tools/testserver/scenarios/quiz.scenario [--check]
// --check verifies that the question, the answers, the marker and the ranking were drawn.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/quest/intelligence_question_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/game_area.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kCanvasW = 800 + 2 * kGameAreaOriginX;
constexpr int kCanvasH = 600 + 2 * kGameAreaOriginY;
constexpr int kBackground = 0x2A3240;

class SceneText : public CMainWindowText {
public:
    explicit SceneText(WCanvas& canvas) { SetTextCanvas(&canvas); }
};

bool HasColour(const WCanvas& canvas, int x0, int y0, int w, int h, int colour) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (canvas.GetCover(x, y) && canvas.GetPixel(x, y) == RgbTo565(uint32_t(colour))) return true;
    return false;
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    WCanvas canvas(kCanvasW, kCanvasH);
    SceneText text(canvas);
    if (!text.m_fonts.Create()) {
        std::fprintf(stderr, "uidemo: the fonts could not be made\n");
        text.m_fonts.Destroy();
        return 1;
    }
    SetMainWindowText(&text);
    LoadLanguageText("LanguageData.dat");
    bool ok = true;
    {
        clock_facade::ManualClock clock(50000);
        RandSeed(1);
        CIntelligenceQuestionWnd w(nullptr, 0, 0, 0, 0);
        for (const std::vector<uint8_t>& r : ScenarioRecords(scenario)) {
            const CRecordReader record = CRecordReader::Record(r.data(), r.size());
            if (record.Type() != 169 || record.U8(2) != 27) continue;
            if (record.U8(3) == 2) {
                // The verdict answers a choice: answer C, clicked 12 seconds in.
                clock.Advance(12000);
                const int cx = w.m_x + 150, cy = w.m_y + CIntelligenceQuestionWnd::kRowTop[2] + 9;
                w.OnLButtonDown(0, LPARAM(cx | (cy << 16)));
            }
            w.OnMessage(record);
        }
        clock.Advance(1500);
        const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
        w.SetX(ox + 150);
        w.SetY(oy + 100);
        text.DrawLargeText(ox + 20, oy + 20, "The quiz window", 0xFFFFFF, 0, true);
        w.Draw(canvas);
        ok &= w.m_chosenRow == 3;
        ok &= HasColour(canvas, w.m_x + 50, w.m_y + 70, 275, 40, 0xFFFF00);                  // question
        ok &= HasColour(canvas, w.m_x + 80, w.m_y + 196, 150, 16, 0x00FF00);                 // chosen C
        ok &= HasColour(canvas, w.m_x + 80, w.m_y + 140, 150, 16, 0x00FFFF);                 // A
        ok &= HasColour(canvas, w.m_x + 350, w.m_y + 82, 100, 30, 0xE0FFFF);                 // ranking
    }
    canvas.Clear(RgbTo565(kBackground));
    const bool written = WriteCanvasPng(canvas, out);
    SetMainWindowText(nullptr);
    text.m_fonts.Destroy();
    if (!written) {
        std::fprintf(stderr, "uidemo: cannot write %s\n", out);
        return 1;
    }
    if (check && !ok) {
        std::fprintf(stderr, "uidemo: the quiz window did not draw what it must\n");
        return 1;
    }
    return 0;
}

}  // namespace

int RunQuizScene(int argc, char** argv) {
    ScenarioSceneArgs args;
    if (!ParseScenarioSceneArgs(argc, argv, "quiz", &args)) return 2;
    return RunInGameFolder("", [&] { return DrawScene(args.out.c_str(), args.scenario, args.check); });
}
