"""Helpers for writing Velmora's story scripts in Python.

Texts are written as (ja, en, zh-CN) triples; the traditional Chinese text is
derived from the simplified one with OpenCC (s2twp) and kept in
zh_tw_cache.json beside this file, so a rebuild without OpenCC still works as
long as no Chinese text changed.  An explicit zh-TW text can be given instead
(argument tw=...).
"""

import json
import os
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
CACHE_PATH = os.path.join(HERE, "zh_tw_cache.json")

LANGS = ("ja", "en", "zh-CN", "zh-TW")


class Loc(dict):
    """A LocalizedString under construction; zh-TW is filled in by finish_tw()."""


_pending = []  # Loc objects waiting for their zh-TW text


def L(ja, en, cn, tw=None):
    d = Loc()
    d["ja"] = ja
    d["en"] = en
    d["zh-CN"] = cn
    if tw is not None:
        d["zh-TW"] = tw
    else:
        _pending.append(d)
    return d


TW_WORDS = {"站臺": "月臺", "日元": "日圓"}  # Taiwan wording that s2twp does not pick
try:  # the reviewed list of Taiwan vocabulary, beside this file
    from zh_tw_words import TW_WORDS as _MORE_TW_WORDS
    TW_WORDS.update(_MORE_TW_WORDS)
except ImportError:
    pass


def _tw_quotes(s):
    for a, b in TW_WORDS.items():
        s = s.replace(a, b)
    return (s.replace("\u201c", "\u300c").replace("\u201d", "\u300d")
             .replace("\u2018", "\u300e").replace("\u2019", "\u300f"))


def finish_tw(update_cache=True):
    """Fill the zh-TW text of every pending Loc (OpenCC s2twp, cached).

    With update_cache False the cache file is only read, so a check can rebuild
    the scripts elsewhere without touching the source tree."""
    try:
        with open(CACHE_PATH, encoding="utf-8") as f:
            cache = json.load(f)
    except FileNotFoundError:
        cache = {}
    missing = sorted({d["zh-CN"] for d in _pending if d["zh-CN"] not in cache})
    if missing:
        exe = shutil.which("opencc")
        if not exe:
            raise SystemExit("opencc is needed to convert %d new zh-CN texts "
                             "(Debian package opencc)" % len(missing))
        joined = "\n".join(m.replace("\n", "\u2028") for m in missing) + "\n"
        out = subprocess.run([exe, "-c", "s2twp.json"], input=joined.encode("utf-8"),
                             stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
        lines = out.split("\n")[:len(missing)]
        if len(lines) != len(missing):
            raise SystemExit("opencc returned an unexpected number of lines")
        for src, dst in zip(missing, lines):
            cache[src] = _tw_quotes(dst.replace("\u2028", "\n"))
    used = {}
    for d in _pending:
        cache[d["zh-CN"]] = _tw_quotes(cache[d["zh-CN"]])
        d["zh-TW"] = cache[d["zh-CN"]]
        used[d["zh-CN"]] = cache[d["zh-CN"]]
    _pending.clear()
    text = json.dumps(dict(sorted(used.items())), ensure_ascii=False, indent=1) + "\n"
    if not update_cache:
        return
    try:
        with open(CACHE_PATH, encoding="utf-8") as f:
            if f.read() == text:
                return  # unchanged: leave the file (and its time stamp) alone
    except FileNotFoundError:
        pass
    with open(CACHE_PATH, "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------- speakers

SPEAKERS = {
    # key: (ja prefix, en prefix, zh prefix, face base)
    "aya": ("{aya_name}", "{aya_name}", "{aya_name}", "face_aya_"),
    "yuiko": ("{yuiko_name}", "{yuiko_name}", "{yuiko_name}", "face_yuiko_"),
    "shizuka": ("{shizuka_name}", "{shizuka_name}", "{shizuka_name}", "face_shizuka_"),
    "tobita": ("飛田所長", "Chief Tobita", "飞田所长", None),
    "doctor": ("先生", "The doctor", "医生", None),
    "kume": ("雑貨屋のクメさん", "Mrs Kume", "杂货店的久米婆婆", None),
}


def spoken(ja):
    """Japanese speech in 「」 ends without a full stop, as printed fiction has it."""
    return ja[:-1] if ja.endswith("。") else ja


def say(who, ja, en, cn, face="normal", tw=None):
    jp, ep, cp, fb = SPEAKERS[who]
    ja = spoken(ja)
    msg = L("%s「%s」" % (jp, ja), "%s: \u201c%s\u201d" % (ep, en), "%s：\u201c%s\u201d" % (cp, cn),
            tw=tw)
    cmd = {"command": "text", "message": msg}
    if fb and face:
        cmd["face_image"] = fb + face
    return cmd


def A(ja, en, cn, face="normal"):
    return say("aya", ja, en, cn, face)


def Y(ja, en, cn, face="normal"):
    return say("yuiko", ja, en, cn, face)


def S(ja, en, cn, face="normal"):
    return say("shizuka", ja, en, cn, face)


def N(ja, en, cn):
    """Narration."""
    return {"command": "text", "message": L(ja, en, cn)}


def P(ja, en, cn):
    """The player speaking."""
    return {"command": "text",
            "message": L("「%s」" % spoken(ja), "\u201c%s\u201d" % en, "\u201c%s\u201d" % cn)}


# ---------------------------------------------------------------- commands

def label(name):
    return {"command": "label", "name": name}


def bg(image):
    return {"command": "bg", "image": image}


def jump(target):
    return {"command": "jump", "target": target}


def bgm(name, volume=0.8, loop=True):
    return {"command": "play_bgm", "file": name, "volume": volume, "loop": loop}


def fadein_bgm(name, volume=0.8, duration=2.0, loop=True):
    return {"command": "fadein_bgm", "file": name, "volume": volume, "loop": loop,
            "duration": duration}


def fadeout_bgm(duration=2.0):
    return {"command": "fadeout_bgm", "duration": duration}


def stop_bgm():
    return {"command": "stop_bgm"}


def se(name, volume=1.0):
    return {"command": "play_se", "file": name, "volume": volume}


def ambient(name, volume=0.6, loop=True):
    return {"command": "play_ambient", "file": name, "volume": volume, "loop": loop}


def stop_ambient():
    return {"command": "stop_ambient"}


def rain(state="light"):
    return {"command": "start_rain", "state": state}


def stop_rain():
    return {"command": "stop_rain"}


def fade_out(duration=1.0, color="#000000", target="scene"):
    return {"command": "fade_out", "target": target, "color": color, "duration": duration}


def fade_in(duration=1.0, target="scene"):
    return {"command": "fade_in", "target": target, "duration": duration}


def wait(duration):
    return {"command": "wait", "duration": duration}


def show(who, x=202, y=9, layer=10, scale=1.0, pose=1, glasses=True):
    """The standing picture; pose 2 is the heroine's second pose (shown again over pose 1, it
    replaces it in place). glasses=False: Yuiko with her glasses off (pose 1)."""
    image = "char_" + who + ("_pose2" if pose == 2 else "_noglasses" if not glasses else "")
    return {"command": "show_char", "id": who, "image": image, "x": x, "y": y,
            "layer": layer, "scale": scale}


def hide(who):
    return {"command": "hide_char", "id": who}


def flag(name, value=True):
    return {"command": "set_flag", "name": name, "bool_value": value}


def if_flag(name, value, t, f=""):
    c = {"command": "if_flag", "name": name, "bool_value": value, "true_target": t}
    if f:
        c["false_target"] = f
    return c


def if_tod(tod, t, f=""):
    c = {"command": "if_time_of_day", "str_value": tod, "true_target": t}
    if f:
        c["false_target"] = f
    return c


def if_cmp(cmd, op, value, t, f="", **extra):
    c = {"command": cmd}
    c.update(extra)
    c.update({"operator": op, "value": value, "true_target": t})
    if f:
        c["false_target"] = f
    return c


def add(cmd, amount):
    return {"command": cmd, "amount": amount}


def advance_time(n=1):
    return {"command": "advance_time", "amount": n}


def set_tod(tod):
    return {"command": "set_time_of_day", "time_of_day": tod}


def bg_now(prefix, pictures):
    """The background of the hour: pictures {"morning": ..., "afternoon": ..., "evening": ...}; the
    last one given also stands for the hours not given."""
    hours = [t for t in ("morning", "afternoon", "evening") if t in pictures]
    s = []
    for t in hours[:-1]:
        s.append(if_tod(t, "%s_%s" % (prefix, t)))
    s += [bg(pictures[hours[-1]]), jump(prefix + "_done")]
    for t in hours[:-1]:
        s += [label("%s_%s" % (prefix, t)), bg(pictures[t]), jump(prefix + "_done")]
    return s + [label(prefix + "_done")]


def show_map(lbl=""):
    c = {"command": "show_map", "file": "map.json"}
    if lbl:
        c["label"] = lbl
    return c


def load(file, lbl=""):
    c = {"command": "load_scenario", "file": file}
    if lbl:
        c["label"] = lbl
    return c


def choices(*opts):
    return {"command": "show_choices", "choices": list(opts)}


def choice(text, target="", conditions=None):
    c = {"text": text}
    if target:
        c["target"] = target
    if conditions:
        c["conditions"] = conditions
    return c


def said(ja, en, cn, target):
    """A choice the player says aloud: the words in quotes inside the brackets."""
    return choice(L("［「%s」］" % ja, "[\u201c%s\u201d]" % en, "［\u201c%s\u201d］" % cn), target)


def did(ja, en, cn, target):
    """A choice the player does: the brackets are added here."""
    return choice(L("［%s］" % ja, "[%s]" % en, "［%s］" % cn), target)


def fork(prefix, flag_name, yes, no=(), join="_j"):
    """One passage when the flag is set, another (possibly none) when it is not; both go on after.
    Labels prefix_y, prefix_n and prefix + join."""
    return ([if_flag(flag_name, True, prefix + "_y", prefix + "_n"), label(prefix + "_y")] + list(yes)
            + [jump(prefix + join), label(prefix + "_n")] + list(no) + [label(prefix + join)])


def cond(type_, **kw):
    c = {"type": type_}
    c.update(kw)
    return c


def c_flag(name, value=True):
    return cond("flag", name=name, bool_value=value)


def c_tod(tod, op=""):
    c = cond("time_of_day", str_value=tod)
    if op:
        c["operator"] = op
    return c


def c_scenario(ch, op, v):
    return cond("scenario", character=ch, operator=op, value=v)


def c_progress(ch, op, v):
    return cond("progress", character=ch, operator=op, value=v)


def c_skill(sk, op, v):
    return cond("skill", skill=sk, operator=op, value=v)


def c_max_skill(sk, op, v):
    return cond("max_skill", skill=sk, operator=op, value=v)


def c_money(op, v):
    return cond("money", operator=op, value=v)


# ---------------------------------------------------------------- recall names

def rname(ja, ja_sub, en, en_sub, cn, cn_sub):
    return L("%s{size:18}%s{/size}" % (ja, ja_sub), "%s{size:18}%s{/size}" % (en, en_sub),
             "%s{size:18}%s{/size}" % (cn, cn_sub))


# ---------------------------------------------------------------- output

def _fmt(value, indent=0):
    """JSON text: short values on one line, long lists and objects spread out."""
    one = json.dumps(value, ensure_ascii=False)
    if len(one) + indent <= 150 or not isinstance(value, (list, dict)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = (",\n").join(pad + _fmt(v, indent + 2) for v in value)
        return "[\n" + inner + "\n" + " " * indent + "]"
    inner = (",\n").join(pad + json.dumps(k, ensure_ascii=False) + ": " + _fmt(v, indent + 2)
                         for k, v in value.items())
    return "{\n" + inner + "\n" + " " * indent + "}"


def write_json(path, data):
    def plain(v):
        if isinstance(v, dict):
            return {k: plain(x) for k, x in v.items()}
        if isinstance(v, list):
            return [plain(x) for x in v]
        return v
    text = _fmt(plain(data)) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
