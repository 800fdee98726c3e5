// Where the settings dialog finds its template and banner.
#pragma once

// On Windows the dialog takes them from the module's own file through its
// instance handle, and this does nothing; elsewhere it hands the platform's
// dialog layer the module's template table and bitmaps.
void lendDialogResources();
