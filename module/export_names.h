// The names under which the host finds the module's entry points. The build
// reads this list as well: the linker's export lists and every export check
// are made from it, so a name is added or removed here and nowhere else.
#pragma once

#define PYRELUME_EXPORT_NAMES(X) \
    X(GetModuleName)             \
    X(GetRegistryPath)           \
    X(GetModuleVersion)          \
    X(GetModuleType)             \
    X(GetModuleFlags)            \
    X(SetEngineInfo)             \
    X(SetModuleFont)             \
    X(SetupStuff)                \
    X(UpdateStuff)               \
    X(DrawStuff)                 \
    X(HandleInteractiveStuff)    \
    X(EndStuff)                  \
    X(DisplayDialog)
