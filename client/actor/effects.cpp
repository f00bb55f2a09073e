// The effect list, the ground-effect list, flying and area effect records and the ambient
// creatures.
#include "client/actor/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/actor/character.h"
#include "client/actor/perform_cache.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kCellWidth = 48, kCellHeight = 32;
// An effect record this many cells from the hero (in x or y) is dropped.
constexpr int kFarCells = 30;
constexpr int kAmbientBody = 100;

// The heads are static nodes that hold content themselves and are never deleted. An empty list is
// a head without content or links, so loops over a list must cope with a first node that has no
// record.
EffectNode g_effectHead;
GroundEffectNode g_groundHead;

// Both lists are kept in ascending order of this key, so a node with a larger y or a smaller x
// comes later.
int DepthKey(int x, int y) { return y - x; }

// The generic list operations of both node kinds. A node's content is everything but its links.
template <class Node>
void CopyContent(Node& to, const Node& from) {
    // The assignment copies the links too, so the target's own are saved and put back; otherwise
    // the node would drop out of its place in the list.
    Node* prev = to.prev;
    Node* next = to.next;
    to = from;
    to.prev = prev;
    to.next = next;
}

template <class Node>
bool IsEmptyHead(const Node& n);
template <>
bool IsEmptyHead(const EffectNode& n) { return !n.record && !n.animation; }
template <>
bool IsEmptyHead(const GroundEffectNode& n) { return !n.character && !n.animation; }

template <class Node>
Node* Insert(Node* head, const Node& content) {
    // The first content goes into the empty head itself, without an allocation.
    if (!head->next && IsEmptyHead(*head)) {
        CopyContent(*head, content);
        return head;
    }
    const int key = DepthKey(content.x, content.y);
    Node* at = head;
    Node* last = head;
    // Stops at the first larger key, so equal keys keep their order of insertion: with keys 2, 5,
    // 5 a new 5 goes last, while a new 1 has to take the head's place.
    while (at && DepthKey(at->x, at->y) <= key) {
        last = at;
        at = at->next;
    }
    Node* node = new Node();
    if (at == head) {
        // Deeper than the head: the head's content moves one node on and the head takes the new one.
        CopyContent(*node, *head);
        CopyContent(*head, content);
        node->prev = head;
        node->next = head->next;
        if (head->next) head->next->prev = node;
        head->next = node;
        return head;
    }
    CopyContent(*node, content);
    node->prev = last;
    node->next = last->next;
    if (last->next) last->next->prev = node;
    last->next = node;
    return node;
}

template <class Node>
Node* Remove(Node* head, Node* node) {
    // The head cannot be deleted, so the second node's content moves into it and that node is
    // freed. The result is then the head again, now with other content, and a pointer held to the
    // second node is dead. Null means the list is empty.
    if (node == head) {
        Node* next = head->next;
        if (!next) {
            CopyContent(*head, Node{});
            return nullptr;
        }
        CopyContent(*head, *next);
        head->next = next->next;
        if (next->next) next->next->prev = head;
        delete next;
        return head;
    }
    Node* next = node->next;
    if (node->prev) node->prev->next = next;
    if (next) next->prev = node->prev;
    delete node;
    return next;
}

template <class Node>
void Clear(Node* head) {
    // Frees the nodes only; the records they point to keep their ids.
    Node* n = head->next;
    while (n) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    *head = Node{};
}

bool IsFar(const CCharacter& c) {
    const CCharacter* own = g_heroCharacter;
    if (!own) return false;
    // With the hero at x 100, a record at 129 stays and one at 130 is far. Without a hero nothing
    // is far.
    return std::abs(c.x - own->x) >= kFarCells || std::abs(c.y - own->y) >= kFarCells;
}

CMapGrid* Grid() { return g_winGame ? &g_winGame->m_map : nullptr; }
int FrameCounter() { return g_winGame ? g_winGame->m_frameCount : 0; }

// Removes the node of a record that is free or too far away; the node to continue with.
EffectNode* PruneNode(EffectNode* node, bool* removed) {
    *removed = false;
    CCharacter* c = node->record;
    // An id of -1 marks a free record. A node without a record, such as the empty head, is passed
    // over and not removed.
    if (!c || (c->id != -1 && !IsFar(*c))) return node->next;
    g_ambientCreatureCount = std::max(0, g_ambientCreatureCount - 1);
    c->id = -1;
    *removed = true;
    // After the head is removed this is the head again, so the caller must look at the returned
    // node before stepping on.
    return Remove(g_effectList, node);
}

// A preloaded effect record: its animation loaded and its sound played once.
void StartPreloaded(CCharacter& c, int32_t performId) {
    // A preloaded effect has no perform animation slot; -2 stands in magic[0] instead, where other
    // flying effects keep the slot number.
    c.magic[0] = -2;
    c.m_effectId = performId;
    PreloadedEffect(performId);
    if (g_mainWindow) g_mainWindow->PlayActorSound(&c, 1, performId);
}

void SetTrail(CCharacter& c, int32_t ownerId, int trailSlot, int trailLayer, int trailTicks, int trailFlag) {
    // The trail uses index 1 of the magic arrays, because index 0 belongs to the effect itself.
    c.iBusy = ownerId;
    c.magic[1] = trailSlot;
    c.m_magicLayer[1] = trailLayer;
    c.mcount[1] = trailTicks;
    c.mflag[1] = trailFlag;
}

int IntSqrt(int64_t v) { return v <= 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(v))); }

// Pixel steps per cycle for the sixteen headings: 0 is left, 4 up, 8 right and 12 down. At most
// one cell, 48 by 32, is covered on each axis.
constexpr int kStepX[16] = {-48, -48, -48, -24, 0, 24, 48, 48, 48, 48, 48, 24, 0, -24, -48, -48};
constexpr int kStepY[16] = {0, -16, -32, -32, -32, -32, -32, -16, 0, 16, 32, 32, 32, 32, 32, 16};

}  // namespace

EffectNode* g_effectList = &g_effectHead;
GroundEffectNode* g_groundEffects = &g_groundHead;
int g_ambientCreatureCount = 0;

void ClearEffectList() {
    Clear(g_effectList);
    // The ambient creatures live in the list: emptied (the hero placed on a map, the next
    // session's entry), none is alive, and the new scene gets its own four.
    g_ambientCreatureCount = 0;
}
void ClearGroundEffects() { Clear(g_groundEffects); }

EffectNode* InsertEffectNode(CCharacter* record, int x, int y) {
    EffectNode content;
    content.record = record;
    content.x = x;
    content.y = y;
    return Insert(g_effectList, content);
}

GroundEffectNode* InsertGroundEffect(const GroundEffectNode& content) { return Insert(g_groundEffects, content); }
EffectNode* RemoveEffectNode(EffectNode* node) { return node ? Remove(g_effectList, node) : nullptr; }
GroundEffectNode* RemoveGroundEffect(GroundEffectNode* node) { return node ? Remove(g_groundEffects, node) : nullptr; }

void AddBodyToGroundEffects(CCharacter* c) {
    if (!c) return;
    GroundEffectNode n;
    n.character = c;
    n.x = c->cur_x;
    n.y = c->cur_y;
    InsertGroundEffect(n);
}

// The double modulo brings negative headings into range as well: -1 becomes 15.
int AmbientStepX(int heading) { return kStepX[((heading % 16) + 16) % 16]; }
int AmbientStepY(int heading) { return kStepY[((heading % 16) + 16) % 16]; }

int FlightHeading(int fromX, int fromY, int toX, int toY) {
    const int64_t dx = int64_t(toX - fromX) * kCellWidth, dy = int64_t(toY - fromY) * kCellHeight;
    if (dx == 0) return dy > 0 ? 3 : dy < 0 ? 7 : -1;
    if (dy == 0) return dx > 0 ? 5 : 1;
    // The slope in hundredths, in pixels. The limits 41 and 241 are close to the tangents of 22.5
    // and 67.5 degrees, which split the circle into eight equal sectors. One cell right and one
    // down gives 3200 / 48 = 66, so heading 4. As opposite directions share a slope, the sign of
    // dy picks the half.
    const int64_t r = dy * 100 / dx;
    if (r == 0) return -1;
    if (dy > 0) {
        if (r >= 241 || r < -241) return 3;
        if (r >= 41) return 4;
        if (r > 0) return 5;
        if (r >= -41) return 1;
        return 2;
    }
    if (r >= 241 || r < -241) return 7;
    if (r >= 41) return 0;
    if (r > 0) return 1;
    if (r >= -41) return 5;
    return 6;
}

void CMainWindow::LaunchFlyingEffect(int32_t ownerId, int fromX, int fromY, int toX, int toY, int32_t performId,
                                     int trailSlot, int trailLayer, int trailTicks, int trailFlag, int arc) {
    // Equal cells would make d zero, and the step computation below divides by it.
    if (fromX == toX && fromY == toY) return;
    CCharacter* c = TakeFreeCharacter();
    if (!c) return;
    c->id = 0;
    c->iFlag = CCharacter::kFlyingEffect;
    c->rush_bx = fromX;
    c->rush_by = fromY;
    c->rush_ex = toX;
    c->rush_ey = toY;
    const bool preloaded = PreloadedEffectIndex(performId) >= 0;
    if (preloaded) {
        StartPreloaded(*c, performId);
    } else {
        c->magic[0] = GetPerformAnimation(performId);
        if (c->magic[0] == 0) {
            // No animation was found, so the record taken above is given back.
            c->id = -1;
            return;
        }
    }
    const int heading = FlightHeading(fromX, fromY, toX, toY);
    // With -1 there is no heading to set, and LastDir stays as it was.
    if (heading >= 0) c->LastDir = heading;

    const int64_t dx = int64_t(toX - fromX) * kCellWidth, dy = int64_t(toY - fromY) * kCellHeight;
    const int64_t d = dx * dx + dy * dy;
    // Ten times each axis's share of the distance, without sign and rounded down. One cell right
    // and one down gives dx 48, dy 32 and d 3328, so sx is 8 and sy is 5; the straight step then
    // becomes 28 and 17.
    const int sx = IntSqrt(dx * dx * 100 / d), sy = IntSqrt(dy * dy * 100 / d);
    c->rush_x[0] = c->rush_y[0] = 0;
    if (arc == 0) {
        c->rush_dx = sx * 35 / 10;
        c->rush_dy = sy * 35 / 10;
    } else {
        c->rush_index = 1;
        c->rush_dx = sx * 26 / 10;
        c->rush_dy = sy * 26 / 10;
        if (dx != 0) {
            // 1827904 is 1352 squared, so m is 1352 divided by the distance: 23 for d 3328. Pair 1
            // is perpendicular to the flight step and pair 2 points the opposite way. In that
            // example they are (-13, -20) and (11, 18).
            const int m = IntSqrt(1827904 / d);
            c->rush_x[1] = (dx * dy > 0 ? -1 : 1) * (sy * 26 / 10);
            c->rush_y[1] = -(sx * 26 / 10);
            c->rush_x[2] = (dx * dy < 0 ? -1 : 1) * (m * sy / 10);
            c->rush_y[2] = m * sx / 10;
        }
    }
    // The steps were computed without sign. rush_dx takes the sign of dx, but rush_dy is positive
    // for a flight towards smaller y.
    if (dx < 0) c->rush_dx = -c->rush_dx;
    if (dy > 0) c->rush_dy = -c->rush_dy;
    SetTrail(*c, ownerId, trailSlot, trailLayer, trailTicks, trailFlag);
    // A preloaded effect that does not fly towards larger y is put on the grid five cells above
    // its start.
    if (CMapGrid* grid = Grid()) grid->MoveToTile(fromX, preloaded && toY <= fromY ? fromY - 5 : fromY, c);
}

void CMainWindow::CreateAreaEffect(int32_t ownerId, int x, int y, int directionDigit, int32_t performId, int trailSlot,
                                   int trailLayer, int trailTicks, int trailFlag) {
    CCharacter* c = TakeFreeCharacter();
    if (!c) return;
    c->id = 0;
    c->iFlag = CCharacter::kAreaEffect;
    c->rush_bx = c->rush_ex = x;
    c->rush_by = c->rush_ey = y;
    // Only preloaded effects can be area effects; for others the record is given back.
    if (PreloadedEffectIndex(performId) < 0) {
        c->id = -1;
        return;
    }
    StartPreloaded(*c, performId);
    static constexpr int kDirOfDigit[9] = {5, 5, 6, 7, 0, 1, 2, 3, 4};
    // Digits outside 1 to 8 count as 1, so entry 0 of the table is never read. Digit 4 gives
    // direction 0 and digit 8 gives 4.
    const int d = directionDigit >= 1 && directionDigit <= 8 ? directionDigit : 1;
    c->LastDir = kDirOfDigit[d];
    CCharacter* owner = g_heroCharacter && g_heroCharacter->id == ownerId ? g_heroCharacter : nullptr;
    // The hero is tried first, then the first match in the table. The new record is left out
    // because its id is already 0 and would match an ownerId of 0.
    for (int i = 0; !owner && i < kMaxCharacters; ++i)
        if (g_characters[i] && g_characters[i] != c && g_characters[i]->id == ownerId) owner = g_characters[i];
    if (owner) owner->cur_dir = c->LastDir;
    c->rush_x[0] = c->rush_y[0] = 0;
    SetTrail(*c, ownerId, trailSlot, trailLayer, trailTicks, trailFlag);
    // Digits 3 to 5, directions 7, 0 and 1, use the cell itself; the others go five cells up.
    if (CMapGrid* grid = Grid()) grid->MoveToTile(x, d >= 3 && d <= 5 ? y : y - 5, c);
}

GroundEffectNode* CMainWindow::SetGroundEffect(int x, int y, int32_t performId, int value, int extra, int second) {
    const int slot = GetPerformAnimation(performId);
    std::shared_ptr<CAnimation> anim = PerformAnimationShared(slot);
    // A value of 0 ends effects instead of adding one. Each node on this cell with the same
    // animation object gets its ending state but stays in the list, so node pointers remain valid.
    if (value == 0) {
        if (!anim) return nullptr;
        for (GroundEffectNode* n = g_groundEffects; n; n = n->next)
            if (n->x == x && n->y == y && n->animation == anim) {
                n->mode = 1;
                n->counter = 10000;
                n->followUp = 0;
            }
        return nullptr;
    }
    // A node without an animation could never end: it is not made.
    if (!anim) return nullptr;
    GroundEffectNode n;
    n.animation = std::move(anim);
    n.x = x;
    n.y = y;
    n.divisor = extra;
    n.mode = value;
    n.layer = second;
    n.counter = 0;
    n.followUp = -1;
    return InsertGroundEffect(n);
}

bool SpawnAmbientCreature(int image) {
    if (image < 0) return false;
    CCharacter* c = TakeFreeCharacter();
    if (!c || image < 50) return false;
    c->Reset();
    c->id = 0;
    c->iFlag = CCharacter::kPerson;
    c->cloth = kAmbientBody;
    c->hair = image;
    c->if_blit = FrameCounter();
    c->LoadAnimation();
    // LoadAnimation reports failure through the id, so the record is already free here.
    if (c->id == -1) return false;
    const CCharacter* own = g_heroCharacter;
    const int ox = own ? own->x : 0, oy = own ? own->y : 0;
    // Placed 13 cells from the hero on one side and -10 to +9 cells along the other axis, which is
    // inside kFarCells, so it is not pruned at once. With the hero at (100, 100) the first case
    // gives x 87 and y 90 to 109.
    switch (RandNext() % 4) {
    case 0:
        c->x = ox - 13;
        c->y = oy + RandNext() % 20 - 10;
        break;
    case 1:
        c->x = ox + 13;
        c->y = oy + RandNext() % 20 - 10;
        break;
    case 2:
        c->y = oy - 13;
        c->x = ox + RandNext() % 20 - 10;
        break;
    default:
        c->y = oy + 13;
        c->x = ox + RandNext() % 20 - 10;
        break;
    }
    c->ClearSteps();
    c->deltax = c->deltay = 0;
    c->rush_dx = c->rush_dy = 0;
    c->end_x = c->x;
    c->end_y = c->y;
    c->LastDir = 0;
    c->CountDir = RandNext() % 8;
    if (InsertEffectNode(c, c->x, c->y)) return true;
    c->id = -1;  // the slot goes back free
    return false;
}

void CMainWindow::FreeDistantEffects() {
    EffectNode* n = g_effectList;
    while (n) {
        bool removed = false;
        // The loop must not step on by itself: PruneNode returns the following node, or the
        // refilled head, which then gets its own check.
        n = PruneNode(n, &removed);
    }
}

void CMainWindow::DrawEffects(WCanvas& canvas, CMapGrid* grid, int layer) {
    EffectNode* n = g_effectList;
    while (n) {
        CCharacter* c = n->record;
        // Layer 1 takes status 1 and layer 0 takes status 8. Other records are neither drawn nor
        // pruned in this pass.
        if (!c || !((layer == 1 && c->status == 1) || (layer == 0 && c->status == 8))) {
            n = n->next;
            continue;
        }
        // Set before Draw, as RefreshOrStampSets copies this frame number into the cache entries
        // as their last use.
        c->if_blit = FrameCounter();
        c->Draw(canvas, grid);
        bool removed = false;
        // Pruning follows the draw, so a record that has gone too far is still drawn this once.
        n = PruneNode(n, &removed);
    }
}

// An ambient creature's sets: reloaded when a cache entry was taken by another file, otherwise
// stamped as used this frame.
static void RefreshOrStampSets(CCharacter& c) {
    bool stale = false;
    // counts holds the serial expected of each cache entry; a different serial means the entry now
    // holds something else. A count of 0 is not compared.
    for (int s = 0; s < CCharacter::kParts; ++s)
        if (c.tcp[s] && c.counts[s] != 0 && c.tcp[s]->serial != c.counts[s]) stale = true;
    if (stale) {
        c.LoadAnimation();
        return;
    }
    for (int s = 0; s < CCharacter::kParts; ++s)
        if (c.tcp[s]) c.tcp[s]->stamp = c.if_blit;
}

// The end of an ambient creature's cycle: the whole step of the heading is taken, whole cells go
// into the cell, the rest stays as the next cycle's offset.
static void TakeCycleStep(CCharacter& c, int heading) {
    // Heading 3 steps -24 in x, half a cell. The first cycle leaves x alone and keeps -24 as
    // offset; the second reaches -48, moves one cell and leaves 0. Division and remainder both
    // round towards zero, so nothing is lost for negative steps.
    c.deltax = c.rush_dx + AmbientStepX(heading);
    c.deltay = c.rush_dy + AmbientStepY(heading);
    // Cell x grows against pixel x, hence the minus; y grows with it.
    c.x -= c.deltax / kCellWidth;
    c.y += c.deltay / kCellHeight;
    c.deltax %= kCellWidth;
    c.deltay %= kCellHeight;
    c.rush_dx = c.deltax;
    c.rush_dy = c.deltay;
    c.end_x = c.x;
    c.end_y = c.y;
    c.CountChar = 0;
}

void CCharacter::UpdateAmbientCreature(CMapGrid* grid) {
    if (iFlag < 0 || iFlag > kPerson) return;
    if (!grid) grid = Grid();
    RefreshOrStampSets(*this);
    // framecount is a divisor below, so 0 must be replaced first.
    if (framecount == 0) framecount = 16;
    const int frames = std::max(maxframe, 1);
    CountChar += 10;
    const int f = CountChar / framecount;
    if (f != cur_frame) m_partsDirty = 1;
    // Facing and step table are six headings apart: cur_dir 10 walks with step 0.
    // UpdateFlyingCreature applies the inverse, +10.
    const int heading = ((cur_dir + 6) % 16 + 16) % 16;
    if (f < frames) {
        cur_frame = f;
        // Adds the share of the step reached so far to the offset left by the last cycle: at frame
        // 2 of 4, a step of -48 gives -24.
        deltax = rush_dx + AmbientStepX(heading) * f / frames;
        deltay = rush_dy + AmbientStepY(heading) * f / frames;
        return;
    }
    TakeCycleStep(*this, heading);
    cur_x = x;
    cur_y = y;
    cur_frame = 0;
    if (grid) {
        // The old tile is left before the new one is entered, so the creature does not stand on
        // both.
        if (m_onTile) grid->RemoveFromTile(cur_x2, cur_y2, this);
        grid->MoveToTile(x, y, this, 1);
    }
    // The next heading: each neighbour inside the wander area offers the headings that lead
    // onto it; the current one when offered, the nearest other one (the first and the last at
    // that distance) are the candidates, one taken at random.
    struct Offer {
        int dx, dy;
        int headings[3];
        int count;
    };
    // Headings here are cur_dir values, before the +6. Row one, for example, holds 9 to 11, which
    // walk with steps 15, 0 and 1, all -48 in x and so one cell towards larger x.
    static const Offer kOffers[8] = {{1, 0, {9, 10, 11}, 3},  {1, -1, {12}, 1},   {0, -1, {13, 14, 15}, 3},
                                     {-1, -1, {0}, 1},        {-1, 0, {1, 2, 3}, 3}, {-1, 1, {4}, 1},
                                     {0, 1, {5, 6, 7}, 3},    {1, 1, {8}, 1}};
    const int current = cur_dir;
    bool currentOffered = false, any = false;
    int best = 99, first = -1, last = -1;
    for (const Offer& o : kOffers) {
        if (!IsInArea(x + o.dx, y + o.dy)) continue;
        for (int k = 0; k < o.count; ++k) {
            const int g = o.headings[k];
            any = true;
            if (g == current) {
                currentOffered = true;
                continue;
            }
            int d = std::abs(g - current);
            // Distance goes the short way round the circle: 15 and 1 are 2 apart, not 14.
            if (d > 8) d = 16 - d;
            if (d < best) {
                best = d;
                first = last = g;
            } else if (d == best) {
                last = g;
            }
        }
    }
    // With no neighbour inside the area the creature keeps its heading. Past this point there is
    // at least one candidate, so the modulo below never divides by zero.
    if (!any) return;
    int candidates[3], n = 0;
    if (currentOffered) candidates[n++] = current;
    if (first >= 0) candidates[n++] = first;
    // If current is 10 and only its own neighbour is blocked, 12 and 8 are both 2 away: first is
    // 12, last is 8, and one of them is drawn.
    if (last >= 0 && last != first) candidates[n++] = last;
    int chosen = candidates[RandNext() % n];
    const int dirs = maxdir > 0 ? maxdir : 1;
    // The loaded sets may have fewer directions than the sixteen headings, so the choice is
    // limited to the last one.
    if (chosen >= dirs) chosen = dirs - 1;
    if (chosen < 0) chosen = 0;
    cur_dir = chosen;
}

void CCharacter::UpdateFlyingCreature(WCanvas* canvas) {
    (void)canvas;
    if (iFlag < 0 || iFlag > kPerson || cloth != kAmbientBody || hair < 50) return;
    RefreshOrStampSets(*this);
    const int speed = g_mainWindow ? g_mainWindow->m_animSpeed : 1;
    if (framecount == 0) framecount = 16;
    const int frames = std::max(maxframe, 1);
    CountChar += m_framesPerStep * speed;
    // Images 50 to 69 travel from cell to cell; those from 70 on stay in their cell, play once,
    // pause and start again elsewhere.
    if (hair < 70) {
        const int heading = ((CountDir % 16) + 16) % 16;
        const int f = CountChar / framecount;
        if (f < frames) {
            deltax = rush_dx + AmbientStepX(heading) * f / frames;
            deltay = rush_dy + AmbientStepY(heading) * f / frames;
        } else {
            TakeCycleStep(*this, heading);
            // Images 50 and 51 turn one heading to either side in about half of their cycles; the
            // others fly straight on.
            if (hair == 50 || hair == 51) {
                RandSeed(timeGetTime());
                if (RandNext() % 2 == 0) {
                    const int dirs = std::max(1, std::min(maxdir, 16));
                    const int turn = RandNext() % 2 == 0 ? 1 : -1;
                    CountDir = ((CountDir + turn) % dirs + dirs) % dirs;
                }
            }
        }
    } else {
        // After the last frame comes a pause of 95 more steps. Then the creature restarts at an x
        // within -10 to +9 cells of the hero, keeping its y.
        if (CountChar > frames * framecount + 95 * m_framesPerStep) {
            RandSeed(timeGetTime());
            CountChar = 0;
            LastDir = 0;
            status = 8;
            x = (g_heroCharacter ? g_heroCharacter->x : 0) + RandNext() % 20 - 10;
            SetFrameDuration();
        }
        // For its final step and the pause the record changes from status 8 to 1, so DrawEffects
        // draws it with layer 1 instead of 0.
        if (CountChar > frames * framecount - m_framesPerStep) status = 1;
    }
    const int heading = CountDir >= 0 ? CountDir : LastDir;
    const int dirs = maxdir > 0 ? maxdir : 1;
    cur_dir = ((heading + 10) % dirs + dirs) % dirs;
    // During the pause CountChar runs past the animation, so the last frame is held.
    cur_frame = std::min(CountChar / framecount, frames - 1);
    m_alpha = -1;
}
