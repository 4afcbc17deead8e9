#!/usr/bin/env python3
"""Normalises a PNG rendered by rsvg-convert.

  png_finish.py rgb  IN.png OUT.png '#rrggbb'   flatten onto the colour, write 8-bit RGB
  png_finish.py rgba IN.png OUT.png [W H]       write 8-bit RGBA (optionally checking the size)

Metadata is dropped and the file is written the same way every time, so
re-running the build leaves unchanged pictures byte-identical.
"""

import sys

from PIL import Image


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("rgb", "rgba"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    mode, src, dst = sys.argv[1:4]
    img = Image.open(src).convert("RGBA")
    if mode == "rgb":
        colour = sys.argv[4].lstrip("#")
        rgb = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
        base = Image.new("RGBA", img.size, rgb + (255,))
        base.alpha_composite(img)
        out = base.convert("RGB")
    else:
        if len(sys.argv) == 6:
            want = (int(sys.argv[4]), int(sys.argv[5]))
            if img.size != want:
                print(f"{src}: size {img.size}, expected {want}", file=sys.stderr)
                return 1
        out = img
    out.save(dst, optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
