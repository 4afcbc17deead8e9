#!/usr/bin/env python3
"""Checks the game's font subsets and renders a sample sheet.

For each font: FreeType (through PIL) must open it at the game's text size,
every character listed in the content file must have a glyph, and the glyph
count and file size are printed. A PNG sample sheet with a line per script is
written so the result can be looked at.

Usage: font_check.py --content CHARS_FILE --sample OUT.png FONT ...
"""

import argparse
import os
import sys

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

SIZE = 24  # the game's text size in pixels

LINES = {
    "Latin": "Velmora: a year by the sea. 0123456789 ©€ «é ü ñ»",
    "Symbols": "←↑→↓ ■□●○◆◇★☆♪♫… 「」『』【】〜！？",
    "Japanese": "ようこそ、海辺の町へ。本屋の静香さん「こんにちは！」カタカナｶﾀｶﾅ",
    "Kana": "ひらがな・カタカナ・ｶﾀｶﾅ、ゆっくりー！",
    "Simplified": "欢迎来到海边小镇。书店、健身房、诊所和港口办事处。",
    "Traditional": "歡迎來到海邊小鎮。書店、健身房、診所與港口辦事處。",
}

# Lines each face is expected to print (by the last two letters of its family name).
SCRIPTS_OF = {
    "JP": ("Latin", "Symbols", "Japanese"),
    "SC": ("Latin", "Symbols", "Simplified", "Kana"),
    "TC": ("Latin", "Symbols", "Traditional", "Kana"),
}


def read_chars(path):
    cps = set()
    if path and os.path.exists(path):
        for line in open(path, encoding="ascii"):
            line = line.strip()
            if line.startswith("U+"):
                cps.add(int(line[2:], 16))
    return cps


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", help="file of U+XXXX lines that must all be covered")
    ap.add_argument("--sample", required=True, help="PNG sample sheet to write")
    ap.add_argument("fonts", nargs="+")
    args = ap.parse_args()

    must = read_chars(args.content)
    failed = False
    rows = []
    for path in args.fonts:
        font = TTFont(path, lazy=True)
        cmap = font.getBestCmap()
        family = font["name"].getDebugName(1)
        glyphs = font["maxp"].numGlyphs
        size = os.path.getsize(path)
        missing = sorted(cp for cp in must if cp not in cmap)
        print(f"{os.path.basename(path)}: {family}, {glyphs} glyphs, "
              f"{len(cmap)} characters, {size} bytes ({size / 1048576:.2f} MiB)")
        if missing:
            failed = True
            shown = " ".join(f"U+{cp:04X}({chr(cp)})" for cp in missing[:40])
            print(f"  error: {len(missing)} content characters have no glyph: {shown}",
                  file=sys.stderr)
        face = ImageFont.truetype(path, SIZE, layout_engine=ImageFont.Layout.BASIC)
        rows.append((f"{os.path.basename(path)} ({family})", face, family))

    # Sample sheet: each font prints every line, so gaps show up as tofu boxes.
    label_face = rows[0][1]
    height = 8
    line_h = SIZE + 10
    for _, _, family in rows:
        height += line_h * (1 + len(SCRIPTS_OF.get(family[-2:], LINES))) + 8
    width = 1000
    img = Image.new("RGB", (width, height), (20, 28, 58))
    draw = ImageDraw.Draw(img)
    y = 8
    for name, face, family in rows:
        draw.text((8, y), name, font=label_face, fill=(255, 196, 120))
        y += line_h
        for script, text in LINES.items():
            if script not in SCRIPTS_OF.get(family[-2:], LINES):
                continue
            draw.text((24, y), text, font=face, fill=(250, 244, 230))
            y += line_h
        y += 8
    img.save(args.sample)
    print(f"sample sheet: {args.sample}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
