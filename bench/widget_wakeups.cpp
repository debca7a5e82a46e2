// A GTK 4 window of TgcCounters, or of as many GtkLabels for comparison, left at rest or kept
// changing: run by bench/widget_wakeups.sh, which counts from outside how often the program
// wakes and what CPU it takes.
//
//   widget_wakeups counters|labels COUNT [rolling]
//
// The counters are style 2, 324 x 52, in rows of three, and roll from 0 to 12356.89 once; the
// program prints "at rest PID" when the last of them has rested (the labels: when the window is
// mapped), then runs until it is ended. Rolling, each counter is given a new value whenever it
// rests, 11111.1 on, so that every wheel turns a digit, one step every 60 ms; each label is given
// a new number every 60 ms, the counters' cadence. The program prints "rolling PID" once the
// window is mapped, then runs until it is ended.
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

struct Window {
  int count = 0;
  bool rolling = false;
  int rested = 0;
  std::vector<GtkWidget*> labels;
  double shown = 0.0;  // the labels' number
};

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

gboolean Retext(gpointer data) {
  auto* window = static_cast<Window*>(data);
  window->shown = std::fmod(window->shown + 11111.1, 100000.0);
  const std::unique_ptr<char, decltype(&g_free)> text(g_strdup_printf("%.2f", window->shown),
                                                      g_free);
  for (GtkWidget* label : window->labels) gtk_label_set_text(GTK_LABEL(label), text.get());
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc >= 3 ? argv[1] : "";
  const std::string mode = argc == 4 ? argv[3] : "";
  if ((kind != "counters" && kind != "labels") || argc > 4 || (argc == 4 && mode != "rolling")) {
    std::fprintf(stderr, "usage: widget_wakeups counters|labels COUNT [rolling]\n");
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
    } else {
      child = gtk_label_new("12356.89");
      gtk_widget_set_size_request(child, 324, 52);
      state.labels.push_back(child);
    }
    gtk_grid_attach(GTK_GRID(grid), child, i % kColumns, i / kColumns, 1, 1);
  }
  if (state.rolling) {
    g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { Say("rolling"); }),
                     nullptr);
    if (kind == "labels") g_timeout_add(kStepMs, Retext, &state);
  } else if (kind == "labels") {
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
