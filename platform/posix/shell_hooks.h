// What tests may ask of the shell stand-in.
#pragma once

// ShellExecuteA calls so far, and the show command the latest one carried
// (-1 before the first).
int shellRequestCount();
int shellLastShowCommand();
