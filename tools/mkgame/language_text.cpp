#include "tools/mkgame/language_text.h"

#include <map>

namespace mkgame {

namespace {

// Texts by line number. Lines used as formats carry exactly the conversions their callers
// pass (noted beside them).
const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = {
        // Connection status.
        {0, "Connected to the server."},
        {1, "Cannot connect to the server. Please try again later."},
        {2, "The server refused the connection."},
        {3, "You have been disconnected from the server."},
        {4, "The connection was closed."},
        {5, "Network error."},
        {6, "The server is busy. Please try again later."},
        {7, "The server closed the connection."},
        {8, "The connection has ended."},
        {9, "%d records were skipped."},  // %d: skip count
        {11, "Repairing costs %d gold. Repair now?"},  // %d: price
        {12, "Too many states to show."},
        {13, "Shop"},
        {18, "Cancel"},
        {19, "Close"},
        // A map link followed (%c: the escape byte before the colour letter).
        {43, "%cGWalking to the marked place."},
        // The help book: the HUD button's tooltip, the quest window's help titles, the title
        // of a missing page.
        {225, "Help (H)"},
        {709, "Quest help"},
        {710, "Task help"},
        {892, "Help"},
        {20, "Your text contains words that are not allowed."},
        // Private chats and the friend panel: the chat window's tooltips and captions, the
        // black-list notices, the sender name of system mail.
        {34, "Auto reply"},
        {95, "History"},
        {96, "Send"},
        {186, "Invite to team"},
        {191, "You cannot black-list yourself."},
        {192, "This player is already on your black list."},
        {193, "This player is on your black list already."},
        {281, "System"},
        {841, "Add friend"},
        {903, "Minimise"},
        {904, "Restore"},
        {958, "This player is on your black list."},
        // The bag window.
        {59, "Gold"},
        {62, "You do not have enough money."},
        {64, "Cash"},
        {65, "Silver"},
        {147, "%c%s%c is used up."},  // %c %s %c: ESC, item name, ESC
        {324, "A single piece cannot be split."},
        {327, "Extension bag"},
        {893, "Split"},
        // The NPC shop: tabs, the pet buy button and the store query, the labels of the picked
        // goods and the total, the pet labels, the price units, the overflow notice and the two
        // web-page buttons (the sign shop's name is line 13; 59, 64 and 65 are the bag's too).
        {51, "Goods"},
        {52, "Pets"},
        {53, "Buy pet"},
        {54, "Ask the stable"},
        {55, "Name"},
        {56, "Count"},
        {57, "Price"},
        {58, "Total"},
        {60, "Pet"},
        {61, "Price"},
        {63, "Coins"},
        {66, "That is more than you can pay at once."},
        {879, "Top up"},
        {880, "Buy card"},
        // The skill and learn windows.
        {173, "Skills"},
        {218, "Skills"},
        {329, "Help"},
        {330, "Learn"},
        {331, "Your level: %d"},  // %d: the group's level
        {332, "are needed for the next level."},
        {333, "Next level:"},
        {334, "This skill is at its highest level."},
        {494, "Level"},
        {496, "To reach the next level:"},
        {497, "Experience"},
        {499, "Needs"},
        {779, "Assist"},
        {780, "Life"},
        {781, "Silver"},
        {31, "Delete"},
        // Scene characters.
        {87, "Nameless"},
        {88, "Too many figures to show at once."},
        {174, "Level"},
        {208, "Class"},
        // The game screen: attack modes (popup menu), the nine channel names of the chat
        // selector, captions of the chat channels (at most 9 characters each) and the
        // party's default gain mode and type.
        {194, "Peace"},
        {195, "Team"},
        {196, "Guild"},
        {197, "Free fight"},
        {198, "System"},
        {199, "Fight"},
        {200, "World"},
        {201, "Guild"},
        {202, "Team"},
        {203, "Class"},
        {204, "Local"},
        {205, "Rumour"},
        {206, "Private"},
        {207, "Rank"},
        {209, "Rumour"},
        {210, "World"},
        {211, "Team"},
        {212, "Leader picks"},
        // Names of the chat channels in the chat log (with 208 to 211 and 223 above).
        {157, "Camp"},
        {701, "Trade"},
        {702, "Near"},
        {703, "System"},
        {213, "Free pick"},
        {223, "Guild"},
        {823, "Local"},
        {273, "Cannot load the picture "},
        {291, "In turn"},
        // Login page links and checks.
        {360, "Register"},
        {361, "Pay"},
        {362, "Website"},
        {363, "The account must be 3 to 20 characters long."},
        // Character creation: class descriptions and name checks.
        {364, "Warrior: strong in close combat, wears heavy armour."},
        {365, "Mage: casts spells from afar, weak in close combat."},
        {366, "Archer: strikes from a distance with bow and arrow."},
        {367, "Priest: heals friends and weakens foes."},
        {368, "Rogue: quick, sly and hard to catch."},
        {369, "Please enter a name."},
        {370, "The name may be at most 12 bytes long."},
        {372, "The name may not contain blanks or symbols."},
        {373, "The name contains words that are not allowed."},
        // Start-up and shell.
        {377, "The replay has ended."},
        {378, "Cannot find the program folder."},
        {379, "Tovarin"},
        {381, "The game data is missing or damaged. Please reinstall the game."},
        {382, "Cannot read the list of running programs."},
        {383, "Update"},
        {384, "The launcher was running and has been closed. Please start the game again."},
        {385, "Cannot start the launcher."},
        {386, "Cannot start the launcher. Please reinstall the game."},
        {387, "The word list is missing. Please reinstall the game."},
        {388, "Tovarin %s"},  // %s: client version
        {389, "No character has that id."},
        {390, "This line cannot be sent."},
        {405, "#IN#"},  // four-byte marker of an instance map name
        {490, "Name"},
        {704, "Close"},
        // Quit window.
        {712, "Exit game"},
        {713, "Change server"},
        {714, "Settings"},
        // Character select and delete.
        {733, "Delete"},
        {734, "Keep"},
        {735, "Delete now"},
        {736, "Back"},
        {601, "s"},
        {747, "Quit"},
        // The quiz window.
        // The NPC talk window: the caption of an answer button without a text.
        {784, "Continue"},
        // The task log: title, the six column headers, "no count", the four footer texts.
        {923, "Task Log"},
        {924, "Task"},
        {925, "Giver"},
        {926, "Level"},
        {927, "Place"},
        {928, "Goal"},
        {929, "Progress"},
        {930, "--"},
        {931, "Main"},
        {932, "Side"},
        {933, "Daily"},
        {934, "Event"},
        {935, "Help 1"},
        {936, "Help 2"},
        {937, "Help 3"},
        {938, "Quiz"},
        {939, "Name"},
        {940, "Score"},
        {941, "Your score"},
        {942, "Reading"},
        {943, "Answer"},
        {737, "The name does not match the selected character."},
        {738, "Do you really want to delete this character?"},
        {739, "Type the character's name to delete it:"},
        {740, "Marked for deletion"},
        {741, "This character can be deleted now."},
        // Layout tool.
        {794, "x %d y %d w %d h %d"},  // %d: x, y, width, height
        {795, "mouse %d, %d"},         // %d: x, y
        {796, " could not be loaded."},
        // The person window: page titles, the status page's attributes (labels and hints),
        // values, buttons, signature checks and the hints of the empty equipment cells; the
        // pet and organisation pages' buttons. Attribute labels fit 38 pixels, value labels 58.
        {575, "Status"},
        {219, "Pets"},
        {834, "Con"},
        {831, "Int"},
        {579, "Agi"},
        {835, "Str"},
        {836, "End"},
        {556, "Constitution: more health."},
        {557, "Intellect: more mana and magic."},
        {558, "Agility: hit and dodge."},
        {559, "Strength: more attack."},
        {560, "Endurance: more defence."},
        {582, "Free points"},
        {583, "Health"},
        {584, "Mana"},
        {585, "Attack"},
        {586, "Defence"},
        {587, "M.Attack"},
        {588, "M.Def"},
        {589, "Hit"},
        {590, "Dodge"},
        {832, "Critical"},
        {840, "Stamina"},
        {681, "Fame"},
        {593, "Merit"},
        {594, "Honour"},
        {595, "Exp"},
        {553, "Level up"},
        {554, "Save"},
        {555, "Clear"},
        {829, "Apply"},
        {830, "Reset"},
        {629, "Hide title"},
        {625, "Please write a signature first."},
        {626, "A signature may have at most 28 letters."},
        {627, "The signature contains words that are not allowed."},
        {628, "You may not use colours in your signature."},
        {845, "Helmet"},
        {350, "Necklace"},
        {631, "Weapon"},
        {632, "Armour"},
        {633, "Belt"},
        {349, "Ring"},
        {634, "Bracelet"},
        {635, "Boots"},
        {630, "Cape"},
        {959, "Charm"},
        {960, "Mount"},
        {561, "Rename"},
        {562, "Show"},
        {563, "Hide"},
        {564, "Items"},
        {565, "Free"},
        {566, "Quality"},
        {94, "Add friend"},
        {567, "Leave"},
        {568, "Accept"},
        {569, "Refuse"},
        // Dialogs.
        {828, "OK"},
        {837, "How many?"},
        {899, "Cannot connect; trying the next port..."},
        {920, "Compounding failed."},
        {921, "Compounding succeeded."},
        // The organisation window: research names, tabs, buttons, column heads and labels.
        {23, "Score"},
        {160, "Find"},
        {452, "Vigour"},
        {453, "Wisdom"},
        {454, "Fortitude"},
        {455, "Swiftness"},
        {456, "Keen eye"},
        {457, "Iron skin"},
        {458, "Deep purse"},
        {459, "Fleet foot"},
        {460, "Mind ward"},
        {461, "Battle cry"},
        {462, "Mending"},
        {463, "Savings"},
        {464, "Exit"},
        {465, "Members"},
        {466, "Applicants"},
        {467, "Donate"},
        {468, "Notes"},
        {469, "Edit"},
        {470, "Note 2"},
        {471, "Declare"},
        {472, "Truce"},
        {474, "Learn"},
        {488, "Roll"},
        {489, "Wars"},
        {491, "Post"},
        {492, "Total"},
        {493, "Your cash"},
        {498, "Cash"},
        {500, "is the next step"},
        {508, "saved"},
        {608, "Merit"},
        // Post titles: each rank's test compares this many leading bytes of a member's title
        // (Leader 4, Deputy 6, the five wardens 8, Captain 4, Elder 4, Member 4). "Deputy
        // treasurer" begins with both the deputy's six bytes and a warden's eight.
        {487, "Leader"},
        {507, "Member"},
        {852, "Deputy"},
        {853, "Elder"},
        {854, "Captain"},
        {858, "Deputy treasurer"},
        {859, "Quartermaster"},
        {860, "Loremaster"},
        {861, "Gatekeeper"},
        {862, "Herald of roads"},
        {944, "Own"},
        {945, "Learnable"},
        {946, "guild points"},
        {947, "Banner lore"},
        {948, "Hall guard"},
        {949, "Forging"},
        {950, "Tailoring"},
        {951, "Alchemy"},
        {952, "Carving"},
        {953, "Brewing"},
        {954, "Masonry"},
        {955, "Weaving"},
        {956, "Tanning"},
        {957, "Fletching"},
    };
    return texts;
}

}  // namespace

std::vector<std::string> LanguageLines() {
    const auto& texts = Texts();
    const int count = texts.rbegin()->first + 1;
    std::vector<std::string> lines(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto it = texts.find(i);
        lines[size_t(i)] = it != texts.end() ? it->second : "[" + std::to_string(i) + "]";
    }
    return lines;
}

std::string LanguageFile() {
    std::string out;
    for (const std::string& line : LanguageLines()) out += line + "\r\n";
    return out;
}

}  // namespace mkgame
