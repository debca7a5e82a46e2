/* Three counters in the three styles and a button that sets them all to 12356.89: the
 * TgcCounter widget from Vala, through the vapi made from its introspection data. */
int main (string[] args) {
    var app = new Gtk.Application ("io.github.tamsel.CountersVala", 0);
    app.activate.connect (() => {
        var window = new Gtk.ApplicationWindow (app) {
            title = "Counters",
            resizable = false
        };
        var box = new Gtk.Box (Gtk.Orientation.VERTICAL, 12) {
            margin_start = 12,
            margin_end = 12,
            margin_top = 12,
            margin_bottom = 12
        };
        const string[] names = { "Top counter", "Middle counter", "Bottom counter" };
        var counters = new Tgc.Counter[3];
        for (int style = 0; style < 3; style++) {
            counters[style] = new Tgc.Counter ((Tgc.CounterStyle) style);
            // What screen readers call it: a counter shows no text of its own to name it by.
            counters[style].update_property (Gtk.AccessibleProperty.LABEL, names[style]);
            box.append (counters[style]);
        }
        var button = new Gtk.Button.with_label ("12356.89");
        button.clicked.connect (() => {
            foreach (var counter in counters) {
                counter.value = 12356.89;
            }
        });
        box.append (button);
        window.child = box;
        window.present ();
    });
    return app.run (args);
}
