// Where the run's desktop comes from and the run's own settings, handed to
// the module's platform layer in one call before the module loads. A
// picture file is decoded here, so that one that cannot be used is
// reported; the module burns this very decoded picture.
#include "host/posix/run_handoff.h"

#include <cstdio>
#include <string>

#include "host/host_system.h"
#include "platform/posix/picture/picture_file.h"

namespace {

// The picture and the handoff, kept for the module until the process ends.
RgbPicture picture;
DesktopHandoff handoff;

}  // namespace

bool handOverRun(const HostOptions& options, const ScreenPlan& plan) {
    handoff = DesktopHandoff{};
    handoff.hasArea = plan.hasArea;
    handoff.area = plan.area;
    for (const HostSetting& setting : options.runSettings) handoff.runSettings.push_back({setting.name, setting.value});
    bool usable = true;
    if (!plan.picture.empty()) {
        PictureProblem problem;
        usable = readPictureFile(plan.picture.c_str(), picture, problem);
        handoff.from = DesktopFrom::picture;
        handoff.picture = usable ? &picture : nullptr;
        // Not the live screen: the run says what it burns, in one line.
        if (usable) {
            std::fprintf(stderr, "pyrelume-host: desktop picture from the file %s\n", showEscaped(plan.picture).c_str());
        } else {
            std::fprintf(stderr, "pyrelume-host: desktop image %s %s; burning a white background\n",
                         showEscaped(plan.picture).c_str(), problem.text);
        }
    }
    handOverDesktop(handoff);
    return usable;
}

void handOverDaemonDesktop(DesktopFrom from, unsigned long drawable, const DesktopArea& area) {
    handoff.from = from;
    handoff.drawable = drawable;
    handoff.hasArea = from == DesktopFrom::drawable;
    handoff.area = area;
    handOverDesktop(handoff);
}
