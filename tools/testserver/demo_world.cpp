#include "tools/testserver/demo_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

namespace {

void Put32(std::vector<uint8_t>* out, int32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void Put16(std::vector<uint8_t>* out, int v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}
// A text field of exactly `size` bytes, cut or padded with `pad`.
void PutText(std::vector<uint8_t>* out, const std::string& text, size_t size, uint8_t pad) {
    for (size_t i = 0; i < size; ++i) out->push_back(i < text.size() ? uint8_t(text[i]) : pad);
}

int Number(const std::string& word, int fallback) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    return end && *end == 0 && !word.empty() && v >= -1000000 && v <= 1000000 ? int(v) : fallback;
}

void PutZeros(std::vector<uint8_t>* out, size_t n) { out->insert(out->end(), n, 0); }

// A player-data record (61) of one sub-type.
DemoRecord PlayerData(int sub) { return {61, {uint8_t(sub)}}; }

// The world's fixed records, as the server sends them: type and payload in hex.
struct FixedRecord {
    int type;
    const char* hex;
};
const FixedRecord kWorldRecords[] = {
    // The bag: 24 cells in bag 0, no extension bags (player data 72).
    {61, "48 18000000"},
    // The chat switches of every channel on, the other settings off (player data 166).
    {61, "a6 00000000000000 0101010101010101"},
    // Skills: the group "Blade arts" (2100) and its skills Slash, Stab (cools down 3 s) and Parry.
    {83, "34080000 03000000 00000000 426c61646520617274730000"},
    {80, "35080000 01000000 00000000 00000000 536c61736800"},
    {80, "36080000 01000000 03000000 05000000 5374616200"},
    {80, "37080000 01000000 00000000 00000000 506172727900"},
};

// What the bag holds when the hero enters: picture (item template), count, kind, name.
const CDemoWorld::BagItem kStartBag[] = {
    {0, 500, 5, 2, "Herb"},
    {0, 501, 1, 2, "Rope"},
    {0, 800, 1, 1, "Blade"},
    {0, 810, 1, 1, "Helm"},
};

// The NPC's shop: slot number, price, picture, kind, name, description.
struct ShopGoods {
    int slot;
    int32_t price;
    int32_t picture;
    int kind;
    const char* name;
    const char* about;
};
const ShopGoods kShop[] = {
    {1, 20, 500, 2, "Herb", "Herb: eaten raw it closes small wounds."},
    {2, 50, 501, 2, "Rope", "Rope: ten paces long, strong enough for a pony."},
    {3, 120, 600, 2, "Tonic", "Tonic: a bitter drink that wakes the spirit."},
    {4, 80, 700, 2, "Pelt", "Pelt: a warm wolf pelt."},
    {5, 900, 830, 1, "Ring", "Ring: a plain silver ring."},
};

// What a bag item's description says, by its picture (item template).
const char* ItemAbout(int32_t picture) {
    for (const ShopGoods& g : kShop)
        if (g.picture == picture) return g.about;
    switch (picture) {
        case 800: return "Blade: a short blade of good steel.";
        case 810: return "Helm: an old iron helm, dented but sound.";
        default: return "Nothing special.";
    }
}

// What a herb and a tonic restore when used.
constexpr int kHerbHealth = 40;
constexpr int kTonicMana = 50;

// Chat: the command word of a channel line and the channel its record comes back on.
struct ChatChannel {
    const char* verb;
    int channel;
};
const ChatChannel kChannels[] = {{"say", 6}, {"chat", 1}, {"tt", 7}, {"ft", 5}, {"ot", 4}, {"rumor", 11}};

constexpr const char* kNpcName = "Mira";
// The talk that a look at the NPC opens (record 58 sub-type 3): the text, then each answer as
// ESC, its caption and the line it sends.
constexpr const char* kNpcTalk =
    "Welcome to the Meadow, traveller. I sell what a walker needs.\n"
    "\x1b" "Show me your wares\nshop 2f1#\n"
    "\x1b" "Farewell\nCLOSE\n";
constexpr int kNpcPortrait = 7;

// The quest log: a quest in each tab with one step, and the introduction of every entry. The
// log asks for the list when it opens and for an introduction when a row is selected.
struct QuestEntry {
    int tab;
    int quest;
    int step;  // 0: the quest's header line
    const char* line;
    const char* intro;
};
const QuestEntry kQuests[] = {
    {1, 2, 0, "Walk the Meadow", "The Meadow is safe to walk. Look around it."},
    {1, 2, 1, "Open the world map (M)", "Press M to see where the Meadow lies."},
    {2, 1, 0, "Meet Mira", "Mira keeps a stall on the Meadow. Go and greet her."},
    {2, 1, 1, "Talk to Mira", "Click Mira, two steps to your right, and hear what she sells."},
};
constexpr int32_t kStartMoney = 5000;
// The hero's balance of the mall's currency, in hundredths (the client shows whole units and
// hundredths, "Gold" and "Silver" in the demo's language table): the mall's prices are in the
// same hundredths and the mall takes them from it, never from the money. 20 Gold to start with.
constexpr int32_t kStartBalance = 2000;
// What Ctrl and a right click on the NPC tell about her (her talk window, with one answer).
constexpr const char* kNpcAbout =
    "Mira, trader of the Meadow. She has kept her stall here for twenty summers and sells herbs, "
    "rope, tonics, pelts and the odd ring.\n"
    "\x1b" "Farewell\nCLOSE\n";
// F5 to F8 send "act 1" to "act 4", a Shift click "act 11": the action each plays on the hero
// (record 64): sitting (a pose the hero keeps), the fight stance and two strikes.
struct Gesture {
    int act;
    int action;
    const char* name;
};
const Gesture kGestures[] = {{1, 4, "sits down"}, {2, 11, "takes the fight stance"}, {3, 6, "strikes"},
                             {4, 7, "strikes twice"}, {11, 11, "takes the fight stance"}};

// A character's stamina at its fullest: 20 for every ten levels, and 10.
int MaxStamina(int level) { return 20 * (level / 10) + 10; }

// The id in an object word ("5001#"), or 0.
int32_t ObjectId(const std::string& word) {
    if (word.size() < 2 || word.size() > 9 || word.back() != '#') return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &end, 16);
    return end == word.c_str() + word.size() - 1 && v > 0 && v <= 0x7fffffff ? int32_t(v) : 0;
}

// A note of something that happens again and again: from its second time on it carries its
// number ("shop of Mira (2)"), so that a road can wait for that time.
std::string Numbered(const std::string& note, int* times) {
    return ++*times == 1 ? note : note + " (" + std::to_string(*times) + ")";
}

// A system line in the chat (record 67 on the system channel).
DemoRecord SystemLine(const std::string& text) {
    DemoRecord r{67, {2}};
    Put32(&r.payload, 0);
    PutText(&r.payload, text, text.size() + 1, 0);
    return r;
}

std::vector<uint8_t> FromHex(const char* hex) {
    std::vector<uint8_t> out;
    int high = -1;
    for (const char* p = hex; *p; ++p) {
        const char c = *p;
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(uint8_t(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// The text of a line after its first word (and the blank that ends it).
std::string AfterFirstWord(const std::string& line) {
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

// The guide book's four tabs: pages, each ended by "&&".
const char* const kBookPages[4] = {
    ("Walk with a left click on the ground; the right button held walks too.&&"
     "Enter opens the chat line; what you type goes to everyone near you.&&"),
    "Blade arts: Slash, Stab and Parry. Drag a skill onto the bar below to use it with a key.&&",
    "The Meadow (map 80): Mira keeps her stall two steps east of where you arrive.&&",
    "The HUD's column opens your bag, skills, quests and more; hold the pointer on a button for its name.&&",
};

// Record 166 sub-type 8: the pages of a guide book tab.
DemoRecord BookTab(int tab, const char* pages) {
    DemoRecord r{166, {8, uint8_t(tab)}};
    PutText(&r.payload, pages, std::strlen(pages) + 1, 0);
    return r;
}

// Record 81: one operation on the quest log of tab `tab` (0 clears, 1 and 2 set a header's or a
// step's line, 3 an entry's introduction).
DemoRecord QuestRecord(int tab, int operation, int quest, int step, const std::string& text) {
    DemoRecord r{81, {uint8_t(tab), uint8_t(operation)}};
    Put16(&r.payload, quest);
    if (operation != 1) Put16(&r.payload, step);
    PutText(&r.payload, text, text.size() + 1, 0);
    return r;
}

// Record 43: an item in bag cell `cell` (0-based).
DemoRecord ItemRecord(const CDemoWorld::BagItem& item, int cell) {
    DemoRecord r{43, {}};
    Put32(&r.payload, item.id);
    r.payload.push_back(uint8_t(cell + 1));
    Put32(&r.payload, item.picture);
    Put16(&r.payload, item.count);
    r.payload.push_back(uint8_t(item.kind));
    r.payload.push_back(0);  // quality
    r.payload.push_back(1);  // required level
    r.payload.push_back(0);
    PutText(&r.payload, item.name, item.name.size() + 1, 0);
    return r;
}

}  // namespace

void CDemoWorld::Place(const Character& c, int map, int x, int y, std::vector<DemoRecord>* outp) const {
    std::vector<DemoRecord>& out = *outp;
    // The map first (record 60: map, x, y and the map's name), then the hero on it.
    DemoRecord mapRecord{60, {}};
    Put16(&mapRecord.payload, map);
    Put16(&mapRecord.payload, x);
    Put16(&mapRecord.payload, y);
    PutText(&mapRecord.payload, "Meadow", 20, 0);
    out.push_back(mapRecord);
    DemoRecord hero{105, {0}};
    Put32(&hero.payload, c.id);
    Put16(&hero.payload, x);  // cell
    Put16(&hero.payload, y);
    for (int b : {m_entryFacing, 0x00, 0x01}) hero.payload.push_back(uint8_t(b));
    Put32(&hero.payload, c.body);   // the body the select page showed
    Put16(&hero.payload, 0);
    hero.payload.push_back(0x3c);   // posture 60
    // Weapon variant, the two extra bytes, and the head bar in fiftieths: unhurt.
    for (int b : {0, 0, 0, 50}) hero.payload.push_back(uint8_t(b));
    hero.payload.push_back(0);
    Put32(&hero.payload, c.id);     // the team key: the hero's player number
    PutText(&hero.payload, c.name, 16, 0);
    hero.payload.push_back(0);
    out.push_back(hero);
}

std::vector<DemoRecord> CDemoWorld::MoveHero(int map, int x, int y) const {
    std::vector<DemoRecord> out;
    if (m_heroSlot < 1 || m_heroSlot > kSlots || !m_slots[m_heroSlot - 1].id) return out;
    Place(m_slots[m_heroSlot - 1], map, x, y, &out);
    return out;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

CDemoWorld::CDemoWorld(bool fullCast) {
    m_money = kStartMoney;
    m_balance = kStartBalance;
    m_hp = 320;
    m_maxHp = 400;
    m_mp = 150;
    m_maxMp = 200;
    int cell = 0;
    for (const BagItem& item : kStartBag) {
        m_bag[cell] = item;
        m_bag[cell++].id = m_nextItemId++;
    }
    m_slots[0] = {5, "Ardent", 10010, 0, 12, 1};
    m_slots[1] = {6, "Brisk", 10020, 0, 8, 2};
    if (!fullCast) return;
    m_slots[2] = {7, "Cirrus", 10000, 0xF800, 21, 3};
    m_slots[3] = {8, "Dune", 10010, 0x07E0, 5, 4};
    m_slots[4] = {9, "Ember", 10020, 0xFFE0, 33, 5};
    m_slots[5] = {10, "Fable", 10000, 0x001F, 1, 1};
    m_nextId = 111;
}

const char* CDemoWorld::ClassName(int cls) {
    static const char* const kNames[] = {"Warrior", "Mage", "Archer", "Priest", "Rogue"};
    return cls >= 1 && cls <= 5 ? kNames[cls - 1] : kNames[0];
}

// The class as the select page's 6-byte text holds it: cut where it must be, and then marked
// as cut.
std::string CDemoWorld::ShortClassName(int cls) {
    const std::string name = ClassName(cls);
    return name.size() <= 6 ? name : name.substr(0, 4) + ".";
}

// Record 73 sub-type 11 (the summary with the looks) of a slot's character: its slot, id, level
// (the number the page labels "Level"), body, looks, name (12 bytes) and class (the page's 6-byte
// text, labelled "Class").
DemoRecord CDemoWorld::SlotRecord(int s) const {
    const Character& c = m_slots[s - 1];
    DemoRecord r{73, {11, uint8_t(s)}};
    Put32(&r.payload, c.id);
    r.payload.push_back(uint8_t(c.level < 1 ? 1 : c.level > 255 ? 255 : c.level));
    Put32(&r.payload, c.body);
    // The look block: the colours at bytes 0, 4, 8, 12, 36 and 38, the posture and the weapon
    // variant at 34 and 35 (plain looks stay all zero).
    std::vector<uint8_t> block(40, 0);
    if (c.colour) {
        for (size_t at : {0u, 4u, 8u, 12u, 36u, 38u}) {
            block[at] = uint8_t(c.colour);
            block[at + 1] = uint8_t(c.colour >> 8);
        }
        block[34] = 60;
        block[35] = 1;
    }
    r.payload.insert(r.payload.end(), block.begin(), block.end());
    PutText(&r.payload, c.name, 12, ' ');
    PutText(&r.payload, ShortClassName(c.cls), 6, ' ');
    return r;
}

// Sub-type 12: the slot's deletion mark (0: none).
DemoRecord CDemoWorld::MarkRecord(int s) const {
    DemoRecord r{73, {12, uint8_t(s)}};
    Put32(&r.payload, m_slots[s - 1].id);
    Put32(&r.payload, m_slots[s - 1].mark);
    return r;
}

// The account's list as the game server sends it: every slot's look record, an empty slot's
// with id 0, and after each character its mark. The select page opens the creation page once it
// has had all six looks with no character among them.
void CDemoWorld::CharacterList(std::vector<DemoRecord>* out) const {
    for (int s = 1; s <= kSlots; ++s) SlotRecords(s, out);
}

// A slot as it now is, in the look form (which also ends the page's wait for a delete; the
// page's mark goes with the look, so the mark follows it). A free slot has id 0, which fills
// nothing and still counts as the slot's record.
void CDemoWorld::SlotRecords(int s, std::vector<DemoRecord>* out) const {
    if (m_slots[s - 1].id) {
        out->push_back(SlotRecord(s));
        out->push_back(MarkRecord(s));
        return;
    }
    DemoRecord freed{73, {11, uint8_t(s)}};
    PutZeros(&freed.payload, 4 + 1 + 4 + 40);
    PutText(&freed.payload, "", 18, ' ');
    out->push_back(freed);
}

// DELETE_USER version account digits id type: 1 marks the character (it may go once the wait
// is over), 3 takes the mark back, 2 deletes a marked character whose wait is over for good.
void CDemoWorld::Delete(const std::vector<std::string>& words, std::vector<DemoRecord>* out, std::string* note) {
    const int32_t id = Number(words[4], 0);
    const int type = Number(words[5], 0);
    int s = 0;
    for (int i = 1; i <= kSlots && id > 0; ++i)
        if (m_slots[i - 1].id == id) s = i;
    if (!s) {
        *note = "delete refused: no character " + words[4];
        // Something must end the page's wait: the account's list as it is.
        for (int i = 1; i <= kSlots; ++i)
            if (m_slots[i - 1].id) SlotRecords(i, out);
        if (out->empty()) SlotRecords(1, out);
        return;
    }
    Character& c = m_slots[s - 1];
    const int32_t now = int32_t(std::time(nullptr));
    if (type == 1 && !c.mark) {
        c.mark = now + m_deleteWait;
        *note = "marked " + c.name + " for deletion";
    } else if (type == 3 && c.mark) {
        c.mark = 0;
        *note = "kept " + c.name;
    } else if (type == 2 && c.mark && c.mark <= now) {
        *note = "deleted " + c.name + " from slot " + std::to_string(s);
        c = Character();
        if (m_heroSlot == s) m_heroSlot = 0;
    } else {
        *note = "delete refused: type " + words[5] + " for " + c.name;
    }
    Save();
    SlotRecords(s, out);
}

void CDemoWorld::EnterWorld(const Character& hero, std::vector<DemoRecord>* outp) {
    std::vector<DemoRecord>& out = *outp;
    // The identity (player data 160) and the initial data 161-165.
    DemoRecord identity = PlayerData(160);
    Put32(&identity.payload, hero.id);
    PutText(&identity.payload, hero.name, hero.name.size() + 1, 0);
    out.push_back(identity);
    DemoRecord first = PlayerData(161);
    first.payload.push_back(hero.body == 10020 ? 2 : 1);  // sex
    PutText(&first.payload, "", 8, ' ');
    PutText(&first.payload, "", 8, ' ');
    PutText(&first.payload, "", 10, 0);        // group
    PutText(&first.payload, "Meadow", 8, 0);   // country
    PutText(&first.payload, ClassName(hero.cls), 8, 0);  // profession
    PutText(&first.payload, "Newcomer", 20, 0);
    out.push_back(first);
    DemoRecord second = PlayerData(162);  // physique, spirit, strength, endurance, speed
    for (int v : {14, 9, 16, 12, 10}) Put16(&second.payload, v);
    out.push_back(second);
    DemoRecord third = PlayerData(163);
    // Health, mana, attack, defence, magic attack and defence (low, high).
    for (int v : {m_hp, m_maxHp, m_mp, m_maxMp, 30, 42, 18, 25, 12, 20, 10, 16, 0}) Put16(&third.payload, v);
    third.payload.push_back(0);  // ring value and maximum
    third.payload.push_back(0);
    PutZeros(&third.payload, 200);
    out.push_back(third);
    DemoRecord fourth = PlayerData(164);
    Put16(&fourth.payload, 0);        // total experience: high part, low part
    Put32(&fourth.payload, 15400);
    Put32(&fourth.payload, 0);
    Put32(&fourth.payload, 0);
    Put16(&fourth.payload, 3);        // attribute points
    Put16(&fourth.payload, hero.level);
    Put32(&fourth.payload, 1500);     // experience of the level and the next level's
    Put32(&fourth.payload, 4000);
    Put32(&fourth.payload, m_money);
    Put32(&fourth.payload, 0);        // stored money
    out.push_back(fourth);
    out.push_back(BalanceRecord());
    DemoRecord fifth = PlayerData(165);
    for (int v : {10, 12, 8, 9, 11, 7, 5, 3}) Put32(&fifth.payload, v);
    // Stamina, full for the hero's level (the status page shows it against that maximum).
    fifth.payload.push_back(uint8_t(MaxStamina(hero.level)));
    Put16(&fifth.payload, 100);
    Put32(&fifth.payload, 0);
    out.push_back(fifth);
    for (const FixedRecord& fixed : kWorldRecords) out.push_back({fixed.type, FromHex(fixed.hex)});
    for (int cell = 0; cell < kBagCells; ++cell)
        if (m_bag[cell].id) out.push_back(ItemRecord(m_bag[cell], cell));
    // The NPC, two cells right of the hero: id, cell, facing 3, marker 128 (NPC), pose 1, body
    // 1001, posture 60, the name.
    DemoRecord npc{105, {0}};
    Put32(&npc.payload, kNpcId);
    Put16(&npc.payload, m_entryX + 2);
    Put16(&npc.payload, m_entryY);
    for (int b : {3, 0x80, 1}) npc.payload.push_back(uint8_t(b));
    Put32(&npc.payload, 1001);
    Put16(&npc.payload, 0);
    npc.payload.push_back(0x3c);
    PutZeros(&npc.payload, 5);
    Put32(&npc.payload, 0);
    PutText(&npc.payload, kNpcName, std::strlen(kNpcName) + 1, 0);
    out.push_back(npc);
}

void CDemoWorld::ShopRecords(int type, int32_t id, const char* name, std::vector<DemoRecord>* out) const {
    // The header (kind 0, the shop's id, a 12-byte name), then one record per goods: record 40
    // for the NPC's shop, 170 for the mall.
    DemoRecord header{type, {0, 0}};
    Put32(&header.payload, id);
    PutText(&header.payload, name, 12, ' ');
    out->push_back(header);
    for (const ShopGoods& g : kShop) {
        DemoRecord r{type, {uint8_t(g.slot)}};
        Put32(&r.payload, g.price);
        Put32(&r.payload, g.picture);
        Put16(&r.payload, 0);    // stock (kept only by shops of other kinds)
        r.payload.push_back(0);  // flag
        r.payload.push_back(0);  // quality
        PutText(&r.payload, g.name, std::strlen(g.name) + 1, 0);
        out->push_back(r);
    }
}

DemoRecord CDemoWorld::BalanceRecord() const {
    DemoRecord r{69, {7}};
    Put32(&r.payload, m_balance);
    return r;
}

void CDemoWorld::Buy(int slot, int count, bool mall, std::vector<DemoRecord>* out, std::string* note) {
    const ShopGoods* goods = nullptr;
    for (const ShopGoods& g : kShop)
        if (g.slot == slot) goods = &g;
    if (!goods || count < 1 || count > 99) {
        *note = "no such goods";
        return;
    }
    // The NPC's shop is paid from the money, the mall from the balance its prices are shown in.
    int32_t& purse = mall ? m_balance : m_money;
    if (int64_t(goods->price) * count > purse) {
        if (mall) {
            out->push_back(SystemLine("You have too little Gold and Silver for that."));
            *note = "not enough balance";
        } else {
            out->push_back(SystemLine("You have too little Cash for that."));
            *note = "not enough money";
        }
        return;
    }
    // A stack of the same picture grows; else the first empty cell takes the goods.
    int cell = -1;
    for (int c = 0; c < kBagCells && cell < 0; ++c)
        if (m_bag[c].id && m_bag[c].picture == goods->picture && goods->kind == 2) cell = c;
    for (int c = 0; c < kBagCells && cell < 0; ++c)
        if (!m_bag[c].id) cell = c;
    if (cell < 0) {
        DemoRecord full{67, {2}};
        Put32(&full.payload, 0);
        PutText(&full.payload, "Your bag is full.", 18, 0);
        out->push_back(full);
        *note = "the bag is full";
        return;
    }
    BagItem& item = m_bag[cell];
    if (item.id) {
        item.count += count;
    } else {
        item = {m_nextItemId++, goods->picture, count, goods->kind, goods->name};
    }
    purse -= goods->price * count;
    out->push_back(ItemRecord(item, cell));
    *note = "sold " + std::to_string(count) + " " + goods->name;
    if (mall) {
        out->push_back(BalanceRecord());
        *note += ", balance " + std::to_string(m_balance);
        return;
    }
    DemoRecord money = PlayerData(70);
    Put32(&money.payload, m_money);
    out->push_back(money);
    *note += ", money " + std::to_string(m_money);
}

int CDemoWorld::HeroLevel() const {
    return m_heroSlot >= 1 && m_heroSlot <= kSlots && m_slots[m_heroSlot - 1].id ? m_slots[m_heroSlot - 1].level
                                                                                  : kDefaultLevel;
}

// Using a bag item: a herb heals, a tonic restores mana, each uses one up (record 78 with the
// count left, record 45 when none is left); what cannot be used, or would do nothing, says so.
void CDemoWorld::Use(int32_t id, std::vector<DemoRecord>* out, std::string* note) {
    const int cell = CellOf(id);
    if (cell < 0) {
        *note = "use refused: no item " + ItemWord(id);
        return;
    }
    BagItem& item = m_bag[cell];
    const bool herb = item.picture == 500, tonic = item.picture == 600;
    if (!herb && !tonic) {
        out->push_back(SystemLine("The " + item.name + " cannot be used."));
        *note = "use refused: " + item.name;
        return;
    }
    int& value = herb ? m_hp : m_mp;
    const int most = herb ? m_maxHp : m_maxMp;
    if (value >= most) {
        out->push_back(SystemLine(herb ? "Your health is full." : "Your mana is full."));
        *note = "use refused: " + std::string(herb ? "health" : "mana") + " full";
        return;
    }
    value = std::min(most, value + (herb ? kHerbHealth : kTonicMana));
    // Player data 20 (health) or 22 (mana).
    DemoRecord restored = PlayerData(herb ? 20 : 22);
    Put16(&restored.payload, value);
    out->push_back(restored);
    const std::string name = item.name;
    const int left = TakeFromCell(cell, 1, out);
    *note = "used a " + name + ", " + std::to_string(left) + " left, " + (herb ? "health " : "mana ") + std::to_string(value);
}

// The bag cell that holds the item `id` (the last one, should two), or -1.
int CDemoWorld::CellOf(int32_t id) const {
    int cell = -1;
    for (int c = 0; c < kBagCells; ++c)
        if (m_bag[c].id == id) cell = c;
    return cell;
}

// An item id as the lines name it: hexadecimal with its "#".
std::string CDemoWorld::ItemWord(int32_t id) {
    char word[16];
    std::snprintf(word, sizeof word, "%x#", unsigned(id));
    return word;
}

int CDemoWorld::TakeFromCell(int cell, int count, std::vector<DemoRecord>* out) {
    BagItem& item = m_bag[cell];
    item.count -= count;
    if (item.count > 0) {
        // Record 78: the item's id and the count left.
        DemoRecord left{78, {}};
        Put32(&left.payload, item.id);
        Put16(&left.payload, item.count);
        out->push_back(left);
        return item.count;
    }
    // Record 45: the item is gone from the bag.
    DemoRecord gone{45, {}};
    Put32(&gone.payload, item.id);
    out->push_back(gone);
    item = BagItem();
    return 0;
}

// Selling to Mira: she buys back what her shop sells, at its price there, and pays into the
// money; an item she does not deal in, one not in the bag, or more than the bag holds is refused
// with a line.
void CDemoWorld::Sell(int32_t id, int count, std::vector<DemoRecord>* out, std::string* note) {
    const int cell = CellOf(id);
    if (cell < 0) {
        out->push_back(SystemLine("That is not in your bag."));
        *note = "sell refused: no item " + ItemWord(id);
        return;
    }
    const BagItem& item = m_bag[cell];
    const ShopGoods* goods = nullptr;
    for (const ShopGoods& g : kShop)
        if (g.picture == item.picture) goods = &g;
    if (!goods) {
        out->push_back(SystemLine(std::string(kNpcName) + " does not buy the " + item.name + "."));
        *note = "sell refused: " + item.name;
        return;
    }
    if (count < 1 || count > item.count) {
        out->push_back(SystemLine("You do not have that many."));
        *note = "sell refused: " + std::to_string(count) + " " + item.name;
        return;
    }
    const std::string name = item.name;
    TakeFromCell(cell, count, out);
    m_money += goods->price * count;
    DemoRecord money = PlayerData(70);
    Put32(&money.payload, m_money);
    out->push_back(money);
    *note = "bought back " + std::to_string(count) + " " + name + ", money " + std::to_string(m_money);
}

std::vector<DemoRecord> CDemoWorld::WorldAnswer(const std::string& line, const std::vector<std::string>& words,
                                                std::string* note) {
    std::vector<DemoRecord> out;
    char npc[16];
    std::snprintf(npc, sizeof npc, "%x#", unsigned(kNpcId));
    const std::string& verb = words[0];
    for (const ChatChannel& c : kChannels) {
        if (verb != c.verb || words.size() < 2 || m_heroSlot < 1) continue;
        // The line comes back as the hero's chat on its channel: a player link to the hero, then
        // the text (cut to what a short record holds).
        const Character& hero = m_slots[m_heroSlot - 1];
        const std::string text = "\t+65535," + hero.name + "=" + std::to_string(hero.id) + "\t-:" +
                                 AfterFirstWord(line).substr(0, 200);
        DemoRecord chat{67, {uint8_t(c.channel)}};
        Put32(&chat.payload, hero.id);
        PutText(&chat.payload, text, text.size() + 1, 0);
        out.push_back(chat);
        *note = std::string("chat on channel ") + std::to_string(c.channel);
        return out;
    }
    if (verb == "look" && words.size() == 2 && words[1] == npc) {
        DemoRecord talk{58, {3}};
        Put16(&talk.payload, kNpcPortrait);
        PutText(&talk.payload, kNpcTalk, std::strlen(kNpcTalk) + 1, 0);
        out.push_back(talk);
        *note = Numbered(std::string("talk of ") + kNpcName, &m_talks);
    } else if (verb == "shop" && words.size() == 2 && words[1] == npc) {
        ShopRecords(40, kNpcId, kNpcName, &out);
        *note = Numbered(std::string("shop of ") + kNpcName, &m_shops);
    } else if (verb == "list_adv" && words.size() == 2 && words[1] == "-2") {
        // The HUD's shop button: the mall, with the same goods (priced in the balance's hundredths).
        ShopRecords(170, -2, "Mall", &out);
        *note = Numbered("the mall", &m_malls);
    } else if ((verb == "desc" && words.size() == 3 && words[1] == npc) ||
               (verb == "desc" && words.size() == 4 && words[1] == "adv" && words[2] == "-2")) {
        for (const ShopGoods& g : kShop) {
            if (g.slot != Number(words.back(), 0)) continue;
            DemoRecord about{51, {uint8_t(g.slot)}};
            PutText(&about.payload, g.about, std::strlen(g.about) + 1, 0);
            out.push_back(about);
            *note = std::string("description of ") + g.name;
        }
    } else if (verb == "sell" && words.size() == 4 && words[1] == npc && ObjectId(words[2])) {
        Sell(ObjectId(words[2]), Number(words[3], 0), &out, note);
    } else if ((verb == "buy" && words.size() == 4 && words[1] == npc) ||
               (verb == "buy_adv" && words.size() == 4 && words[1] == "-2")) {
        Buy(Number(words[2], 0), Number(words[3], 0), verb == "buy_adv", &out, note);
    } else if (verb == "quest" && words.size() == 2 && words[1] == "list") {
        // The log afresh: cleared, then each entry's line (a header before its steps) and its
        // introduction. The log shows the tab of the last record, so the second tab comes last.
        out.push_back(QuestRecord(2, 0, 0, 0, ""));
        for (const QuestEntry& q : kQuests) {
            out.push_back(QuestRecord(q.tab, q.step ? 2 : 1, q.quest, q.step, q.line));
            out.push_back(QuestRecord(q.tab, 3, q.quest, q.step, q.intro));
        }
        *note = "the quest list";
    } else if (verb == "quest" && words.size() == 5 && words[1] == "intro") {
        const int tab = Number(words[2], 0), quest = Number(words[3], 0), step = Number(words[4], -1);
        for (const QuestEntry& q : kQuests)
            if (q.tab == tab && q.quest == quest && q.step == step) {
                out.push_back(QuestRecord(tab, 3, quest, step, q.intro));
                *note = std::string("the introduction of ") + q.line;
            }
    } else if (verb == "zgdict" && words.size() == 2 && words[1] == "open") {
        // The guide book at the hero's level (sub-type 1), then the pages of its tabs.
        out.push_back({166, {1, 0, 0, uint8_t(HeroLevel())}});
        for (int tab = 0; tab < 4; ++tab) out.push_back(BookTab(tab, kBookPages[tab]));
        *note = "the guide book";
    } else if (verb == "zgdict" && words.size() == 3 && words[1] == "lv" && Number(words[2], 0) >= 1 &&
               Number(words[2], 0) <= 150) {
        const int level = Number(words[2], 0);
        out.push_back({166, {1, 0, 0, uint8_t(level)}});
        const std::string page = "Level " + std::to_string(level) + ": walk the Meadow and talk to Mira.&&";
        out.push_back(BookTab(0, page.c_str()));
        *note = "the guide book of level " + std::to_string(level);
    } else if (verb == "org" && words.size() == 2 && words[1] == "status") {
        // The tribe page asks for its tribe; the hero has none, which the system line says.
        out.push_back(SystemLine("You belong to no tribe yet."));
        *note = "no tribe";
    } else if (verb == "desc" && words.size() == 2 && ObjectId(words[1])) {
        // A bag item's description, for its hover box (record 49: the item's id, the text).
        const int32_t id = ObjectId(words[1]);
        for (const BagItem& item : m_bag) {
            if (item.id != id) continue;
            DemoRecord about{49, {}};
            Put32(&about.payload, id);
            const char* text = ItemAbout(item.picture);
            PutText(&about.payload, text, std::strlen(text) + 1, 0);
            out.push_back(about);
            *note = "description of " + item.name;
        }
    } else if (verb == "desc" && words.size() == 3 && words[1] == "npc" && words[2] == npc) {
        DemoRecord about{58, {3}};
        Put16(&about.payload, kNpcPortrait);
        PutText(&about.payload, kNpcAbout, std::strlen(kNpcAbout) + 1, 0);
        out.push_back(about);
        *note = std::string("description of ") + kNpcName;
    } else if (verb == "use" && words.size() == 2 && ObjectId(words[1])) {
        Use(ObjectId(words[1]), &out, note);
    } else if (verb == "buy" && words.size() == 2 && words[1] == "close") {
        *note = Numbered("the shop closed", &m_shopCloses);  // the client tells; nothing to answer
    } else if (verb == "act" && words.size() == 2 && m_heroSlot > 0) {
        for (const Gesture& g : kGestures) {
            if (g.act != Number(words[1], 0)) continue;
            // Record 64: the hero's id, the value, the action.
            DemoRecord act{64, {}};
            Put32(&act.payload, m_slots[m_heroSlot - 1].id);
            Put32(&act.payload, 0);
            act.payload.push_back(uint8_t(g.action));
            out.push_back(act);
            *note = m_slots[m_heroSlot - 1].name + " " + g.name;
        }
    } else if (verb == "quit" && words.size() == 1) {
        // The player leaves the game (or changes server); the client does not wait for an answer.
        *note = m_heroSlot > 0 ? m_slots[m_heroSlot - 1].name + " left the game" : std::string("quit");
        m_heroSlot = 0;
    } else if (verb == "key") {
        *note = "hot key kept";  // the client keeps its hot keys; nothing to answer
    }
    if (note->empty()) *note = "not answered";
    return out;
}

std::vector<DemoRecord> CDemoWorld::Answer(const std::string& line, std::string* note) {
    std::vector<DemoRecord> out;
    note->clear();
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) {
        *note = "not answered";
        return out;
    }
    if (words[0] == "version") {
        *note = "version kept";  // the line before a creation's; nothing to answer
        return out;
    }
    if (words[0] == "DELETE_USER" && words.size() == 6) {
        Delete(words, &out, note);
        return out;
    }
    if (words[0] != "LOGIN") {
        if (m_world) return WorldAnswer(line, words, note);
        *note = "not answered";
        return out;
    }
    if (words.size() == 4) {
        // An account login: logged in, and the character list.
        out.push_back({73, {2}});
        CharacterList(&out);
        *note = "logged in " + words[2] + " (login " + std::to_string(++m_logins) + "):";
        for (const Character& c : m_slots)
            if (c.id) *note += " " + c.name;
    } else if (words.size() == 5) {
        // Entering the game with a slot: the hero arrives in the scene.
        const int slot = Number(words[4], 0);
        if (slot < 1 || slot > kSlots || !m_slots[slot - 1].id) {
            *note = "no character in slot " + words[4];
            return out;
        }
        const Character& c = m_slots[slot - 1];
        m_heroSlot = slot;
        Place(c, m_entryMap, m_entryX, m_entryY, &out);
        if (m_world) EnterWorld(c, &out);
        *note = "entered the game as " + c.name + " on map " + std::to_string(m_entryMap) + " (entry " +
                std::to_string(++m_entries) + ")";
    } else if (words.size() == 11) {
        // A creation: LOGIN version account digits name sex head hair colour slot class.
        const int slot = Number(words[9], 0);
        if (slot < 1 || slot > kSlots || m_slots[slot - 1].id) {
            *note = "creation refused: slot " + words[9];
            CharacterList(&out);
            return out;
        }
        const int cls = Number(words[10], 1);
        m_slots[slot - 1] = {m_nextId++, words[4], Number(words[5], 1) == 2 ? 10020 : 10010, 0, 1,
                             cls >= 1 && cls <= 5 ? cls : 1};
        Save();
        CharacterList(&out);
        *note = "created " + words[4] + " in slot " + words[9];
    } else {
        *note = "not answered";
    }
    return out;
}

// The account file: one line per character, "slot id body colour name level class mark" (files
// of earlier runs end after the name: their characters take the default level and class).
bool CDemoWorld::Keep(const std::string& path) {
    m_keepPath = path;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    Character loaded[kSlots];
    int32_t nextId = m_nextId;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        const std::vector<std::string> w = SplitWords(line);
        if (w.size() < 5 || w.size() > 8 || w[0][0] == '#') continue;
        const int slot = Number(w[0], 0), id = Number(w[1], 0), body = Number(w[2], 0), colour = Number(w[3], -1);
        const int level = w.size() > 5 ? Number(w[5], 0) : kDefaultLevel;
        const int cls = w.size() > 6 ? Number(w[6], 0) : 1;
        if (slot < 1 || slot > kSlots || id < 1 || body < 0 || colour < 0 || colour > 0xFFFF || w[4].size() > 15 ||
            level < 1 || level > 255 || cls < 1 || cls > 5)
            continue;
        // The mark is a time in seconds, larger than Number takes.
        int32_t markValue = 0;
        if (w.size() > 7) {
            char* end = nullptr;
            const long long v = std::strtoll(w[7].c_str(), &end, 10);
            if (!end || *end || v < 0 || v > 0x7fffffff) continue;
            markValue = int32_t(v);
        }
        loaded[slot - 1] = {id, w[4], body, uint16_t(colour), level, cls, markValue};
        if (id >= nextId) nextId = id + 1;
    }
    std::fclose(f);
    for (int s = 0; s < kSlots; ++s) m_slots[s] = loaded[s];
    m_nextId = nextId;
    return true;
}

void CDemoWorld::Save() const {
    if (m_keepPath.empty()) return;
    const std::string part = m_keepPath + ".part";
    std::FILE* f = std::fopen(part.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "# The demo account's characters: slot id body colour name level class mark\n");
    for (int s = 1; s <= kSlots; ++s) {
        const Character& c = m_slots[s - 1];
        if (c.id)
            std::fprintf(f, "%d %d %d %d %s %d %d %d\n", s, int(c.id), int(c.body), int(c.colour), c.name.c_str(),
                         c.level, c.cls, int(c.mark));
    }
    const bool ok = std::fclose(f) == 0;
    if (ok) std::rename(part.c_str(), m_keepPath.c_str());
}
