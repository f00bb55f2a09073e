// BugReport: shows the player the report of a crash.
//
//   BugReport <report text>
//
// The report text is the rest of the command line (several arguments are joined with blanks).
// Its first line is "##<folder>/<cabinet>", naming the cabinet that holds the crash report; the
// rest describes the crash. The cabinet stays where it is, for the player to send.
// The text is shown in a message box. Without a display it goes to standard output, and the
// program says on standard error that it could not open one and ends with exit code 1, unless
// SDL's dummy or offscreen driver was asked for on purpose (exit code 0 then).
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/win32/display_env.h"
#include "platform/win32/message_box.h"

namespace {

// The message for the player: the description, then where the report file lies.
std::string BuildMessage(const std::string& text) {
    std::string first = text.substr(0, text.find('\n'));
    std::string rest = text.size() > first.size() ? text.substr(first.size() + 1) : std::string();
    std::string cabinet;
    if (first.compare(0, 2, "##") == 0) {
        cabinet = first.substr(2);
    } else {
        rest = text;
    }
    std::string message = rest;
    if (!message.empty() && message.back() != '\n') message += '\n';
    struct stat st;
    bool isFile = !cabinet.empty() && cabinet.back() != '/' && stat(cabinet.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (isFile) {
        message += "\nThe crash report was saved to:\n" + cabinet + "\n";
    } else {
        message += "\nNo crash report file could be made.\n";
    }
    return message;
}

}  // namespace

int main(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    std::string message = BuildMessage(text);
    const char* title = "Tovarin crash report";
    if (ShowSystemMessageBox(title, message.c_str())) return 0;
    std::fputs(title, stdout);
    std::fputs("\n\n", stdout);
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    if (HeadlessDriverRequested()) return 0;
    // The box's own error names the helper it tried last (a dialog program), not the display:
    // the display is asked why it does not open.
    const std::string boxError = SDL_GetError();
    const std::string why = DisplayFailure();
    if (MessageBoxHasDisplay() && why.empty())
        std::fprintf(stderr, "BugReport: the message box cannot be shown on the display %s (%s)\n", NamedDisplay().c_str(),
                     boxError.c_str());
    else
        std::fprintf(stderr, "BugReport: %s\n", CannotOpenDisplayText(why).c_str());
    return 1;
}
