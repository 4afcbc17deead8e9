#!/usr/bin/python3
"""Checks the story scripts in content/scenarios/.

    /usr/bin/python3 content-src/scenarios/check_scripts.py [--tree] [SCENARIO_DIR]

--tree also warns about every name that the content tree beside SCENARIO_DIR
does not hold yet (pictures, sounds, sprite sheets are made by other scripts).

Checks, with file and command index in every message:
- every file parses as JSON under the game's strict reading rules: the right
  top-level shape, known lower-case keys, integers written as integers,
  doubles as numbers, booleans as booleans, strings as strings, and every
  LocalizedString an object holding all four languages (non-empty except in
  command.json, whose values are deliberately blank);
- every jump / true_target / false_target / choice target names a label of the
  same file, every show_map / load_scenario / destination file exists, every
  load_scenario label, map target and recall start_target exists in its file;
- map.json: 13 locations on the grid, positions shared only by locations whose
  conditions provably exclude each other, condition types the map knows;
- shop, choice and recall conditions use types their evaluator tests;
- animation scenes have the fixed shape and consistent set references;
- every picture, sound, sprite layer, lettering folder and lettering weight
  name is in the shared list or in NAMES.md;
- flags that are tested are set somewhere (warning), recall flags are set by
  the story, messages fit the four-line message window (estimate, warning);
- every background fits the place, hour and weather of its scene
  (check_backgrounds.py, with the table BACKGROUNDS.md);
- no piece of music starts in more than a quarter of the places music starts,
  and each heroine's theme plays at least three times in her route.
Exit status 1 when an error was found.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LANGS = ("ja", "en", "zh-CN", "zh-TW")

SHARED_NAMES = set("""
bg_town_morning bg_town_afternoon bg_town_evening bg_home_morning bg_home_afternoon bg_home_evening
bg_bookshop bg_bookshop_rain bg_gym bg_clinic bg_harbor bg_harbor_office bg_beach bg_beach_evening
bg_station bg_shop bg_cafe bg_hill_shrine bg_black
face_shizuka_normal face_shizuka_smile face_shizuka_surprised face_aya_normal face_aya_smile
face_aya_surprised face_yuiko_normal face_yuiko_smile face_yuiko_shy
char_shizuka char_aya char_yuiko
bgm_town bgm_home bgm_event bgm_gentle amb_rain amb_sea
decision cancel parts1_switch_on se_door se_footstep se_note se_page se_coin se_sparkle se_bell
aya_dance/body aya_dance/arms aya_dance/ribbon aya_dance/sparkle
yuiko_sketch/body yuiko_sketch/pencil yuiko_sketch/glasses yuiko_sketch/notes
shizuka_books/body shizuka_books/book shizuka_books/umbrella shizuka_books/rain_drops
others_harbor/sea others_harbor/gulls others_harbor/boat
others_harbor/sea_night aya_dance/footprints
aya_warmup/body aya_warmup/arms aya_warmup/radio aya_mat/body aya_mat/arms aya_mat/mats
aya_pair/body aya_pair/arms aya_pair/hand aya_pair/letter aya_class/body aya_class/arms aya_class/shoes
aya_rehearsal/body aya_rehearsal/arms aya_rehearsal/ribbon aya_rehearsal/lanterns
yuiko_seated/body yuiko_seated/step yuiko_seated/stool yuiko_seated/pencil yuiko_seated/glasses
yuiko_seated/body_low yuiko_seated/idle yuiko_seated/glasses_low
yuiko_desk/body yuiko_desk/desk yuiko_desk/sheet yuiko_desk/colours yuiko_desk/book yuiko_desk/hands
yuiko_desk/glasses yuiko_show/body yuiko_show/book yuiko_show/glasses
shizuka_letter/lamp shizuka_letter/body shizuka_letter/sheet shizuka_bookmark/beam shizuka_bookmark/body
shizuka_bookmark/glass shizuka_hide/body shizuka_hide/book shizuka_hide/letter shizuka_card/body
shizuka_card/card
kakimoji/step kakimoji/sketch kakimoji/rain kakimoji/sparkle
""".split())
SOUNDS = {n for n in SHARED_NAMES if n.startswith(("bgm_", "amb_", "se_"))} | {"decision", "cancel", "parts1_switch_on"}
FACES = {n for n in SHARED_NAMES if n.startswith("face_")}
STANDING = {"char_%s%s" % (h, pose) for h in ("aya", "yuiko", "shizuka") for pose in ("", "_pose2")} | {"char_yuiko_noglasses"}
BGS = {n for n in SHARED_NAMES if n.startswith("bg_")}

# ------------------------------------------------------------------ record schemas
# type codes: s string, i integer, d double (any number), b bool, L LocalizedString,
# [i list of integers, {d dictionary string -> number, or a nested schema name / list of one

SCHEMAS = {
    "command": {
        "command": "s", "animations": ["info"], "animation_sets": ["set"], "animation_groups": ["group"],
        "id": "s", "image": "s", "x": "i", "y": "i", "layer": "i", "scale": "d", "message": "L",
        "scene": "s", "file": "s", "state": "s", "duration": "d", "color": "s", "loop": "b",
        "volume": "d", "set_id": "i", "destination": "s", "label": "s", "face_image": "s",
        "choices": ["choice"], "conditions": ["cond"], "name": "s", "target": "s", "last_name": "s",
        "first_name": "s", "amount": "i", "operator": "s", "value": "i", "character": "s",
        "skill": "s", "true_target": "s", "false_target": "s", "bool_value": "b", "str_value": "s",
        "delta": "i", "time_of_day": "s", "mode": "s", "items": ["item"],
    },
    "cond": {"type": "s", "character": "s", "skill": "s", "name": "s", "operator": "s", "value": "i",
             "str_value": "s", "bool_value": "b"},
    "choice": {"text": "L", "destination": "s", "target": "s", "conditions": ["cond"]},
    "item": {"id": "s", "name": "L", "description": "L", "price": "i", "conditions": ["cond"],
             "effects": ["effect"]},
    "effect": {"type": "s", "name": "s", "amount": "i", "int_value": "i", "bool_value": "b",
               "str_value": "s", "target": "s", "file": "s"},
    "recall": {"id": "s", "name": "L", "file": "s", "start_target": "s", "conditions": ["cond"]},
    "group": {"group_id": "i", "sets": ["set"]},
    "set": {"set_id": "i", "animations": ["info"], "composed_of": ["comp"], "se_triggers": ["se"],
            "image_triggers": ["img"], "x": "i", "y": "i", "zoom_focus_x": "i", "zoom_focus_y": "i"},
    "info": {"name": "s", "switch": "[i", "play_on_start": "b", "x": "i", "y": "i", "no_zoom": "b",
             "zoom_x": "i", "zoom_y": "i"},
    "comp": {"set_id": "i", "loop_count": "i"},
    "se": {"frame": "i", "se": "s", "volume": "d", "switch": "[i"},
    "img": {"start_frame": "i", "end_frame": "i", "folder": "s", "x": "i", "y": "i", "switch": "[i",
            "probability": "d", "weights": "{d"},
    "map": {"background_image": "s", "conditional_backgrounds": ["cbg"], "locations": ["loc"],
            "fade_in_on_start": "b", "fade_out_on_exit": "b", "fade_color": "s", "fade_duration": "d",
            "labeled_maps": ["lmap"]},
    "lmap": {"label": "s", "background_image": "s", "conditional_backgrounds": ["cbg"], "locations": ["loc"],
             "fade_in_on_start": "b", "fade_out_on_exit": "b", "fade_color": "s", "fade_duration": "d"},
    "loc": {"image": "s", "x": "i", "y": "i", "label": "s", "destination": "s", "target": "s",
            "conditions": ["cond"]},
    "cbg": {"image": "s", "conditions": ["cond"]},
}

# The words the game knows, shared with the game's own code (src/game/types/vocabulary.h).
with open(os.path.join(HERE, "vocabulary.json"), encoding="utf-8") as _f:
    VOCABULARY = json.load(_f)
COMMANDS = set(VOCABULARY["commands"])
CONDITIONAL = set(VOCABULARY["branch_commands"])
COMPARING = set(VOCABULARY["comparison_commands"])
SOUND_COMMANDS = set(VOCABULARY["sound_commands"])
NUMERIC_CONDS = set(VOCABULARY["numeric_condition_types"])
OPERATORS = set(VOCABULARY["operators"])
TIMES = set(VOCABULARY["times_of_day"])
CHARS = set(VOCABULARY["heroines"])
SKILLS = set(VOCABULARY["skills"])
EFFECTS = set(VOCABULARY["shop_effect_types"])
# condition types each evaluator really tests (others are always true / always false there)
_KNOWN = VOCABULARY["condition_types_known"]
COND_TYPES = {
    "choice": set(_KNOWN["processor"]),
    "if_flags": set(_KNOWN["processor"]),
    "shop": set(_KNOWN["story_scene"]),
    "recall": set(_KNOWN["story_scene"]),
    "map": set(_KNOWN["map"]),
}

SCRIPT_FILES = ["opening.json", "jitaku.json", "shop.json", "aya.json", "yuiko.json", "shizuka.json",
                "finale.json", "scene_aya.json", "scene_yuiko.json", "scene_shizuka.json", "scene_others.json", "command.json"]
GRID_X = (24, 248, 472)
GRID_Y = (16, 141, 266)


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.errors = []
        self.warnings = []
        self.scripts = {}
        self.labels = {}
        self.flags_set = set()
        self.flags_tested = {}
        self.names_used = []  # (kind, name, where)
        self.extra_names = self.read_names_md()

    def err(self, where, msg):
        self.errors.append("%s: %s" % (where, msg))

    def warn(self, where, msg):
        self.warnings.append("%s: %s" % (where, msg))

    def read_names_md(self):
        path = os.path.join(HERE, "NAMES.md")
        try:
            text = open(path, encoding="utf-8").read()
        except OSError:
            self.warn("NAMES.md", "not found")
            return set()
        return set(re.findall(r"`([A-Za-z0-9_/.-]+)`", text))

    # ---------------------------------------------------------- strict reading
    def check_value(self, where, code, value, blank_ok):
        if value is None:
            return
        if isinstance(code, list):
            if not isinstance(value, list):
                self.err(where, "must be a list")
                return
            for i, v in enumerate(value):
                self.check_record(v, code[0], "%s[%d]" % (where, i), blank_ok)
            return
        if code == "s":
            ok = isinstance(value, str)
        elif code == "i":
            ok = isinstance(value, int) and not isinstance(value, bool)
        elif code == "d":
            ok = isinstance(value, (int, float)) and not isinstance(value, bool)
        elif code == "b":
            ok = isinstance(value, bool)
        elif code == "[i":
            ok = isinstance(value, list) and all(isinstance(v, int) and not isinstance(v, bool) for v in value)
        elif code == "{d":
            ok = isinstance(value, dict) and all(isinstance(v, (int, float)) and not isinstance(v, bool)
                                                 for v in value.values())
        elif code == "L":
            self.check_loc(where, value, blank_ok)
            return
        else:
            raise ValueError(code)
        if not ok:
            self.err(where, "wrong JSON type for this key: %r" % (value,))

    def check_loc(self, where, value, blank_ok):
        if isinstance(value, str):
            self.err(where, "LocalizedString given as a plain string (only ja)")
            return
        if not isinstance(value, dict) or not all(isinstance(v, str) for v in value.values()):
            self.err(where, "LocalizedString must be an object of strings")
            return
        for lang in LANGS:
            if lang not in value:
                self.err(where, "LocalizedString lacks %s" % lang)
            elif not value[lang].strip() and not blank_ok:
                self.err(where, "LocalizedString has an empty %s text" % lang)
        for k in value:
            if k not in LANGS:
                self.warn(where, "unknown language %r" % k)

    def check_record(self, rec, schema, where, blank_ok=False):
        if not isinstance(rec, dict):
            self.err(where, "must be an object")
            return
        fields = SCHEMAS[schema]
        for k, v in rec.items():
            if k != k.lower():
                self.err(where, "key %r is not lower-case" % k)
            if k.lower() not in fields:
                self.warn(where, "key %r is not read by the game" % k)
                continue
            self.check_value("%s.%s" % (where, k), fields[k.lower()], v, blank_ok)

    # ---------------------------------------------------------- loading
    def load_json(self, name):
        path = os.path.join(self.folder, name)
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            self.err(name, "file missing")
        except json.JSONDecodeError as e:
            self.err(name, "not valid JSON: %s" % e)
        return None

    def load_scripts(self):
        for name in SCRIPT_FILES:
            data = self.load_json(name)
            if data is None:
                continue
            if not isinstance(data, list):
                self.err(name, "must be a JSON array")
                continue
            blank = name == "command.json"
            for i, cmd in enumerate(data):
                self.check_record(cmd, "command", "%s#%d" % (name, i), blank)
            self.scripts[name] = data
            labels = {}
            for i, cmd in enumerate(data):
                if isinstance(cmd, dict) and cmd.get("command") == "label":
                    if cmd.get("name", "") in labels and not blank:
                        self.err("%s#%d" % (name, i), "label %r defined twice" % cmd.get("name"))
                    labels[cmd.get("name", "")] = i
            self.labels[name] = labels

    # ---------------------------------------------------------- names
    def use(self, kind, name, where):
        if name:
            self.names_used.append((kind, name, where))

    def check_names(self):
        known = SHARED_NAMES | self.extra_names
        for kind, name, where in self.names_used:
            if name not in known:
                self.err(where, "%s %r is neither in the shared list nor in NAMES.md" % (kind, name))
            elif kind == "sound" and name not in SOUNDS and name not in self.extra_names:
                self.err(where, "%r is not a sound" % name)
            elif kind == "face" and not name.startswith("face_"):
                self.err(where, "%r is not a face picture" % name)

    # ---------------------------------------------------------- conditions
    def check_conds(self, conds, place, where):
        for j, c in enumerate(conds or []):
            w = "%s.conditions[%d]" % (where, j)
            t = c.get("type", "")
            if t not in COND_TYPES[place]:
                self.err(w, "condition type %r is not tested in a %s" % (t, place))
            if t in NUMERIC_CONDS:
                if c.get("operator") not in OPERATORS:
                    self.err(w, "operator %r is not one of the six" % c.get("operator"))
            if t in ("skill", "max_skill") and c.get("skill") not in SKILLS:
                self.err(w, "unknown skill %r" % c.get("skill"))
            if t in ("progress", "scenario") and c.get("character") not in CHARS:
                self.err(w, "unknown character %r" % c.get("character"))
            if t == "time_of_day":
                if c.get("str_value") not in TIMES:
                    self.err(w, "unknown time of day %r" % c.get("str_value"))
                if c.get("operator", "") not in ("", "==", "!=") or (c.get("operator") == "!=" and place != "map"):
                    self.err(w, "time_of_day operator %r only works as != on the map" % c.get("operator"))
            if t == "flag":
                self.flags_tested.setdefault(c.get("name", ""), w)

    # ---------------------------------------------------------- scripts
    def check_target(self, file, where, label_):
        if label_ and label_ not in self.labels.get(file, {}):
            self.err(where, "label %r is not in %s" % (label_, file))

    def check_file_label(self, where, file, label_):
        if file not in self.labels and file not in ("map.json",):
            if not os.path.exists(os.path.join(self.folder, file)):
                self.err(where, "file %r does not exist" % file)
            return
        if file == "map.json":
            if not os.path.exists(os.path.join(self.folder, file)):
                self.err(where, "map.json does not exist")
            return
        if label_ and label_ not in self.labels[file]:
            self.err(where, "label %r is not in %s" % (label_, file))

    def check_scripts(self):
        for name, cmds in self.scripts.items():
            blank = name == "command.json"
            for i, cmd in enumerate(cmds):
                where = "%s#%d" % (name, i)
                c = cmd.get("command", "")
                if c not in COMMANDS:
                    self.err(where, "unknown command %r" % c)
                    continue
                if blank:
                    continue
                if c == "jump":
                    if not cmd.get("target"):
                        self.err(where, "jump without target")
                    self.check_target(name, where, cmd.get("target"))
                if c in CONDITIONAL:
                    if not cmd.get("true_target") and not cmd.get("false_target"):
                        self.err(where, "conditional command without targets")
                    self.check_target(name, where, cmd.get("true_target"))
                    self.check_target(name, where, cmd.get("false_target"))
                    if c in COMPARING and cmd.get("operator") not in OPERATORS:
                        self.err(where, "operator %r is not one of the six" % cmd.get("operator"))
                    if c in ("if_progress", "if_scenario") and cmd.get("character") not in CHARS:
                        self.err(where, "unknown character %r" % cmd.get("character"))
                    if c == "if_skill" and cmd.get("skill") not in SKILLS:
                        self.err(where, "unknown skill %r" % cmd.get("skill"))
                    if c == "if_time_of_day" and cmd.get("str_value") not in TIMES:
                        self.err(where, "unknown time of day %r" % cmd.get("str_value"))
                    if c == "if_flag":
                        self.flags_tested.setdefault(cmd.get("name", ""), where)
                    if c == "if_flags":
                        self.check_conds(cmd.get("conditions"), "if_flags", where)
                if c == "set_flag" and cmd.get("bool_value") is True:
                    self.flags_set.add(cmd.get("name", ""))
                if c == "show_choices":
                    chs = cmd.get("choices") or []
                    if not chs or len(chs) > 4:
                        self.err(where, "a choice list needs 1 to 4 options (the window shows four lines)")
                    for j, ch in enumerate(chs):
                        w = "%s.choices[%d]" % (where, j)
                        if ch.get("target"):
                            self.check_target(name, w, ch["target"])
                        elif ch.get("destination"):
                            self.check_file_label(w, ch["destination"], "")
                        self.check_conds(ch.get("conditions"), "choice", w)
                        self.check_text(w, ch.get("text"), 640, 2)
                if c in ("show_map", "load_scenario"):
                    if not cmd.get("file"):
                        self.err(where, "%s without file" % c)
                    else:
                        self.check_file_label(where, cmd["file"], cmd.get("label", ""))
                if c == "bg":
                    self.use("background", cmd.get("image"), where)
                    if cmd.get("image") not in BGS and cmd.get("image") not in self.extra_names:
                        self.err(where, "%r is not a background" % cmd.get("image"))
                if c == "text":
                    self.use("face", cmd.get("face_image"), where)
                    width = 672 if not cmd.get("face_image") else 656 - 120
                    self.check_text(where, cmd.get("message"), width, 4)
                if c in SOUND_COMMANDS:
                    self.use("sound", cmd.get("file"), where)
                    if not cmd.get("file"):
                        self.err(where, "%s without file" % c)
                if c == "show_char":
                    self.use("picture", cmd.get("image"), where)
                    self.check_char(name, where, cmd)
                if c == "show_shop":
                    self.check_shop(where, cmd.get("items") or [])
                if c in ("minigame_work", "minigame_kintora", "minigame_massage"):
                    allowed = {"normal", "unlimited", "progress"} if c == "minigame_work" else {"normal", "unlimited"}
                    if cmd.get("mode") not in allowed:
                        self.err(where, "mode %r is not one of %s" % (cmd.get("mode"), sorted(allowed)))
                if c == "start_rain" and cmd.get("state") not in ("light", "heavy"):
                    self.warn(where, "rain intensity %r: only 'heavy' differs" % cmd.get("state"))
                if c == "set_time_of_day" and cmd.get("time_of_day") not in TIMES:
                    self.err(where, "unknown time of day %r" % cmd.get("time_of_day"))
                if c == "fade_out" and not re.fullmatch(r"#?[0-9A-Fa-f]{6}", cmd.get("color", "")):
                    self.err(where, "fade colour %r is not six hex digits" % cmd.get("color"))
                if c in ("fade_in", "fade_out") and cmd.get("target", "scene") not in ("scene", "screen"):
                    self.warn(where, "fade target %r acts as 'scene'" % cmd.get("target"))

    def check_text(self, where, loc, width, max_lines):
        if not isinstance(loc, dict):
            return
        for lang, text in loc.items():
            plain = re.sub(r"\{wait:[0-9.]+\}|\{page\}|\{size:[0-9.]+\}|\{/size\}", "", text)
            plain = (plain.replace("{player_full_name}", "Minato Umino")
                     .replace("{player_first_name}", "Minato").replace("{player_last_name}", "Umino")
                     .replace("{money}", "1234567"))
            plain = re.sub(r"\{(aya|yuiko|shizuka)_(call_)?name\}", "Shizuka", plain)
            plain = re.sub(r"\{[a-z_]+\}", "12", plain)
            lines = 0
            for src in plain.split("\n"):
                w = 0
                lines += 1
                for ch in src:
                    cw = 24 if ord(ch) > 0x2000 else (15 if ch.isupper() else 12.5)
                    if w + cw > width:
                        lines += 1
                        w = 0
                    w += cw
            if lines > max_lines:
                self.warn(where, "%s text may need %d lines (window shows %d)" % (lang, lines, max_lines))

    # ---------------------------------------------------------- characters and animation
    def check_char(self, file, where, cmd):
        groups = cmd.get("animation_groups") or []
        if file == "command.json":
            return
        if not groups:
            if cmd.get("image") not in STANDING:
                self.err(where, "a plain show_char needs a standing picture")
            return
        gids = [g.get("group_id") for g in groups]
        if gids[0] != 1 or sorted(gids) != list(range(1, len(gids) + 1)) or len(gids) > 3:
            self.err(where, "groups must be 1..3, group 1 first: %r" % gids)
        for gi, g in enumerate(groups):
            gw = "%s.animation_groups[%d]" % (where, gi)
            sets = g.get("sets") or []
            ids = {s.get("set_id") for s in sets if s.get("animations")}
            if not sets or not sets[0].get("animations"):
                self.err(gw, "the first set of a group must have layers")
            has_comp = False
            for si, s in enumerate(sets):
                sw = "%s.sets[%d]" % (gw, si)
                for a in s.get("animations") or []:
                    self.use("sprite layer", a.get("name"), sw)
                    if a.get("play_on_start") is not None:
                        self.warn(sw, "play_on_start written")
                    if any(k in a for k in ("x", "y", "zoom_x", "zoom_y")) and not a.get("no_zoom"):
                        self.warn(sw, "layer position on a layer that is not no_zoom")
                if s.get("composed_of"):
                    has_comp = True
                    for p in s["composed_of"]:
                        if p.get("set_id") not in ids:
                            self.err(sw, "composed_of names set %r that has no layers here" % p.get("set_id"))
                        if p.get("loop_count", 0) < 0:
                            self.err(sw, "negative loop count")
                if ("zoom_focus_x" in s) != ("zoom_focus_y" in s):
                    self.err(sw, "zoom focus needs both x and y")
                for t in s.get("se_triggers") or []:
                    self.use("sound", t.get("se"), sw)
                    if not 0 <= t.get("frame", 0) <= 11:
                        self.err(sw, "sound trigger frame %r beyond 0..11" % t.get("frame"))
                for t in s.get("image_triggers") or []:
                    self.use("lettering folder", t.get("folder"), sw)
                    if not 0 <= t.get("start_frame", 0) <= t.get("end_frame", 0) <= 11:
                        self.err(sw, "image trigger frames %r..%r" % (t.get("start_frame"), t.get("end_frame")))
                    p = t.get("probability", 0)
                    if not 0 <= p <= 1:
                        self.err(sw, "probability %r" % p)
                    for k in (t.get("weights") or {}):
                        self.use("lettering picture", "%s/%s" % (t.get("folder"), k), sw)
                    for n in t.get("switch") or []:
                        if abs(n) > 13:
                            self.err(sw, "switch %d beyond the 13 panel switches" % n)
                for a in s.get("animations") or []:
                    for n in a.get("switch") or []:
                        if abs(n) > 13:
                            self.err(sw, "switch %d beyond the 13 panel switches" % n)
            # sets sharing a master layer share its trigger lists: they must be equal
            masters = {}
            for s in sets:
                if s.get("animations"):
                    m = s["animations"][0]["name"]
                    trig = (json.dumps(s.get("se_triggers"), sort_keys=True),
                            json.dumps(s.get("image_triggers"), sort_keys=True))
                    if m in masters and masters[m] != trig:
                        self.err(gw, "sets sharing master layer %s carry different triggers" % m)
                    masters[m] = trig
            if not has_comp:
                self.warn(gw, "group without a composed set")

    def check_scene_shape(self):
        for name in ("scene_aya.json", "scene_yuiko.json", "scene_shizuka.json", "scene_others.json"):
            cmds = self.scripts.get(name)
            if cmds is None:
                continue
            starts = scene_starts(cmds)
            if not starts or starts[0] != 0:
                self.err(name, "a scene file must start with a scene label")
            for k, st in enumerate(starts):
                end = starts[k + 1] if k + 1 < len(starts) else len(cmds)
                seq = [c.get("command") for c in cmds[st:end]]
                w = "%s#%d (%s)" % (name, st, cmds[st].get("name"))
                try:
                    a = seq.index("enter_animation_mode")
                    b = seq.index("end_animation_setup")
                    r = seq.index("recall_scene_end")
                except ValueError:
                    self.err(w, "scene lacks enter_animation_mode / end_animation_setup / recall_scene_end")
                    continue
                mids = seq[a + 1:b]
                if not mids or any(m != "show_char" for m in mids):
                    self.err(w, "only show_char commands belong between the two animation commands")
                if not b < r:
                    self.err(w, "recall_scene_end must come after end_animation_setup")
                after = seq[r + 1:]
                if not after or after[-1] not in ("show_map", "load_scenario"):
                    self.err(w, "after recall_scene_end the story must go back (show_map or load_scenario)")

    # ---------------------------------------------------------- shop
    def check_shop(self, where, items):
        if not 6 <= len(items) <= 14:
            self.err(where, "the shop should offer 6 to 14 items, has %d" % len(items))
        for j, it in enumerate(items):
            w = "%s.items[%d]" % (where, j)
            self.check_conds(it.get("conditions"), "shop", w)
            if it.get("price", 0) <= 0:
                self.err(w, "price must be positive")
            own = {c.get("name") for c in it.get("conditions") or []
                   if c.get("type") == "flag" and c.get("bool_value") is False}
            sets = {e.get("name") for e in it.get("effects") or []
                    if e.get("type") == "set_flag" and e.get("bool_value") is True}
            if not own & sets:
                self.err(w, "item does not disappear once bought (no own flag set and tested)")
            for e in it.get("effects") or []:
                if e.get("type") not in EFFECTS:
                    self.err(w, "unknown effect %r" % e.get("type"))
                if e.get("type") == "set_flag" and e.get("bool_value"):
                    self.flags_set.add(e.get("name"))
            # the description window wraps at 670 px and holds three lines
            self.check_text(w + ".description", it.get("description"), 670, 3)
            self.check_text(w + ".name", it.get("name"), 440, 1)

    # ---------------------------------------------------------- map
    def check_map(self):
        data = self.load_json("map.json")
        if data is None:
            return
        if not isinstance(data, dict):
            self.err("map.json", "must be a JSON object")
            return
        self.check_record(data, "map", "map.json")
        self.use("background", data.get("background_image"), "map.json")
        bgs = data.get("conditional_backgrounds") or []
        if not any(any(c.get("type") == "time_of_day" and c.get("str_value") == "evening"
                       for c in b.get("conditions") or []) for b in bgs):
            self.err("map.json", "no evening background variant")
        for j, b in enumerate(bgs):
            self.use("background", b.get("image"), "map.json.conditional_backgrounds[%d]" % j)
            self.check_conds(b.get("conditions"), "map", "map.json.conditional_backgrounds[%d]" % j)
        locs = data.get("locations") or []
        if len(locs) != 13:
            self.err("map.json", "%d locations instead of 13" % len(locs))
        by_pos = {}
        for j, l in enumerate(locs):
            w = "map.json.locations[%d] (%s)" % (j, l.get("label"))
            self.use("map picture", l.get("image"), w)
            if l.get("x") not in GRID_X or l.get("y") not in GRID_Y:
                self.err(w, "position (%r, %r) is off the grid" % (l.get("x"), l.get("y")))
            self.check_conds(l.get("conditions"), "map", w)
            dest = l.get("destination", "")
            if dest not in self.labels:
                self.err(w, "destination %r is not a script" % dest)
            elif l.get("target") and l["target"] not in self.labels[dest]:
                self.err(w, "target %r is not a label of %s" % (l["target"], dest))
            by_pos.setdefault((l.get("x"), l.get("y")), []).append((j, l))
        shared = 0
        for pos, group in by_pos.items():
            if len(group) > 1:
                shared += 1
            for a in range(len(group)):
                for b in range(a + 1, len(group)):
                    if not exclusive(group[a][1].get("conditions") or [], group[b][1].get("conditions") or []):
                        self.err("map.json", "locations %r and %r share %r but can both hold"
                                 % (group[a][1].get("label"), group[b][1].get("label"), pos))
        if shared < 3:
            self.warn("map.json", "only %d positions are shared" % shared)
        self.map_data = data

    # ---------------------------------------------------------- recall
    def check_recall(self):
        data = self.load_json("recall_scenes.json")
        if data is None:
            return
        if not isinstance(data, list):
            self.err("recall_scenes.json", "must be a JSON array")
            return
        if len(data) != 27:
            self.err("recall_scenes.json", "%d entries instead of 27" % len(data))
        free = [r.get("id") for r in data if not r.get("conditions")]
        single = [r for r in data if len(r.get("conditions") or []) == 1
                  and (r["conditions"][0].get("type"), r["conditions"][0].get("bool_value")) == ("flag", True)]
        if len(free) != 1 or len(single) != len(data) - 1:
            self.err("recall_scenes.json", "want one free entry and the rest unlocked by one flag each "
                     "(free: %s; %d by one flag)" % (free, len(single)))
        height = 0
        seen = set()
        for j, r in enumerate(data):
            w = "recall_scenes.json[%d] (%s)" % (j, r.get("id"))
            self.check_record(r, "recall", w)
            self.check_conds(r.get("conditions"), "recall", w)
            f = r.get("file", "")
            if not f.startswith("scene_") or f not in self.labels:
                self.err(w, "file %r is not a scene file" % f)
            elif r.get("start_target") not in self.labels[f]:
                self.err(w, "start_target %r is not a label of %s" % (r.get("start_target"), f))
            key = (f, r.get("start_target"))
            if key in seen:
                self.warn(w, "scene listed twice")
            seen.add(key)
            for c in r.get("conditions") or []:
                if c.get("type") == "flag" and c.get("bool_value") and c.get("name") not in self.flags_set:
                    self.err(w, "unlock flag %r is never set by the story" % c.get("name"))
            name = (r.get("name") or {}).get("ja", "")
            height += 28 + (26 if "{size:" in name else 0)
        if height <= 444:
            self.err("recall_scenes.json", "entries are %d px high in all: the list pane does not scroll" % height)
        self.check_recall_played(data)
        for name in ("scene_aya.json", "scene_yuiko.json", "scene_shizuka.json", "scene_others.json"):
            for lbl in (self.scripts[name][i]["name"] for i in scene_starts(self.scripts.get(name, []))):
                if (name, lbl) not in seen:
                    self.warn(name, "scene %r has no recall entry" % lbl)

    def check_recall_played(self, entries):
        """Every unlock flag is set by the story just before it plays the entry's scene: the first
        scene load after each set_flag of the flag, in the same story file, is that scene."""
        for j, r in enumerate(entries):
            w = "recall_scenes.json[%d] (%s)" % (j, r.get("id"))
            flags = [c.get("name") for c in r.get("conditions") or []
                     if c.get("type") == "flag" and c.get("bool_value")]
            for name in flags:
                sets = 0
                for f, cmds in self.scripts.items():
                    if f.startswith("scene_"):
                        continue
                    for i, c in enumerate(cmds):
                        if c.get("command") != "set_flag" or c.get("name") != name or not c.get("bool_value"):
                            continue
                        sets += 1
                        nxt = next((d for d in cmds[i + 1:] if d.get("command") == "load_scenario"), None)
                        if nxt is None or (nxt.get("file"), nxt.get("label")) != (r.get("file"), r.get("start_target")):
                            self.err("%s#%d" % (f, i), "sets %r but does not play %s %s next"
                                     % (name, r.get("file"), r.get("start_target")))
                if not sets:
                    self.err(w, "no story file sets %r" % name)

    # ---------------------------------------------------------- whole-story checks
    def check_story(self):
        op = self.scripts.get("opening.json")
        if op:
            if op[0].get("command") == "label":
                self.err("opening.json#0", "the first command must not be a label")
        mp = getattr(self, "map_data", None)
        if mp:
            opening_targets = {l.get("target") for l in mp.get("locations") or []
                               if l.get("destination") == "opening.json" and l.get("target")}
            if len(opening_targets) < 2:
                self.err("map.json", "the map should send the player back into the opening at two labels")
        jt = self.scripts.get("jitaku.json") or []
        modes = {(c.get("command"), c.get("mode")) for c in jt}
        for need in (("minigame_work", "normal"), ("minigame_work", "progress"), ("minigame_work", "unlimited"),
                     ("minigame_kintora", "normal"), ("minigame_kintora", "unlimited"),
                     ("minigame_massage", "normal"), ("minigame_massage", "unlimited")):
            if need not in modes:
                self.err("jitaku.json", "%s in mode %s is missing" % need)
        if not any(c.get("command") == "enter_recall_mode" for c in jt):
            self.err("jitaku.json", "no enter_recall_mode")
        for heroine in VOCABULARY["heroines"]:
            f = heroine + ".json"
            labels = self.labels.get(f, {})
            chain = [l for l in labels if re.fullmatch(heroine + r"_\d+", l)]
            if not 9 <= len(chain) <= 12:
                self.err(f, "route has %d numbered events" % len(chain))
            cmds = {c.get("command") for c in self.scripts.get(f, [])}
            for need in ("add_%s_progress" % heroine, "add_%s_scenario" % heroine, "load_scenario"):
                if need not in cmds:
                    self.err(f, "%s never used" % need)
        self.check_items_wanted()
        cmd_sample = {c.get("command") for c in self.scripts.get("command.json", [])}
        for c in sorted(COMMANDS - cmd_sample):
            self.err("command.json", "no sample of %s" % c)
        for name, where in self.flags_tested.items():
            if name and name not in self.flags_set:
                self.warn(where, "flag %r is tested but never set to true" % name)

    def check_items_wanted(self):
        """Every shop item is wanted by something: it raises a cap, or the story tests its flag
        (outside the shop itself, where every item tests its own flag to vanish once bought)."""
        tested = set()

        def walk(node):
            if isinstance(node, list):
                for x in node:
                    walk(x)
            elif isinstance(node, dict):
                if node.get("command") == "if_flag" or node.get("type") == "flag":
                    tested.add(node.get("name"))
                for v in node.values():
                    if isinstance(v, (list, dict)):
                        walk(v)
        for f, cmds in self.scripts.items():
            if f not in ("shop.json", "command.json"):
                walk(cmds)
        walk((self.map_data or {}).get("locations") if getattr(self, "map_data", None) else [])
        for i, c in enumerate(self.scripts.get("shop.json", [])):
            if c.get("command") != "show_shop":
                continue
            for it in c.get("items") or []:
                effects = it.get("effects") or []
                if any(e.get("type", "").startswith("set_max_") for e in effects):
                    continue
                flags = {e.get("name") for e in effects if e.get("type") == "set_flag" and e.get("bool_value")}
                if not flags & tested:
                    self.err("shop.json#%d" % i, "item %r is wanted by nothing (no script tests %s)"
                             % (it.get("id"), ", ".join(sorted(flags)) or "a flag of it"))

    def check_tree(self):
        """Warn about names the content tree does not hold yet (the art is made elsewhere)."""
        root = os.path.dirname(self.folder)
        pics, sounds, sheets = set(), set(), set()
        for top in ("backgrounds", "ui", "characters_face", "characters_scene", "misc", "kakimoji"):
            for dirpath, _, files in os.walk(os.path.join(root, top)):
                rel = os.path.relpath(dirpath, os.path.join(root, top))
                for f in files:
                    if f.endswith(".png"):
                        pics.add(f[:-4])
                        if top == "kakimoji":
                            pics.add("kakimoji/" + ("" if rel == "." else rel + "/") + f[:-4])
                            pics.add("kakimoji/" + rel)
        for dirpath, _, files in os.walk(os.path.join(root, "spritesheet")):
            for f in files:
                if f.endswith(".png"):
                    sheets.add(os.path.relpath(os.path.join(dirpath, f[:-4]), os.path.join(root, "spritesheet")))
        if os.path.isdir(os.path.join(root, "audio")):
            sounds = {f.rsplit(".", 1)[0] for f in os.listdir(os.path.join(root, "audio")) if f.endswith(".ogg")}
        missing = {}
        for kind, name, where in self.names_used:
            have = sounds if kind == "sound" else sheets if kind == "sprite layer" else pics
            if have and name not in have:
                missing.setdefault((kind, name), where)
        for (kind, name), where in sorted(missing.items()):
            self.warn(where, "%s %r is not in the content tree yet" % (kind, name))

    def check_music(self):
        """No piece starts in more than a quarter of the places music starts (a player would hear
        it for hours), and each heroine's theme plays in her own route."""
        starts = {}
        for file, cmds in self.scripts.items():
            if file == "command.json" or not isinstance(cmds, list):
                continue
            for c in cmds:
                if c.get("command") in ("play_bgm", "fadein_bgm") and c.get("file"):
                    starts.setdefault(c["file"], []).append(file)
        total = sum(len(v) for v in starts.values())
        for name, files in sorted(starts.items()):
            if total >= 8 and len(files) * 4 > total:
                self.err("music", "%s starts in %d of the %d places music starts (more than a quarter)"
                         % (name, len(files), total))
        for h in ("aya", "yuiko", "shizuka"):
            own = [f for f in starts.get("bgm_" + h, []) if f in (h + ".json", "scene_%s.json" % h)]
            if len(own) < 3:
                self.err("music", "bgm_%s plays %d times in her route (%s.json, scene_%s.json), at least 3 wanted"
                         % (h, len(own), h, h))

    def run(self):
        self.load_scripts()
        self.check_scripts()
        self.check_scene_shape()
        self.check_map()
        self.check_recall()
        self.check_story()
        self.check_music()
        self.check_names()
        if "--tree" in sys.argv:
            self.check_tree()
        return self


# ------------------------------------------------------------------ exclusivity of two condition lists

def _ranges(conds):
    """Per numeric key, the (operator, value) tests of the list."""
    out = {}
    for c in conds:
        t = c.get("type")
        if t in ("scenario", "progress"):
            key = (t, c.get("character"))
        elif t in ("skill",):
            key = (t, c.get("skill"))
        elif t == "money":
            key = ("money",)
        elif t == "number":
            key = ("number", c.get("name"))
        else:
            continue
        out.setdefault(key, []).append((c.get("operator"), c.get("value", 0)))
    return out


def _allows(conds_by_key, x):
    return all({"<": x < v, ">": x > v, "==": x == v, "!=": x != v, ">=": x >= v, "<=": x <= v}.get(op, False)
               for op, v in conds_by_key)


def exclusive(a, b):
    """True when no game state can satisfy both lists (checked on the keys they test)."""
    fa = {c.get("name"): c.get("bool_value", False) for c in a if c.get("type") == "flag"}
    for c in b:
        if c.get("type") == "flag" and c.get("name") in fa and fa[c.get("name")] != c.get("bool_value", False):
            return True

    def times(conds):
        allowed = set(TIMES)
        for c in conds:
            if c.get("type") == "time_of_day":
                if c.get("operator") == "!=":
                    allowed -= {c.get("str_value")}
                else:
                    allowed &= {c.get("str_value")}
        return allowed
    if not times(a) & times(b):
        return True
    ra, rb = _ranges(a), _ranges(b)
    for key in set(ra) & set(rb):
        vals = [op_v[1] for op_v in ra[key] + rb[key]]
        lo, hi = min(vals + [0]) - 3, max(vals + [0]) + 3
        if not any(_allows(ra[key], x) and _allows(rb[key], x) for x in range(lo, hi + 1)):
            return True
    return False


def scene_starts(cmds):
    """Indexes of the scene labels of a scene file: every label but those inside a scene, which
    carry the scene's name and an underscore (the event picture's "<scene>_picture" and its
    branches)."""
    out, current = [], None
    for i, c in enumerate(cmds):
        if c.get("command") != "label":
            continue
        if current and c["name"].startswith(current + "_"):
            continue
        out.append(i)
        current = c["name"]
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    folder = args[0] if args else os.path.join(HERE, "..", "..", "content", "scenarios")
    ch = Checker(os.path.normpath(folder)).run()
    sys.path.insert(0, HERE)
    import check_backgrounds
    bg_errors, _ = check_backgrounds.check(os.path.normpath(folder))
    ch.errors += ["backgrounds: " + e for e in bg_errors]
    for w in ch.warnings:
        print("warning: " + w)
    for e in ch.errors:
        print("error: " + e)
    n_msgs = sum(1 for f in ch.scripts.values() for c in f if c.get("command") == "text")
    print("%d files, %d messages, %d errors, %d warnings"
          % (len(ch.scripts) + 2, n_msgs, len(ch.errors), len(ch.warnings)))
    sys.exit(1 if ch.errors else 0)


if __name__ == "__main__":
    main()
