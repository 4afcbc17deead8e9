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
    out = [label(name)] + setup + intro + [
        {"command": "enter_animation_mode"},
        {"command": "show_char", "id": char_id, "image": picture, "x": ORIGIN_X, "y": ORIGIN_Y,
         "layer": 10, "scale": 1.0, "animation_groups": groups},
        {"command": "end_animation_setup"},
    ] + outro + list(cleanup) + [{"command": "recall_scene_end"}] + back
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


def build_aya():
    s = []
    s += scene(
        "aya_warmup",
        [bg("bg_gym"), bgm("bgm_town", 0.7)],
        [N("朝のジム。{aya_name}のウォーミングアップは、まるでダンスのようだ。",
           "The gym in the morning. {aya_name}'s warm-up looks almost like a dance.",
           "清晨的健身房。{aya_name}的热身运动简直像在跳舞。")],
        "aya_anim", "char_aya",
        [aya_group(1, [0, 6], 0.6, (352, 140), (392, 150))],
        [A("はい、体があったまったら本番！",
           "Okay, once you're warmed up, it's time for the real thing!",
           "好，身体热起来了就正式开始！", "smile")],
        to_map())
    s += scene(
        "aya_beach_steps",
        [bg("bg_beach"), ambient("amb_sea", 0.5), bgm("bgm_gentle", 0.6)],
        [N("波の音に合わせて、{aya_name}がステップを踏む。砂の上に、小さな足あとが円をえがいていく。",
           "{aya_name} stepped in time with the waves. Her small footprints drew circles in the sand.",
           "{aya_name}踩着海浪的节拍起舞。小小的脚印在沙滩上画出一个个圆。")],
        "aya_anim", "char_aya",
        [aya_group(1, [0, 6], 0.5, (352, 280), (392, 150)),
         aya_group(2, [0, 3, 6, 9], 0.8, (352, 280), (392, 150), shift=-40, note=True, second_loops=2)],
        [N("最後のステップで、{aya_name}は波打ち際ぎりぎりに着地した。",
           "On the last step, {aya_name} landed right at the water's edge.",
           "最后一步，{aya_name}正好落在海浪边上。")],
        back_to("aya.json", "aya_2_after"), [stop_ambient()])
    s += scene(
        "aya_ribbon_evening",
        [bg("bg_beach_evening"), ambient("amb_sea", 0.5), bgm("bgm_gentle", 0.6)],
        [A("……いくよ。最初から、最後まで。",
           "...Here goes. From the start, to the end.",
           "……开始了。从头，到尾。")],
        "aya_anim", "char_aya",
        [aya_group(1, [0, 6], 0.4, (330, 120), (370, 120), shift=30),
         aya_group(2, [0, 4, 8], 0.7, (330, 120), (370, 120), shift=-30, note=True, second_loops=2)],
        [N("リボンが夕日の中で、長い弧をえがいた。",
           "The ribbon drew a long arc through the sunset.",
           "丝带在夕阳中划出一道长长的弧线。")],
        back_to("aya.json", "aya_3_after"), [stop_ambient()])
    s += scene(
        "aya_festival_dance",
        [bg("bg_beach_evening"), ambient("amb_sea", 0.3), bgm("bgm_event", 0.8)],
        [N("太鼓の音。提灯の明かり。ステージの真ん中で、{aya_name}が大きく息を吸った。",
           "Drums. Lantern light. At the centre of the stage, {aya_name} took a deep breath.",
           "鼓声。灯笼的光。舞台中央，{aya_name}深深吸了一口气。")],
        "aya_anim", "char_aya",
        [aya_group(1, [0, 6], 0.5, (352, 130), (392, 130), no_zoom_sparkle=True),
         aya_group(2, [0, 3, 6, 9], 0.7, (352, 130), (312, 130), shift=-40, note=True,
                   no_zoom_sparkle=True),
         aya_group(3, [0, 2, 4, 6, 8, 10], 0.9, (352, 130), (392, 130), note=True,
                   no_zoom_sparkle=True, second_loops=2)],
        [N("{wait:0.4}——音楽が止まる。{aya_name}は、最後まで踊りきった。",
           "{wait:0.4}\u2014The music stopped. {aya_name} had danced to the very end.",
           "{wait:0.4}——音乐停了。{aya_name}一直跳到了最后。")],
        back_to("aya.json", "aya_4_after"), [stop_ambient()])
    return s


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


def build_yuiko():
    s = []
    s += scene(
        "yuiko_clinic_sketch",
        [bg("bg_clinic"), bgm("bgm_gentle", 0.6)],
        [N("昼休みの診療所。{yuiko_name}さんが、患者さん向けの説明図を描いている。",
           "Lunch break at the clinic. {yuiko_name} is drawing an explanation chart for patients.",
           "午休时的诊所。{yuiko_name}正在画给病人看的说明图。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.5, (300, 200), (330, 120))],
        [Y("……できました。これで、肩こりの説明もばっちりです。",
           "...Done. Now explaining stiff shoulders will be easy.",
           "……画好了。这样解释肩膀酸痛就一目了然了。", "smile")],
        to_map())
    s += scene(
        "yuiko_shrine_sketch",
        [bg("bg_hill_shrine"), bgm("bgm_gentle", 0.6)],
        [Y("そのまま……海のほうを見ていてください。",
           "Just like that... please keep looking toward the sea.",
           "就这样……请一直看着大海那边。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.5, (300, 200), (330, 120)),
         yuiko_group(2, [0, 6], 0.8, (300, 200), (330, 120), shift=-30, hum=True, second_loops=2)],
        [N("鉛筆の音が止んだ。朝の光が、石段の上で少し傾いていた。",
           "The pencil fell silent. The morning light had shifted a little on the stone steps.",
           "铅笔声停了。晨光在石阶上稍稍偏移。")],
        back_to("yuiko.json", "yuiko_2_after"))
    s += scene(
        "yuiko_glasses",
        [bg("bg_cafe"), bgm("bgm_gentle", 0.5)],
        [N("喫茶店の窓ぎわ。{yuiko_name}さんが眼鏡をはずして、ぼやけた夕焼けをスケッチしている。",
           "A window seat at the café. {yuiko_name} has taken off her glasses to sketch the blurry sunset.",
           "咖啡馆窗边。{yuiko_name}摘下眼镜，正在素描模糊的晚霞。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0, 8], 0.6, (330, 110), (330, 110), shift=40, hum=True)],
        [Y("……ぼやけていても、きれいなものは、きれいですね。",
           "...Even blurred, beautiful things are still beautiful.",
           "……即使模糊，美丽的东西依然美丽呢。", "shy")],
        to_map())
    s += scene(
        "yuiko_night_sketch",
        [bg("bg_cafe"), bgm("bgm_gentle", 0.6)],
        [N("閉店まぎわの喫茶店。{yuiko_name}さんの色鉛筆が、迷いなく動きはじめた。",
           "The café near closing time. {yuiko_name}'s pencils began to move without hesitation.",
           "快打烊的咖啡馆。{yuiko_name}的铅笔毫不犹豫地动了起来。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.6, (300, 200), (330, 120), hum=True),
         yuiko_group(2, [0, 4, 8], 0.9, (300, 200), (330, 120), shift=30, hum=True, second_loops=2)],
        [Y("……完成です。",
           "...Finished.",
           "……完成了。", "smile")],
        back_to("yuiko.json", "yuiko_4_after"))
    return s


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


def build_shizuka():
    s = []
    s += scene(
        "shizuka_shelving",
        [bg("bg_bookshop"), bgm("bgm_gentle", 0.6)],
        [N("午前の本屋。{shizuka_name}さんが、返ってきた本を一冊ずつ棚に戻していく。",
           "The bookshop in the morning. {shizuka_name} returns books to the shelves one by one.",
           "上午的书店。{shizuka_name}把还回来的书一本一本放回书架。")],
        "shizuka_anim", "char_shizuka",
        [shizuka_group(1, [0, 6], [3], 0.0, (352, 140), (392, 140), shift=40, rainy=False)],
        [S("本にはね、それぞれ帰る場所があるの。",
           "Every book has its own place to come home to.",
           "每本书，都有自己该回去的地方。", "smile")],
        to_map())
    s += scene(
        "shizuka_rain_shelving",
        [bg("bg_bookshop_rain"), rain("light"), ambient("amb_rain", 0.6), bgm("bgm_gentle", 0.5)],
        [N("雨もりの音が、ぽつん、ぽつんと響く。ふたりで、濡れそうな本を運びだす。",
           "The leak dripped, plink, plink. Together we carried out the books in danger of getting wet.",
           "漏雨声滴答、滴答地回响。我们一起把快要淋湿的书搬出来。")],
        "shizuka_anim", "char_shizuka",
        [shizuka_group(1, [0, 6], [3, 9], 0.5, (352, 140), (352, 90)),
         shizuka_group(2, [0, 4, 8], [2, 6, 10], 0.8, (352, 140), (352, 90), shift=-40, second_loops=2)],
        [N("最後の一冊を移し終えたころ、雨は少しだけ弱くなっていた。",
           "By the time the last book was moved, the rain had eased a little.",
           "搬完最后一本书时，雨稍微小了一点。")],
        back_to("shizuka.json", "shizuka_2_after"), [stop_rain(), stop_ambient()])
    s += scene(
        "shizuka_umbrella",
        [bg("bg_town_evening"), rain("heavy"), ambient("amb_rain", 0.7), bgm("bgm_gentle", 0.5)],
        [N("夕暮れの坂道。ひとつの傘の下で、手紙の束を守るように歩く。",
           "The hill road at dusk. Under one umbrella, we walk as if to shield the bundle of letters.",
           "黄昏的坡道。同撑一把伞，我们像守护那捆信一样走着。")],
        "shizuka_anim", "char_shizuka",
        [shizuka_group(1, [], [0, 3, 6, 9], 0.9, (352, 100), (392, 100), shift=40)],
        [S("……もうすぐ、お店よ。",
           "...We're almost at the shop.",
           "……快到店里了。", "smile")],
        to_map(), [stop_rain(), stop_ambient()])
    s += scene(
        "shizuka_reading",
        [bg("bg_bookshop"), bgm("bgm_gentle", 0.5)],
        [N("ランプの明かりの下、ふたりで一冊の本をのぞきこむ。ページをめくる音だけが、静かに響く。",
           "Under the lamp, we lean over one book together. Only the sound of turning pages breaks the silence.",
           "在台灯下，我们一起看着一本书。只有翻书声静静地回响。")],
        "shizuka_anim", "char_shizuka",
        [shizuka_group(1, [0], [], 0.0, (352, 200), (352, 130), rainy=False),
         shizuka_group(2, [0, 6], [], 0.0, (352, 200), (352, 130), shift=30, rainy=False,
                       second_loops=2)],
        [S("……最後の手紙よ。",
           "...This is the last letter.",
           "……最后一封信了。")],
        back_to("shizuka.json", "shizuka_4_after"))
    return s


# ---------------------------------------------------------------- the harbour

def harbor_group(gid, bells, prob, focus1, focus2, second_loops=1):
    sea, gulls, boat = ("others_harbor/" + n for n in ("sea", "gulls", "boat"))
    se = [se_t(f, "se_bell", 0.5) for f in bells] + [se_t(6, "se_note", 0.4, [2])]
    img = [img_t(0, 5, "kakimoji/sparkle", 200, 260, prob, SPARK_W, [3]),
           img_t(6, 11, "kakimoji/sparkle", 450, 290, prob * 0.5, SPARK_W, [3, -1])]
    return group(gid, trio(
        [lay(sea), lay(boat, [1]), lay(gulls, [2])],
        [lay(sea), lay(gulls, [2])],
        se, img, focus1, focus2, set2_y=ORIGIN_Y - 20, second_loops=second_loops,
        focus3=(352, 240)))


def build_others():
    s = []
    s += scene(
        "harbor_morning",
        [bg("bg_harbor"), ambient("amb_sea", 0.6), bgm("bgm_town", 0.6)],
        [N("朝の汐見港。漁から戻った船が、ゆっくりと桟橋に近づいてくる。",
           "Shiomi Harbour in the morning. A boat back from fishing slowly approaches the pier.",
           "清晨的汐见港。打渔归来的船缓缓靠近码头。")],
        "harbor_anim", "",
        [harbor_group(1, [0], 0.5, (420, 250), (300, 120))],
        [N("カモメの声と、ブイの鐘の音。いつもの朝が始まる。",
           "Gull cries and the chime of a buoy bell. Another ordinary morning begins.",
           "海鸥的叫声，浮标的钟声。平常的早晨开始了。")],
        to_map(), [stop_ambient()])
    s += scene(
        "harbor_dusk",
        [bg("bg_beach_evening"), ambient("amb_sea", 0.6), bgm("bgm_gentle", 0.5)],
        [N("台帳整理を終えた帰り道。夕日の港に、最後の船が帰ってくる。",
           "On the way home after finishing the ledgers. The last boat returns to the harbour at sunset.",
           "整理完账本的回家路上。最后一艘船在夕阳中归港。")],
        "harbor_anim", "",
        [harbor_group(1, [0], 0.4, (420, 250), (300, 120)),
         harbor_group(2, [0, 6], 0.8, (420, 250), (300, 120), second_loops=2)],
        [N("明日もまた、この港で働こう。",
           "Tomorrow, I'll work at this harbour again.",
           "明天也继续在这个港口工作吧。")],
        to_map(), [stop_ambient()])
    return s


SCENE_FILES = {
    "scene_aya.json": build_aya,
    "scene_yuiko.json": build_yuiko,
    "scene_shizuka.json": build_shizuka,
    "scene_others.json": build_others,
}
