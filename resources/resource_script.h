// The resource script that the Windows build compiles into the module.
#pragma once
#include <string>

constexpr const char* resourceScriptFile = "pyrelume.rc";

// The script's text: the bitmaps by file name, the settings dialog in full.
std::string resourceScript();
bool writeResourceScript(const std::string& path);
