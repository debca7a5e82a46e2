// Three counters in the three styles and a button that sets them all to 12356.89: the
// TgcCounter widget from GJS, through GObject-Introspection.
imports.gi.versions.Gtk = '4.0';
imports.gi.versions.Tgc = '1.0';
const {Gtk, Tgc} = imports.gi;

const app = new Gtk.Application({application_id: 'io.github.tamsel.CountersGjs'});
app.connect('activate', () => {
    const window = new Gtk.ApplicationWindow({application: app, title: 'Counters', resizable: false});
    const box = new Gtk.Box({
        orientation: Gtk.Orientation.VERTICAL, spacing: 12,
        margin_start: 12, margin_end: 12, margin_top: 12, margin_bottom: 12,
    });
    const counters = ['Top counter', 'Middle counter', 'Bottom counter'].map((name, style) => {
        const counter = new Tgc.Counter({style});
        // What screen readers call it: a counter shows no text of its own to name it by.
        counter.update_property([Gtk.AccessibleProperty.LABEL], [name]);
        box.append(counter);
        return counter;
    });
    const button = new Gtk.Button({label: '12356.89'});
    button.connect('clicked', () => {
        for (const counter of counters)
            counter.value = 12356.89;
    });
    box.append(button);
    window.set_child(box);
    window.present();
});
app.run([imports.system.programInvocationName].concat(ARGV));
