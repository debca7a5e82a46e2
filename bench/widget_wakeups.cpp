// A GTK 4 window of TgcCounters, or of as many GtkLabels for comparison, left at rest: run by
// bench/widget_wakeups.sh, which counts from outside how often the program wakes and what CPU it
// takes.
//
//   widget_wakeups counters|labels COUNT
//
// The counters are style 2, 324 x 52, in rows of three, and roll from 0 to 12356.89 once. The
// program prints "at rest PID" when the last of them has rested (the labels: when the window is
// mapped), then runs until it is ended.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gtk4/tgc_counter.h"

namespace {

constexpr int kColumns = 3;

struct Window {
  int count = 0;
  int rested = 0;
};

void SayAtRest() {
  std::printf("at rest %d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
}

void OnRested(TgcCounter*, Window* window) {
  if (++window->rested == window->count) SayAtRest();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  if (kind != "counters" && kind != "labels") {
    std::fprintf(stderr, "usage: widget_wakeups counters|labels COUNT\n");
    return 2;
  }
  if (!gtk_init_check()) {
    std::fprintf(stderr, "widget_wakeups: no display\n");
    return 1;
  }
  Window state{std::atoi(argv[2])};
  GtkWidget* window = gtk_window_new();
  GtkWidget* grid = gtk_grid_new();
  for (int i = 0; i < state.count; ++i) {
    GtkWidget* child = nullptr;
    if (kind == "counters") {
      child = tgc_counter_new(TGC_COUNTER_STYLE_ROUNDED);
      g_signal_connect(child, "rested", G_CALLBACK(OnRested), &state);
      tgc_counter_set_value(TGC_COUNTER(child), 12356.89);
    } else {
      child = gtk_label_new("12356.89");
      gtk_widget_set_size_request(child, 324, 52);
    }
    gtk_grid_attach(GTK_GRID(grid), child, i % kColumns, i / kColumns, 1, 1);
  }
  if (kind == "labels") {
    g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { SayAtRest(); }),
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
