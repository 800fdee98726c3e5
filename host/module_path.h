// Where the host finds its display module when none is named: beside
// itself, as in the build tree, or where an installed tree keeps it.
#pragma once
#include <string>

// The first of the two places that holds the module; false, with a
// message naming both, when neither does.
bool FindDefaultModule(std::string& path, std::string& message);
