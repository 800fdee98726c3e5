// The settings key under HKEY_CURRENT_USER: the maker's key, then the
// module's registry path name (the one GetRegistryPath hands the host),
// and the names of the values the module reads there, spelled as stored.
#pragma once

constexpr char settingsKeyFormat[] = "Software\\Quillmoth\\%s";

namespace settingNames {
constexpr char fireRes[] = "FireRes";
constexpr char burnStyle[] = "BurnStyle";
constexpr char colours[] = "Colours";
constexpr char burnSpeed[] = "BurnSpeed";
constexpr char burnDelay[] = "BurnDelay";
constexpr char limitFps[] = "LimitFPS";
constexpr const char* all[] = {fireRes, burnStyle, colours, burnSpeed, burnDelay, limitFps};
}  // namespace settingNames
