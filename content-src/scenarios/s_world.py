"""map.json, recall_scenes.json and command.json."""

from vlib import *


def loc(label_, image, x, y, dest, target, conditions):
    d = {"label": label_, "image": image, "x": x, "y": y, "destination": dest}
    if target:
        d["target"] = target
    d["conditions"] = conditions
    return d


DONE = c_flag("opening_done")
NOT_EVENING = c_tod("evening", "!=")


def build_map():
    locations = [
        # top row: home, gym, bookshop
        loc("home_first_night", "map_home_evening", 24, 16, "opening.json", "opening_3",
            [c_flag("opening_2_done"), c_flag("opening_done", False)]),
        loc("home", "map_home", 24, 16, "jitaku.json", "", [DONE]),
        loc("gym_aya_1", "map_gym", 248, 16, "aya.json", "aya_1",
            [DONE, c_scenario("aya", "==", 0), NOT_EVENING]),
        loc("bookshop_shizuka_1", "map_bookshop", 472, 16, "shizuka.json", "shizuka_1",
            [DONE, c_scenario("shizuka", "==", 0), NOT_EVENING]),
        loc("bookshop_rain_shizuka_2", "map_bookshop_rain", 472, 16, "shizuka.json", "shizuka_2",
            [DONE, c_scenario("shizuka", "==", 1), c_tod("afternoon"), c_flag("bought_novel")]),
        # middle row: clinic, hill shrine, beach
        loc("clinic_yuiko_1", "map_clinic", 24, 141, "yuiko.json", "yuiko_1",
            [DONE, c_scenario("yuiko", "==", 0), NOT_EVENING]),
        loc("shrine_yuiko_2", "map_shrine", 248, 141, "yuiko.json", "yuiko_2",
            [DONE, c_scenario("yuiko", "==", 1), c_tod("morning"), c_skill("massage", ">=", 1)]),
        loc("beach_aya_2", "map_beach", 472, 141, "aya.json", "aya_2",
            [DONE, c_scenario("aya", "==", 1), c_tod("afternoon"), c_skill("fighting", ">=", 1)]),
        loc("beach_evening_aya_3", "map_beach_evening", 472, 141, "aya.json", "aya_3",
            [DONE, c_scenario("aya", ">=", 2), c_tod("evening"), c_progress("aya", ">=", 4)]),
        # bottom row: (station corner left free), shop / café, harbour
        loc("shop", "map_shop", 248, 266, "shop.json", "", [DONE, NOT_EVENING]),
        loc("cafe_yuiko_3", "map_cafe", 248, 266, "yuiko.json", "yuiko_3",
            [DONE, c_scenario("yuiko", ">=", 2), c_tod("evening"), c_money(">=", 50000)]),
        loc("harbor_first_day", "map_harbor", 472, 266, "opening.json", "opening_2",
            [c_flag("opening_2_done", False)]),
        loc("harbor_evening_shizuka_3", "map_harbor_evening", 472, 266, "shizuka.json", "shizuka_3",
            [c_flag("opening_2_done"), DONE, c_scenario("shizuka", ">=", 2), c_tod("evening")]),
    ]
    return {
        "background_image": "haikei_map",
        "conditional_backgrounds": [
            {"image": "haikei_map_y", "conditions": [c_tod("evening")]},
        ],
        "locations": locations,
        "fade_in_on_start": True,
        "fade_out_on_exit": True,
        "fade_color": "#000000",
        "fade_duration": 1.0,
    }


def rname(ja, ja_sub, en, en_sub, cn, cn_sub):
    return L("%s{size:18}%s{/size}" % (ja, ja_sub), "%s{size:18}%s{/size}" % (en, en_sub),
             "%s{size:18}%s{/size}" % (cn, cn_sub))


def entry(id_, file, start, name, conditions):
    return {"id": id_, "name": name, "file": file, "start_target": start, "conditions": conditions}


def build_recall():
    def r(scene_label, file, name, unlocked_by=True):
        conds = [c_flag("recall_" + scene_label)] if unlocked_by else []
        return entry(scene_label, file, scene_label, name, conds)

    return [
        r("harbor_morning", "scene_others.json",
          rname("朝の汐見港", "ブイの鐘とカモメの声", "Shiomi Harbour, Morning", "Buoy bells and gulls",
                "清晨的汐见港", "浮标钟声与海鸥"), unlocked_by=False),
        r("aya_warmup", "scene_aya.json",
          rname("{aya_name}のウォーミングアップ", "朝のジムで", "{aya_name}'s Warm-up", "At the gym, in the morning",
                "{aya_name}的热身", "清晨的健身房")),
        r("yuiko_clinic_sketch", "scene_yuiko.json",
          rname("昼休みの説明図", "診療所の受付で", "A Chart at Lunchtime", "At the clinic's reception",
                "午休的说明图", "诊所挂号台")),
        r("shizuka_shelving", "scene_shizuka.json",
          rname("本の帰る場所", "午前の汐見書房", "Where Books Come Home", "Shiomi Books, in the morning",
                "书的归处", "上午的汐见书房")),
        r("aya_beach_steps", "scene_aya.json",
          rname("波打ち際のステップ", "昼下がりの浜辺で", "Steps at the Water's Edge", "The beach, early afternoon",
                "海浪边的舞步", "午后的海滩")),
        r("yuiko_shrine_sketch", "scene_yuiko.json",
          rname("石段のモデル", "丘の上の神社で", "A Model on the Steps", "At the hill shrine",
                "石阶上的模特", "山丘上的神社")),
        r("shizuka_rain_shelving", "scene_shizuka.json",
          rname("雨もりの午後", "ふたりで本を運ぶ", "A Leaky Afternoon", "Carrying books together",
                "漏雨的午后", "一起搬书")),
        r("harbor_dusk", "scene_others.json",
          rname("夕日の港", "台帳整理を終えて", "Harbour at Sunset", "After the ledgers",
                "夕阳下的港口", "整理完账本后")),
        r("aya_ribbon_evening", "scene_aya.json",
          rname("夕日とリボン", "最初から、最後まで", "Ribbon in the Sunset", "From the start, to the end",
                "夕阳与丝带", "从头，到尾")),
        r("yuiko_glasses", "scene_yuiko.json",
          rname("眼鏡をはずして", "夕方の喫茶店で", "Without Her Glasses", "At the café, in the evening",
                "摘下眼镜", "傍晚的咖啡馆")),
        r("shizuka_umbrella", "scene_shizuka.json",
          rname("ひとつの傘", "手紙の束を抱えて", "One Umbrella", "Holding the letters close",
                "同一把伞", "怀抱那捆信")),
        r("aya_festival_dance", "scene_aya.json",
          rname("浜辺の祭りの夜", "いちばん前の席で", "Festival Night on the Beach", "From the front row",
                "海滩祭典之夜", "在最前排")),
        r("yuiko_night_sketch", "scene_yuiko.json",
          rname("最後の一枚", "展覧会の前の晩", "The Last Picture", "The night before the exhibition",
                "最后一幅画", "展览会前一晚")),
        r("shizuka_reading", "scene_shizuka.json",
          rname("灯台守の手紙　下", "ランプの明かりの下で", "The Lighthouse Keeper's Letters II", "Under the lamp",
                "灯塔守的信·下", "在台灯下")),
    ]


def blank_text():
    return {"ja": "", "en": "", "zh-CN": "", "zh-TW": ""}


def blank_cond():
    return {"type": "", "character": "", "skill": "", "name": "", "operator": "", "value": 0,
            "str_value": "", "bool_value": False}


def build_command():
    """One sample of every command form, with blank values."""
    bt = {"true_target": "", "false_target": ""}
    layer = {"name": "", "switch": [], "no_zoom": False}
    aset_ = {"set_id": 0, "animations": [layer],
             "composed_of": [{"set_id": 0, "loop_count": 0}],
             "se_triggers": [{"frame": 0, "se": "", "volume": 0.0, "switch": []}],
             "image_triggers": [{"start_frame": 0, "end_frame": 0, "folder": "", "x": 0, "y": 0,
                                 "switch": [], "probability": 0.0, "weights": {}}]}
    show_base = {"command": "show_char", "id": "", "image": "", "x": 0, "y": 0, "layer": 0, "scale": 0.0}
    cmds = [
        {"command": "label", "name": ""},
        {"command": "bg", "image": ""},
        {"command": "text", "message": blank_text(), "face_image": ""},
        {"command": "clear_message"},
        {"command": "wait", "duration": 0.0},
        {"command": "jump", "target": ""},
        {"command": "show_choices", "choices": [
            {"text": blank_text(), "target": "", "destination": "", "conditions": [blank_cond()]}]},
        dict(show_base, animations=[layer], animation_sets=[aset_]),
        dict(show_base, animation_groups=[{"group_id": 0, "sets": [aset_]}]),
        {"command": "hide_char", "id": ""},
        {"command": "enter_animation_mode"},
        {"command": "end_animation_setup"},
        {"command": "fade_in", "target": "", "duration": 0.0},
        {"command": "fade_out", "target": "", "color": "", "duration": 0.0},
        {"command": "play_bgm", "file": "", "volume": 0.0, "loop": False},
        {"command": "stop_bgm"},
        {"command": "fadein_bgm", "file": "", "volume": 0.0, "loop": False, "duration": 0.0},
        {"command": "fadeout_bgm", "duration": 0.0},
        {"command": "play_se", "file": "", "volume": 0.0},
        {"command": "play_ambient", "file": "", "volume": 0.0, "loop": False},
        {"command": "stop_ambient"},
        {"command": "start_rain", "state": ""},
        {"command": "stop_rain"},
        {"command": "set_panel_state", "state": ""},
        {"command": "show_map", "file": "", "label": ""},
        {"command": "change_scene", "scene": ""},
        {"command": "load_scenario", "file": "", "label": ""},
        {"command": "show_shop", "items": [
            {"id": "", "name": blank_text(), "description": blank_text(), "price": 0,
             "conditions": [blank_cond()],
             "effects": [{"type": "", "name": "", "amount": 0, "int_value": 0, "bool_value": False,
                          "str_value": "", "target": "", "file": ""}]}]},
        {"command": "minigame_work", "mode": ""},
        {"command": "minigame_kintora", "mode": ""},
        {"command": "minigame_massage", "mode": ""},
        {"command": "enter_recall_mode"},
        {"command": "recall_scene_end"},
        {"command": "autosave"},
        {"command": "set_flag", "name": "", "bool_value": False},
        dict({"command": "if_flag", "name": "", "bool_value": False}, **bt),
        dict({"command": "if_flags", "conditions": [blank_cond()]}, **bt),
        {"command": "set_number", "name": "", "value": 0},
        {"command": "add_number", "name": "", "delta": 0},
        dict({"command": "if_number", "name": "", "operator": "", "value": 0}, **bt),
        {"command": "set_string", "name": "", "str_value": ""},
        {"command": "add_money", "amount": 0},
        dict({"command": "if_money", "operator": "", "value": 0}, **bt),
        dict({"command": "if_skill", "skill": "", "operator": "", "value": 0}, **bt),
        dict({"command": "if_progress", "character": "", "operator": "", "value": 0}, **bt),
        dict({"command": "if_scenario", "character": "", "operator": "", "value": 0}, **bt),
        dict({"command": "if_work_progress", "operator": "", "value": 0}, **bt),
        dict({"command": "if_time_of_day", "str_value": ""}, **bt),
        {"command": "add_aya_progress", "amount": 0},
        {"command": "add_yuiko_progress", "amount": 0},
        {"command": "add_shizuka_progress", "amount": 0},
        {"command": "add_aya_scenario", "amount": 0},
        {"command": "add_yuiko_scenario", "amount": 0},
        {"command": "add_shizuka_scenario", "amount": 0},
        {"command": "add_massage_level", "amount": 0},
        {"command": "add_fighting_level", "amount": 0},
        {"command": "set_max_massage_level", "amount": 0},
        {"command": "set_max_fighting_level", "amount": 0},
        {"command": "set_player_name", "last_name": "", "first_name": ""},
        {"command": "set_time_of_day", "time_of_day": ""},
        {"command": "advance_time", "amount": 0},
    ]
    return cmds
