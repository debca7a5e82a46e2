// A device context: the surface a paint handler or a test draws on, as the graphics substitute
// sees it. It lends a cairo context that whoever made the device context owns and keeps alive
// for as long as the device context is in use.
#pragma once

#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

// cairo's own name for its context, declared here so that naming a device context needs no
// cairo headers.
typedef struct _cairo cairo_t;

struct DeviceContext {
  cairo_t* cairo = nullptr;
};

#pragma GCC visibility pop
