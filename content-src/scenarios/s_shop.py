"""shop.json: Mrs Kume's general store, the money sink of the year.

Twelve items (the table in STORY.md); each shows once its conditions hold and vanishes once
bought.  Every purchase also counts `shop_purchases`: a visit that bought something takes the
time of day like any other visit (`jt_next`), one that only looked does not.
"""

from vlib import *
from vroute import by_season, c_number


def item(id_, name, desc, price, conditions, effects):
    return {"id": id_, "name": name, "description": desc, "price": price,
            "conditions": conditions, "effects": effects}


def eff(type_, **kw):
    e = {"type": type_}
    e.update(kw)
    return e


def owned(flag_name):
    """The item's own flag: shown while false, set when bought (the visit then counts as spent)."""
    return [eff("set_flag", name=flag_name, bool_value=True), eff("add_number", name="shop_purchases", amount=1)]


def items():
    return [
        item("old_novel",
             L("古本『灯台守の手紙』", "The Lighthouse Keeper's Letters", "旧书《守塔人的信》"),
             L("{shizuka_name}さんがすすめてくれた、この町が舞台の小説。\n書房から預かっている古本だという。",
               "The old novel set in this town that {shizuka_name} recommended.\nA used copy, left here by the bookshop.",
               "{shizuka_name}推荐的、以这座小镇为背景的小说。\n据说是书店寄放在这里的旧书。"),
             80000,
             [c_flag("bought_novel", False), c_scenario("shizuka", ">=", 1)],
             owned("bought_novel")),
        item("honey_lemon",
             L("はちみつレモン", "Jar of honey lemon", "蜂蜜柠檬"),
             L("運動のあとにうれしい、手作りのはちみつレモン。\n{aya_name}への差し入れに。",
               "Homemade honey lemon, just the thing after a workout.\nA treat to take to {aya_name}.",
               "运动后最适合的自制蜂蜜柠檬。\n给{aya_name}送去当慰问品吧。"),
             30000,
             [c_flag("bought_lemon", False), c_scenario("aya", ">=", 1)],
             owned("bought_lemon") + [eff("add_aya_progress", amount=1)]),
        item("training_gloves",
             L("トレーニンググローブ", "Training gloves", "训练手套"),
             L("手にぴったりなじむ革のグローブ。\n本格的に鍛えられる。（格闘レベルの上限2）",
               "Leather gloves that fit like a second skin.\nTrain in earnest. (Fighting level cap: 2)",
               "贴合双手的皮手套。\n可以正式开始锻炼了。（格斗等级上限：2）"),
             300000,
             [c_flag("bought_gloves", False), c_skill("fighting", ">=", 1)],
             owned("bought_gloves") + [eff("set_max_fighting_level", amount=2)]),
        item("massage_oil",
             L("ラベンダーのマッサージオイル", "Lavender massage oil", "薰衣草按摩油"),
             L("ほのかに香るオイル。手のすべりがよくなる。\n（マッサージレベルの上限2）",
               "A faintly scented oil that helps the hands glide.\n(Massage level cap: 2)",
               "淡淡清香的按摩油，让手法更顺滑。\n（按摩等级上限：2）"),
             300000,
             [c_flag("bought_oil", False), c_skill("massage", ">=", 1)],
             owned("bought_oil") + [eff("set_max_massage_level", amount=2)]),
        item("colour_pencils",
             L("二十四色の色鉛筆", "24 coloured pencils", "二十四色彩色铅笔"),
             L("海の青だけで四色もある、ぜいたくなセット。\n{yuiko_name}さんへの贈り物に。",
               "A lavish set with four blues for the sea alone.\nA present for {yuiko_name}.",
               "光是海的蓝色就有四种，非常奢侈的一套。\n送给{yuiko_name}的礼物。"),
             250000,
             [c_flag("bought_pencils", False), c_scenario("yuiko", ">=", 2)],
             owned("bought_pencils")),
        item("big_umbrella",
             L("ふたり用の大きな傘", "Umbrella for two", "双人大伞"),
             L("ふたりで入っても肩がぬれない、大きな紺の傘。\n港の夕立にも負けない。",
               "A big navy umbrella with room for two.\nProof against any downpour the harbour can manage.",
               "两个人撑也淋不湿肩膀的藏青色大伞。\n港口的骤雨也不怕。"),
             120000,
             [c_flag("bought_umbrella", False), c_scenario("shizuka", ">=", 2)],
             owned("bought_umbrella")),
        item("summer_yukata",
             L("藍染めの浴衣", "Indigo yukata", "蓝染浴衣"),
             L("夏祭りにぴったりの、藍染めの浴衣と帯。\n夏のあいだだけの品。（八月まで）",
               "An indigo yukata and sash, made for a summer festival.\nIn stock for the summer only (until August).",
               "适合夏日祭典的蓝染浴衣和腰带。\n只在夏天出售。（到八月为止）"),
             400000,
             [c_flag("bought_yukata", False), c_scenario("aya", ">=", 4), c_number("month", "<=", 5)],
             owned("bought_yukata")),
        item("training_plan",
             L("プロ仕様トレーニング計画書", "Pro training plan", "专业训练计划书"),
             L("{aya_name}のジムの掲示板にあったのと同じ計画書。\n限界の先へ。（格闘レベルの上限3）",
               "The same plan that's pinned up at {aya_name}'s gym.\nBeyond your limits. (Fighting level cap: 3)",
               "和{aya_name}健身房布告栏上一样的计划书。\n超越极限。（格斗等级上限：3）"),
             900000,
             [c_flag("bought_plan", False), c_flag("bought_gloves", True), c_scenario("aya", ">=", 5)],
             owned("bought_plan") + [eff("set_max_fighting_level", amount=3)]),
        item("muscle_book",
             L("やさしい筋肉図鑑", "A Gentle Guide to Muscles", "温柔的肌肉图鉴"),
             L("挿絵がとても丁寧な図鑑。どこかで見た絵柄のような……？\n（マッサージレベルの上限3）",
               "Lovingly drawn plates. The style seems familiar...?\n(Massage level cap: 3)",
               "插图非常细致的图鉴。画风好像在哪里见过……？\n（按摩等级上限：3）"),
             900000,
             [c_flag("bought_anatomy", False), c_flag("bought_oil", True), c_scenario("yuiko", ">=", 4)],
             owned("bought_anatomy") + [eff("set_max_massage_level", amount=3)]),
        item("sketchbook",
             L("大判のスケッチブック", "Large sketchbook", "大开本素描本"),
             L("厚手の画用紙を綴じた、大判のスケッチブック。\n大切な一枚を描く人への贈り物に。",
               "A large sketchbook of heavy drawing paper.\nA present for someone with an important picture to draw.",
               "用厚画纸装订的大开本素描本。\n送给要画重要作品的人。"),
             150000,
             [c_flag("bought_sketchbook", False), c_scenario("yuiko", ">=", 5)],
             owned("bought_sketchbook")),
        item("glass_bookmark",
             L("ガラスの栞", "Glass bookmark", "玻璃书签"),
             L("波の模様を閉じこめた、ガラスの栞。\n光にかざすと、海の色に揺れる。",
               "A glass bookmark with a wave pattern sealed inside.\nHeld to the light, it shimmers like the sea.",
               "封存着波浪花纹的玻璃书签。\n对着光看，会像海水一样摇曳。"),
             1200000,
             [c_flag("bought_bookmark", False), c_scenario("shizuka", ">=", 5)],
             owned("bought_bookmark")),
        item("wool_scarf",
             L("手編みのマフラー", "Hand-knitted scarf", "手织围巾"),
             L("クメさんが秋の夜なべに編んだ、やわらかなウールのマフラー。\n誰かの首もとを温めるために。",
               "A soft wool scarf Mrs Kume knitted by the stove on autumn nights.\nMade to keep someone warm.",
               "久米婆婆在秋夜里一针一针织成的柔软羊毛围巾。\n为了温暖某个人。"),
             200000,
             [c_flag("bought_scarf", False), c_number("month", ">=", 9)],
             owned("bought_scarf")),
    ]


def kume(ja, en, cn):
    return say("kume", ja, en, cn)


def build():
    s = [
        bg("bg_shop"),
        bgm("bgm_town", 0.6),
        se("se_bell", 0.6),
        {"command": "set_number", "name": "shop_purchases", "value": 0},
        {"command": "if_number", "name": "month", "operator": "==", "value": 12, "true_target": "shop_march"},
    ]
    s += by_season("shop_hello", {
        0: [kume("いらっしゃい。春は新しいものがよく売れるんだよ。ゆっくり見ておいき。",
                 "Welcome, welcome. Spring's when new things sell best. Take your time, dear.",
                 "欢迎光临。春天新东西卖得最好，慢慢看吧。")],
        1: [kume("あら、暑い中よく来たね。冷たい麦茶、一杯飲んでからお選び。",
                 "Oh, out in this heat? Have a glass of cold barley tea before you look round.",
                 "哎呀，这么热还跑过来。先喝杯冰麦茶，再慢慢挑吧。")],
        2: [kume("いらっしゃい。秋は日が短いからね、買い物は明るいうちにおいで。",
                 "Welcome. The days are drawing in, so do your shopping while it's light.",
                 "欢迎光临。秋天天黑得早，买东西要趁天亮来哦。")],
        3: [kume("寒かったろう。ストーブにあたっておいき。なんでもそろう、クメ商店だよ。",
                 "You must be frozen. Warm yourself by the stove. Whatever you need, Kume's has it.",
                 "冻坏了吧？来炉子边暖暖身子。这里是应有尽有的久米商店。")],
    })
    s += [
        jump("shop_open"),
        label("shop_march"),
        kume("もうすぐ潮まつりだねえ。一年なんて、ほんとにあっという間だ。",
             "The Spring Tide Festival's nearly here. A year goes by in no time, doesn't it?",
             "潮祭就快到了啊。一年真是一眨眼就过去了。"),
        label("shop_open"),
        {"command": "show_shop", "items": items()},
        {"command": "if_number", "name": "shop_purchases", "operator": ">", "value": 0,
         "true_target": "shop_bought", "false_target": "shop_looked"},
        label("shop_bought"),
        se("se_coin", 0.6),
        kume("まいどあり。大事に使っておくれ。",
             "Thank you kindly. Look after it, won't you?",
             "谢谢惠顾。要好好爱惜哦。"),
        {"command": "set_number", "name": "shop_purchases", "value": 0},
        fadeout_bgm(1.0),
        load("jitaku.json", "jt_next"),
        label("shop_looked"),
        kume("見るだけでも大歓迎さ。またおいで。",
             "Just looking is always welcome. Come again.",
             "光看看也欢迎，下次再来啊。"),
        fadeout_bgm(1.0),
        show_map(),
    ]
    return s
