#!/usr/bin/env python3
"""Three counters in the three styles and a button that sets them all to 12356.89: the
TgcCounter widget from Python, through GObject-Introspection."""
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Tgc", "1.0")
from gi.repository import Gtk, Tgc  # noqa: E402


def on_activate(app):
    window = Gtk.ApplicationWindow(application=app, title="Counters", resizable=False)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=12, margin_start=12,
                  margin_end=12, margin_top=12, margin_bottom=12)
    counters = [Tgc.Counter(style=style) for style in range(3)]
    for counter, name in zip(counters, ("Top counter", "Middle counter", "Bottom counter")):
        # What screen readers call it: a counter shows no text of its own to name it by.
        counter.update_property([Gtk.AccessibleProperty.LABEL], [name])
        box.append(counter)
    button = Gtk.Button(label="12356.89")

    def on_clicked(_button):
        for counter in counters:
            counter.props.value = 12356.89

    button.connect("clicked", on_clicked)
    box.append(button)
    window.set_child(box)
    window.present()


app = Gtk.Application(application_id="io.github.tamsel.CountersPython")
app.connect("activate", on_activate)
sys.exit(app.run(sys.argv))
