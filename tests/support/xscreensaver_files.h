// Settings files of xscreensaver for the tests of --add-to-xscreensaver:
// one as its settings panel writes it (laid out as the panel lays out
// every setting, with a short list of programs), and daemon defaults in
// the app-defaults form.
#pragma once
#include <string>

// Six programs, two marked off, a blank line after the last as the panel
// ends the list.
inline std::string panelWrittenSettings() {
    return
    "# XScreenSaver Preferences File\n"
    "# Written by xscreensaver-settings 6.06+dfsg1-3+deb12u1 for pyrelume-saver on Sun Jan  3 01:00:00 2027.\n"
    "# https://www.jwz.org/xscreensaver/\n"
    "\n"
    "timeout:\t0:30:00\n"
    "cycle:\t\t0:10:00\n"
    "lock:\t\tFalse\n"
    "lockTimeout:\t0:00:00\n"
    "passwdTimeout:\t0:00:30\n"
    "visualID:\tdefault\n"
    "installColormap:    True\n"
    "verbose:\tFalse\n"
    "splash:\t\tFalse\n"
    "splashDuration:\t0:00:05\n"
    "demoCommand:\txscreensaver-settings\n"
    "nice:\t\t10\n"
    "fade:\t\tFalse\n"
    "unfade:\t\tFalse\n"
    "fadeSeconds:\t0:00:03\n"
    "ignoreUninstalledPrograms:False\n"
    "font:\t\t\n"
    "dpmsEnabled:\tFalse\n"
    "dpmsQuickOff:\tFalse\n"
    "dpmsStandby:\t2:00:00\n"
    "dpmsSuspend:\t2:00:00\n"
    "dpmsOff:\t4:00:00\n"
    "grabDesktopImages:  False\n"
    "grabVideoFrames:    False\n"
    "chooseRandomImages: False\n"
    "imageDirectory:\t\n"
    "\n"
    "mode:\t\trandom\n"
    "selected:\t-1\n"
    "\n"
    "textMode:\turl\n"
    "textLiteral:\tXScreenSaver\n"
    "textFile:\t\n"
    "textProgram:\tfortune\n"
    "textURL:\thttps://planet.debian.org/rss20.xml\n"
    "dialogTheme:\tdefault\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
    "  GL: \t\t\t\thextrail --root\t\t\t\t    \\n\\\n"
    "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
    "\t\t\t\tbinaryhorizon --root\t\t\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:  10\n"
    "authWarningSlack:   20\n"
    "\n";
}

// Four programs; around them what app-defaults files hold besides.
inline std::string daemonDefaults() {
    return
    "#error Do not run app-defaults files through xrdb!\n"
    "*mode:\t\t\trandom\n"
    "*grabDesktopImages:\tFalse\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\n"
    "\n"
    "*hacks.binaryhorizon.name:  Binary Horizon\n";
}
