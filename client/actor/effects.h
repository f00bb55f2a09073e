#pragma once
// The scene's temporary effects: the depth-sorted list of ambient creatures (g_effectList), the
// depth-sorted list of ground effects (g_groundEffects), flying and area effect records, and the
// ambient creatures' flight.
//
// Both lists are doubly linked and sorted by the depth key y - x of their cell (ascending; a new
// node goes after every node with a key less than or equal to its own). Their head is a fixed
// node that is itself part of the list: an empty list is a head without record, character or
// animation, and removing the head moves its successor's content into it.
#include <cstdint>
#include <memory>

class CAnimation;
class CCharacter;

// A node of the effect list: an ambient creature's record.
struct EffectNode {
    CAnimation* animation = nullptr;   // always null for these nodes
    CCharacter* record = nullptr;
    int32_t counter = 0;
    int32_t x = 0, y = 0;              // the cell giving the depth
    EffectNode* prev = nullptr;
    EffectNode* next = nullptr;
};

// A node of the ground-effect list. The frame drawing draws and advances it: frame counter /
// divisor of `animation` at the cell; at the end a follow-up id other than -1 and 0 plays that
// perform animation once, repeat mode 2 loops, anything else removes the node. A node with a
// character instead shows a body left on the ground (an after-image drawn with DrawAt).
struct GroundEffectNode {
    std::shared_ptr<CAnimation> animation;   // shared with the perform cache
    CCharacter* character = nullptr;
    int32_t counter = 0;
    int32_t divisor = 0;                      // frames per image
    int32_t x = 0, y = 0;                     // cell
    int32_t mode = 0;                         // repeat mode: 2 loops; 1 once
    int32_t layer = 0;                        // 2 and above drawn before the scene, else after it
    int32_t followUp = -1;                    // follow-up perform id; -1 none (0 when ending)
    GroundEffectNode* prev = nullptr;
    GroundEffectNode* next = nullptr;
};

// The heads; never null.
extern EffectNode* g_effectList;
extern GroundEffectNode* g_groundEffects;
// Ambient creatures alive; the frame drawing spawns new ones while it is below 4.
extern int g_ambientCreatureCount;

// Frees every node but the heads and empties the heads (the records stay as they are).
void ClearEffectList();
void ClearGroundEffects();

// Inserts by depth; an empty head is filled in place. Returns the node now holding the content.
EffectNode* InsertEffectNode(CCharacter* record, int x, int y);
GroundEffectNode* InsertGroundEffect(const GroundEffectNode& content);
// Removes a node: the head takes over its successor's content (or is emptied), any other node is
// unlinked and deleted. Returns the node to continue a walk with (the head itself when the head
// was removed and took over content, else the removed node's successor; null at the end).
EffectNode* RemoveEffectNode(EffectNode* node);
GroundEffectNode* RemoveGroundEffect(GroundEffectNode* node);

// A dead body stays on the ground: a node with the character at its cell.
void AddBodyToGroundEffects(CCharacter* c);

// An ambient creature of the given image near the hero (negative images and images below 50
// make nothing more than the record's reset). True when the creature is there.
bool SpawnAmbientCreature(int image);

// The heading 0-7 of a flight from one cell to another (-1: the table leaves it unchanged).
int FlightHeading(int fromX, int fromY, int toX, int toY);

// The full-cycle pixel step of an ambient creature's heading 0-15.
int AmbientStepX(int heading);
int AmbientStepY(int heading);
