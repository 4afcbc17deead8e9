#!/usr/bin/env python3
"""Renders the sprite sheets of the animation scenes and the training minigame.

  make_sprites.py CONTENT_DIR WORK_DIR [SET ...]

Every layer is drawn frame by frame as SVG on the 690 x 382 picture canvas (sets.py,
training.py), rendered with rsvg-convert, cropped to the box that all its frames share
(which becomes the frame size and the offset), packed row by row into a grid sheet and
written as CONTENT_DIR/spritesheet/<set>/<layer>.png (a palette PNG when that changes
the pixels by less than one level on average) with its .json configuration. A contact
sheet of some frames of every layer goes to WORK_DIR/contact.png. Output bytes depend
only on the sources.
"""

import io
import json
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw, features  # noqa: E402

import sets  # noqa: E402
import training  # noqa: E402

W, H = 690, 382
MAX_MEAN_ERROR = 1.0


def render(svg_text, png_path, w=W, h=H):
    svg_path = png_path[:-4] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), svg_path, "-o", png_path], check=True)
    return Image.open(png_path).convert("RGBA")


def mean_error(a, b):
    da, db = a.tobytes(), b.tobytes()
    return sum(abs(x - y) for x, y in zip(da[::7], db[::7])) / max(1, len(da[::7]))


def encode(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def finish(img, opaque):
    """PNG bytes: the smallest palette version that stays close to the picture, else the picture."""
    full = img.convert("RGB") if opaque else img
    # compared premultiplied: the colour of a fully transparent pixel does not matter
    cmp_mode = "RGB" if opaque else "RGBa"
    ref = full.convert(cmp_mode)
    methods = [Image.Quantize.MEDIANCUT] if opaque else [Image.Quantize.FASTOCTREE]
    if features.check_feature("libimagequant"):
        methods.append(Image.Quantize.LIBIMAGEQUANT)
    best = None
    for m in methods:
        q = full.quantize(256, method=m, dither=Image.Dither.NONE)
        if mean_error(q.convert(full.mode).convert(cmp_mode), ref) < MAX_MEAN_ERROR:
            data = encode(q)
            if best is None or len(data) < len(best[1]):
                best = (q, data)
    return best if best else (full, encode(full))


def build_layer(layer, content, work):
    key = f"{layer['set']}/{layer['layer']}"
    n = layer["frames"]
    wdir = os.path.join(work, layer["set"], layer["layer"])
    os.makedirs(wdir, exist_ok=True)
    frames = [render(layer["draw"](i), os.path.join(wdir, f"{i:02d}.png")) for i in range(n)]
    if layer.get("under"):
        base = layer["under"](work)
        frames = [Image.alpha_composite(base, im) for im in frames]
    if layer.get("opaque"):
        box = (0, 0, W, H)
    else:
        box = None
        for im in frames:
            b = im.getchannel("A").point(lambda v: 255 if v > 2 else 0).getbbox()
            if b:
                box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))
        if box is None:
            raise SystemExit(f"{key}: every frame is empty")
    fw, fh = box[2] - box[0], box[3] - box[1]
    cols = layer.get("cols") or max(1, min(n, round(math.sqrt(n * fh / fw))))
    rows = (n + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * fw, rows * fh), (0, 0, 0, 0))
    cut = []
    for i, im in enumerate(frames):
        c = im.crop(box)
        sheet.paste(c, ((i % cols) * fw, (i // cols) * fh))
        cut.append(c)
    out, data = finish(sheet, layer.get("opaque", False))
    dst = os.path.join(content, "spritesheet", layer["set"], layer["layer"])
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    config = {"frame_width": fw, "frame_height": fh, "frame_count": n, "fps": layer.get("fps", 10),
              "loop": layer.get("loop", True), "offset_x": box[0], "offset_y": box[1]}
    write_if_changed(dst + ".png", data)
    write_if_changed(dst + ".json", (json.dumps(config, indent=2) + "\n").encode())
    print(f"   {key}: {n} frames {fw} x {fh} at ({box[0]}, {box[1]}), {cols} x {rows} grid, "
          f"{out.mode}, {len(data)} bytes")
    return key, cut, box


def write_if_changed(path, data):
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def contact(items, dst, bgs):
    """For each layer: frames 0, n/4, n/2, 3n/4 on the canvas (a background under scene layers)."""
    thumb = 0.5
    tw, th = int(W * thumb), int(H * thumb)
    rows = []
    for key, cut, box, n, bg in items:
        picks = sorted({0, n // 4, n // 2, (3 * n) // 4, n - 1})[:5]
        row = Image.new("RGBA", (5 * (tw + 6) + 150, th + 6), (60, 64, 80, 255))
        d = ImageDraw.Draw(row)
        d.text((4, 4), key, fill=(255, 255, 255, 255))
        for j, i in enumerate(picks):
            can = bgs.get(bg, Image.new("RGBA", (W, H), (200, 200, 200, 255))).copy()
            can.alpha_composite(cut[i], (box[0], box[1]))
            ImageDraw.Draw(can).rectangle([box[0], box[1], box[2] - 1, box[3] - 1], outline=(255, 0, 255, 255))
            row.paste(can.resize((tw, th)), (150 + j * (tw + 6), 3))
            d.text((150 + j * (tw + 6) + 4, th - 10), str(i), fill=(255, 255, 0, 255))
        rows.append(row)
    sheet = Image.new("RGBA", (rows[0].width, sum(r.height for r in rows)), (0, 0, 0, 255))
    y = 0
    for r in rows:
        sheet.paste(r, (0, y))
        y += r.height
    sheet.save(dst)


def previews(items, work, bgs):
    """Per set: all its layers stacked on a background, frames 0, 3, 6 and 9, full size."""
    by_set = {}
    for key, cut, box, n, bg in items:
        by_set.setdefault(key.split("/")[0], []).append((cut, box, n, bg))
    for name, layers_ in by_set.items():
        n = layers_[0][2]
        picks = [0, n // 4, n // 2, (3 * n) // 4]
        sheet = Image.new("RGBA", (2 * W, 2 * H))
        for j, i in enumerate(picks):
            can = bgs.get(layers_[0][3], Image.new("RGBA", (W, H), (200, 200, 200, 255))).copy()
            for cut, box, _, _ in layers_:
                can.alpha_composite(cut[i % len(cut)], (box[0], box[1]))
            ImageDraw.Draw(can).text((6, 6), f"{name} {i}", fill=(255, 0, 255, 255))
            sheet.paste(can, ((j % 2) * W, (j // 2) * H))
        sheet.save(os.path.join(work, f"preview_{name}.png"))


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    content, work = sys.argv[1], sys.argv[2]
    only = sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    layers = sets.layers() + training.layers()
    if only:
        layers = [l for l in layers if l["set"] in only or f"{l['set']}/{l['layer']}" in only]
    items = []
    for layer in layers:
        key, cut, box = build_layer(layer, content, work)
        items.append((key, cut, box, layer["frames"], layer.get("contact_bg")))
    bgs = {}
    for name in {i[4] for i in items if i[4]}:
        p = os.path.join(os.path.dirname(os.path.dirname(HERE)), "content", "backgrounds", name + ".png")
        if os.path.exists(p):
            bgs[name] = Image.open(p).convert("RGBA")
    contact(items, os.path.join(work, "contact.png"), bgs)
    previews(items, work, bgs)
    print(f"   contact sheet: {os.path.join(work, 'contact.png')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
