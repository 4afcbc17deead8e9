#!/usr/bin/python3
"""The size of the built-in content, folder by folder, as a Markdown table.

    content_size.py CONTENT_DIR

PNG pictures are counted by how they are stored (palette, full colour, full colour with alpha),
read from their IHDR chunk. Standard library only.
"""

import os
import struct
import sys

KINDS = {3: "palette", 2: "RGB", 6: "RGBA", 0: "grey", 4: "grey+alpha"}


def png_kind(path):
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return KINDS.get(head[25], "other")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = sys.argv[1]
    rows = {}
    for folder, _, files in os.walk(root):
        top = os.path.relpath(folder, root).split(os.sep)[0]
        if top == ".":
            top = "(top)"
        for name in files:
            path = os.path.join(folder, name)
            r = rows.setdefault(top, {"files": 0, "bytes": 0, "png": {}})
            r["files"] += 1
            r["bytes"] += os.path.getsize(path)
            if name.endswith(".png"):
                kind = png_kind(path)
                r["png"][kind] = r["png"].get(kind, 0) + 1
    print("| Folder | Files | KiB | PNG pictures by storage |")
    print("|---|---:|---:|---|")
    total_files = total_bytes = 0
    for top in sorted(rows):
        r = rows[top]
        total_files += r["files"]
        total_bytes += r["bytes"]
        kinds = ", ".join("%d %s" % (n, k) for k, n in sorted(r["png"].items(), key=lambda kv: -kv[1])) or "-"
        print("| %s | %d | %d | %s |" % (top, r["files"], round(r["bytes"] / 1024), kinds))
    print("| total | %d | %d | |" % (total_files, round(total_bytes / 1024)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
