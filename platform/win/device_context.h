// A device context: the surface a paint handler or a test draws on, as the graphics substitute
// sees it. It lends a cairo context that whoever made the device context owns and keeps alive
// for as long as the device context is in use. Whatever draws through it takes the context
// from Drawing(), so that a lender that keeps in mind what its target holds learns that it
// changes; borrowing a device context to read it (a font's scale) leaves that knowledge alone.
#pragma once

#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

// cairo's own name for its context, declared here so that naming a device context needs no
// cairo headers.
typedef struct _cairo cairo_t;

struct DeviceContext {
  cairo_t* cairo = nullptr;
  // Told before anything is drawn through the device context; null when nobody needs to be.
  void (*beforeDrawing)(cairo_t* cairo) = nullptr;

  // `cairo`, to draw on now.
  cairo_t* Drawing() {
    if (beforeDrawing != nullptr) beforeDrawing(cairo);
    return cairo;
  }
};

#pragma GCC visibility pop
