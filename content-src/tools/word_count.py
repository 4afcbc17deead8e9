#!/usr/bin/python3
"""Counts the words of the story scripts, per route and language.

    /usr/bin/python3 content-src/tools/word_count.py [--min-english N] [SCENARIO_DIR]

SCENARIO_DIR defaults to content/scenarios of this repository. Counted are the
messages of `text` commands and the texts of `show_choices` choices, wherever
they stand in a file. The rich-text tags ({page}, {wait:N}, {size:N}...{/size})
and the placeholders ({aya_name}, {money}, ...; the list in
scenarios/vocabulary.json) are removed first. English counts words: runs of
non-space characters holding a letter or digit. Japanese and Chinese count
characters: letters and digits, so punctuation, symbols and spaces are left out.

Prints a Markdown table, one row per route and a total row. With
--min-english N the exit status is 1 when the English total is below N.
Exit status 2 when a script cannot be read.
"""

import argparse
import json
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
VOCABULARY = os.path.join(ROOT, "content-src", "scenarios", "vocabulary.json")

LANGS = ("ja", "en", "zh-CN", "zh-TW")
UNITS = {"ja": "characters", "en": "words", "zh-CN": "characters", "zh-TW": "characters"}
ROUTES = ("aya", "yuiko", "shizuka", "opening", "home", "shop", "finale", "others")
FILE_ROUTES = {
    "aya.json": "aya",
    "scene_aya.json": "aya",
    "yuiko.json": "yuiko",
    "scene_yuiko.json": "yuiko",
    "shizuka.json": "shizuka",
    "scene_shizuka.json": "shizuka",
    "opening.json": "opening",
    "jitaku.json": "home",
    "shop.json": "shop",
    "finale.json": "finale",
    "scene_others.json": "finale",
}

TAGS = re.compile(r"\{page\}|\{wait:[0-9.]+\}")
# A size span starts and ends a line of its own, so its tags separate words.
SIZE_TAGS = re.compile(r"\{size:[0-9.]+\}|\{/size\}")


def route_of(file_name):
    return FILE_ROUTES.get(file_name, "others")


def load_placeholders(path):
    with open(path, encoding="utf-8") as f:
        names = json.load(f)["placeholders"]
    return re.compile("|".join(re.escape("{%s}" % n) for n in sorted(names)))


def clean(text, placeholders):
    text = TAGS.sub("", text)
    text = SIZE_TAGS.sub("\n", text)
    return placeholders.sub("", text)


def count(lang, text):
    if lang == "en":
        return sum(1 for w in text.split() if any(ch.isalnum() for ch in w))
    return sum(1 for ch in text if unicodedata.category(ch)[0] in "LN")


def texts_of(node):
    """Every LocalizedString of a text message or a choice below node, in file order."""
    if isinstance(node, list):
        for item in node:
            yield from texts_of(item)
    elif isinstance(node, dict):
        if node.get("command") == "text" and "message" in node:
            yield "message", node["message"]
        if node.get("command") == "show_choices" and isinstance(node.get("choices"), list):
            for c in node["choices"]:
                if isinstance(c, dict) and "text" in c:
                    yield "choice", c["text"]
        for value in node.values():
            if isinstance(value, (list, dict)):
                yield from texts_of(value)


def localized(value):
    """A LocalizedString as a dictionary; a plain string stands for the ja text."""
    if isinstance(value, str):
        return {"ja": value}
    if isinstance(value, dict):
        return {k: v for k, v in value.items() if isinstance(v, str)}
    return {}


def tally(folder, placeholders):
    table = {r: {"messages": 0, "choices": 0, **{lang: 0 for lang in LANGS}} for r in ROUTES}
    names = sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    if not names:
        raise SystemExit("word_count.py: no scripts (*.json) in %s" % folder)
    for name in names:
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print("word_count.py: %s: %s" % (path, e), file=sys.stderr)
            sys.exit(2)
        row = table[route_of(name)]
        for kind, value in texts_of(data):
            row["messages" if kind == "message" else "choices"] += 1
            for lang, text in localized(value).items():
                if lang in row:
                    row[lang] += count(lang, clean(text, placeholders))
    total = {k: sum(table[r][k] for r in ROUTES) for k in table[ROUTES[0]]}
    return table, total


def print_table(table, total):
    heads = ["Route", "Messages", "Choices"] + ["%s (%s)" % (lang, UNITS[lang]) for lang in LANGS]
    print("| " + " | ".join(heads) + " |")
    print("|---" + "|---:" * (len(heads) - 1) + "|")
    keys = ["messages", "choices"] + list(LANGS)
    for name, row in [(r, table[r]) for r in ROUTES] + [("total", total)]:
        print("| " + " | ".join([name] + [str(row[k]) for k in keys]) + " |")


def main():
    ap = argparse.ArgumentParser(description="Words per route and language of the story scripts.")
    ap.add_argument("folder", nargs="?", default=os.path.join(ROOT, "content", "scenarios"),
                    help="the scripts (default: content/scenarios)")
    ap.add_argument("--min-english", type=int, metavar="N",
                    help="exit with status 1 when the English total is below N")
    ap.add_argument("--vocabulary", default=VOCABULARY, help="the placeholder list (vocabulary.json)")
    args = ap.parse_args()
    if args.min_english is not None and args.min_english < 0:
        ap.error("--min-english takes a number of words, 0 or more")
    if not os.path.isdir(args.folder):
        print("word_count.py: %s is not a folder" % args.folder, file=sys.stderr)
        return 2
    try:
        placeholders = load_placeholders(args.vocabulary)
    except (OSError, ValueError, KeyError) as e:
        print("word_count.py: %s: %s" % (args.vocabulary, e), file=sys.stderr)
        return 2
    table, total = tally(args.folder, placeholders)
    print_table(table, total)
    if args.min_english is not None and total["en"] < args.min_english:
        print("word_count.py: %d English words, fewer than %d" % (total["en"], args.min_english),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
