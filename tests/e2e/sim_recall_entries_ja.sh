#!/usr/bin/env bash
# Every recall entry the story can unlock plays in the gallery, in ja.
set -euo pipefail
. "$3/tests/e2e/lib/recall_entries.bash"
recall_entries "$2" "$3" ja
