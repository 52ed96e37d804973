#!/usr/bin/python3
"""Reads the open dashboard as a screen reader does, over AT-SPI, and holds the
figures it shows against /proc/meminfo and statvfs of the same moment.

Run inside its own session bus, with a display:
    tests/support/session-bus run python3 tests/panel/read_dashboard_over_atspi.py build/bin/panel_test_host
Exit status 0 when every check holds, 1 otherwise, 77 when AT-SPI is missing.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_reading import bus_launcher, fail, find_application, import_pyatspi, meminfo, test_display, walk  # noqa: E402

HOST_NAME = "panel_test_host"


def decimal_bytes(text):
    """'123.45 GB' -> 123450000000 (the byte-count formatter's decimal units)."""
    match = re.fullmatch(r"([\d.]+) (bytes?|KB|MB|GB|TB)", text)
    if not match:
        return None
    scale = {"byte": 1, "bytes": 1, "KB": 1e3, "MB": 1e6, "GB": 1e9, "TB": 1e12}[match.group(2)]
    return float(match.group(1)) * scale


def card_holding(pyatspi, application, button_name):
    """The labels of the card whose button a screen reader announces as button_name."""
    for node in walk(application):
        names = [node.getChildAtIndex(i) for i in range(node.childCount)]
        if any(child is not None and child.name == button_name and child.getRole() == pyatspi.ROLE_PUSH_BUTTON
               for child in names):
            return [child.name for child in names if child is not None and child.getRole() == pyatspi.ROLE_LABEL]
    fail("no card with a button named %r" % button_name)


def main():
    host = sys.argv[1]
    pyatspi = import_pyatspi()
    os.environ["DISPLAY"] = test_display()
    launcher = bus_launcher()
    # With --attach NAME the panel is already open (the agent in the tray, on an
    # accessibility bus of the caller's); otherwise the test host shows it here.
    attach = host == "--attach"
    application_name = sys.argv[2] if attach else HOST_NAME
    bus = None if attach else subprocess.Popen([launcher, "--launch-immediately"])
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANGUAGE="en")
    panel = None if attach else subprocess.Popen([host, "60", "--cpu-details"], env=environment)
    try:
        application = find_application(pyatspi, application_name)
        if application is None:
            fail("the dashboard did not appear on the accessibility bus")

        # Every icon button has a name a screen reader can say.
        for node in walk(application):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and not node.name:
                fail("an unnamed button")

        storage = card_holding(pyatspi, application, "Scan for junk files")
        ram = card_holding(pyatspi, application, "Release memory")
        stats = os.statvfs(os.path.expanduser("~"))  # the volume holding the home folder
        memory = meminfo()
        print("storage card:", storage)
        print("RAM card:", ram)

        free_bytes = stats.f_bavail * stats.f_frsize
        capacity_bytes = stats.f_blocks * stats.f_frsize
        shown_free = decimal_bytes(storage[-1])
        shown_capacity = decimal_bytes(storage[1].strip("()"))
        if shown_free is None or abs(shown_free - free_bytes) > max(0.01 * capacity_bytes, 1e8):
            fail("storage shows %r, statvfs gives %d bytes free" % (storage[-1], free_bytes))
        if shown_capacity is None or abs(shown_capacity - capacity_bytes) > 0.01 * capacity_bytes:
            fail("capacity shows %r, statvfs gives %d bytes" % (storage[1], capacity_bytes))

        used = re.fullmatch(r"([\d.]+) GB", ram[-1])
        if not used:
            fail("RAM figure %r" % ram[-1])
        used_bytes = float(used.group(1)) * 1073741824
        # The used figure lies between htop's and free's; allow a little drift.
        low = memory["MemTotal"] - memory["MemAvailable"]
        high = memory["MemTotal"] - memory["MemFree"]
        slack = 0.05 * memory["MemTotal"]
        if not (min(low, high) - slack <= used_bytes <= max(low, high) + slack):
            fail("RAM shows %r, /proc/meminfo gives used between %d and %d" % (ram[-1], low, high))
        total = re.fullmatch(r"\((\d+)GB\)", ram[1])
        if not total or int(total.group(1)) < round(memory["MemTotal"] / 1073741824) - 1:
            fail("RAM total %r against MemTotal %d" % (ram[1], memory["MemTotal"]))

        if not attach:
            # The CPU card's detail, shown by the host after 5 s: its history graph
            # tells in words what it draws, from the panel's own 2-second refresh.
            graph = None
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline:
                time.sleep(1)
                graph = next((node for node in walk(application) if node.name == "Last 10 minutes"), None)
                if graph is not None and re.match(r"CPU load: now \d+%, highest \d+%", graph.description or ""):
                    break
            if graph is None:
                fail("no history graph in the CPU card's details")
            print("history graph:", graph.description)
            if not re.match(r"CPU load: now \d+%, highest \d+%, no data for \d+ min$", graph.description):
                fail("history graph describes itself as %r" % graph.description)
        print("PASS")
    finally:
        for process in (panel, bus):
            if process is not None:
                process.terminate()
                process.wait()


if __name__ == "__main__":
    main()
