// A small ARGB32 cairo image with a drawing context made on it through a device context, as a
// paint handler or a back buffer gets one; tests draw through the context and probe the pixels.
// Pixels are premultiplied ARGB, as cairo keeps them; for opaque colours that is plain ARGB.
// A canvas of scale s has s x s device pixels per pixel that its context draws in, as a window
// on a high-density screen has; sizes, probes and pictures are in device pixels.
// The graphics functions must be started (GdiplusSession) for as long as a canvas lives.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/device_context.h"

namespace tgc_test {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

struct Rgb {
  int r, g, b;
};

class Canvas {
 public:
  // A transparent canvas of width x height pixels, (width * scale) x (height * scale) device
  // pixels.
  Canvas(int width, int height, int scale = 1);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Gdiplus::GpGraphics* graphics() { return context_.handle; }
  // The context's wrapper, for code that records statuses in it.
  Gdiplus::Graphics* context() { return &context_; }
  HDC hdc() { return &deviceContext_; }
  cairo_surface_t* surface() const { return surface_.get(); }
  int width() const;
  int height() const;
  int scale() const { return scale_; }

  std::uint32_t Pixel(int x, int y) const;
  // The colour at (x, y), unpremultiplied; opaque pictures make that the plain colour.
  Rgb At(int x, int y) const;
  // Pixels whose alpha is above half, as rows of '#' and '.': handy in failure messages.
  std::string Picture() const;
  // The smallest rectangle holding every pixel with any alpha, in pixel units (right and
  // bottom exclusive); all zero when nothing is drawn.
  struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
  };
  Ink InkBox() const;
  // Copies `image` at (0, 0), pixel for pixel, after clearing the canvas.
  void CopyFrom(Gdiplus::GpImage* image);

 private:
  int scale_;
  // Destroyed in reverse: the drawing context before the cairo context it draws on, and that
  // before its surface.
  SurfacePtr surface_;
  CairoPtr cairo_;
  DeviceContext deviceContext_;
  Gdiplus::Graphics context_;
};

inline int Alpha(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }
inline int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
inline int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
inline int Blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

}  // namespace tgc_test
