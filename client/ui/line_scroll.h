#pragma once
// Where a one-line text field starts drawing so that a given character shows. The edit box and
// the chat line draw from their first visible character while the pen stands left of their
// usable width: a character shows when the ones before it take less than that width, even when
// it runs past it.

// A step of the walk: the unit (a character, or a link drawn as its text) and its width.
struct LineUnit {
    int start;
    int width;
};

// Walks back from `last` (the start of the unit that must show, which needs `need` pixels left
// before the usable width ends: 0 for a glyph that may run past it) no further than `floor`;
// `before(i)` gives the unit that ends at i. Returns the earliest position from which that unit
// still shows, -1 when every unit from `floor` on fits.
template <class UnitBefore>
int FirstShownFor(int last, int need, int floor, int usable, UnitBefore before) {
    int sum = need;
    for (int i = last; i > floor;) {
        const LineUnit u = before(i);
        if (u.start >= i || sum + u.width >= usable) return i;
        sum += u.width;
        i = u.start;
    }
    return -1;
}
