// Folder helpers shared by the registry stand-in and the host.
#pragma once
#include <string>
#include <sys/types.h>

bool isFolder(const std::string& path);

// Creates the folder and any missing folder above it. With durable set, each
// new folder and the folder that lists it are flushed to disk, so a power
// loss cannot take back a folder that a later write relies on.
bool makeFolders(const std::string& folder, mode_t mode, bool durable);

// Flushes a folder's entries (a rename or a new name in it) to disk.
bool syncFolder(const std::string& folder);
