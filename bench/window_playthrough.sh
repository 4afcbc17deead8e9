#!/usr/bin/env bash
# Peak resident memory of the real executable through the whole game: the simulator's English
# play-through (tests/e2e/lib/playthrough.bash) is run as it is, and each of its runs is played
# again by the real window under Xvfb, from a copy of the same save folder, with the same
# scripted input for the same number of updates (--input, --ticks). Prints each run's peak in
# the window and in the simulator, whether the window took the same way (the same log lines of
# maps loaded and scripts jumped to), and the highest peak.
# Usage: bench/window_playthrough.sh build/velmora build/velmora-sim [LANGUAGE]
# (about 20 minutes: the window plays the game's 60,000 updates at 60 a second)
set -euo pipefail
game=$(realpath "$1")
sim=$(realpath "$2")
language=${3:-en}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
start_display

# The simulator as the play-through sees it: each run also played by the window.
cat >"$work/both" <<WRAP
#!/usr/bin/env bash
set -uo pipefail
n=\$(( \$(ls "$work/runs" | wc -l) + 1 ))
run="$work/runs/\$(printf %03d "\$n")"
mkdir -p "\$run/game"
args=("\$@")
workdir= input= real=()
for ((i = 0; i < \${#args[@]}; i++)); do
  value=\${args[i + 1]:-}
  case \${args[i]} in
    --workdir) workdir=\$value ;;
    --input) input=\$value; cp "\$value" "\$run/input"; real+=(--input "\$run/input") ;;
    --vars) cp "\$value" "\$run/vars.json"; real+=(--vars "\$run/vars.json") ;;
    --ticks | --map | --scenario | --label) real+=("\${args[i]}" "\$value") ;;
  esac
done
[ -d "\$workdir" ] && cp -a "\$workdir/." "\$run/game/"
/usr/bin/time -f %M -o "\$run/sim-peak" "$sim" "\$@"
rc=\$?
name=\$(basename "\$input" .in)
(cd "\$run/game" && SDL_AUDIODRIVER=dummy /usr/bin/time -f %M -o "\$run/real-peak" "$game" "\${real[@]}" 2>"\$run/real.log")
echo "\$name" >"\$run/name"
log=\$(dirname "\$input")/\$name.log
way() { grep -oE "Loaded map with [0-9/]+|jumping to label '[^']*'|Starting scenario from label: [a-z_0-9]*" "\$1" || true; }
if [ "\$(way "\$log")" = "\$(way "\$run/real.log")" ]; then echo same >"\$run/way"; else echo different >"\$run/way"; fi
exit \$rc
WRAP
chmod +x "$work/both"
mkdir -p "$work/runs"
. "$root/tests/e2e/lib/playthrough.bash"
(playthrough "$work/both" "$root" "$language") >"$work/playthrough.log" 2>&1 || {
  cat "$work/playthrough.log"
  exit 1
}
printf '%-28s %12s %12s  %s\n' run "window MiB" "sim MiB" way
for run in "$work"/runs/*; do
  printf '%-28s %12.1f %12.1f  %s\n' "$(cat "$run/name")" "$(echo "$(cat "$run/real-peak") / 1024" | bc -l)" \
    "$(echo "$(cat "$run/sim-peak") / 1024" | bc -l)" "$(cat "$run/way")"
done
same=$(cat "$work"/runs/*/way | grep -c same || true)
echo "runs: $(ls "$work/runs" | wc -l), the same way in the window: $same"
echo "highest peak: window $(cat "$work"/runs/*/real-peak | sort -n | tail -1 | awk '{printf "%.1f", $1 / 1024}') MiB," \
  "simulator $(cat "$work"/runs/*/sim-peak | sort -n | tail -1 | awk '{printf "%.1f", $1 / 1024}') MiB"
