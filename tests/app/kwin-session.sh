# Sourced by tray_host_test.sh after host-session.sh: a headless KWin
# (1280x800, Wayland with XWayland) with Plasma's panel along the bottom (its
# system tray on the light Breeze colours, no desktop portal), and a native
# Wayland client (zenity) to press in. Presses go through KWin's fake input,
# screenshots through its screenshot service (desktop-hosts/host_tool.py);
# KWin grants both only to a program a desktop file names.
# Plasma 5 (Debian 12) or 6 (Debian 13): its status notifier watcher is a module
# of kded5 or kded6, and KDE's service cache is built by kbuildsycoca5 or 6.
host_plasma=5
if compgen -G '/usr/lib/*/qt6/plugins/kf6/kded/statusnotifierwatcher.so' >/dev/null; then host_plasma=6; fi
readonly host_plasma
readonly host_bar_height=44 host_tools=(kwin_wayland plasmashell "kbuildsycoca$host_plasma" "kded$host_plasma" zenity)
readonly host_bar_y=$((host_height - host_bar_height))
# Where the system tray grows: leftwards from the clock (the panel's launcher is at the far left).
readonly host_tray_x=640 host_tray_width=490

start_host_session() {
  host_logs
  if [ "${host_portal:-}" = off ]; then
    host_hide_services org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.kde
  fi
  # KWin knows a program by its executable's path, and Debian's own desktop file
  # for python3 names the same one: the tool runs from a copy of its own.
  cp "$(readlink -f "$host_python")" "$XDG_RUNTIME_DIR/host-python"
  host_python=$XDG_RUNTIME_DIR/host-python
  mkdir -p "$XDG_DATA_HOME/applications"
  cat >"$XDG_DATA_HOME/applications/vantrel-host-tool.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Tray host tests
Exec=$host_python $host_tool
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
DESKTOP
  # KWin reads desktop files through KDE's service cache: built now, it is there
  # before KWin's first look.
  "kbuildsycoca$host_plasma" >"$host_logs/kbuildsycoca" 2>&1 || fail "kbuildsycoca$host_plasma failed"
  # The installed binary carries a file capability that a container's bounding
  # set lacks, so the kernel would refuse to run it; a plain copy runs.
  cp "$(command -v kwin_wayland)" "$XDG_RUNTIME_DIR/kwin_wayland"
  "$XDG_RUNTIME_DIR/kwin_wayland" --virtual --xwayland --width "$host_width" --height "$host_height" \
    --exit-with-session "sh -c 'env >\"$XDG_RUNTIME_DIR/kwin-env\"; exec sleep 600'" >"$host_logs/kwin" 2>&1 &
  host_pids+=($!)
  kwin_up() { grep -q '^DISPLAY=' "$XDG_RUNTIME_DIR/kwin-env" 2>/dev/null; }
  eventually -t 30 kwin_up || fail "KWin did not start with XWayland"
  # Every case judges screenshots. KWin 6's virtual backend on a machine without a
  # GPU render node (/dev/dri) composites without OpenGL ("Configured compositor
  # not supported by Platform") and offers no screenshot service; KWin 5's does.
  # grep reads the whole reply here and below: under pipefail, a grep that left
  # early could fail the sender on a full pipe.
  kwin_shots() {
    dbus-send --session --print-reply --dest=org.kde.KWin /org/kde/KWin/ScreenShot2 \
      org.freedesktop.DBus.Introspectable.Introspect 2>/dev/null | grep CaptureArea >/dev/null
  }
  eventually -t 10 kwin_shots ||
    skip "KWin offers no screenshots here (no /org/kde/KWin/ScreenShot2; $(grep -m1 'compositor not supported' "$host_logs/kwin" || echo 'see its log'))"
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$XDG_RUNTIME_DIR/kwin-env")
  WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$XDG_RUNTIME_DIR/kwin-env")
  export DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=KDE
  # Plasma's helpers (kactivitymanagerd, kded) start on demand from the bus and
  # need the display.
  dbus-update-activation-environment DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true \
    QT_QPA_PLATFORM=wayland || fail "the session bus took no environment"
  # The watcher is a module of kded, which loads it only when a full session asks.
  dbus-send --session --print-reply --dest="org.kde.kded$host_plasma" /kded "org.kde.kded$host_plasma.loadModule" \
    string:statusnotifierwatcher 2>&1 | grep 'boolean true' >/dev/null || fail "kded$host_plasma did not load its status notifier watcher"
  QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true plasmashell --no-respawn \
    >"$host_logs/plasmashell" 2>&1 &
  host_pids+=($!)
  watcher_up() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
      org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered \
      2>/dev/null | grep -q true
  }
  eventually -t 40 watcher_up || fail "Plasma's system tray did not register as a host"
  # The panel draws a while after its tray registered.
  panel_drawn() {
    "$host_python" "$host_tool" kwin-shot "$XDG_RUNTIME_DIR/panel.png" "$host_width" "$host_height" \
      2>>"$host_logs/screenshots" &&
      [ "$("$host_python" "$host_tool" bright "$XDG_RUNTIME_DIR/panel.png" 0 "$host_bar_y" "$host_width" "$host_bar_height" |
        tee -a "$host_logs/screenshots")" -gt 100 ]
  }
  eventually -t 30 panel_drawn || fail "Plasma drew no panel"
  GDK_BACKEND=wayland zenity --info --text="a native client" --width=1200 --height=700 >"$host_logs/zenity" 2>&1 &
  host_pids+=($!)
  # Up when its light window covers the middle of the (dark) wallpaper.
  zenity_up() {
    "$host_python" "$host_tool" kwin-shot "$XDG_RUNTIME_DIR/zenity.png" "$host_width" "$host_height" 2>/dev/null &&
      [ "$("$host_python" "$host_tool" bright "$XDG_RUNTIME_DIR/zenity.png" 600 400 80 80)" -gt 200 ]
  }
  eventually -t 15 zenity_up || fail "zenity did not show"
  sleep 1
}

host_press() { "$host_python" "$host_tool" kwin-press "$@" || fail "KWin's fake input did not press"; }
host_shot() { "$host_python" "$host_tool" kwin-shot "$1" "$host_width" "$host_height" || fail "KWin took no screenshot"; }
