"""The program as a screen reader meets it, through AT-SPI: what the tree holds, what the counters
say after a roll, the speed slider, and the About box reached by the keyboard menu.

Usage: accessibility_tree.py PROGRAM OUTDIR. Runs under a display and a session bus of its own
(e2e_accessibility.sh); keys go to the program through xdotool. Leaves the tree as it was read
in OUTDIR/tree.txt. Exits non-zero with a message on the first failure."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM, OUT = sys.argv[1], sys.argv[2]
COUNTERS = ("Top counter", "Middle counter", "Bottom counter")
# Six wheels each: one decimal place for the top and bottom counters, two for the middle one.
FIRST_VALUES = {"Top counter": "99999.9", "Middle counter": "9999.99", "Bottom counter": "99999.9"}
SAMPLE_VALUES = {"Top counter": "12356.9", "Middle counter": "2356.89", "Bottom counter": "12356.9"}

announcements = []  # (source name, text), as they arrive
focused = []  # names of objects that gained the focus
program = None


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    if program is not None and program.poll() is None:
        program.kill()
    sys.exit(1)


def wait_for(what, condition, seconds=30):
    """Lets events arrive until condition() holds; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            fail("never happened: " + what)
        time.sleep(0.05)


def settle(seconds):
    """Lets events arrive for a while, so that any that should not come would have come."""
    deadline = time.monotonic() + seconds
    wait_for("a pause", lambda: time.monotonic() > deadline, seconds + 5)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        return  # gone before it could be read
    if event.type == "object:announcement":
        announcements.append((name, event.any_data))
    elif event.type == "object:state-changed:focused" and event.detail1 == 1:
        focused.append(name)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_name() == "TamselGaugeCounter":
            return child
    return None


def walk(accessible):
    yield accessible
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def role(accessible):
    return accessible.get_role_name()


def states(accessible):
    return {s.value_nick for s in accessible.get_state_set().get_states()}


def value_text(accessible):
    value = accessible.get_value_iface()
    return None if value is None else Atspi.Value.get_text(value)


def related(accessible, relation):
    targets = []
    for r in accessible.get_relation_set():
        if r.get_relation_type() == relation:
            targets += [r.get_target(i) for i in range(r.get_n_targets())]
    return targets


def find(app, wanted_role, name):
    for accessible in walk(app):
        if role(accessible) == wanted_role and accessible.get_name() == name:
            return accessible
    return None


def dump(app, title):
    def write(out, accessible, depth):
        text = value_text(accessible)
        out.write("%s%s %r%s\n" % ("  " * depth, role(accessible), accessible.get_name(),
                                   "" if text is None else " value %r" % text))
        for i in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(i)
            if child is not None:
                write(out, child, depth + 1)

    with open(OUT + "/tree.txt", "a") as out:
        out.write("== " + title + "\n")
        write(out, app, 0)


def check_counters(app, values):
    for name in COUNTERS:
        counter = find(app, "status bar", name)
        if counter is None:
            fail("no status bar named %r" % name)
        if value_text(counter) != values[name]:
            fail("%s: value text %r, not %r" % (name, value_text(counter), values[name]))
        number = counter.get_value_iface().get_current_value()
        if abs(number - float(values[name])) > 1e-9:
            fail("%s: value %r, not %s" % (name, number, values[name]))
        text = counter.get_text_iface()
        if text is None or text.get_text(0, -1) != values[name]:
            fail("%s: its text is not %r" % (name, values[name]))
        if counter.get_description() != values[name]:
            fail("%s: description %r, not %r" % (name, counter.get_description(), values[name]))


def check_announced(expected, what):
    if sorted(announcements) != sorted(expected.items()):
        fail("%s: announcements %r, not one per counter %r" % (what, announcements, expected))


def main():
    global program
    listener = Atspi.EventListener.new(on_event)
    listener.register("object:announcement")
    listener.register("object:state-changed:focused")

    program = subprocess.Popen([PROGRAM])
    app = wait_for("the program on the accessibility bus", application)
    window = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible",
                             "--name", "^TamselGaugeCounter$"],
                            capture_output=True, text=True).stdout.split()
    if not window:
        fail("no window titled TamselGaugeCounter")
    subprocess.run(["timeout", "10", "xdotool", "windowfocus", "--sync", window[0]],
                   stderr=subprocess.DEVNULL)

    # The first values roll in by themselves: each is announced once the wheels are on it.
    wait_for("the first values announced", lambda: len(announcements) >= 3, 60)
    settle(1.0)
    check_announced(FIRST_VALUES, "the first roll")
    check_counters(app, FIRST_VALUES)
    dump(app, "at rest on the first values")

    everything = list(walk(app))
    if any(a.get_name() == "??" for a in everything):
        fail("the hidden placeholders are in the tree")
    frame = find(app, "frame", "TamselGaugeCounter")
    if frame is None:
        fail("no frame named TamselGaugeCounter")

    # "12356.89" from the keyboard: Tab from button "0" to it, Space presses it.
    del announcements[:]
    keys("Tab", "space")
    wait_for("one announcement per counter", lambda: len(announcements) >= 3, 60)
    settle(1.0)
    check_announced(SAMPLE_VALUES, "the roll to 12356.89")
    check_counters(app, SAMPLE_VALUES)

    # The slider: its value as the label beside it shows it, in its value text and in the
    # attribute Orca reads; the label shows the value and does not name the slider.
    slider = find(app, "slider", "Rolling speed")
    if slider is None:
        fail("no slider named Rolling speed")
    if related(slider, Atspi.RelationType.LABELLED_BY):
        fail("the slider is labelled by %r" % related(slider, Atspi.RelationType.LABELLED_BY))
    label = find(app, "label", "0.2")
    if label is None:
        fail("no label shows the speed 0.2")
    if value_text(slider) != "0.2" or slider.get_attributes().get("valuetext") != "0.2":
        fail("at start the slider reads %r, %r" % (value_text(slider), slider.get_attributes()))
    keys("Tab", "End")
    wait_for("the slider at its end", lambda: value_text(slider) == "3.00")
    if label.get_name() != "3.00" or abs(slider.get_value_iface().get_current_value() - 3.0) > 1e-9:
        fail("at its end the slider is %r and the label reads %r"
             % (slider.get_value_iface().get_current_value(), label.get_name()))
    if slider.get_attributes().get("valuetext") != "3.00":
        fail("at its end the slider's attributes are %r" % slider.get_attributes())
    if slider.get_value_iface().get_maximum_value() != 3.0:
        fail("the slider's maximum is not 3.00")

    # The next Tab stop is the top counter, which reads its value when focused.
    keys("Tab")
    top = find(app, "status bar", "Top counter")
    wait_for("the top counter focused", lambda: "focused" in states(top))
    if "Top counter" not in focused:
        fail("no focus event for the top counter")

    # About through the program's menu, opened by the keyboard.
    keys("F10")
    menu = wait_for("the menu", lambda: next((a for a in walk(app) if role(a) == "menu"), None))
    items = [menu.get_child_at_index(i) for i in range(menu.get_child_count())]
    names = [i.get_name() for i in items if role(i) == "menu item"]
    if "About TamselGaugeCounter..." not in names or "Close" not in names:
        fail("the menu's items are %r" % names)
    keys("a")
    about = wait_for("the About box",
                     lambda: find(app, "dialog", "About TamselGaugeCounter"))
    wait_for("the About box modal", lambda: "modal" in states(about))
    dump(app, "with the About box")
    inside = list(walk(about))
    if any(role(a) in ("icon", "image") and not a.get_name() for a in inside):
        fail("the About box holds an icon with no name")
    if any(a.get_name() == "??" for a in walk(app)):
        fail("the hidden placeholders are in the tree")
    if find(about, "label", "TamselGaugeCounter, Version 1.0") is None:
        fail("the About box does not read its version")

    keys("Escape")
    wait_for("the About box gone", lambda: find(app, "dialog", "About TamselGaugeCounter") is None)
    keys("Escape")
    try:
        status = program.wait(30)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("the program did not end")
    if status != 0:
        fail("the program ended with status %d" % status)
    print("accessibility tree: as expected")


main()
