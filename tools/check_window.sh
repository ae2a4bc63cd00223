#!/usr/bin/env bash
# The game in a real window on a bare X server (Xvfb, no window manager): it starts with no flags from
# another folder, keeps the terminal quiet, writes its log in the state folder, and F11 fills the screen
# and gives the window back (with nobody to grant full screen, it used to stay blank).
#   tools/check_window.sh [path/to/duovex]
set -euo pipefail
game=$(realpath "${1:-build/default/src/app/duovex}")
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$game_pid" "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
game_pid=
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy HOME=$work XDG_STATE_HOME= XDG_DATA_HOME=
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd / && exec "$game" >"$work/terminal.txt" 2>&1) &
game_pid=$!
# SDL may make its window anew for the renderer: look for it once the first frame is on screen.
log=$work/.local/state/duovex/duovex.log
for _ in $(seq 100); do
  grep -q 'first frame presented' "$log" 2>/dev/null && break
  sleep 0.1
done
window=$(xdotool search --onlyvisible --name '^Duovex$' 2>/dev/null | tail -1) || true
[ -n "$window" ] || { echo "check_window: no window appeared" >&2; exit 1; }
size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
before=$(size)
xdotool key --window "$window" F11
sleep 1
full=$(size)
xdotool key --window "$window" F11
sleep 1
after=$(size)
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
fail=0
[ "$full" = "1280x1024" ] || { echo "check_window: F11 left the window at $full, not the screen's 1280x1024" >&2; fail=1; }
[ "$after" = "$before" ] || { echo "check_window: F11 again gave $after, not the window's $before" >&2; fail=1; }
grep -q 'CreateGame' "$log" ||
  { echo "check_window: no run log in the state folder" >&2; fail=1; }
if grep -q 'CreateGame' "$work/terminal.txt"; then
  echo "check_window: the board's debug lines reached the terminal" >&2
  fail=1
fi
[ $fail -eq 0 ] && echo "check_window: window $before, full screen $full and back, quiet terminal, log kept"
exit $fail
