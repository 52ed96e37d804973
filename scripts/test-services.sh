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
    eval "$(dbus-launch --sh-syntax)"
    _test_service_cleanup+=("kill ${DBUS_SESSION_BUS_PID} 2>/dev/null || true")
  fi
  # A virtual display for the desktop tests.
  if [ -z "${DISPLAY:-}" ]; then
    local display=":$((90 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    _test_service_cleanup+=("kill $! 2>/dev/null || true")
    export VANTREL_TEST_DISPLAY="$display"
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
