#!/usr/bin/env bash
# The desktop agent end to end, on the test display (Xvfb with a real XEmbed
# tray, trayer, and a compositor, xcompmgr, from scripts/test-services.sh),
# driven with xdotool, each case on a private session bus of its own.
#   desktop_agent_test.sh AGENT WATCHER ARTEFACT_DIR CASE
# CASE: tray | quit | single-instance | status-notifier | status-notifier-hosts | atspi | classic | menu | usage-events | quit-mid-clean
set -euo pipefail
agent=$1 watcher=$2 artefacts=$3 case=$4 reader=${5:-}
locator=$(cd "$(dirname "$0")" && pwd)/locate_over_atspi.py
menu_locator=$(cd "$(dirname "$0")" && pwd)/locate_menu_item_over_atspi.py

if [ -z "${VANTREL_TEST_DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no test display or no xdotool (scripts/setup --tests; source scripts/test-services.sh)"
  exit 77
fi
if [ -z "${VANTREL_IN_PRIVATE_BUS:-}" ]; then
  VANTREL_IN_PRIVATE_BUS=1 exec "$(dirname "$0")/../support/session-bus" run "$0" "$@"
fi
export DISPLAY=$VANTREL_TEST_DISPLAY QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR XDG_DATA_HOME XDG_CONFIG_HOME
XDG_RUNTIME_DIR=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Polls a condition for up to 5 seconds.
eventually() {
  for _ in $(seq 1 100); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}
agent_windows() { xdotool search --classname '^vantrelmenu$' 2>/dev/null || true; }
# The tray icon's window: ours, embedded (its parent is not the root window).
icon_window() {
  local window tree
  for window in $(agent_windows); do
    tree=$(xwininfo -id "$window" -tree 2>/dev/null) || continue
    if [ "$(sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")" != \
      "$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")" ]; then
      echo "$window"
    fi
  done
}
# The popover: our mapped window that is not the icon.
popover_window() {
  local icon window
  icon=$(icon_window)
  for window in $(xdotool search --onlyvisible --classname '^vantrelmenu$' 2>/dev/null || true); do
    [ "$window" = "$icon" ] || echo "$window"
  done
}
popover_shown() { [ -n "$(popover_window)" ]; }
popover_hidden() { [ -z "$(popover_window)" ]; }
icon_count() { icon_window | wc -l; }
one_icon() { [ "$(icon_count)" -eq 1 ]; }
press_on_icon() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(icon_window | head -1)")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "${1:-1}"
}
# The agent swallows an icon press this soon after an outside close (the same press).
settle() { sleep 0.3; }

start_agent() {
  "$agent" >"$XDG_RUNTIME_DIR/agent.out" 2>&1 &
  agent_pid=$!
  pids+=("$agent_pid")
  eventually one_icon || { cat "$XDG_RUNTIME_DIR/agent.out" >&2; fail "the icon did not appear in the tray"; }
}
send_quit() {
  dbus-send --session --type=signal /com/corvish/DistributedNotificationCenter \
    com.corvish.DistributedNotificationCenter.Notification string:"$1" string:"$2"
}

case $case in
classic)
  # With the classic design chosen, the tray's popover shows the classic panel:
  # its buttons as a screen reader finds them.
  launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no AT-SPI (scripts/setup --tests)"; exit 77; }
  "$launcher" --launch-immediately &
  pids+=($!)
  sleep 0.5
  export XDG_CACHE_HOME=$XDG_RUNTIME_DIR/cache QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en
  mkdir -p "$XDG_CACHE_HOME/app"
  "$agent" ui panel classic >/dev/null || fail "ui panel classic"
  start_agent
  press_on_icon 1
  eventually popover_shown || fail "a press on the icon did not map the popover"
  /usr/bin/python3 - <<'PYTHON' || fail "the classic panel is not what the popover shows"
import sys, time, pyatspi
def names(node, found):
    for child in node:
        if child is not None:
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                found.add(child.name)
            names(child, found)
    return found
deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.name == "vantrelmenu":
            found = names(application, set())
            if {"Release memory", "Clean junk files"} <= found:
                sys.exit(0)
    time.sleep(0.5)
sys.exit(1)
PYTHON
  ;;
menu)
  # Each item of the preference menu chosen with the pointer, through the real
  # press filter: the popover stays open, also where the menu reaches below its
  # frame; the main application's handler gets each item's URL, About after the
  # URL that brings the application up; Quit ends the agent.
  launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no AT-SPI (scripts/setup --tests)"; exit 77; }
  "$launcher" --launch-immediately &
  pids+=($!)
  sleep 0.5
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en XDG_CURRENT_DESKTOP=X-Generic DE=generic
  received=$XDG_RUNTIME_DIR/received
  handler=$XDG_RUNTIME_DIR/cvsvtl-handler
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$received" >"$handler"
  chmod +x "$handler"
  mkdir -p "$XDG_DATA_HOME/applications"
  printf '[Desktop Entry]\nType=Application\nName=Handler\nExec=%s %%u\nMimeType=x-scheme-handler/cvsvtl;\nNoDisplay=true\n' \
    "$handler" >"$XDG_DATA_HOME/applications/cvsvtl-handler.desktop"
  printf '[Default Applications]\nx-scheme-handler/cvsvtl=cvsvtl-handler.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
  start_agent
  press_on_icon 1
  eventually popover_shown || fail "a press on the icon did not map the popover"
  popover=$(popover_window)
  still_shown() { xdotool search --onlyvisible --classname '^vantrelmenu$' 2>/dev/null | grep -qx "$popover"; }
  # The open menu: the agent's mapped window that is neither the icon nor the popover.
  menu_origin() {
    local window X Y WIDTH HEIGHT SCREEN WINDOW
    for window in $(popover_window); do
      [ "$window" = "$popover" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$window")"
      echo "$X $Y"
      return 0
    done
    return 1
  }
  choose() {
    local x y origin
    read -r x y < <(/usr/bin/python3 "$locator" push_button "Preferences and more") || fail "no preference button"
    xdotool mousemove "$x" "$y" click 1
    eventually menu_origin >/dev/null || fail "the preference menu did not open"
    read -r x y <<<"$(menu_origin)"
    read -r x y < <(/usr/bin/python3 "$menu_locator" "$1" $((x + 20)) $((y + 8))) || fail "no menu item $1"
    xdotool mousemove "$x" "$y" click 1
  }
  for item in "About Vantrel" "Send Feedback" "Preferences…"; do
    choose "$item"
    sleep 0.5
    still_shown || fail "choosing $item closed the popover"
  done
  expected=$(printf '%s\n' cvsvtl://run?main cvsvtl://run?about cvsvtl://run?feedback cvsvtl://run?preference)
  handed_over() { [ "$(cat "$received" 2>/dev/null)" = "$expected" ]; }
  eventually handed_over || fail "the handler received: $(cat "$received" 2>/dev/null)"
  choose Quit
  status=0
  timeout 5 tail --pid="$agent_pid" -f /dev/null || fail "Quit did not end the agent"
  wait "$agent_pid" || status=$?
  [ "$status" -eq 0 ] || fail "Quit: status $status"
  ;;
quit-mid-clean)
  # An ending signal (SIGTERM, or VANTREL_QUIT_SIGNAL) while the classic panel cleans
  # on a slow disk (every unlink 3 ms): the agent ends within about a second, and
  # its log says what the clean did.
  signal=${VANTREL_QUIT_SIGNAL:-TERM}
  launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no AT-SPI (scripts/setup --tests)"; exit 77; }
  [ -n "${VANTREL_SLOW_UNLINK:-}" ] || fail "VANTREL_SLOW_UNLINK names no library"
  "$launcher" --launch-immediately &
  pids+=($!)
  sleep 0.5
  # The cache inside a home of the test's own: root may clean only in its home and
  # the temporary folders, and the suite's TMPDIR is neither.
  export HOME=$XDG_RUNTIME_DIR XDG_CACHE_HOME=$XDG_RUNTIME_DIR/cache QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en
  for folder in $(seq 1 20); do
    mkdir -p "$XDG_CACHE_HOME/app$folder"
    (cd "$XDG_CACHE_HOME/app$folder" && seq 1 1000 | xargs touch)
  done
  "$agent" ui panel classic >/dev/null || fail "ui panel classic"
  # In the sanitizer build the preloaded library comes before ASan's runtime,
  # which ASan otherwise refuses.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" LD_PRELOAD=$VANTREL_SLOW_UNLINK "$agent" >"$XDG_RUNTIME_DIR/agent.out" 2>&1 &
  agent_pid=$!
  pids+=("$agent_pid")
  eventually one_icon || { cat "$XDG_RUNTIME_DIR/agent.out" >&2; fail "the icon did not appear in the tray"; }
  press_on_icon 1
  eventually popover_shown || fail "a press on the icon did not map the popover"
  /usr/bin/python3 - <<'PYTHON' || fail "could not press the enabled clean button"
import sys, time, pyatspi
def button(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == "Clean junk files":
            return child
        found = button(child)
        if found is not None:
            return found
    return None
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == "vantrelmenu":
            clean = button(application)
            if clean is not None and clean.getState().contains(pyatspi.STATE_SENSITIVE):
                clean.queryAction().doAction(0)
                sys.exit(0)
    time.sleep(0.3)
sys.exit(1)
PYTHON
  files() { find "$XDG_CACHE_HOME" -type f | wc -l; }
  for _ in $(seq 1 300); do
    [ "$(files)" -ge 19900 ] || break
    sleep 0.1
  done
  [ "$(files)" -lt 19900 ] || fail "the clean did not start"
  started=$(date +%s%N)
  kill -"$signal" "$agent_pid"
  status=0
  timeout 5 tail --pid="$agent_pid" -f /dev/null || fail "SIG$signal did not end the agent within 5 s"
  wait "$agent_pid" || status=$?
  took=$((($(date +%s%N) - started) / 1000000))
  [ "$status" -eq 0 ] || fail "SIG$signal: status $status"
  [ "$took" -le 2000 ] || fail "the agent took $took ms to end"
  left=$(files)
  [ "$left" -gt 0 ] || fail "the clean was not stopped: nothing left"
  log="$XDG_DATA_HOME/com.corvish.vantrel/Logs/com.corvish.vantrel.log"
  grep -q "Junk Files Clean stopped at quit: Deleted [0-9,]* files .*Stopped with [0-9,]* files left" "$log" ||
    fail "the log does not say what the clean did: $(tail -5 "$log")"
  echo "ended $took ms after SIG$signal with $left files left"
  ;;
atspi)
  # The open panel read as a screen reader reads it, against /proc and statvfs.
  launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no AT-SPI (scripts/setup --tests)"; exit 77; }
  "$launcher" --launch-immediately &
  pids+=($!)
  sleep 0.5
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en
  start_agent
  press_on_icon 1
  eventually popover_shown || fail "a press on the icon did not map the popover"
  /usr/bin/python3 "$reader" --attach vantrelmenu || fail "the panel read over AT-SPI does not show the machine's figures"
  ;;
tray)
  xmessage -geometry 300x100+100+400 "another client" >/dev/null 2>&1 &
  pids+=($!)
  start_agent
  eventually popover_hidden || fail "a window besides the icon at start"
  press_on_icon 1
  eventually popover_shown || fail "a press on the icon did not map the popover"
  [ "$(xdotool getwindowname "$(popover_window)")" = VantrelMenu ] || fail "popover title"
  # Right under the icon, centred on it, wholly on the screen.
  eval "$(xdotool getwindowgeometry --shell "$(icon_window)" | sed 's/^/ICON_/')"
  eval "$(xdotool getwindowgeometry --shell "$(popover_window)")"
  [ "$Y" -ge $((ICON_Y + ICON_HEIGHT)) ] && [ "$Y" -le $((ICON_Y + ICON_HEIGHT + 8)) ] || fail "popover at y=$Y, icon bottom $((ICON_Y + ICON_HEIGHT))"
  [ $((X + WIDTH)) -le 1280 ] || fail "popover beyond the screen's right edge"
  mkdir -p "$artefacts"
  import -window root "$artefacts/popover-open.png"
  xdotool mousemove 200 450 click 1
  eventually popover_hidden || fail "a press in another client's window did not unmap the popover"
  settle
  # A right press shows the tray menu, not the popover; its first entry opens the panel.
  press_on_icon 3
  eventually popover_shown || fail "a right press on the icon showed nothing"
  eval "$(xdotool getwindowgeometry --shell "$(popover_window)" | sed 's/^/MENU_/')"
  [ "$MENU_HEIGHT" -lt 250 ] || fail "a right press opened a ${MENU_WIDTH}x$MENU_HEIGHT window, not the menu"
  import -window root "$artefacts/tray-menu.png"
  xdotool mousemove $((MENU_X + 20)) $((MENU_Y + 12)) click 1
  panel_shown() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    popover_shown && eval "$(xdotool getwindowgeometry --shell "$(popover_window)")" && [ "$HEIGHT" -ge 250 ]
  }
  eventually panel_shown || fail "the menu's first entry did not open the panel"
  xdotool mousemove $((X + 20)) $((Y + 20)) click 1
  sleep 0.3
  popover_shown || fail "a press inside the popover closed it"
  press_on_icon 1
  eventually popover_hidden || fail "a press on the icon while open did not close it"
  # This tray gives the icon its place, so a press on it is the agent's own,
  # never an outside press: one right after an outside press opens the popover.
  settle
  press_on_icon 1
  eventually popover_shown || fail "no popover before the quick outside-then-icon presses"
  # 60 ms apart, well inside the 250 ms in which a host without geometry could
  # deliver one press twice; a raw press carries no position of its own (it is
  # the pointer's when read), so the two presses are not made in one instant.
  xdotool mousemove 200 450 click 1 sleep 0.06 mousemove $((ICON_X + ICON_WIDTH / 2)) $((ICON_Y + ICON_HEIGHT / 2)) click 1
  sleep 0.3
  popover_shown || fail "an icon press right after an outside press did not open the popover"
  press_on_icon 1
  eventually popover_hidden || fail "a press on the icon while open did not close it"
  windows_before=$(agent_windows | wc -l)
  for cycle in $(seq 1 20); do
    settle
    press_on_icon 1
    eventually popover_shown || fail "cycle $cycle: no popover"
    if [ $((cycle % 2)) -eq 0 ]; then xdotool mousemove 200 450 click 3; else press_on_icon 1; fi
    eventually popover_hidden || fail "cycle $cycle: popover stayed"
  done
  [ "$(agent_windows | wc -l)" -eq "$windows_before" ] || fail "windows left over after 20 cycles"
  # A StatusNotifierItem host that starts later takes the icon from the XEmbed tray.
  "$watcher" </dev/null >"$XDG_RUNTIME_DIR/watcher.out" &
  pids+=($!)
  eventually grep -q registered "$XDG_RUNTIME_DIR/watcher.out" || fail "a host that came later did not get the item"
  no_icon() { [ "$(icon_count)" -eq 0 ]; }
  eventually no_icon || fail "the XEmbed icon stayed beside the item"
  ;;
quit)
  start_agent
  send_quit "Kill com.corvish.vantrelmenu" "com.corvish.other"
  send_quit "Kill com.corvish.other" "com.corvish.vantrel"
  sleep 0.5
  kill -0 "$agent_pid" || fail "a quit notification with another name or object ended the agent"
  send_quit "Kill com.corvish.vantrelmenu" "com.corvish.vantrel"
  status=0
  timeout 5 tail --pid="$agent_pid" -f /dev/null || fail "the quit notification did not end the agent"
  wait "$agent_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the agent ended with status $status"
  [ -s "$XDG_DATA_HOME/com.corvish.vantrel/Logs/com.corvish.vantrel.log" ] || fail "no log file after launch"
  # SIGTERM ends it the same way.
  start_agent
  kill -TERM "$agent_pid"
  status=0
  wait "$agent_pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIGTERM: status $status"
  ;;
single-instance)
  start_agent
  output=$("$agent" 2>&1) || fail "the second instance exited with $?"
  grep -q "already runs" <<<"$output" || fail "the second instance said: $output"
  sleep 0.3
  [ "$(icon_count)" -eq 1 ] || fail "the tray holds $(icon_count) icons"
  ;;
status-notifier)
  # The stand-in host presses the item as KDE Plasma and GNOME Shell do, with
  # the press's screen coordinates, or as waybar does, inside the icon.
  mkfifo "$XDG_RUNTIME_DIR/watcher.in"
  start_watcher() {
    "$watcher" <"$XDG_RUNTIME_DIR/watcher.in" >"$XDG_RUNTIME_DIR/watcher.out" &
    watcher_pid=$!
    pids+=("$watcher_pid")
    exec 3>"$XDG_RUNTIME_DIR/watcher.in"
  }
  start_watcher
  host() { echo "$*" >&3; }
  eventually grep -q watching "$XDG_RUNTIME_DIR/watcher.out" || fail "the stand-in watcher did not start"
  "$agent" ui live-icon off >/dev/null
  "$agent" >"$XDG_RUNTIME_DIR/agent.out" 2>&1 &
  agent_pid=$!
  pids+=("$agent_pid")
  eventually grep -q registered "$XDG_RUNTIME_DIR/watcher.out" || fail "the agent did not register its item"
  [ "$(icon_count)" -eq 0 ] || fail "an XEmbed icon besides the item"
  # The logo reaches the host as images with something drawn in them.
  host icon
  eventually grep -Eq '^icon .*22x22:[1-9]' "$XDG_RUNTIME_DIR/watcher.out" ||
    fail "no drawn icon in the item: $(grep '^icon' "$XDG_RUNTIME_DIR/watcher.out")"
  xdotool mousemove 600 300
  # popover_at CENTRE_X TOP|BOTTOM Y: the popover centred on x, its top (or
  # bottom) edge at y, give or take a few pixels.
  popover_at() {
    local X Y WIDTH HEIGHT SCREEN WINDOW edge
    eval "$(xdotool getwindowgeometry --shell "$(popover_window)")"
    if [ "$2" = top ]; then edge=$Y; else edge=$((Y + HEIGHT)); fi
    [ $((X + WIDTH / 2)) -ge $(($1 - 5)) ] && [ $((X + WIDTH / 2)) -le $(($1 + 5)) ] &&
      [ "$edge" -ge $(($3 - 6)) ] && [ "$edge" -le $(($3 + 6)) ] ||
      fail "popover at $X,$Y (${WIDTH}x$HEIGHT): its centre not at x $1, its $2 not at y $3 ($4)"
  }
  toggle() {
    host activate "$1" "$2"
    eventually popover_shown || fail "Activate($1, $2) did not show the popover"
    popover_at "$3" "$4" "$5" "$6"
    host activate "$1" "$2"
    eventually popover_hidden || fail "a second Activate($1, $2) did not close the popover"
    sleep 0.3
  }
  # A press on a top bar: under the bar, which is as thick as twice the press's height.
  toggle 700 12 700 top 29 "under the press on a top bar, not at the pointer"
  # A press on a bottom panel (the screen is 800 high): above the panel.
  toggle 300 790 300 bottom 777 "above the press on a bottom panel"
  # A point inside the icon (waybar's kind) is no place on the screen: at the pointer, as before.
  toggle 11 15 600 top 304 "at the pointer for an icon-local point"
  # The live figure reaches the item too: its image and its tooltip.
  "$agent" ui live-icon on >/dev/null
  sleep 2.5
  host tooltip
  eventually grep -q '^tooltip VantrelMenu|CPU .*/RAM ' "$XDG_RUNTIME_DIR/watcher.out" ||
    fail "the live figure's tooltip did not reach the item: $(grep '^tooltip' "$XDG_RUNTIME_DIR/watcher.out")"
  host icon
  eventually grep -Eq '^icon 32x32:[1-9][0-9]*$' "$XDG_RUNTIME_DIR/watcher.out" ||
    fail "the live figure's image did not reach the item: $(grep '^icon' "$XDG_RUNTIME_DIR/watcher.out")"
  # A host that restarts has forgotten the item: the agent registers it again.
  exec 3>&-
  kill "$watcher_pid"
  wait "$watcher_pid" 2>/dev/null || true
  start_watcher
  eventually grep -q registered "$XDG_RUNTIME_DIR/watcher.out" || fail "the item was not registered with the new watcher"
  toggle 700 12 700 top 29 "under the press, after the host's restart"
  # The item's menu, as a host reads it; its first entry toggles the panel.
  host menu
  eventually grep -Eq '^menu /MenuBar: 1 VantrelMenu, 2 ---, 3 [^,]+, 4 [^,]+, 5 ---, 6 [^,]+, 7 ---, 8 [^,]+,$' \
    "$XDG_RUNTIME_DIR/watcher.out" || fail "the item's menu: $(grep '^menu' "$XDG_RUNTIME_DIR/watcher.out")"
  host click 1
  eventually popover_shown || fail "the menu's first entry did not open the panel"
  host click 1
  eventually popover_hidden || fail "the menu's first entry did not close the panel"
  exec 3>&-
  ;;
status-notifier-hosts)
  # A watcher with no host (kded5 on a desktop without a KDE panel) shows
  # nothing: the icon stays in the XEmbed tray until a host registers, and comes
  # back when the host or the watcher goes. Without the UI configuration the
  # first popover, at a press by the screen's right edge, is wholly on screen.
  mkfifo "$XDG_RUNTIME_DIR/watcher.in"
  "$watcher" --no-host <"$XDG_RUNTIME_DIR/watcher.in" >"$XDG_RUNTIME_DIR/watcher.out" &
  watcher_pid=$!
  pids+=("$watcher_pid")
  exec 3>"$XDG_RUNTIME_DIR/watcher.in"
  host() { echo "$*" >&3; }
  eventually grep -q watching "$XDG_RUNTIME_DIR/watcher.out" || fail "the stand-in watcher did not start"
  "$agent" ui live-icon off >/dev/null
  bundle=$XDG_RUNTIME_DIR/bundle
  cp -r "$(dirname "$agent")/../share/vantrelmenu" "$bundle"
  rm -f "$bundle"/Resources/VantrelUI*.plist
  export VANTREL_BUNDLE_DIR=$bundle
  start_agent
  sleep 0.5
  ! grep -q registered "$XDG_RUNTIME_DIR/watcher.out" || fail "the item was registered with a watcher that has no host"
  one_icon || fail "no XEmbed icon beside a watcher without a host"
  no_icon() { [ "$(icon_count)" -eq 0 ]; }
  host host on
  eventually grep -q registered "$XDG_RUNTIME_DIR/watcher.out" || fail "the item was not registered when a host came"
  eventually no_icon || fail "the XEmbed icon stayed beside the host's item"
  on_screen() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(popover_window)")"
    [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 800 ] ||
      fail "the first popover at $X,$Y (${WIDTH}x$HEIGHT) is not wholly on the screen"
  }
  host activate 1270 12
  eventually popover_shown || fail "Activate did not show the popover"
  sleep 0.5
  on_screen
  host activate 1270 12
  eventually popover_hidden || fail "a second Activate did not close the popover"
  host host off
  eventually one_icon || fail "the XEmbed icon did not come back when the host went"
  host host on
  eventually no_icon || fail "the XEmbed icon stayed when the host came again"
  exec 3>&-
  kill "$watcher_pid"
  wait "$watcher_pid" 2>/dev/null || true
  eventually one_icon || fail "the XEmbed icon did not come back when the watcher went"
  press_on_icon 1
  eventually popover_shown || fail "a press on the XEmbed icon after the watcher went did not map the popover"
  ;;
usage-events)
  # The user's switch as the running agent follows it, against the test event
  # server: an opening is stored while on; after `ui usage-events off` neither an
  # opening nor report-event sends anything; switched on again, the next opening
  # is stored. The events are told apart from other tests' by a user id of their own.
  if [ -z "${VANTREL_TEST_EVENT_SERVER_URL:-}" ] || [ -z "${VANTREL_TEST_EVENT_SERVER_APP_ID:-}" ] || ! command -v curl >/dev/null; then
    echo "no test event server (scripts/test starts one; see scripts/test-services.sh)"
    exit 77
  fi
  export VANTREL_EVENT_SERVER_URL=$VANTREL_TEST_EVENT_SERVER_URL VANTREL_EVENT_SERVER_APP_ID=$VANTREL_TEST_EVENT_SERVER_APP_ID
  user="usage-switch-$$-$RANDOM$RANDOM"
  printf '[General]\ncom.corvish.vantrel.UserDefaults.UserIDKey=%s\n' "$user" \
    >"$XDG_CONFIG_HOME/com.corvish.vantrel.UserDefaults.conf"
  log=$XDG_DATA_HOME/com.corvish.vantrel/Logs/com.corvish.vantrel.log
  stored() {
    curl -s -G -H "X-Parse-Application-Id: $VANTREL_EVENT_SERVER_APP_ID" \
      --data-urlencode "where={\"userID\":\"$user\"}" -d count=1 -d limit=0 \
      "$VANTREL_EVENT_SERVER_URL/classes/McrEvent" | sed -n 's/.*"count":\([0-9]*\).*/\1/p'
  }
  stored_is() { [ "$(stored)" = "$1" ]; }
  # The server may take a moment to store a post: up to 15 seconds.
  stored_becomes() { eventually stored_is "$1" || eventually stored_is "$1" || eventually stored_is "$1"; }
  open_and_close() {
    settle
    press_on_icon 1
    eventually popover_shown || fail "a press on the icon did not map the popover"
    press_on_icon 1
    eventually popover_hidden || fail "a press on the icon while open did not close it"
  }
  start_agent
  open_and_close
  stored_becomes 1 || fail "an opening with usage events on stored $(stored) events, not 1"

  "$agent" ui usage-events off | grep -qx "usage-events: off" || fail "ui usage-events off"
  eventually grep -q "Usage events switched off" "$log" || fail "the running agent did not follow the switch"
  open_and_close
  status=0
  message=$("$agent" report-event MenuAssistant:Open 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 3 ] || fail "report-event switched off exited $status, not 3"
  grep -q "switched off" <<<"$message" || fail "report-event switched off said: $message"

  "$agent" ui usage-events on | grep -qx "usage-events: on" || fail "ui usage-events on"
  eventually grep -q "Usage events switched on" "$log" || fail "the running agent did not follow the switch back"
  open_and_close
  stored_becomes 2 || fail "after switching on again the server holds $(stored) events, not 2"
  # Anything sent while off would have been posted before the last opening.
  sleep 1
  stored_is 2 || fail "events switched off reached the server: $(stored) stored"
  ;;
*) fail "unknown case $case" ;;
esac
echo "ok: $case"
