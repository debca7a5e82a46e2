/* Three counters in the three styles and a button that sets them all to 12356.89: the
 * TgcCounter widget in a plain C GTK 4 program. */
#include <gtk4/tgc_counter.h>

static void on_clicked(G_GNUC_UNUSED GtkButton* button, gpointer user_data) {
  GtkWidget** counters = user_data;
  for (int i = 0; i < 3; i++) tgc_counter_set_value(TGC_COUNTER(counters[i]), 12356.89);
}

static void on_activate(GtkApplication* app, G_GNUC_UNUSED gpointer user_data) {
  static const char* const names[3] = {"Top counter", "Middle counter", "Bottom counter"};
  static GtkWidget* counters[3];
  GtkWidget* window = gtk_application_window_new(app);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  GtkWidget* button = gtk_button_new_with_label("12356.89");

  gtk_window_set_title(GTK_WINDOW(window), "Counters");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_margin_start(box, 12);
  gtk_widget_set_margin_end(box, 12);
  gtk_widget_set_margin_top(box, 12);
  gtk_widget_set_margin_bottom(box, 12);
  for (int style = 0; style < 3; style++) {
    counters[style] = tgc_counter_new(style);
    /* What screen readers call it: a counter shows no text of its own to name it by. */
    gtk_accessible_update_property(GTK_ACCESSIBLE(counters[style]), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   names[style], -1);
    gtk_box_append(GTK_BOX(box), counters[style]);
  }
  g_signal_connect(button, "clicked", G_CALLBACK(on_clicked), counters);
  gtk_box_append(GTK_BOX(box), button);
  gtk_window_set_child(GTK_WINDOW(window), box);
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
  GtkApplication* app =
      gtk_application_new("io.github.tamsel.CountersC", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), NULL);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
