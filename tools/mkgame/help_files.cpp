#include "tools/mkgame/help_files.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace mkgame {

std::vector<uint8_t> Complemented(const std::string& text) {
    std::vector<uint8_t> out(text.begin(), text.end());
    for (uint8_t& b : out) b = uint8_t(~b);
    return out;
}

std::string Gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) return utf8;
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    while (left > 0) {
        char* o = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &in, &left, &o, &room);
        out.append(buffer, size_t(o - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            // A character GBK lacks (or a broken sequence): one "?" for it, then on.
            out += '?';
            ++in, --left;
            while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) ++in, --left;
        }
    }
    iconv_close(cd);
    return out;
}

namespace {

// The outline: a root, folders and pages, nested three deep and with more rows than the tree
// shows at once when every folder is open. Every topic has a page of its own: a folder shows its
// description, a page topic its numbered page. A folder takes the number of the numbered page
// listed before it on its level (and would show that page), so on each level the folders come
// before the pages. Every title fits its row of the 106-pixel tree at its depth. The pages are
// plain English; one of them shows double-byte text, as a chat in Chinese reads.
const char* const kOutline =
    "Tovarin Help\r\n"
    "\tGetting started\r\n"
    "\t\t#Walking(0010)\r\n"
    "\t\t#Talking(0011)\r\n"
    "\t\t#Next steps(0014)\r\n"
    "\tFighting\r\n"
    "\t\tAdvanced\r\n"
    "\t\t\t#Combos(0015)\r\n"
    "\t\t\t#Pet fights(0016)\r\n"
    "\t\t#Fight(0012)\r\n"
    "\t\t#Skills(0013)\r\n"
    "\tTravel\r\n"
    "\t\t#World map(0017)\r\n"
    "\t\t#Gatekeepers(0018)\r\n"
    "\tMore topics\r\n"
    "\t\t#Trading(0030)\r\n"
    "\t\t#Crafting(0031)\r\n"
    "\t\t#Pets(0032)\r\n"
    "\t\t#Friends(0033)\r\n"
    "\t\t#Teams(0034)\r\n"
    "\t\t#Mail(0035)\r\n"
    "\t\t#Settings(0036)\r\n"
    "\t\t#Chinese(0037)\r\n"
    "\t#Quests(0023)\r\n"
    "\t#Tasks(0024)\r\n";

const char* const kDescriptions =
    "#Tovarin Help\r\n"
    "Welcome to the help book. Open a folder on the left to read about the game.\r\n"
    "#Getting started\r\n"
    "The first steps of a new hero: walking, talking and finding your way.\r\n"
    "#Fighting\r\n"
    "How battles work, and how to win them.\r\n"
    "#Advanced\r\n"
    "For heroes who know the basics: skills in a row, and pets at your side.\r\n"
    "#Travel\r\n"
    "Finding your way across the world.\r\n"
    "#More topics\r\n"
    "Everything else: trade, crafts, pets, friends, teams, mail and settings.\r\n";

// One page a topic: its title line, then its text.
const char* const kPages[][2] = {
    {"help/0010.dat",
     "Walking\r\n"
     "Click the ground where you want to go: your hero walks there around what stands in the way.\r\n"
     "Hold the left button down and your hero follows the pointer.\r\n"
     "The small map in the top right corner shows where you are; M opens the world map.\r\n"},
    {"help/0011.dat",
     "Talking\r\n"
     "Click a person to talk to them; their answers show in a window with choices to click.\r\n"
     "Press Enter to write in the chat line, and Enter again to send what you wrote.\r\n"
     "The tabs under the chat list show one channel each.\r\n"},
    {"help/0014.dat",
     "Next steps\r\n"
     "Talk to the people near you: some of them have quests for you, others sell goods.\r\n"
     "Open your bag with E and your attributes with W.\r\n"
     "When you are ready, read about fighting in the next folder.\r\n"},
    {"help/0015.dat",
     "Combos\r\n"
     "Some skills go well one after another: a strike that stuns, then a heavy blow.\r\n"
     "Put them side by side on the hot-key row and press their keys in turn.\r\n"},
    {"help/0016.dat",
     "Pet fights\r\n"
     "R opens your pets. Call one out there and it fights beside you.\r\n"
     "It attacks what you attack, and its own bar shows its health.\r\n"},
    {"help/0017.dat",
     "World map\r\n"
     "M opens the world map. Point at a region to see its name, click it to see its maps.\r\n"
     "Esc goes back to the overview of all regions.\r\n"},
    {"help/0018.dat",
     "Gatekeepers\r\n"
     "Gatekeepers send you to far towns for a fee. Talk to one and pick a place on the travel map.\r\n"},
    {"help/0030.dat",
     "Trading\r\n"
     "Click Mira beside you and ask to see her goods. Pick one, set the count and press OK to buy.\r\n"},
    {"help/0031.dat",
     "Crafting\r\n"
     "Crafters turn herbs and ores into potions and gear. Ask them what they can make.\r\n"},
    {"help/0032.dat",
     "Pets\r\n"
     "Pets follow you, learn skills and grow with you. R shows your pets.\r\n"},
    {"help/0033.dat",
     "Friends\r\n"
     "F opens your friend list. Add a player to chat with them wherever they are.\r\n"},
    {"help/0034.dat",
     "Teams\r\n"
     "T, or the TEAM button, turns the pointer into a team invitation: click a player to ask them "
     "into your team. T again puts the invitation away.\r\n"
     "A team shares the spoils of its fights.\r\n"},
    {"help/0035.dat",
     "Mail\r\n"
     "Letters from other players wait for you in your mail box.\r\n"},
    {"help/0036.dat",
     "Settings\r\n"
     "Y opens the system settings: the sound, the channels you see and full screen.\r\n"
     "Alt and Enter switch between the window and full screen.\r\n"},
    {"help/0037.dat",
     "Chinese\r\n"
     "The chat takes Chinese as well as English:\r\n"
     "点击怪物即可进行攻击，英雄会走到怪物身边不断攻击，直到一方倒下为止。\r\n"
     "任务由地图上标记的人物发布。\r\n"
     "A link shows in colour, in Chinese too: <#ff8000,[help\\0023]任务#> opens the quests page.\r\n"},
};

// Page 12: the fighting page, with a link to the skills page and a place on the Meadow to walk to.
const char* const kPageFight =
    "Fight\r\n"
    "Click a monster to attack it. Your hero walks up to it and strikes until one of you falls.\r\n"
    "Read about <#ff0000,[help\\0013]Skills#> next.\r\n"
    "Practise by <#00ff00,[(80, 35, 40)]the Meadow's gate#>.\r\n";

// Page 13: the skills page, long enough that its text scrolls.
std::string SkillsPage() {
    static const char* const kLines[] = {
        "V opens your skills, and P does too.",
        "Each skill has a level, a cost in mana and a cool-down time.",
        "The higher a skill's level, the stronger it works.",
        "Drag a skill onto the hot-key row to use it with a number key.",
        "A and Z turn the hot-key row's pages: four pages of ten keys.",
        "F5 to F8 make your hero sit, stand ready or strike.",
        "Teachers in the towns teach new skills. Talk to one and pick the skill from the list.",
        "The skill window's pages list class, aid and life skills.",
        "Class skills grow with your class; life skills with your crafts.",
        "Aid skills help your team: they heal, shield or speed your friends.",
        "Hover a skill to read what it does.",
        "Mana comes back slowly; a tonic from Mira fills it at once.",
        "Health comes back slowly too; a herb heals at once.",
        "Right-click a herb or a tonic in your bag to use it.",
        "Pets have skills of their own; R shows them.",
        "Points from new levels raise your attributes, not your skills.",
        "Practise on the small monsters near the towns first.",
    };
    std::string page = "Skills\r\n";
    for (const char* line : kLines) page += std::string(line) + "\r\n";
    page += "Back to <#00ffff,[help\\0012]the fight page#>.\r\n";
    return page;
}

const char* const kPageQuests =
    "Quests\r\n"
    "Quests are given by people marked on the map. Q opens the quest log, as the QUST button does.\r\n"
    "See also <#ff8000,[help\\0024]Tasks#>.\r\n";

const char* const kPageTasks =
    "Tasks\r\n"
    "Tasks are short jobs that can be repeated every day.\r\n"
    "Where to go: <#00ff00,[(80, 33, 36)]the first town#>.\r\n";

const char* const kHyperlinks =
    "#Fight\r\n"
    "help\\0012.dat\r\n"
    "#Quests\r\n"
    "help\\0023.dat\r\n";

}  // namespace

void AddHelpFiles(PackWriter& pack) {
    pack.Add("help/help.txt", Complemented(Gbk(kOutline)));
    pack.Add("help/desc.dat", Complemented(Gbk(kDescriptions)));
    pack.Add("help/0012.dat", Complemented(Gbk(kPageFight)));
    pack.Add("help/0013.dat", Complemented(Gbk(SkillsPage())));
    pack.Add("help/0023.dat", Complemented(Gbk(kPageQuests)));
    pack.Add("help/0024.dat", Complemented(Gbk(kPageTasks)));
    for (const auto& page : kPages) pack.Add(page[0], Complemented(Gbk(page[1])));
    pack.Add("help/hyperlink.dat", Complemented(kHyperlinks));
    // The friend panel's three pages and the chat window's page.
    const char* const social[][2] = {
        {"help/0025.dat", "Friends\r\nRight-click a friend to chat, invite or look them up.\r\n"},
        {"help/0026.dat", "Strangers\r\nPlayers who wrote to you and are not your friends.\r\n"},
        {"help/0027.dat", "Black list\r\nNobody on this list can write to you.\r\n"},
        {"help/0028.dat", "Private chat\r\nType below and press Send; the answer shows above.\r\n"},
    };
    for (const auto& page : social) pack.Add(page[0], Complemented(Gbk(page[1])));
}

namespace {

// The NPC finder's outlines: regions, the maps in them (Meadow is the map the demo server puts
// the hero on) and their entries, with and without a position "(map,x,y)" of 13 characters.
// "Guard" names 15 NPCs and 10 portals, more than a search lists.
std::string NpcOutline() {
    std::string text =
        "NPC list\r\n"
        "\tPlains\r\n"
        "\t\tMeadow\r\n"
        "\t\t\t#Smith(080,046,044)\r\n"
        "\t\t\t#Elder Wolfe(080,040,041)\r\n"
        "\t\t\t#Herbalist\r\n"
        "\t\t\t#Fisher(080,022,018)\r\n"
        "\t\tRiverside\r\n"
        "\t\t\t#Ferryman(080,030,033)\r\n"
        "\t\t\t#Miller\r\n"
        "\tMountains\r\n"
        "\t\tHighpass\r\n";
    char line[64];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(line, sizeof line, "\t\t\t#Guard %02d(080,%03d,%03d)\r\n", i, 12 + i, 20 + i);
        text += line;
    }
    text += "\t\tCold Lake\r\n\t\t\t#Hermit(080,044,045)\r\n";
    return text;
}

std::string PortalOutline() {
    std::string text =
        "Portals\r\n"
        "\tPlains\r\n"
        "\t\tMeadow\r\n"
        "\t\t\t#To Riverside(080,050,010)\r\n"
        "\t\t\t#To Highpass(080,024,043)\r\n"
        "\tMountains\r\n"
        "\t\tHighpass\r\n";
    char line[64];
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(line, sizeof line, "\t\t\t#Guard gate %d(080,%03d,%03d)\r\n", i, 30 + i, 10 + i);
        text += line;
    }
    return text;
}

}  // namespace

std::map<std::string, std::vector<uint8_t>> FinderFiles() {
    return {{"Find/npc.dat", Complemented(NpcOutline())}, {"Find/map.dat", Complemented(PortalOutline())}};
}

}  // namespace mkgame
