#!/usr/bin/env python3
"""Writes the SVG of every picture of the game and a list of what to render.

  make.py OUTDIR [NAME-PREFIX ...]

OUTDIR receives <folder>/<name>.svg for every picture and list.txt with one line
"folder/name width height mode" per picture (mode: rgb for opaque pictures, rgba
otherwise). With prefixes, only pictures whose "folder/name" starts with one of them.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import chars  # noqa: E402
import lib  # noqa: E402


def registry():
    """(folder, name, width, height, mode, function returning the SVG text)."""
    import scenes
    import ui
    import misc
    import events
    items = []
    for name in chars.HEROINES:
        for expr in chars.FACE_EXPRESSIONS:
            items.append(("characters_face", f"face_{name}_{expr}", 112, 112, "rgba",
                          lambda n=name, e=expr: lib.svg_doc(112, 112, *reversed(chars.face_picture(n, e)))))
        items.append(("characters_scene", f"char_{name}", 300, 380, "rgba",
                      lambda n=name: lib.svg_doc(300, 380, *reversed(chars.standing(n, "normal")))))
        items.append(("characters_scene", f"char_{name}_pose2", 300, 380, "rgba",
                      lambda n=name: lib.svg_doc(300, 380, *reversed(chars.standing(n, "normal", pose=2)))))
    # Yuiko with her glasses off (the evening she draws without them): standing picture and the
    # faces that stretch of the story uses
    items.append(("characters_scene", "char_yuiko_noglasses", 300, 380, "rgba",
                  lambda: lib.svg_doc(300, 380, *reversed(chars.standing("yuiko", "normal", glasses=False)))))
    for expr in ("shy", "smile"):
        items.append(("characters_face", f"face_yuiko_noglasses_{expr}", 112, 112, "rgba",
                      lambda e=expr: lib.svg_doc(112, 112, *reversed(chars.face_picture("yuiko", e, glasses=False)))))
    items += scenes.registry()
    items += ui.registry()
    items += misc.registry()
    items += events.registry()
    return items


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = sys.argv[1]
    prefixes = sys.argv[2:]
    lines = []
    for folder, name, w, h, mode, fn in registry():
        key = f"{folder}/{name}"
        if prefixes and not any(key.startswith(p) for p in prefixes):
            continue
        os.makedirs(os.path.join(out, os.path.dirname(key)), exist_ok=True)
        with open(os.path.join(out, key + ".svg"), "w", encoding="utf-8") as f:
            f.write(fn())
        lines.append(f"{key} {w} {h} {mode}\n")
    with open(os.path.join(out, "list.txt"), "w", encoding="utf-8") as f:
        f.writelines(lines)
    print(f"{len(lines)} pictures written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
