#!/usr/bin/python3
"""Reads the open classic panel as a screen reader does, over AT-SPI: its
buttons' names, the junk total of a cache folder of known size, and the memory
percent against /proc/meminfo after the first reading.

Run inside its own session bus, with a display:
    tests/support/session-bus run python3 tests/classic/read_classic_over_atspi.py build/bin/classic_panel_host
Exit status 0 when every check holds, 1 otherwise, 77 when AT-SPI is missing.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_reading import bus_launcher, fail, find_application, import_pyatspi, meminfo, test_display, walk  # noqa: E402

HOST_NAME = "classic_panel_host"
BUTTONS = ["Release memory", "Clean junk files", "Open Vantrel", "Preferences and more"]


def used_percent():
    values = meminfo()
    return 100.0 * (values["MemTotal"] - values["MemAvailable"]) / values["MemTotal"]


def main():
    host = sys.argv[1]
    pyatspi = import_pyatspi()
    display = test_display()
    launcher = bus_launcher()
    home = tempfile.TemporaryDirectory()
    cache = os.path.join(home.name, ".cache", "app")
    os.makedirs(cache)
    with open(os.path.join(cache, "junk.bin"), "wb") as junk:
        junk.write(b"j" * 3000)
    config = os.path.join(home.name, "config")
    os.makedirs(config)
    with open(os.path.join(config, "com.corvish.vantrelmenu.conf"), "w") as settings:
        settings.write("[PlinthUI]\nThemeMode=light\n")

    bus = subprocess.Popen([launcher, "--launch-immediately"])
    environment = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANGUAGE="en",
                       HOME=home.name, XDG_CACHE_HOME=os.path.join(home.name, ".cache"),
                       XDG_STATE_HOME=os.path.join(home.name, "state"), XDG_DATA_HOME=os.path.join(home.name, "data"),
                       XDG_CONFIG_HOME=config)
    panel = subprocess.Popen([host, "60"], env=environment)
    try:
        application = find_application(pyatspi, HOST_NAME)
        if application is None:
            fail("the classic panel did not appear on the accessibility bus")

        # The first memory reading comes 5 seconds after opening.
        percent = None
        deadline = time.monotonic() + 20
        while percent is None and time.monotonic() < deadline:
            time.sleep(0.5)
            labels = [node.name for node in walk(application) if node.getRole() == pyatspi.ROLE_LABEL]
            percent = next((label for label in labels if re.fullmatch(r"\d+%", label)), None)
        buttons = [node.name for node in walk(application) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        print("labels:", labels)
        print("buttons:", buttons)
        if sorted(buttons) != sorted(BUTTONS):
            fail("buttons %r" % buttons)
        if "3 KB" not in labels:
            fail("no junk total of 3 KB")
        if percent is None or abs(int(percent[:-1]) - used_percent()) > 5:
            fail("memory shows %r, /proc/meminfo gives %.1f%%" % (percent, used_percent()))
        print("PASS")
    finally:
        panel.terminate()
        panel.wait()
        bus.terminate()
        bus.wait()


if __name__ == "__main__":
    main()
