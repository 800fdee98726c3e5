// Folder helpers shared by the registry stand-in and the host.
#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

bool isFolder(const std::string& path);

// Creates the folder and any missing folder above it. With durable set, each
// new folder and the folder that lists it are flushed to disk, so a power
// loss cannot take back a folder that a later write relies on.
bool makeFolders(const std::string& folder, mode_t mode, bool durable);

// Flushes a folder's entries (a rename or a new name in it) to disk.
bool syncFolder(const std::string& folder);

// Makes an empty file to be renamed over `path` once whole, in its folder
// and named after it (the last suffixLength characters of its name kept at
// the end), with the mode that a plain new file gets; its descriptor, or -1.
int makeTemporaryBeside(const std::string& path, size_t suffixLength, std::string& temporary);

// Opens a regular file for reading, never blocking; -1 for anything else.
// A FIFO or a device in a file's place is never read: it could block a run
// for good, or never end.
int openRegularFile(const std::string& path);

// The whole of a regular file of at most maxBytes; false when it is not
// one, cannot be read or is longer.
bool readSmallFile(const std::string& path, size_t maxBytes, std::string& text);
