# Sourced by tray_host_test.sh after host-session.sh: a headless GNOME Shell
# (1280x800, Wayland with XWayland) with the AppIndicator extension's tray in
# its black top bar, and a native Wayland client (zenity) to press in.
# Presses come from a pointer made inside the compositor by a small extension
# of the tests' own (desktop-hosts/test-input@vantrel.test), screenshots from
# GNOME Shell's own service (desktop-hosts/host_tool.py).
readonly host_bar_y=0 host_bar_height=32 host_tools=(gnome-shell gsettings zenity)
# Where the extension puts tray icons: between the clock and the system menu.
readonly host_tray_x=800 host_tray_width=420

start_host_session() {
  host_logs
  [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ] ||
    skip "no AppIndicator extension (gnome-shell-extension-appindicator)"
  local version
  version=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
  [ -n "$version" ] || fail "no GNOME Shell version in: $(gnome-shell --version)"
  # KDE's portal backend is installed beside Plasma but is no part of GNOME (and
  # ends at once without its display).
  host_hide_services org.freedesktop.impl.portal.desktop.kde
  # GNOME Shell wants a system bus; an empty one of its own serves.
  dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/system-bus" >"$host_logs/system-bus" 2>&1 &
  host_pids+=($!)
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system-bus
  system_bus_up() { [ -S "$XDG_RUNTIME_DIR/system-bus" ]; }
  eventually system_bus_up || fail "the system bus did not start"
  gsettings set org.gnome.shell disable-user-extensions false
  # From 45 on, extensions are modules; 43 and 44 load the legacy format.
  local extension installed=$XDG_DATA_HOME/gnome-shell/extensions/test-input@vantrel.test
  extension=$(dirname "$host_tool")/test-input@vantrel.test
  [ "$version" -ge 45 ] || extension=$extension/legacy
  mkdir -p "$installed"
  cp "$extension/extension.js" "$extension/metadata.json" "$installed/"
  gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com', 'test-input@vantrel.test']"
  gsettings set org.gnome.shell welcome-dialog-last-shown-version '999'
  # No banner (the screen lock's absence is announced) over the menu's spot.
  gsettings set org.gnome.desktop.notifications show-banners false
  : >"$XDG_RUNTIME_DIR/shell-started"
  XDG_SESSION_TYPE=wayland gnome-shell --headless --wayland --virtual-monitor ${host_width}x$host_height \
    >"$host_logs/gnome-shell" 2>&1 &
  local shell=$!
  host_pids+=("$shell")
  has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      "string:$1" 2>/dev/null | grep -q true
  }
  shell_up() {
    [ -n "$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v lock)" ] &&
      has_owner org.kde.StatusNotifierWatcher && has_owner org.vantrel.TestInput
  }
  eventually -t 30 shell_up || fail "GNOME Shell did not start with the AppIndicator and test-input extensions"
  WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* | grep -v lock | head -1)
  export WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=GNOME
  display_up() { DISPLAY=$(xwayland_display "$shell" "$XDG_RUNTIME_DIR/shell-started"); }
  eventually -t 20 display_up || fail "GNOME Shell made no XWayland display"
  # Xwayland asks for the cookie GNOME Shell keeps in the runtime folder.
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  [ -n "$XAUTHORITY" ] || fail "GNOME Shell keeps no XWayland cookie"
  export DISPLAY XAUTHORITY
  # It starts in the overview, and from 48 on shows it only once its start's
  # animation is over (a key before that is lost): left for the desktop once
  # it stays away.
  desktop_shown() { "$host_python" "$host_tool" gnome-desktop && sleep 1 && "$host_python" "$host_tool" gnome-desktop; }
  eventually -t 20 desktop_shown || fail "GNOME Shell stayed in the overview"
  GDK_BACKEND=wayland zenity --info --text="a native client" --width=1200 --height=700 >"$host_logs/zenity" 2>&1 &
  host_pids+=($!)
  # Up when its light window covers the middle of the (blue) desktop.
  zenity_up() {
    "$host_python" "$host_tool" gnome-shot "$XDG_RUNTIME_DIR/zenity.png" 2>/dev/null &&
      [ "$("$host_python" "$host_tool" bright "$XDG_RUNTIME_DIR/zenity.png" 600 400 80 80)" -gt 200 ]
  }
  eventually -t 15 zenity_up || fail "zenity did not show"
  sleep 1
}

host_press() { "$host_python" "$host_tool" gnome-press "$@" || fail "the test pointer did not press"; }
host_shot() { "$host_python" "$host_tool" gnome-shot "$1" || fail "GNOME Shell took no screenshot"; }
