#pragma once
// Stand-in: the game screen's word filter that masks listed words in place.
#include "client/stubs/stub_log.h"

class CWordFilter {
public:
    void Mask(char* text) { STUB_CALL("CWordFilter::Mask", stub_log::Str(text)); }
};
