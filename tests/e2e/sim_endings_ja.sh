#!/usr/bin/env bash
# Endings of the routes played in the simulator in ja (the endings are spread over the four
# languages: every language plays at least one, every ending is played in one); with a finale,
# the year ends with the festival and the credits return to the title.
set -euo pipefail
. "$3/tests/e2e/lib/ending_plans.bash"
play_ending "$2" "$3" ja aya romance finale
play_ending "$2" "$3" ja shizuka friend
