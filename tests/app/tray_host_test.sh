#!/usr/bin/env bash
# The desktop agent in the tray of a full desktop, pressed as a user presses:
# headless GNOME Shell with the AppIndicator extension, or KWin with Plasma's
# panel (tests/app/gnome-session.sh, kwin-session.sh), the agent on XWayland as
# it starts by default. Every case runs, each from a closed panel (native from
# the one open left open), and the run fails when any failed:
#   icon    the icon drawn in the bar, legible: at least 3:1 against it (printed)
#   open    a single press opens the panel next to the icon, drawn above the windows
#   native  a press in a native Wayland client closes it
#   cycle   then a single press opens it, the next closes it, the next opens it
#   menu    a right press shows a menu, not the panel
#   tray_host_test.sh AGENT ARTEFACT_DIR gnome|kwin|kwin-noportal [CASE...]
# kwin-noportal: Plasma where no desktop portal tells its colour scheme.
set -euo pipefail
agent=$1 artefacts=$2 host=$3
shift 3
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
here=$(dirname "$0")
# shellcheck source=tests/app/host-session.sh
source "$here/host-session.sh"
case $host in
  gnome) source "$here/gnome-session.sh" ;;
  kwin) source "$here/kwin-session.sh" ;;
  kwin-noportal) host_portal=off && source "$here/kwin-session.sh" ;;
  *) fail "no host $host" ;;
esac
host_session_enter "$artefacts" "$0" "$agent" "$artefacts" "$host" "$@" -- "${host_tools[@]}"
cases=("$@")
[ "${#cases[@]}" -gt 0 ] || cases=(icon open native cycle menu)

start_host_session
shots=$XDG_RUNTIME_DIR
host_shot "$shots/$host-before.png"
# The menu a host shows for the item is the one it reads from the agent.
dbus-monitor --session "type='method_call',interface='com.canonical.dbusmenu'" >"$host_logs/dbusmenu" 2>&1 &
host_pids+=($!)
"$agent" >"$host_logs/agent" 2>&1 &
host_pids+=($!)

# The icon is what the agent's arrival changed in the tray, leftmost (the
# icons it pushed aside are further right).
icon_found() {
  host_shot "$shots/$host-bar.png"
  local box
  box=$("$host_python" "$host_tool" leftmost-change "$shots/$host-before.png" "$shots/$host-bar.png" \
    "$host_tray_x" "$host_bar_y" "$host_tray_width" "$host_bar_height")
  [ -n "$box" ] || return 1
  read -r icon_x icon_y icon_w icon_h <<<"$box"
}
# However the agent shows itself there (a StatusNotifierItem or an XEmbed icon).
eventually -t 25 icon_found || fail "no icon drawn in the bar"
sleep 1 # the host may draw it larger once its pixmaps arrive
icon_found || true
icon_cx=$((icon_x + icon_w / 2)) icon_cy=$((icon_y + icon_h / 2))
native_x=640 native_y=300
# Presses closer together than this would count as a double press. A host
# under load takes its events late and close together, so the gap is wider
# than a double press's 400 ms by far.
apart() { sleep 1; }
press_icon() { apart && host_press "$icon_cx" "$icon_cy" "${1:-left}"; }
close_panel() {
  popover_hidden && return 0
  apart && host_press "$native_x" "$native_y"
  eventually -t 3 popover_hidden
}
near_icon() {
  local x y w h
  read -r x y w h < <(popover_rect)
  echo "panel at $x,$y ${w}x$h; icon at $icon_x,$icon_y ${icon_w}x$icon_h"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$host_width" ] && [ $((y + h)) -le "$host_height" ] ||
    { echo "not wholly on the screen" && return 1; }
  [ $((x - 40)) -le "$icon_cx" ] && [ $((x + w + 40)) -ge "$icon_cx" ] || { echo "not beside the icon" && return 1; }
  if [ "$host_bar_y" -eq 0 ]; then
    [ "$y" -ge $((host_bar_height - 8)) ] && [ "$y" -le $((host_bar_height + 60)) ] || { echo "not under the bar" && return 1; }
  else
    [ $((y + h)) -le $((host_bar_y + 8)) ] && [ $((y + h)) -ge $((host_bar_y - 60)) ] || { echo "not over the panel" && return 1; }
  fi
}

# Legible: the logo's typical pixel against the bar at least 3:1, the contrast
# asked of graphics that carry meaning (WCAG's non-text contrast).
case_icon() {
  local drawn contrast
  drawn=$("$host_python" "$host_tool" icon "$shots/$host-bar.png" $((icon_x - 6)) "$host_bar_y" $((icon_w + 12)) "$host_bar_height")
  echo "icon at $icon_x,$icon_y ${icon_w}x$icon_h; drawn box, contrast and bar colour: $drawn"
  [ "$icon_w" -ge 8 ] && [ "$icon_h" -ge 8 ] || { echo "too small to be the icon" && return 1; }
  read -r _ _ _ _ contrast _ <<<"$drawn"
  awk -v c="$contrast" 'BEGIN { exit !(c >= 3) }' || { echo "illegible on the bar: contrast $contrast:1" && return 1; }
}
# The panel's window mapped is not enough: the screen must show it there, above
# the windows it opened over (most of its box changed since before the press).
panel_on_screen() {
  local x y w h box
  read -r x y w h < <(popover_rect)
  [ -n "${h:-}" ] || return 1
  host_shot "$shots/$host-open.png"
  box=$("$host_python" "$host_tool" changed "$shots/$host-open-before.png" "$shots/$host-open.png" "$x" "$y" "$w" "$h")
  [ -n "$box" ] || return 1
  read -r _ _ drawn_w drawn_h <<<"$box"
  [ $((drawn_w * 2)) -ge "$w" ] && [ $((drawn_h * 2)) -ge "$h" ]
}
case_open() {
  host_shot "$shots/$host-open-before.png"
  press_icon
  eventually -t 3 popover_shown || { echo "a press on the icon did not show the panel" && return 1; }
  eventually -t 5 panel_on_screen || { echo "the panel's window is mapped but the screen does not show it" && return 1; }
  near_icon
}
case_cycle() {
  press_icon
  eventually -t 3 popover_shown || { echo "the first press did not show the panel" && return 1; }
  press_icon
  eventually -t 3 popover_hidden || { echo "the second press did not close the panel" && return 1; }
  press_icon
  eventually -t 3 popover_shown || { echo "the third press did not show the panel again" && return 1; }
}
case_native() {
  if popover_hidden; then
    press_icon
    eventually -t 3 popover_shown || { echo "a press on the icon did not show the panel" && return 1; }
  fi
  apart && host_press "$native_x" "$native_y"
  eventually -t 3 popover_hidden || { echo "a press in the native client left the panel open" && return 1; }
}
menu_opened() { grep -c -E 'member=(AboutToShow|Event)$' "$host_logs/dbusmenu" || true; }
# A small window of the agent's own, mapped: a menu it shows itself.
own_menu_shown() {
  local window HEIGHT
  for window in $(xdotool search --onlyvisible --classname '^vantrelmenu$' 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$window" | grep HEIGHT)"
    [ "$HEIGHT" -lt 200 ] && return 0
  done
  return 1
}
case_menu() {
  host_shot "$shots/$host-menu-before.png"
  local asked
  asked=$(menu_opened)
  press_icon right
  sleep 1
  host_shot "$shots/$host-menu.png"
  if popover_shown; then echo "the right press showed the panel" && return 1; fi
  if [ "$(menu_opened)" -eq "$asked" ] && ! own_menu_shown; then
    echo "the host read no menu from the agent, and the agent showed none" && return 1
  fi
  # The menu opens beside the icon, towards the screen.
  local top=$host_bar_height span=400 box
  [ "$host_bar_y" -eq 0 ] || top=$((host_bar_y - span))
  box=$("$host_python" "$host_tool" changed "$shots/$host-menu-before.png" "$shots/$host-menu.png" \
    $((icon_cx > 400 ? icon_cx - 400 : 0)) "$top" $((icon_cx > 400 ? 800 : icon_cx + 400)) "$span")
  echo "changed beside the icon: ${box:-nothing}"
  [ -n "$box" ] || { echo "nothing shown" && return 1; }
  read -r _ _ w h <<<"$box"
  [ "$w" -ge 60 ] && [ "$h" -ge 40 ] || { echo "too small for a menu" && return 1; }
  host_press "$native_x" "$native_y"
}

failed=()
for name in "${cases[@]}"; do
  # The native client closes the panel the case before left open.
  [ "$name" = native ] || close_panel || true
  if output=$("case_$name" 2>&1); then
    echo "ok   $host $name: ${output//$'\n'/; }"
  else
    echo "FAIL $host $name: ${output//$'\n'/; }"
    failed+=("$name")
  fi
done
[ "${#failed[@]}" -eq 0 ] || fail "$host: ${failed[*]}"
echo "ok: $host"
