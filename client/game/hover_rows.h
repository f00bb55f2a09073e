#pragma once
// The hover box's owner rows: each game window that describes its entries in the hover box adds
// one row here, and the box walks them top to bottom for the window under the mouse. A row
// applies when its window owns the box and its entry condition holds; the first row that
// applies ends the search (the free text is then not drawn).
class CHoverBox;
class CTextTarget;

// A row: draws the owner's entry when the row applies; true when it applied.
using HoverOwnerRow = bool (*)(CHoverBox& box, CTextTarget& target);

// Walks the rows in order; true when one applied.
bool DrawHoverOwnerRows(CHoverBox& box, CTextTarget& target);
