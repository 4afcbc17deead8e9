"""shop.json: Mrs Kume's general store."""

from vlib import *


def item(id_, name, desc, price, conditions, effects):
    return {"id": id_, "name": name, "description": desc, "price": price,
            "conditions": conditions, "effects": effects}


def eff(type_, **kw):
    e = {"type": type_}
    e.update(kw)
    return e


def build():
    items = [
        item("training_gloves",
             L("トレーニンググローブ", "Training gloves", "训练手套"),
             L("手にぴったりなじむ革のグローブ。\nもっと本格的に鍛えられるようになる。（筋力の上限＋）",
               "Leather gloves that fit like a second skin.\nLets you train in earnest. (Fighting cap up)",
               "贴合双手的皮手套。\n可以更认真地锻炼了。（体力上限提升）"),
             30000,
             [c_flag("bought_gloves", False), c_skill("fighting", ">=", 1)],
             [eff("set_flag", name="bought_gloves", bool_value=True),
              eff("set_max_fighting_level", amount=2)]),
        item("training_plan",
             L("プロ仕様トレーニング計画書", "Pro training plan", "专业训练计划书"),
             L("{aya_name}のジムの掲示板にあったものと同じ計画書。\n限界の先へ。（筋力の上限＋）",
               "The same plan that hangs on the board at {aya_name}'s gym.\nBeyond your limits. (Fighting cap up)",
               "和{aya_name}健身房布告栏上一样的计划书。\n超越极限。（体力上限提升）"),
             120000,
             [c_flag("bought_plan", False), c_flag("bought_gloves", True), c_scenario("aya", ">=", 3)],
             [eff("set_flag", name="bought_plan", bool_value=True),
              eff("set_max_fighting_level", amount=3)]),
        item("massage_oil",
             L("ラベンダーのマッサージオイル", "Lavender massage oil", "薰衣草按摩油"),
             L("ほのかに香るオイル。手のすべりがよくなる。\n（マッサージの上限＋）",
               "A faintly fragrant oil that helps your hands glide.\n(Massage cap up)",
               "淡淡清香的按摩油，让手法更顺滑。\n（按摩上限提升）"),
             30000,
             [c_flag("bought_oil", False), c_skill("massage", ">=", 1)],
             [eff("set_flag", name="bought_oil", bool_value=True),
              eff("set_max_massage_level", amount=2)]),
        item("muscle_book",
             L("やさしい筋肉図鑑", "A Gentle Guide to Muscles", "温柔的肌肉图鉴"),
             L("挿絵がとても丁寧な図鑑。どこかで見た絵柄のような……？\n（マッサージの上限＋）",
               "A guide with very careful illustrations. The style looks oddly familiar...?\n(Massage cap up)",
               "插图非常细致的图鉴。画风好像在哪里见过……？\n（按摩上限提升）"),
             120000,
             [c_flag("bought_anatomy", False), c_flag("bought_oil", True), c_scenario("yuiko", ">=", 3)],
             [eff("set_flag", name="bought_anatomy", bool_value=True),
              eff("set_max_massage_level", amount=3)]),
        item("old_novel",
             L("古本『灯台守の手紙』", "The Lighthouse Keeper's Letters", "旧书《灯塔守的信》"),
             L("{shizuka_name}さんがすすめてくれた、この町が舞台の古い小説。\n書房から預かった一冊らしい。",
               "A used copy of the old novel set in this town,\nrecommended by {shizuka_name}. Left here by the bookshop.",
               "{shizuka_name}推荐的、以这座小镇为背景的旧小说。\n好像是书店寄卖的一本。"),
             20000,
             [c_flag("bought_novel", False), c_scenario("shizuka", ">=", 1)],
             [eff("set_flag", name="bought_novel", bool_value=True)]),
        item("honey_lemon",
             L("はちみつレモンの差し入れ", "Honey-lemon treat", "蜂蜜柠檬慰问品"),
             L("運動のあとにうれしい、手作りのはちみつレモン。\n{aya_name}に差し入れよう。",
               "Homemade honey lemon, perfect after a workout.\nA treat for {aya_name}.",
               "运动后最棒的自制蜂蜜柠檬。\n给{aya_name}送去吧。"),
             10000,
             [c_flag("bought_lemon", False), c_scenario("aya", ">=", 1)],
             [eff("set_flag", name="bought_lemon", bool_value=True),
              eff("add_aya_progress", amount=1)]),
        item("colour_pencils",
             L("二十四色の色鉛筆", "Set of 24 colour pencils", "二十四色彩色铅笔"),
             L("海の青だけで四色もある、ぜいたくなセット。\n{yuiko_name}さんへの贈り物に。",
               "A lavish set with four blues for the sea alone.\nA gift for {yuiko_name}.",
               "光是海的蓝色就有四种，非常奢侈的一套。\n送给{yuiko_name}的礼物。"),
             50000,
             [c_flag("bought_pencils", False), c_scenario("yuiko", ">=", 2)],
             [eff("set_flag", name="bought_pencils", bool_value=True)]),
        item("glass_bookmark",
             L("ガラスの栞", "Glass bookmark", "玻璃书签"),
             L("波の模様が閉じこめられた、ガラスの栞。\n光にかざすと、海の色に揺れる。",
               "A glass bookmark with a wave pattern sealed inside.\nHeld to the light, it shimmers like the sea.",
               "封存着波浪花纹的玻璃书签。\n对着光看，会像海水一样摇曳。"),
             150000,
             [c_flag("bought_bookmark", False), c_scenario("shizuka", ">=", 3)],
             [eff("set_flag", name="bought_bookmark", bool_value=True)]),
    ]
    s = [
        bg("bg_shop"),
        bgm("bgm_town", 0.6),
        se("se_bell", 0.6),
        say("kume", "いらっしゃい。なんでもそろう、汐見のクメ商店だよ。ゆっくり見ておいき。",
            "Welcome to Kume's, where Shiomi finds everything. Take your time.",
            "欢迎光临。这里是应有尽有的汐见久米商店，慢慢看吧。"),
        {"command": "show_shop", "items": items},
        se("se_coin", 0.6),
        say("kume", "まいどあり。またおいで。",
            "Thank you kindly. Come again.",
            "谢谢惠顾，欢迎再来。"),
        fadeout_bgm(1.0),
        show_map(),
    ]
    return s
