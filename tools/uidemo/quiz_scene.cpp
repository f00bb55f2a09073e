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
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x2A3240;

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    SceneCanvas::Text& text = scene.text;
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
    return scene.Finish(out, kBackground, check, ok, "the quiz window");
}

}  // namespace

int RunQuizScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "quiz", DrawScene); }
