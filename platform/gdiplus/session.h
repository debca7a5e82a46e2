// What the graphics functions remember between calls belongs to one session: the first
// GdiplusStartup makes it, the GdiplusShutdown that matches the last open start-up ends it,
// and everything it holds goes with it. Nothing is remembered outside a session, and nothing
// a program made (bitmaps, fonts, brushes) is held by it. Internal to platform/gdiplus.
//
// The session does not guard itself: the flat functions run on one thread at a time
// (gdiplus_flat.h), as cairo contexts and pango layouts they share between calls must.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/gdiplus/bounded_lru.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/gdiplus/picture_memo.h"

namespace Gdiplus::detail {

// pango's caches (text_cache.cpp), kept apart from this header so that glib stays out of it.
struct TextCaches;
struct TextCachesDelete {
  void operator()(TextCaches* caches) const;
};
TextCaches* NewTextCaches(const Testing::Mechanisms::Bounds& bounds);
void BoundTextCaches(TextCaches& caches, const Testing::Mechanisms::Bounds& bounds);
std::size_t LayoutsKept(const TextCaches& caches);

// Surfaces of bitmaps gone, kept for the next bitmap of the same size and scale: a counter
// makes and drops one bitmap per wheel on every step.
struct PoolKey {
  int width, height;
  double scale;
  bool operator==(const PoolKey&) const = default;
};
struct PoolKeyHash {
  std::size_t operator()(const PoolKey& key) const {
    return std::hash<double>{}(key.scale) ^ (static_cast<std::size_t>(key.width) << 20) ^
           static_cast<std::size_t>(key.height);
  }
};
using SurfaceHold = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using BitmapPool = BoundedLru<PoolKey, SurfaceHold, PoolKeyHash>;

struct Session {
  Session();

  Testing::Mechanisms mechanisms;
  PictureMemo pictures;
  std::unique_ptr<TextCaches, TextCachesDelete> text;
  BitmapPool pool;
};

// The session of the open start-ups; only called while one is open.
Session& TheSession();

void StartSession();
void EndSession();

}  // namespace Gdiplus::detail
