#!/usr/bin/env bash
# Puts today's word counts, random-year figures and content sizes into content-src/README.md,
# between the lines that follow "Today's figures:" in its sections (run after the content changed).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
py=/usr/bin/python3
words=$("$py" "$root/content-src/tools/word_count.py" "$root/content/scenarios")
years=$("$py" "$root/content-src/scenarios/playthrough.py" "$root/content/scenarios" 300)
sizes=$("$py" "$root/content-src/tools/content_size.py" "$root/content")
WORDS="$words" YEARS="$years" SIZES="$sizes" "$py" - "$root/content-src/README.md" <<'PY'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
def put(text, marker, block):
    # the figures stand from the blank line after the marker to the next "## " heading
    start = text.index(marker) + len(marker)
    end = text.index("\n## ", start)
    return text[:start] + "\n\n" + block.strip() + "\n\n" + text[end + 1:]
text = put(text, "when the English total is below N (the test suite asks for 18,000). Today's figures:", os.environ["WORDS"])
text = put(text, "(about 4 seconds) exits with status 1 when an ending is never reached; the test suite runs it.\nToday's figures:", os.environ["YEARS"])
text = put(text, "(`tools/readme_figures.sh` refreshes it). Today's figures:", os.environ["SIZES"])
open(path, "w", encoding="utf-8").write(text)
PY
