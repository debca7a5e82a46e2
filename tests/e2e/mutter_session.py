"""Drives a headless mutter through its own D-Bus interfaces, as GNOME's remote desktop does.

A remote-desktop session sends keys, and a screen cast of its monitor, joined to it, gives the
pictures. Reads one command a line from stdin and answers each with "ok" or "error: WHY":

  key KEYSYM        press and release a key (an X keysym, such as 0xffc7 for F10)
  click X Y         move the pointer to monitor pixel X, Y and click the left button there
  shot FILE         write what the monitor shows now to FILE (a binary PPM)
  still FILE        write the monitor to FILE once it has not changed for 1.5 s

Run it in the session bus that mutter runs in, with the system's Python (python3-gi).
"""

import sys
import time

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
SCREEN_CAST = "org.gnome.Mutter.ScreenCast"
BUTTON_LEFT = 0x110  # the kernel's code for it
SHIFT = 0xffe1


class Mutter:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.session = self.call(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop",
                                 REMOTE_DESKTOP, "CreateSession", None, "(o)")[0]
        session_id = self.call(REMOTE_DESKTOP, self.session, "org.freedesktop.DBus.Properties",
                               "Get", GLib.Variant("(ss)", (REMOTE_DESKTOP + ".Session",
                                                           "SessionId")), "(v)")[0]
        cast = self.call(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", SCREEN_CAST,
                         "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                   GLib.Variant("s", session_id)},)), "(o)")[0]
        self.stream = stream = self.call(SCREEN_CAST, cast, SCREEN_CAST + ".Session", "RecordMonitor",
                           GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})),
                           "(o)")[0]
        nodes = []
        self.bus.signal_subscribe(None, SCREEN_CAST + ".Stream", "PipeWireStreamAdded", stream,
                                  None, Gio.DBusSignalFlags.NONE,
                                  lambda *args: nodes.append(args[5].unpack()[0]))
        self.call(REMOTE_DESKTOP, self.session, REMOTE_DESKTOP + ".Session", "Start", None)
        deadline = time.monotonic() + 20
        while not nodes:
            if time.monotonic() > deadline:
                raise RuntimeError("the screen cast announced no PipeWire stream")
            GLib.MainContext.default().iteration(False)
            time.sleep(0.02)

        # The stream sends a frame when the monitor changes: keep the latest.
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={nodes[0]} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGB ! appsink name=sink max-buffers=1 drop=true")
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        self.latest = None

        # mutter makes its virtual keyboard and pointer at their first event, which is lost
        # meanwhile: a Shift, which does nothing by itself, and a move to the monitor's corner
        # make them before the events that count.
        self.key(SHIFT)
        self.call(REMOTE_DESKTOP, self.session, REMOTE_DESKTOP + ".Session",
                  "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (self.stream, 0, 0)))
        time.sleep(0.5)

    def call(self, name, path, interface, method, arguments, reply=None):
        result = self.bus.call_sync(name, path, interface, method, arguments,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 10000, None)
        return result.unpack() if result else None

    def key(self, keysym):
        # A key held and let go as a person does, and time for the program to take it.
        for pressed in (True, False):
            self.call(REMOTE_DESKTOP, self.session, REMOTE_DESKTOP + ".Session",
                      "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))
            time.sleep(0.1)

    def click(self, x, y):
        session = REMOTE_DESKTOP + ".Session"
        self.call(REMOTE_DESKTOP, self.session, session, "NotifyPointerMotionAbsolute",
                  GLib.Variant("(sdd)", (self.stream, x, y)))
        time.sleep(0.1)
        for pressed in (True, False):
            self.call(REMOTE_DESKTOP, self.session, session, "NotifyPointerButton",
                      GLib.Variant("(ib)", (BUTTON_LEFT, pressed)))
            time.sleep(0.1)

    def picture(self):
        """The monitor as (width, height, RGB rows)."""
        deadline = time.monotonic() + 10
        while True:
            sample = self.sink.emit("try-pull-sample", 0)
            if sample is not None:
                self.latest = sample
            elif self.latest is not None:
                break
            elif time.monotonic() > deadline:
                raise RuntimeError("the screen cast sent no picture")
            else:
                time.sleep(0.05)
        caps = self.latest.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = self.latest.get_buffer()
        mapped, info = buffer.map(Gst.MapFlags.READ)
        if not mapped:
            raise RuntimeError("a picture of the screen cast could not be read")
        data = bytes(info.data)
        buffer.unmap(info)
        stride = len(data) // height
        return width, height, b"".join(data[y * stride:y * stride + width * 3]
                                       for y in range(height))

    def shot(self, path):
        self.write(path, self.picture())

    def still(self, path):
        # The stream can lag a busy program by a second: a shorter rest may be a pause.
        deadline = time.monotonic() + 60
        current, since = self.picture(), time.monotonic()
        while time.monotonic() - since < 1.5:
            if time.monotonic() > deadline:
                raise RuntimeError("the monitor never came to rest")
            time.sleep(0.25)
            latest = self.picture()
            if latest != current:
                current, since = latest, time.monotonic()
        self.write(path, current)

    @staticmethod
    def write(path, picture):
        width, height, pixels = picture
        with open(path, "wb") as file:
            file.write(b"P6 %d %d 255\n" % (width, height) + pixels)


def main():
    mutter = Mutter()
    commands = {"key": lambda value: mutter.key(int(value, 0)),
                "click": lambda x, y: mutter.click(float(x), float(y)),
                "shot": mutter.shot, "still": mutter.still}
    print("ok", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            commands[words[0]](*words[1:])
            print("ok", flush=True)
        except Exception as error:  # the test reports it and ends
            print(f"error: {error}", flush=True)


if __name__ == "__main__":
    main()
