#!/usr/bin/env bash
# Every shop item of the shipped shop can be bought, in ja.
set -euo pipefail
. "$3/tests/e2e/lib/shop_items.bash"
shop_items "$2" "$3" ja "${SHOTS:-}"
