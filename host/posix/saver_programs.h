// Pyrelume's entry in the list of programs that xscreensaver picks its
// hacks from, added to the text of the user's settings file
// (~/.xscreensaver). Text only, no files: every line of the user's text that
// is not Pyrelume's comes out byte for byte, read as the daemon reads it
// ("name: value" lines, a backslash at a line's end joining the next, \n
// between two programs).
#pragma once
#include <cstddef>
#include <string>

// The entry, as Debian's xscreensaver lists the hacks in its own folder.
constexpr const char* pyrelumeProgram = "pyrelume --root";

struct ProgramsEdit {
    enum class Outcome {
        added,          // `text` is the new file
        alreadyListed,  // nothing to change
        malformed,      // nothing changed; `problem` says why
    };
    Outcome outcome = Outcome::malformed;
    std::string text;
    size_t number = 0;     // Pyrelume's place in the list, counted from 1 as -select counts
    size_t count = 0;      // the programs in the list, Pyrelume's included
    size_t enabledCount = 0;  // those not marked off ("-"), which random mode picks from
    bool enabled = true;   // alreadyListed: false when it is marked off in the list
    bool fromDefaults = false;  // added: the list is the daemon's defaults, which the file lacked
    std::string problem;
    bool inDefaults = false;  // malformed: the problem is the defaults', not the user's file's
};

// user: the settings file's text, or null when there is none; defaults:
// the daemon's own (its app-defaults), whose list a file without one gets
// in full, so that the numbers of the programs the daemon showed stay.
ProgramsEdit addPyrelumeToPrograms(const std::string* user, const std::string& defaults);
