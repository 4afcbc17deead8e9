#!/usr/bin/python3
"""Writes every script of content/scenarios/ from the story sources in this folder.

    /usr/bin/python3 content-src/scenarios/build_scripts.py [OUTPUT_DIR]

OUTPUT_DIR defaults to content/scenarios of this repository.  The zh-TW texts
come from zh_tw_cache.json (OpenCC s2twp is needed only for new zh-CN texts).
Afterwards run check_scripts.py.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import vlib  # noqa: E402
import s_opening, s_jitaku, s_shop, s_aya, s_yuiko, s_shizuka, s_scenes, s_world  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "scenarios")
    out = os.path.normpath(out)
    files = {
        "opening.json": s_opening.build(),
        "jitaku.json": s_jitaku.build(),
        "shop.json": s_shop.build(),
        "aya.json": s_aya.build(),
        "yuiko.json": s_yuiko.build(),
        "shizuka.json": s_shizuka.build(),
        "map.json": s_world.build_map(),
        "recall_scenes.json": s_world.build_recall(),
        "command.json": s_world.build_command(),
    }
    for name, fn in s_scenes.SCENE_FILES.items():
        files[name] = fn()
    vlib.finish_tw()
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        vlib.write_json(os.path.join(out, name), data)
    print("wrote %d files to %s" % (len(files), out))


if __name__ == "__main__":
    main()
