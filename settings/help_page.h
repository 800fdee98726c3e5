// Where the user's help page is on this system.
#pragma once

// A path that the shell can open; the page may be missing, which the shell
// then reports and the dialog ignores.
const char* helpPagePath();
