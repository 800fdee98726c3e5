// Who makes the product and what it is called, for every file that names
// them outside the module's own code: the screen saver's version resource
// and string, the pictures' lettering and the Windows installer.
#pragma once
#include <string>

constexpr char productName[] = "Pyrelume";
constexpr char makerName[] = "Quillmoth";
constexpr int productVersionMajor = 1;
constexpr int productVersionMinor = 0;

// The screen saver program and the installer's files beside it.
constexpr char saverFileName[] = "pyrelume.scr";
constexpr char saverDescription[] = "Pyrelume screen saver";
// The text the screen saver list shows, string 1 of the saver's resources.
constexpr int saverNameStringId = 1;
constexpr int saverIconId = 1;
constexpr int saverIconSize = 32;
constexpr char saverIconFile[] = "pyrelume.ico";
constexpr char saverResourceScriptFile[] = "saver.rc";
// The application manifest that the screen saver and the Windows host
// carry, and the host's own script, which holds nothing else.
constexpr char manifestFile[] = "pyrelume.manifest";
constexpr char hostResourceScriptFile[] = "host.rc";
// Where the manifest lies among a program's resources: the type and the
// number that Windows reads when it starts the program.
constexpr int manifestResourceType = 24;
constexpr int manifestResourceId = 1;
// Where the installer records the module's path for the screen saver, in
// HKEY_LOCAL_MACHINE, and under which value; the maker's key holds it.
inline std::string makerKey() { return std::string("Software\\") + makerName; }
inline std::string installRecordKey() { return makerKey() + "\\" + productName; }
constexpr char installRecordValue[] = "ModulePath";
// The installer's names and folder, as defines for its script.
constexpr char installerDefinesFile[] = "product.nsh";
