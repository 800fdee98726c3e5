// The part of the X root that a process takes as its desktop, given as X
// geometry "WxH+X+Y" in PYRELUME_DESKTOP_AREA: one host per monitor reads
// only its own monitor's picture, and window positions count from the
// area's top-left corner.
#pragma once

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

// Whether the area lies wholly inside a root of this size.
bool desktopAreaFits(const DesktopArea& area, int rootWidth, int rootHeight);
