#!/usr/bin/python3
"""Abstract play-throughs of the story scripts.

    /usr/bin/python3 content-src/scenarios/playthrough.py [SCENARIO_DIR] [RUNS]

Walks the real scripts with a tiny interpreter of the commands that change
game variables or control flow (messages, pictures and sounds are skipped),
and plays RUNS random years (default 300): a player who is after one heroine
(or none) goes to her next event when it is due, works for what it costs,
trains for what it needs, and otherwise taps about the map; choices are random,
the minigames give typical results.  It reports scripts that run off their end
or loop, jump targets that do not exist, how many years reach each ending and
after how many map visits, money and skills by month, the shop's purchases and
what the first months go on.  Exit status 1 when an ending is never reached.
"""

import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import vroute  # noqa: E402  the route table: where and when each event happens, and its gates
# The day's cycle in order, shared with the game (src/game/types/vocabulary.h).
with open(os.path.join(HERE, "vocabulary.json"), encoding="utf-8") as _f:
    TIMES = json.load(_f)["times_of_day"]
REQ_MUSCLE = {0: 40, 1: 50, 2: 60}
REQ_MASSAGE = {0: 600, 1: 800, 2: 1000}
STEPS = int(os.environ.get("PLAYTHROUGH_STEPS", "2000"))


class Vars:
    def __init__(self):
        self.money = 10000
        self.progress = {"aya": 0, "yuiko": 0, "shizuka": 0}
        self.scenario = {"aya": 0, "yuiko": 0, "shizuka": 0}
        self.level = {"fighting": 0, "massage": 0}
        self.cap = {"fighting": 0, "massage": 0}
        self.exp = {"fighting": 0, "massage": 0}
        self.tod = "afternoon"
        self.work = 0
        self.flags, self.numbers, self.strings = {}, {}, {}

    def add_exp(self, skill, n):
        if self.level[skill] >= self.cap[skill]:
            return
        self.exp[skill] += n
        need = (REQ_MUSCLE if skill == "fighting" else REQ_MASSAGE).get(self.level[skill], 50 if skill == "fighting" else 1000)
        if self.exp[skill] >= need:
            self.exp[skill] = 0
            self.level[skill] = min(self.level[skill] + 1, self.cap[skill])


def cmp(a, op, b):
    return {"<": a < b, ">": a > b, "==": a == b, "!=": a != b, ">=": a >= b, "<=": a <= b}.get(op, False)


def cond_ok(c, v, place):
    t = c.get("type")
    if t == "flag":
        return v.flags.get(c.get("name"), False) == c.get("bool_value", False)
    if t == "money":
        return cmp(v.money, c.get("operator"), c.get("value", 0))
    if t == "skill":
        return cmp(v.level.get(c.get("skill"), 0), c.get("operator"), c.get("value", 0))
    if t == "max_skill":
        return place != "map" and cmp(v.cap.get(c.get("skill"), 0), c.get("operator"), c.get("value", 0))
    if t == "progress":
        return cmp(v.progress.get(c.get("character"), 0), c.get("operator"), c.get("value", 0))
    if t == "scenario":
        if place == "processor":
            return True
        return cmp(v.scenario.get(c.get("character"), 0), c.get("operator"), c.get("value", 0))
    if t == "number":
        return cmp(v.numbers.get(c.get("name"), 0), c.get("operator"), c.get("value", 0))
    if t == "string":
        return v.strings.get(c.get("name"), "") == c.get("str_value", "")
    if t == "time_of_day":
        if place == "map" and c.get("operator") == "!=":
            return v.tod != c.get("str_value")
        return v.tod == c.get("str_value")
    return place != "map"


def all_ok(conds, v, place):
    return all(cond_ok(c, v, place) for c in conds or [])


class Runner:
    def __init__(self, folder, rng):
        self.folder = folder
        self.rng = rng
        self.cache = {}
        self.problems = set()
        self.ended = False
        self.prefer = []  # choice targets the player is after, in order
        self.want_items = []  # shop items the player is after

    def script(self, name):
        if name not in self.cache:
            with open(os.path.join(self.folder, name), encoding="utf-8") as f:
                cmds = json.load(f)
            labels = {c["name"]: i for i, c in enumerate(cmds) if c.get("command") == "label"}
            self.cache[name] = (cmds, labels)
        return self.cache[name]

    def run(self, v, file, label):
        """Runs from file/label until show_map; returns the map label, or None at the end of the
        game (change_scene: self.ended) or on a fault (self.problems)."""
        self.ended = False
        cmds, labels = self.script(file)
        i = labels[label] if label else 0
        steps = 0
        while True:
            steps += 1
            if steps > 5000:
                self.problems.add("endless loop in %s near %d" % (file, i))
                return None
            if i >= len(cmds):
                self.problems.add("%s runs off its end (entered at %s)" % (file, label))
                return None
            c = cmds[i]
            cm = c.get("command")
            nxt = i + 1

            def jump(t):
                if not t:
                    return i + 1
                if t not in labels:
                    self.problems.add("%s#%d: missing label %s" % (file, i, t))
                    return i + 1
                return labels[t]

            if cm == "jump":
                nxt = jump(c.get("target"))
            elif cm == "show_map":
                return c.get("label", "")
            elif cm == "change_scene":
                self.ended = True
                return None
            elif cm == "load_scenario":
                file, label = c["file"], c.get("label", "")
                cmds, labels = self.script(file)
                nxt = labels[label] if label else 0
            elif cm == "show_choices":
                opts = [ch for ch in c.get("choices", []) if all_ok(ch.get("conditions"), v, "processor")]
                if not opts:
                    self.problems.add("%s#%d: no option available" % (file, i))
                    return None
                wanted = [ch for t in self.prefer for ch in opts if ch.get("target") == t]
                ch = wanted[0] if wanted else self.rng.choice(opts)
                if ch.get("target"):
                    nxt = jump(ch["target"])
            elif cm == "show_shop":
                items = c.get("items", [])
                items = ([it for it in items if it["id"] in self.want_items]
                         + [it for it in items if it["id"] not in self.want_items])
                for it in items:
                    keen = it["id"] in self.want_items or self.rng.random() < 0.3
                    if all_ok(it.get("conditions"), v, "shop") and v.money >= it["price"] and keen:
                        v.money -= it["price"]
                        for e in it.get("effects", []):
                            t = e["type"]
                            if t == "set_flag":
                                v.flags[e["name"]] = e.get("bool_value", False)
                            elif t.startswith("set_max_"):
                                v.cap[t[8:-6]] = max(1, e.get("amount", 0))
                            elif t.startswith("add_") and t.endswith("_progress"):
                                v.progress[t[4:-9]] += e.get("amount", 0)
            elif cm == "minigame_work":
                if c.get("mode") == "progress":
                    v.work = min(100, v.work + self.rng.randint(10, 24))
                else:
                    v.money += 10000 * self.rng.randint(8, 24)
            elif cm == "minigame_kintora":
                v.add_exp("fighting", self.rng.randint(30, 70))
            elif cm == "minigame_massage":
                v.add_exp("massage", self.rng.randint(200, 700))
            elif cm == "set_flag":
                v.flags[c["name"]] = c.get("bool_value", False)
            elif cm == "if_flag":
                nxt = jump(c.get("true_target") if v.flags.get(c["name"], False) == c.get("bool_value", False)
                           else c.get("false_target"))
            elif cm == "if_flags":
                nxt = jump(c.get("true_target") if all_ok(c.get("conditions"), v, "processor")
                           else c.get("false_target"))
            elif cm == "if_time_of_day":
                nxt = jump(c.get("true_target") if v.tod == c.get("str_value") else c.get("false_target"))
            elif cm in ("if_scenario", "if_progress", "if_skill", "if_money", "if_work_progress", "if_number"):
                left = {"if_scenario": lambda: v.scenario.get(c.get("character"), 0),
                        "if_progress": lambda: v.progress.get(c.get("character"), 0),
                        "if_skill": lambda: v.level.get(c.get("skill"), 0),
                        "if_money": lambda: v.money,
                        "if_work_progress": lambda: v.work,
                        "if_number": lambda: v.numbers.get(c.get("name"), 0)}[cm]()
                nxt = jump(c.get("true_target") if cmp(left, c.get("operator"), c.get("value", 0))
                           else c.get("false_target"))
            elif cm == "add_money":
                v.money = max(0, v.money + c.get("amount", 0))
            elif cm.startswith("add_") and cm.endswith("_progress"):
                v.progress[cm[4:-9]] += c.get("amount", 0)
            elif cm.startswith("add_") and cm.endswith("_scenario"):
                v.scenario[cm[4:-9]] += c.get("amount", 0)
            elif cm.startswith("set_max_"):
                v.cap[cm[8:-6]] = max(1, c.get("amount", 0))
            elif cm == "advance_time":
                v.tod = TIMES[(TIMES.index(v.tod) + max(1, c.get("amount", 0))) % 3]
            elif cm == "set_time_of_day":
                if c.get("time_of_day") in TIMES:
                    v.tod = c["time_of_day"]
            elif cm == "set_number":
                v.numbers[c["name"]] = c.get("value", 0)
            elif cm == "set_string":
                v.strings[c["name"]] = c.get("str_value", "")
            elif cm == "add_number":
                v.numbers[c["name"]] = v.numbers.get(c["name"], 0) + c.get("delta", 0)
            i = nxt

    def price(self, item_id):
        cmds, _ = self.script("shop.json")
        for c in cmds:
            for it in c.get("items", []) if c.get("command") == "show_shop" else []:
                if it["id"] == item_id:
                    return it["price"]
        self.problems.add("no shop item %s" % item_id)
        return 0

    def visible(self, v):
        with open(os.path.join(self.folder, "map.json"), encoding="utf-8") as f:
            m = json.load(f)
        seen, out = set(), []
        for l in m["locations"]:
            if all_ok(l.get("conditions"), v, "map") and (l["x"], l["y"]) not in seen:
                seen.add((l["x"], l["y"]))
                out.append(l)
        return out


HEROINES = ("aya", "yuiko", "shizuka")
ENDINGS = ["%s_end_%s" % (h, k) for h in HEROINES for k in ("romance", "friend")]
SNAPSHOT_MONTHS = (2, 3, 4, 5, 6, 8, 10, 12)


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2] if xs else None


ITEM_FOR_CAP = {("fighting", 2): "training_gloves", ("fighting", 3): "training_plan",
                ("massage", 2): "massage_oil", ("massage", 3): "muscle_book"}
ITEM_FOR_FLAG = {"bought_novel": "old_novel", "bought_bookmark": "glass_bookmark"}
ACTIVITY = {"work": ["jt_activities", "jt_work", "jt_work_ledger", "jt_work_normal"],
            "fighting": ["jt_activities", "jt_train", "jt_train_free", "jt_train_normal"],
            "massage": ["jt_activities", "jt_massage", "jt_massage_free", "jt_massage_normal"],
            "rest": ["jt_rest"]}
PLACE_LOCATIONS = {"gym": ["gym"], "beach": ["beach", "beach_evening"], "clinic": ["clinic"],
                   "shrine": ["shrine"], "cafe": ["cafe"], "bookshop": ["bookshop", "bookshop_rain"],
                   "harbor": ["harbor_evening"]}


def goal(v, h):
    """What a player after heroine h does next: ("visit", place), ("shop", item), or an activity,
    and the choices they lean to; None when nothing of the route is due."""
    k = v.scenario[h] + 1
    if k > vroute.LAST_EVENT:
        return None
    e = vroute.EVENTS[h][k]
    for g in e["gates"]:
        t = g.get("type")
        if t == "skill":
            sk, need = g["skill"], g["value"]
            if v.level[sk] < need:
                if v.cap[sk] < need:
                    item = ITEM_FOR_CAP.get((sk, need))
                    return ("shop", item) if item else ("work", None)
                return (sk, None)
        elif t == "money" and v.money < g["value"]:
            return ("work", None)
        elif t == "flag" and g["name"] in ITEM_FOR_FLAG and not v.flags.get(g["name"]):
            return ("shop", ITEM_FOR_FLAG[g["name"]])
        elif t == "flag" and g["name"] == "ledger_done" and not v.flags.get("ledger_done"):
            return ("work", None)
        elif t == "progress" and v.progress[h] < g["value"]:
            return ("fighting" if h == "aya" else "massage" if h == "yuiko" else "rest", None)
    if v.numbers.get("month", 1) < e["month"]:
        return None
    return ("visit", e["place"])


def play(r, seed):
    """One year of a player who is after one heroine (or none) and otherwise taps about: the
    next event's place at its hour, work for what it costs, training for what it needs, the
    shop for its item; choices are taken at random.  Returns what the report needs."""
    r.rng = random.Random(seed)
    v = Vars()
    focus = r.rng.choice(HEROINES + (None,))
    out = {"focus": focus, "endings": {}, "months": {}, "bought": {}, "done": False, "visits": 0,
           "aims": {}}
    where = r.run(v, "opening.json", "")
    for step in range(STEPS):
        month = v.numbers.get("month", 1)
        if month not in out["months"]:
            out["months"][month] = (v.money, v.level["fighting"], v.level["massage"])
        if where is None:
            out["done"] = r.ended
            out["visits"] = step
            break
        locs = r.visible(v)
        if not locs:
            r.problems.add("empty map at %s with flags %s" % (v.tod, sorted(v.flags)))
            break
        by_label = {l["label"]: l for l in locs}
        r.prefer, r.want_items = [], []
        aim = goal(v, focus) if focus and r.rng.random() < 0.85 else None
        if focus and month <= 4:  # what the first four months go on, for the report
            why = "waits for the month" if aim is None else aim[0]
            out["aims"][why] = out["aims"].get(why, 0) + 1
        pick = None
        if aim:
            kind, what = aim
            if kind == "visit":
                pick = next((by_label[x] for x in PLACE_LOCATIONS[what] if x in by_label), None)
            elif kind == "shop" and v.money < r.price(what) and "home" in by_label:
                r.prefer = ACTIVITY["rest" if v.tod == "evening" else "work"]  # saving up for it
                pick = by_label["home"]
            elif kind == "shop" and "shop" in by_label:
                r.want_items = [what]
                pick = by_label["shop"]
            elif kind in ACTIVITY and "home" in by_label:
                # the office, the gym and the clinic are closed in the evening: a night's sleep first
                r.prefer = ACTIVITY["rest" if v.tod == "evening" else kind]
                pick = by_label["home"]
        if pick is None:
            home = by_label.get("home")
            roll = r.rng.random()
            if home and roll < 0.5:
                kind = "rest" if v.tod == "evening" else r.rng.choice(["work", "work", "fighting", "massage", "rest"])
                r.prefer = ACTIVITY[kind]
                pick = home
            else:
                pick = r.rng.choice(locs)
        before = dict(v.flags)
        where = r.run(v, pick["destination"], pick.get("target", ""))
        for e in ENDINGS:
            if v.flags.get(e) and not before.get(e):
                out["endings"][e] = step + 1
        for f, on in v.flags.items():
            if f.startswith("bought_") and on and not before.get(f):
                out["bought"][f] = v.numbers.get("month", 1)
    return out


def main():
    if any(a.startswith("-") for a in sys.argv[1:]):
        raise SystemExit("usage: playthrough.py [SCENARIO_DIR] [RUNS]")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "scenarios")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    r = Runner(folder, random.Random(0))
    results = [play(r, seed) for seed in range(runs)]
    for p in sorted(r.problems):
        print("problem: " + p)
    finished = sum(1 for x in results if x["done"])
    print("%d of %d random years reached the credits (median %s map visits)"
          % (finished, runs, median([x["visits"] for x in results if x["done"]])))
    print()
    print("| Ending | Years reaching it | Map visits to it: min | median | max |")
    print("|---|---:|---:|---:|---:|")
    never = []
    for e in ENDINGS:
        visits = [x["endings"][e] for x in results if e in x["endings"]]
        if not visits:
            never.append(e)
        print("| %s | %d | %s | %s | %s |" % (e, len(visits), min(visits) if visits else "-",
                                             median(visits) or "-", max(visits) if visits else "-"))
    print()
    print("| At the start of month | Money (median) | Money (lowest tenth) | Fighting level (median) | Massage level (median) |")
    print("|---|---:|---:|---:|---:|")
    for m in SNAPSHOT_MONTHS:
        snaps = [x["months"][m] for x in results if m in x["months"]]
        if not snaps:
            continue
        money = sorted(s[0] for s in snaps)
        print("| %d | %d | %d | %d | %d |" % (m, median(money), money[len(money) // 10],
                                               median([s[1] for s in snaps]), median([s[2] for s in snaps])))
    print()
    aims = {}
    for x in results:
        for k, n in x["aims"].items():
            aims[k] = aims.get(k, 0) + n
    total = sum(aims.values()) or 1
    names = {"work": "work for money (or the ledger)", "fighting": "training (fighting)",
             "massage": "massage practice", "rest": "rest and reading", "shop": "the shop",
             "visit": "her next event", "waits for the month": "nothing due yet (the month)"}
    print("| In the first four months, a player after one heroine goes for | Share of visits |")
    print("|---|---:|")
    for k, n in sorted(aims.items(), key=lambda kv: -kv[1]):
        print("| %s | %d%% |" % (names.get(k, k), round(100 * n / total)))
    print()
    print("| Item | Years buying it | Month bought (median) |")
    print("|---|---:|---:|")
    items = sorted({f for x in results for f in x["bought"]})
    for f in items:
        months = [x["bought"][f] for x in results if f in x["bought"]]
        print("| %s | %d | %d |" % (f, len(months), median(months)))
    if never:
        print("never reached: " + ", ".join(never))
    sys.exit(1 if r.problems or never or not finished else 0)


if __name__ == "__main__":
    main()
