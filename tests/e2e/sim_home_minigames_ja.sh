#!/usr/bin/env bash
# The home menu reaches every minigame in each of its modes, in ja.
set -euo pipefail
. "$3/tests/e2e/lib/home_minigames.bash"
home_minigames "$2" "$3" ja "${SHOTS:-}"
