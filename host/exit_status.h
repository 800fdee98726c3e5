// How the host programs end, as the daemons, scripts and Windows that start
// them read it.
#pragma once

enum ExitStatus : int {
    exitSuccess = 0,  // ran as asked, or was stopped
    exitFailure = 1,  // could not run, or the run failed
    exitUsage = 2,    // an option or an environment value is unusable
};
