// The resource scripts that the Windows build compiles into the module and
// the screen saver, and the defines that the installer's script reads.
#pragma once
#include <string>

constexpr const char* resourceScriptFile = "pyrelume.rc";

// The script's text: the bitmaps by file name, the settings dialog in full.
std::string resourceScript();
// The screen saver's script: its icon, the name the screen saver list shows
// and the version resource.
std::string saverResourceScript();
// The programs' manifest: every monitor's own pixels whatever its scale
// (per-monitor awareness, in the forms that each Windows version reads),
// the themed controls of Common Controls 6 for the settings dialog, and no
// request for rights beyond the user's.
std::string applicationManifest();
// The Windows host's script: the manifest alone.
std::string hostResourceScript();
// NSIS defines: the product's names and version, the files it installs and
// the folder the module's Help button looks in.
std::string installerDefines();

// Writes one of the texts; false when it can't be written.
bool writeTextFile(const std::string& path, const std::string& text);
