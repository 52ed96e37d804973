# Sourced by the Wayland end-to-end test and its measurements: a headless sway
# (1280x800) with waybar's StatusNotifierItem tray along the top and a native
# Wayland client (foot) filling the workspace, on a private session bus and
# runtime folder, pressed through a virtual pointer and keyboard
# (wayland_test_input). sway refuses to run as root: as root, everything runs
# as the unprivileged user vantrel-test, made here once.
#
#   wayland_session_enter SESSION_DIR_PARENT "$0" "$@"   # first thing in the caller
#   start_wayland_session xwayland|wayland-only           # then, as the unprivileged user
# Needs: fail, skip (the caller's).
readonly wayland_width=1280 wayland_height=800 wayland_test_user=vantrel-test
# shellcheck source=tests/app/closed-tree.sh
source "$(dirname "${BASH_SOURCE[0]}")/closed-tree.sh"

# Runs the calling script again as the unprivileged user (when root) on a
# private bus with a private runtime folder under parent, and exits with its
# status; returns at once in that second run.
wayland_session_enter() {
  local parent=$1 script session_bus
  script=$(realpath "$2")
  session_bus=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../support/session-bus")
  shift 2
  [ -z "${VANTREL_WAYLAND_STAGE:-}" ] || return 0
  local tool
  for tool in sway swaymsg waybar foot grim dbus-run-session python3; do
    command -v "$tool" >/dev/null || skip "no $tool (scripts/setup --tests installs it)"
  done
  mkdir -p "$parent"
  parent=$(cd "$parent" && pwd -P)
  local run status=0
  run=$(mktemp -d "$parent/wayland.XXXXXX")
  # Screenshots stay beside the run folder; the rest goes.
  trap "cp \"$run\"/*.png \"$parent/\" 2>/dev/null || true; rm -rf \"$run\"" EXIT
  chmod 0700 "$run"
  local as_user=() shown=() argument logs="$run/logs"
  if [ "$(id -u)" -eq 0 ]; then
    id "$wayland_test_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$wayland_test_user" ||
      skip "cannot make the unprivileged user $wayland_test_user"
    chown "$wayland_test_user:" "$run"
    as_user=(runuser -u "$wayland_test_user" --)
    if ! "${as_user[@]}" test -x "$run"; then
      # A tree in a home only its owner may enter (root's /root, a Debian 13
      # user's 0700 home): the unprivileged user sees it through a bind mount of
      # its top folder in /tmp, in a mount namespace of this test's own.
      closed_tree_show "$run" || skip "$wayland_test_user cannot reach $run, and no mount namespace shows it ($closed_tree_failure)"
      script=$(closed_tree_path "$script") run=$(closed_tree_path "$run")
      # Started in its own runtime folder: the caller's folder is shut to it too.
      as_user=("${closed_tree_enter[@]}" "$run" runuser -u "$wayland_test_user" --)
      session_bus=$(closed_tree_path "$session_bus")
      for argument in "$@"; do shown+=("$(closed_tree_path "$argument")"); done
      set -- "${shown[@]}"
      trap "cp \"$parent\"/${run##*/}/*.png \"$parent/\" 2>/dev/null || true; rm -rf \"$parent/${run##*/}\"; rmdir \"$closed_tree_shown\"" EXIT
    fi
    "${as_user[@]}" test -x "$script" || skip "$wayland_test_user cannot run $script (the tree must be readable by every user)"
  fi
  "${as_user[@]}" env -i PATH="$PATH" HOME="$run" LANG=C.UTF-8 LANGUAGE=en VANTREL_WAYLAND_STAGE=1 \
    XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache" \
    "$session_bus" run "$script" "$@" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -d "$logs" ]; then
    local log
    for log in "$logs"/*; do echo "== $log" >&2; tail -n 20 "$log" >&2; done
  fi
  exit "$status"
}

wayland_pids=()
_stop_wayland_session() {
  local pid
  for pid in "${wayland_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# Polls a condition for up to 10 seconds.
eventually() {
  for _ in $(seq 1 200); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# A window's rectangle from sway's tree, as "x y width height", by app_id.
window_rect() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("app_id") == sys.argv[1] and node.get("visible", True):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        break
' "$1"
}

start_wayland_session() {
  local session=$1 xwayland=disable
  [ "$session" = xwayland ] && xwayland=enable
  if [ "$session" = xwayland ] && ! command -v Xwayland >/dev/null; then skip "no Xwayland (scripts/setup --tests)"; fi
  wayland_logs=$XDG_RUNTIME_DIR/logs
  mkdir -p "$wayland_logs" "$XDG_CONFIG_HOME/waybar"
  trap _stop_wayland_session EXIT
  cat >"$XDG_RUNTIME_DIR/sway.conf" <<CONFIG
output HEADLESS-1 resolution ${wayland_width}x$wayland_height position 0 0
xwayland $xwayland
default_border none
focus_follows_mouse no
exec echo "DISPLAY=\$DISPLAY" >"$XDG_RUNTIME_DIR/sway-display"
CONFIG
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$XDG_RUNTIME_DIR/sway.conf" >"$wayland_logs/sway" 2>&1 &
  wayland_pids+=($!)
  sway_ready() { [ -s "$XDG_RUNTIME_DIR/sway-display" ]; }
  eventually sway_ready || fail "sway did not start"
  WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* | grep -v lock | head -1)
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
  export WAYLAND_DISPLAY SWAYSOCK
  unset DISPLAY
  if [ "$session" = xwayland ]; then
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$XDG_RUNTIME_DIR/sway-display")
    [ -n "$DISPLAY" ] || fail "sway made no XWayland display"
    export DISPLAY
  fi

  # waybar along the top with only its tray, on a dark bar as it ships.
  cat >"$XDG_CONFIG_HOME/waybar/config" <<'CONFIG'
{ "layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": { "icon-size": 22, "spacing": 8 } }
CONFIG
  cat >"$XDG_CONFIG_HOME/waybar/style.css" <<'CONFIG'
* { border: none; border-radius: 0; min-height: 0; }
window#waybar { background: #1e1e1e; }
#tray { padding: 0 10px; }
CONFIG
  waybar >"$wayland_logs/waybar" 2>&1 &
  wayland_pids+=($!)
  watcher_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true
  }
  eventually watcher_up || fail "waybar's tray did not start"

  foot --app-id=vantrel-test-foot sleep 600 >"$wayland_logs/foot" 2>&1 &
  wayland_pids+=($!)
  foot_up() { [ -n "$(window_rect vantrel-test-foot)" ]; }
  eventually foot_up || fail "foot did not map"
}

# The agent's item is registered with waybar's watcher.
item_registered() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems \
    2>/dev/null | grep -q StatusNotifierItem
}

# The icon as drawn: the bounding box, "x y width height", of what is not the
# bar's background in the bar's strip of a screenshot.
icon_box() {
  grim -t ppm -g "0,0 ${wayland_width}x30" - | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, start = [], 0
while len(fields) < 4:
    while data[start:start + 1].isspace():
        start += 1
    end = start
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[start:end])
    start = end
width, height = int(fields[1]), int(fields[2])
pixels = data[start + 1:]
xs, ys = [], []
for y in range(height):
    row = pixels[3 * y * width:3 * (y + 1) * width]
    for x in range(width):
        r, g, b = row[3 * x:3 * x + 3]
        if abs(r - 0x1e) + abs(g - 0x1e) + abs(b - 0x1e) > 48:
            xs.append(x)
            ys.append(y)
if xs:
    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
'
}

# Presses at x y with the left (default) or right button.
press() {
  "$input" press "$1" "$2" "$wayland_width" "$wayland_height" "${3:-left}" || fail "the virtual pointer did not press"
}

# The agent's popover as "x y width height": its mapped X window under
# XWayland (the icon is no X window there), else its Wayland toplevel.
popover_rect() {
  if [ -n "${DISPLAY:-}" ]; then
    local window X Y WIDTH HEIGHT SCREEN WINDOW
    window=$(xdotool search --onlyvisible --classname '^vantrelmenu$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$X $Y $WIDTH $HEIGHT"
  else
    window_rect com.corvish.vantrelmenu
  fi
}
popover_shown() { [ -n "$(popover_rect)" ]; }
popover_hidden() { [ -z "$(popover_rect)" ]; }
