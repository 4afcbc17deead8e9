"""The shape of the year and of the three routes, shared by every story source.

A route is ten events on the map.  `EVENTS` says where and when each one can
happen; the map sends a visit to a heroine's place to `<h>_at_<place>`, whose
commands (made here by `dispatchers`) start the next event when its place,
hour, month and gates hold, and otherwise her chat (`<h>_chat`, written in the
route's source), which ends with a hint at the next event.

Calendar: the year runs from April (month 1) to March (month 12), five days a
month, three times of day a day.  Numbers `month` (1-12), `month_day` (0-4),
`day` (days since the arrival) and `season` (0 spring: April, May, March;
1 summer: June-August; 2 autumn: September-November; 3 winter:
December-February) and flag `rain` (today's weather) are kept by
`jitaku.json`'s `jt_next`, where every event and activity ends.
"""

from vlib import *

DAYS_PER_MONTH = 5
ROMANCE_HEARTS = 12  # hearts a confession needs to be returned

HEROINES = ("aya", "yuiko", "shizuka")

# The places of each heroine, and the map's hours for them.
PLACES = {
    "aya": ("gym", "beach"),
    "yuiko": ("clinic", "shrine", "cafe"),
    "shizuka": ("bookshop", "harbor"),
}

# time: "morning", "afternoon", "evening" or "day" (morning or afternoon)
def ev(place, time, month=1, gates=(), plays=()):
    return {"place": place, "time": time, "month": month, "gates": list(gates), "plays": list(plays)}


EVENTS = {
    "aya": {
        1: ev("gym", "day", 1, [], ["aya_warmup"]),
        2: ev("beach", "afternoon", 1, [c_skill("fighting", ">=", 1)], ["aya_beach_steps"]),
        3: ev("gym", "day", 2, [c_progress("aya", ">=", 4)]),
        4: ev("beach", "evening", 3, [], ["aya_ribbon_evening"]),
        5: ev("gym", "day", 4, [c_skill("fighting", ">=", 2)]),
        6: ev("beach", "evening", 5, [], ["aya_festival_dance"]),
        7: ev("gym", "day", 6, [], ["aya_setback"]),
        8: ev("beach", "afternoon", 8, [c_skill("fighting", ">=", 3)]),
        9: ev("beach", "evening", 10, [], ["aya_confession"]),
        10: ev("gym", "day", 11, [], ["aya_end_romance", "aya_end_friend"]),
    },
    "yuiko": {
        1: ev("clinic", "day", 1, [], ["yuiko_clinic_sketch"]),
        2: ev("shrine", "morning", 1, [c_skill("massage", ">=", 1)], ["yuiko_shrine_sketch"]),
        3: ev("clinic", "day", 2, [c_progress("yuiko", ">=", 4)]),
        4: ev("cafe", "evening", 3, [c_money(">=", 300000)], ["yuiko_glasses"]),
        5: ev("clinic", "day", 4, [c_skill("massage", ">=", 2)]),
        6: ev("shrine", "morning", 6, [], ["yuiko_setback"]),
        7: ev("clinic", "day", 7, [c_skill("massage", ">=", 3)]),
        8: ev("cafe", "evening", 8, [], ["yuiko_night_sketch"]),
        9: ev("shrine", "morning", 10, [], ["yuiko_confession"]),
        10: ev("clinic", "day", 11, [], ["yuiko_end_romance", "yuiko_end_friend"]),
    },
    "shizuka": {
        1: ev("bookshop", "day", 1, [], ["shizuka_shelving"]),
        2: ev("bookshop", "afternoon", 1, [c_flag("bought_novel"), c_flag("rain")], ["shizuka_rain_shelving"]),
        3: ev("harbor", "evening", 2, [], ["shizuka_umbrella"]),
        4: ev("bookshop", "day", 3, [c_flag("ledger_done")]),
        5: ev("harbor", "evening", 5, [], ["shizuka_setback"]),
        6: ev("bookshop", "day", 6, []),
        7: ev("harbor", "evening", 7, []),
        8: ev("bookshop", "afternoon", 9, [], ["shizuka_reading"]),
        9: ev("harbor", "evening", 10, [c_flag("bought_bookmark")], ["shizuka_confession"]),
        10: ev("bookshop", "day", 11, [], ["shizuka_end_romance", "shizuka_end_friend"]),
    },
}
LAST_EVENT = 10


def time_conditions(time):
    """Conditions for a script branch (`if_flags`): there a time-of-day condition is an equality, so
    "day" (not evening) is tested by `dispatchers` with an `if_time_of_day` instead."""
    if time == "day":
        return []
    return [c_tod(time)]


def c_number(name, op, v):
    return cond("number", name=name, operator=op, value=v)


def event_conditions(h, k):
    e = EVENTS[h][k]
    out = time_conditions(e["time"])
    if e["month"] > 1:
        out.append(c_number("month", ">=", e["month"]))
    return out + e["gates"]


def dispatchers(h):
    """`<h>_at_<place>` for each of the heroine's places: the next event if it is due here, else her chat."""
    s = []
    for place in PLACES[h]:
        here = [k for k, e in sorted(EVENTS[h].items()) if e["place"] == place]
        s.append(label("%s_at_%s" % (h, place)))
        s.append({"command": "set_string", "name": "%s_place" % h, "str_value": place})
        for k in here:
            s.append({"command": "if_scenario", "character": h, "operator": "==", "value": k - 1,
                      "true_target": "%s_at_%s_%d" % (h, place, k)})
        s.append(jump("%s_chat" % h))
        for k in here:
            s.append(label("%s_at_%s_%d" % (h, place, k)))
            if EVENTS[h][k]["time"] == "day":
                s.append(if_tod("evening", "%s_chat" % h))
            s.append({"command": "if_flags", "conditions": event_conditions(h, k),
                      "true_target": "%s_%d" % (h, k), "false_target": "%s_chat" % h})
    return s


# ---------------------------------------------------------------- endings of events and chats

def leave(h):
    """Characters, ambient sound and music go; then the time passes and the map shows."""
    return [hide(h), stop_ambient(), stop_rain(), fadeout_bgm(1.0), load("jitaku.json", "jt_next")]


def event_end(h, progress=0, recall=None):
    """The close of route event k: hearts, the route's counter, an optional recall flag, then time passes."""
    out = []
    if progress:
        out.append(add("add_%s_progress" % h, progress))
    out.append(add("add_%s_scenario" % h, 1))
    if recall:
        out.append(flag(recall))
    return out + leave(h)


def chat_end(h, progress=0):
    out = []
    if progress:
        out.append(add("add_%s_progress" % h, progress))
    return out + leave(h)


def play_scene(h, scene_label):
    """Plays an animation scene of scene_<h>.json inline (its recall flag is set first)."""
    return [hide(h), flag("recall_" + scene_label), load("scene_%s.json" % h, scene_label)]


def hint(h, texts, prefix=None):
    """A line naming where and when the next event happens: texts {k: text command} for k = scenario + 1.

    After the route's last event nothing is said."""
    prefix = prefix or "%s_hint" % h
    s = []
    for k in sorted(texts):
        s.append({"command": "if_scenario", "character": h, "operator": "==", "value": k - 1,
                  "true_target": "%s_%d" % (prefix, k)})
    s.append(jump(prefix + "_done"))
    for k in sorted(texts):
        s += [label("%s_%d" % (prefix, k)), texts[k], jump(prefix + "_done")]
    s.append(label(prefix + "_done"))
    return s


def by_season(prefix, parts):
    """Branches on the season: parts {0: [...], 1: [...], 2: [...], 3: [...]}; each part goes on after the block."""
    s = []
    for k in (1, 2, 3):
        s.append({"command": "if_number", "name": "season", "operator": "==", "value": k,
                  "true_target": "%s_s%d" % (prefix, k)})
    for k in (0, 1, 2, 3):
        s += [label("%s_s%d" % (prefix, k))] + list(parts[k]) + [jump(prefix + "_end")]
    s.append(label(prefix + "_end"))
    return s


def romance_check(h, ok_label, no_label):
    """Her answer to a confession: hearts, the route's trust (a choice), and no one else's answer yet."""
    return [{"command": "if_flags", "conditions": [
        c_progress(h, ">=", ROMANCE_HEARTS), c_flag(h + "_trust"), c_flag("has_partner", False)],
        "true_target": ok_label, "false_target": no_label}]


def ending(h, kind):
    """Records the route's ending: kind 'romance' or 'friend'."""
    out = [flag("%s_end_%s" % (h, kind))]
    if kind == "romance":
        out += [flag("has_partner"), {"command": "set_string", "name": "partner", "str_value": h}]
    return out


def calendar_start():
    """The calendar of a new game: the first day of April."""
    return [{"command": "set_number", "name": n, "value": v}
            for n, v in (("month", 1), ("month_day", 0), ("day", 0), ("season", 0))] + [flag("rain", False)]
