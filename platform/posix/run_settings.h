// Settings for one run only, as the host names them in the environment
// (see desktop_handoff.h): the registry stand-in reads them in place of the
// stored values of the same names.
#pragma once
#include <string>

#include "platform/desktop_handoff.h"

// The value the environment gives this name for this run; false when it
// gives none (or the list is malformed).
bool runSettingValue(const std::string& name, unsigned long& value);
