#pragma once
// The demo game server's world: an account with characters in the select page's six slots,
// and the answers to the login lines a client sends on its way into the game. Any account and
// password are accepted; each request may come on a connection of its own.
#include <cstdint>
#include <string>
#include <vector>

struct DemoRecord {
    int type = 0;
    std::vector<uint8_t> payload;  // after the type byte
};

class CDemoWorld {
public:
    static constexpr int kSlots = 6;
    // Where a hero enters: mkgame's map 80, on a free cell.
    static constexpr int kDemoMap = 80;
    static constexpr int kDemoX = 40;
    static constexpr int kDemoY = 41;

    // Two characters, in slots 1 and 2; with `fullCast` every slot holds one, the later four in
    // coloured looks.
    explicit CDemoWorld(bool fullCast = false);

    // The records that answer one command line, and a note for the server's log.
    std::vector<DemoRecord> Answer(const std::string& line, std::string* note);

    // The world around the hero (off by default, so that scenarios that add their own records
    // meet a bare scene): on entering, the hero's values, a bag of a few items, skills and an NPC
    // beside the hero; the NPC answers a look with its talk and opens its shop, which sells into
    // the bag; chat lines come back on their channel; the quest log, the guide book and the
    // tribe page get their answers.
    void SetWorld(bool on) { m_world = on; }
    // How long a character marked for deletion waits before it may be deleted for good (the
    // select page offers the final delete once the mark is reached).
    void SetDeleteWait(int seconds) { m_deleteWait = seconds; }
    // Keeps the account's characters in the file `path`: read now when it is there (false when
    // it is not), written after each change.
    bool Keep(const std::string& path);
    // The NPC of the world, standing beside the hero's entry cell.
    static constexpr int32_t kNpcId = 0x2f1;

    // A character's level, unless the account file or its making says otherwise.
    static constexpr int kDefaultLevel = 12;
    // The classes of the creation page (1-5), and as the select page's 6-byte class field
    // holds them.
    static const char* ClassName(int cls);
    static std::string ShortClassName(int cls);

    struct Character {
        int32_t id = 0;  // 0: the slot is free
        std::string name;
        int32_t body = 0;
        uint16_t colour = 0;  // RGB 5-6-5 of the look block's colours; 0 plain looks
        int level = kDefaultLevel;
        int cls = 1;          // 1-5, as the creation page numbers its classes
        int32_t mark = 0;     // marked for deletion: the time (seconds) from which it may go; 0 none
    };
    const Character& Slot(int slot) const { return m_slots[slot - 1]; }
    // Heroes enter on this map and cell instead of the demo map's, facing digit 1-8.
    void SetEntry(int map, int x, int y, int facing = 3) {
        m_entryMap = map;
        m_entryX = x;
        m_entryY = y;
        m_entryFacing = facing >= 1 && facing <= 8 ? facing : 3;
    }

    // The hero last entered moves to cell (x, y) of another map: record 60 for the map, then
    // its record 105 there. Nothing before a hero entered.
    std::vector<DemoRecord> MoveHero(int map, int x, int y) const;

    struct BagItem {
        int32_t id = 0;  // 0: the cell is empty
        int32_t picture = 0;
        int count = 0;
        int kind = 0;
        std::string name;
    };
    static constexpr int kBagCells = 24;

private:
    std::vector<DemoRecord> WorldAnswer(const std::string& line, const std::vector<std::string>& words,
                                        std::string* note);
    void EnterWorld(const Character& hero, std::vector<DemoRecord>* out);
    void ShopRecords(int type, int32_t id, const char* name, std::vector<DemoRecord>* out) const;
    // Buys from the NPC's shop, or from the mall when `mall` is set.
    void Buy(int goods, int count, bool mall, std::vector<DemoRecord>* out, std::string* note);
    // The hero's balance of the mall's currency (record 69 sub-type 7).
    DemoRecord BalanceRecord() const;
    void Use(int32_t item, std::vector<DemoRecord>* out, std::string* note);
    // Sells `count` of a bag item to the NPC.
    void Sell(int32_t item, int count, std::vector<DemoRecord>* out, std::string* note);
    // Takes `count` items out of a bag cell (the cell holds at least that many): the record of
    // the count left, or of the item gone. Returns the count left.
    int TakeFromCell(int cell, int count, std::vector<DemoRecord>* out);
    int CellOf(int32_t id) const;
    static std::string ItemWord(int32_t id);
    void Delete(const std::vector<std::string>& words, std::vector<DemoRecord>* out, std::string* note);
    void SlotRecords(int slot, std::vector<DemoRecord>* out) const;
    DemoRecord SlotRecord(int slot) const;
    DemoRecord MarkRecord(int slot) const;
    int HeroLevel() const;
    void Save() const;
    void CharacterList(std::vector<DemoRecord>* out) const;
    void Place(const Character& c, int map, int x, int y, std::vector<DemoRecord>* out) const;
    Character m_slots[kSlots];
    int32_t m_nextId = 101;
    int m_logins = 0;    // account logins so far
    int m_entries = 0;   // entries into the game so far
    int m_entryMap = kDemoMap, m_entryX = kDemoX, m_entryY = kDemoY;
    int m_entryFacing = 3;
    int m_heroSlot = 0;   // the slot of the hero last entered (0: none)
    bool m_world = false;
    std::string m_keepPath;  // the account file, when kept
    int m_deleteWait = 0;
    int32_t m_money = 0;  // the hero's money while the world is on
    int32_t m_balance = 0;  // the hero's balance of the mall's currency, in hundredths
    int m_hp = 0, m_maxHp = 0, m_mp = 0, m_maxMp = 0;  // the hero's health and mana while the world is on
    BagItem m_bag[kBagCells];
    int m_talks = 0, m_shops = 0, m_shopCloses = 0;  // how often the NPC talked, opened and closed her shop
    int m_malls = 0;                                 // how often the mall opened
    int32_t m_nextItemId = 0x5001;
};

// The words of a command line (blank separated).
std::vector<std::string> SplitWords(const std::string& line);
