// The settings dialog's procedure and its scroll-bar step, for the dialog
// entry and the tests; the host reaches the dialog only through DisplayDialog.
#pragma once
#include <cstdint>

#include "platform/win32_api.h"

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Applies one horizontal scroll notification to `setting`, keeps it within
// minimum..maximum and moves the bar's thumb. 0 when the position was set,
// 1 when the notification was ignored (thumb tracking, end of scroll).
int ScrollSetting(int32_t& setting, int32_t minimum, int32_t maximum, WPARAM wParam, HWND bar);
