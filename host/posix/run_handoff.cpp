// Where the run's desktop comes from and the run's own settings, handed to
// the module's platform layer in one call before the module loads. A
// picture file is decoded here, so that one that cannot be used is
// reported; the module burns this very decoded picture.
#include "host/posix/run_handoff.h"

#include "host/host_system.h"
#include "host/posix/decoded_picture.h"

namespace {

// What the module's platform layer was handed, kept to be amended.
DesktopHandoff handoff;

}  // namespace

bool handOverRun(const HostOptions& options, const ScreenPlan& plan) {
    handoff = DesktopHandoff{};
    handoff.hasArea = plan.hasArea;
    handoff.area = plan.area;
    for (const HostSetting& setting : options.runSettings) handoff.runSettings.push_back({setting.name, setting.value});
    if (plan.tookPicture && plan.picture.empty()) {
        handoff.from = plan.taken ? DesktopFrom::picture : DesktopFrom::nothing;
        handoff.picture = plan.taken;
    } else if (!plan.picture.empty()) {
        handoff.from = DesktopFrom::picture;
        handoff.picture = decodeDesktopPicture(plan.picture);
    }
    handOverDesktop(handoff);
    return plan.picture.empty() || handoff.picture;
}

void handOverDaemonDesktop(DesktopFrom from, unsigned long drawable, const DesktopArea& area) {
    handoff.from = from;
    handoff.drawable = drawable;
    handoff.hasArea = from == DesktopFrom::drawable;
    handoff.area = area;
    handOverDesktop(handoff);
}
