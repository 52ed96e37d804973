"""Reading a panel as a screen reader does, over AT-SPI: what the end-to-end
checks of both panels share. A check imports it with its own folder's
../support on the path, runs inside its own session bus, and exits 1 on a
failed check and 77 when AT-SPI or a display is missing.
"""
import os
import sys
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(77)


def import_pyatspi():
    try:
        import pyatspi
    except ImportError:
        skip("python3-pyatspi is not installed")
    return pyatspi


def test_display():
    """The caller's display, else the one scripts/test-services.sh names without installing it."""
    display = os.environ.get("DISPLAY") or os.environ.get("VANTREL_TEST_DISPLAY")
    if not display:
        skip("no display (scripts/test-services.sh starts one)")
    return display


def bus_launcher():
    if not os.path.exists(BUS_LAUNCHER):
        skip("at-spi-bus-launcher is not installed")
    return BUS_LAUNCHER


def meminfo():
    """/proc/meminfo's fields in bytes."""
    values = {}
    with open("/proc/meminfo") as source:
        for line in source:
            name, rest = line.split(":", 1)
            values[name] = int(rest.split()[0]) * 1024
    return values


def walk(node):
    """The node and every node below it."""
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def find_application(pyatspi, name, seconds=30):
    """The application of that name on the accessibility bus, waited for; None when it does not come."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.5)
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(index)
            if candidate is not None and candidate.name == name:
                return candidate
    return None
