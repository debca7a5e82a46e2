#!/usr/bin/python3
"""Reads the counters of the window titled "Counters" as a screen reader does, through AT-SPI,
until they are the status bars "Top counter", "Middle counter" and "Bottom counter", described
by WANT (comma-separated, top to bottom); then exits 0. Exits 1 with what it read when that does
not happen within 30 s.
Usage: counters_atspi.py WANT"""
import sys
import time

import pyatspi


def counters():
    """(name, description) of each status bar of the window, in the order of the tree."""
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
                if node.getRole() == pyatspi.ROLE_STATUS_BAR:
                    found.append((node.name, node.description))
                nodes.extend(child for child in node if child is not None)
    return found


want = list(zip(("Top counter", "Middle counter", "Bottom counter"), sys.argv[1].split(",")))
deadline = time.monotonic() + 30
while (read := counters()) != want:
    if time.monotonic() > deadline:
        sys.exit(f"read {read}, expected {want}")
    time.sleep(0.2)
print(f"read {read}")
