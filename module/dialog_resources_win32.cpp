// Windows finds the dialog's resources in the module's file itself.
#include "module/dialog_resources.h"

void lendDialogResources() {}
