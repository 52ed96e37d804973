#!/usr/bin/python3
"""Prints the screen centre "X Y" of an item of the agent's open menu, as a
screen reader finds it. An open menu is no child of the application in the
accessibility tree (Qt leaves popups out), so the pointer is moved onto the
menu at X0 Y0 first: the item it lands on takes the focus, and the focus event
leads to the menu and its other items.
  locate_menu_item_over_atspi.py NAME X0 Y0
Exits 1 when no such item shows within 10 seconds."""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

name, x0, y0 = sys.argv[1], sys.argv[2], sys.argv[3]
found = []


def look(event):
    try:
        source = event.source
        role = source.getRole()
        menu = source.parent if role in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM) else source if role == pyatspi.ROLE_MENU else None
        if menu is None:
            return
        for item in menu:
            if item is not None and item.name == name:
                extents = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if extents.width > 0 and extents.height > 0:
                    found.append((extents.x + extents.width // 2, extents.y + extents.height // 2))
                    pyatspi.Registry.stop()
                    return
    except Exception:  # an object gone while it was read: wait for the next event
        pass


def hover():
    # Off the menu and back on, so that an item under the pointer already is
    # hovered anew and takes the focus again.
    subprocess.call(["xdotool", "mousemove_relative", "--", "0", "-300"])
    subprocess.call(["xdotool", "mousemove", x0, y0])
    return True  # again, until an item is found


pyatspi.Registry.registerEventListener(look, "object:state-changed:focused", "focus:",
                                       "object:state-changed:selected", "object:selection-changed")
GLib.timeout_add(300, hover)
GLib.timeout_add(10000, pyatspi.Registry.stop)
pyatspi.Registry.start()
if not found:
    sys.exit(1)
print(*found[0])
