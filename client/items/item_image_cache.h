#pragma once
// The pictures of item templates, shared by every window that draws items: the bag-size icon
// (item/bag/%06d.tcb) and the big picture of the hover box (item/big/%06d.tcb). Each file is
// read once and kept until FreeItemImages at shutdown.
//
// Two tables of 10,000 buckets, one per kind of picture; template t (0 <= t < 200,000) lives in
// bucket (t mod 100,000) / 10, so t and t + 100,000 share a bucket and are told apart by the id
// kept in the node. Buckets are short singly linked lists, newest first.
#include <cstdint>

class CPicture;
class WCanvas;

// The bag-size icon of a template: its own file, else item/bag/01.tcb (the node is kept either
// way, so a missing file is not looked for again). Never null for ids 0..199,999; null outside.
CPicture* GetItemBagImage(int32_t templateId);
// The big picture, or null: a template whose file cannot be opened gives null and caches
// nothing; one that opens but does not load keeps an empty node and gives null from then on.
CPicture* GetItemBigImage(int32_t templateId);
// Frees every node and picture of both tables.
void FreeItemImages();
// True when a picture holds pixels (a failed load leaves it empty).
bool IsPictureValid(const CPicture* picture);

// Draws the bag-size icon of a template opaque at a game-area point (the icons are anchored at
// their middle); nothing when the template has no picture.
void DrawItemBagIcon(WCanvas& canvas, int32_t templateId, int x, int y);
// Draws a picture opaque at a game-area point; nothing for an empty picture.
void DrawItemPicture(WCanvas& canvas, CPicture* picture, int x, int y);
// The item windows' small text: the 13-point drawer of the main window's texts, no wrapping.
void DrawItemText(int x, int y, const char* text, int colour);
// The game screen's freeze overlay (its first frame, translucent) over a 34-pixel square whose
// top-left is the game-area point: the mark of a short material.
void DrawShortOverlay(WCanvas& canvas, int x, int y);
