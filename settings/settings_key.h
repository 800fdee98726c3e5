// The settings key under HKEY_CURRENT_USER: the maker's key, then the
// module's registry path name (the one GetRegistryPath hands the host).
#pragma once

constexpr char settingsKeyFormat[] = "Software\\Quillmoth\\%s";
