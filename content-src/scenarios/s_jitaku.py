"""jitaku.json: the home menu (rest, work, training, massage, memories, going out).

The calendar (s_calendar.py) follows in the same file: every rest and activity here ends at
`jt_next`, which passes the time and shows the map; a rest in the evening is a night's sleep
(`jt_sleep`).  The lines of the home, the rests and the greetings at work, at the gym and at the
clinic are picked by `cascade`: the first case whose conditions hold (the month, the weather,
what was bought, how the routes stand), else a line for the season.
"""

from vlib import *
from vroute import by_season, c_number


def c_day(v, op="=="):
    return c_number("month_day", op, v)


def c_month(v, op="=="):
    return c_number("month", op, v)


def c_season(v):
    return c_number("season", "==", v)


def c_partner(h):
    return cond("string", name="partner", str_value=h)


def cascade(prefix, cases, seasons):
    """cases: [(conditions, [commands])] tried in order; seasons {0..3: [commands]} when none holds.
    Every branch goes on after the block."""
    s = []
    for i, (conds, _) in enumerate(cases):
        s.append({"command": "if_flags", "conditions": conds, "true_target": "%s_%d" % (prefix, i)})
    s += by_season(prefix + "_season", seasons)
    s.append(jump(prefix + "_end"))
    for i, (_, cmds) in enumerate(cases):
        s += [label("%s_%d" % (prefix, i))] + list(cmds) + [jump(prefix + "_end")]
    s.append(label(prefix + "_end"))
    return s


def tobita(ja, en, cn):
    return say("tobita", ja, en, cn)


# ---------------------------------------------------------------- the home's lines

def morning_line():
    return cascade("jt_m", [
        ([c_month(12), c_day(4, ">=")],
         [N("潮まつりの朝。港のほうから、太鼓を試し打ちする音が聞こえてくる。今夜で、この町での一年が終わる。",
            "The morning of the Spring Tide Festival. Drums are being tried out down at the harbour. Tonight, my year in this town comes to an end.",
            "潮祭的早晨。港口那边传来试敲太鼓的声音。今晚，在这座小镇的一年就要结束了。")]),
        ([c_month(12), c_day(2, ">=")],
         [N("カレンダーの三月も、残りわずか。窓から見える港を、いつもより長く眺めてしまう。",
            "Only a few days of March left on the calendar. I catch myself gazing at the harbour from the window for longer than usual.",
            "日历上的三月只剩没几天了。从窗口望着港口，不知不觉看得比平时更久。")]),
        ([c_month(12)],
         [N("三月。駅前の坂の桜が、またつぼみをふくらませている。ここに来た日から、もうすぐ一年だ。",
            "March. The cherry trees on the station slope are budding again. It's almost a year since the day I arrived.",
            "三月。车站前坡道上的樱花又结起了花苞。从来到这里的那天算起，快满一年了。")]),
        ([c_flag("rain"), c_month(3)],
         [N("今日も雨。梅雨の雨は細くて長い。庭先の紫陽花だけが、うれしそうに濡れている。",
            "Rain again. The rainy-season rain is fine and endless. Only the hydrangeas by the door seem glad of it.",
            "今天也在下雨。梅雨细细长长，只有门前的绣球花淋得很开心。")]),
        ([c_flag("rain"), c_flag("bought_umbrella")],
         [N("雨の朝。玄関に立てかけた大きな傘が、出番を待っているように見える。",
            "A rainy morning. The big umbrella propped by the door looks as if it's waiting for its moment.",
            "下雨的早晨。靠在玄关的大伞，好像在等着出场。")]),
        ([c_flag("rain"), c_season(3)],
         [N("冷たい雨の朝。布団から出るのに、いつもの倍は勇気がいる。",
            "A cold, wet morning. Getting out from under the covers takes twice the usual courage.",
            "冰冷的雨天早晨。从被窝里爬出来，需要比平时多一倍的勇气。")]),
        ([c_flag("rain")],
         [N("雨の音で目が覚めた。港の船も、今日は一日休みだろうか。",
            "The rain woke me. The boats will probably stay in harbour all day.",
            "被雨声吵醒了。港口的船今天大概也要歇一天吧。")]),
        ([c_partner("aya"), c_day(1)],
         [N("窓の外から「おっはよー！」と元気な声。朝のランニング中の{aya_name}が、走りながら大きく手を振っていった。",
            "\u201cMorning!\u201d calls a bright voice outside the window. {aya_name}, out on her run, waves both arms as she goes by.",
            "窗外传来一声元气十足的“早——上——好！”晨跑中的{aya_name}边跑边用力挥手。")]),
        ([c_partner("yuiko"), c_day(1)],
         [N("郵便受けに、小さな絵はがきが入っていた。朝の港の絵。すみに、丸い字で「おはようございます」。",
            "A little picture postcard in the letterbox: the harbour at dawn, and in one corner, in round letters, \u201cGood morning.\u201d",
            "信箱里有一张小小的明信片，画着清晨的港口。角落里用圆圆的字写着“早上好”。")]),
        ([c_partner("shizuka"), c_day(1)],
         [N("玄関先に紙袋がひとつ。中には文庫本と、波の封蝋をした短い手紙。「雨の日のために」。",
            "A paper bag on the doorstep. Inside, a paperback and a short letter with a wave-patterned wax seal: \u201cFor a rainy day.\u201d",
            "门口放着一个纸袋，里面是一本口袋书，还有一封盖着波浪封蜡的短信：“留给下雨天。”")]),
        ([c_flag("aya_end_friend"), c_day(3)],
         [N("戸口に{aya_name}のメモが挟まっていた。「朝ラン、付き合って！」。相変わらず、字まで元気だ。",
            "\u201cCome running with me!\u201d says a note from {aya_name} tucked in the door. Even her handwriting is full of energy.",
            "门缝里夹着{aya_name}的便条：“陪我晨跑！”连字迹都那么有活力。")]),
        ([c_flag("yuiko_end_friend"), c_day(3)],
         [N("机の上に、{yuiko_name}さんが描いてくれた小さな絵。この窓から見た海だ。今日も、いい朝になりそうだ。",
            "On the desk sits a small picture {yuiko_name} drew for me: the sea as seen from this window. It looks like another good morning.",
            "桌上放着{yuiko_name}为我画的小画——从这扇窗望出去的大海。今天看来也会是个好早晨。")]),
        ([c_flag("shizuka_end_friend"), c_day(3)],
         [N("本棚に、{shizuka_name}さんが貸してくれた本が三冊。返しに行く口実が、まだ三つある。",
            "Three books on the shelf, lent by {shizuka_name}. That makes three more excuses to call at the bookshop.",
            "书架上有三本{shizuka_name}借给我的书。也就是说，还有三个去还书的借口。")]),
        ([c_month(1)],
         [N("まだ片づかない段ボールの山。窓を開けると、桜の花びらが一枚、ひらりと舞いこんできた。",
            "Boxes still waiting to be unpacked. When I open the window, a single cherry petal drifts in.",
            "还没收拾完的纸箱堆成小山。一打开窗户，一片樱花花瓣轻轻飘了进来。")]),
    ], {
        0: [N("朝。窓の外で、カモメが鳴いている。今日は何をしよう？",
              "Morning. Gulls are crying outside the window. What shall I do today?",
              "早上。窗外海鸥在鸣叫。今天做点什么好呢？")],
        1: [N("夏の朝は早い。まだ六時なのに、もうセミが鳴きはじめている。",
              "Summer mornings start early. It's only six, and the cicadas are already going.",
              "夏天的早晨来得早。才六点，蝉就已经叫起来了。")],
        2: [N("秋の朝。空が高い。港から、秋刀魚を水揚げする威勢のいい声が聞こえる。",
              "An autumn morning under a high, clear sky. From the harbour come the shouts of the saury being landed.",
              "秋天的早晨，天空高远。港口传来卸秋刀鱼时响亮的吆喝声。")],
        3: [N("冬の朝。窓ガラスが白くくもっている。指で小さく、港の絵を描いてみた。",
              "A winter morning. The windowpane is white with mist, so I draw a tiny harbour on it with one finger.",
              "冬天的早晨，窗玻璃上蒙着一层白雾。我用手指在上面画了个小小的港口。")],
    })


def afternoon_line():
    return cascade("jt_a", [
        ([c_month(12)],
         [N("港では、潮まつりの灯籠づくりが続いている。紙を貼る音と笑い声が、風に乗って聞こえてくる。",
            "Down at the harbour, they're busy making lanterns for the Spring Tide Festival. Rustling paper and laughter carry up on the wind.",
            "港口那边正忙着扎潮祭的灯笼。糊纸的声音和笑声随风传了过来。")]),
        ([c_flag("rain"), c_flag("bought_novel")],
         [N("雨の午後。こんな日は、『灯台守の手紙』の続きが読みたくなる。",
            "A rainy afternoon: just the weather for another chapter of The Lighthouse Keeper's Letters.",
            "下雨的午后。这种天气，最想接着读《守塔人的信》了。")]),
        ([c_flag("rain")],
         [N("雨の午後。軒先から落ちるしずくを、ぼんやり数えている。",
            "A rainy afternoon. I find myself idly counting the drops falling from the eaves.",
            "下雨的午后。我呆呆地数着从屋檐落下的雨滴。")]),
        ([c_flag("recall_aya_festival_dance"), c_day(1)],
         [N("ふと気づくと、浜の夏祭りで{aya_name}が踏んだステップを、つま先でなぞっていた。",
            "I catch my toes tracing the steps {aya_name} danced on the beach stage at the festival.",
            "回过神来，我的脚尖正跟着{aya_name}在海滩祭典舞台上的舞步轻轻点着。")]),
        ([c_flag("recall_shizuka_reading"), c_day(2)],
         [N("午後の光の中で本を開く。{shizuka_name}さんの店で、並んで本を読んだ夜のことを思い出した。",
            "I open a book in the afternoon light and remember the night we read side by side in {shizuka_name}'s shop.",
            "在午后的阳光里翻开书，想起在{shizuka_name}店里并肩读书的那个夜晚。")]),
        ([c_flag("recall_yuiko_night_sketch"), c_day(3)],
         [N("冷蔵庫に貼った展覧会のちらし。小さく載った{yuiko_name}さんの名前を、つい何度も見てしまう。",
            "The exhibition flyer is still stuck to the fridge. My eyes keep going back to {yuiko_name}'s name in small print.",
            "冰箱上还贴着展览会的传单。印得小小的{yuiko_name}的名字，总忍不住看了又看。")]),
        ([c_flag("bought_novel"), c_day(2)],
         [N("棚に並べた『灯台守の手紙』の背表紙が、午後の日ざしに照らされている。",
            "On the shelf, the spine of The Lighthouse Keeper's Letters is catching the afternoon sun.",
            "书架上，《守塔人的信》的书脊沐浴在午后的阳光里。")]),
        ([c_money(">=", 1000000), c_day(4)],
         [N("通帳の残高が、ずいぶん増えてきた。使い道を考えるのも、なかなか楽しい。",
            "My savings have grown quite a bit. Thinking about what to spend them on is half the fun.",
            "存折上的余额多了不少。想想怎么花，也挺有意思的。")]),
    ], {
        0: [N("昼下がり。潮風がカーテンを揺らしている。",
              "Early afternoon. The sea breeze stirs the curtains.",
              "午后。海风轻轻吹动窗帘。")],
        1: [N("真昼の暑さ。扇風機の前から、なかなか動けない。",
              "The midday heat. It's hard to tear myself away from the fan.",
              "正午的炎热，我守在电风扇前，怎么也挪不动。")],
        2: [N("午後の日ざしが、床の上に長くのびている。どこかで、焼き芋の売り声がする。",
              "The afternoon sun stretches long across the floor. Somewhere, a seller is calling out roast sweet potatoes.",
              "午后的阳光在地板上拉得长长的。不知哪里传来卖烤红薯的吆喝声。")],
        3: [N("冬の午後は短い。日が傾いていくのが、目に見えるようだ。",
              "Winter afternoons are short. You can almost watch the sun sinking.",
              "冬天的下午很短，仿佛能看见太阳一点点西斜。")],
    })


def evening_line():
    return cascade("jt_e", [
        ([c_month(12), c_day(3, ">=")],
         [N("明日の夜は、いよいよ潮まつり。港の灯りが、いつもより多い気がする。",
            "Tomorrow night is the Spring Tide Festival at last. There seem to be more lights at the harbour than usual.",
            "明晚终于就是潮祭了。港口的灯火，好像比平时多了一些。")]),
        ([c_month(12)],
         [N("三月の夕暮れ。この窓から見る夕日も、あと何回だろう。",
            "A March dusk. How many more sunsets will I watch from this window?",
            "三月的黄昏。从这扇窗看夕阳，还能再看几次呢？")]),
        ([c_flag("rain")],
         [N("雨の夕暮れ。ぬれた窓ガラスの向こうで、港の灯りがにじんでいる。",
            "Rain at dusk. The harbour lights blur beyond the wet windowpane.",
            "下雨的黄昏。湿漉漉的窗玻璃外，港口的灯火晕染开来。")]),
        ([c_flag("bought_scarf"), c_day(2)],
         [N("棚の上に、包んだままのマフラー。いつ渡そうか、まだ決めかねている。",
            "The scarf sits on the shelf, still wrapped. I haven't decided when to give it yet.",
            "围巾还包着放在架子上。什么时候送出去，我还没想好。")]),
        ([c_flag("bought_yukata"), c_flag("recall_aya_festival_dance", False), c_season(1)],
         [N("壁にかけた藍色の浴衣。浜の祭りの夜が、少し待ち遠しい。",
            "The indigo yukata hangs on the wall. I'm rather looking forward to festival night on the beach.",
            "墙上挂着那件蓝染浴衣。真有点期待海滩祭典的那一晚。")]),
        ([c_flag("bought_yukata"), c_flag("recall_aya_festival_dance"), c_day(4)],
         [N("壁の浴衣を見るたびに、浜の祭りの夜の太鼓の音を思い出す。",
            "Every time I see the yukata on the wall, I hear the drums of that festival night on the beach again.",
            "每次看到墙上的浴衣，就会想起海滩祭典那晚的鼓声。")]),
        ([c_partner("aya"), c_day(3)],
         [N("浜のほうから、波の音。{aya_name}と歩いた夕方の砂浜を思い出して、ひとりで笑ってしまった。",
            "The sound of waves from the beach. Remembering evening walks on the sand with {aya_name}, I laugh to myself.",
            "海滩那边传来浪声。想起和{aya_name}一起在傍晚沙滩上散步，我一个人笑了出来。")]),
        ([c_partner("yuiko"), c_day(3)],
         [N("{yuiko_name}さんに借りた色鉛筆で、夕焼けを描いてみる。……明日見せたら、笑われるだろうか。",
            "I try drawing the sunset with the pencils {yuiko_name} lent me. ...Will she laugh when I show her tomorrow?",
            "用{yuiko_name}借给我的彩色铅笔试着画晚霞。……明天给她看，会不会被笑呢？")]),
        ([c_partner("shizuka"), c_day(3)],
         [N("{shizuka_name}さんに借りた本を開く。余白に鉛筆で小さく「ここ、好きなところ」と書いてあった。",
            "I open the book {shizuka_name} lent me. In the margin, in tiny pencil: \u201cMy favourite part.\u201d",
            "翻开{shizuka_name}借我的书，页边用铅笔小小地写着：“我最喜欢这里。”")]),
        ([c_flag("aya_end_friend"), c_day(1)],
         [N("帰りにジムの前を通ると、{aya_name}が子どもたちにステップを教えていた。こっちに気づいて、大きく手を振ってくれた。",
            "Passing the gym on the way home, I saw {aya_name} teaching a row of children her steps. She spotted me and waved hugely.",
            "回家路过健身房，看见{aya_name}在教一群孩子跳舞步。她发现了我，用力挥了挥手。")]),
        ([c_flag("yuiko_end_friend"), c_day(1)],
         [N("帰りに診療所の前を通ったら、受付の窓に新しい絵が貼ってあった。今度は、港の夕焼けだった。",
            "Walking past the clinic on the way home, I saw a new drawing in the reception window. This time, the harbour at sunset.",
            "回家路过诊所，挂号处的窗上贴了一幅新画。这次画的是港口的晚霞。")]),
        ([c_flag("shizuka_end_friend"), c_day(1)],
         [N("汐見書房の窓に、今夜も灯りがともっている。{shizuka_name}さんは、きっとまた本を読んでいる。",
            "The window of Shiomi Books is lit again tonight. {shizuka_name} will be reading, no doubt.",
            "汐见书房的窗户今晚也亮着灯。{shizuka_name}一定又在看书吧。")]),
    ], {
        0: [N("夕暮れ。港の灯りがひとつ、またひとつとともっていく。",
              "Dusk. The harbour lights come on, one by one.",
              "黄昏。港口的灯火一盏接一盏地亮了起来。")],
        1: [N("夏の夕暮れ。ようやく涼しい風が吹いてきた。遠くで、子どもたちが花火をしている。",
              "A summer dusk, and a cool breeze at last. Far off, children are playing with sparklers.",
              "夏天的黄昏，终于吹来了凉风。远处，孩子们在放烟花。")],
        2: [N("秋の夕暮れ。虫の声が、波の音にまじって聞こえる。",
              "An autumn dusk. Crickets sing between the sounds of the waves.",
              "秋天的黄昏。虫鸣声混在浪声里传来。")],
        3: [N("冬の夕暮れは早い。五時前なのに、岬の灯台がもう光を回している。",
              "Winter dark comes early. It isn't five yet, and the lighthouse on the point is already sweeping its beam.",
              "冬天天黑得早。还不到五点，海角的灯塔就已经转动起光束了。")],
    })


# ---------------------------------------------------------------- greetings

def tobita_greeting():
    return cascade("jt_work_hi", [
        ([c_month(12)],
         [tobita("最後の月か。……まあ、いつも通り頼むよ。しんみりするのは、まつりの夜まで取っとこう。",
                 "The last month, eh. ...Well, same as ever, please. We'll save the sentimental stuff for festival night.",
                 "最后一个月了啊。……总之，还跟平常一样拜托你了。伤感的话，留到祭典那晚再说吧。")]),
        ([c_flag("rain")],
         [tobita("雨の日は船が出ねえから、書類が山ほどたまってる。来てくれて助かるよ。",
                 "No boats go out in weather like this, so the paperwork's piled up. Glad you came.",
                 "下雨天船不出海，文件堆得像山一样。你来得正好。")]),
        ([c_flag("ledger_done"), c_day(2)],
         [tobita("台帳の一件以来、倉庫で探し物をしても一発で見つかる。ありがたいこった。",
                 "Since you sorted those ledgers, anything I look for in the warehouse turns up first time. Much obliged.",
                 "自从你整理完账本，在仓库找东西一下子就能找到。真是谢天谢地。")]),
    ], {
        0: [tobita("おう、来たな。鰹の船が入る季節だ、今日は荷が多いぞ。",
                   "Ah, there you are. The bonito boats are in, so there's plenty of cargo today.",
                   "哦，来啦。正是鲣鱼船进港的季节，今天货可不少。")],
        1: [tobita("暑いな！　水はちゃんと飲めよ。倒れられちゃ困る。",
                   "Hot one, isn't it! Drink plenty of water. I can't have you keeling over.",
                   "真热啊！记得多喝水，你要是倒下了可就麻烦了。")],
        2: [tobita("秋刀魚の船が続々と帰ってくる。伝票も続々だ。頼んだぞ。",
                   "The saury boats keep coming in, and so do the slips. Over to you.",
                   "秋刀鱼渔船一艘接一艘回港，货单也一张接一张。拜托你了。")],
        3: [tobita("寒いだろう、ストーブのそばでやってくれ。……ほれ、あったかい缶コーヒーだ。",
                   "Cold out, isn't it? Work by the stove. ...Here, have a can of hot coffee.",
                   "冷吧？到炉子边干活吧。……给，一罐热咖啡。")],
    })


def aya_greeting():
    return cascade("jt_train_hi", [
        ([c_flag("aya_end_romance")],
         [A("{player_first_name}！　待ってたよ。……えへへ、今日も一緒にがんばろ。",
            "{player_first_name}! I've been waiting. ...Hehe. Let's give it everything today too.",
            "{player_first_name}！我一直在等你哦。……嘿嘿，今天也一起加油吧。", "smile")]),
        ([c_flag("aya_end_friend")],
         [show("aya", pose=2),
          A("お、来たね相棒！　今日はどこまでついてこれるかな？",
            "Oh, it's my training buddy! Let's see if you can keep up today.",
            "哦，我的训练搭档来啦！看看你今天能跟上多少？", "smile")]),
        ([c_flag("recall_aya_festival_dance"), c_day(1, "<=")],
         [A("あのステージ以来、ジムの子たちに『ダンスも教えて』ってせがまれてさ。へへ、悪くないかも。",
            "Ever since that stage, the kids at the gym keep begging me to teach them dancing. Hehe. Not bad, actually.",
            "自从那次舞台之后，健身房的孩子们一直缠着我教跳舞。嘿嘿，感觉还不错。", "smile")]),
        ([c_flag("rain")],
         [A("雨の日はジムが混むんだ。みんな外で走れないからね。",
            "Rainy days are always busy in here. Nobody can run outside.",
            "下雨天健身房人特别多，因为大家都没法去外面跑步。")]),
    ], {
        0: [A("お、来たね！　今日も一本いっとく？",
              "Oh, you came! Up for a round today?",
              "哦，你来啦！今天也来一组？", "smile")],
        1: [A("暑い日こそ、しっかり動いてしっかり休む！　水分補給も忘れずにね。",
              "Hot days are for moving hard and resting properly! And don't forget to drink.",
              "越热越要好好运动、好好休息！也别忘了补水哦。")],
        2: [show("aya", pose=2),
            A("スポーツの秋だよ！　今日はいつもより一セット多めでいこっか。",
              "Autumn's the season for sport! Let's do one extra set today.",
              "秋天是运动的季节！今天比平时多做一组吧。", "smile")],
        3: [A("さむっ！　まずはしっかりウォーミングアップ。冬は体が固まりやすいからね。",
              "Brr! Warm up properly first. Muscles stiffen up fast in winter.",
              "好冷！先好好热身。冬天身体容易僵硬哦。", "surprised")],
    })


def yuiko_greeting():
    return cascade("jt_massage_hi", [
        ([c_flag("yuiko_end_romance")],
         [Y("あ、{player_first_name}さん……。今日は来てくれる気が、なんとなくしてました。",
            "Oh, {player_first_name}... I had a feeling you'd come today.",
            "啊，{player_first_name}……我就隐约觉得你今天会来。", "shy")]),
        ([c_flag("yuiko_end_friend")],
         [Y("いらっしゃい、{player_last_name}さん。新しい練習メニュー、考えておきました。",
            "Welcome, {player_first_name}. I've worked out a new practice routine for you.",
            "欢迎，{player_first_name}。我想了一套新的练习方法。", "smile")]),
        ([c_flag("recall_yuiko_night_sketch"), c_day(1, "<=")],
         [show("yuiko", pose=2),
          Y("展覧会、たくさんの人が見に来てくれたんです。……あっ、すみません、練習ですよね。",
            "So many people came to the exhibition. ...Oh, sorry, you're here to practise, aren't you.",
            "展览会来了好多人呢。……啊，对不起，你是来练习的吧。", "shy")]),
        ([c_flag("rain")],
         [Y("雨の日は、肩こりの患者さんが多いんです。練習の成果、見せてくださいね。",
            "We get a lot of stiff shoulders on rainy days. Show me what you've learned.",
            "下雨天肩膀酸痛的病人特别多。让我看看你练习的成果吧。", "smile")]),
    ], {
        0: [Y("い、いらっしゃい。今日も練習、していきますか……？",
              "W-welcome. Are you here to practise again today...?",
              "欢、欢迎。今天也来练习吗……？", "shy")],
        1: [Y("暑い中、ありがとうございます。冷房、弱めにしておきますね。手が冷えると、うまくできないので。",
              "Thank you for coming in this heat. I'll turn the air conditioning down. Cold hands don't work well.",
              "这么热还过来，谢谢你。空调我调弱一点，手太凉就按不好了。")],
        2: [Y("いらっしゃいませ。秋って、なんだか手がよく動く気がします。……わたしだけでしょうか。",
              "Welcome. My hands always seem to work better in autumn. ...Or is that just me?",
              "欢迎光临。秋天总觉得手特别灵活……是不是只有我这样？", "smile")],
        3: [Y("寒かったでしょう。まず手を温めてから始めましょう。冷たい手だと、患者さんがびっくりしますから。",
              "You must be cold. Let's warm your hands first. Cold hands give patients a fright.",
              "外面很冷吧？先把手暖和了再开始。手太凉，病人会吓一跳的。")],
    })


# ---------------------------------------------------------------- rests

def rest_plain():
    return cascade("jt_rest_line", [
        ([c_flag("rain")],
         [N("雨音を子守歌に、少しだけ昼寝をした。",
            "I let the sound of the rain lull me into a short nap.",
            "雨声像摇篮曲一样，我小睡了一会儿。")]),
    ], {
        0: [N("ベッドに寝転がって、ひと休み。波の音を聞いているうちに、少しうとうとした。",
              "I lay on the bed for a rest. Listening to the waves, I dozed off for a while.",
              "我躺在床上休息。听着海浪声，不知不觉打了个盹。")],
        1: [N("扇風機の風に当たりながら、冷えた麦茶を飲んだ。体の熱が、少しずつ抜けていく。",
              "I sat in front of the fan with a glass of cold barley tea and let the heat drain out of me.",
              "吹着电风扇，喝了杯冰麦茶。身上的热气一点点散去。")],
        2: [N("窓辺で、日に干した布団の匂いをかぎながらひと休みした。",
              "I rested by the window, breathing in the smell of bedding aired in the sun.",
              "在窗边歇了一会儿，闻着晒过的被子的味道。")],
        3: [N("こたつに入ったら、もう出られなくなった。みかんの皮が、いつの間にか三つ分。",
              "Once I was under the kotatsu, there was no getting out. Three satsuma peels later, I was still there.",
              "一钻进被炉就再也出不来了。橘子皮不知不觉攒了三个。")],
    })


def rest_read():
    return [
        {"command": "if_flag", "name": "rain", "bool_value": True, "true_target": "jt_read_rain"},
        {"command": "if_number", "name": "month", "operator": ">=", "value": 7, "true_target": "jt_read_again"},
        N("{shizuka_name}さんのすすめてくれた『灯台守の手紙』を読み進めた。ページの向こうに、この町の昔の港が見えた。",
          "I read on in The Lighthouse Keeper's Letters, the book {shizuka_name} recommended. Beyond the pages, I could see this town's harbour of long ago.",
          "我继续读{shizuka_name}推荐的《守塔人的信》。书页的另一边，仿佛能看见这座小镇从前的港口。"),
        jump("jt_read_end"),
        label("jt_read_rain"),
        N("雨の音を聞きながら『灯台守の手紙』を開いた。灯台の光を待つ人の気持ちが、今日は少しわかる気がした。",
          "I read The Lighthouse Keeper's Letters to the sound of the rain. Today I felt I understood the people in it who wait for the light.",
          "听着雨声翻开《守塔人的信》。今天好像有点明白书里那些等待灯塔之光的人了。"),
        jump("jt_read_end"),
        label("jt_read_again"),
        N("『灯台守の手紙』を、最初からもう一度読み返した。二度目のほうが、物語の港がよく見える。",
          "I read The Lighthouse Keeper's Letters again from the beginning. The second time, the harbour in the story was easier to see.",
          "把《守塔人的信》从头又读了一遍。第二次读，书里的港口看得更清楚了。"),
        label("jt_read_end"),
    ]


def build():
    s = []
    # the home: background, music and a line by time of day; the tutorial on the first visit
    s += [
        label("jt_top"),
        if_tod("morning", "jt_morning"),
        if_tod("afternoon", "jt_afternoon", "jt_evening"),
        label("jt_morning"),
        bg("bg_home_morning"),
        bgm("bgm_home", 0.6),
        {"command": "set_panel_state", "state": "status"},
        if_flag("home_tutorial_seen", False, "jt_tutorial"),
    ] + morning_line() + [
        jump("jt_menu"),
        label("jt_afternoon"),
        bg("bg_home_afternoon"),
        bgm("bgm_home", 0.6),
        {"command": "set_panel_state", "state": "status"},
        if_flag("home_tutorial_seen", False, "jt_tutorial"),
    ] + afternoon_line() + [
        jump("jt_menu"),
        label("jt_evening"),
        bg("bg_home_evening"),
        bgm("bgm_home", 0.5),
        {"command": "set_panel_state", "state": "status"},
        if_flag("home_tutorial_seen", False, "jt_tutorial"),
    ] + evening_line() + [
        jump("jt_menu"),
        label("jt_tutorial"),
        flag("home_tutorial_seen"),
        N("ここが新しい我が家。小さいけれど、窓から海が見える。",
          "My new home. Small, but there's a sea view from the window.",
          "这就是我的新家。虽然小，但从窗户能看到海。"),
        N("（「活動する」で働く・鍛える・マッサージ練習ができる。夜は職場もジムも閉まるので、休んで朝を待とう）",
          "(Choose Activities to work, train or practise massage. At night the office and the gym are closed, so rest until morning.)",
          "（选择“活动”可以工作、锻炼或练习按摩。晚上办事处和健身房都关门，就休息到早上吧。）"),
        N("（五日ごとに新しい月が来る。一年は四月に始まり、三月の終わり、潮まつりの夜に幕を閉じる）",
          "(A new month comes every five days. The year starts in April and ends on the last night of March, with the Spring Tide Festival.)",
          "（每五天进入一个新的月份。一年从四月开始，到三月底潮祭之夜落幕。）"),
    ]

    # main menu
    s += [
        label("jt_menu"),
        choices(
            choice(L("［休む］", "[Rest]", "［休息］"), "jt_rest"),
            choice(L("［活動する］", "[Activities]", "［活动］"), "jt_activities"),
            choice(L("［思い出をふり返る］", "[Look back on memories]", "［回顾回忆］"), "jt_memories"),
            choice(L("［町へ出かける］", "[Go out into town]", "［出门逛逛］"), "jt_go_out"),
        ),
        label("jt_activities"),
        choices(
            choice(L("［港の事務所で働く］", "[Work at the harbour office]", "［去港口办事处工作］"), "jt_work"),
            choice(L("［ジムでトレーニング］", "[Train at the gym]", "［去健身房锻炼］"), "jt_train",
                   [c_max_skill("fighting", ">=", 1)]),
            choice(L("［診療所でマッサージ練習］", "[Practise massage at the clinic]", "［去诊所练习按摩］"),
                   "jt_massage", [c_max_skill("massage", ">=", 1)]),
            choice(L("［やっぱりやめる］", "[Never mind]", "［还是算了］"), "jt_top"),
        ),
    ]

    # rest: a night's sleep in the evening (the calendar's jt_sleep), else a line; the novel, once
    # bought, is read instead (a heart for Shizuka)
    s += [
        label("jt_rest"),
        if_tod("evening", "jt_sleep"),
        if_flag("bought_novel", True, "jt_rest_read"),
        {"command": "if_money", "operator": ">=", "value": 1000000,
         "true_target": "jt_rest_rich", "false_target": "jt_rest_plain"},
        label("jt_rest_rich"),
        se("se_coin", 0.6),
        N("通帳をながめる。貯金が{money}円になっていた。……港の仕事、がんばりすぎかもしれない。",
          "I look at my bankbook: {money} yen saved. ...Maybe I've been working the harbour a little too hard.",
          "看了看存折，存款已经有{money}日元了。……港口的工作，我是不是太拼了。"),
        label("jt_rest_plain"),
    ] + rest_plain() + [
        {"command": "set_string", "name": "last_activity", "str_value": "rest"},
        jump("jt_next"),
        label("jt_rest_read"),
        se("se_page", 0.8),
    ] + rest_read() + [
        add("add_shizuka_progress", 1),
        {"command": "set_string", "name": "last_activity", "str_value": "read"},
        jump("jt_next"),
    ]

    # work
    s += [
        label("jt_work"),
        if_tod("evening", "jt_work_closed"),
        bg("bg_harbor_office"),
        bgm("bgm_event", 0.5),
    ] + tobita_greeting() + [
        choices(
            choice(L("［いつもの伝票さばき（30秒）］", "[The usual slips (30 s)]", "［平常的货单处理（30秒）］"),
                   "jt_work_normal"),
            choice(L("［倉庫の台帳整理］", "[Sort the warehouse ledgers]", "［整理仓库账本］"), "jt_work_ledger",
                   [c_flag("ledger_project"), c_flag("ledger_done", False)]),
            choice(L("［残業（時間無制限）］", "[Overtime (no time limit)]", "［加班（不限时）］"), "jt_work_free",
                   [c_flag("ledger_done")]),
            choice(L("［やっぱり帰る］", "[Go back home]", "［还是回家吧］"), "jt_top"),
        ),
        label("jt_work_normal"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_work", "mode": "normal"},
        N("今日の稼ぎで、所持金は{money}円になった。",
          "With today's pay, I now have {money} yen.",
          "加上今天的工钱，手头有{money}日元了。"),
        {"command": "set_string", "name": "last_activity", "str_value": "work"},
        jump("jt_next"),
        label("jt_work_ledger"),
        tobita("台帳は番号順に棚へ戻していってくれ。進み具合はちゃんと記録しとくからな。",
               "Put the ledgers back on the shelves in number order. I'll keep track of how far you get.",
               "把账本按编号放回架子上。进度我会帮你记着。"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_work", "mode": "progress"},
        {"command": "if_work_progress", "operator": ">=", "value": 100,
         "true_target": "jt_ledger_done", "false_target": "jt_ledger_more"},
        label("jt_ledger_more"),
        tobita("おつかれさん。まだ棚は半端だが、焦らずいこう。",
               "Good work. The shelves are only half done, but there's no rush.",
               "辛苦了。架子还没整理完，不用着急。"),
        {"command": "set_string", "name": "last_activity", "str_value": "ledger"},
        jump("jt_next"),
        # the ledgers finished: the sunset at the harbour (a gallery scene) closes the day's work
        label("jt_ledger_done"),
        se("se_coin"),
        tobita("全部終わったのか！　いやあ、助かった。これは特別手当だ。それと、これからは好きなだけ残業していいぞ。",
               "You finished the lot! That's a huge help. Here's a bonus. And from now on, do as much overtime as you like.",
               "全部整理完了？真是帮大忙了。这是特别奖金。以后你想加班随时都可以。"),
        add("add_money", 300000),
        flag("ledger_done"),
        tobita("そうそう、棚の奥から古い手紙の束が出てきた。本屋の{shizuka_name}ちゃんなら、何かわかるかもしれんな。",
               "Oh, and a bundle of old letters turned up at the back of a shelf. {shizuka_name} at the bookshop might make something of them.",
               "对了，架子深处翻出来一捆旧信。书店的{shizuka_name}说不定知道些什么。"),
        {"command": "set_string", "name": "last_activity", "str_value": "ledger"},
        fadeout_bgm(1.0),
        flag("recall_harbor_dusk"),
        set_tod("evening"),  # the last ledger goes back at sunset
        load("scene_others.json", "harbor_dusk"),
        label("jt_ledger_after"),
        set_tod("afternoon"),  # the work took the day: jt_next turns it to evening
        jump("jt_next"),
        label("jt_work_free"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_work", "mode": "unlimited"},
        N("残業を終えると、港はすっかり静かになっていた。所持金は{money}円。",
          "By the time I'd finished the overtime, the harbour had gone completely quiet. Money: {money} yen.",
          "加完班，港口已经一片寂静。手头有{money}日元。"),
        {"command": "set_string", "name": "last_activity", "str_value": "work"},
        jump("jt_next"),
        label("jt_work_closed"),
        N("事務所はもう閉まっている時間だ。今日は休もう。",
          "The office is closed at this hour. Better to rest today.",
          "这个时间办事处已经关门了。今天就休息吧。"),
        jump("jt_top"),
    ]

    # training
    s += [
        label("jt_train"),
        if_tod("evening", "jt_gym_closed"),
        bg("bg_gym"),
        bgm("bgm_aya", 0.6),
        show("aya"),
    ] + aya_greeting() + [
        choices(
            choice(L("［10秒チャレンジ］", "[10-second challenge]", "［10秒挑战］"), "jt_train_normal"),
            choice(L("［自主トレ（時間無制限）］", "[Free training (no time limit)]", "［自主训练（不限时）］"),
                   "jt_train_free", [c_flag("gym_key")]),
            choice(L("［今日は見学だけ］", "[Just watch today]", "［今天只是来看看］"), "jt_train_watch"),
        ),
        label("jt_train_normal"),
        hide("aya"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_kintora", "mode": "normal"},
        jump("jt_train_after"),
        label("jt_train_free"),
        hide("aya"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_kintora", "mode": "unlimited"},
        label("jt_train_after"),
        show("aya"),
        {"command": "if_skill", "skill": "fighting", "operator": ">=", "value": 2,
         "true_target": "jt_train_strong", "false_target": "jt_train_ok"},
        label("jt_train_strong"),
        {"command": "if_progress", "character": "aya", "operator": ">=", "value": 12,
         "true_target": "jt_train_close", "false_target": "jt_train_praise"},
        label("jt_train_close"),
        A("{player_first_name}と一緒だと、トレーニングがあっという間だね。……へへ、明日も来てくれる？",
          "Training flies by when I'm with you, {player_first_name}. ...Hehe, will you come tomorrow too?",
          "和{player_first_name}一起训练，时间过得好快。……嘿嘿，明天也会来吗？", "shy"),
        jump("jt_train_end"),
        label("jt_train_praise"),
        show("aya", pose=2),
        A("いい動き！　もう町いちばんの力持ちかもね。",
          "Nice moves! You might be the strongest person in town by now.",
          "动作不错！说不定你已经是镇上力气最大的人了。", "laugh"),
        jump("jt_train_end"),
        label("jt_train_ok"),
        A("ナイスファイト！　続けていれば、ちゃんと体は応えてくれるよ。",
          "Nice effort! Keep at it and your body will answer.",
          "好样的！坚持下去，身体一定会回应你的。", "smile"),
        label("jt_train_end"),
        N("格闘レベル：{fighting_level}（上限{max_fighting_level}）",
          "Fighting level: {fighting_level} (cap {max_fighting_level})",
          "格斗等级：{fighting_level}（上限{max_fighting_level}）"),
        add("add_aya_progress", 1),
        hide("aya"),
        {"command": "set_string", "name": "last_activity", "str_value": "train"},
        jump("jt_next"),
        label("jt_train_watch"),
        A("見学も大事！　フォームは目で覚えるものだからね。",
          "Watching counts too! Good form is something you learn with your eyes.",
          "看也很重要！动作要领是用眼睛学的嘛。", "smile"),
        hide("aya"),
        jump("jt_next"),
        label("jt_gym_closed"),
        N("ジムはもう閉まっている。{aya_name}も家に帰ったころだろう。",
          "The gym is closed by now. {aya_name} will have gone home too.",
          "健身房已经关门了。{aya_name}大概也回家了吧。"),
        jump("jt_top"),
    ]

    # massage
    s += [
        label("jt_massage"),
        if_tod("evening", "jt_clinic_closed"),
        bg("bg_clinic"),
        bgm("bgm_yuiko", 0.6),
        show("yuiko"),
    ] + yuiko_greeting() + [
        choices(
            choice(L("［お手本をなぞる練習（20秒）］", "[Trace the model strokes (20 s)]", "［照着示范练习（20秒）］"),
                   "jt_massage_normal"),
            choice(L("［練習人形でじっくり（時間無制限）］", "[Take your time with the dummy (no limit)]",
                     "［用练习人偶慢慢练（不限时）］"), "jt_massage_free", [c_flag("practice_dummy")]),
            choice(L("［今日は帰る］", "[Head home today]", "［今天先回去了］"), "jt_massage_leave"),
        ),
        label("jt_massage_normal"),
        hide("yuiko"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_massage", "mode": "normal"},
        jump("jt_massage_after"),
        label("jt_massage_free"),
        hide("yuiko"),
        bgm("bgm_minigame", 0.6),
        {"command": "minigame_massage", "mode": "unlimited"},
        label("jt_massage_after"),
        show("yuiko"),
        Y("手のひら全体で、ゆっくり……はい、とても上手です。",
          "With your whole palm, slowly... Yes, that's very good.",
          "用整个手掌，慢慢地……对，非常好。", "smile"),
        N("マッサージレベル：{massage_level}（上限{max_massage_level}）",
          "Massage level: {massage_level} (cap {max_massage_level})",
          "按摩等级：{massage_level}（上限{max_massage_level}）"),
        add("add_yuiko_progress", 1),
        hide("yuiko"),
        {"command": "set_string", "name": "last_activity", "str_value": "massage"},
        jump("jt_next"),
        label("jt_massage_leave"),
        Y("は、はい。またいつでも……。",
          "O-okay. Any time...",
          "好、好的。随时欢迎……", "shy"),
        hide("yuiko"),
        jump("jt_next"),
        label("jt_clinic_closed"),
        N("診療所の灯りはもう消えている。また明日にしよう。",
          "The clinic's lights are already out. Tomorrow, then.",
          "诊所的灯已经熄了。明天再去吧。"),
        jump("jt_top"),
    ]

    # memories, going out
    s += [
        label("jt_memories"),
        se("se_page"),
        N("棚からアルバムを取り出して、この町での日々をふり返る。",
          "I take the album from the shelf and look back on my days in this town.",
          "我从架子上取出相册，回顾在这个小镇的日子。"),
        {"command": "enter_recall_mode"},
        N("アルバムを閉じた。思い出は、これからも増えていく。",
          "I closed the album. There will be more memories to come.",
          "我合上相册。回忆还会越来越多。"),
        jump("jt_top"),
        label("jt_go_out"),
        se("se_door"),
        fadeout_bgm(1.0),
        show_map(),
    ]
    return s
