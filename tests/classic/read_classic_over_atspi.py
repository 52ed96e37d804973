#!/usr/bin/python3
"""Reads the open classic panel as a screen reader does, over AT-SPI: its
buttons' names, the junk total of a cache folder of known size, and the memory
percent against /proc/meminfo after the first reading.

Run inside its own session bus, with a display:
    dbus-run-session -- python3 read_classic_over_atspi.py build/bin/classic_panel_host
Exit status 0 when every check holds, 1 otherwise, 77 when AT-SPI is missing.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HOST_NAME = "classic_panel_host"
BUTTONS = ["Release memory", "Clean junk files", "Open Vantrel", "Preferences and more"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def used_percent():
    values = {}
    with open("/proc/meminfo") as source:
        for line in source:
            name, rest = line.split(":", 1)
            values[name] = int(rest.split()[0])
    return 100.0 * (values["MemTotal"] - values["MemAvailable"]) / values["MemTotal"]


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def main():
    host = sys.argv[1]
    try:
        import pyatspi
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        sys.exit(77)
    # scripts/test-services.sh names its virtual display without installing it.
    display = os.environ.get("DISPLAY") or os.environ.get("VANTREL_TEST_DISPLAY")
    if not display:
        print("SKIP: no display (scripts/test-services.sh starts one)")
        sys.exit(77)
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        print("SKIP: at-spi-bus-launcher is not installed")
        sys.exit(77)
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
        application = None
        deadline = time.monotonic() + 30
        while application is None and time.monotonic() < deadline:
            time.sleep(0.5)
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(index)
                if candidate is not None and candidate.name == HOST_NAME:
                    application = candidate
        if application is None:
            fail("the classic panel did not appear on the accessibility bus")

        # The first memory reading comes 5 seconds after opening.
        percent = None
        deadline = time.monotonic() + 20
        while percent is None and time.monotonic() < deadline:
            time.sleep(0.5)
            labels = [node.name for node in walk(application) if node.getRoleName() == "label"]
            percent = next((label for label in labels if re.fullmatch(r"\d+%", label)), None)
        buttons = [node.name for node in walk(application) if node.getRoleName() == "push button"]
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
