// The user's saver daemon settings (~/.xscreensaver) and the daemon's own
// defaults: X resource files of "name: value" lines, read as any file that
// a hostile or careless user may put in their place.
#pragma once
#include <cstddef>
#include <string>

// Past these a file or a line is not a settings file's: refused or skipped.
constexpr size_t maxResourceFileBytes = 1u << 20;
constexpr size_t maxResourceLineBytes = 4096;

// The value that the text gives "name" (or "*name"); the last one counts.
// False when the text does not set it.
bool resourceValueIn(const char* text, size_t size, const std::string& name, std::string& value);

// The same of a file: false also when it is not a regular file, cannot be
// read or is longer than maxResourceFileBytes.
bool resourceValue(const std::string& path, const std::string& name, std::string& value);

// Where the daemon keeps its defaults, and the user's settings file.
constexpr const char* daemonDefaultsFile = "/etc/X11/app-defaults/XScreenSaver";
// The user's home folder as the daemon finds it: HOME, else the password
// entry's; empty when neither names one.
std::string homeFolder();
