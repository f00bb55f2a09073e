// The demo's help book in the real program: H opens it, and the player opens every folder and
// every topic in turn. Each shows a page of its own, and a link reaches the page or the place it
// names. The pictures of the road are kept in the build folder (help_road/) for a person to look
// at.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"

namespace {

class HelpRoad : public PlayerRoad {
protected:
    static std::string Picture(const std::string& name) { return KeptPicture("help_road", name); }
    static std::string Shot(const std::string& name) { return "p8 shot " + Picture(name + ".png") + "\n"; }
};

// The window stands centred at (205, 100): its tree's rows from (226, 156), 17 pixels apart; its
// page text in the view at (358, 179), 201 x 305.
constexpr int kRowX = 266, kFirstRowY = 164, kRowPitch = 17;
constexpr int kTextLeft = 358, kTextTop = 179, kTextRight = 558, kTextBottom = 483;

std::string ClickRow(int row) {
    const std::string at = std::to_string(kRowX) + " " + std::to_string(kFirstRowY + kRowPitch * (row - 1));
    return "p4 move " + at + "\np4 click left " + at + "\n";
}

// The topics in the order the player opens them: the tree's row clicked, and the name of the
// picture taken then. Folders open when clicked (their rows come below them) and are closed
// again once their topics have been read, so that the tree never needs its scroll bar.
struct Step {
    int row;
    const char* name;  // null: a folder closing, no picture
};
const std::vector<Step> kSteps = {
    {1, "root"},
    {2, "getting_started"}, {3, "walking"}, {4, "talking"}, {5, "next_steps"}, {2, nullptr},
    {3, "fighting"}, {4, "advanced"}, {5, "combos"}, {6, "pet_fights"}, {7, "fight"}, {8, "skills"}, {4, nullptr},
    {3, nullptr},
    {4, "travel"}, {5, "world_map"}, {6, "gatekeepers"}, {4, nullptr},
    {5, "more_topics"}, {6, "trading"}, {7, "crafting"}, {8, "pets"}, {9, "friends"}, {10, "teams"}, {11, "mail"},
    {12, "settings"}, {13, "chinese"}, {5, nullptr},
    {6, "quests"}, {7, "tasks"},
};

// Whether two pictures show the same page: the same pixels all over the text view.
bool SamePage(const ::Shot& a, const ::Shot& b) {
    return a.Changed(b, kTextLeft, kTextTop, kTextRight + 1, kTextBottom + 1) == 0;
}

// Every topic and folder of the demo's help, opened in turn: each shows a page (white text in
// the view) that no other topic shows. Then the links: the quests page's "Tasks" opens the same
// page as the tree's Tasks, the fight page's red link the skills page as the tree shows it, from
// its first line (and a click on its text leaves it as it was), the fight page's green link to
// the Meadow's gate walks the hero there, and the tasks page's green link to "the first town"
// (33, 36) walks the hero on to it.
TEST_F(HelpRoad, EveryTopicOpensAPageOfItsOwnAndItsLinksLeadSomewhere) {
    // Every walk line is answered with the cell it ends on, so that the road can wait for it.
    m_scenario.insert(m_scenario.find("\ndemo ") + 1, "walkanswers\n");
    const std::string log = PlayDemoWorld([&](const std::string& serverLog) {
        std::string script = LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 600 510\n"
            "p10 key H\n";
        for (const Step& s : kSteps) {
            script += ClickRow(s.row) + (s.name ? Shot(s.name) : "");
            // The long skills page: a click on its text (no link there) leaves it where it stands.
            if (s.name && std::string(s.name) == "skills")
                script += "p4 move 556 481\np4 click left 556 481\np4 move 600 510\n" + Shot("skills_clicked");
        }
        // The quests page again, its link to the tasks page (orange, on its sixth line); then
        // the fight page again (Fighting's second row) and its green link to the gate (on its
        // sixth line).
        script += ClickRow(6) + Shot("quests_again") +
                  "p4 move 430 272\np4 click left 430 272\np4 move 600 510\n" + Shot("tasks_by_link") +
                  ClickRow(3) + ClickRow(5) + Shot("fight_again") +
                  // Its red link to the skills page (on its fourth line), and back to it.
                  "p4 move 443 255\np4 click left 443 255\np4 move 600 510\n" + Shot("skills_by_link") + ClickRow(5) +
                  "p4 move 480 272\np4 click left 480 272\n"
                  "+0 until " + serverLog + " line: go2 \n"
                  "+0 until " + serverLog + " demo: walk ends at 35,40\n" +
                  // Once there: Tasks, the tree's tenth row now that Fighting is open, and its
                  // link (on its fourth line).
                  ClickRow(10) + Shot("tasks_again") +
                  "p4 move 470 238\np4 click left 470 238\n"
                  "+0 until " + serverLog + " demo: walk ends at 33,36\n"
                  "p10 key H\n"
                  "p10 quit\n";
        return script;
    });
    std::vector<std::string> names;
    std::vector<std::unique_ptr<::Shot>> pages;
    for (const Step& s : kSteps)
        if (s.name) {
            names.push_back(s.name);
            pages.push_back(std::make_unique<::Shot>(Picture(names.back() + ".png")));
            ASSERT_TRUE(pages.back()->Valid()) << s.name;
            EXPECT_GT(pages.back()->Light(kTextLeft, kTextTop, kTextRight + 1, kTextBottom + 1), 100)
                << s.name << ": no page text";
        }
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t j = i + 1; j < pages.size(); ++j)
            EXPECT_FALSE(SamePage(*pages[i], *pages[j])) << names[i] << " and " << names[j] << " show the same page";

    // The links: "Tasks" leads to the page the tree's Tasks shows; the gate's link walks.
    const ::Shot quests(Picture("quests.png")), questsAgain(Picture("quests_again.png")),
        linked(Picture("tasks_by_link.png")), tasks(Picture("tasks.png")), fight(Picture("fight.png")),
        fightAgain(Picture("fight_again.png")), tasksAgain(Picture("tasks_again.png"));
    for (const ::Shot* s : {&quests, &questsAgain, &linked, &tasks, &fight, &fightAgain, &tasksAgain}) ASSERT_TRUE(s->Valid());
    EXPECT_TRUE(SamePage(quests, questsAgain));
    EXPECT_TRUE(SamePage(linked, tasks));
    EXPECT_TRUE(SamePage(tasks, tasksAgain));
    EXPECT_TRUE(SamePage(fight, fightAgain));
    const ::Shot skills(Picture("skills.png")), skillsClicked(Picture("skills_clicked.png"));
    ASSERT_TRUE(skillsClicked.Valid());
    EXPECT_TRUE(SamePage(skills, skillsClicked)) << "a click on the page's text scrolled it";
    // The long page opened from the tree shows its first line, as when a link opens it.
    const ::Shot skillsByLink(Picture("skills_by_link.png"));
    ASSERT_TRUE(skillsByLink.Valid());
    EXPECT_TRUE(SamePage(skills, skillsByLink)) << "the tree opened the skills page past its first line";
    auto colourNear = [](const ::Shot& s, int x, int y, uint32_t rgb) {
        int n = 0;
        for (int yy = y - 8; yy <= y + 8; ++yy)
            for (int xx = x - 40; xx <= x + 40; ++xx) {
                const uint32_t p = s.Pixel(xx, yy);
                bool near = true;
                for (int shift : {0, 8, 16}) near = near && std::abs(int(p >> shift & 255) - int(rgb >> shift & 255)) <= 40;
                n += near;
            }
        return n;
    };
    EXPECT_GT(colourNear(quests, 430, 272, 0xFF8000), 20) << "the Tasks link is not where the road clicks";
    EXPECT_GT(colourNear(fight, 480, 272, 0x00FF00), 20) << "the gate's link is not where the road clicks";
    EXPECT_GT(colourNear(tasks, 470, 238, 0x00FF00), 20) << "the first town's link is not where the road clicks";
    // The hero walks towards the gate (35, 40), west of the entry cell (40, 41).
    const std::vector<std::string> walks = SentLines(log, "go2 ");
    ASSERT_FALSE(walks.empty()) << log;
    EXPECT_EQ(walks.front().rfind("go2 40,41 5", 0), 0u) << walks.front();
    // The first town's link walked the hero onto its cell (a place off the drawn ground would
    // be refused, and no walk would end there).
    EXPECT_NE(log.find("demo: walk ends at 33,36"), std::string::npos) << log;
}

}  // namespace
