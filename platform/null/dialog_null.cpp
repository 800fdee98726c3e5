// Dialogs without a display: none can be made, so DialogBoxParamA fails at
// once as Win32 does when it cannot make the dialog (-1), before the
// dialog procedure sees any message; no dialog is ever live, so every call
// on one fails as on a handle that names none.
#include "platform/dialog_resources.h"
#include "platform/posix/win32_stand_in.h"

// The templates would be read only to build a dialog.
void setDialogResources(const DialogResources&) {}

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return -1; }
BOOL EndDialog(HWND, INT_PTR) { return FALSE; }
HWND GetDlgItem(HWND, int) { return nullptr; }
int GetDlgCtrlID(HWND) { return 0; }
LRESULT SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) { return 0; }
BOOL SetScrollRange(HWND, int, int, int, BOOL) { return FALSE; }
int SetScrollPos(HWND, int, int, BOOL) { return 0; }
BOOL CheckDlgButton(HWND, int, UINT) { return FALSE; }
