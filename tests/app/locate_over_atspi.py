#!/usr/bin/python3
"""Prints the screen centre "X Y" of the agent's control with the given role and
name, as a screen reader finds it, once it is showing (at most 10 seconds).
  locate_over_atspi.py ROLE NAME     e.g.  locate_over_atspi.py menu_item Quit
ROLE is pyatspi's ROLE_ name in lower case: the role's display name differs
between AT-SPI versions ("push button" became "button"), its number does not.
Exits 1 when no such control shows."""
import sys
import time

import pyatspi


def find(node, role, name):
    for child in node:
        if child is None:
            continue
        if (child.getRole() == role and child.name == name
                and child.getState().contains(pyatspi.STATE_SHOWING)):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def main():
    role, name = getattr(pyatspi, "ROLE_" + sys.argv[1].upper()), sys.argv[2]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application.name != "vantrelmenu":
                continue
            control = find(application, role, name)
            if control is not None:
                extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if extents.width > 0 and extents.height > 0:
                    print(extents.x + extents.width // 2, extents.y + extents.height // 2)
                    return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
