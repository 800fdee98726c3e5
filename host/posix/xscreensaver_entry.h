// --add-to-xscreensaver: Pyrelume's entry added to the list of programs in
// the user's xscreensaver settings file, made from the daemon's defaults
// when there is none. The old file is kept beside it (".bak") and the new
// one takes its place whole, by a rename; a file that cannot be read or
// edited safely is named in one line and left as it is.
#pragma once
#include <cstdio>
#include <string>

// file: the settings file (a link is followed, and stays a link); defaults:
// the daemon's app-defaults. Says on `out` what was done and how to pick
// Pyrelume, on `err` why nothing could be; the exit status, 0 or 1.
int addToXScreenSaver(const std::string& file, const std::string& defaults, std::FILE* out, std::FILE* err);
