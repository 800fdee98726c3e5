// Where a run shows its fire, decided before the module is loaded: the
// module's platform layer reads the desktop area from the environment when
// it first talks to the X server.
#pragma once
#include <string>
#include <vector>

#include "host/host_options.h"
#include "platform/posix/desktop_area.h"

struct ScreenPlan {
    unsigned long givenWindow = 0;      // draw into this window, which is not ours
    std::vector<DesktopArea> monitors;  // two or more: one host process for each
    bool onArea = false;                // full screen exactly over this area
    DesktopArea area = {};
};

// 0 when the plan is made, with the desktop area in the environment where
// the run needs one; otherwise the exit status, with a message.
int PlanScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message);

// "WxH+X+Y", as PYRELUME_DESKTOP_AREA takes it.
std::string FormatDesktopArea(const DesktopArea& area);
