// Settings for one run only: the host names them in the environment
// ("FireRes=2,BurnSpeed=5"), and the registry stand-in reads them in place
// of the stored values of the same names. They are never written.
#pragma once
#include <string>

constexpr const char* runSettingsVariable = "PYRELUME_RUN_SETTINGS";

// The value the environment gives this name for this run; false when it
// gives none (or the list is malformed).
bool runSettingValue(const std::string& name, unsigned long& value);
