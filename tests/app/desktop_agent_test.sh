#!/usr/bin/env bash
# The desktop agent end to end, on the test display (Xvfb with a real XEmbed
# tray, trayer, and a compositor, xcompmgr, from scripts/test-services.sh),
# driven with xdotool, each case on a private session bus of its own.
#   desktop_agent_test.sh AGENT WATCHER ARTEFACT_DIR CASE
# CASE: tray | quit | single-instance | status-notifier | atspi | classic
set -euo pipefail
agent=$1 watcher=$2 artefacts=$3 case=$4 reader=${5:-}

if [ -z "${VANTREL_TEST_DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no test display or no xdotool (scripts/setup --tests; source scripts/test-services.sh)"
  exit 77
fi
if [ -z "${VANTREL_IN_PRIVATE_BUS:-}" ]; then
  VANTREL_IN_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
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
            if child.getRoleName() == "push button":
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
  press_on_icon 3
  eventually popover_shown || fail "a right press on the icon did not map the popover"
  xdotool mousemove $((X + 20)) $((Y + 20)) click 1
  sleep 0.3
  popover_shown || fail "a press inside the popover closed it"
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
  exec 3>&-
  ;;
*) fail "unknown case $case" ;;
esac
echo "ok: $case"
