// The program's resources in our own form: the two dialog templates, the About item's text
// (string 101) and the application icon (icon 128). They are added to the window system while
// the program starts, before any code of its own runs, as an executable's resource section
// would be there.
#pragma once

#include "platform/win/dialog.h"

DialogTemplate AboutBoxTemplate();
DialogTemplate MainDialogTemplate();
