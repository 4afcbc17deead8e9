#!/usr/bin/env python3
"""Finishes the rendered pictures and makes a contact sheet.

  finish.py LIST RENDER_DIR CONTENT_DIR CONTACT.png

LIST is the list.txt of make.py; RENDER_DIR holds <folder>/<name>.png as rendered by
rsvg-convert. Each picture is checked for its size (opaque ones, mode "rgb" or "rgb_full", for
being opaque everywhere) and stored in the smallest form that shows no loss (see finish()).
Output bytes depend only on the input pixels.
"""

import io
import os
import sys

from PIL import Image, ImageChops, ImageDraw, features

# A palette is kept when the pixels move by less than a level on average and 99 % of the 4 x 4
# blocks by at most 3 levels on average: a palette without dithering puts bands of 6 to 15 levels
# into smooth gradients (skies, lamp glows).
MAX_MEAN_ERROR = 1.0
MAX_BLOCK_ERROR = 3


def max_error(a, b):
    return max(hi for _, hi in ImageChops.difference(a, b).getextrema())


def encode(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def block_errors(a, b, mode):
    """(mean difference per sample, the difference of the 4 x 4 block means that 99 % of the blocks
    stay within), compared in mode (premultiplied for transparent pictures): dithering noise
    averages out within a block, bands and shifted colours do not."""
    a, b = a.convert("RGBA").convert(mode), b.convert("RGBA").convert(mode)
    hist = ImageChops.difference(a, b).histogram()
    samples = sum(hist)
    mean = sum((i % 256) * n for i, n in enumerate(hist)) / max(1, samples)
    bands = ImageChops.difference(a.reduce(4), b.reduce(4)).split()
    worst = bands[0]
    for band in bands[1:]:
        worst = ImageChops.lighter(worst, band)
    counts = worst.histogram()
    total, seen = sum(counts), 0
    for level, n in enumerate(counts):
        seen += n
        if seen >= 0.99 * total:
            return mean, level
    return mean, 255


def quantize(full):
    """A 256-colour version: libimagequant's palette and its dithering where gradients need it, when
    Pillow has it; else a median-cut palette, dithered."""
    if features.check("libimagequant"):
        return full.quantize(256, method=Image.Quantize.LIBIMAGEQUANT)
    method = Image.Quantize.MEDIANCUT if full.mode == "RGB" else Image.Quantize.FASTOCTREE
    return full.quantize(palette=full.quantize(256, method=method), dither=Image.Dither.FLOYDSTEINBERG)


def finish(img, mode):
    """The stored picture: the smallest form that shows no loss.

    Opaque pictures ("rgb") are refused when any pixel is not fully opaque (an uncovered strip would
    show whatever the game drew before); "rgb_full" keeps full colour (the title's wide gradients).
    Every other picture becomes a 256-colour palette when that stays within MAX_MEAN_ERROR and
    MAX_BLOCK_ERROR (see block_errors), else it keeps full colour.
    """
    full = img.convert("RGBA")
    if mode in ("rgb", "rgb_full"):
        lo, _ = full.getchannel("A").getextrema()
        if lo < 255:
            raise ValueError("not opaque everywhere: %d pixels let the background through"
                             % sum(full.getchannel("A").histogram()[:255]))
        full = full.convert("RGB")
        if mode == "rgb_full":
            return full
    q = quantize(full)
    mean, blocks = block_errors(q, full, "RGB" if full.mode == "RGB" else "RGBa")
    if mean < MAX_MEAN_ERROR and blocks <= MAX_BLOCK_ERROR:
        return q
    return full


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    listing, rendered, content, contact = sys.argv[1:]
    entries = [line.split() for line in open(listing, encoding="utf-8") if line.strip()]
    total = 0
    sheet_items = []
    bad = 0
    for key, w, h, mode in entries:
        w, h = int(w), int(h)
        img = Image.open(os.path.join(rendered, key + ".png"))
        if img.size != (w, h):
            print(f"{key}: size {img.size}, expected {(w, h)}", file=sys.stderr)
            bad += 1
            continue
        try:
            out = finish(img, mode)
        except ValueError as e:
            print(f"{key}: {e}", file=sys.stderr)
            bad += 1
            continue
        data = encode(out)
        dst = os.path.join(content, key + ".png")
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        old = open(dst, "rb").read() if os.path.exists(dst) else None
        if old != data:
            with open(dst, "wb") as f:
                f.write(data)
        total += len(data)
        sheet_items.append((key, out.convert("RGBA")))
    print(f"{len(sheet_items)} pictures, {total / 1024:.0f} KiB")
    make_sheet(sheet_items, contact)
    return 1 if bad else 0


def make_sheet(items, dst):
    """All pictures on a grey-blue checker, large ones halved, with their names."""
    width = 1400
    x = y = 8
    row_h = 0
    places = []
    for key, img in items:
        w, h = img.size
        s = 0.5 if w > 500 else 1.0
        w, h = int(w * s), int(h * s)
        if x + w > width - 8:
            x, y, row_h = 8, y + row_h + 22, 0
        places.append((key, img, x, y, w, h))
        x += w + 8
        row_h = max(row_h, h)
    sheet = Image.new("RGBA", (width, y + row_h + 30), (58, 60, 78, 255))
    draw = ImageDraw.Draw(sheet)
    for key, img, x, y, w, h in places:
        for cy in range(y, y + h, 8):
            for cx in range(x, x + w, 8):
                if (cx // 8 + cy // 8) % 2:
                    draw.rectangle([cx, cy, min(cx + 7, x + w - 1), min(cy + 7, y + h - 1)], fill=(70, 72, 92, 255))
        im = img if img.size == (w, h) else img.resize((w, h), Image.LANCZOS)
        sheet.alpha_composite(im, (x, y))
        draw.text((x, y + h + 3), key.split("/")[-1][:max(6, w // 6)], fill=(230, 230, 240, 255))
    os.makedirs(os.path.dirname(os.path.abspath(dst)), exist_ok=True)
    sheet.convert("RGB").save(dst)
    print(f"contact sheet: {dst}")


if __name__ == "__main__":
    sys.exit(main())
