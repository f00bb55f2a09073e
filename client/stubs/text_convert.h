#pragma once
// Stand-in: the display-text conversions (identity outside System mode).
#include "client/stubs/stub_log.h"

inline char* ConvertTextInPlace(char* text) {
    STUB_CALL("ConvertTextInPlace", stub_log::Str(text));
    return text;
}
inline char* ConvertInPlace(char* text) {
    STUB_CALL("ConvertInPlace", stub_log::Str(text));
    return text;
}
inline char* DisplayText(char* text) { return text; }
