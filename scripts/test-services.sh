# Sourced by scripts/test: starts the services that the integration tests meet
# and stops them when the calling shell exits.

start_test_services() {
  local cleanup=()
  # A private session bus.
  if [ -z "${VANTREL_KEEP_SESSION_BUS:-}" ]; then
    eval "$(dbus-launch --sh-syntax)"
    cleanup+=("kill ${DBUS_SESSION_BUS_PID} 2>/dev/null || true")
  fi
  # A virtual display for the desktop tests.
  if [ -z "${DISPLAY:-}" ]; then
    local display=":$((90 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    cleanup+=("kill $! 2>/dev/null || true")
    export VANTREL_TEST_DISPLAY="$display"
  else
    export VANTREL_TEST_DISPLAY="$DISPLAY"
  fi
  # The event server, where the project has one.
  if [ -x scripts/event-server ]; then
    local info
    info=$(mktemp)
    scripts/event-server --print-env >"$info" &
    cleanup+=("kill $! 2>/dev/null || true; wait $! 2>/dev/null || true")
    for _ in $(seq 1 600); do
      if grep -q '^VANTREL_TEST_EVENT_SERVER_URL=' "$info"; then break; fi
      sleep 0.1
    done
    # shellcheck disable=SC1090
    set -a; source "$info"; set +a
    rm -f "$info"
  fi
  local joined=""
  for step in "${cleanup[@]}"; do joined+="$step; "; done
  trap "$joined" EXIT
}
