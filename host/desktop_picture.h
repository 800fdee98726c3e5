// The picture that stands in for the desktop: named to the module's
// platform layer through the environment before the module loads, and
// decoded here first, so that a file that cannot be used is reported. The
// module borrows this decoded picture rather than decoding the file again.
#pragma once
#include "host/host_options.h"

// Names options.desktopImage, when given, in place of any picture the
// environment already names, and decodes the one named. False, after a
// one-line message, when it cannot be used: the run then goes on over a
// white background.
bool PrepareDesktopPicture(const HostOptions& options);
