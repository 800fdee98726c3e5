// A program the Windows tests start (the Windows host, the screen saver) and
// wait for.
#pragma once
#include <string>

#include "platform/win32_api.h"

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { finish(0); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The program and its arguments as one command line.
    bool start(std::string commandLine) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &started)) {
            return false;
        }
        CloseHandle(started.hThread);
        process = started.hProcess;
        return true;
    }

    DWORD id() const { return process ? GetProcessId(process) : 0; }
    bool running() const { return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

    // Its exit status; -1 when it has not ended within the time (longer
    // where the build's programs run emulated), and is then ended.
    long finish(DWORD milliseconds) {
        if (!process) return -1;
        DWORD status = 0;
        const bool ended = WaitForSingleObject(process, milliseconds * PYRELUME_WINE_SLOWNESS) == WAIT_OBJECT_0 &&
                           GetExitCodeProcess(process, &status);
        if (!ended) TerminateProcess(process, 1);
        CloseHandle(process);
        process = nullptr;
        return ended ? static_cast<long>(status) : -1;
    }

private:
    HANDLE process = nullptr;
};
