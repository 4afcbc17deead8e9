#!/usr/bin/env bash
# Every source of the game and its tests passes clang's front end (clang 19, as a second
# compiler beside GCC) with the build's own flags and warnings as errors: a syntax-only pass
# over the build's compile commands, without code generation.
set -euo pipefail
game=$1
root=$3
build=$(dirname "$game")
clang=$(command -v clang++-19 || true)
[ -n "$clang" ] || { echo "clang++-19 is not installed (scripts/setup installs it)"; exit 1; }
commands=$build/compile_commands.json
[ -f "$commands" ] || { echo "no $commands"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One command a line: clang instead of the compiler, no output or dependency files, the options
# only GCC knows left out, and what the build adds for clang itself (libstdc++ 12's stable_sort
# calls get_temporary_buffer, deprecated in C++23, which clang reports at our call sites).
jq -r --arg root "$root/" --arg clang "$clang" '
  .[] | select(.file | startswith($root + "src/") or startswith($root + "tests/")) | select(.file | endswith(".cpp"))
  | (.command | split(" ")) as $words
  | [$clang] + [$words[1:][] | select(. != "-c" and . != "-MD" and . != "-Wno-restrict")]
  | . as $w | [range(0; $w | length) | select(($w[.] == "-o" or $w[.] == "-MT" or $w[.] == "-MF") | not)
                 | select(. == 0 or (($w[. - 1] == "-o" or $w[. - 1] == "-MT" or $w[. - 1] == "-MF") | not)) | $w[.]]
  | (. + ["-fsyntax-only", "-Wno-deprecated-declarations"]) | join(" ")' "$commands" | sort -u >"$work/commands"
count=$(wc -l <"$work/commands")
[ "$count" -gt 100 ] || { echo "only $count sources found in $commands"; exit 1; }
cd "$build"
if ! xargs -P "$(nproc)" -I{} -d '\n' sh -c '{} 2>&1 || echo FAILED' <"$work/commands" >"$work/out"; then
  cat "$work/out"
  exit 1
fi
if grep -q -e FAILED -e 'warning:' -e 'error:' "$work/out"; then
  cat "$work/out"
  exit 1
fi
echo "clang 19: $count sources without a warning"
