#!/usr/bin/env python3
"""The Python example's three counters and button, declared in a GtkBuilder file
(../gtk4_ui/counters.ui) rather than made in code."""
import sys
from pathlib import Path

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Tgc", "1.0")
from gi.repository import GObject, Gtk, Tgc  # noqa: E402

UI = Path(__file__).resolve().parent.parent / "gtk4_ui" / "counters.ui"


def on_activate(app):
    # GtkBuilder knows a class only once its type is registered: importing Tgc registers
    # nothing until the type is first used.
    GObject.type_ensure(Tgc.Counter)
    builder = Gtk.Builder.new_from_file(str(UI))
    counters = [builder.get_object(name) for name in ("top", "middle", "bottom")]

    def on_clicked(_button):
        for counter in counters:
            counter.props.value = 12356.89

    builder.get_object("button").connect("clicked", on_clicked)
    window = builder.get_object("window")
    window.set_application(app)
    window.present()


app = Gtk.Application(application_id="io.github.tamsel.CountersUiPython")
app.connect("activate", on_activate)
sys.exit(app.run(sys.argv))
