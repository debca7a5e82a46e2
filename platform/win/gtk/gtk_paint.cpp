#include "platform/win/gtk/gtk_backend.h"

#include <memory>

#include "platform/win/paint.h"

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"

using namespace win;

namespace win::gtk {

// A custom window that takes the keyboard shows the theme's focus ring over its own drawing
// while it has the focus and the keyboard is in use.
gboolean OnDrawFocus(GtkWidget* widget, cairo_t* cairo, gpointer) {
  if (gtk_widget_has_visible_focus(widget)) {
    gtk_render_focus(gtk_widget_get_style_context(widget), cairo, 0, 0,
                     gtk_widget_get_allocated_width(widget),
                     gtk_widget_get_allocated_height(widget));
  }
  return FALSE;
}

gboolean OnDraw(GtkWidget*, cairo_t* cairo, gpointer data) {
  GdkRectangle clip{};
  RECT area{};
  if (gdk_cairo_get_clip_rectangle(cairo, &clip)) {
    area = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  }
  events::Paint(AsWindow(data), cairo, area);
  return FALSE;  // a top-level window's controls draw after its background
}

// A custom control paints into an image of its own, kept with its widget and made like GTK's
// target (on X, in memory the server shares where it can), and copied into GTK's frame
// afterwards. Painted straight into the frame, every paint of an image made on the client (a
// counter's back buffer) went to the server through a shared-memory segment made for it and
// dropped with the frame, whose pages were faulted in afresh on every frame: with 100 counters
// that cost more than painting them. The area is cleared first, so that what the control
// leaves unpainted shows what lies behind it, as before.
gboolean OnCustomDraw(GtkWidget* widget, cairo_t* cairo, gpointer data) {
  static const char* const kPaintImage = "tgc-paint-image";
  const int scale = gtk_widget_get_scale_factor(widget);
  const int width = gtk_widget_get_allocated_width(widget) * scale;
  const int height = gtk_widget_get_allocated_height(widget) * scale;
  auto* image = static_cast<cairo_surface_t*>(g_object_get_data(G_OBJECT(widget), kPaintImage));
  double imageScale = 0.0, imageScaleY = 0.0;
  if (image != nullptr) cairo_surface_get_device_scale(image, &imageScale, &imageScaleY);
  if (image == nullptr || cairo_image_surface_get_width(image) != width ||
      cairo_image_surface_get_height(image) != height || imageScale != scale) {
    image = cairo_surface_create_similar_image(cairo_get_target(cairo), CAIRO_FORMAT_ARGB32, width,
                                               height);
    if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return OnDraw(widget, cairo, data);
    }
    cairo_surface_set_device_scale(image, scale, scale);
    g_object_set_data_full(G_OBJECT(widget), kPaintImage, image, [](gpointer surface) {
      cairo_surface_destroy(static_cast<cairo_surface_t*>(surface));
    });
  }
  GdkRectangle clip{};
  RECT area{};
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> onImage(cairo_create(image),
                                                                   &cairo_destroy);
  if (gdk_cairo_get_clip_rectangle(cairo, &clip)) {
    area = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
    cairo_rectangle(onImage.get(), clip.x, clip.y, clip.width, clip.height);
    cairo_clip(onImage.get());
    cairo_set_operator(onImage.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(onImage.get());
    cairo_set_operator(onImage.get(), CAIRO_OPERATOR_OVER);
    events::Paint(AsWindow(data), onImage.get(), area);
    cairo_surface_flush(image);
    cairo_set_source_surface(cairo, image, 0, 0);
    cairo_paint(cairo);
  }
  return FALSE;
}

void GtkBackend::PaintRequested(HWND window, const RECT& area) {
  Presented* presented = Find(window);
  if (presented == nullptr) return;
  GtkWidget* target = presented->kind == Kind::TopLevel ? presented->fixed
                      : presented->kind == Kind::Custom ? presented->widget.get()
                                                        : nullptr;
  // Native controls draw themselves; the core's invalid area means nothing to them.
  if (target == nullptr) return;
  gtk_widget_queue_draw_area(target, area.left, area.top, area.right - area.left,
                             area.bottom - area.top);
}

void GtkBackend::PaintNow(HWND window) {
  // GTK draws only from its frame clock; the paint comes at the next frame.
  PaintRequested(window, ClientRect(window));
}

}  // namespace win::gtk
