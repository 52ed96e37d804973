# Sourced by scripts/test: starts the services that the integration tests meet
# and stops them when the calling shell exits.

_test_service_cleanup=()
_stop_test_services() {
  local step
  for step in "${_test_service_cleanup[@]}"; do eval "$step"; done
}

start_test_services() {
  trap _stop_test_services EXIT
  # A private session bus.
  if [ -z "${VANTREL_KEEP_SESSION_BUS:-}" ]; then
    # It starts none of the desktop's services (tests/support/session-bus says why).
    local bus_folder
    bus_folder=$(mktemp -d)
    eval "$(dbus-launch --sh-syntax --config-file="$("$(dirname "${BASH_SOURCE[0]}")"/../tests/support/session-bus config "$bus_folder")")"
    _test_service_cleanup+=("kill ${DBUS_SESSION_BUS_PID} 2>/dev/null || true; rm -rf $bus_folder")
  fi
  # A virtual display for the desktop tests, with a real XEmbed tray (trayer)
  # and a compositor (xcompmgr) on it. Xvfb picks a free display number itself
  # and writes it once it accepts connections.
  if [ -z "${DISPLAY:-}" ]; then
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    _test_service_cleanup+=("kill $! 2>/dev/null || true")
    for _ in $(seq 1 100); do
      if [ -s "$display_file" ]; then break; fi
      sleep 0.05
    done
    if [ ! -s "$display_file" ]; then
      echo "Xvfb did not start." >&2
      rm -f "$display_file"
      return 1
    fi
    export VANTREL_TEST_DISPLAY=":$(head -n 1 "$display_file")"
    rm -f "$display_file"
    if command -v trayer >/dev/null 2>&1; then
      DISPLAY=$VANTREL_TEST_DISPLAY trayer --edge top --align right --widthtype request --height 24 \
        --SetDockType true >/dev/null 2>&1 &
      _test_service_cleanup+=("kill $! 2>/dev/null || true")
    fi
    if command -v xcompmgr >/dev/null 2>&1; then
      DISPLAY=$VANTREL_TEST_DISPLAY xcompmgr >/dev/null 2>&1 &
      _test_service_cleanup+=("kill $! 2>/dev/null || true")
    fi
  else
    export VANTREL_TEST_DISPLAY="$DISPLAY"
  fi
  # The event server. The tests that need it skip without it, so a server that
  # does not come up fails the run here rather than passing it quietly.
  local info server
  info=$(mktemp)
  scripts/event-server --print-env >"$info" &
  server=$!
  _test_service_cleanup+=("kill $server 2>/dev/null || true; wait $server 2>/dev/null || true")
  for _ in $(seq 1 1200); do
    if grep -q '^VANTREL_TEST_EVENT_SERVER_URL=' "$info" || ! kill -0 "$server" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! grep -q '^VANTREL_TEST_EVENT_SERVER_URL=' "$info"; then
    echo "The event server did not start (see its messages above)." >&2
    rm -f "$info"
    return 1
  fi
  # shellcheck disable=SC1090
  set -a; source "$info"; set +a
  rm -f "$info"
}
