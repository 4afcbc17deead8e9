#!/usr/bin/env bash
# The whole game played through in the simulator from a fresh start, in zh-TW.
set -euo pipefail
. "$3/tests/e2e/lib/playthrough.bash"
playthrough "$2" "$3" zh-TW
