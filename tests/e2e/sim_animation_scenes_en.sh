#!/usr/bin/env bash
# Every animation scene of the shipped scripts, played in the simulator in en.
set -euo pipefail
. "$3/tests/e2e/lib/animation_scenes.bash"
play_animation_scenes "$2" "$3" en
