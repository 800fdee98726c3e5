// The desktop picture that a saver daemon saved before it covered the
// screen with the window it gives us: asked of the daemon's own image tool
// where it is installed, else read from the screenshot the daemon hangs on
// the window, as the user's image settings allow. Named to the module's
// platform layer before the module's first grab.
#pragma once

// Where a run in a given window takes its desktop from.
enum class DaemonPicture {
    liveScreen,     // no picture from a daemon: the grab of the screen
    imageTool,      // what xscreensaver-getimage drew into our own pixmap
    screenshot,     // the daemon's screenshot pixmap, read directly
    picturesOff,    // the user turned desktop pictures off: white
};

// The daemon's image tool; PYRELUME_IMAGE_TOOL names another, or, empty,
// none (the screenshot is then read directly).
constexpr const char* imageToolVariable = "PYRELUME_IMAGE_TOOL";
constexpr const char* defaultImageTool = "/usr/libexec/xscreensaver/xscreensaver-getimage";

// Chooses the picture for a run in a given window and names it in the
// environment, saying on stderr which one when it is not the live screen.
// A picture file named for the run wins over all of these. Taken as soon
// as the window is known, before the module loads, and shown in the window
// at once, as the daemon's own hacks show theirs, until the fire's first
// frame replaces it. What holds the picture lasts until the program ends.
DaemonPicture TakeDaemonPicture(unsigned long window);
