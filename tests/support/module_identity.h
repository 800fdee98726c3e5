// The identity a loaded module gives the host, checked through its exports
// found by name: the same on every build.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "host/module_loader.h"

inline void expectModuleIdentity(const ModuleExports& module) {
    char buffer[96];
    std::memset(buffer, '#', sizeof buffer);
    module.GetModuleName(buffer);
    EXPECT_STREQ(buffer, "Pyrelume Screensaver");
    EXPECT_EQ(buffer[21], '#') << "nothing past the NUL is written";

    std::memset(buffer, '#', sizeof buffer);
    module.GetRegistryPath(buffer);
    EXPECT_STREQ(buffer, "Pyrelume");
    EXPECT_EQ(buffer[9], '#');

    EXPECT_EQ(module.GetModuleVersion(), 1.0f);
    EXPECT_EQ(module.GetModuleType(), 0);
    EXPECT_EQ(module.GetModuleFlags(), 1);
    EXPECT_FALSE(module.HandleInteractiveStuff());
}
