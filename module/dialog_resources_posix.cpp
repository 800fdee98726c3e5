// The dialog layer of systems without resource sections is lent the
// module's templates and bitmaps.
#include "module/dialog_resources.h"

#include "module/module_bitmaps.h"
#include "settings/dialog_template.h"

void lendDialogResources() { setDialogResources({findDialogTemplate, findModuleBitmap}); }
