// The picture of one output, taken with wlr-screencopy before the saver's
// surface covers it: in the output's physical pixels, turned by the
// output's transform so that it reads as the user sees the output, and
// without the cursor. The module burns it as the desktop.
#pragma once
#include <string>

#include "host/wayland/wayland_connection.h"

struct RgbPicture;

// The output's picture, kept until the process ends; null, with a few
// words on why (no screencopy, a refused copy, a pixel format we do not
// read), when there is none.
const RgbPicture* captureOutput(WaylandConnection& connection, const WaylandOutput& output, std::string& problem);
