#pragma once
// A scene character kept between frames (the hero's attack target, its follow target, the
// figure its automatic attack hits). The scene's records are reused: a character that leaves
// frees its record and the next arrival, a flying effect or a ground item takes it. The kept
// reference therefore answers its character only while the record still holds the id it had
// when the reference was taken; once the record went to someone else it answers none, so that
// nothing walks to or strikes a character the player never chose.
#include <cstdint>

class CCharacter;

class CCharacterRef {
public:
    CCharacterRef() = default;
    CCharacterRef(CCharacter* c) { *this = c; }
    CCharacterRef& operator=(CCharacter* c);
    // The character, or null when none was kept or its record now holds another id.
    CCharacter* Get() const;
    operator CCharacter*() const { return Get(); }
    CCharacter* operator->() const { return Get(); }
    // A character was kept and its record now holds another id: it left as if it were gone.
    bool Lost() const { return m_character && !Get(); }

private:
    CCharacter* m_character = nullptr;
    int32_t m_id = 0;
};
