#!/usr/bin/env bash
# Rebuilds the generated parts of the built-in content from the sources in content-src/.
#
#   content-src/build.sh              every section
#   content-src/build.sh fonts icons  only the named sections
#   content-src/build.sh --list       the section names
#
# The outputs are committed, so building the game never needs this script or its tools.
# Each section is a function `section_<name>` registered in SECTIONS below; a new kind of
# content (backgrounds, sprite sheets, sounds) gets its own function and entry.
set -euo pipefail

SRC_DIR="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd -- "$SRC_DIR/.." && pwd)"
CONTENT="$ROOT/content"
TOOLS="$SRC_DIR/tools"
WORK="${VELMORA_BUILD_DIR:-${TMPDIR:-/tmp}/velmora-content-build}"

SECTIONS=(fonts icons ui pictures audio sprites sounds music scripts)

# Heavy steps run at low priority so the machine stays usable.
NICE=(nice -n 10)

log() { printf '== %s\n' "$*"; }
die() { printf 'build.sh: %s\n' "$*" >&2; exit 1; }

# ---------------------------------------------------------------------------
# Tools
# ---------------------------------------------------------------------------

PYTHON=""
SUBSET=()

need_cmd() { # command, Debian package
  command -v "$1" >/dev/null 2>&1 || die "'$1' not found; install the Debian package $2 (apt-get install $2)"
}

need_python() {
  [[ -n "$PYTHON" ]] && return
  local candidate
  # The first interpreter that has both fontTools and PIL; Debian's own python3 has them
  # once python3-fonttools and python3-pil are installed, even when another python3
  # comes first on PATH.
  for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null 2>&1 &&
      "$candidate" -c 'import fontTools.subset, PIL.ImageFont' >/dev/null 2>&1; then
      PYTHON="$(command -v "$candidate")"
      break
    fi
  done
  [[ -n "$PYTHON" ]] || die "no python3 with fontTools and PIL; install the Debian packages python3-fonttools and python3-pil"
  if command -v pyftsubset >/dev/null 2>&1; then
    SUBSET=(pyftsubset)
  else
    SUBSET=("$PYTHON" -m fontTools.subset)
  fi
}

# ---------------------------------------------------------------------------
# Fonts: subsets of Noto Sans CJK (fonts-noto-cjk), one per face the game loads.
# ---------------------------------------------------------------------------

NOTO_TTC="${NOTO_CJK_TTC:-/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc}"
NOTO_COPYRIGHT="/usr/share/doc/fonts-noto-cjk/copyright"

# output file | family in the collection | character set (see tools/font_chars.py)
FONTS=(
  "PixelMplus12-Regular.ttf|Noto Sans CJK JP|jp"
  "fusion-pixel-12px-monospaced-zh_hans.ttf|Noto Sans CJK SC|sc"
  "fusion-pixel-12px-monospaced-zh_hant.ttf|Noto Sans CJK TC|tc"
)

section_fonts() {
  need_python
  [[ -f "$NOTO_TTC" ]] || die "$NOTO_TTC not found; install the Debian package fonts-noto-cjk"
  [[ -f "$NOTO_COPYRIGHT" ]] || die "$NOTO_COPYRIGHT not found; install the Debian package fonts-noto-cjk"
  local out="$CONTENT/fonts"
  mkdir -p "$out" "$WORK/fonts"

  local entry file family set index
  local made=()
  for entry in "${FONTS[@]}"; do
    IFS='|' read -r file family set <<<"$entry"
    index="$("$PYTHON" "$TOOLS/ttc_index.py" "$NOTO_TTC" "$family")"
    log "font $file <- $family (face $index), $set repertoire"
    "$PYTHON" "$TOOLS/font_chars.py" --set "$set" --out "$WORK/fonts/$set.txt" \
      --scan "$CONTENT" --scan-code "$ROOT/src" --content-out "$WORK/fonts/content.txt"
    # Outlines stay CFF with their hints; only 'kern' survives of the layout features,
    # and the vertical-writing tables go. The second pass drops variation-sequence glyphs.
    "${NICE[@]}" "${SUBSET[@]}" "$NOTO_TTC" --font-number="$index" \
      --unicodes-file="$WORK/fonts/$set.txt" \
      --layout-features=kern \
      --name-IDs='*' \
      --notdef-outline \
      --drop-tables+=BASE,VORG,vhea,vmtx \
      --output-file="$WORK/fonts/$set-pass1.otf"
    "${NICE[@]}" "$PYTHON" "$TOOLS/font_finish.py" "$WORK/fonts/$set-pass1.otf" "$WORK/fonts/$file"
    mv -f "$WORK/fonts/$file" "$out/$file"
    made+=("$out/$file")
  done

  # Licence: the copyright line of the fonts and the OFL text from Debian's copyright file.
  {
    "$PYTHON" -c 'import sys; from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1], fontNumber=0, lazy=True)
print("Noto Sans CJK: " + f["name"].getDebugName(0))' "$NOTO_TTC"
    echo
    # The stand-alone "License: SIL-1.1" paragraph: its indented lines, " ." for blank ones.
    awk '/^License: SIL-1.1$/ { inlic = 1; next }
         inlic && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; found = 1; next }
         { inlic = 0 }' "$NOTO_COPYRIGHT"
  } >"$out/LICENSE-NotoSansCJK.txt"
  grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$out/LICENSE-NotoSansCJK.txt" ||
    die "could not extract the OFL text from $NOTO_COPYRIGHT"

  cat >"$out/README.txt" <<'EOF'
Fonts of the game

The file names are the ones the game looks for; the fonts inside are subsets of
Noto Sans CJK (Regular), as shipped by Debian's fonts-noto-cjk package:

  PixelMplus12-Regular.ttf                  Noto Sans CJK JP  (default face: Japanese and English)
  fusion-pixel-12px-monospaced-zh_hans.ttf  Noto Sans CJK SC  (simplified Chinese)
  fusion-pixel-12px-monospaced-zh_hant.ttf  Noto Sans CJK TC  (traditional Chinese)

Each subset keeps ASCII, Latin-1, punctuation, kana, full-width forms, common
symbols, the characters of its national standard set (JIS X 0208, GB2312, Big5)
and every character used by the game's texts. The outlines are OpenType/CFF
with their hints. They are made by content-src/build.sh.

Licence: SIL Open Font License 1.1, see LICENSE-NotoSansCJK.txt.
EOF

  "$PYTHON" "$TOOLS/font_check.py" --content "$WORK/fonts/content.txt" \
    --sample "$WORK/fonts/sample.png" "${made[@]}"
}

# ---------------------------------------------------------------------------
# Window icons: PNGs (8-bit RGB) and the C++ source that embeds them.
# ---------------------------------------------------------------------------

ICON_SIZES=(16 32 48 64)
ICON_BACKGROUND="#ff9f72" # flattening colour, the icon's own sky

section_icons() {
  need_python
  need_cmd rsvg-convert librsvg2-bin
  local dir="$SRC_DIR/icons" size svg pngs=()
  mkdir -p "$WORK/icons"
  for size in "${ICON_SIZES[@]}"; do
    svg="$dir/icon.svg"
    [[ -f "$dir/icon$size.svg" ]] && svg="$dir/icon$size.svg"
    log "icon $size px <- $(basename "$svg")"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$WORK/icons/icon-$size.png"
    "$PYTHON" "$TOOLS/png_finish.py" rgb "$WORK/icons/icon-$size.png" "$dir/icon-$size.png" "$ICON_BACKGROUND"
    pngs+=("$dir/icon-$size.png")
  done
  log "src/game/window_icons_data.cpp"
  "$PYTHON" "$TOOLS/embed_icons.py" "$ROOT/src/game/window_icons_data.cpp" "${pngs[@]}"
}

# ---------------------------------------------------------------------------
# Interface pictures: content-src/ui/<name>.svg -> content/ui/<name>.png (RGBA).
# ---------------------------------------------------------------------------

# name | width | height
UI_PICTURES=(
  "window|24|24"
)

section_ui() {
  need_python
  need_cmd rsvg-convert librsvg2-bin
  local entry name w h
  mkdir -p "$CONTENT/ui" "$WORK/ui"
  for entry in "${UI_PICTURES[@]}"; do
    IFS='|' read -r name w h <<<"$entry"
    log "ui/$name.png ($w x $h)"
    rsvg-convert -w "$w" -h "$h" "$SRC_DIR/ui/$name.svg" -o "$WORK/ui/$name.png"
    "$PYTHON" "$TOOLS/png_finish.py" rgba "$WORK/ui/$name.png" "$CONTENT/ui/$name.png" "$w" "$h"
  done
}

# ---------------------------------------------------------------------------
# Sounds: the rain loop and the interface sounds (decision, cancel, switch), synthesised
# with SoX by audio/make_audio.sh.
# ---------------------------------------------------------------------------

section_audio() {
  need_cmd sox sox
  need_cmd soxi sox
  local formats
  formats="$(sox --help 2>/dev/null | grep '^AUDIO FILE FORMATS:' || true)"
  [[ " $formats " == *" vorbis "* ]] || die "sox cannot write Ogg Vorbis; install the Debian package libsox-fmt-all"
  bash "$SRC_DIR/audio/make_audio.sh" "$CONTENT/audio" "$WORK/audio"
}

# ---------------------------------------------------------------------------
# Pictures: backgrounds, faces, characters, interface buttons and plates, map location
# pictures, logo and title, lettering overlays and the massage pictures. The generators in
# pictures/ write one SVG per picture (and list.txt: name, size, mode) into the build folder;
# each is rendered at its exact size and stored as a palette PNG where that loses nothing
# visible. A contact sheet of all of them goes to $WORK/pictures/contact.png.
# ---------------------------------------------------------------------------

section_pictures() {
  need_python
  need_cmd rsvg-convert librsvg2-bin
  local dir="$WORK/pictures" key w h mode
  rm -rf "$dir"
  mkdir -p "$dir"
  log "pictures: writing SVG"
  "${NICE[@]}" "$PYTHON" "$SRC_DIR/pictures/make.py" "$dir/svg"
  log "pictures: rendering $(wc -l <"$dir/svg/list.txt") pictures"
  while read -r key w h mode; do
    mkdir -p "$dir/png/$(dirname "$key")"
    "${NICE[@]}" rsvg-convert -w "$w" -h "$h" "$dir/svg/$key.svg" -o "$dir/png/$key.png"
  done <"$dir/svg/list.txt"
  log "pictures: finishing into content/"
  "${NICE[@]}" "$PYTHON" "$SRC_DIR/pictures/finish.py" "$dir/svg/list.txt" "$dir/png" "$CONTENT" "$dir/contact.png"
}

# ---------------------------------------------------------------------------
# Sprite sheets: the layers of the animation scenes (spritesheet/<set>/<layer>) and the two
# training sheets (spritesheet/minigame/), drawn frame by frame by sprites/*.py, rendered
# with rsvg-convert and packed into grid sheets with their JSON configuration. Contact
# sheet and per-set previews: $WORK/sprites/contact.png, $WORK/sprites/preview_<set>.png.
# ---------------------------------------------------------------------------

section_sprites() {
  need_python
  need_cmd rsvg-convert librsvg2-bin
  rm -rf "$WORK/sprites"
  "${NICE[@]}" "$PYTHON" "$SRC_DIR/sprites/make_sprites.py" "$CONTENT" "$WORK/sprites"
}

# ---------------------------------------------------------------------------
# More sounds: the sea loop and the effect sounds of the scenes (se_*), synthesised with SoX
# and trimmed to their onset by audio/more/make_more.py.
# ---------------------------------------------------------------------------

section_sounds() {
  need_cmd sox sox
  need_cmd soxi sox
  local formats py candidate
  formats="$(sox --help 2>/dev/null | grep '^AUDIO FILE FORMATS:' || true)"
  [[ " $formats " == *" vorbis "* ]] || die "sox cannot write Ogg Vorbis; install the Debian package libsox-fmt-all"
  py=""
  for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c 'import numpy' >/dev/null 2>&1; then
      py="$(command -v "$candidate")"
      break
    fi
  done
  [[ -n "$py" ]] || die "no python3 with numpy; install the Debian package python3-numpy"
  rm -rf "$WORK/sounds"
  "${NICE[@]}" "$py" "$SRC_DIR/audio/more/make_more.py" "$CONTENT/audio" "$WORK/sounds"
}

# ---------------------------------------------------------------------------
# Music: the pieces of audio/music/pieces/ composed as MIDI (python3-mido), rendered with
# FluidSynth and the FluidR3 General MIDI soundfont (fluidsynth, fluid-soundfont-gm), cut to one
# seamless loop, levelled and encoded with sox (audio/music/render.py). The MIDI files are kept in
# audio/music/midi/.
# ---------------------------------------------------------------------------

section_music() {
  need_cmd sox sox
  need_cmd fluidsynth fluidsynth
  [[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 || -n "${VELMORA_SOUNDFONT:-}" ]] ||
    die "/usr/share/sounds/sf2/FluidR3_GM.sf2 not found; install the Debian package fluid-soundfont-gm"
  /usr/bin/python3 -c 'import mido' 2>/dev/null || die "no mido for /usr/bin/python3; install the Debian package python3-mido"
  rm -rf "$WORK/music"
  "${NICE[@]}" /usr/bin/python3 "$SRC_DIR/audio/music/render.py" "$CONTENT/audio" "$WORK/music"
}

# ---------------------------------------------------------------------------
# Story scripts: content/scenarios/*.json from the texts in scenarios/*.py. They are written
# to the build folder and checked first, so a failing check leaves content/ as it was; only
# files whose bytes changed are copied. Needs only the standard library (and OpenCC when a
# simplified Chinese text has no cached traditional form).
# ---------------------------------------------------------------------------

section_scripts() {
  local py="" candidate out="$WORK/scenarios" dest="$CONTENT/scenarios" file name
  for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null 2>&1; then
      py="$(command -v "$candidate")"
      break
    fi
  done
  [[ -n "$py" ]] || die "python3 not found; install the Debian package python3"
  rm -rf "$out"
  "$py" "$SRC_DIR/scenarios/build_scripts.py" "$out"
  "$py" "$SRC_DIR/scenarios/check_scripts.py" "$out" || die "the generated scripts fail the check (see above; content/ left as it was)"
  mkdir -p "$dest"
  for file in "$out"/*.json; do
    name="$(basename "$file")"
    if ! cmp -s "$file" "$dest/$name"; then
      log "scenarios/$name changed"
      cp "$file" "$dest/$name"
    fi
  done
  # A script the sources no longer make is not deleted (it may be work in progress), only named.
  for file in "$dest"/*.json; do
    [[ -e "$file" ]] || continue
    name="$(basename "$file")"
    [[ -f "$out/$name" ]] || printf 'build.sh: warning: scenarios/%s is not made by content-src/scenarios/\n' "$name" >&2
  done
}

# ---------------------------------------------------------------------------

main() {
  local wanted=("$@") name
  if [[ ${#wanted[@]} -eq 1 && ${wanted[0]} == --list ]]; then
    printf '%s\n' "${SECTIONS[@]}"
    return
  fi
  [[ ${#wanted[@]} -gt 0 ]] || wanted=("${SECTIONS[@]}")
  for name in "${wanted[@]}"; do
    declare -F "section_$name" >/dev/null || die "unknown section '$name' (sections: ${SECTIONS[*]})"
  done
  mkdir -p "$WORK"
  for name in "${wanted[@]}"; do
    log "section $name"
    "section_$name"
  done
  log "done (intermediate files in $WORK)"
}

main "$@"
