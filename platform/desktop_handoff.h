// What a host tells the module's platform layer, in one call before the
// module's setup: where the desktop under the fire comes from, and the
// settings of one run. Host and module share one copy of the platform
// layer, so the call reaches the very code the module's captures use.
// Nothing else crosses: no environment variable, no symbol lookup.
#pragma once
#include <string>
#include <vector>

// A part of a screen or a drawable, in its coordinates.
struct DesktopArea {
    int x;
    int y;
    int width;
    int height;
};

// "WxH+X+Y", as X geometry writes it. Strict: decimal digits only, no
// signs or spaces, sizes of at least 1, every number within the X
// protocol's coordinate range.
bool parseDesktopArea(const char* text, DesktopArea& area);
std::string formatDesktopArea(const DesktopArea& area);

// Whether the area lies wholly inside a root of this size.
bool desktopAreaFits(const DesktopArea& area, int rootWidth, int rootHeight);

struct RgbPicture;

enum class DesktopFrom {
    screen,    // the screen: all of it, or the area
    drawable,  // a drawable a saver daemon saved (an X pixmap id): all of it, or the area
    picture,   // a picture the host decoded; null when the file could not be used
    nothing,   // no desktop picture: every capture fails, the fire burns white
};

// One setting for this run only, read in place of the stored value of the
// same name and never written.
struct RunSetting {
    std::string name;  // a registry value name, e.g. "BurnDelay"
    int value;
};

struct DesktopHandoff {
    DesktopFrom from = DesktopFrom::screen;
    // When set, the desktop is this part of the screen or drawable (window
    // positions count from its top-left corner); it must lie inside, else
    // the whole is taken.
    bool hasArea = false;
    DesktopArea area = {0, 0, 0, 0};
    unsigned long drawable = 0;
    // Owned by the host, alive until the process ends; the desktop window
    // then has the picture's size and pixels.
    const RgbPicture* picture = nullptr;
    std::vector<RunSetting> runSettings;  // the last one given for a name counts
};

// Called by the host before the module's setup; a host that never calls it
// gives the module the whole screen and the stored settings. A later call
// replaces the whole handoff, and takes effect at the next capture.
void handOverDesktop(const DesktopHandoff& handoff);

// What the platform layer was handed, for its own rooms; and a number that
// changes with every handoff, so that a room can tell when to look again.
const DesktopHandoff& desktopHandoff();
unsigned desktopHandoffGeneration();

