/*
 * Shows a crash text in a system message box, or prints it to standard error when the box call
 * returns false.
 */
#include "platform/crash/crash_message.h"

#include <cstdio>

#include "platform/win32/message_box.h"

bool CrashMessageHasDisplay() { return MessageBoxHasDisplay(); }

void ShowCrashMessage(const char* caption, const char* text) {
    if (caption == nullptr) caption = "";
    if (text == nullptr) text = "";
    if (ShowSystemMessageBox(caption, text)) return;
    std::fprintf(stderr, "%s%s%s\n", caption, *caption != '\0' ? ": " : "", text);
}
