// Everything a user of the 2-D graphics functions includes: values, start-up, the flat
// functions and the handle wrappers.
#pragma once

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/gdiplus/gdiplus_types.h"
#include "platform/gdiplus/gdiplus_wrappers.h"

#pragma GCC visibility push(default)

#pragma GCC visibility pop
