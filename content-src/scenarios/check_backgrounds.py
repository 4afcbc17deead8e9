#!/usr/bin/python3
"""Checks that every background a script shows fits the place, hour and weather of its scene.

    /usr/bin/python3 content-src/scenarios/check_backgrounds.py [--write] [SCENARIO_DIR]

BACKGROUNDS.md (beside this file) says for every background picture which place it shows, at
what time of day and in what weather, and lists every `bg` command of the scripts with what the
check found there. Two things decide what a scene needs:

- the time of day and the weather the scene can be played at: followed through the scripts from
  the map's locations (whose conditions say at what time and weather they show), through jumps,
  branches, choices and loads, narrowed by every time-of-day and rain test on the way and reset
  by every command that changes the time;
- the scene's own words: the first line of narration after the `bg` (English text) names the
  hour ("morning", "dusk", "night" ...) and the place ("the harbour", "Shiomi Books" ...) in its
  first sentence, the weather ("rain drumming", "drizzly", "under one umbrella" ...) anywhere in it. When it names an hour, that hour is the scene's (a
  story can move on to the night); otherwise every hour the scene can be played at must fit.

An error for each picture whose place, hour or weather differs. Known misreadings of the words (a
line describing a drawing of the harbour while the scene is in the clinic) are listed in
BACKGROUNDS.md under "Readings set aside" with the words they set aside; an entry that no longer
matches anything is an error too. --write rewrites the "Uses" table of BACKGROUNDS.md; without it
a table that differs from what the scripts hold is an error.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "BACKGROUNDS.md")
TIMES = ("morning", "afternoon", "evening")
ALL_TIMES = frozenset(TIMES)
ANY_RAIN = frozenset((True, False))

# picture time -> the map hours it may be shown at
PICTURE_TIMES = {
    "morning": {"morning"}, "afternoon": {"afternoon"}, "day": {"morning", "afternoon"},
    "evening": {"evening"}, "night": {"evening"}, "any": set(TIMES),
}
# hour named by the words -> picture times that show it
WORD_TIMES = {
    "morning": {"morning", "day", "any"},
    "afternoon": {"afternoon", "day", "any"},
    "evening": {"evening", "night", "any"},
    "night": {"night", "any"},
}
TIME_WORDS = [
    ("night", r"\b(night|midnight|moonlight|after dark|dark already|tonight)\b"),
    ("evening", r"\b(evening|dusk|sunset|twilight|nightfall)\b"),
    ("afternoon", r"\b(afternoon|midday|noon|lunch(time)?|later that day)\b"),
    ("morning", r"\b(morning|dawn|sunrise|daybreak)\b"),
]
# words that name a time without saying it is that time now
NOT_NOW = r"\b(night's sleep|since the night before|before dawn|the night before the|last night|that morning's|tomorrow)\b"
RAIN_NOW = (r"\b(drizzl\w*|downpour|pouring|rainy (morning|afternoon|evening|day|night)|"
            r"rain (had been|was|ran|running|drumming|rattling|on the|against|had set in|fell|falling)|"
            r"wind-driven rain|in the rain|raindrops|under (one|an|the|her|my) umbrella)\b")
RAIN_OVER = r"\b(rain (had )?(just )?(stopped|eased|over)|after the rain|rainy season (was|is) over|break in the rain)"
PLACE_WORDS = {
    "gym": r"\bgym\b",
    "beach": r"\b(beach|shore|water's edge|the sand)\b",
    "harbor": r"\b(harbour|pier|quay|warehouse)\b(?! office)",
    "office": r"\bharbour office\b",
    "bookshop": r"\b(bookshop|shiomi books)\b",
    "cafe": r"\b(café|cafe)\b",
    "clinic": r"\b(clinic|waiting room)\b",
    "shrine": r"\b(shrine|torii)\b",
    "station": r"\b(station|platform)\b",
    "home": r"\b(my room|the cottage|my new home)\b",
    "shop": r"\b(kume's|general store)\b",
    "town": r"\b(hill road|shopping street|the slope|the street)\b",
}


# ------------------------------------------------------------------ the table

def read_table(path=TABLE):
    """(pictures {name: (place, time, weather)}, set-asides [(script, label, picture, words)], text)."""
    text = open(path, encoding="utf-8").read()
    pictures, asides = {}, []
    section = None
    for line in text.splitlines():
        if line.startswith("## "):
            section = line[3:].strip().lower()
            continue
        if not line.startswith("| `"):
            continue
        cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
        if section == "pictures":
            name, place, time, weather = cells[:4]
            if time not in PICTURE_TIMES or weather not in ("clear", "rain", "any"):
                raise SystemExit("BACKGROUNDS.md: bad time or weather for %s: %r %r" % (name, time, weather))
            pictures[name] = (place, time, weather)
        elif section == "readings set aside":
            asides.append(tuple(cells[:4]))
    return pictures, asides, text


def uses_table(rows):
    out = ["| Script | Label | Picture | Place | Time | Hours it can be played | Weather | The words say |",
           "|---|---|---|---|---|---|---|---|"]
    for r in rows:
        out.append("| %s | %s | `%s` | %s | %s | %s | %s | %s |" % r)
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ following the scripts

# A world is what the check knows of the game's state at a command: (time of day, rain flag,
# values of the tracked flags and strings). Unknown values are None. The map is one more place
# worlds reach: every show_map sends its worlds there, and every location passes on those its
# conditions allow (saves are made on the map, so loading one lands there too).
TRACKED_FLAGS = ("rain", "opening_done", "opening_2_done")
# What the sky shows now, when a scene stops or starts the falling rain itself (the rain stops in
# the evening of a rainy day); None: as the day's rain flag says. The map forgets it.
SHOWER = "(shower)"


def _world(time, flags=(), strings=()):
    return (time, tuple(sorted(flags)), tuple(sorted(strings)))


def _get(items, name):
    return dict(items).get(name)


def _set(items, name, value):
    d = dict(items)
    d[name] = value
    return tuple(sorted(d.items()))


def allows(world, cond):
    """The world after a condition holds in it, or None when the condition cannot hold there."""
    time, flags, strings = world
    kind = cond.get("type")
    if kind == "time_of_day":
        v = cond.get("str_value")
        if (time == v) == (cond.get("operator") == "!="):
            return None
        return world
    if kind == "flag" and cond.get("name") in TRACKED_FLAGS:
        want = bool(cond.get("bool_value", True))
        have = _get(flags, cond["name"])
        if have is None:
            return (time, _set(flags, cond["name"], want), strings)
        return world if have == want else None
    if kind == "string" and cond.get("operator", "==") == "==":
        have = _get(strings, cond.get("name"))
        if have is None:
            return (time, flags, _set(strings, cond["name"], cond.get("str_value")))
        return world if have == cond.get("str_value") else None
    return world


def narrow(conditions, worlds):
    out = set()
    for w in worlds:
        for cond in conditions:
            w = allows(w, cond)
            if w is None:
                break
        if w is not None:
            out.add(w)
    return frozenset(out)


class Flow:
    """Which worlds reach each command of each script."""

    MAP = ("(map)", 0)

    def __init__(self, scripts, locations):
        self.scripts = scripts
        self.locations = locations
        self.labels = {f: {c["name"]: i for i, c in enumerate(cmds) if c.get("command") == "label"}
                       for f, cmds in scripts.items()}
        self.seen = {}  # (file, index) -> worlds
        self.work = []

    def reach(self, f, i, worlds):
        if (f not in self.scripts and (f, i) != self.MAP) or i is None or not worlds:
            return
        old = self.seen.get((f, i), frozenset())
        if worlds <= old:
            return
        self.seen[(f, i)] = old | worlds
        self.work.append((f, i))

    def label(self, f, name):
        return self.labels.get(f, {}).get(name)

    def run(self):
        while self.work:
            f, i = self.work.pop()
            worlds = self.seen[(f, i)]
            if (f, i) == self.MAP:
                for loc in self.locations:
                    dest = loc["destination"]
                    target = loc.get("target")
                    self.reach(dest, self.label(dest, target) if target else 0, narrow(loc.get("conditions", []), worlds))
            else:
                self.step(f, i, self.scripts[f][i], worlds)

    def step(self, f, i, c, worlds):
        kind = c.get("command")
        nxt = i + 1 if i + 1 < len(self.scripts[f]) else None

        def go(target, w=worlds):
            self.reach(f, self.label(f, target) if target else nxt, w)

        def each(fn):
            return frozenset(fn(w) for w in worlds)

        if kind == "jump":
            go(c["target"])
        elif kind == "if_time_of_day":
            cond = {"type": "time_of_day", "str_value": c.get("str_value")}
            go(c.get("true_target"), narrow([cond], worlds))
            go(c.get("false_target"), narrow([dict(cond, operator="!=")], worlds))
        elif kind == "if_flag":
            cond = {"type": "flag", "name": c.get("name"), "bool_value": c.get("bool_value", True)}
            go(c.get("true_target"), narrow([cond], worlds))
            go(c.get("false_target"), narrow([dict(cond, bool_value=not cond["bool_value"])], worlds)
               if c.get("name") in TRACKED_FLAGS else worlds)
        elif kind == "if_flags":
            conds = c.get("conditions", [])
            go(c.get("true_target"), narrow(conds, worlds))
            if len(conds) == 1 and conds[0].get("type") in ("time_of_day", "string", "flag"):
                inverse = dict(conds[0])
                if inverse["type"] == "flag":
                    inverse["bool_value"] = not inverse.get("bool_value", True)
                    no = narrow([inverse], worlds) if inverse.get("name") in TRACKED_FLAGS else worlds
                elif inverse["type"] == "time_of_day":
                    inverse["operator"] = "==" if inverse.get("operator") == "!=" else "!="
                    no = narrow([inverse], worlds)
                else:
                    no = frozenset(w for w in worlds if _get(w[2], inverse.get("name")) != inverse.get("str_value"))
                go(c.get("false_target"), no)
            else:
                go(c.get("false_target"))
        elif kind.startswith("if_"):
            go(c.get("true_target"))
            go(c.get("false_target"))
        elif kind == "show_choices":
            for ch in c.get("choices", []):
                w = narrow(ch.get("conditions", []), worlds)
                dest = ch.get("destination")
                if dest:
                    self.reach(dest, self.label(dest, ch.get("target")) if ch.get("target") else 0, w)
                else:
                    go(ch.get("target"), w)
        elif kind == "load_scenario":
            dest = c.get("file")
            self.reach(dest, self.label(dest, c["label"]) if c.get("label") else 0, worlds)
        elif kind == "show_map":
            self.reach(*self.MAP, each(lambda w: (w[0], _set(w[1], SHOWER, None), w[2])))
        elif kind == "change_scene":
            pass
        elif kind == "set_time_of_day":
            self.reach(f, nxt, each(lambda w: (c["time_of_day"],) + w[1:]))
        elif kind == "advance_time":
            steps = c.get("amount", 1) if c.get("amount", 1) > 0 else 1
            self.reach(f, nxt, each(lambda w: (TIMES[((TIMES.index(w[0]) if w[0] in TIMES else 0) + steps) % 3],) + w[1:]))
        elif kind == "set_flag" and c.get("name") in TRACKED_FLAGS:
            flags = lambda w: _set(_set(w[1], c["name"], bool(c.get("bool_value"))), SHOWER, None)
            self.reach(f, nxt, each(lambda w: (w[0], flags(w), w[2])))
        elif kind in ("start_rain", "stop_rain"):
            self.reach(f, nxt, each(lambda w: (w[0], _set(w[1], SHOWER, kind == "start_rain"), w[2])))
        elif kind == "set_string":
            self.reach(f, nxt, each(lambda w: (w[0], w[1], _set(w[2], c["name"], c.get("str_value")))))
        else:
            self.reach(f, nxt, worlds)


def new_game():
    """The worlds of a new game: morning, no flags (the title's new game)."""
    return frozenset({_world("morning", [(n, False) for n in TRACKED_FLAGS] + [(SHOWER, None)])})


# ------------------------------------------------------------------ reading the words

def first_narration(cmds, i, labels):
    """The English text of the first narration line after command i (following jumps), before the
    next bg."""
    k, steps = i + 1, 0
    while k < len(cmds) and steps < 24:
        c = cmds[k]
        steps += 1
        kind = c.get("command")
        if kind == "bg":
            return ""
        if kind == "jump":
            k = labels.get(c["target"], len(cmds))
            continue
        if kind == "text" and not c.get("face_image"):
            text = c["message"]["en"]
            if ":" in text.split("“")[0] and "“" in text:  # a named speaker ("Chief Tobita: “...”")
                k += 1
                continue
            if not text.startswith(("“", "‘", "(")):  # not words spoken, read or thought
                return text
        k += 1
    return ""


def first_sentence(text):
    text = re.sub(r"\{[^}]*\}", "", text)
    m = re.match(r"(.+?[.!?])(\s|$)", text, re.S)
    return (m.group(1) if m else text).strip()


def words_say(sentence, line=None):
    """(hour, rain, places) that a first sentence names; rain is read from the whole line."""
    s = sentence.lower()
    whole = (line or sentence).lower()
    s_now = re.sub(NOT_NOW, " ", s)
    hour = next((h for h, rx in TIME_WORDS if re.search(rx, s_now)), None)
    rain = bool(re.search(RAIN_NOW, whole)) and not re.search(RAIN_OVER, whole)
    places = {p for p, rx in PLACE_WORDS.items() if re.search(rx, s)}
    if "office" in places:
        places.discard("harbor")
    return hour, rain, places


# ------------------------------------------------------------------ the check

def label_of(cmds, i):
    for k in range(i, -1, -1):
        if cmds[k].get("command") == "label":
            return cmds[k]["name"]
    return "(start)"


def check(folder, write=False):
    pictures, asides, text = read_table()
    scripts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json") and name != "command.json":
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                scripts[name] = json.load(f)
    flow = Flow({k: v for k, v in scripts.items() if isinstance(v, list)},
                scripts.get("map.json", {}).get("locations", []))
    flow.reach("opening.json", 0, new_game())
    flow.run()

    errors, rows, used_asides = [], [], set()
    for f, cmds in flow.scripts.items():
        for i, c in enumerate(cmds):
            if c.get("command") != "bg":
                continue
            pic = c["image"]
            lbl = label_of(cmds, i)
            where = "%s:%d (%s) %s" % (f, i, lbl, pic)
            if pic not in pictures:
                errors.append("%s: not in the Pictures table of BACKGROUNDS.md" % where)
                continue
            place, ptime, pweather = pictures[pic]
            worlds = flow.seen.get((f, i), frozenset())
            times = {w[0] for w in worlds}
            rain = {_get(w[1], "rain") if _get(w[1], SHOWER) is None else _get(w[1], SHOWER) for w in worlds}
            line = first_narration(cmds, i, flow.labels[f])
            sentence = first_sentence(line)
            hour, rain_words, places = words_say(sentence, re.sub(r"\{[^}]*\}", "", line))
            aside = next((a for a in asides if a[0] == f and a[1] in (lbl, "*") and a[2] == pic
                          and a[3].lower() in sentence.lower()), None)
            if aside:
                used_asides.add(aside)
                hour, rain_words, places = None, False, set()
            said = []
            if place != "none" and places and place not in places:
                errors.append("%s shows the %s, the words say %s: %s" % (where, place, "/".join(sorted(places)), sentence))
            if places:
                said.append("/".join(sorted(places)))
            if hour:
                said.append(hour)
                if ptime not in WORD_TIMES[hour]:
                    errors.append("%s is a %s picture, the words say %s: %s" % (where, ptime, hour, sentence))
            elif not times:
                if f not in ("finale.json",) and not f.startswith("scene_"):
                    errors.append("%s: no way from the map reaches it" % where)
            else:
                wrong = sorted(set(times) - PICTURE_TIMES[ptime], key=TIMES.index)
                if wrong:
                    errors.append("%s is a %s picture but the scene can be played in the %s"
                                  % (where, ptime, " and ".join(wrong)))
            if rain_words:
                said.append("rain")
            if pweather == "clear" and (rain_words or rain == {True}):
                errors.append("%s shows clear weather, but it rains here: %s" % (where, line or "the rain flag"))
            if pweather == "rain" and rain == {False} and not rain_words:
                errors.append("%s shows rain on a dry day" % where)
            hours = "/".join(t for t in TIMES if t in times) if times else "(inside another scene)"
            weather = "rain" if rain == {True} else "dry" if rain == {False} else "either"
            rows.append((f, lbl, pic, place, "%s, %s" % (ptime, pweather), hours, weather, ", ".join(said) or "-"))
    for a in asides:
        if a not in used_asides:
            errors.append("BACKGROUNDS.md sets aside words that no longer appear: %s" % (a,))
    for name in sorted(set(pictures) - {r[2] for r in rows}):
        errors.append("BACKGROUNDS.md lists %s, which no script shows" % name)

    table = uses_table(rows)
    start = text.index("## Uses")
    body_start = text.index("\n| Script", start) + 1  # the table of the uses runs to the next heading
    end = text.find("\n## ", body_start)
    end = len(text) if end < 0 else end + 1
    new_text = text[:body_start] + table + ("\n" if end < len(text) else "") + text[end:]
    if new_text != text:
        if write:
            with open(TABLE, "w", encoding="utf-8") as f:
                f.write(new_text)
        else:
            errors.append("the Uses table of BACKGROUNDS.md is out of date (run check_backgrounds.py --write)")
    return errors, len(rows)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    folder = args[0] if args else os.path.join(HERE, "..", "..", "content", "scenarios")
    errors, n = check(os.path.normpath(folder), "--write" in sys.argv)
    for e in errors:
        print("error: " + e)
    print("%d backgrounds shown, %d errors" % (n, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
