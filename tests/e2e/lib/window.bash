# Running the real executable in a virtual X display, for the window checks and benchmarks.
# Sets: $xvfb, $pid (the game), $window (its X window id). Call window_cleanup on exit.
xvfb=
pid=
window=

window_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}

start_display() {
  local display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# launch_game GAME LOG: starts the game in the current folder and waits for its window.
launch_game() {
  SDL_AUDIODRIVER=dummy "$1" 2>"$2" &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Velmora$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window titled Velmora"; cat "$2"; return 1; }
}
