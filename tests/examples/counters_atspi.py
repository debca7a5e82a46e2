#!/usr/bin/python3
"""Reads the counters of the window titled "Counters" as a screen reader does, through AT-SPI,
until their descriptions are WANT (comma-separated, top to bottom); then exits 0. Exits 1 with
what it read when that does not happen within 30 s.
Usage: counters_atspi.py WANT"""
import sys
import time

import pyatspi


def counters():
    """(role, description) of each counter of the window, in the order of the tree."""
    found = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is None or window.name != "Counters":
                continue
            nodes = [window]
            while nodes:
                node = nodes.pop(0)
                if node.name == "TgcCounter":
                    found.append((node.getRoleName(), node.description))
                nodes.extend(child for child in node if child is not None)
    return found


want = [("status bar", text) for text in sys.argv[1].split(",")]
deadline = time.monotonic() + 30
while (read := counters()) != want:
    if time.monotonic() > deadline:
        sys.exit(f"read {read}, expected {want}")
    time.sleep(0.2)
print(f"read {read}")
