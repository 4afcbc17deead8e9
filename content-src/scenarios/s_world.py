"""map.json, recall_scenes.json and command.json."""

from vlib import *


def loc(label_, image, x, y, dest, target, conditions):
    d = {"label": label_, "image": image, "x": x, "y": y, "destination": dest}
    if target:
        d["target"] = target
    d["conditions"] = conditions
    return d


DONE = c_flag("opening_done")
DAY = c_tod("evening", "!=")
EVENING = c_tod("evening")


def build_map():
    """Thirteen places; each heroine's place leads to her dispatcher (her next event, or a chat)."""
    locations = [
        # top row: home, gym, bookshop (its rainy-day picture on rainy days)
        loc("home_first_night", "map_home_evening", 24, 16, "opening.json", "opening_3",
            [c_flag("opening_2_done"), c_flag("opening_done", False)]),
        loc("home", "map_home", 24, 16, "jitaku.json", "", [DONE]),
        loc("gym", "map_gym", 248, 16, "aya.json", "aya_at_gym", [DONE, DAY]),
        loc("bookshop", "map_bookshop", 472, 16, "shizuka.json", "shizuka_at_bookshop",
            [DONE, DAY, c_flag("rain", False)]),
        loc("bookshop_rain", "map_bookshop_rain", 472, 16, "shizuka.json", "shizuka_at_bookshop",
            [DONE, DAY, c_flag("rain")]),
        # middle row: clinic, hill shrine, beach (afternoon; at dusk with lanterns)
        loc("clinic", "map_clinic", 24, 141, "yuiko.json", "yuiko_at_clinic", [DONE, DAY]),
        loc("shrine", "map_shrine", 248, 141, "yuiko.json", "yuiko_at_shrine", [DONE, DAY]),
        loc("beach", "map_beach", 472, 141, "aya.json", "aya_at_beach", [DONE, c_tod("afternoon")]),
        loc("beach_evening", "map_beach_evening", 472, 141, "aya.json", "aya_at_beach", [DONE, EVENING]),
        # bottom row: (station corner left free), shop by day / café in the evening, harbour
        loc("shop", "map_shop", 248, 266, "shop.json", "", [DONE, DAY]),
        loc("cafe", "map_cafe", 248, 266, "yuiko.json", "yuiko_at_cafe", [DONE, EVENING]),
        loc("harbor_first_day", "map_harbor", 472, 266, "opening.json", "opening_2",
            [c_flag("opening_2_done", False)]),
        loc("harbor_evening", "map_harbor_evening", 472, 266, "shizuka.json", "shizuka_at_harbor",
            [c_flag("opening_2_done"), DONE, EVENING]),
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


def entry(id_, file, start, name, conditions):
    return {"id": id_, "name": name, "file": file, "start_target": start, "conditions": conditions}


# The gallery in the order of the year (see STORY.md); the free entry first.
RECALL_ORDER = [
    "harbor_morning",
    "aya_warmup", "yuiko_clinic_sketch", "shizuka_shelving",
    "aya_beach_steps", "yuiko_shrine_sketch", "shizuka_rain_shelving",
    "shizuka_umbrella", "harbor_dusk",
    "aya_ribbon_evening", "yuiko_glasses",
    "aya_festival_dance", "shizuka_setback", "aya_setback", "yuiko_setback",
    "yuiko_night_sketch", "shizuka_reading",
    "aya_confession", "yuiko_confession", "shizuka_confession",
    "aya_end_romance", "aya_end_friend", "yuiko_end_romance", "yuiko_end_friend",
    "shizuka_end_romance", "shizuka_end_friend",
    "year_end",
]
FREE = {"harbor_morning"}


def scene_file(scene_id):
    for h in ("aya", "yuiko", "shizuka"):
        if scene_id.startswith(h + "_"):
            return "scene_%s.json" % h
    return "scene_others.json"


def build_recall(names):
    """names: recall id -> name (from the route sources, the finale and s_scenes)."""
    out = []
    for scene_id in RECALL_ORDER:
        conds = [] if scene_id in FREE else [c_flag("recall_" + scene_id)]
        out.append(entry(scene_id, scene_file(scene_id), scene_id, names[scene_id], conds))
    return out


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
