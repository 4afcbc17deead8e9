"""The calendar, at the end of jitaku.json: every event, chat and activity ends at `jt_next`.

`jt_next` passes one time of day and shows the map; after an evening it starts a
new day (`jt_new_day`), as does a night's sleep at home (`jt_sleep`).  A new day
counts `day` and `month_day`; every DAYS_PER_MONTH days the month turns
(`month`, `season`) and a card names it; the weather of the day (flag `rain`)
comes from RAIN_DAYS.  The last evening of March is the Spring Tide Festival
(finale.json).
"""

from vlib import *
from vroute import DAYS_PER_MONTH, c_number

# month -> the days (0-based within the month) on which it rains
RAIN_DAYS = {m: [2] for m in range(1, 13)}
RAIN_DAYS[3] = [0, 1, 2, 3]  # June: the rainy season
RAIN_DAYS[6] = [2, 4]  # September: a typhoon's tail

SEASON_OF_MONTH = {1: 0, 2: 0, 3: 1, 4: 1, 5: 1, 6: 2, 7: 2, 8: 2, 9: 3, 10: 3, 11: 3, 12: 0}

MONTH_CARDS = {
    1: ("四月", "April", "四月"),
    2: ("五月", "May", "五月"),
    3: ("六月", "June", "六月"),
    4: ("七月", "July", "七月"),
    5: ("八月", "August", "八月"),
    6: ("九月", "September", "九月"),
    7: ("十月", "October", "十月"),
    8: ("十一月", "November", "十一月"),
    9: ("十二月", "December", "十二月"),
    10: ("一月", "January", "一月"),
    11: ("二月", "February", "二月"),
    12: ("三月", "March", "三月"),
}

MONTH_LINES = {
    2: ("神社の丘のつつじが満開になった。港では、初鰹の船を待つ人たちでにぎわっている。",
         "The azaleas are out on the shrine hill, and the harbour is busy with boats bringing in the first bonito.",
         "神社山丘上的杜鹃花开满了。港口挤满了等待初鲣渔船的人。"),
    3: ("梅雨に入った。朝から細い雨が降りつづき、町じゅうの紫陽花が色を深めている。",
         "The rainy season has set in. A fine rain falls from morning on, and every hydrangea in town is deepening in colour.",
         "进入梅雨季了。细雨从早上下个不停，镇上的绣球花颜色越来越深。"),
    4: ("梅雨が明けた。空が急に高くなって、浜辺に海の家が建ちはじめた。",
         "The rainy season is over. The sky has gone high and wide, and beach huts are going up along the shore.",
         "梅雨季结束了。天空一下子变得高远，海滩上开始搭起海边小屋。"),
    5: ("夏の盛り。セミの声と波の音が、一日じゅう競いあっている。浜辺では、夏祭りの櫓が組まれはじめた。",
         "High summer. Cicadas and waves compete all day long, and on the beach they've started raising the tower for the summer festival.",
         "盛夏。蝉鸣和浪声整天此起彼伏。海滩上，夏日祭典的高台开始搭建了。"),
    6: ("九月。夕方の風が、少しだけ涼しくなった。海水浴客のいなくなった浜辺は、どこか広く見える。",
         "September. The evening breeze has cooled a little, and the beach looks wider now the swimmers have gone.",
         "九月。傍晚的风稍稍凉了一些。没有了游客的海滩，看上去宽阔了许多。"),
    7: ("十月。神社の銀杏が色づきはじめ、港には秋刀魚の船が帰ってくる。",
         "October. The ginkgo at the shrine is turning, and the saury boats are coming home to the harbour.",
         "十月。神社的银杏开始变黄，秋刀鱼渔船陆续回港。"),
    8: ("十一月。日が短くなった。夕方五時には、港の灯りがもうともっている。",
         "November. The days are shorter; by five in the afternoon the harbour lights are already on.",
         "十一月。白天变短了。下午五点，港口的灯就已经亮起来了。"),
    9: ("十二月。商店街に小さなツリーが飾られた。海からの風が、すっかり冬の匂いになった。",
         "December. A little tree has gone up on the shopping street, and the sea wind smells of winter now.",
         "十二月。商店街摆上了小小的圣诞树。海上吹来的风，已经完全是冬天的味道了。"),
    10: ("新しい年が明けた。神社には初詣の人が列をつくり、港の船には松飾りが揺れている。",
          "A new year has begun. People queue at the shrine for the first visit of the year, and pine decorations sway on the boats.",
          "新的一年到来了。神社前排起了新年参拜的队伍，港口的船上挂着松枝装饰。"),
    11: ("二月。いちばん寒い月。それでも神社の梅が、ひとつふたつとほころびはじめた。",
          "February, the coldest month. Even so, the plum trees at the shrine are opening, one blossom and then another.",
          "二月，最冷的月份。即便如此，神社的梅花也一朵两朵地开了。"),
    12: ("三月。この町で過ごす、最後の月。月末の夜には、港で潮まつりがある。",
          "March: the last month of my year in this town. On the last night of the month, the harbour holds the Spring Tide Festival.",
          "三月。在这座小镇度过的最后一个月。月底的夜晚，港口会举办潮祭。"),
}


def n(name, op, v, t, f=""):
    return if_cmp("if_number", op, v, t, f, name=name)


def set_n(name, v):
    return {"command": "set_number", "name": name, "value": v}


def add_n(name, v):
    return {"command": "add_number", "name": name, "delta": v}


def build():
    s = [
        # One time of day passes.  Saves from before the calendar have no month: they start in April.
        label("jt_next"),
        n("month", "<", 1, "jt_next_fix", "jt_next_go"),
        label("jt_next_fix"),
        set_n("month", 1),
        set_n("season", 0),
        label("jt_next_go"),
        if_tod("evening", "jt_night"),
        advance_time(1),
        if_tod("evening", "jt_next_evening", "jt_to_map"),
        label("jt_next_evening"),
        {"command": "if_flags", "conditions": [c_number("month", ">=", 12),
                                              c_number("month_day", ">=", DAYS_PER_MONTH - 1)],
         "true_target": "jt_festival"},
        label("jt_to_map"),
        fadeout_bgm(1.0),
        show_map(),
        label("jt_festival_late"),  # a save from past the festival's day: the festival is still that evening
        set_tod("evening"),
        label("jt_festival"),
        fadeout_bgm(1.0),
        load("finale.json", "finale"),

        # The day ended outside: the night passes.
        label("jt_night"),
        {"command": "clear_message"},
        fadeout_bgm(1.0),
        fade_out(1.0),
        jump("jt_new_day"),

        # A night's sleep at home.
        label("jt_sleep"),
        {"command": "clear_message"},
        flag("slept_at_home"),
        fadeout_bgm(1.5),
        fade_out(1.5),

        # A new day: the counters, the month, the weather; then the morning at home after a sleep,
        # or the map.
        label("jt_new_day"),
        set_tod("morning"),
        add_n("day", 1),
        add_n("month_day", 1),
        n("month_day", ">=", DAYS_PER_MONTH, "jt_new_month", "jt_weather"),
        label("jt_new_month"),
        set_n("month_day", 0),
        add_n("month", 1),
        flag("month_card"),
    ]
    for m, season in sorted(SEASON_OF_MONTH.items()):
        s.append(n("month", "==", m, "jt_season_%d" % season))
    s.append(jump("jt_weather"))
    for season in range(4):
        s += [label("jt_season_%d" % season), set_n("season", season), jump("jt_weather")]
    s.append(label("jt_weather"))
    for m, days in sorted(RAIN_DAYS.items()):
        for d in days:
            s.append({"command": "if_flags", "conditions": [c_number("month", "==", m),
                                                           c_number("month_day", "==", d)],
                      "true_target": "jt_rain"})
    s += [
        flag("rain", False),
        jump("jt_day_start"),
        label("jt_rain"),
        flag("rain"),
        label("jt_day_start"),
        wait(0.5),
        if_flag("slept_at_home", True, "jt_wake", "jt_month_card"),
        label("jt_wake"),
        flag("slept_at_home", False),
        bg("bg_home_morning"),
        fade_in(1.0),
        if_flag("rain", True, "jt_wake_rain"),
        N("ぐっすり眠って、朝になった。カーテンのすき間から、明るい光がさしこんでいる。",
          "A good night's sleep, and it's morning. Bright light slips in between the curtains.",
          "一夜好眠，天亮了。明亮的阳光从窗帘缝隙照了进来。"),
        jump("jt_month_card"),
        label("jt_wake_rain"),
        ambient("amb_rain", 0.5),
        N("目を覚ますと、屋根を打つ雨の音がした。今日は一日、雨になりそうだ。",
          "I wake to rain drumming on the roof. It looks set to rain all day.",
          "醒来时，听见雨点敲打屋顶的声音。今天看来要下一整天雨了。"),
        stop_ambient(),
        label("jt_month_card"),
        if_flag("month_card", True, "jt_card", "jt_to_map"),
        label("jt_card"),
        flag("month_card", False),
        n("month", ">", 12, "jt_festival_late"),
        bg("bg_black"),
        fade_in(0.5),
    ]
    for m in range(1, 13):
        s.append(n("month", "==", m, "jt_card_%d" % m))
    s.append(jump("jt_to_map"))
    for m in range(1, 13):
        card, line = MONTH_CARDS[m], MONTH_LINES.get(m, ("", "", ""))
        text = L(*("%s\n%s" % (c, t) if t else c for c, t in zip(card, line)))
        s += [label("jt_card_%d" % m), se("se_page", 0.6), {"command": "text", "message": text},
              jump("jt_to_map")]
    return s
