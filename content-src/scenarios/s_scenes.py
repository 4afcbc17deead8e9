"""scene_*.json: the replayable animation scenes.

Every scene: a label, a short lead-in, enter_animation_mode, one show_char with
animation_groups, end_animation_setup, a closing line, recall_scene_end.  Inside
recall playback recall_scene_end hands over to the next queued scene; inside the
normal story it does nothing, and the commands after it lead back to the event
that played the scene inline (or to the map).

Sprite canvas: the character is shown at (7, 7), the top-left corner of the
690 x 382 picture, so every sheet's offset_x/offset_y place it on that canvas.
Within one group, sets 1 and 2 share their first (master) layer and therefore
carry the same trigger lists; they differ in layers, position and zoom focus.
Set 3 is composed of set 1 (three cycles) and set 2 (one or two cycles).
"""

from vlib import *

ORIGIN_X, ORIGIN_Y = 7, 7


# ---------------------------------------------------------------- record helpers

def lay(name, switch=None, no_zoom=False, x=None, y=None, zx=None, zy=None):
    d = {"name": name}
    if switch:
        d["switch"] = switch
    if no_zoom:
        d["no_zoom"] = True
        for k, v in (("x", x), ("y", y), ("zoom_x", zx), ("zoom_y", zy)):
            if v is not None:
                d[k] = v
    return d


def se_t(frame, sound, volume=0.8, switch=None):
    d = {"frame": frame, "se": sound, "volume": volume}
    if switch:
        d["switch"] = switch
    return d


def img_t(start, end, folder, x, y, probability=None, weights=None, switch=None):
    d = {"start_frame": start, "end_frame": end, "folder": folder, "x": x, "y": y}
    if switch:
        d["switch"] = switch
    if probability is not None:
        d["probability"] = probability
    if weights:
        d["weights"] = weights
    return d


def aset(sid, layers, se=(), img=(), x=None, y=None, focus=None):
    d = {"set_id": sid, "animations": layers}
    if se:
        d["se_triggers"] = list(se)
    if img:
        d["image_triggers"] = list(img)
    if x is not None:
        d["x"] = x
    if y is not None:
        d["y"] = y
    if focus:
        d["zoom_focus_x"], d["zoom_focus_y"] = focus
    return d


def comp(sid, parts, focus=None):
    d = {"set_id": sid, "composed_of": [{"set_id": a, "loop_count": n} for a, n in parts]}
    if focus:
        d["zoom_focus_x"], d["zoom_focus_y"] = focus
    return d


def group(gid, sets):
    return {"group_id": gid, "sets": sets}


def trio(set1_layers, set2_layers, se, img, focus1, focus2, set2_x=None, set2_y=None,
         second_loops=1, focus3=None):
    """Sets 1 and 2 with shared triggers, and set 3 composed of them."""
    return [
        aset(1, set1_layers, se, img, focus=focus1),
        aset(2, set2_layers, se, img, x=set2_x, y=set2_y, focus=focus2),
        comp(3, [(1, 3), (2, second_loops)], focus=focus3),
    ]


def scene(name, setup, intro, char_id, picture, groups, outro, back, cleanup=()):
    """One animation scene; when the scene has an event picture (s_event_pictures), the closing
    lines show over it (label <name>_picture), followed by the picture's own lines."""
    from s_event_pictures import EVENT_PICTURES
    closing = list(outro)
    if name in EVENT_PICTURES:
        event_picture, lines, *other = EVENT_PICTURES[name]
        show = [bg(event_picture)]
        if other:  # (flag, picture when the flag is not set)
            flag_name, other_picture = other
            show = [if_flag(flag_name, True, name + "_picture_a", name + "_picture_b"),
                    label(name + "_picture_a"), bg(event_picture), jump(name + "_picture_shown"),
                    label(name + "_picture_b"), bg(other_picture), label(name + "_picture_shown")]
        closing = [label(name + "_picture")] + show + closing + list(lines)
    out = [label(name)] + setup + intro + [
        {"command": "enter_animation_mode"},
        {"command": "show_char", "id": char_id, "image": picture, "x": ORIGIN_X, "y": ORIGIN_Y,
         "layer": 10, "scale": 1.0, "animation_groups": groups},
        {"command": "end_animation_setup"},
    ] + closing + list(cleanup) + [{"command": "recall_scene_end"}] + back
    return out


def back_to(file, lbl):
    return [load(file, lbl)]


def to_map():
    return [fadeout_bgm(1.0), show_map()]


# ---------------------------------------------------------------- Aya

STEP_W = {"ton": 2.0, "tatt": 1.0, "kyu": 1.0}
SPARK_W = {"kira": 3.0, "note": 1.0}
SKETCH_W = {"sara": 2.0, "kari": 1.0}
RAIN_W = {"zaa": 1.0, "potsu": 2.0}


def aya_group(gid, steps, prob, focus1, focus2, shift=40, note=False, no_zoom_sparkle=False,
              second_loops=1):
    body, arms, ribbon, sparkle = ("aya_dance/" + n for n in ("body", "arms", "ribbon", "sparkle"))
    se = [se_t(f, "se_footstep", 0.8) for f in steps]
    if note:
        se.append(se_t(0, "se_note", 0.6, [3]))
    img = [
        img_t(0, 3, "kakimoji/step", 70, 250, prob, STEP_W, [2]),
        img_t(6, 9, "kakimoji/step", 500, 236, prob * 0.5, STEP_W, [2]),
        img_t(8, 11, "kakimoji/sparkle", 300, 36, 0.5, SPARK_W, [-3]),
    ]
    if no_zoom_sparkle:
        spark = lay(sparkle, [3], True, ORIGIN_X, ORIGIN_Y, ORIGIN_X, ORIGIN_Y)
    else:
        spark = lay(sparkle, [3])
    return group(gid, trio(
        [lay(body), lay(arms), lay(ribbon, [1])],
        [lay(body), lay(arms), lay(ribbon, [1]), spark],
        se, img, focus1, focus2, set2_x=ORIGIN_X + shift, second_loops=second_loops,
        focus3=(352, 190)))


# ---------------------------------------------------------------- Yuiko

def yuiko_group(gid, page_frames, prob, focus1, focus2, shift=0, hum=False, second_loops=1):
    body, pencil, glasses, notes = ("yuiko_sketch/" + n for n in ("body", "pencil", "glasses", "notes"))
    se = [se_t(f, "se_page", 0.7) for f in page_frames]
    if hum:
        se.append(se_t(6, "se_note", 0.5, [2]))
    img = [
        img_t(2, 5, "kakimoji/sketch", 420, 120, prob, SKETCH_W, [3]),
        img_t(7, 10, "kakimoji/sketch", 110, 90, prob * 0.6, {"kari": 3.0, "sara": 1.0}, [-1, 3]),
    ]
    return group(gid, trio(
        [lay(body), lay(pencil), lay(glasses, [1]), lay(notes, [2])],
        [lay(body), lay(glasses, [1]), lay(notes, [2])],
        se, img, focus1, focus2, set2_x=ORIGIN_X + shift if shift else None,
        second_loops=second_loops, focus3=(330, 170)))


# ---------------------------------------------------------------- Shizuka

def shizuka_group(gid, page_frames, steps, rain_prob, focus1, focus2, shift=0, second_loops=1,
                  rainy=True):
    body, book, umbrella, drops = ("shizuka_books/" + n for n in ("body", "book", "umbrella", "rain_drops"))
    se = [se_t(f, "se_page", 0.7, [2]) for f in page_frames]
    se += [se_t(f, "se_footstep", 0.5) for f in steps]
    img = [img_t(4, 7, "kakimoji/sparkle", 380, 150, 0.3, {"kira": 1.0, "note": 1.0}, [2])]
    if rainy:
        img += [img_t(0, 5, "kakimoji/rain", 60, 30, rain_prob, RAIN_W, [3, -1]),
                img_t(6, 11, "kakimoji/rain", 520, 60, rain_prob * 0.5, RAIN_W, [3])]
        set1 = [lay(body), lay(book, [2]), lay(umbrella, [1]), lay(drops, [-1, 3])]
        set2 = [lay(body), lay(umbrella, [1]), lay(drops, [3])]
    else:
        set1 = [lay(body), lay(book, [2])]
        set2 = [lay(body), lay(book, [2]), lay(umbrella, [1])]
    return group(gid, trio(set1, set2, se, img, focus1, focus2,
                           set2_x=ORIGIN_X + shift if shift else None,
                           second_loops=second_loops, focus3=(352, 160)))


# ---------------------------------------------------------------- the harbour

def harbor_group(gid, bells, prob, focus1, focus2, second_loops=1, night=False):
    """The harbour's layers; `night` swaps the sea for its after-dark colours."""
    sea, gulls, boat = ("others_harbor/" + n for n in ("sea_night" if night else "sea", "gulls", "boat"))
    se = [se_t(f, "se_bell", 0.5) for f in bells] + [se_t(6, "se_note", 0.4, [2])]
    img = [img_t(0, 5, "kakimoji/sparkle", 200, 260, prob, SPARK_W, [3]),
           img_t(6, 11, "kakimoji/sparkle", 450, 290, prob * 0.5, SPARK_W, [3, -1])]
    return group(gid, trio(
        [lay(sea), lay(boat, [1]), lay(gulls, [2])],
        [lay(sea), lay(gulls, [2])],
        se, img, focus1, focus2, set2_y=ORIGIN_Y - 20, second_loops=second_loops,
        focus3=(352, 240)))


# Recall names of the harbour scenes (the gallery's list; year_end's name is in s_finale.py).
OTHERS_RECALL_NAMES = {
    "harbor_morning": rname("朝の汐見港", "ブイの鐘とカモメの声", "Shiomi Harbour, Morning", "Buoy bells and gulls",
                            "清晨的汐见港", "浮标钟声与海鸥"),
    "harbor_dusk": rname("夕日の港", "台帳整理を終えて", "Harbour at Sunset", "After the ledgers",
                         "夕阳下的港口", "整理完账本后"),
}


def build_others():
    """The harbour's scenes: each is played once by the story (the first morning at the harbour, the
    day the ledgers are finished, the Spring Tide Festival) and then goes back to where it was played."""
    s = []
    s += scene(
        "harbor_morning",
        [bg("bg_harbor"), ambient("amb_sea", 0.6), bgm("bgm_town", 0.6)],
        [N("朝の汐見港。夜の漁を終えた船が一隻、白い波を引いて桟橋へ戻ってくる。",
           "Shiomi Harbour in the morning. A boat back from the night's fishing trails white water towards the pier.",
           "清晨的汐见港。一艘打了一夜鱼的渔船拖着白色的浪花，朝码头驶回来。")],
        "harbor_anim", "",
        [harbor_group(1, [0], 0.5, (420, 250), (300, 120))],
        [N("カモメの声と、ブイの鐘。この港の、いつもの朝が始まる。",
           "Gulls calling, a buoy bell clanking. Another ordinary morning at the harbour begins.",
           "海鸥的叫声，浮标的钟声。这个港口平常的早晨开始了。")],
        back_to("opening.json", "opening_2_after_boat"), [stop_ambient()])
    s += scene(
        "harbor_dusk",
        [bg("bg_harbor_evening"), ambient("amb_sea", 0.6), bgm("bgm_town_evening", 0.5)],
        [N("最後の台帳を棚に戻して、倉庫を出る。夕日に染まった港へ、今日最後の船が帰ってくるところだった。",
           "With the last ledger back on its shelf, I stepped out of the warehouse. The day's last boat was just coming home into a harbour reddened by the sunset.",
           "把最后一本账本放回架子，走出仓库。今天最后一艘船，正驶回被夕阳染红的港口。")],
        "harbor_anim", "",
        [harbor_group(1, [0], 0.4, (420, 250), (300, 120)),
         harbor_group(2, [0, 6], 0.8, (420, 250), (300, 120), second_loops=2)],
        [N("明日もまた、この港で働く。そう思うと、少しうれしかった。",
           "Tomorrow there would be work at this harbour again. The thought was a pleasant one.",
           "明天也要在这个港口工作。这么一想，心里有点高兴。")],
        back_to("jitaku.json", "jt_ledger_after"), [stop_ambient()])
    s += scene(
        "year_end",
        [bg("bg_harbor_festival"), ambient("amb_sea", 0.5), bgm("bgm_year_end", 0.6)],
        [N("潮まつりの夜。桟橋から放たれた灯籠が、ひとつ、またひとつと、暗い海へ流れていく。",
           "The night of the Spring Tide Festival. From the pier, lanterns slipped out one after another onto the dark sea.",
           "潮祭之夜。从码头放出的灯笼，一盏接一盏，漂向漆黑的海面。"),
         N("引き潮に乗って、小さな灯りが港の口をめざす。水面に映った光が、波のたびに揺れた。",
           "The ebb tide carried the little lights towards the harbour mouth, their reflections trembling with every wave.",
           "小小的灯火乘着退潮，漂向港口。倒映在水面上的光，随着波浪轻轻摇晃。")],
        "harbor_anim", "",
        [harbor_group(1, [0], 0.7, (352, 260), (300, 160), night=True),
         harbor_group(2, [0, 6], 0.9, (352, 260), (420, 200), second_loops=2, night=True),
         harbor_group(3, [0, 4, 8], 1.0, (352, 240), (300, 160), second_loops=2, night=True)],
        [N("最後の灯籠が沖の闇に溶けるまで、港じゅうの人が、黙って海を見ていた。",
           "Until the last lantern melted into the dark beyond the breakwater, the whole harbour watched the sea in silence.",
           "直到最后一盏灯笼融进远处的黑暗，整个港口的人都静静地望着大海。")],
        back_to("finale.json", "finale_after_lanterns"), [stop_ambient()])
    return s
