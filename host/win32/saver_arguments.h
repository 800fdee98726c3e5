// The screen saver's command line as Windows writes it: one switch, in
// either case, after '/' or '-'; a window handle in decimal after a space
// or a colon.
#pragma once
#include <cstdint>
#include <string>

enum class SaverAction {
    configure,       // /c, /c:HWND, or nothing at all: the settings dialog
    fullScreen,      // /s
    preview,         // /p HWND: inside that window, never 0
    changePassword,  // /a HWND: an old convention with nothing left to do
    unusable,        // anything else
};

struct SaverArguments {
    SaverAction action = SaverAction::configure;
    uintptr_t window = 0;  // 0 when none was given
    std::string problem;   // what was wrong, for an unusable command line
};

// The arguments after the program's name.
SaverArguments parseSaverArguments(int count, const char* const* arguments);
