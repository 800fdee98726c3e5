// Where the screen saver finds the module. The installer puts the saver in
// the system folder, where Windows lists savers, and the module in the
// folder that the module's Help button opens; it records the module's path.
#pragma once
#include <string>

// The recorded path, else the fixed folder, else the saver's own folder
// (a build tree): the first that holds the module. False, with a message
// naming the places looked in, when none does.
bool findSaverModule(std::string& path, std::string& message);
