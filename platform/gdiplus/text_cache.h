// The pango objects behind text that are costly to make and never change once made: the font
// map, one context per kind of text rendering, the cell height per em of each font, and laid-out
// texts. Internal to platform/gdiplus; include after gp_objects.h (glib's TRUE and FALSE).
//
// Everything is kept in the session (session.h) from its first use, and bounded: laid-out texts
// and font ratios are few entries, the least recently used one going first.
// A cached layout is only ever shared while the caller holds it; fonts, formats and brushes the
// caller creates and deletes are never cached.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus::detail {

using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// Our own font map rather than the thread's default one, which the window system's toolkit
// shares and which would keep its caches to the end of the process.
PangoFontMap* FontMap();

// (ascent + descent) / em of the font the description resolves to (its size ignored), or 0
// when no font can be loaded at all.
double CellPerEm(const PangoFontDescription* description);

// The text laid out in the description's font for drawing on `cairo` with `hint`: wrapped at
// `wrapWidth` (in pango units, -1 for one line) with `alignment`. Two calls with the same
// arguments share one layout, shaped once, and the context follows `cairo`'s matrix and font
// options, so that the layout is shaped again only when those change.
LayoutPtr LaidOutText(cairo_t* cairo, TextRenderingHint hint,
                      const PangoFontDescription* description, const std::string& text,
                      int wrapWidth, PangoAlignment alignment);

}  // namespace Gdiplus::detail
