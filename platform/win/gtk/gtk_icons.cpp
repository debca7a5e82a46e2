#include "platform/win/gtk/gtk_backend.h"

#include <memory>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/resources.h"
#include "platform/win/system.h"

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"

using namespace win;

namespace win::gtk {
namespace {

struct PixbufDeleter {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

PixbufPtr ToPixbuf(cairo_surface_t* image) {
  return PixbufPtr(gdk_pixbuf_get_from_surface(image, 0, 0, cairo_image_surface_get_width(image),
                                               cairo_image_surface_get_height(image)));
}

// The icon `size` logical pixels wide as a screen of `scale` shows it: drawn from the smallest
// of its images that has the device pixels (or else the largest), never enlarged from a smaller
// one when a larger exists; the device scale tells GTK its logical size. Null for no images.
SurfacePtr IconAtScale(HICON icon, int size, int scale) {
  const int pixels = size * scale;
  cairo_surface_t* best = nullptr;
  for (cairo_surface_t* image : IconImages(icon)) {
    const int width = cairo_image_surface_get_width(image);
    const int bestWidth = best != nullptr ? cairo_image_surface_get_width(best) : 0;
    const bool covers = width >= pixels;
    const bool bestCovers = bestWidth >= pixels;
    if (best == nullptr || (covers && (!bestCovers || width < bestWidth)) ||
        (!covers && !bestCovers && width > bestWidth)) {
      best = image;
    }
  }
  if (best == nullptr) return nullptr;
  SurfacePtr drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(drawn.get()),
                                                                 &cairo_destroy);
  const double factor = static_cast<double>(pixels) / cairo_image_surface_get_width(best);
  cairo_scale(cairo.get(), factor, factor);
  cairo_set_source_surface(cairo.get(), best, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo.get()), CAIRO_FILTER_GOOD);
  cairo_paint(cairo.get());
  cairo_surface_set_device_scale(drawn.get(), scale, scale);
  return drawn;
}

}  // namespace

void GtkBackend::UpdateIcons(HWND window, Presented& presented) {
  if (presented.kind == Kind::Icon) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(window, STM_GETICON, 0, 0));
    if (const SurfacePtr image = IconAtScale(icon, GetSystemMetrics(SM_CXICON), DesktopScale())) {
      gtk_image_set_from_surface(GTK_IMAGE(presented.widget.get()), image.get());
    } else {
      gtk_image_clear(GTK_IMAGE(presented.widget.get()));
    }
    return;
  }
  // Every image of the large and the small icon: the desktop picks the sizes it needs.
  GList* list = nullptr;
  std::vector<PixbufPtr> pixbufs;
  for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, which, 0));
    for (cairo_surface_t* image : IconImages(icon)) {
      pixbufs.push_back(ToPixbuf(image));
      list = g_list_append(list, pixbufs.back().get());
    }
  }
  gtk_window_set_icon_list(GTK_WINDOW(presented.widget.get()), list);
  g_list_free(list);
}

// A window moved to a monitor of another scale; GTK redraws it there by itself, but the icons
// it was given were drawn for the old scale.
void GtkBackend::OnScaleFactor(GObject* widget, GParamSpec*, void* data) {
  events::DesktopScaleChanged(gtk_widget_get_scale_factor(GTK_WIDGET(widget)));
  auto* backend = static_cast<GtkBackend*>(data);
  for (auto& [window, presented] : backend->windows_) {
    if (presented.kind == Kind::Icon) backend->UpdateIcons(window, presented);
  }
}

}  // namespace win::gtk
