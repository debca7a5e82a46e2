// Test support: a counter face painted into an image surface through a device context, as the
// counter window's back buffer holds it, with probes for its pixels and a comparison with
// reference PNGs.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "counter/counter_state.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/device_context.h"

namespace counter_test {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

struct Rgb {
  int r, g, b;
};

class FaceImage {
 public:
  // A transparent image of width x height with a drawing context on it, smoothing as the
  // back buffer's (SmoothingModeDefault), at `scale` device pixels per pixel each way as on a
  // screen of that scale. Sizes and probes below are in device pixels.
  FaceImage(int width, int height, int scale = 1);
  ~FaceImage();
  FaceImage(const FaceImage&) = delete;
  FaceImage& operator=(const FaceImage&) = delete;

  // Paints the face over the whole image, or over `face` when given.
  void Draw(CounterState& state);
  void Draw(CounterState& state, const Gdiplus::RectF& face);

  Gdiplus::Graphics* graphics() { return &graphics_; }
  cairo_surface_t* surface() const { return surface_.get(); }
  int width() const;
  int height() const;
  // The colour at (x, y), unpremultiplied; opaque faces make that the plain colour.
  Rgb At(int x, int y) const;
  std::uint32_t Argb(int x, int y) const;

 private:
  int scale_;
  SurfacePtr surface_;
  cairo_t* cairo_;
  DeviceContext deviceContext_;
  Gdiplus::Graphics graphics_;
};

// A wheel state with the presets of `style` applied and the wheels at `positions`.
void SetWheels(CounterState& state, std::initializer_list<double> positions);

// Compares the image with tests/counter/reference/<name>.png: every channel of every pixel
// within `tolerance`. On a difference it writes <name>-actual.png and <name>-diff.png (the
// differing pixels in red) into the working folder and names them in the failure.
void ExpectMatchesReference(const FaceImage& image, const std::string& name, int tolerance = 8);

}  // namespace counter_test
