#!/usr/bin/env bash
# The story scripts are what their sources make, content-src/build.sh has a section that makes
# them, and the word counter counts them (standard library only, as on the CI machine).
set -euo pipefail
root=$3
py=/usr/bin/python3
[ -x "$py" ] || { echo "$py is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
counter=("$py" -B -I -S "$root/content-src/tools/word_count.py")

bash "$root/content-src/build.sh" --list >"$work/sections"
grep -qx scripts "$work/sections" || { echo "content-src/build.sh has no scripts section:"; cat "$work/sections"; exit 1; }

# Regenerated into a temporary folder (the cache of traditional Chinese is only read), the
# scripts equal the committed ones byte for byte.
cache="$root/content-src/scenarios/zh_tw_cache.json"
cp "$cache" "$work/cache-before"
if ! "$py" -B -I -S "$root/content-src/scenarios/build_scripts.py" --no-cache-update "$work/gen" >"$work/log" 2>&1; then
  echo "build_scripts.py fails:"; cat "$work/log"; exit 1
fi
diff -r "$root/content/scenarios" "$work/gen" >"$work/diff" ||
  { echo "content/scenarios differs from what content-src/scenarios makes:"; head -40 "$work/diff"; exit 1; }
cmp -s "$cache" "$work/cache-before" || { echo "a rebuild with --no-cache-update rewrote zh_tw_cache.json"; exit 1; }

# The committed scripts: a total for each language, and words in every story route.
"${counter[@]}" "$root/content/scenarios" >"$work/count" 2>"$work/log" ||
  { echo "word_count.py fails on content/scenarios:"; cat "$work/log"; exit 1; }
grep -Eq '^\| total( \| [0-9]+){2}( \| [1-9][0-9]*){4} \|$' "$work/count" ||
  { echo "no total with words in all four languages:"; cat "$work/count"; exit 1; }
for route in aya yuiko shizuka opening home shop finale; do
  grep -Eq "^\| $route( \| [0-9]+){2}( \| [1-9][0-9]*){4} \|$" "$work/count" ||
    { echo "route $route has no words in some language:"; cat "$work/count"; exit 1; }
done

# A small tree with known counts: tags, placeholders and punctuation are not counted, a plain
# string counts as Japanese, names outside messages and choices are not counted.
fixture=$root/tests/fixtures/word_count
"${counter[@]}" "$fixture" >"$work/count" 2>"$work/log" || { echo "word_count.py fails on $fixture:"; cat "$work/log"; exit 1; }
for row in "aya | 1 | 1 | 9 | 7 | 3 | 3" "others | 1 | 0 | 2 | 0 | 0 | 0" "finale | 0 | 0 | 0 | 0 | 0 | 0" \
  "yuiko | 0 | 0 | 0 | 0 | 0 | 0" "total | 2 | 1 | 11 | 7 | 3 | 3"; do
  grep -qxF "| $row |" "$work/count" || { echo "the count of $fixture lacks '| $row |':"; cat "$work/count"; exit 1; }
done
"${counter[@]}" "$work/count" >/dev/null 2>&1 && { echo "a file given as the folder was accepted"; exit 1; }

# --min-english: 0 at the total or below it, 1 above it.
for case in "7|0" "0|0" "8|1"; do
  min=${case%|*} want=${case#*|}
  status=0
  "${counter[@]}" --min-english "$min" "$fixture" >/dev/null 2>"$work/log" || status=$?
  [ "$status" -eq "$want" ] || { echo "--min-english $min gave exit status $status, want $want"; cat "$work/log"; exit 1; }
done

# The committed scripts pass the strict checks (every recall flag is set just before its scene
# plays, the map, the shop, all four languages everywhere), hold the story's size, and random
# years reach every ending (the tool exits 1 when one is never reached).
"$py" -B -I -S "$root/content-src/scenarios/check_scripts.py" "$root/content/scenarios" >"$work/check" 2>&1 ||
  { echo "check_scripts.py finds faults:"; grep -v '^warning' "$work/check" | head -20; exit 1; }
"${counter[@]}" --min-english 18000 "$root/content/scenarios" >/dev/null ||
  { echo "the story has fewer than 18,000 English words"; exit 1; }
"$py" -B -I -S "$root/content-src/scenarios/playthrough.py" "$root/content/scenarios" 300 >"$work/years" 2>&1 ||
  { echo "random years do not reach every ending:"; cat "$work/years"; exit 1; }
