// The user settings, in the order setup hands them to the fire; their names,
// defaults, rules and controls are in settings/setting_table.h, which holds
// a row for every field here.
#pragma once
#include <cstdint>

struct ModuleSettings {
    int32_t fireRes;    // 0 Low, 1 Medium, 2 High; anything else is Medium
    int32_t burnStyle;  // 0..3, or 4 for a random style at each fire init
    int32_t colours;    // 0 Normal, 1 Blue, 2 Green, 3 Purple/Pink
    int32_t burnSpeed;  // bound of the random front speeds; never 0 once read
    int32_t burnDelay;  // bound of the random time between fronts; never 0 once read
    uint8_t limitFps;   // 1: step at most 60 times a second; 0: every frame
};

// Module-wide settings record, filled by ReadSettings.
extern ModuleSettings settings;

void ReadSettings();
void WriteSettings();
