#!/usr/bin/env bash
# From the town map every location's story plays and returns to the map, in en.
set -euo pipefail
. "$3/tests/e2e/lib/map_locations.bash"
map_locations "$2" en
