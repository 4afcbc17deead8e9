#!/usr/bin/env python3
"""Character repertoire for the game's font subsets.

Writes the list of code points a font subset must cover, one `U+XXXX` per line
(the format pyftsubset's --unicodes-file reads).

The repertoire is the union of
  * fixed ranges every face needs (ASCII, Latin-1, punctuation, kana, full-width
    forms, arrows and the symbols games like to print),
  * an "everyday typing" set for the face's language: every character of the
    national standard character set (JIS X 0208 for Japanese, GB2312 for
    simplified Chinese, Big5 for traditional Chinese),
  * every character that occurs in the given content files, so a re-run after
    new texts are written covers them too,
  * the non-ASCII characters of the C++ sources (texts drawn straight from code).

Usage: font_chars.py --set jp|sc|tc --out FILE [--scan DIR ...] [--scan-code DIR ...]
                     [--content-out FILE]
"""

import argparse
import json
import pathlib
import sys

# Ranges shared by all three faces (inclusive).
COMMON_RANGES = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x00FF),  # Latin-1 supplement
    (0x2000, 0x206F),  # general punctuation (dashes, quotes, ellipsis, ...)
    (0x20A0, 0x20CF),  # currency symbols (€, ₩)
    (0x2100, 0x214F),  # letterlike symbols (℃, №, ™)
    (0x2150, 0x218F),  # number forms (Roman numerals)
    (0x2190, 0x21FF),  # arrows
    (0x2200, 0x22FF),  # mathematical operators (×, ÷, ≠, ∞, ...)
    (0x2460, 0x24FF),  # enclosed alphanumerics (①...)
    (0x2500, 0x257F),  # box drawing
    (0x2580, 0x259F),  # block elements
    (0x25A0, 0x25FF),  # geometric shapes (■□●○◆◇▲△▼▽)
    (0x2600, 0x26FF),  # miscellaneous symbols (★☆♪♫♡♥☀☂)
    (0x2700, 0x27BF),  # dingbats (✓✕)
    (0x3000, 0x303F),  # CJK symbols and punctuation
    (0x3040, 0x309F),  # hiragana
    (0x30A0, 0x30FF),  # katakana
    (0x31F0, 0x31FF),  # katakana phonetic extensions
    (0xFF00, 0xFFEF),  # half-width and full-width forms
    (0xFFFD, 0xFFFD),  # replacement character
]

CODECS = {"jp": "euc_jp", "sc": "gb2312", "tc": "big5"}

# Control characters and marks that never need a glyph.
SKIP = {0x09, 0x0A, 0x0D, 0xFEFF}


def in_standard_set(cp, which):
    """True when the code point belongs to the national character set."""
    try:
        data = chr(cp).encode(CODECS[which])
    except UnicodeEncodeError:
        return False
    if which == "jp":
        # EUC-JP also carries JIS X 0212 as three-byte sequences led by 0x8F;
        # only the JIS X 0208 rows (and half-width katakana, 0x8E) are wanted.
        return len(data) == 1 or data[0] != 0x8F
    return True


def standard_set(which):
    out = set()
    for cp in range(0x80, 0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        if in_standard_set(cp, which):
            out.add(cp)
    return out


def strings_in_json(node, out):
    if isinstance(node, str):
        out.update(ord(c) for c in node)
    elif isinstance(node, list):
        for item in node:
            strings_in_json(item, out)
    elif isinstance(node, dict):
        for key, value in node.items():
            out.update(ord(c) for c in key)
            strings_in_json(value, out)


def content_chars(dirs):
    """Every character of the *.json and *.txt files below the given folders."""
    out = set()
    for root in dirs:
        root = pathlib.Path(root)
        if not root.is_dir():
            continue
        for path in sorted(root.rglob("*")):
            if not path.is_file() or path.suffix not in (".json", ".txt"):
                continue
            if path.relative_to(root).parts[0] == "fonts":
                continue  # the fonts' own README and licence are not game text
            text = path.read_text(encoding="utf-8-sig", errors="replace")
            out.update(ord(c) for c in text)
            if path.suffix == ".json":
                try:
                    strings_in_json(json.loads(text), out)  # resolves \uXXXX escapes
                except ValueError:
                    pass
    return {cp for cp in out if cp >= 0x20 and cp not in SKIP and cp != 0x7F}


def code_chars(dirs):
    """Non-ASCII characters of the C++ sources below the given folders.

    Strings written straight into the code (language names in the language
    menus, for example) are drawn with these faces too."""
    out = set()
    for root in dirs:
        root = pathlib.Path(root)
        if not root.is_dir():
            continue
        for path in sorted(root.rglob("*")):
            if path.is_file() and path.suffix in (".cpp", ".h", ".hpp"):
                text = path.read_text(encoding="utf-8", errors="ignore")
                out.update(ord(c) for c in text if ord(c) > 0x7F)
    return out - SKIP


def repertoire(which, scan_dirs, code_dirs):
    cps = set()
    for lo, hi in COMMON_RANGES:
        cps.update(range(lo, hi + 1))
    cps |= standard_set(which)
    cps |= content_chars(scan_dirs)
    cps |= code_chars(code_dirs)
    return cps


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--set", required=True, choices=sorted(CODECS))
    ap.add_argument("--out", required=True)
    ap.add_argument("--scan", action="append", default=[],
                    help="folder whose *.json and *.txt files must be covered")
    ap.add_argument("--scan-code", action="append", default=[],
                    help="folder of C++ sources whose non-ASCII characters are added")
    ap.add_argument("--content-out",
                    help="also write the characters found in the scanned files")
    args = ap.parse_args()

    cps = repertoire(args.set, args.scan, args.scan_code)
    pathlib.Path(args.out).write_text("".join(f"U+{cp:04X}\n" for cp in sorted(cps)))
    if args.content_out:
        found = content_chars(args.scan)
        pathlib.Path(args.content_out).write_text(
            "".join(f"U+{cp:04X}\n" for cp in sorted(found)))
    print(f"{args.set}: {len(cps)} code points requested", file=sys.stderr)


if __name__ == "__main__":
    main()
