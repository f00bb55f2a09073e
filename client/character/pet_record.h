#pragma once
// The client's pet record: one pet as the person window keeps it for the player's own pets, an
// exchange partner's offered pets, a shop's pets and a pet card, and as the pet windows and the
// trade windows read it. Plain data: a free record is all zero (id 0). The skill pictures are
// owned by the record and released by `FreePictures`.
#include <cstddef>
#include <cstdint>

class CPicture;

// One performable skill of a pet.
struct CPetSkill {
    int32_t skillId = 0;          // 0 = empty slot
    char name[19] = {};           // zero-filled behind the text
    int32_t baseCooldown = 0;     // seconds
    uint8_t kind = 0;             // 1 at a character, 2 at once, 3 at a ground position
    uint8_t addFlag = 0;
    int32_t cooldownMs = 0;       // length of the running timer; 0 = none
    int32_t cooldownEnd = 0;      // millisecond clock at which it ends; 0 = not started
};

struct CPetRecord {
    static constexpr int kSkills = 10;
    static constexpr int kNameSize = 20;

    int32_t id = 0;
    int32_t sortKey = 0;
    int32_t stateSeconds = 0;
    int32_t level = 0;
    int32_t value583 = 0, value583Max = 0;
    int32_t value584 = 0, value584Max = 0;
    int32_t range585Min = 0, range585Max = 0;
    int32_t range586Min = 0, range586Max = 0;
    int32_t range587Min = 0, range587Max = 0;
    int32_t range588Min = 0, range588Max = 0;
    int32_t rangeReference[4] = {};
    int32_t value590 = 0;
    int32_t value589 = 0;
    int32_t growth = 0;           // hundredths
    int32_t attributes[5] = {};
    int32_t freePoints = 0;
    int32_t value597 = 0;
    int32_t experience = 0, nextExperience = 0;
    int32_t lookId = 0;           // image id of the pet figure
    int32_t tint = 0;             // RGB565; 0 = untinted
    int32_t mark598 = 0;
    uint8_t special = 0;
    char name[kNameSize] = {};
    CPetSkill skills[kSkills] = {};
    CPicture* skillPictures[kSkills] = {};
    int32_t summonValue = 0;
    int32_t aptitude[8] = {};
    uint8_t shown = 0;

    // Deletes the skill pictures and makes the record free.
    void Clear();
    // Deletes the skill pictures only.
    void FreePictures();
};

// The record as a block of bytes: the value at a byte offset of the server's pet layout, read
// from the named field that sits at that offset (the pet card names its values by offset).
// An offset the layout does not hold an int32 at reads 0.
struct PetRecordField {
    int offset;
    const int32_t* (*field)(const CPetRecord& pet);
};
extern const PetRecordField kPetRecordFields[];
extern const int kPetRecordFieldCount;
int32_t PetRecordInt(const CPetRecord& pet, int offset);
// The `special` byte and the name, at their offsets.
constexpr int kPetSpecialOffset = 140;
constexpr int kPetNameOffset = 141;

// A value in hundredths as the pet windows show it: "12.34 %".
void FormatPetPercent(char* out, size_t size, int32_t hundredths);
