#!/usr/bin/env python3
"""Prints the font number of the face with the given family name in a font collection.

Usage: ttc_index.py COLLECTION.ttc "Noto Sans CJK JP"
Exits with status 1 (and a message) when no face has that family name.
"""

import sys

from fontTools.ttLib import TTCollection


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path, family = sys.argv[1], sys.argv[2]
    collection = TTCollection(path, lazy=True)
    names = []
    for index, font in enumerate(collection.fonts):
        name = font["name"].getDebugName(1)
        names.append(name)
        if name == family:
            print(index)
            return 0
    print(f"no face named '{family}' in {path} (faces: {', '.join(names)})", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
