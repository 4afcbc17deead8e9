#!/usr/bin/env bash
# Renders some of the generated pictures into a scratch folder, leaving content/ untouched.
#
#   preview_pictures.sh OUTDIR PREFIX [PREFIX ...]
#
# PREFIX matches "folder/name" (for example backgrounds/bg_cafe or characters_face/face_yuiko).
# OUTDIR/svg holds the SVG sources, OUTDIR/png the rendered pictures at their final size.
set -euo pipefail
[[ $# -ge 2 ]] || { sed -n '2,8p' "$0" >&2; exit 2; }
out="$1"
shift
src="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../pictures" && pwd)"
rm -rf "$out/svg"
mkdir -p "$out/png"
py=python3
[[ -x /usr/bin/python3 ]] && py=/usr/bin/python3
"$py" "$src/make.py" "$out/svg" "$@"
while read -r key w h _mode; do
  mkdir -p "$out/png/$(dirname "$key")"
  rsvg-convert -w "$w" -h "$h" "$out/svg/$key.svg" -o "$out/png/$key.png"
done <"$out/svg/list.txt"
