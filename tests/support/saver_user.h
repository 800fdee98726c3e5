// For tests under the real saver daemons: the test's own unprivileged
// user (the daemons start no hack as root) with a scratch home holding a
// copy of the host and the module, the processes a daemon started on the
// test's display, and the monitors the display has.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/root_picture.h"
#include "tests/support/eventually.h"

namespace fs = std::filesystem;

inline constexpr const char* kUser = "pyrelume-saver";

struct Monitor {
    int x;
    int y;
    int width;
    int height;
};

inline std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A display's name without its screen: the daemon names ":1.0" to its
// hacks for ":1".
inline std::string serverOf(std::string display) {
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? display : display.substr(0, dot);
}

// Whether a process was started for this test's display: other runs of
// this test, on displays of their own, have daemons of the same program.
inline bool onOurDisplay(const std::string& pid) {
    const char* display = std::getenv("DISPLAY");
    std::ifstream file("/proc/" + pid + "/environ");
    std::string entry;
    while (std::getline(file, entry, '\0')) {
        if (entry.compare(0, 8, "DISPLAY=") == 0) return display && serverOf(entry.substr(8)) == serverOf(display);
    }
    return false;
}

// The processes running this program file on our display, by their ids.
inline std::set<pid_t> processesOf(const std::string& program) {
    std::set<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::error_code failure;
        const fs::path exe = fs::read_symlink("/proc/" + std::string(entry->d_name) + "/exe", failure);
        if (!failure && exe == program && onOurDisplay(entry->d_name)) found.insert(pid);
    }
    closedir(proc);
    return found;
}

// The parent of a process, or 0 once it is gone.
inline pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name, in parentheses, may hold spaces; the state and the parent follow it.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The processes of a program that another started, not their own
// children: a host's child between its fork and its exec (the image
// tool's) runs the host's program for a moment.
inline std::set<pid_t> startedOf(const std::string& program) {
    const std::set<pid_t> running = processesOf(program);
    std::set<pid_t> started;
    for (pid_t pid : running) {
        if (running.count(parentOf(pid)) == 0) started.insert(pid);
    }
    return started;
}

// Whether a process has its own SIGTERM handler yet: once it does, the
// program, not the kernel, decides how a stop ends it.
inline bool catchesStop(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "SigCgt:") == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

// Ends what a failed check may have left running: the runner's process is
// only the user switch, not the daemon itself.
inline void endProcessesOf(const std::string& program) {
    for (pid_t pid : processesOf(program)) kill(pid, SIGTERM);
    if (!eventually([&] { return processesOf(program).empty(); }, 5.0)) {
        for (pid_t pid : processesOf(program)) kill(pid, SIGKILL);
    }
}

// The test's own unprivileged user, with a scratch home that holds a copy
// of the host and the module (the build folder may be closed to others),
// and leave to use the X server.
class SaverUser {
public:
    bool make(std::string& why) {
        if (geteuid() != 0) {
            why = "making a user needs root";
            return false;
        }
        if (!getpwnam(kUser) &&
            runProcess({"/usr/sbin/useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kUser}).status != 0) {
            why = "useradd failed";
            return false;
        }
        const passwd* user = getpwnam(kUser);
        char pattern[] = "/tmp/pyrelume-saver-XXXXXX";
        if (!user || !mkdtemp(pattern)) {
            why = "no scratch home";
            return false;
        }
        home = pattern;
        host = home + "/pyrelume-host";
        recorder = home + "/record_exit_status.sh";
        std::error_code failure;
        fs::copy_file(PYRELUME_HOST_PATH, host, failure);
        if (!failure) fs::copy_file(PYRELUME_MODULE_PATH, home + "/" + fs::path(PYRELUME_MODULE_PATH).filename().string(), failure);
        if (!failure) fs::copy_file(PYRELUME_RECORDER_PATH, recorder, failure);
        if (failure || chmod(home.c_str(), 0755) != 0 ||
            runProcess({"/usr/bin/chown", "-R", std::string(kUser) + ":", home}).status != 0 ||
            runProcess({"/usr/bin/xhost", std::string("+SI:localuser:") + kUser}).status != 0) {
            why = "cannot prepare the scratch home " + home;
            return false;
        }
        return true;
    }
    ~SaverUser() {
        if (home.empty()) return;
        runProcess({"/usr/bin/xhost", std::string("-SI:localuser:") + kUser});
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // A command line run as the user, at home.
    std::vector<std::string> as(std::vector<std::string> command) const {
        std::vector<std::string> line = {"/usr/sbin/runuser", "-u", kUser, "--", "env", "HOME=" + home,
                                         "XDG_CONFIG_HOME=" + home + "/.config"};
        line.insert(line.end(), command.begin(), command.end());
        return line;
    }

    bool write(const std::string& name, const std::string& text) const {
        const std::string path = home + "/" + name;
        {
            std::ofstream file(path);
            file << text;
            if (!file) return false;
        }
        return runProcess({"/usr/bin/chown", std::string(kUser) + ":", path}).status == 0;
    }

    std::string home;
    std::string host;
    std::string recorder;
};

inline std::vector<Monitor> listMonitors(Display* display) {
    std::vector<Monitor> found;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) found.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
    if (info) XRRFreeMonitors(info);
    return found;
}

// The display's monitors, on the root picture's connection; false, with
// why, unless there are several, as the Xorg fixture has.
inline bool severalMonitors(RootPicture& root, std::vector<Monitor>& monitors, std::string& why) {
    if (!root.open()) {
        why = "no display";
        return false;
    }
    monitors = listMonitors(root.display);
    why = std::to_string(monitors.size()) + " monitors: the Xorg fixture has several";
    return monitors.size() >= 2;
}

// Waits until each monitor has once met the condition, watching them all
// at once.
template <typename Condition>
bool eachMonitorOnce(const std::vector<Monitor>& monitors, Condition condition) {
    std::vector<bool> seen(monitors.size(), false);
    return eventually([&] {
        bool all = true;
        for (size_t i = 0; i < monitors.size(); ++i) {
            if (!seen[i]) seen[i] = condition(monitors[i]);
            all = all && seen[i];
        }
        return all;
    });
}
