// Settings for one run only, as the host hands them over (desktop_handoff.h):
// the registry stand-in reads them in place of the stored values of the same
// names.
#pragma once
#include <string>

// Whether the host handed over any setting for this run.
bool anyRunSettings();

// The value this run gives the name, as a registry DWORD; false when it
// gives none. The last one given for a name counts, as with repeated options.
bool runSettingValue(const std::string& name, unsigned long& value);
