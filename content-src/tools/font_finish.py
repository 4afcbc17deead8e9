#!/usr/bin/env python3
"""Drops the ideographic variation sequences from a font subset.

pyftsubset keeps every variation-sequence glyph (cmap format 14) of the characters
it keeps; the game never sends variation selectors, so those glyphs are dead
weight. This removes the format-14 subtable and subsets the font again to the
characters it maps, with the same options as the first pass.

Usage: font_finish.py IN OUT
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    font = TTFont(sys.argv[1])
    cmap = font["cmap"]
    cmap.tables = [t for t in cmap.tables if t.format != 14]
    unicodes = sorted(font.getBestCmap())

    options = subset.Options()
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["BASE", "VORG", "vhea", "vmtx"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    font.save(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
