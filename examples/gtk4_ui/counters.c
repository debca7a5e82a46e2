/* The C example's three counters and button, declared in a GtkBuilder file (counters.ui) rather
 * than made in code. */
#include <gtk4/tgc_counter.h>

static void on_clicked(G_GNUC_UNUSED GtkButton* button, gpointer user_data) {
  GObject** counters = user_data;
  for (int i = 0; i < 3; i++) tgc_counter_set_value(TGC_COUNTER(counters[i]), 12356.89);
}

static void on_activate(GtkApplication* app, G_GNUC_UNUSED gpointer user_data) {
  static const char* const ids[3] = {"top", "middle", "bottom"};
  static GObject* counters[3];
  /* GtkBuilder knows a class by its registered type. Unregistered, it looks for
   * tgc_counter_get_type() among the program's libraries, where the linker leaves ours out of a
   * program that calls nothing of it: registering the type first works in any program. */
  g_type_ensure(TGC_TYPE_COUNTER);
  GtkBuilder* builder = gtk_builder_new_from_file(COUNTERS_UI);
  GtkWindow* window = GTK_WINDOW(gtk_builder_get_object(builder, "window"));
  for (int i = 0; i < 3; i++) counters[i] = gtk_builder_get_object(builder, ids[i]);
  g_signal_connect(gtk_builder_get_object(builder, "button"), "clicked", G_CALLBACK(on_clicked),
                   counters);
  gtk_window_set_application(window, app);
  gtk_window_present(window);
  /* The window and its children are GTK's now. */
  g_object_unref(builder);
}

int main(int argc, char** argv) {
  GtkApplication* app =
      gtk_application_new("io.github.tamsel.CountersUi", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), NULL);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
