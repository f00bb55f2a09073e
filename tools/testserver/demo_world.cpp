#include "tools/testserver/demo_world.h"

#include <cstdlib>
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
    return end && *end == 0 && !word.empty() ? int(v) : fallback;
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
    m_slots[0] = {5, "Ardent", 10010};
    m_slots[1] = {6, "Brisk", 10020};
    if (!fullCast) return;
    m_slots[2] = {7, "Cirrus", 10000, 0xF800};
    m_slots[3] = {8, "Dune", 10010, 0x07E0};
    m_slots[4] = {9, "Ember", 10020, 0xFFE0};
    m_slots[5] = {10, "Fable", 10000, 0x001F};
    m_nextId = 111;
}

void CDemoWorld::CharacterList(std::vector<DemoRecord>* out) const {
    bool first = true;
    for (int s = 1; s <= kSlots; ++s) {
        const Character& c = m_slots[s - 1];
        if (!c.id) continue;
        DemoRecord r{73, {}};
        if (first) {
            // Sub-type 9: slot, id, number, body, the name (12 bytes) and the slot's text.
            r.payload = {9, uint8_t(s)};
            Put32(&r.payload, c.id);
            r.payload.push_back(uint8_t(s));
            Put32(&r.payload, c.body);
            PutText(&r.payload, c.name, 12, ' ');
            PutText(&r.payload, "", 6, ' ');
        } else {
            // Sub-type 11: the same with the looks (40 bytes, all plain) before the name.
            r.payload = {11, uint8_t(s)};
            Put32(&r.payload, c.id);
            r.payload.push_back(uint8_t(s));
            Put32(&r.payload, c.body);
            // The look block: the colours at bytes 0, 4, 8, 12, 36 and 38, the posture and the
            // weapon variant at 34 and 35 (plain looks stay all zero).
            std::vector<uint8_t> looks(40, 0);
            if (c.colour) {
                for (size_t at : {0u, 4u, 8u, 12u, 36u, 38u}) {
                    looks[at] = uint8_t(c.colour);
                    looks[at + 1] = uint8_t(c.colour >> 8);
                }
                looks[34] = 60;
                looks[35] = 1;
            }
            r.payload.insert(r.payload.end(), looks.begin(), looks.end());
            PutText(&r.payload, c.name, 12, ' ');
            PutText(&r.payload, "", 6, ' ');
        }
        first = false;
        out->push_back(r);
        // Sub-type 12: no deletion pending.
        DemoRecord value{73, {12, uint8_t(s)}};
        Put32(&value.payload, c.id);
        Put32(&value.payload, 0);
        out->push_back(value);
    }
}

std::vector<DemoRecord> CDemoWorld::Answer(const std::vector<std::string>& words, std::string* note) {
    std::vector<DemoRecord> out;
    note->clear();
    if (words.empty() || words[0] != "LOGIN") {
        *note = "not answered";
        return out;
    }
    if (words.size() == 4) {
        // An account login: logged in, and the character list.
        out.push_back({73, {2}});
        CharacterList(&out);
        *note = "logged in " + words[2] + " (login " + std::to_string(++m_logins) + ")";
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
        m_slots[slot - 1] = {m_nextId++, words[4], Number(words[5], 1) == 2 ? 10020 : 10010};
        CharacterList(&out);
        *note = "created " + words[4] + " in slot " + words[9];
    } else {
        *note = "not answered";
    }
    return out;
}
