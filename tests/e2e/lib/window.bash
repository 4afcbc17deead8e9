# Running the real executable in a virtual X display, for the window checks and benchmarks.
# Sets: $xvfb, $pid (the game), $window (its X window id). Call window_cleanup on exit.
xvfb=
pid=
window=

window_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}

# The server picks a free display itself (-displayfd), so checks running side by side never
# share one. It never resets (-noreset): by default it resets when its last client leaves,
# and a game started again in that moment ran without a window. XVFB_SCREEN sets the screen
# (1280x800x24).
start_display() {
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
  [ -s "$numfile" ] || { echo "Xvfb did not start"; rm -f "$numfile"; return 1; }
  export DISPLAY=:$(head -n 1 "$numfile")
  rm -f "$numfile"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# stop_game: ends the game started last and waits until it is gone.
stop_game() {
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# launch_game GAME LOG: starts the game in the current folder and waits for its window.
launch_game() {
  launch_game_with "$2" "$1"
}

# launch_game_with LOG GAME [ARGUMENT...]: the same with arguments for the game.
launch_game_with() {
  local log=$1
  shift
  # The window of a game that just ended can outlive its process for a moment (the server
  # frees it when it notices the closed connection): windows already there are never ours.
  local before
  before=$(xdotool search --name '^Velmora$' 2>/dev/null || true)
  SDL_AUDIODRIVER=dummy "$@" 2>"$log" &
  pid=$!
  window=
  # Generous: a loaded CI machine running the other checks side by side starts slowly.
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || { echo "the game exited before its window appeared"; cat "$log"; return 1; }
    window=$(xdotool search --name '^Velmora$' 2>/dev/null | grep -vxF "${before:-none}" | head -n 1) &&
      [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "no window titled Velmora on $DISPLAY; windows there:"
    xdotool search --name . 2>/dev/null | while read -r w; do echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)'"; done
    cat "$log"
    return 1
  fi
}

# same_settings SIM WORK: one settings file for the real game (WORK/real) and the simulator
# (WORK/sim): the defaults as the game writes them, with text shown at once, so that wall-clock
# timing of the real window cannot matter to what a screenshot shows.
same_settings() {
  local sim=$1 work=$2
  mkdir -p "$work/real" "$work/sim/savedata"
  "$sim" --workdir "$work/real" --ticks 1 2>/dev/null
  sed -i -E 's/"text_speed": [0-9-]+/"text_speed": 0/' "$work/real/savedata/settings.json"
  grep -q '"text_speed": 0' "$work/real/savedata/settings.json" || { echo "could not set the text speed"; return 1; }
  rm -f "$work/real/savedata/read_history.json"
  cp "$work/real/savedata/settings.json" "$work/sim/savedata/settings.json"
}

# compare_with_sim NAME: screenshots of the window as $work/real-NAME.png, compared with the
# simulator's $work/sim-NAME.png until they match: more than a tenth of a percent of the screen
# beyond anti-aliasing noise is a difference. A loaded machine may show a screen late, so the
# check waits up to COMPARE_WAIT seconds (15) before it fails (copies of both are left in /tmp).
# A match counts once two screenshots in a row agree on it: a message still typing its last
# letters is within the noise but not yet the screen. Used before the next input, it keeps a
# click from landing on a screen not shown yet.
compare_with_sim() {
  local diff previous= deadline=$((SECONDS + ${COMPARE_WAIT:-15}))
  while :; do
    import -window "$window" "$work/real-$1.png"
    diff=$(compare -metric AE -fuzz 12% "$work/real-$1.png" "$work/sim-$1.png" null: 2>&1 || true)
    if [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le 518 ] && [ "$diff" = "$previous" ]; then
      echo "$1: the real window differs from the simulator in $diff pixels"
      return 0
    fi
    previous=$diff
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
  done
  echo "$1: the real window differs from the simulator in $diff pixels"
  cp "$work/real-$1.png" "/tmp/real-$1.png" 2>/dev/null || true
  cp "$work/sim-$1.png" "/tmp/sim-$1.png" 2>/dev/null || true
  exit 1
}
