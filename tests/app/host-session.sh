# Sourced by the tray host tests (tray_host_test.sh, with gnome-session.sh or
# kwin-session.sh): a headless desktop of 1280x800 on a private session bus and
# runtime folder, as the unprivileged user vantrel-test when run as root (the
# desktops refuse root; a tree in a closed home is shown to it, closed-tree.sh),
# the agent on it through XWayland as it starts by default.
#
#   host_session_enter PARENT "$0" "$@" -- TOOLS...   first thing in the caller
# Needs: fail, skip (the caller's).
readonly host_width=1280 host_height=800 host_test_user=vantrel-test
# Debian's own interpreter, where python3-dbus is.
host_python=/usr/bin/python3
host_tool=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktop-hosts/host_tool.py
# shellcheck source=tests/app/closed-tree.sh
source "$(dirname "${BASH_SOURCE[0]}")/closed-tree.sh"

# Runs the calling script again as the unprivileged user (when root) on a
# private bus with a private runtime folder under parent, and exits with its
# status; returns at once in that second run.
host_session_enter() {
  local parent=$1 script
  script=$(realpath "$2")
  shift 2
  local arguments=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do arguments+=("$1") && shift; done
  shift
  [ -z "${VANTREL_HOST_STAGE:-}" ] || return 0
  local tool
  for tool in "$@" dbus-run-session dbus-daemon "$host_python" xdotool convert; do
    command -v "$tool" >/dev/null || skip "no $tool (scripts/setup --tests installs it)"
  done
  "$host_python" -c 'import dbus' 2>/dev/null || skip "no python3-dbus (scripts/setup --tests installs it)"
  if [ -n "${WAYLAND_DISPLAY:-}${XDG_CURRENT_DESKTOP:-}" ] && [ -z "${VANTREL_HOST_IN_DESKTOP:-}" ]; then
    skip "inside a desktop session (WAYLAND_DISPLAY or XDG_CURRENT_DESKTOP set); VANTREL_HOST_IN_DESKTOP=1 runs it anyway"
  fi
  mkdir -p "$parent"
  parent=$(cd "$parent" && pwd -P)
  local run status=0
  run=$(mktemp -d "$parent/host.XXXXXX")
  # Screenshots and the last run's logs stay beside the run folder; the rest goes.
  # Each step may fail (no screenshot yet when the run skips) without turning
  # the exit status into a failure: the trap runs under set -e.
  local keep="cp \"$run\"/*.png \"$parent/\" 2>/dev/null || true; rm -rf \"$parent/host-logs\"; cp -r \"$run/logs\" \"$parent/host-logs\" 2>/dev/null || true; rm -rf \"$run\""
  # shellcheck disable=SC2064 # the folders are known now
  trap "$keep" EXIT
  chmod 0700 "$run"
  # The run's folder as the session sees it: the same, unless shown elsewhere below.
  local session_run=$run as_user=() argument
  if [ "$(id -u)" -eq 0 ]; then
    id "$host_test_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$host_test_user" ||
      skip "cannot make the unprivileged user $host_test_user"
    chown "$host_test_user:" "$run"
    as_user=(runuser -u "$host_test_user" --)
    if ! "${as_user[@]}" test -x "$run"; then
      closed_tree_show "$run" || skip "$host_test_user cannot reach $run, and no mount namespace shows it ($closed_tree_failure)"
      script=$(closed_tree_path "$script") session_run=$(closed_tree_path "$run")
      as_user=("${closed_tree_enter[@]}" "$session_run" runuser -u "$host_test_user" --)
      for argument in "${!arguments[@]}"; do arguments[argument]=$(closed_tree_path "${arguments[argument]}"); done
      # shellcheck disable=SC2064
      trap "$keep; rmdir \"$closed_tree_shown\"" EXIT
    fi
    "${as_user[@]}" test -x "$script" || skip "$host_test_user cannot run $script (the tree must be readable by every user)"
    # Xwayland's sockets live here; an unprivileged compositor cannot make it
    # as X requires (root's, sticky).
    [ -d /tmp/.X11-unix ] || install -d -m 1777 -o root -g root /tmp/.X11-unix
  fi
  # The host's own processes end with the session bus; the timeout ends a
  # desktop that hangs on its way down.
  # A session of its own: what the desktop leaves running (helpers it starts
  # from the bus outlive the bus) is found by the session's id and ended.
  "${as_user[@]}" setsid --wait env -i PATH="$PATH" HOME="$session_run" LANG=C.UTF-8 LANGUAGE=en VANTREL_HOST_STAGE=1 \
    XDG_RUNTIME_DIR="$session_run" XDG_CONFIG_HOME="$session_run/config" XDG_DATA_HOME="$session_run/data" \
    XDG_CACHE_HOME="$session_run/cache" \
    sh -c 'ps -o sid= -p $$ >"$XDG_RUNTIME_DIR/session-id"; exec timeout -k 10 150 dbus-run-session -- "$@"' sh \
    "$script" "${arguments[@]}" || status=$?
  local session leftover
  session=$(tr -d ' ' <"$run/session-id" 2>/dev/null || true)
  if [ -n "$session" ]; then
    for leftover in $(ps -e -o pid=,sid= | awk -v sid="$session" '$2 == sid { print $1 }'); do
      kill "$leftover" 2>/dev/null || true
    done
  fi
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -d "$run/logs" ]; then
    local log
    for log in "$run"/logs/*; do echo "== $log" >&2; tail -n 20 "$log" >&2; done
  fi
  exit "$status"
}

# Hides session services (by bus name) that do not belong to the desktop under
# test: the user's own service files come first, and these start nothing.
host_hide_services() {
  mkdir -p "$XDG_DATA_HOME/dbus-1/services"
  local service
  for service in "$@"; do
    printf '[D-BUS Service]\nName=%s\nExec=/bin/false\n' "$service" >"$XDG_DATA_HOME/dbus-1/services/$service.service"
  done
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig >/dev/null ||
    fail "the session bus did not reload its services"
}

host_pids=()
_stop_host_session() {
  local pid
  for ((i = ${#host_pids[@]} - 1; i >= 0; i--)); do kill "${host_pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
host_logs() {
  host_logs=$XDG_RUNTIME_DIR/logs
  mkdir -p "$host_logs"
  trap _stop_host_session EXIT
}

# Polls a condition for up to TIMEOUT (default 10) seconds, however long each try takes.
eventually() {
  local seconds=10
  if [ "$1" = -t ]; then seconds=$2 && shift 2; fi
  local deadline=$((SECONDS + seconds))
  while :; do
    if "$@"; then return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The X display a compositor (by its process id) made for XWayland: the one
# whose lock file names it or its Xwayland, made after the file STARTED (one
# made just before the compositor): a compositor ended abruptly leaves its
# lock behind, and process ids come round again.
#   xwayland_display PID STARTED
xwayland_display() {
  local owner=$1 started=$2 lock pid
  for lock in /tmp/.X*-lock; do
    [ -e "$lock" ] && [ "$lock" -nt "$started" ] || continue
    pid=$(tr -d ' \n' <"$lock" 2>/dev/null) || continue
    if [ "$pid" = "$owner" ] || [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$owner" ]; then
      lock=${lock#/tmp/.X}
      echo ":${lock%-lock}"
      return 0
    fi
  done
  return 1
}

# The agent's popover as "x y width height": its mapped X window.
popover_rect() {
  local window X Y WIDTH HEIGHT SCREEN WINDOW
  window=$(xdotool search --onlyvisible --classname '^vantrelmenu$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] || return 0
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The agent's own menu is a small window too; the panel is the tall one.
  [ "$HEIGHT" -ge 200 ] || return 0
  echo "$X $Y $WIDTH $HEIGHT"
}
popover_shown() { [ -n "$(popover_rect)" ]; }
popover_hidden() { [ -z "$(popover_rect)" ]; }
