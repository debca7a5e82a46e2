// Paints a style-2 face of 12356.89, 324 x 52 pixels with the wheels at their targets, into the
// PNG file named by its argument.
#include <cairo.h>

#include <cstdio>
#include <memory>

#include "counter/counter_face.h"
#include "counter/wheel_animation.h"
#include "platform/win/device_context.h"

// The exit code tells a calling script what happened: 2 for a wrong argument count, 1 when the PNG
// could not be written, 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paint_face OUTPUT.png\n");
    return 2;
  }
  CounterState state;
  state.style = 2;
  // The wheels have to exist before the loop below writes positions through state.wheels[i], which
  // needs at least as many wheels as targets.
  state.BuildWheels();
  state.value = 12356.89;
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  cairo_status_t written = CAIRO_STATUS_NULL_POINTER;
  {
    // Locals of this block are destroyed in reverse order: the graphics, then the cairo context,
    // then the surface. The block ends before GdiplusShutdown, since GDI+ objects must not outlive
    // the library session.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 324, 52), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                                   cairo_destroy);
    DeviceContext dc{cairo.get()};
    Gdiplus::Graphics graphics;
    graphics.SetStatus(Gdiplus::GdipCreateFromHDC(&dc, &graphics.handle));
    DrawCounterFace(Gdiplus::RectF(0.0f, 0.0f, 324.0f, 52.0f), state, &graphics);
    written = cairo_surface_write_to_png(surface.get(), argv[1]);
  }
  Gdiplus::GdiplusShutdown(token);
  return written == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
