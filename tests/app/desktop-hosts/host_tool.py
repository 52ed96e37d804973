#!/usr/bin/env python3
"""Presses and screenshots on headless GNOME Shell and KWin, for the tray tests.

  host_tool.py gnome-press X Y [left|right]   a press from the test-input extension's pointer
  host_tool.py gnome-key Escape               a key from the test-input extension's keyboard
  host_tool.py gnome-shot FILE.png            the screen, through GNOME Shell's screenshot service
  host_tool.py gnome-desktop                  leaves the overview; exit status 1 while it was shown
  host_tool.py kwin-press X Y [left|right]    a press through KWin's fake input protocol
  host_tool.py kwin-shot FILE.png W H         the screen, through KWin's screenshot service
  host_tool.py icon FILE.png X Y W H          the icon drawn in that strip of the bar, against its
                                              background: "x y w h contrast" (nothing when none)
  host_tool.py bright FILE.png X Y W H        the region's mean relative luminance, 0 to 255
  host_tool.py changed BEFORE.png AFTER.png X Y W H
                                              the box that differs within that region: "x y w h"
  host_tool.py leftmost-change BEFORE.png AFTER.png X Y W H
                                              the same for the leftmost run of changed columns

KWin lets only programs named by a desktop file (X-KDE-Wayland-Interfaces,
X-KDE-DBUS-Restricted-Interfaces) use fake input and screenshots; the session
script writes one for this interpreter. Exit status 1 when the host refused.
"""

import os
import socket
import struct
import subprocess
import sys
import time

BUTTONS = {"left": 0x110, "right": 0x111, "middle": 0x112}  # linux/input-event-codes.h
# A press and its release this far apart, or GNOME's click counting goes astray.
PRESS_HOLD = 0.08


def test_input():
    import dbus

    shell = dbus.SessionBus().get_object("org.vantrel.TestInput", "/org/vantrel/TestInput")
    return dbus.Interface(shell, "org.vantrel.TestInput")


def gnome_key(name):
    test_input().Key({"Escape": 0xFF1B}[name])


def gnome_press(x, y, button):
    # Clutter numbers its buttons from 1: left, middle, right.
    test_input().Press(x, y, {"left": 1, "middle": 2, "right": 3}[button])


def gnome_desktop():
    import dbus

    shell = dbus.SessionBus().get_object("org.gnome.Shell", "/org/gnome/Shell")
    properties = dbus.Interface(shell, "org.freedesktop.DBus.Properties")
    if properties.Get("org.gnome.Shell", "OverviewActive"):
        properties.Set("org.gnome.Shell", "OverviewActive", False)
        sys.exit(1)


def gnome_shot(path):
    import dbus

    bus = dbus.SessionBus()
    # GNOME Shell serves its screenshots only to the names of its own tools.
    bus.request_name("org.gnome.Screenshot")
    shell = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
    ok, _ = dbus.Interface(shell, "org.gnome.Shell.Screenshot").Screenshot(False, False, os.path.abspath(path))
    if not ok:
        sys.exit("GNOME Shell took no screenshot")


class Wayland:
    """Just enough of the Wayland wire protocol to bind one global and send requests."""

    def __init__(self):
        name = os.environ["WAYLAND_DISPLAY"]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name))
        self.next_id = 2
        self.buffer = b""
        self.globals = {}
        self.registry = self.new_id()
        self.send(1, 1, struct.pack("<I", self.registry))  # wl_display.get_registry
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def send(self, target, opcode, body=b""):
        self.sock.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("<I", self.buffer, 4)[0] >> 16:
                chunk = self.sock.recv(65536)
                if not chunk:
                    sys.exit("the compositor closed the connection")
                self.buffer += chunk
            target, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if target == 1 and opcode == 0:
                _, code, length = struct.unpack_from("<III", body)
                sys.exit(f"Wayland error {code}: {body[12:12 + length - 1].decode()}")
            if target == self.registry and opcode == 0:
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                self.globals[interface] = (name, struct.unpack_from("<I", body, 8 + length + (-length % 4))[0])
            if target == callback:
                return

    def bind(self, interface, version):
        if interface not in self.globals:
            return None
        name, offered = self.globals[interface]
        object_id = self.new_id()
        self.send(self.registry, 0, struct.pack("<I", name) + self.string(interface) + struct.pack("<II", min(version, offered), object_id))
        return object_id


def fixed(value):
    return struct.pack("<i", int(value * 256))


def kwin_press(x, y, button):
    wayland = Wayland()
    fake = wayland.bind("org_kde_kwin_fake_input", 4)
    if fake is None:
        sys.exit("KWin offers this program no fake input (its desktop file is missing)")
    wayland.send(fake, 0, wayland.string("vantrel tests") + wayland.string("presses for the tray tests"))  # authenticate
    wayland.send(fake, 9, fixed(x) + fixed(y))  # pointer_motion_absolute
    wayland.roundtrip()
    time.sleep(0.1)
    wayland.send(fake, 2, struct.pack("<II", BUTTONS[button], 1))  # button pressed
    wayland.roundtrip()
    time.sleep(PRESS_HOLD)
    wayland.send(fake, 2, struct.pack("<II", BUTTONS[button], 0))
    wayland.roundtrip()
    time.sleep(0.1)


def kwin_shot(path, width, height):
    import dbus

    bus = dbus.SessionBus()
    kwin = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
    reader, writer = os.pipe()
    # The image comes down the pipe as raw rows; the reply tells their shape.
    handle = dbus.types.UnixFd(writer)
    os.close(writer)
    meta = kwin.CaptureArea(0, 0, width, height, {"native-resolution": True}, handle)
    os.close(handle.take())
    data = b""
    with os.fdopen(reader, "rb") as stream:
        data = stream.read()
    width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
    # QImage's 32-bit formats on a little-endian machine: B, G, R, A in memory.
    rows = []
    for y in range(height):
        row = data[y * stride:y * stride + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(bytes(rgb))
    write_png(path, width, height, rows)


def write_png(path, width, height, rows):
    import zlib

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_rgb(path, x, y, width, height):
    """The region's pixels as rows of (r, g, b), through ImageMagick."""
    ppm = subprocess.run(["convert", f"{path}[{width}x{height}+{x}+{y}]", "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, start = [], 0
    while len(fields) < 4:
        while ppm[start:start + 1].isspace():
            start += 1
        end = start
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[start:end])
        start = end
    w, h = int(fields[1]), int(fields[2])
    pixels = ppm[start + 1:]
    return [[tuple(pixels[3 * (row * w + column):3 * (row * w + column) + 3]) for column in range(w)] for row in range(h)]


def luminance(rgb):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def icon(path, x, y, width, height):
    rows = read_rgb(path, x, y, width, height)
    counts = {}
    for row in rows:
        for pixel in row:
            counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts, key=counts.get)
    inked = [(column, line, pixel) for line, row in enumerate(rows) for column, pixel in enumerate(row) if sum(abs(a - b) for a, b in zip(pixel, background)) > 48]
    if not inked:
        return
    columns = [c for c, _, _ in inked]
    lines = [l for _, l, _ in inked]
    # What the eye reads the logo by: the contrast its typical inked pixel has with the bar.
    ratios = sorted(contrast(pixel, background) for _, _, pixel in inked)
    print(x + min(columns), y + min(lines), max(columns) - min(columns) + 1, max(lines) - min(lines) + 1,
          f"{ratios[len(ratios) // 2]:.2f}", "#%02x%02x%02x" % background)


def bright(path, x, y, width, height):
    rows = read_rgb(path, x, y, width, height)
    print(round(sum(luminance(pixel) for row in rows for pixel in row) / (width * height) * 255))


def changed(before, after, x, y, width, height, leftmost=False):
    old, new = read_rgb(before, x, y, width, height), read_rgb(after, x, y, width, height)
    points = [(c, l) for l in range(len(old)) for c in range(len(old[0])) if sum(abs(a - b) for a, b in zip(old[l][c], new[l][c])) > 48]
    if points and leftmost:
        # The first run of changed columns, up to a gap of a few unchanged ones.
        columns = sorted({c for c, _ in points})
        end = 0
        while end + 1 < len(columns) and columns[end + 1] - columns[end] <= 4:
            end += 1
        points = [(c, l) for c, l in points if c <= columns[end]]
    if points:
        cs, ls = [c for c, _ in points], [l for _, l in points]
        print(x + min(cs), y + min(ls), max(cs) - min(cs) + 1, max(ls) - min(ls) + 1)


def main(args):
    command, rest = args[0], args[1:]
    if command in ("gnome-press", "kwin-press"):
        press = gnome_press if command == "gnome-press" else kwin_press
        press(float(rest[0]), float(rest[1]), rest[2] if len(rest) > 2 else "left")
    elif command == "gnome-key":
        gnome_key(rest[0])
    elif command == "gnome-desktop":
        gnome_desktop()
    elif command == "gnome-shot":
        gnome_shot(rest[0])
    elif command == "kwin-shot":
        kwin_shot(rest[0], int(rest[1]), int(rest[2]))
    elif command == "icon":
        icon(rest[0], *map(int, rest[1:5]))
    elif command == "bright":
        bright(rest[0], *map(int, rest[1:5]))
    elif command == "changed":
        changed(rest[0], rest[1], *map(int, rest[2:6]))
    elif command == "leftmost-change":
        changed(rest[0], rest[1], *map(int, rest[2:6]), leftmost=True)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
