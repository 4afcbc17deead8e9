#!/usr/bin/python3
"""Writes every script of content/scenarios/ from the story sources in this folder.

    /usr/bin/python3 content-src/scenarios/build_scripts.py [--no-cache-update] [OUTPUT_DIR]

OUTPUT_DIR defaults to content/scenarios of this repository.  The zh-TW texts
come from zh_tw_cache.json (OpenCC s2twp is needed only for new zh-CN texts);
the cache is rewritten when its entries change, unless --no-cache-update is
given (checks that rebuild into a temporary folder use it).
Afterwards run check_scripts.py (content-src/build.sh scripts does both).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import vlib  # noqa: E402
import s_opening, s_jitaku, s_calendar, s_shop, s_aya, s_yuiko, s_shizuka, s_scenes, s_world, s_finale  # noqa: E402,E401


def recall_names():
    names = {}
    for module in (s_aya, s_yuiko, s_shizuka, s_scenes):
        names.update(getattr(module, "RECALL_NAMES", {}))
    names.update(getattr(s_scenes, "OTHERS_RECALL_NAMES", {}))
    if hasattr(s_finale, "YEAR_END_NAME"):
        names["year_end"] = s_finale.YEAR_END_NAME
    missing = [i for i in s_world.RECALL_ORDER if i not in names]
    for i in missing:  # still being written: the checker reports the entry
        names[i] = vlib.L("", i, "")
    return names


def main():
    args = sys.argv[1:]
    update_cache = "--no-cache-update" not in args
    args = [a for a in args if a != "--no-cache-update"]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        raise SystemExit("usage: build_scripts.py [--no-cache-update] [OUTPUT_DIR]")
    out = args[0] if args else os.path.join(HERE, "..", "..", "content", "scenarios")
    out = os.path.normpath(out)
    files = {
        "opening.json": s_opening.build(),
        "jitaku.json": s_jitaku.build() + s_calendar.build(),
        "finale.json": s_finale.build(),
        "shop.json": s_shop.build(),
        "aya.json": s_aya.build(),
        "yuiko.json": s_yuiko.build(),
        "shizuka.json": s_shizuka.build(),
        "map.json": s_world.build_map(),
        "recall_scenes.json": s_world.build_recall(recall_names()),
        "command.json": s_world.build_command(),
    }
    files["scene_aya.json"] = s_aya.build_scenes()
    files["scene_yuiko.json"] = s_yuiko.build_scenes()
    files["scene_shizuka.json"] = s_shizuka.build_scenes()
    files["scene_others.json"] = s_scenes.build_others()
    vlib.finish_tw(update_cache)
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        vlib.write_json(os.path.join(out, name), data)
    print("wrote %d files to %s" % (len(files), out))


if __name__ == "__main__":
    main()
