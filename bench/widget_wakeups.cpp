// A GTK 4 window of TgcCounters, or of as many GtkLabels or GtkPictures for comparison, left at
// rest or kept changing: run by bench/widget_wakeups.sh, which counts from outside how often the
// program wakes and what CPU it takes.
//
//   widget_wakeups counters|labels|pictures COUNT [rolling]
//
// The counters are style 2, 324 x 52, in rows of three, and roll from 0 to 12356.89 once; the
// program prints "at rest PID" when the last of them has rested (the labels and pictures: when
// the window is mapped), then runs until it is ended. Rolling, each counter is given a new value
// whenever it rests, 11111.1 on, so that every wheel turns a digit, one step every 60 ms; each
// label is given a new number every 60 ms, the counters' cadence, and each picture the next of
// ten images of a counter's size, made once, as GTK shows changing pictures at the least. The
// program prints "rolling PID" once the window is mapped, then runs until it is ended.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gtk4/tgc_counter.h"

namespace {

constexpr int kColumns = 3;

// The counters' step interval.
constexpr guint kStepMs = 60;

// The size of a counter, a label and a picture.
constexpr int kWidth = 324;
constexpr int kHeight = 52;

// The pictures' images.
constexpr int kImages = 10;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using TexturePtr = std::unique_ptr<GdkTexture, ObjectUnref>;

struct Window {
  int count = 0;
  bool rolling = false;
  int rested = 0;
  std::vector<GtkWidget*> labels;
  double shown = 0.0;  // the labels' number
  std::vector<GtkWidget*> pictures;
  std::vector<TexturePtr> images;
  int image = 0;  // the pictures' image
};

// An image of a counter's size with its number on it: a light face, a darker frame, digits.
TexturePtr MakeImage(int index) {
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight), cairo_surface_destroy);
  {
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                                   cairo_destroy);
    cairo_set_source_rgb(cairo.get(), 0.6, 0.6, 0.6);
    cairo_paint(cairo.get());
    cairo_set_source_rgb(cairo.get(), 0.95, 0.95, 0.95);
    cairo_rectangle(cairo.get(), 3.0, 3.0, kWidth - 6.0, kHeight - 6.0);
    cairo_fill(cairo.get());
    cairo_set_source_rgb(cairo.get(), 0.2, 0.4, 0.7);
    cairo_set_font_size(cairo.get(), 36.0);
    cairo_move_to(cairo.get(), 12.0, 40.0);
    const std::unique_ptr<char, decltype(&g_free)> text(
        g_strdup_printf("%.2f", std::fmod(12356.89 + 11111.1 * index, 100000.0)), g_free);
    cairo_show_text(cairo.get(), text.get());
  }
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes(
      g_bytes_new(cairo_image_surface_get_data(surface.get()),
                  static_cast<gsize>(stride) * kHeight),
      g_bytes_unref);
  return TexturePtr(
      gdk_memory_texture_new(kWidth, kHeight, GDK_MEMORY_DEFAULT, bytes.get(), stride));
}

void Say(const char* what) {
  std::printf("%s %d\n", what, static_cast<int>(getpid()));
  std::fflush(stdout);
}

void OnRested(TgcCounter* counter, Window* window) {
  if (window->rolling) {
    tgc_counter_set_value(counter, std::fmod(tgc_counter_get_value(counter) + 11111.1, 100000.0));
  } else if (++window->rested == window->count) {
    Say("at rest");
  }
}

gboolean Change(gpointer data) {
  auto* window = static_cast<Window*>(data);
  window->shown = std::fmod(window->shown + 11111.1, 100000.0);
  const std::unique_ptr<char, decltype(&g_free)> text(g_strdup_printf("%.2f", window->shown),
                                                      g_free);
  for (GtkWidget* label : window->labels) gtk_label_set_text(GTK_LABEL(label), text.get());
  window->image = (window->image + 1) % kImages;
  for (GtkWidget* picture : window->pictures) {
    gtk_picture_set_paintable(GTK_PICTURE(picture),
                              GDK_PAINTABLE(window->images[window->image].get()));
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc >= 3 ? argv[1] : "";
  const std::string mode = argc == 4 ? argv[3] : "";
  if ((kind != "counters" && kind != "labels" && kind != "pictures") || argc > 4 ||
      (argc == 4 && mode != "rolling")) {
    std::fprintf(stderr, "usage: widget_wakeups counters|labels|pictures COUNT [rolling]\n");
    return 2;
  }
  if (!gtk_init_check()) {
    std::fprintf(stderr, "widget_wakeups: no display\n");
    return 1;
  }
  Window state;
  state.count = std::atoi(argv[2]);
  state.rolling = mode == "rolling";
  GtkWidget* window = gtk_window_new();
  GtkWidget* grid = gtk_grid_new();
  for (int i = 0; i < state.count; ++i) {
    GtkWidget* child = nullptr;
    if (kind == "counters") {
      child = tgc_counter_new(TGC_COUNTER_STYLE_ROUNDED);
      g_signal_connect(child, "rested", G_CALLBACK(OnRested), &state);
      tgc_counter_set_value(TGC_COUNTER(child), 12356.89);
    } else if (kind == "labels") {
      child = gtk_label_new("12356.89");
      gtk_widget_set_size_request(child, kWidth, kHeight);
      state.labels.push_back(child);
    } else {
      if (state.images.empty()) {
        for (int image = 0; image < kImages; ++image) state.images.push_back(MakeImage(image));
      }
      child = gtk_picture_new_for_paintable(GDK_PAINTABLE(state.images[0].get()));
      gtk_widget_set_size_request(child, kWidth, kHeight);
      state.pictures.push_back(child);
    }
    gtk_grid_attach(GTK_GRID(grid), child, i % kColumns, i / kColumns, 1, 1);
  }
  if (state.rolling) {
    g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { Say("rolling"); }),
                     nullptr);
    if (kind != "counters") g_timeout_add(kStepMs, Change, &state);
  } else if (kind != "counters") {
    g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { Say("at rest"); }),
                     nullptr);
  }
  gtk_window_set_child(GTK_WINDOW(window), grid);
  gtk_window_present(GTK_WINDOW(window));
  const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(
      g_main_loop_new(nullptr, FALSE), g_main_loop_unref);
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop.get());
  g_main_loop_run(loop.get());
  return 0;
}
