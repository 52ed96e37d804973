#!/usr/bin/env bash
# The desktop agent on a real Wayland compositor (tests/app/wayland-session.sh:
# headless sway, waybar's tray, foot), pressed through a virtual pointer and
# keyboard.
#   wayland_agent_test.sh AGENT INPUT ARTEFACT_DIR CASE
# CASE: xwayland     (sway with XWayland: the agent's X window places itself)
#       wayland-only (no X server: the agent on Qt's Wayland platform)
set -euo pipefail
agent=$1 input=$2 artefacts=$3 case=$4
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/app/wayland-session.sh
source "$(dirname "$0")/wayland-session.sh"
wayland_session_enter "$artefacts" "$0" "$@"
if [ "$case" = xwayland ]; then command -v xdotool >/dev/null || skip "no xdotool (scripts/setup --tests)"; fi

start_wayland_session "$case"
"$agent" >"$wayland_logs/agent" 2>&1 &
agent_pid=$!
wayland_pids+=("$agent_pid")
eventually item_registered || fail "the agent's item did not reach waybar's tray"
icon_drawn() { [ -n "$(icon_box)" ]; }
eventually icon_drawn || fail "no icon drawn in waybar's tray"
read -r icon_x icon_y icon_w icon_h < <(icon_box)
icon_cx=$((icon_x + icon_w / 2)) icon_cy=$((icon_y + icon_h / 2))
echo "icon at $icon_x,$icon_y ${icon_w}x$icon_h"
press_icon() { press "$icon_cx" "$icon_cy" "${1:-left}"; }
# The agent takes an icon press this soon after an outside close for the same press.
settle() { sleep 0.3; }

# sway maps a window in the middle of the screen; the agent then moves it.
# waybar tells no screen position: with XWayland the popover goes to the
# top-right corner, under the bar, below the icon.
popover_placed() {
  local x y w h
  read -r x y w h < <(popover_rect) || return 1
  placed_at="$x,$y ${w}x$h"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$wayland_width" ] && [ $((y + h)) -le "$wayland_height" ] ||
    return 1
  [ "$case" != xwayland ] || { [ "$y" -ge 30 ] && [ "$y" -le 80 ] && [ "$x" -le "$icon_cx" ] && [ $((x + w)) -ge "$icon_cx" ]; }
}
placed_at=

press_icon
eventually popover_shown || fail "a press on the icon did not show the popover"
eventually popover_placed || fail "popover at $placed_at: not wholly on the screen, or (XWayland) not under the bar below the icon at $icon_cx"
echo "popover at $placed_at"
grim "$XDG_RUNTIME_DIR/wayland-$case-popover-open.png" || true

if [ "$case" = xwayland ]; then
  # sway centres a floating X window again on any size request, the agent's
  # own (its panel settling) included; the popover goes back.
  read -r _ _ w h < <(popover_rect)
  xdotool windowsize "$(xdotool search --onlyvisible --classname '^vantrelmenu$' | head -1)" "$w" "$h"
  eventually popover_placed || fail "after a size request sway centred the popover and it stayed at $placed_at"
fi

# A press in the native client closes it.
press 200 $((wayland_height - 100))
eventually popover_hidden || fail "a press in foot did not close the popover"
settle

# The icon toggles it.
press_icon
eventually popover_shown || fail "a second press on the icon did not show the popover"
settle
press_icon
eventually popover_hidden || fail "a press on the icon while open did not close it"
settle

# Escape closes it.
press_icon
eventually popover_shown || fail "a third press on the icon did not show the popover"
sleep 0.3
"$input" key Escape || fail "the virtual keyboard did not type"
eventually popover_hidden || fail "Escape did not close the popover"

settle

# waybar reports a press inside its icon; the agent knows waybar by the
# watcher's owner, so a point that could be a screen position is not taken for one.
activate() {
  dbus-send --session --type=method_call --dest="org.kde.StatusNotifierItem-$agent_pid-1" /StatusNotifierItem \
    org.kde.StatusNotifierItem.Activate "int32:$1" "int32:$2"
}
activate 700 12
eventually popover_shown || fail "Activate from waybar's bus did not show the popover"
popover_right() {
  local x y w h
  read -r x y w h < <(popover_rect) || return 1
  placed_at="$x,$y ${w}x$h"
  [ $((x + w / 2)) -gt 800 ]
}
eventually popover_right || fail "popover at $placed_at: waybar's icon-local point taken for a screen position"
activate 700 12
eventually popover_hidden || fail "a second Activate did not close the popover"

settle

# A right press: waybar shows the item's menu, whose first entry opens the panel.
press_icon right
sleep 0.8
grim "$XDG_RUNTIME_DIR/wayland-$case-menu.png" || true
menu_entry_x=$((icon_cx - 40))
[ "$icon_cx" -lt $((wayland_width - 200)) ] && menu_entry_x=$((icon_cx + 40))
press "$menu_entry_x" $((icon_cy + 20))
eventually popover_shown || fail "the first entry of waybar's menu for the item did not show the popover"
press_icon
eventually popover_hidden || fail "a press on the icon did not close the popover opened from the menu"

kill -0 "$agent_pid" || fail "the agent ended"
echo "ok: $case"
