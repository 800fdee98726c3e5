// The Win32 calls the module makes. On Windows these are the real ones; on
// other systems platform/posix supplies small stand-ins with the same names
// and meanings, so the module sources build unchanged on both.
#pragma once
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
#else
#include "platform/posix/win32_stand_in.h"
#endif
