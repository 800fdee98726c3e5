// Placeholder window and GDI services until the X11 layer lands: there is
// no desktop, so every capture fails cleanly.
#include "platform/posix/win32_stand_in.h"

BOOL GetWindowRect(HWND, LPRECT) { return FALSE; }
BOOL MoveWindow(HWND, int, int, int, int, BOOL) { return FALSE; }
BOOL InvalidateRect(HWND, LPCRECT, BOOL) { return FALSE; }
HWND GetDesktopWindow() { return nullptr; }
HDC GetWindowDC(HWND) { return nullptr; }
HDC GetDC(HWND) { return nullptr; }
int ReleaseDC(HWND, HDC) { return 0; }
HDC CreateCompatibleDC(HDC) { return nullptr; }
HBITMAP CreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) { return nullptr; }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return nullptr; }
int SetStretchBltMode(HDC, int) { return 0; }
BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { return FALSE; }
BOOL DeleteObject(HGDIOBJ) { return FALSE; }
BOOL DeleteDC(HDC) { return FALSE; }
