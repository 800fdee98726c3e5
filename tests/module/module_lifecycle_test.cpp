// The module as the host sees it: loaded from its file, driven through its
// exports, with a real OpenGL context current.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/module_loader.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/module_identity.h"
#include "tests/support/temporary_config.h"

namespace {

class ModuleLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.ready());
        ASSERT_TRUE(context.create()) << "no OpenGL context";
        ASSERT_TRUE(module.load(PYRELUME_MODULE_PATH)) << module.error();
    }
    void TearDown() override { module.unload(); }

    const ModuleExports& api() const { return module.exports(); }

    // A run with no host window to move; the desktop is still grabbed.
    void startRun(int32_t width, int32_t height) {
        api().SetEngineInfo(0, 0, 0, width, height, 0, 0, nullptr, 0);
        while (!api().SetupStuff()) {
        }
    }

    TemporaryConfig config;
    GlTestContext context;
    LoadedModule module;
};

TEST_F(ModuleLifecycle, IdentityCallsReturnFixedValues) { expectModuleIdentity(api()); }

TEST_F(ModuleLifecycle, SetupIsReadyOnExactlyTheFourthCall) {
    api().SetEngineInfo(0, 0, 0, 64, 64, 0, 0, nullptr, 0);
    int32_t font[96] = {};
    api().SetModuleFont(font);
    api().SetModuleFont(nullptr);
    EXPECT_FALSE(api().SetupStuff());
    EXPECT_FALSE(api().SetupStuff());
    EXPECT_FALSE(api().SetupStuff());
    EXPECT_TRUE(api().SetupStuff());
    EXPECT_TRUE(api().SetupStuff());
    EXPECT_TRUE(api().SetupStuff());
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_TRUE(api().UpdateStuff(0.02));
        api().DrawStuff();
    }
    api().EndStuff();
}

TEST_F(ModuleLifecycle, ReloadingStartsAFreshRun) {
    startRun(64, 64);
    api().EndStuff();
    module.unload();
    ASSERT_TRUE(module.load(PYRELUME_MODULE_PATH)) << module.error();
    EXPECT_FALSE(api().SetupStuff());
}

TEST_F(ModuleLifecycle, CallsOutOfOrderDoNotCrash) {
    // Frames before setup has finished.
    EXPECT_TRUE(api().UpdateStuff(0.1));
    api().DrawStuff();
    api().SetEngineInfo(0, 0, 0, 64, 64, 0, 0, nullptr, 0);
    api().SetupStuff();
    api().DrawStuff();
    startRun(64, 64);

    // Hostile frame times and an empty viewport.
    const double frames[] = {0.0, -1.0, 1e308, std::strtod("nan", nullptr), 0.016};
    for (double seconds : frames) {
        EXPECT_TRUE(api().UpdateStuff(seconds));
        api().DrawStuff();
    }
    api().SetEngineInfo(0, 0, 0, 0, -5, 0, 0, nullptr, 0);
    api().UpdateStuff(0.02);
    api().DrawStuff();

    // Everything after the end of the run, and a second end.
    api().EndStuff();
    EXPECT_TRUE(api().SetupStuff());
    EXPECT_TRUE(api().UpdateStuff(0.02));
    api().DrawStuff();
    api().EndStuff();
}

}  // namespace
