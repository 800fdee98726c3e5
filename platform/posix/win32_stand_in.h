// Declarations of the Win32 types, constants and calls the module uses, for
// systems without Win32. Written from what the module expects of each call;
// only what the module uses is here.
#pragma once
#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
// Exactly 32 bits, unlike unsigned long on 64-bit Linux: a run setting is handed back as four
// bytes, and tick counts rely on wrapping at this width.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef DWORD REGSAM;
typedef LONG LSTATUS;
typedef void* HANDLE;
typedef void* LPSECURITY_ATTRIBUTES;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

// Handles are opaque pointers. A window handle carries an X window id; a
// device context and a GDI object point at records owned by the platform.
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HBITMAP;
// A key from RegOpenKeyExA or RegCreateKeyExA is a heap record naming a folder; HKEY_CURRENT_USER
// is only a marker value and must never be dereferenced.
typedef struct HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef struct HINSTANCE__* HINSTANCE;

#define WINAPI
#define CALLBACK
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Right and bottom lie one past the last pixel: a window 300 wide at left 100 has right 400, and
// right minus left gives the width back.
struct RECT {
    LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// The fields add up to 40 bytes with no padding, the size Win32 expects in biSize. By the same
// convention a negative biHeight means the top row comes first.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// Registry.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// A read-only open can succeed on a folder that does not exist when run settings are present, so
// success does not prove that anything is stored. The key must be given to RegCloseKey.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);
// Null data with a dataSize asks for the size alone. A buffer that is too small is left untouched:
// two bytes offered for a run setting give ERROR_MORE_DATA and a dataSize of 4.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
// ERROR_WRITE_FAULT can follow a finished rename, when flushing the folder fails, so the new value
// may already be readable.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
// Deletes the record behind the key, so a key must be closed once and not used again;
// HKEY_CURRENT_USER gets ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY key);

// Windows and GDI.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int COLORONCOLOR = 3;
constexpr DWORD SRCCOPY = 0x00CC0020;

// The virtual screen, the rectangle of every monitor together: here the
// desktop area, from (0, 0), as the desktop window is.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
int GetSystemMetrics(int index);

BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// In the X11 layer a null window repaints the whole screen, while a null rect repaints the whole
// of one window; an empty rect clears nothing and is no failure.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
HWND GetDesktopWindow();
HDC GetWindowDC(HWND window);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SetStretchBltMode(HDC dc, int mode);
BOOL StretchBlt(HDC destination, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, DWORD rop);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);

// Window and control styles, as dialog templates carry them.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
// The low bits hold a number, not flags: BS_AUTOCHECKBOX (3) contains the bit of BS_DEFPUSHBUTTON
// (1), so mask first and compare the whole result.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD SBS_HORZ = 0x0;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;

// Dialogs, controls and the shell.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr int CB_ERR = -1;
constexpr WORD BN_CLICKED = 0;
constexpr WORD STN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr int SB_CTL = 2;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_LEFT = 6;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

inline WORD LOWORD(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(UINT_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// High is widened before the shift because a WORD would become a signed int, which 0x8000 shifted
// by 16 overflows. Low 5 and high 0x8000 give 0x80000005, and LOWORD and HIWORD take them back
// out.
inline WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// A resource named by number travels as a pointer whose value is the number.
inline LPSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(id));
}

// Ends with the result EndDialog was given, or -1 when the dialog could not
// be made (no such template, no display).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetScrollRange(HWND control, int bar, int minimum, int maximum, BOOL redraw);
int SetScrollPos(HWND control, int bar, int position, BOOL redraw);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Opens a file or address with the desktop's handler; above 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int showCommand);

// Time.
void Sleep(DWORD milliseconds);
// Wraps to zero after about 49.7 days of milliseconds. Subtract two readings as DWORD to get the
// time between them even across the wrap: 0x00000010 minus 0xFFFFFFF0 is 32.
DWORD timeGetTime();
