// What a host hands the module's platform layer before the module loads,
// through the environment: which part of the screen is the desktop, where
// its picture comes from, and the settings of one run. The host writes
// these names and the platform layer reads them; nothing else crosses.
#pragma once
#include <string>

// The part of the X root that a process takes as its desktop, as X
// geometry "WxH+X+Y": one host per monitor reads only its own monitor's
// picture, and window positions count from the area's top-left corner.
constexpr const char* desktopAreaVariable = "PYRELUME_DESKTOP_AREA";

struct DesktopArea {
    int x;
    int y;
    int width;
    int height;
};

// Strict: decimal digits only, no signs or spaces, sizes of at least 1,
// every number within the X protocol's coordinate range.
bool parseDesktopArea(const char* text, DesktopArea& area);

// "WxH+X+Y", as parseDesktopArea reads it.
std::string formatDesktopArea(const DesktopArea& area);

// Whether the area lies wholly inside a root of this size.
bool desktopAreaFits(const DesktopArea& area, int rootWidth, int rootHeight);

// A picture file that stands in for the desktop: the desktop window then
// has the picture's size and the picture's pixels.
constexpr const char* desktopImageVariable = "PYRELUME_DESKTOP_IMAGE";

// A host that decoded the picture already (to check it) lends it to the
// module by a function of this name, found at run time, so that the file is
// decoded once. True when the host decoded that path: picture is then its
// picture, or null when the file could not be used.
struct RgbPicture;
constexpr const char* lentPictureFunction = "pyrelumeLentDesktopPicture";
using LentPicture = bool (*)(const char* path, const RgbPicture** picture);

// A pixmap that a saver daemon saved before it covered the screen, as
// "0x1a00007", or "none" for no desktop picture at all (every capture then
// fails and the fire burns a white background). The desktop area then
// counts in the pixmap's coordinates instead of the root's.
constexpr const char* desktopPixmapVariable = "PYRELUME_DESKTOP_PIXMAP";
constexpr const char* noDesktopPixmap = "none";

// Settings for one run only, "FireRes=2,BurnSpeed=5": read in place of the
// stored values of the same names, and never written.
constexpr const char* runSettingsVariable = "PYRELUME_RUN_SETTINGS";
