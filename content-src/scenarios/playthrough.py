#!/usr/bin/python3
"""Abstract play-throughs of the story scripts.

    /usr/bin/python3 content-src/scenarios/playthrough.py [SCENARIO_DIR] [RUNS]

Walks the real scripts with a tiny interpreter of the commands that change
game variables or control flow (messages, pictures and sounds are skipped),
picks map locations and choices at random, and plays the minigames with
typical results.  It reports scripts that run off their end, jump targets that
do not exist, and whether every heroine chain and recall flag is reached.
"""

import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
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

    def script(self, name):
        if name not in self.cache:
            with open(os.path.join(self.folder, name), encoding="utf-8") as f:
                cmds = json.load(f)
            labels = {c["name"]: i for i, c in enumerate(cmds) if c.get("command") == "label"}
            self.cache[name] = (cmds, labels)
        return self.cache[name]

    def run(self, v, file, label):
        """Runs from file/label until show_map; returns the map label or None."""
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
            elif cm == "load_scenario":
                file, label = c["file"], c.get("label", "")
                cmds, labels = self.script(file)
                nxt = labels[label] if label else 0
            elif cm == "show_choices":
                opts = [ch for ch in c.get("choices", []) if all_ok(ch.get("conditions"), v, "processor")]
                if not opts:
                    self.problems.add("%s#%d: no option available" % (file, i))
                    return None
                ch = self.rng.choice(opts)
                if ch.get("target"):
                    nxt = jump(ch["target"])
            elif cm == "show_shop":
                for it in c.get("items", []):
                    if all_ok(it.get("conditions"), v, "shop") and v.money >= it["price"] and self.rng.random() < 0.7:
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
            elif cm == "add_number":
                v.numbers[c["name"]] = v.numbers.get(c["name"], 0) + c.get("delta", 0)
            i = nxt

    def visible(self, v):
        with open(os.path.join(self.folder, "map.json"), encoding="utf-8") as f:
            m = json.load(f)
        seen, out = set(), []
        for l in m["locations"]:
            if all_ok(l.get("conditions"), v, "map") and (l["x"], l["y"]) not in seen:
                seen.add((l["x"], l["y"]))
                out.append(l)
        return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "scenarios")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    finished, visits_needed = 0, []
    goal = ["recall_aya_festival_dance", "recall_yuiko_night_sketch", "recall_shizuka_reading",
            "recall_harbor_dusk", "epilogue_seen"]
    never = set(goal)
    r = None
    for seed in range(runs):
        r = Runner(folder, random.Random(seed)) if r is None else r
        r.rng = random.Random(seed)
        v = Vars()
        r.run(v, "opening.json", "")
        for step in range(STEPS):
            locs = r.visible(v)
            if not locs:
                r.problems.add("empty map at %s with flags %s" % (v.tod, sorted(v.flags)))
                break
            # prefer story places over home now and then, like a player would
            story = [l for l in locs if l["destination"] != "jitaku.json"]
            l = r.rng.choice(story) if story and r.rng.random() < 0.5 else r.rng.choice(locs)
            r.run(v, l["destination"], l.get("target", ""))
            if all(v.flags.get(g) for g in goal):
                finished += 1
                visits_needed.append(step + 1)
                break
        never -= {g for g in goal if v.flags.get(g)}
    for p in sorted(r.problems):
        print("problem: " + p)
    print("%d of %d random play-throughs finished every chain" % (finished, runs))
    if visits_needed:
        visits_needed.sort()
        print("map visits needed: min %d, median %d, max %d"
              % (visits_needed[0], visits_needed[len(visits_needed) // 2], visits_needed[-1]))
    if never:
        print("never reached: " + ", ".join(sorted(never)))
    sys.exit(1 if r.problems or never else 0)


if __name__ == "__main__":
    main()
