// The picture that stands in for the desktop, decoded by the host before
// the module loads: a file that cannot be used is reported once, here, and
// the module's platform layer is handed the pixels rather than the file.
#pragma once
#include <string>

struct RgbPicture;

// The picture in the file, kept until the process ends, after a line that
// says the run burns it; null, after a line naming the file and what is
// wrong with it, when it cannot be used (the run then burns a white
// background). Once a run.
const RgbPicture* decodeDesktopPicture(const std::string& path);
