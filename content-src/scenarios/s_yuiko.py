"""yuiko.json: Yuiko's route (the clinic, the hill shrine, Café Nagisa), and scene_yuiko.json.

Ten events (see vroute.EVENTS["yuiko"]): the first chart and the shrine sketch (1-2), the exhibition
flyer and a rainy evening at the café (3-4), the publisher's letter, the blank page at the shrine, the
talk at the clinic after a long day and the night before the exhibition (5-8), the sketchbook at New Year
(9) and the ending at the clinic (10).  The choices leave flags that later events read:

    yuiko_gulls          1: asked whether she draws anything besides muscles (2 opens differently)
    yuiko_posed          2: sat still for her (the first page of her sketchbook in 9; else restless lines)
    yuiko_seen / yuiko_cafe_wall   3: how to start showing her drawings (4 differs)
    yuiko_glasses_off / yuiko_glasses_on   4: what was said about her glasses (9)
    yuiko_letter_known / yuiko_wish_spoken 5: the letter, or what she would like to draw (6 opens differently)
    yuiko_defended_father / yuiko_one_drawing   6: (7 differs)
    yuiko_trust / yuiko_spoke_for / yuiko_waited   7: the talk with her father (8, 9, 10; trust is needed
                         for her to return a confession)
    yuiko_in_picture     8: she draws herself into the exhibition piece (9, 10)
    yuiko_confessed_ok   9: her answer; 10 plays the matching ending
"""

from vlib import *
from vroute import EVENTS, dispatchers, event_end, chat_end, play_scene, by_season, romance_check, ending
from s_scenes import *  # noqa: F401,F403  scene records and the sprite groups


def D(ja, en, cn):
    return say("doctor", ja, en, cn)


def q(ja, en, cn, target):
    """A choice the player says aloud."""
    return choice(L("［「%s」］" % ja, "[\u201c%s\u201d]" % en, "［\u201c%s\u201d］" % cn), target)


def act(ja, en, cn, target):
    """A choice the player does."""
    return choice(L("［%s］" % ja, "[%s]" % en, "［%s］" % cn), target)


def by_month(prefix, month, on_time, late):
    """The opening lines of an event: the season it was written for, or lines that fit a later month."""
    return [{"command": "if_number", "name": "month", "operator": "==", "value": month,
             "true_target": prefix + "_on", "false_target": prefix + "_late"},
            label(prefix + "_on")] + list(on_time) + [jump(prefix + "_go"), label(prefix + "_late")] + \
        list(late) + [label(prefix + "_go")]


def by_months(prefix, parts):
    """A passage that depends on the month: parts [(last month, [...]), ..., (None, [...])], earliest first.

    The first part whose last month is not yet past plays; the last part (None) takes every later month.
    Each part goes on after the block."""
    s = []
    for i, (last, _) in enumerate(parts[:-1]):
        s.append({"command": "if_number", "name": "month", "operator": "<=", "value": last,
                  "true_target": "%s_%d" % (prefix, i)})
    s.append(jump("%s_%d" % (prefix, len(parts) - 1)))
    for i, (_, cmds) in enumerate(parts):
        s += [label("%s_%d" % (prefix, i))] + list(cmds) + [jump(prefix + "_go")]
    s.append(label(prefix + "_go"))
    return s


def branch(name, prefix, yes, no):
    """A passage that depends on a flag; both sides go on after it."""
    return [if_flag(name, True, prefix + "_y", prefix + "_n"), label(prefix + "_y")] + list(yes) + \
        [jump(prefix + "_z"), label(prefix + "_n")] + list(no) + [label(prefix + "_z")]


def back(place_bg, music=("bgm_gentle", 0.6)):
    """Picture, music and Yuiko again after an inline scene."""
    return [bg(place_bg), bgm(music[0], music[1]), show("yuiko")]


# ---------------------------------------------------------------- the events

def event_1():
    return [
        label("yuiko_1"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
    ] + by_month("yuiko_1_m", 1, [
        N("坂の途中の白い診療所。窓の外では、港へ下る道の桜が散りはじめていた。",
          "The small white clinic halfway down the hill. Outside the window, the cherry trees on the road to the harbour were starting to shed their petals.",
          "坡道半路上的白色小诊所。窗外，通往港口的路边，樱花开始飘落了。"),
    ], [
        N("坂の途中の白い診療所。待合室には、湿布の匂いと古い柱時計の音。",
          "The small white clinic halfway down the hill. The waiting room smelled of liniment, and an old wall clock ticked away.",
          "坡道半路上的白色小诊所。候诊室里弥漫着膏药的气味，老挂钟滴答作响。"),
    ]) + [
        se("se_door"),
        N("ドアベルが鳴ると、受付の奥で、ぱたんとスケッチブックの閉じる音がした。",
          "When the door chime rang, a sketchbook snapped shut somewhere behind the reception desk.",
          "门铃一响，柜台后面就传来“啪”的一声，是素描本合上的声音。"),
        show("yuiko"),
        Y("あ……{player_last_name}さん。こ、こんにちは。今日は、どこか具合が……？",
          "Oh... {player_first_name}. H-hello. Are you feeling unwell today...?",
          "啊……{player_first_name}。你、你好。今天是哪里不舒服吗……？", "surprised"),
        P("港の仕事で、肩がばきばきで",
          "All this harbour work, and my shoulders are like planks.",
          "港口的活儿累得我肩膀硬得跟木板似的。"),
        Y("木箱、重いですもんね……。先生を……じゃなくて、父を呼んできます。",
          "Those crates are heavy, aren't they... I'll fetch the doctor. I mean, my father.",
          "那些木箱很重吧……我去叫医生……不对，叫我爸爸。"),
        D("呼ばなくても聞こえてるよ。はっはっは、港で働く人は、みんな一度はそうなるんだ。",
          "No need, I heard. Ha ha! Everyone who works at the harbour goes through that sooner or later.",
          "不用叫，我听见了。哈哈哈，在港口干活的人，谁都会经历这么一回。"),
        N("白衣の先生は肩を軽く押して、ふむ、とうなずいた。",
          "The doctor, in his white coat, pressed my shoulder lightly and gave a thoughtful nod.",
          "穿白大褂的医生轻轻按了按我的肩膀，“嗯”了一声，点点头。"),
        D("湿布を出してもいいが、毎日自分でほぐすのがいちばんだ。{yuiko_name}、やり方を教えてあげなさい。",
          "I could give you a poultice, but loosening them yourself every day works best. {yuiko_name}, show our neighbour how.",
          "可以给你开膏药，不过每天自己放松一下最管用。{yuiko_name}，你来教教这位邻居吧。"),
        Y("えっ、わ、わたしがですか……！？",
          "What? M-me...!?",
          "诶，我、我来吗……！？", "surprised"),
        D("この子はね、患者さんに渡す説明の絵を、全部描いているんだ。筋肉のことなら、私より詳しいかもしれないよ。",
          "She draws every chart we hand out to patients. When it comes to muscles, she may know more than I do.",
          "这孩子啊，给病人看的说明图全是她画的。说到肌肉，说不定她比我还清楚。"),
        N("先生が診察室に戻ると、{yuiko_name}さんはしばらく迷ってから、紙と鉛筆を取り出した。",
          "Once the doctor had gone back to his room, {yuiko_name} hesitated for a while, then took out paper and a pencil.",
          "医生回诊室后，{yuiko_name}犹豫了一会儿，拿出了纸和铅笔。"),
        Y("口で説明するのは苦手なので……描きながらで、いいですか？",
          "I'm not very good at explaining things out loud... Is it all right if I draw while I talk?",
          "光用嘴说，我不太会讲……可以边画边讲吗？", "shy"),
    ] + play_scene("yuiko", "yuiko_clinic_sketch") + [
        label("yuiko_1_after"),
    ] + back("bg_clinic") + [
        N("紙の上には、肩から背中へ広がる筋肉が、やわらかな線で描かれていた。ところどころに、小さな矢印と丸い字の注意書き。",
          "On the paper, the muscles of the shoulder and back spread out in soft lines, with little arrows here and there and notes in round, careful handwriting.",
          "纸上用柔和的线条画着从肩膀到后背的肌肉，旁边标着小箭头，还有用圆圆的字写的注意事项。"),
        Y("ここが僧帽筋です。手のひらで円をえがくように……筋肉の流れにそって、ゆっくり。",
          "This is the trapezius. Make small circles with your palm... follow the way the muscle runs, slowly.",
          "这里是斜方肌。用手掌画圈……顺着肌肉的走向，慢慢来。"),
        N("言われたとおりに、自分の肩をほぐしてみる。固まっていたところが、じんわりと温かくなった。",
          "I tried it on my own shoulder as she said. The knotted spot slowly grew warm.",
          "我照她说的揉了揉自己的肩膀，僵硬的地方慢慢暖和起来。"),
        Y("……上手です。{player_last_name}さん、手があったかいから、向いてるかもしれません。",
          "...You're good at this. Your hands are warm, {player_first_name}. You might have a gift for it.",
          "……揉得真好。{player_first_name}的手很暖，说不定很适合做这个。", "smile"),
        choices(
            q("絵がわかりやすいからだよ", "Your drawing makes it easy.", "是你的图画得好懂。", "yuiko_1_chart"),
            q("筋肉のほかにも、何か描くの？", "Do you draw anything besides muscles?", "除了肌肉，你还画别的吗？",
              "yuiko_1_gulls"),
        ),
        label("yuiko_1_chart"),
        Y("っ……そ、そんなこと……ないです。でも、うれしいです。",
          "...! Th-that's not true... But thank you. I'm glad.",
          "……！没、没有那回事……不过，我很高兴。", "shy"),
        Y("説明の絵なら、いくらでも描けるんです。わたしが話すより、ずっと伝わるので。",
          "Charts I can draw all day. They say things far better than I can.",
          "说明图的话，我画多少都行。比我开口说要清楚得多。"),
        flag("yuiko_praised_chart"),
        jump("yuiko_1_end"),
        label("yuiko_1_gulls"),
        Y("え……。い、いちおう……海とか、カモメとか。お仕事じゃない絵は、人に見せたことがなくて。",
          "Oh... W-well... the sea, gulls, things like that. I've never shown anyone the drawings that aren't for work.",
          "诶……算、算是吧……画海啊，海鸥什么的。工作以外的画，我从没给别人看过。", "shy"),
        Y("……あの日のカモメ、覚えててくれたんですね。",
          "...You remembered the gulls from that first day.",
          "……你还记得那天的海鸥啊。", "smile"),
        flag("yuiko_gulls"),
        label("yuiko_1_end"),
        D("どうだい、うちの小さな先生は。",
          "Well? How do you like our little teacher?",
          "怎么样，我们家这位小老师？"),
        N("{yuiko_name}さんは真っ赤になって、受付の奥に隠れてしまった。",
          "{yuiko_name} went bright red and hid behind the reception desk.",
          "{yuiko_name}满脸通红，躲到柜台后面去了。"),
        D("練習したければ、いつでも来なさい。漁師さんの肩をほぐせる手は、この町じゃ宝物だよ。",
          "If you want to practise, come any time. In this town, hands that can loosen a fisherman's shoulders are worth their weight in gold.",
          "想练习的话随时来。在这个镇上，能揉开渔夫肩膀的手可是宝贝。"),
        {"command": "set_max_massage_level", "amount": 1},
        se("se_sparkle", 0.6),
        N("（マッサージの練習ができるようになった。家の「活動する」から診療所へ通おう）",
          "(You can now practise massage. Visit the clinic through Activities at home.)",
          "（现在可以练习按摩了。从家里的“活动”去诊所吧。）"),
    ] + event_end("yuiko", 1)


def event_2():
    return [
        label("yuiko_2"),
        bg("bg_hill_shrine"),
        bgm("bgm_gentle", 0.6),
        se("se_footstep"),
    ] + by_month("yuiko_2_m", 1, [
        N("朝の神社へ続く石段を上る。まだ少し冷たい風に、桜の花びらが舞っていた。",
          "I climbed the stone steps to the shrine in the morning. Cherry petals were drifting on a wind that still had a chill in it.",
          "早晨，我沿着石阶走上神社。风里还带着些许凉意，樱花瓣漫天飞舞。"),
    ], [
        N("朝の神社へ続く石段を上る。木々のあいだから、朝日がこぼれていた。",
          "I climbed the stone steps to the shrine in the morning. The morning sun was filtering through the trees.",
          "早晨，我沿着石阶走上神社。朝阳透过树梢洒落下来。"),
    ]) + [
        N("鳥居の向こうに、町と海がまるごと見わたせる。その石段のいちばん上で、{yuiko_name}さんが鉛筆を走らせていた。",
          "Beyond the torii, the whole town and the sea lay spread out below. At the top of the steps, {yuiko_name} was sketching away.",
          "鸟居的另一边，整座小镇和大海尽收眼底。石阶最高处，{yuiko_name}正在飞快地画着。"),
        show("yuiko"),
        Y("{player_last_name}さん……！　お、おはようございます。",
          "{player_first_name}...! G-good morning.",
          "{player_first_name}……！早、早上好。", "surprised"),
        Y("父から聞きました。診療所で、マッサージの練習をがんばってくれてるって。……すごく、感心してました。",
          "My father told me you've been practising massage at the clinic. ...He's very impressed.",
          "我听爸爸说了，你一直在诊所练习按摩。……他很佩服呢。"),
    ] + branch("yuiko_gulls", "yuiko_2_g", [
        Y("筋肉のほかにも描くのかって、聞いてくれましたよね。……ここが、その絵を描く場所なんです。",
          "You asked if I draw anything besides muscles. ...This is where I draw the rest.",
          "你问过我，除了肌肉还画不画别的。……这里，就是我画那些画的地方。", "smile"),
    ], [
        Y("診療所の絵は、お仕事の絵で……ここで描くのは、その、お仕事じゃないほうの絵です。",
          "The clinic drawings are for work... The ones I do up here are, um, the other kind.",
          "诊所那些是工作用的画……在这里画的，是，嗯，不是工作的那种。", "shy"),
    ]) + [
        Y("朝のここは、光がきれいなんです。開院の前に、毎朝ちょっとだけ。",
          "The light's lovely up here in the mornings. I come for a little while every day before the clinic opens.",
          "早上这里的光线很美。每天诊所开门前，我都来待一会儿。"),
        se("se_page"),
        N("開いたページには、港の船、石段の猫、洗濯物の揺れる路地。どれも、遠くから描いたものばかりだった。",
          "Her open pages held harbour boats, a cat on the steps, an alley with washing on the line. Every one of them drawn from a distance.",
          "翻开的那几页上画着港口的船、石阶上的猫、晾着衣服的小巷。全都是远远画下来的。"),
        Y("父には、朝くらいゆっくり寝なさいって言われるんです。でも、この時間の町は静かで……誰も、こっちを見ないので。",
          "My father keeps telling me to have a lie-in for once. But the town's so quiet at this hour... and nobody looks my way.",
          "爸爸总叫我早上多睡一会儿。可是这个时间的小镇很安静……谁也不会往我这边看。"),
        P("人は描かないの？", "Don't you draw people?", "你不画人吗？"),
        Y("……描きたいんです。でも、じっと見ていると、気づかれてしまうので……。",
          "...I'd like to. But if I stare at someone long enough, they notice...",
          "……想画的。可是一直盯着看的话，会被发现的……"),
        Y("あの……{wait:0.5}お願いがあって。人を描く練習がしたくて……モデルに、なってもらえませんか？",
          "Um...{wait:0.5} could I ask a favour? I'd like to practise drawing people... Would you sit for me?",
          "那个……{wait:0.5}我有个请求。我想练习画人……你能当我的模特吗？", "shy"),
        choices(
            q("よろこんで", "I'd be glad to.", "乐意之至。", "yuiko_2_still"),
            q("じっとしてるの、苦手だけど……", "I'm hopeless at sitting still, though...", "不过我很不擅长一动不动……",
              "yuiko_2_move"),
        ),
        label("yuiko_2_still"),
        Y("ほ、本当ですか……！　じゃあ、そこの石段に。海のほうを向いて……はい、そのままで。",
          "R-really...? Then, on that step there. Face the sea... yes, just like that.",
          "真、真的吗……！那就请坐在那边的石阶上。面朝大海……对，就这样。", "smile"),
        flag("yuiko_posed"),
        add("add_yuiko_progress", 1),
        jump("yuiko_2_scene"),
        label("yuiko_2_move"),
        Y("ふふ。動いてもいいです。動いているところも、描いてみたいので。",
          "Hehe. You can move. I'd like to try drawing someone who's moving, too.",
          "呵呵，动也没关系。我也想试着画动起来的人。", "smile"),
        flag("yuiko_moving"),
        label("yuiko_2_scene"),
    ] + play_scene("yuiko", "yuiko_shrine_sketch") + [
        label("yuiko_2_after"),
    ] + back("bg_hill_shrine") + [
        Y("……できました。見ても、笑わないでくださいね。",
          "...Done. Please don't laugh when you see it.",
          "……画好了。看了请别笑我哦。", "shy"),
        N("{yuiko_name}さんは顔をそむけたまま、スケッチブックを腕いっぱいに伸ばして差し出した。",
          "Keeping her face turned away, {yuiko_name} held the sketchbook out at arm's length, as if it might bite.",
          "{yuiko_name}把脸扭向一边，伸直手臂把素描本递了过来，好像它会咬人似的。"),
    ] + branch("yuiko_posed", "yuiko_2_p", [
        N("ページの中で、石段に座った誰かが、海を見て笑っていた。こんな顔をしていたのか、と少し照れくさくなる。",
          "On the page, someone sitting on the steps was smiling out at the sea. Did I really look like that? It was a little embarrassing.",
          "画里，有人坐在石阶上望着大海微笑。原来我是这种表情啊，有点不好意思。"),
    ], [
        N("ページには、線が何本も重なっていた。立ち上がる誰か、伸びをする誰か、鳩を目で追う誰か。落ち着きのない人が、楽しそうに描かれている。",
          "The page was full of overlapping lines: someone standing up, stretching, watching a pigeon go by. A restless figure, drawn with obvious delight.",
          "纸上重叠着好多条线：站起来的、伸懒腰的、目送鸽子飞走的。一个坐不住的人，被画得很开心。"),
    ]) + [
        Y("人を近くで描いたの、はじめてです。……まだ、どきどきしてます。",
          "That's the first time I've drawn someone up close. ...My heart's still pounding.",
          "第一次近距离画人。……心还在怦怦跳。", "shy"),
        Y("お礼に、診療所の練習人形、いつでも使ってください。父にも言っておきますから。",
          "As a thank-you, please use the clinic's practice dummy whenever you like. I'll let my father know.",
          "作为谢礼，诊所的练习人偶你随时可以用。我会跟爸爸说的。", "smile"),
        flag("practice_dummy"),
        N("（診療所で「練習人形でじっくり（時間無制限）」ができるようになった）",
          "(You can now take your time with the practice dummy at the clinic, with no time limit.)",
          "（现在可以在诊所“用练习人偶慢慢练（不限时）”了。）"),
    ] + event_end("yuiko", 1)


def event_3():
    return [
        label("yuiko_3"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
        se("se_door"),
    ] + by_month("yuiko_3_m", 2, [
        N("五月の診療所は、初鰹の季節に腰を痛めた漁師さんたちでいっぱいだった。",
          "In May the clinic was full of fishermen who had put their backs out in the bonito season.",
          "五月的诊所里，挤满了赶鲣鱼汛时闪了腰的渔夫。"),
    ], [
        N("診療所の待合室は、腰や肩をさする港の人たちでいっぱいだった。",
          "The clinic's waiting room was full of harbour folk rubbing sore backs and shoulders.",
          "诊所的候诊室里，挤满了从港口来、揉着腰和肩膀的人。"),
    ]) + [
        show("yuiko"),
        Y("あっ、{player_last_name}さん……！　すみません、今日は、ばたばたしていて……。",
          "Oh, {player_first_name}...! Sorry, it's a bit hectic today...",
          "啊，{player_first_name}……！抱歉，今天有点手忙脚乱……", "surprised"),
        D("おお、いいところに来た。練習の成果、見せてもらおうかね。",
          "Ah, just the person. Let's see what all that practice has done.",
          "哦，来得正好。让我看看你练习的成果吧。"),
        N("先生に頼まれて、待合室のおじいさんの肩をほぐすことになった。{yuiko_name}さんが、横で説明の絵を広げてくれる。",
          "At the doctor's request, I set to work on the shoulders of an old man in the waiting room. {yuiko_name} held up one of her charts beside me.",
          "应医生的请求，我给候诊室里的一位老爷爷揉肩。{yuiko_name}在旁边摊开了说明图。"),
        Y("そこです……親指じゃなくて、手のひら全体で。……はい、とても上手です。",
          "Right there... not with your thumb, with your whole palm. ...Yes, that's very good.",
          "就是那里……别用拇指，用整个手掌。……对，非常好。"),
        N("おじいさんは目を細めた。「極楽だねえ。嬢ちゃんの絵も、この人の手も、たいしたもんだ」",
          "The old man's eyes crinkled. \u201cAh, heaven. Your pictures and these hands, love: first-rate, the pair of them.\u201d",
          "老爷爷眯起了眼睛：“真舒坦啊。小姑娘的画，还有这双手，都了不起。”"),
        Y("練習、してくれてたんですね。わたしが指さす前に、手が、ちゃんと場所をわかってました。",
          "You've been practising, haven't you? Your hands found the right spot before I'd even pointed.",
          "你一直在练习吧。我还没指，你的手就已经找到位置了。", "smile"),
        P("練習人形とは、もう親友だよ",
          "The practice dummy and I are old friends by now.",
          "我和练习人偶已经是老朋友了。"),
        Y("ふふっ……。じゃあ、わたしからも、よろしく伝えてください。",
          "Hehe... Then please give it my regards.",
          "呵呵……那也请替我向它问好。", "smile"),
        N("待合室がようやく静かになったころ、{yuiko_name}さんが、受付の引き出しから一枚のチラシを取り出した。",
          "When the waiting room finally went quiet, {yuiko_name} took a flyer out of the drawer under the reception desk.",
          "候诊室终于安静下来时，{yuiko_name}从柜台的抽屉里拿出一张传单。"),
        N("何度か裏返してから、ようやくそのチラシをこちらに向けてくれた。",
          "She turned the flyer over in her hands a few times before she finally held it out to me.",
          "她把传单翻来覆去看了好几遍，才终于递到我面前。"),
    ] + by_months("yuiko_3_flyer", [(8, [
        N("『汐見の小さな展覧会　今秋、公民館にて　出品者募集』",
          "\u201cThe Shiomi Little Exhibition. This autumn at the community hall. Entries welcome.\u201d",
          "“汐见小型展览会 今秋于镇活动中心举办 诚征参展作品”"),
    ]), (None, [
        # the autumn is past: this year the exhibition was put off (events 8 and 9 say the same)
        N("『汐見の小さな展覧会　日程をあらため、公民館にて開催　出品者募集』",
          "\u201cThe Shiomi Little Exhibition. Now at a later date, at the community hall. Entries welcome.\u201d",
          "“汐见小型展览会 改期于镇活动中心举办 诚征参展作品”"),
        Y("いつもは秋なんです。でも今年は、公民館の屋根の修理で、延びることになって。",
          "It's usually in the autumn. But this year it's been put off while they mend the community hall roof.",
          "平时都是秋天办的。不过今年镇活动中心要修屋顶，就推迟了。"),
    ])]) + [
        Y("町の人なら、誰でも出せるんです。絵でも、写真でも、編み物でも。",
          "Anyone in town can enter. Paintings, photographs, even knitting.",
          "镇上的人谁都可以参加。画也好，照片也好，编织也好。"),
        Y("去年、見に行ったんです。クメさんのキルトとか、漁協の人たちの写真とか……どれも、作った人そのものみたいで。",
          "I went last year. Mrs Kume's quilt, photos from the fishermen's co-op... Every piece looked just like the person who made it.",
          "去年我去看过。久米婆婆的拼布、渔业合作社的人拍的照片……每一件都像是做它的人自己。"),
        P("出すの？", "Are you entering?", "你要参加吗？"),
        Y("……出したい、です。でも、知らない人に絵を見られるのが、こわくて。",
          "...I'd like to. But the thought of strangers looking at my drawings scares me.",
          "……想参加。可是，一想到陌生人会看我的画，我就害怕。"),
        Y("説明の絵なら平気なんです。あれは、わたしじゃなくて筋肉の絵だから。……でも神社で描く絵は、わたしそのものみたいで。",
          "Charts don't bother me. They're pictures of muscles, not of me. ...But the ones from the shrine feel like pieces of me.",
          "说明图没关系，那画的是肌肉，不是我。……可是在神社画的那些，就像是我自己一样。"),
        choices(
            q("ちゃんと見てもらうべき絵だと思う", "Those drawings deserve to be seen.", "那些画值得让人好好看看。",
              "yuiko_3_seen"),
            q("まずは、喫茶店の壁に一枚飾ってもらおう", "Start small: ask Café Nagisa to hang one.",
              "先从小的开始：请渚咖啡馆挂一幅吧。", "yuiko_3_wall"),
        ),
        label("yuiko_3_seen"),
        Y("……見てもらうべき、絵……。",
          "...Deserve to be seen...",
          "……值得让人好好看看的画……", "surprised"),
        Y("そんなふうに言ってもらったの、はじめてです。……申込書、もらっておきます。出すかどうかは、まだわからないけど。",
          "No one's ever said that to me before. ...I'll pick up an entry form. I don't know yet if I'll send it, though.",
          "从来没有人这样跟我说过。……我先拿一张报名表吧。交不交，还不知道。", "smile"),
        flag("yuiko_seen"),
        jump("yuiko_3_end"),
        label("yuiko_3_wall"),
        Y("喫茶店の、壁に……？　……知らない人ばかりじゃなくて、常連さんなら……。",
          "On the café wall...? ...It wouldn't be all strangers. Mostly regulars...",
          "咖啡馆的墙上……？……那就不全是陌生人，多半是熟客……", "surprised"),
        Y("マスターに、聞いてみます。……こっそり、いちばん小さい絵で。",
          "I'll ask the owner. ...Quietly. With my smallest drawing.",
          "我去问问老板。……悄悄地，拿最小的一幅。", "smile"),
        flag("yuiko_cafe_wall"),
        label("yuiko_3_end"),
        D("{yuiko_name}、次の患者さんだよ。",
          "{yuiko_name}, next patient, please.",
          "{yuiko_name}，下一位病人。"),
        Y("は、はいっ。……{player_last_name}さん、今日はありがとうございました。手伝ってもらえて、助かりました。",
          "C-coming! ...Thank you for today, {player_first_name}. You were a real help.",
          "来、来了！……{player_first_name}，今天谢谢你。多亏你帮忙。"),
        N("受付に戻る前に、{yuiko_name}さんはチラシを大事そうに二つに折って、エプロンのポケットにしまった。",
          "Before going back to the desk, {yuiko_name} folded the flyer carefully in half and tucked it into her apron pocket.",
          "回柜台之前，{yuiko_name}小心地把传单对折，收进了围裙口袋。"),
        N("診察室の入り口で、先生もそれを見ていた。目じりが、やさしく下がっていた。",
          "From the doorway of the consulting room, the doctor had seen it too. He was smiling softly.",
          "诊室门口，医生也看到了。他的眼角温柔地弯了起来。"),
    ] + event_end("yuiko", 1)


def event_4():
    return [
        label("yuiko_4"),
        # picture: Café Nagisa in the evening, lamps lit, rain on the windows
        bg("bg_cafe"),
        bgm("bgm_gentle", 0.6),
    ] + branch("rain", "yuiko_4_w", [
        rain("light"),
        ambient("amb_rain", 0.5),
        N("雨の夕方。喫茶「なぎさ」の窓ガラスを、細いしずくが静かにつたっていた。",
          "A rainy evening. Thin trickles of rain ran quietly down the windows of Café Nagisa.",
          "下雨的傍晚。细雨静静地顺着渚咖啡馆的窗户流下。"),
    ], by_month("yuiko_4_dry", 3, [
        N("雨上がりの夕方。喫茶「なぎさ」の前の石畳が、街灯を映して光っていた。",
          "The rain had just stopped. Outside Café Nagisa the paving stones shone under the street lamps.",
          "雨刚停的傍晚。渚咖啡馆门前的石板路映着路灯，闪闪发亮。"),
    ], [
        # a dry evening after the rainy season
        N("晴れた日の夕方。喫茶「なぎさ」の前の通りに、街灯がひとつずつともりはじめていた。",
          "A fine evening. Along the street outside Café Nagisa, the lamps were coming on one by one.",
          "晴朗的傍晚。渚咖啡馆门前的街上，路灯一盏接一盏地亮了起来。"),
    ])) + [
        se("se_bell", 0.6),
        N("窓ぎわの席に、見おぼえのある眼鏡があった。{yuiko_name}さんが、湯気の立つカップを両手で包んでいる。",
          "At a window seat was a familiar pair of glasses: {yuiko_name}, cradling a steaming cup in both hands.",
          "窗边的座位上，有一副熟悉的眼镜。{yuiko_name}正用双手捧着一杯冒着热气的饮料。"),
        show("yuiko"),
        Y("あ……{player_last_name}さん。こんばんは。……診療所の帰りに、ときどき、ここで。",
          "Oh... {player_first_name}. Good evening. ...I sometimes stop here on my way home from the clinic.",
          "啊……{player_first_name}。晚上好。……我下班回家时，有时会来这里坐坐。", "surprised"),
    ] + branch("yuiko_cafe_wall", "yuiko_4_c", [
        N("レジの横の壁に、はがきほどの小さな絵が飾られていた。雨の港と、傘をさして歩いていく誰かの後ろ姿。",
          "On the wall by the till hung a little drawing no bigger than a postcard: the harbour in the rain, and someone walking away under an umbrella.",
          "收银台旁的墙上挂着一幅明信片大小的画：雨中的港口，和一个撑伞走远的背影。"),
        say("yuiko", "マスター、いいよって……。今日、知らない人があの絵の前で立ち止まって……わたし、メニューで顔を隠しちゃいました。",
            "The owner said yes... And today someone I didn't know stopped in front of it. I hid behind the menu.",
            "老板答应了……今天有个不认识的人在那幅画前停下了脚步。我用菜单挡住了脸。", "shy",
            tw="{yuiko_name}：「老闆答應了……今天有個不認識的人在那幅畫前停下了腳步。我用菜單擋住了臉。」"),
        Y("こわかったけど……うれしかったです。だから、もう少しだけ、先へ行ってみたくて。",
          "It was scary... but it made me happy. So I'd like to go a little further.",
          "很害怕……但也很开心。所以，我想再往前走一点点。"),
    ], [
        N("テーブルの上に、展覧会の申込書が置いてあった。名前の欄だけが、まだ空いている。",
          "The exhibition entry form lay on the table. Only the name box was still empty.",
          "桌上放着展览会的报名表，只有姓名一栏还空着。"),
        Y("見てもらうべき絵だって、言ってくれたから……ここまでは、書けたんです。",
          "You said my drawings deserve to be seen... so I got this far.",
          "你说我的画值得让人好好看看……所以我写到了这里。"),
        Y("でも、名前を書いたら、本当になってしまう気がして。",
          "But if I write my name, it feels like it'll all become real.",
          "可是一写上名字，感觉一切就都成真了。"),
    ]) + [
        P("今日はおごらせて。練習人形のお礼に",
          "Let me treat you tonight. To say thanks for the practice dummy.",
          "今天我请客吧，谢谢你借我练习人偶。"),
        Y("えっ、そんな……！　……じゃあ、あの、ひとつだけ。ここのプリン、すごくおいしいんです。",
          "What? I couldn't...! ...Well, um, just one thing, then. The crème caramel here is really good.",
          "诶，这怎么行……！……那，那就只要一样。这里的布丁特别好吃。", "surprised"),
        se("se_coin", 0.6),
        add("add_money", -30000),
        N("プリンと、コーヒーをふたつ。港で稼いだお金で払うと、なんだか少し誇らしかった。",
          "A crème caramel and two coffees. Paying with money earned at the harbour felt oddly like something to be proud of.",
          "一份布丁，两杯咖啡。用在港口挣的钱付账，感觉还有点自豪。"),
        N("{yuiko_name}さんは、ひと口ごとに小さくうなずきながら、プリンを食べた。",
          "{yuiko_name} ate the crème caramel in small spoonfuls, nodding to herself after each one.",
          "{yuiko_name}一小勺一小勺地吃着布丁，每吃一口都轻轻点一下头。"),
        Y("……おいしい。",
          "...It's lovely.",
          "……好吃。", "smile"),
        Y("{player_last_name}さん。変なこと、言ってもいいですか。",
          "{player_first_name}. Can I tell you something strange?",
          "{player_first_name}。我可以说件奇怪的事吗？"),
        Y("眼鏡をはずすと、まわりがぼやけて、誰の顔も見えなくなるんです。そうすると、少しだけ平気になれて。",
          "When I take my glasses off, everything blurs and I can't see anyone's face. Then I feel a little braver.",
          "摘下眼镜，周围就变模糊了，谁的脸都看不清。那样我就能稍微不紧张一点。", "shy"),
        N("{yuiko_name}さんは眼鏡をはずして、鉛筆を取り出した。窓の外の、にじんだ灯りを描きはじめる。",
          "{yuiko_name} took off her glasses and picked up a pencil. She began to draw the smudged lights beyond the window.",
          "{yuiko_name}摘下眼镜，拿出铅笔，开始画窗外晕开的灯光。"),
    ] + play_scene("yuiko", "yuiko_glasses") + [
        label("yuiko_4_after"),
    ] + back("bg_cafe") + [
        if_flag("rain", True, "yuiko_4_rain_again", "yuiko_4_talk"),
        label("yuiko_4_rain_again"),
        rain("light"),
        ambient("amb_rain", 0.5),
        label("yuiko_4_talk"),
        Y("ほら。ぼやけてても、灯りは灯りなんです。……変、ですよね。",
          "See? Even blurred, a light is still a light. ...That's strange, isn't it?",
          "你看。就算模糊，灯光也还是灯光。……很奇怪吧。", "shy"),
        choices(
            q("そのままでいい。外に何があるか、話すよ", "Keep them off. I'll tell you what's out there.",
              "不戴也行。外面有什么，我讲给你听。", "yuiko_4_off"),
            q("眼鏡をかけてても、勇気はあると思う", "I think you're brave with them on, too.",
              "我觉得你戴着眼镜也很勇敢。", "yuiko_4_on"),
        ),
        label("yuiko_4_off"),
    ] + branch("rain", "yuiko_4_view", [
        N("傘の色、走っていく猫、港の船の灯り。窓の外を話して聞かせると、{yuiko_name}さんの鉛筆がそのとおりに動いた。",
          "The colours of the umbrellas, a cat dashing past, the lights on the boats. As I described the view, {yuiko_name}'s pencil followed my words.",
          "雨伞的颜色、跑过去的猫、港口船上的灯。我讲着窗外的景色，{yuiko_name}的铅笔就跟着我的话移动。"),
    ], [
        N("家路を急ぐ人たち、走っていく猫、港の船の灯り。窓の外を話して聞かせると、{yuiko_name}さんの鉛筆がそのとおりに動いた。",
          "People hurrying home, a cat dashing past, the lights on the boats. As I described the view, {yuiko_name}'s pencil followed my words.",
          "匆匆回家的人、跑过去的猫、港口船上的灯。我讲着窗外的景色，{yuiko_name}的铅笔就跟着我的话移动。"),
    ]) + [
        Y("……見えないのに、見えるみたいです。ふしぎ。",
          "...I can't see it, and yet I can. How strange.",
          "……明明看不见，却好像看得见。真奇妙。", "smile"),
        flag("yuiko_glasses_off"),
        jump("yuiko_4_decide"),
        label("yuiko_4_on"),
        N("{yuiko_name}さんは少し考えてから、ゆっくり眼鏡をかけ直した。",
          "{yuiko_name} thought for a moment, then slowly put her glasses back on.",
          "{yuiko_name}想了想，慢慢重新戴上了眼镜。"),
        Y("……ほんとだ。{player_last_name}さんの顔、ちゃんと見えても、こわくない。",
          "...You're right. I can see your face clearly, and it isn't scary at all.",
          "……真的。能看清{player_first_name}的脸，也不害怕。", "shy"),
        flag("yuiko_glasses_on"),
        label("yuiko_4_decide"),
    ] + branch("yuiko_cafe_wall", "yuiko_4_d", [
        Y("決めました。壁の次は、公民館です。……展覧会、出してみます。",
          "I've decided. After the café wall, the community hall. ...I'm entering the exhibition.",
          "我决定了。咖啡馆的墙之后，就是镇上的活动中心。……我要参加展览会。", "smile"),
    ], [
        N("{yuiko_name}さんは申込書を引き寄せて、名前の欄に、丸い字で自分の名前を書いた。",
          "{yuiko_name} pulled the form towards her and wrote her name in the box in round, careful letters.",
          "{yuiko_name}把报名表拉到面前，在姓名栏里用圆圆的字写下了自己的名字。"),
        Y("……書いちゃいました。展覧会、出します。",
          "...There. I've written it. I'm entering.",
          "……写上了。展览会，我要参加。", "smile"),
    ]) + [
        N("店を出るとき、{yuiko_name}さんは「ごちそうさまでした」と、深く頭を下げた。",
          "As we left, {yuiko_name} bowed deeply. \u201cThank you for the treat.\u201d",
          "离开时，{yuiko_name}深深鞠了一躬：“谢谢你的款待。”"),
    ] + event_end("yuiko", 2)


def event_5():
    return [
        label("yuiko_5"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
    ] + by_month("yuiko_5_m", 4, [
        N("梅雨が明けて、蝉が鳴きはじめた。浜辺には海の家が建ち、診療所には日焼けや寝違えの観光客が次々にやってくる。",
          "The rainy season was over, the cicadas were out and the beach shacks open. Sunburnt tourists and cricked necks kept filling the clinic.",
          "梅雨季结束，蝉鸣四起，海滩上的小卖部和凉棚也搭了起来。晒伤的、落枕的游客一个接一个地来到诊所。"),
    ], [
        N("その日の診療所は、いつもより静かだった。待合室にも、患者さんの姿はまばらだった。",
          "The clinic was quieter than usual that day, with only a few patients in the waiting room.",
          "那天的诊所比平时安静，候诊室里也没几个病人。"),
    ]) + [
        se("se_door"),
        show("yuiko"),
        Y("{player_last_name}さん、いいところに……！　あの、父が……。",
          "{player_first_name}, thank goodness...! Um, my father, he's...",
          "{player_first_name}，你来得正好……！那个，我爸他……", "surprised"),
        N("診察室をのぞくと、先生が机に手をついて、腰をさすっていた。",
          "I looked into the consulting room. The doctor was leaning on his desk, rubbing the small of his back.",
          "我往诊室里一看，医生正撑着桌子揉腰。"),
        D("はっはっは……備品の箱をね、ひとりで運んだらこのざまだ。医者の不養生とは、よく言ったもんだよ。",
          "Ha ha... I carried a box of supplies in on my own, and look at me. Doctors make the worst patients, as they say.",
          "哈哈哈……我一个人搬了箱备品，就成了这副样子。医者不自医，说得真对。"),
        Y("だから手伝うって言ったのに……。{player_last_name}さん、お願いできますか。ラベンダーのオイル、持ってますよね。",
          "And I offered to help... {player_first_name}, could you? You've got your lavender oil with you, haven't you?",
          "我都说要帮忙了……{player_first_name}，能拜托你吗？你带着薰衣草按摩油吧？"),
        N("クメ商店で買ったオイルを手のひらで温めて、先生の腰から背中へ、ゆっくり手を動かす。ラベンダーの香りが、診察室に広がった。",
          "I warmed the oil from Kume's in my palms and worked slowly up from the doctor's lower back. The scent of lavender filled the room.",
          "我把在久米商店买的按摩油在掌心焐热，从医生的腰往背上慢慢推。薰衣草的香气弥漫了诊室。"),
        D("おお……これは、たいしたもんだ。{yuiko_name}の絵のとおりだね。",
          "Oh... now that's something. Just like in {yuiko_name}'s charts.",
          "哦……真不错。跟{yuiko_name}画的一模一样。"),
        hide("yuiko"),
        N("{yuiko_name}さんが受付に呼ばれて出ていくと、先生は、うつぶせのまま声を落とした。",
          "When {yuiko_name} was called back to the desk, the doctor, still lying face down, lowered his voice.",
          "{yuiko_name}被叫回柜台后，医生仍趴着，压低了声音。"),
        D("……君には話しておこうかな。あの子の絵はね、本になったことがあるんだよ。",
          "...I'll let you in on something. Her drawings have been in a book.",
          "……跟你说说吧。那孩子的画，曾经印成过书。"),
        D("私の古い友人が書いた、筋肉の図鑑だ。挿絵は全部あの子でね。名前は出さずに、すみにカモメの印だけ。",
          "A guide to the muscles, written by an old friend of mine. Every illustration is hers. No name, just a little gull in the corner.",
          "是我一位老朋友写的肌肉图鉴。插图全是她画的。没署名，只在角落画了一只小海鸥。"),
        D("その出版社から、手紙が来たんだ。子ども向けの、からだの絵本を描いてほしい、と。",
          "Now the publisher has written. They want her to illustrate picture books about the body, for children.",
          "现在那家出版社来信了，想请她给孩子们画关于身体的绘本。"),
        D("春から一年、都会で一緒に作らないか、とね。……あの子は、その日のうちに断りの返事を出してしまった。",
          "A year in the city with their team, from the spring. ...She sent a refusal the very same day.",
          "从明年春天起，去城里和他们一起做一年。……那孩子当天就回信拒绝了。"),
        D("受付がいなくなったら診療所が困る、だそうだ。困るのは確かだよ。でも、あの子が絵をあきらめるほどじゃない。",
          "She says the clinic can't do without her at the desk. It'd be hard, true. But not so hard she should give up drawing.",
          "她说诊所少了挂号的人会很为难。确实为难。但还不至于让她放弃画画。"),
        N("カーテンの向こうで、{yuiko_name}さんの「お大事に」という声が聞こえた。",
          "From the other side of the curtain came {yuiko_name}'s voice, wishing a patient well.",
          "帘子另一边传来{yuiko_name}的声音：“请多保重。”"),
        show("yuiko"),
        N("帰りぎわ、受付の{yuiko_name}さんは、いつもより少し早口だった。",
          "On my way out, {yuiko_name} was talking a little faster than usual at the desk.",
          "临走时，柜台后的{yuiko_name}说话比平时快了一点。"),
        Y("父、大げさなことを言ってませんでしたか？　……展覧会の絵も、ちゃんと進んでます。受付も、毎日ちゃんと。",
          "My father didn't go on about anything, did he? ...The exhibition piece is coming along fine. And I'm at the desk every day.",
          "我爸没说什么夸张的话吧？……展览会的画也在顺利进行。挂号的工作，我每天也好好在做。"),
        choices(
            q("絵本の手紙のこと、聞いたよ", "Your father told me about the letter.", "你爸爸跟我说了那封信的事。",
              "yuiko_5_letter"),
            q("本当は、何を描きたいの？", "What would you really like to draw?", "你真正想画的是什么？", "yuiko_5_wish"),
        ),
        label("yuiko_5_letter"),
        Y("……！",
          "...!",
          "……！", "surprised"),
        Y("……もう、お返事は出しました。わたしは、ここの受付ですから。それで、いいんです。",
          "...I've already replied. I'm the receptionist here. That's all there is to it.",
          "……我已经回信了。我是这里的挂号员。这样就好。"),
        N("笑っているのに、エプロンを握る指が白くなっていた。",
          "She was smiling, but her fingers had gone white where they gripped her apron.",
          "她在笑，可攥着围裙的手指都发白了。"),
        flag("yuiko_letter_known"),
        jump("yuiko_5_end"),
        label("yuiko_5_wish"),
        Y("え……。",
          "Oh...",
          "诶……", "surprised"),
        Y("……絵本、です。小さいころ、父の待合室にあった絵本が、こわい注射の前のお守りだったので。",
          "...Picture books. When I was little, the picture books in my father's waiting room were my lucky charms before a scary injection.",
          "……绘本。小时候，爸爸候诊室里的绘本，是我打可怕的针之前的护身符。", "shy"),
        Y("でも……それは、いつかの話です。今は、受付がありますから。",
          "But... that's for someday. For now, I have the desk.",
          "不过……那是以后的事了。现在，我还有挂号的工作。"),
        flag("yuiko_wish_spoken"),
        label("yuiko_5_end"),
        N("外に出て、ふり返った。診療所の窓ごしに、受付に座る小さな背中が見えた。",
          "Outside, I looked back. Through the clinic window I could see her small figure sitting at the desk.",
          "走出门，我回头望去。透过诊所的窗户，能看见坐在柜台后那个小小的背影。"),
    ] + event_end("yuiko", 1)


def event_6():
    return [
        label("yuiko_6"),
        bg("bg_hill_shrine"),
        bgm("bgm_gentle", 0.5),
        se("se_footstep"),
    ] + by_month("yuiko_6_m", 6, [
        N("九月の朝。台風が過ぎたあとの空は、洗われたように青かった。神社の石段には、折れた小枝が散らばっている。",
          "A September morning. After the typhoon the sky looked scrubbed clean, and broken twigs lay scattered over the shrine steps.",
          "九月的早晨。台风过后，天空像洗过一样湛蓝。神社的石阶上散落着折断的小树枝。"),
    ], by_months("yuiko_6_late", [(8, [
        N("朝の神社。海からの風が、すっかり涼しくなっていた。",
          "A morning at the shrine. The wind off the sea had turned cool.",
          "清晨的神社。海上吹来的风已经完全凉了。"),
    ]), (11, [
        N("冬の朝の神社。石段を上るあいだ、吐く息が白く流れていった。",
          "A winter morning at the shrine. My breath drifted white as I climbed the steps.",
          "冬日清晨的神社。走上石阶时，呼出的气化作白雾飘散开去。"),
    ]), (None, [
        N("春先の朝の神社。海からの風は、まだ少し冷たかった。",
          "An early spring morning at the shrine. The wind off the sea still had a chill in it.",
          "早春清晨的神社。海上吹来的风还有些凉。"),
    ])])) + [
        N("石段のいちばん上に、{yuiko_name}さんがいた。スケッチブックは膝の上で、閉じたままだった。",
          "{yuiko_name} was at the top of the steps. Her sketchbook lay closed on her knees.",
          "{yuiko_name}坐在石阶最高处。素描本放在膝上，一直合着。"),
        show("yuiko"),
        Y("……おはようございます。今日は、描いてないんです。",
          "...Good morning. I'm not drawing today.",
          "……早上好。我今天没在画。"),
    ] + branch("yuiko_letter_known", "yuiko_6_l", [
        Y("手紙のこと、知られちゃいましたね。……あのあと、父が電話で話しているのを、聞いてしまったんです。",
          "So you know about the letter... After that, I overheard my father on the phone.",
          "信的事，你已经知道了吧。……那之后，我无意中听到了爸爸打电话。"),
    ], [
        Y("何を描きたいのかって、聞いてくれましたよね。あれから、ずっと考えていました。",
          "You asked me what I'd really like to draw. I've been thinking about it ever since.",
          "你问过我真正想画什么。从那以后，我一直在想。"),
        Y("……そしたら、父が電話で話しているのを、聞いてしまったんです。",
          "...And then I overheard my father on the phone.",
          "……然后，我无意中听到了爸爸打电话。"),
    ]) + [
        Y("出版社の人と話していました。『あの子は、こんな小さな診療所の受付にいるべきじゃない』って。",
          "He was talking to the publisher. \u2018She shouldn't be stuck at the desk of a little clinic like this.\u2019",
          "他在跟出版社的人说：‘那孩子不该待在这种小诊所里当挂号员。’"),
        Y("わたし、ちゃんとできてなかったんだと思います。受付も、絵も、どっちも中途半端で……。",
          "I suppose I haven't been doing a good job. The desk, the drawing... I've been doing both by halves.",
          "我想，我大概没做好吧。挂号也好，画画也好，都是半吊子……"),
        Y("展覧会も、やめようかと思って。描かなければ、誰も、何も決めなくていいから。",
          "I'm thinking of pulling out of the exhibition, too. If I don't draw, nobody has to decide anything.",
          "展览会我也想退出了。不画的话，谁都不用做什么决定了。"),
        N("{yuiko_name}さんはスケッチブックを開いて、鉛筆を持った。けれど、その手は白いページの上で止まったままだった。",
          "{yuiko_name} opened the sketchbook and picked up her pencil. But her hand stayed frozen above the blank page.",
          "{yuiko_name}翻开素描本，拿起铅笔。可是她的手停在白纸上方，一动不动。"),
    ] + play_scene("yuiko", "yuiko_setback") + [
        label("yuiko_6_after"),
    ] + back("bg_hill_shrine", ("bgm_gentle", 0.5)) + branch("bought_pencils", "yuiko_6_p", [
        N("鞄から、クメ商店で買った色鉛筆の箱を出して、{yuiko_name}さんの膝にのせた。二十四色。海の青だけで四本ある。",
          "I took the box of coloured pencils from Kume's out of my bag and set it on her knees. Twenty-four colours, four of them blues for the sea.",
          "我从包里拿出在久米商店买的彩色铅笔，放在{yuiko_name}的膝盖上。二十四色，光是海的蓝色就有四支。"),
        Y("これ……わたしに、ですか？",
          "Is this... for me?",
          "这是……给我的吗？", "surprised"),
        N("{yuiko_name}さんは四本の青を順番に手に取って、鳥居の向こうの海と見くらべた。",
          "She picked up the four blues one by one and held each against the sea beyond the torii.",
          "她把四支蓝色依次拿在手里，和鸟居那边的大海比对。"),
        Y("……今日の海は、いちばん濃い青と、二番目の青のあいだです。",
          "...Today's sea is somewhere between the darkest blue and the next one.",
          "……今天的海，介于最深的蓝和第二深的蓝之间。"),
        N("鉛筆が、ページの端に細い帯を引いた。指一本ぶんほどの、海の色。",
          "The pencil drew a thin band along the edge of the page. A strip of sea no wider than a finger.",
          "铅笔在纸边画出一条细细的色带，只有一指宽的海的颜色。"),
        Y("申込書、まだ、取り下げないでおきます。……まだ、ですけど。",
          "I won't withdraw my entry. ...Not yet, anyway.",
          "报名表，我先不撤回了。……只是暂时。", "shy"),
        add("add_yuiko_progress", 1),
    ], [
        N("結局、ページは白いままだった。{yuiko_name}さんはスケッチブックを閉じて、小さく笑った。",
          "In the end the page stayed blank. {yuiko_name} closed the sketchbook and gave a small smile.",
          "最终，那页纸还是一片空白。{yuiko_name}合上素描本，淡淡地笑了笑。"),
        Y("申込書、今週のうちに取り下げに行こうと思います。",
          "I think I'll go and withdraw my entry this week.",
          "我打算这个星期去撤回报名。"),
    ]) + [
        choices(
            q("お父さんは、そういう意味じゃないと思う", "I don't think your father meant it like that.",
              "我觉得你爸爸不是那个意思。", "yuiko_6_father"),
            q("何も決めなくていい。今日、一枚だけ描こう", "Don't decide anything. Just draw one thing today.",
              "什么都不用决定。今天就画一张吧。", "yuiko_6_one"),
        ),
        label("yuiko_6_father"),
        Y("……そう、でしょうか。",
          "...Do you think so?",
          "……是吗？"),
        Y("父は、本当のことしか言わない人なんです。だから、こわくて……確かめられないんです。",
          "My father never says anything he doesn't mean. That's why I'm scared... I can't bring myself to ask.",
          "我爸从来不说违心的话。所以我才害怕……不敢去问。"),
        N("それでも石段を下りるとき、{yuiko_name}さんは一度だけ、診療所の屋根のほうをふり返った。",
          "Even so, as we went down the steps, {yuiko_name} looked back once towards the clinic roof.",
          "即便如此，走下石阶时，{yuiko_name}还是回头望了一眼诊所的屋顶。"),
        flag("yuiko_defended_father"),
        jump("yuiko_6_end"),
        label("yuiko_6_one"),
        Y("一枚……だけ。",
          "Just... one thing.",
          "只画……一张。"),
        N("{yuiko_name}さんは足もとのどんぐりをひとつ拾って、ページのすみに小さく描いた。十秒もかからない絵。",
          "She picked up an acorn by her feet and drew it, small, in the corner of the page. A tiny drawing that took less than ten seconds.",
          "她捡起脚边的一颗橡子，在纸角小小地画了下来。前后不到十秒。"),
        Y("……描けました。どんぐりなら、誰も何も決めなくていいですね。",
          "...There. Nobody has to decide anything about an acorn.",
          "……画好了。橡子的话，谁都不用做什么决定呢。", "smile"),
        flag("yuiko_one_drawing"),
        label("yuiko_6_end"),
        N("坂の下から、鐘の音が聞こえた。診療所の開く時間だった。",
          "From the foot of the hill came the sound of a bell. It was time for the clinic to open.",
          "坡下传来钟声，诊所开门的时间到了。"),
    ] + event_end("yuiko", 1)


def event_7():
    return [
        label("yuiko_7"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
    ] + by_month("yuiko_7_m", 7, [
        N("十月。秋刀魚の船が帰ってきて、診療所の待合室は、肩をまわす漁師さんたちでいっぱいだった。",
          "October. The saury boats were home, and the clinic's waiting room was packed with fishermen rolling their stiff shoulders.",
          "十月。秋刀鱼渔船回港了，诊所候诊室里挤满了转着僵硬肩膀的渔夫。"),
    ], [
        N("診療所の待合室は、肩をまわす漁師さんたちでいっぱいだった。",
          "The clinic's waiting room was packed with fishermen rolling their stiff shoulders.",
          "诊所候诊室里挤满了转着僵硬肩膀的渔夫。"),
    ]) + [
        N("鞄の中には、クメ商店で買った『やさしい筋肉図鑑』。何度も読み返して、ページのすみはすっかり柔らかくなっていた。",
          "In my bag was the copy of A Gentle Guide to Muscles from Kume's. I'd read it so often that the corners of its pages had gone soft.",
          "包里装着在久米商店买的《温柔的肌肉图鉴》。我反复读了很多遍，书页的角都变软了。"),
        N("どの挿絵のすみにも、小さなカモメの印があった。",
          "In the corner of every illustration was a tiny gull.",
          "每一幅插图的角落里，都有一只小小的海鸥。"),
        show("yuiko"),
        Y("{player_last_name}さん、その本……！",
          "{player_first_name}, that book...!",
          "{player_first_name}，那本书……！", "surprised"),
        P("カモメ、見つけたよ", "I found your gulls.", "我找到你的海鸥了。"),
        Y("……はずかしい、です。でも、その本で勉強してくれたんですね。",
          "...That's embarrassing. But you've been learning from it, haven't you?",
          "……好难为情。不过，你是用那本书学的吧。", "shy"),
        D("{yuiko_name}、待合室がもう座れないよ。……君、奥の部屋を頼めるかね。",
          "{yuiko_name}, there's nowhere left to sit out there. ...{player_first_name}, would you take the back room for me?",
          "{yuiko_name}，候诊室已经没地方坐了。……{player_first_name}，里屋就拜托你了。"),
        N("奥の部屋で、漁師さんの肩を次々にほぐした。図鑑の絵が、手のひらの下の筋肉に重なって見える。",
          "In the back room I worked through one fisherman's shoulders after another. The book's drawings seemed to lie right over the muscles under my palms.",
          "我在里屋给渔夫们一个接一个地放松肩膀。图鉴里的画，仿佛和掌下的肌肉重叠在一起。"),
        N("「こりゃあ効く。若先生だな」と、最後の漁師さんが笑って帰っていった。",
          "\u201cThat's done the trick. We've got ourselves a young doctor,\u201d the last fisherman laughed on his way out.",
          "“真管用。这是来了个小医生啊。”最后一位渔夫笑着回去了。"),
        N("患者さんがみんな帰ると、診療所は急に静かになった。",
          "Once every patient had gone, the clinic went suddenly quiet.",
          "病人都走了之后，诊所忽然安静下来。"),
        D("……助かったよ。君がいてくれると、診療所はちゃんとまわるね。",
          "...You saved the day. With you here, the clinic runs just fine.",
          "……帮大忙了。有你在，诊所就转得开。"),
        N("その言葉に、{yuiko_name}さんの肩が小さく揺れた。",
          "At those words, {yuiko_name}'s shoulders gave a small start.",
          "听到这句话，{yuiko_name}的肩膀微微一颤。"),
    ] + branch("yuiko_defended_father", "yuiko_7_f", [
        Y("……{player_last_name}さんは、父はそういう意味じゃないって、言ってくれましたね。",
          "...You told me my father didn't mean it like that.",
          "……你说过，我爸不是那个意思。"),
        Y("信じたいんです。でも、聞くのがこわい。",
          "I want to believe it. But I'm scared to ask.",
          "我想相信。可是，我不敢问。"),
    ], [
        Y("あの日から、一日一枚だけ描いてるんです。どんぐり、湯のみ、待合室のスリッパ。",
          "Since that day I've drawn one thing a day. An acorn, a teacup, the waiting-room slippers.",
          "从那天起，我每天只画一张。橡子、茶杯、候诊室的拖鞋。"),
        Y("……でも、父には言えなくて。",
          "...But I can't tell my father.",
          "……可是，我没法跟爸爸说。"),
    ]) + [
        N("先生は、カルテを片づける手を止めて、こちらを見ていた。{yuiko_name}さんは、うつむいたまま動かない。",
          "The doctor had stopped tidying the patients' records and was watching us. {yuiko_name} kept her eyes down and didn't move.",
          "医生停下了整理病历的手，看着我们。{yuiko_name}低着头，一动不动。"),
        N("言いたいことがあるのに、どちらも、最初のひとことが出てこない。",
          "Both of them had something to say, and neither could find the first word.",
          "两个人都有话要说，却谁都开不了口。"),
        choices(
            q("自分で言ってみて。ここにいるから", "Tell him yourself. I'll stay right here.", "你自己跟他说吧。我就在这儿。",
              "yuiko_7_trust"),
            q("先生、電話の話を聞いてしまったそうです", "Doctor, she overheard your phone call.",
              "医生，她听到了您打的那通电话。", "yuiko_7_speak"),
            q("今日はもう疲れたし、また今度にしよう", "It's been a long day. Maybe another time.",
              "今天已经很累了，改天再说吧。", "yuiko_7_later"),
        ),
        label("yuiko_7_trust"),
        N("{yuiko_name}さんが、こちらを見た。うなずいて、一歩だけ後ろに下がる。",
          "{yuiko_name} looked at me. I nodded and stepped back, just one pace.",
          "{yuiko_name}看向我。我点点头，往后退了一步。"),
        Y("……お父さん。電話、聞いちゃったの。わたしは、受付にいるべきじゃないって。",
          "...Dad. I heard you on the phone. You said I shouldn't be at the desk.",
          "……爸爸。我听到你打电话了。你说我不该待在柜台。"),
        Y("わたし、役に立ってなかった？　……それとも、絵を描くなら、ここを出ていかなきゃいけないの？",
          "Haven't I been any use? ...Or if I want to draw, do I have to leave?",
          "我一直没帮上忙吗？……还是说，想画画的话，就必须离开这里？"),
        D("……ばかだなあ。",
          "...Oh, you silly thing.",
          "……傻孩子。"),
        D("受付にいるべきじゃない、というのはね、受付だけにしておくのはもったいない、という意味だよ。親ばかの、言葉足らずだ。",
          "What I meant was that you're too good to be kept at the desk and nothing else. A doting father who didn't finish his sentence.",
          "我是说，光让你挂号太可惜了。是我这个傻爸爸话没说全。"),
        D("お前がいて、毎日助かっている。でもな、お前がお父さんのために絵をやめたら、お父さんは一生、自分を許せないよ。",
          "You help me every single day. But if you gave up drawing for my sake, I'd never forgive myself.",
          "有你在，我每天都轻松很多。可是，如果你为了我放弃画画，我这辈子都不会原谅自己。"),
        Y("……わたし、絵本、描きたい。でも、汐見を出たくない。わたしが描きたいのは、この町だから。",
          "...I want to draw picture books. But I don't want to leave Shiomi. This town is what I want to draw.",
          "……我想画绘本。可是我不想离开汐见。因为我想画的，就是这个小镇。"),
        Y("出版社の人に、自分で手紙を書く。ここから描かせてくださいって。……断られても、自分で書く。",
          "I'll write to the publisher myself. I'll ask if I can draw from here. ...Even if they say no, I'll write it myself.",
          "我要自己给出版社写信，请他们让我在这里画。……就算被拒绝，我也要自己写。"),
        D("……そうか。",
          "...I see.",
          "……这样啊。"),
        N("先生は眼鏡をはずして、目もとをぬぐった。親子で、同じしぐさだった。",
          "The doctor took off his glasses and wiped his eyes. Father and daughter, the very same gesture.",
          "医生摘下眼镜，擦了擦眼角。父女俩，连动作都一模一样。"),
        flag("yuiko_trust"),
        add("add_yuiko_progress", 2),
        jump("yuiko_7_end"),
        label("yuiko_7_speak"),
        D("……電話？",
          "...The phone call?",
          "……电话？"),
        N("先生はしばらく考えて、それから、あっと声をあげた。",
          "The doctor thought for a moment, then let out a small \u201cAh.\u201d",
          "医生想了一会儿，然后“啊”了一声。"),
        D("あれはね、受付だけにしておくのはもったいない、という意味だったんだ。……すまなかった、{yuiko_name}。言葉が足りなかった。",
          "I meant you're too good to be kept at the desk and nothing else. ...I'm sorry, {yuiko_name}. I didn't say it properly.",
          "我是说光让你挂号太可惜了。……对不起，{yuiko_name}。是我话没说清楚。"),
        Y("……う、うん。わかった。",
          "...R-right. I understand.",
          "……嗯、嗯。我明白了。"),
        N("誤解は解けた。けれど{yuiko_name}さんは、最後まで自分の言葉を口にしないまま、小さくうなずいただけだった。",
          "The misunderstanding was cleared up. But {yuiko_name} only nodded, without once putting anything into her own words.",
          "误会解开了。可是{yuiko_name}直到最后也没说出自己的话，只是轻轻点了点头。"),
        flag("yuiko_spoke_for"),
        add("add_yuiko_progress", 1),
        jump("yuiko_7_end"),
        label("yuiko_7_later"),
        Y("……はい。今日は、もう。",
          "...Yes. Not today.",
          "……嗯。今天就算了。"),
        D("……そうだね。お茶でもいれようか。",
          "...Yes, quite right. Shall I put the kettle on?",
          "……也是。我去泡杯茶吧。"),
        N("三人で飲んだお茶は温かかった。けれど、言えなかった言葉は、湯のみの底に沈んだままだった。",
          "The tea the three of us drank was warm. But the words nobody had said stayed at the bottom of the cups.",
          "三个人喝的茶很暖。可是没说出口的话，依旧沉在茶杯底。"),
        flag("yuiko_waited"),
        label("yuiko_7_end"),
    ] + by_months("yuiko_7_out", [(8, [
        N("診療所を出ると、神社の丘の銀杏が、いつの間にか黄色くなりはじめていた。",
          "Outside the clinic, I noticed that the ginkgo on the shrine hill had begun to turn yellow.",
          "走出诊所，我发现神社山丘上的银杏不知不觉已开始泛黄。"),
    ]), (11, [
        N("診療所を出ると、神社の丘の銀杏は、すっかり葉を落としていた。枝の向こうで、冬の空が高く澄んでいた。",
          "Outside the clinic, the ginkgo on the shrine hill had lost every leaf. Beyond its branches, the winter sky was high and clear.",
          "走出诊所，神社山丘上的银杏叶子已经落光了。枝头那边，冬日的天空又高又澄澈。"),
    ]), (None, [
        N("診療所を出ると、神社の丘の木々に、いつの間にか小さな芽がふくらみはじめていた。",
          "Outside the clinic, I noticed that small buds had begun to swell on the trees of the shrine hill.",
          "走出诊所，我发现神社山丘上的树木不知不觉已冒出了小小的嫩芽。"),
    ])]) + event_end("yuiko", 1)


def event_8():
    return [
        label("yuiko_8"),
        # picture: Café Nagisa after closing time, chairs up, one lamp lit over a table
        bg("bg_cafe"),
        bgm("bgm_gentle", 0.5),
    ] + by_month("yuiko_8_m", 8, [
        N("十一月の夜は早い。閉店後の喫茶「なぎさ」に、ひとつだけ灯りがともっていた。",
          "November nights come early. After closing time, a single lamp was still burning in Café Nagisa.",
          "十一月的夜来得早。打烊后的渚咖啡馆里，还亮着一盏灯。"),
        N("展覧会は、明日。マスターが、今夜だけ店を貸してくれたのだという。",
          "The exhibition was tomorrow. The owner had lent her the café for this one night.",
          "展览会就在明天。听说老板只在今晚把店借给了她。"),
    ], [
        # the autumn is past: the exhibition was put off (as the flyer in event 3 may have said)
        N("閉店後の喫茶「なぎさ」に、ひとつだけ灯りがともっていた。",
          "After closing time, a single lamp was still burning in Café Nagisa.",
          "打烊后的渚咖啡馆里，还亮着一盏灯。"),
        N("秋の予定だった展覧会は、公民館の屋根の修理で延びて、ようやく明日。マスターが、今夜だけ店を貸してくれたのだという。",
          "The exhibition, put off from the autumn while the hall roof was mended, was tomorrow at last. The owner had lent her the café for tonight.",
          "展览会原定在秋天，因为镇活动中心修屋顶推迟了，终于定在明天。听说老板只在今晚把店借给了她。"),
    ]) + [
        se("se_bell", 0.5),
        show("yuiko"),
        Y("{player_last_name}さん。来てくれたんですね。……最後の一枚、まだ描けてないんです。",
          "{player_first_name}. You came. ...I still haven't done the last picture.",
          "{player_first_name}。你来了啊。……最后一幅，我还没画完。"),
        if_flag("yuiko_trust", True, "yuiko_8_trust"),
        if_flag("yuiko_spoke_for", True, "yuiko_8_spoke", "yuiko_8_waited"),
        label("yuiko_8_trust"),
        Y("出版社から、お返事が来ました。汐見で描いて、郵便で送ればいいって。春から、一冊目です。",
          "The publisher wrote back. They said I can draw in Shiomi and send the work by post. The first book starts in spring.",
          "出版社回信了。说我可以在汐见画，用邮寄的方式交稿。春天开始画第一本。", "smile"),
        Y("自分で書いた手紙に、わたし宛てのお返事です。……何回も読んじゃいました。",
          "A letter I wrote myself, and a reply addressed to me. ...I've read it over and over.",
          "我自己写的信，收到了寄给我的回信。……我读了好多遍。", "shy"),
        jump("yuiko_8_paper"),
        label("yuiko_8_spoke"),
        Y("父とは、ちゃんと仲直りしました。出版社には……まだ、お返事を書けてなくて。",
          "Dad and I have made up properly. But the publisher... I still haven't managed to write back.",
          "我和爸爸已经和好了。可是出版社那边……我还没写好回信。"),
        Y("明日が終わったら、書けるかもしれません。明日の絵が、わたしの答えになる気がして。",
          "Maybe after tomorrow I'll be able to. I feel like tomorrow's picture will be my answer.",
          "等明天过去，也许就能写了。我觉得明天的画，会成为我的答案。"),
        jump("yuiko_8_paper"),
        label("yuiko_8_waited"),
        Y("父とは、あれから少しだけ話しました。まだ、ぎこちないですけど。",
          "Dad and I have talked a little since then. It's still a bit awkward.",
          "那之后，我和爸爸稍微聊了聊。还是有点别扭。"),
        Y("でも、展覧会には出します。明日、父も見に来るって。……だから、ちゃんとした絵を。",
          "But I'm still entering. Dad says he'll come tomorrow. ...So it has to be a proper picture.",
          "不过，展览会我还是要参加。爸爸说明天会来看。……所以，得画一幅像样的画。"),
        label("yuiko_8_paper"),
    ] + branch("bought_sketchbook", "yuiko_8_b", [
        N("クメ商店で買った大きなスケッチブックを渡すと、{yuiko_name}さんは両手で受けとって、しばらく表紙をなでていた。",
          "When I handed her the big sketchbook from Kume's, {yuiko_name} took it in both hands and stroked the cover for a while.",
          "我把在久米商店买的大素描本递给她，{yuiko_name}用双手接过，摸了好一会儿封面。"),
        Y("このページなら、港がまるごと入ります。……いちばん最初のページに、描かせてください。",
          "A page this size will fit the whole harbour. ...Let me draw it on the very first page.",
          "这么大的纸，整个港口都画得下。……就让我画在第一页吧。", "smile"),
        add("add_yuiko_progress", 1),
    ], [
        N("{yuiko_name}さんのスケッチブックは、もう最後の一枚しか残っていなかった。",
          "{yuiko_name}'s sketchbook was down to its very last page.",
          "{yuiko_name}的素描本只剩最后一页了。"),
        Y("最後のページで、ちょうどよかったのかもしれません。一年ぶんの、まとめです。",
          "Maybe it's fitting, using the last page. A whole year, all in one.",
          "用最后一页，也许正合适。算是这一年的总结。"),
    ]) + [
        N("下描きには、夕方の港が描かれていた。走る{aya_name}、本を抱えた{shizuka_name}さん、木箱を運ぶ誰か。",
          "Her rough sketch showed the harbour at dusk: {aya_name} running, {shizuka_name} with an armful of books, and someone carrying crates.",
          "草稿上画着黄昏的港口：奔跑的{aya_name}，抱着书的{shizuka_name}，还有搬木箱的某个人。"),
        Y("木箱を運んでいるのは……{player_last_name}さんです。この町に、来てくれた人だから。",
          "The one carrying crates... is you, {player_first_name}. Because you're the one who came to this town.",
          "搬木箱的人……是{player_first_name}。因为你是来到这个小镇的人。", "shy"),
        P("{yuiko_call_name}は、どこにいるの？",
          "And where are you, {yuiko_call_name}?",
          "那{yuiko_call_name}在哪里呢？"),
        Y("わたしは……描く人なので。絵の中には、いないんです。",
          "Me? I'm the one drawing. So I'm not in the picture.",
          "我……是画画的人。所以画里没有我。"),
        N("鉛筆の先が、絵のはしの空いたところを一度だけ指して、すぐに引っこんだ。",
          "The tip of her pencil pointed once at an empty space at the edge of the picture, then quickly drew back.",
          "铅笔尖在画边的空白处点了一下，又很快缩了回去。"),
        choices(
            q("{yuiko_call_name}も、この港の人だよ", "You belong in this harbour too, {yuiko_call_name}.",
              "{yuiko_call_name}也是这个港口的人啊。", "yuiko_8_self"),
            q("このままで、いい絵だと思う", "It's a lovely picture just as it is.", "就这样已经是很好的画了。",
              "yuiko_8_asis"),
        ),
        label("yuiko_8_self"),
        Y("わたしも……？",
          "Me too...?",
          "我也是……？", "surprised"),
        N("{yuiko_name}さんは長いあいだ迷ってから、木箱を運ぶ人のとなりに、スケッチブックを抱えた小さな人影を描き足した。",
          "She hesitated for a long while. Then, beside the figure carrying crates, she added a small one holding a sketchbook.",
          "她犹豫了很久，然后在搬木箱的人旁边，添上了一个抱着素描本的小小身影。"),
        Y("……となり、です。",
          "...Right next to you.",
          "……就在你旁边。", "shy"),
        flag("yuiko_in_picture"),
        jump("yuiko_8_draw"),
        label("yuiko_8_asis"),
        Y("……はい。見ている人がいるから、絵があるんです。わたしは、ここで見ています。",
          "...Yes. There's only a picture because someone's looking. I'll stay out here and do the looking.",
          "……嗯。有人在看，才会有画。我就在这里看着。", "smile"),
        flag("yuiko_picture_as_is"),
        label("yuiko_8_draw"),
    ] + play_scene("yuiko", "yuiko_night_sketch") + [
        label("yuiko_8_after"),
    ] + back("bg_cafe", ("bgm_gentle", 0.5)) + [
        N("最後の色鉛筆が置かれたとき、窓の外は、すっかり夜が更けていた。",
          "By the time the last pencil was laid down, it was deep into the night.",
          "最后一支铅笔放下时，窗外已是深夜。"),
        N("{yuiko_name}さんの指先は、港の色にまんべんなく染まっていた。夕焼けの橙、海の青、倉庫の屋根の灰色。",
          "Her fingertips were smudged with every colour of the harbour: sunset orange, sea blue, the grey of the warehouse roofs.",
          "{yuiko_name}的指尖沾满了港口的颜色：晚霞的橙、大海的蓝、仓库屋顶的灰。"),
        Y("……手、すごいことになっちゃいました。",
          "...Look at my hands. What a mess.",
          "……手都成这样了。", "shy"),
        Y("{player_last_name}さん、明日、来てくれますか？　いちばん最初に、見てほしいんです。",
          "{player_first_name}, will you come tomorrow? I'd like you to be the very first to see it.",
          "{player_first_name}，明天你会来吗？我想让你第一个看到。", "smile"),
        P("開場の前から並ぶよ",
          "I'll be queuing before the doors open.",
          "开门之前我就去排队。"),
        Y("ふふ。……並んでいたら、いちばんに手を振ります。",
          "Hehe. ...If you're in the queue, you'll be the first one I wave to.",
          "呵呵。……你要是在排队，我第一个朝你挥手。", "smile"),
    ] + event_end("yuiko", 2)


def event_9():
    return [
        label("yuiko_9"),
        # picture: the hill shrine on a frosty winter morning, New Year decorations on the torii
        bg("bg_hill_shrine"),
        bgm("bgm_gentle", 0.5),
        se("se_footstep"),
    ] + by_month("yuiko_9_m", 10, [
        N("年が明けたばかりの朝。初詣の人たちが帰ったあと、神社の石段には霜がうっすらと残っていた。",
          "A morning early in the new year. The New Year visitors had gone home, and a thin frost still lay on the shrine steps.",
          "新年伊始的早晨。来参拜的人们回去后，神社的石阶上还残留着薄薄的霜。"),
        N("鳥居の下で、マフラーに顔をうずめた{yuiko_name}さんが待っていた。",
          "Under the torii, {yuiko_name} was waiting, her face buried in her scarf.",
          "鸟居下，{yuiko_name}把脸埋在围巾里等着。"),
        show("yuiko"),
        Y("{player_last_name}さん。あけまして、おめでとうございます。",
          "{player_first_name}. Happy New Year.",
          "{player_first_name}。新年快乐。", "smile"),
    ], by_months("yuiko_9_late", [(11, [
        N("冬の朝の神社。境内の梅の枝に、かたいつぼみがついていた。",
          "A winter morning at the shrine. The plum branches in the grounds were studded with hard little buds.",
          "冬日清晨的神社。院内的梅枝上结着硬硬的花苞。"),
        N("鳥居の下で、マフラーに顔をうずめた{yuiko_name}さんが待っていた。",
          "Under the torii, {yuiko_name} was waiting, her face buried in her scarf.",
          "鸟居下，{yuiko_name}把脸埋在围巾里等着。"),
        show("yuiko"),
        Y("{player_last_name}さん。寒いのに、来てくれてありがとうございます。",
          "{player_first_name}. Thank you for coming out in the cold.",
          "{player_first_name}。这么冷还过来，谢谢你。", "smile"),
    ]), (None, [
        N("春先の朝の神社。境内の梅が、白くほころんでいた。",
          "An early spring morning at the shrine. The plum trees in the grounds were opening into white blossom.",
          "早春清晨的神社。院内的梅花绽开了白色的花朵。"),
        N("鳥居の下で、マフラーを首にゆるく巻いた{yuiko_name}さんが待っていた。",
          "Under the torii, {yuiko_name} was waiting, a scarf looped loosely round her neck.",
          "鸟居下，{yuiko_name}松松地围着围巾等着。"),
        show("yuiko"),
        Y("{player_last_name}さん。朝早くに、来てくれてありがとうございます。",
          "{player_first_name}. Thank you for coming so early.",
          "{player_first_name}。这么早就过来，谢谢你。", "smile"),
    ])])) + [
        Y("展覧会のこと、ちゃんとお礼を言いたくて。",
          "I wanted to thank you properly, for the exhibition.",
          "展览会的事，我想好好跟你道谢。"),
        N("公民館の展覧会で、{yuiko_name}さんの港の絵は入り口のすぐ横に飾られた。絵の前で、町の人たちが自分を探して笑っていた。",
          "At the community hall, her harbour picture had hung right by the entrance. People stood in front of it, laughing as they looked for themselves.",
          "在镇活动中心的展览会上，{yuiko_name}的港口画就挂在入口旁边。镇上的人站在画前，笑着寻找自己。"),
    ] + branch("yuiko_in_picture", "yuiko_9_i", [
        Y("スケッチブックを持った女の子は誰かって、何回も聞かれました。……この町の人です、って答えました。",
          "People kept asking who the girl with the sketchbook was. ...I told them she's someone who lives here.",
          "好多人问我，那个抱着素描本的女孩是谁。……我说，是住在这个镇上的人。", "shy"),
    ], [
        Y("{aya_name}さんは、走っている自分を見て、もっと速いよって怒ってました。ふふ。",
          "{aya_name} saw herself running and complained that she's much faster than that. Hehe.",
          "{aya_name}看到画里奔跑的自己，抗议说她跑得比这快多了。呵呵。", "smile"),
    ]) + [
        if_flag("yuiko_trust", True, "yuiko_9_t"),
        if_flag("yuiko_spoke_for", True, "yuiko_9_s", "yuiko_9_w"),
        label("yuiko_9_t"),
        Y("出版社の人も、見に来てくれました。春から、一冊目を描きます。汐見の待合室の、絵本です。",
          "Someone from the publisher came to see it too. I'm starting the first book in spring: a picture book set in a Shiomi waiting room.",
          "出版社的人也来看了。春天起我就开始画第一本，是以汐见候诊室为背景的绘本。"),
        jump("yuiko_9_more"),
        label("yuiko_9_s"),
        Y("展覧会のあと、やっと出版社に手紙を書きました。お返事はまだですけど……自分で、書けました。",
          "After the exhibition, I finally wrote to the publisher. No reply yet... but I wrote it myself.",
          "展览会之后，我终于给出版社写了信。还没收到回信……不过，是我自己写的。"),
        jump("yuiko_9_more"),
        label("yuiko_9_w"),
        Y("父が、絵の前でずっと立っていたんです。帰り道、はじめて、絵の話をしました。",
          "Dad stood in front of the picture for ages. On the way home, we talked about my drawing for the very first time.",
          "爸爸在画前站了好久。回家路上，我们第一次聊起了画。"),
        label("yuiko_9_more"),
        Y("それと……もうひとつ、見てほしいものがあって。",
          "And... there's one more thing I'd like you to see.",
          "还有……还有一样东西想让你看。", "shy"),
        N("{yuiko_name}さんは、鞄から古いスケッチブックを取り出した。表紙のすみが、すり切れている。",
          "{yuiko_name} took an old sketchbook out of her bag. Its corners were worn through.",
          "{yuiko_name}从包里拿出一本旧素描本，封面的角都磨破了。"),
    ] + play_scene("yuiko", "yuiko_confession") + [
        label("yuiko_9_after"),
    ] + back("bg_hill_shrine", ("bgm_gentle", 0.5)) + branch("yuiko_posed", "yuiko_9_p", [
        N("最初のページは、朝の光の石段だった。海を見て笑っている、誰かの横顔。",
          "The first page was the shrine steps in the morning light: someone in profile, smiling at the sea.",
          "第一页是晨光里的石阶：一个望着大海微笑的侧脸。"),
    ], [
        N("最初のページは、朝の光の石段だった。じっとしていられない誰かの、重なりあった線。",
          "The first page was the shrine steps in the morning light: the tangled lines of someone who couldn't keep still.",
          "第一页是晨光里的石阶：一个坐不住的人，重重叠叠的线条。"),
    ]) + [
        N("次のページも、その次も。診療所の奥の部屋、喫茶店の窓ぎわ、夕方の港。どのページにも、同じ人がいた。",
          "The next page too, and the next: the clinic's back room, the window seat at the café, the harbour at dusk. Every page had the same person on it.",
          "下一页，再下一页也是。诊所的里屋、咖啡馆的窗边、黄昏的港口。每一页上都有同一个人。"),
        Y("わたし、ずっと見ているものしか、描けないんです。",
          "I can only draw what I keep looking at.",
          "我只会画我一直在看的东西。", "shy"),
    ] + branch("yuiko_glasses_off", "yuiko_9_g", [
        Y("眼鏡、はずしたままでいいって言ってくれましたよね。……でも今日は、ちゃんと見ていたいんです。",
          "You told me once I could keep my glasses off. ...But today I want to see clearly.",
          "你说过，我可以不戴眼镜。……可是今天，我想看清楚。"),
    ], [
        Y("眼鏡をかけてても勇気はあるって、言ってくれましたよね。……今、その勇気を、ぜんぶ使ってます。",
          "You said I'm brave with my glasses on, too. ...I'm using every bit of that courage right now.",
          "你说过，我戴着眼镜也很勇敢。……现在，我正在用尽那份勇气。"),
    ]) + [
        choices(
            act("気持ちを伝える", "Tell her how you feel", "说出自己的心意", "yuiko_9_confess"),
            q("これからも、いちばんの友だちでいたい", "I'd like us to stay the best of friends.",
              "我希望我们一直是最好的朋友。", "yuiko_9_friends"),
        ),
        label("yuiko_9_confess"),
        P("{yuiko_call_name}のことが好きだ。絵を描いているときの横顔も、勇気を出すときの声も",
          "I've fallen for you, {yuiko_call_name}. How you look when you draw, how your voice sounds when you're being brave: all of it.",
          "我喜欢你，{yuiko_call_name}。画画时的侧脸，鼓起勇气时的声音，我都喜欢。"),
    ] + romance_check("yuiko", "yuiko_9_ok", "yuiko_9_no") + [
        label("yuiko_9_ok"),
        Y("……っ。",
          "...!",
          "……！", "shy"),
        N("{yuiko_name}さんは、スケッチブックで顔を半分かくした。それから、ゆっくりと下ろした。",
          "{yuiko_name} hid half her face behind the sketchbook. Then, slowly, she lowered it.",
          "{yuiko_name}用素描本挡住了半张脸。然后，慢慢放了下来。"),
        Y("わたしも、です。……描くたびに、少しずつ、好きになっていました。",
          "Me too. ...Every time I drew you, I fell for you a little more.",
          "我也是。……每画你一次，就更喜欢你一点。", "shy"),
        Y("これからも、となりで描いていいですか。……{player_first_name}さん。",
          "From now on... may I keep drawing, right beside you? ...{player_first_name}.",
          "以后，我也可以在你身边画你吗？……{player_first_name}。", "smile"),
        N("はじめて、下の名前で呼ばれた。冷たい朝の空気が、ふいに温かくなった。",
          "She had never said my name quite like that before. The cold morning air suddenly felt warm.",
          "她从没有这样叫过我的名字。清晨冰冷的空气，忽然变暖了。"),
        flag("yuiko_confessed_ok"),
        add("add_yuiko_progress", 2),
        jump("yuiko_9_end"),
        label("yuiko_9_no"),
        Y("……ありがとうございます。そんなふうに言ってもらえて、本当に、うれしいです。",
          "...Thank you. It makes me truly happy to hear you say that.",
          "……谢谢你。你能这么说，我真的很高兴。", "shy"),
        if_flag("has_partner", True, "yuiko_9_no_partner", "yuiko_9_no_self"),
        label("yuiko_9_no_partner"),
        Y("でも……{player_last_name}さんの心は、もう誰かのところにある気がするんです。見ているものしか描けないから……わかっちゃうんです。",
          "But... I think your heart's already with someone else. I only draw what I see, so... I can tell.",
          "可是……我觉得你的心已经在别人那里了。我只会画看到的东西……所以看得出来。"),
        jump("yuiko_9_no_end"),
        label("yuiko_9_no_self"),
        Y("でも、わたし……まだ、自分の気持ちに、ちゃんと名前をつけられないんです。",
          "But I... still can't put a proper name to what I feel.",
          "可是我……还没法给自己的心情起个名字。"),
        Y("絵なら描けるのに、言葉にしようとすると、逃げてしまいそうで。",
          "I can draw it, but if I try to say it out loud, I think I'd run away.",
          "画得出来，可一想说出口，我就怕自己会逃走。"),
        label("yuiko_9_no_end"),
        Y("だから……今のままで、いてくれませんか。わたしの絵の中の、いちばん大切な人のままで。",
          "So... would you stay just as you are? The most important person in my drawings.",
          "所以……你能一直像现在这样吗？一直做我画里最重要的人。"),
        N("{yuiko_name}さんは、泣きそうな顔で笑った。その笑顔を、きっと、ずっと忘れない。",
          "{yuiko_name} smiled, though she looked close to tears. I knew I'd never forget that smile.",
          "{yuiko_name}笑了，却像是快要哭出来。那个笑容，我一定永远不会忘记。"),
        jump("yuiko_9_end"),
        label("yuiko_9_friends"),
        Y("……いちばんの、友だち。",
          "...The best of friends.",
          "……最好的朋友。"),
        Y("はい。……その言葉、すごく好きです。少しだけ、さみしいけど……すごく。",
          "Yes. ...I really like the sound of that. It's a little lonely, but... I really do.",
          "嗯。……我很喜欢这句话。虽然有一点点寂寞……但真的很喜欢。", "smile"),
        N("{yuiko_name}さんはスケッチブックを閉じて、大事そうに胸に抱えた。",
          "She closed the sketchbook and held it carefully to her chest.",
          "她合上素描本，小心地抱在胸前。"),
        label("yuiko_9_end"),
        N("石段の下から、港の汽笛が聞こえてきた。",
          "From below the steps came the sound of a ship's horn in the harbour.",
          "石阶下传来港口的汽笛声。"),
    ] + event_end("yuiko", 1)


def event_10():
    return [
        label("yuiko_10"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
        se("se_door"),
    ] + by_month("yuiko_10_m", 11, [
        N("二月。いちばん寒い月なのに、待合室の話題は、神社の梅がほころびはじめたことばかりだった。",
          "February, the coldest month. Even so, all the waiting room could talk about was the plum blossom opening at the shrine.",
          "二月，最冷的月份。候诊室里，大家聊的却全是神社的梅花开了。"),
    ], [
        N("春の気配が、診療所の窓にも届きはじめていた。",
          "A hint of spring had begun to reach even the clinic's windows.",
          "春天的气息，也开始来到诊所的窗前。"),
    ]) + [
        show("yuiko"),
        if_flag("yuiko_confessed_ok", True, "yuiko_10_romance", "yuiko_10_friend"),

        # ---- the romance ending
        label("yuiko_10_romance"),
        Y("{player_first_name}さん……！　来てくれてよかった。見てほしいものが、届いたんです。",
          "{player_first_name}...! I'm so glad you came. Something's arrived that I want you to see.",
          "{player_first_name}……！你来了真好。有样东西寄到了，想让你看看。", "smile"),
        N("受付の机に、大きな封筒が置いてあった。出版社から届いた、絵本の表紙の試し刷りだ。",
          "On the reception desk lay a large envelope from the publisher: a proof of the picture book's cover.",
          "柜台上放着一个大信封，里面是出版社寄来的绘本封面样稿。"),
        N("表紙には、待合室で絵本を読む子どもと、小さなカモメ。その下に、はじめて{yuiko_name}さんの名前が印刷されていた。",
          "On the cover: a child reading in a waiting room, and a small gull. Beneath them, for the first time, {yuiko_name}'s own name in print.",
          "封面上是在候诊室里看绘本的孩子，和一只小海鸥。下面第一次印上了{yuiko_name}的名字。"),
        Y("カモメだけじゃなくて、名前も出そうって、自分で決めました。",
          "I decided for myself to put my name on it. Not just the gull.",
          "不只是海鸥，连名字也印上去——是我自己决定的。", "shy"),
        D("はっはっは。受付はね、春から週に三日、クメさんの姪っ子さんが手伝ってくれることになったよ。",
          "Ha ha! From spring, Mrs Kume's niece is going to help at the desk three days a week.",
          "哈哈哈。从春天起，久米婆婆的侄女每周会来帮忙挂号，一周三天。"),
        D("残りの日は、{yuiko_name}と……ときどき、奥の部屋の若先生だね。",
          "The other days, it's {yuiko_name}... and now and then, our young doctor in the back room.",
          "其余的日子，就是{yuiko_name}……还有偶尔来里屋帮忙的小医生了。"),
        N("先生はわざとらしく咳ばらいをして、診察室に引っこんだ。",
          "The doctor cleared his throat rather pointedly and retreated into the consulting room.",
          "医生故意清了清嗓子，躲回了诊室。"),
        Y("……父、ぜんぶ知ってるんです。わたし、顔に出ちゃうみたいで。",
          "...Dad knows everything. Apparently it's written all over my face.",
          "……我爸全都知道。好像都写在我脸上了。", "shy"),
        Y("あの……絵本の最後のページ、まだ描いてないんです。描くところ、見ていてくれますか？",
          "Um... I haven't drawn the last page of the book yet. Will you watch while I draw it?",
          "那个……绘本的最后一页，我还没画。你能看着我画吗？"),
    ] + play_scene("yuiko", "yuiko_end_romance") + [
        label("yuiko_10_romance_after"),
    ] + back("bg_clinic") + branch("yuiko_in_picture", "yuiko_10_ri", [
        N("最後のページは、夕方の港だった。木箱を運ぶ人と、そのとなりで、スケッチブックを抱えた女の子。二人とも、笑っている。",
          "The last page was the harbour at dusk: someone carrying crates, and beside them a girl holding a sketchbook. Both of them smiling.",
          "最后一页是黄昏的港口：搬木箱的人，和旁边抱着素描本的女孩。两个人都在笑。"),
    ], [
        N("最後のページは、夕方の港だった。木箱を運ぶ人に、診療所の窓から、誰かが手を振っている。",
          "The last page was the harbour at dusk: someone carrying crates, and someone waving to them from the clinic window.",
          "最后一页是黄昏的港口：诊所的窗边有人正朝搬木箱的人挥手。"),
    ]) + [
        Y("これが、わたしのいちばん描きたかった絵です。",
          "This is the picture I wanted to draw more than any other.",
          "这就是我最想画的画。", "smile"),
    ] + ending("yuiko", "romance") + [
        hide("yuiko"),
        fade_out(1.0),
        bg("bg_town_morning"),
        fade_in(1.0),
        N("――その春、クメ商店の店先に、一冊の絵本が並んだ。",
          "\u2014That spring, a picture book appeared in the window at Kume's.",
          "——那年春天，久米商店的橱窗里摆出了一本绘本。"),
        N("待合室でその絵本を開いた子どもは、注射の前にも泣かなかったそうだ。",
          "They say the child who opened it in the clinic's waiting room didn't cry, not even before the injection.",
          "听说，在候诊室里翻开那本绘本的孩子，打针前都没有哭。"),
        N("最後のページの港には、今日も、あの二人が描かれている。",
          "And the harbour on its last page still holds those two figures.",
          "绘本最后一页的港口上，至今仍画着那两个人。"),
    ] + event_end("yuiko", 2) + [

        # ---- the friendship ending
        label("yuiko_10_friend"),
        Y("{player_last_name}さん。……いらっしゃいませ。今日は、患者さんですか？　それとも、若先生として？",
          "{player_first_name}. ...Welcome. Are you here as a patient today? Or as our young doctor?",
          "{player_first_name}。……欢迎。今天是来看病的，还是来当小医生的？", "smile"),
        if_flag("yuiko_trust", True, "yuiko_10_ft"),
        if_flag("yuiko_spoke_for", True, "yuiko_10_fs", "yuiko_10_fw"),
        label("yuiko_10_ft"),
        Y("春から、一冊目の絵本が始まります。受付は、クメさんの姪っ子さんが、週に三日手伝ってくれることになりました。",
          "The first picture book starts in spring. And Mrs Kume's niece will help at the desk three days a week.",
          "春天开始画第一本绘本。柜台那边，久米婆婆的侄女每周会来帮三天忙。"),
        jump("yuiko_10_gift"),
        label("yuiko_10_fs"),
        Y("出版社から、お返事が来ました。汐見から描いていいって。……自分で書いた手紙の、お返事です。",
          "The publisher wrote back. I can draw from Shiomi. ...It's the answer to a letter I wrote myself.",
          "出版社回信了，说我可以在汐见画。……是对我自己写的那封信的回复。", "smile"),
        jump("yuiko_10_gift"),
        label("yuiko_10_fw"),
        Y("出版社へのお返事は、まだ迷っています。でも、父と毎晩、絵の話をするようになりました。今は、それで十分です。",
          "I still haven't answered the publisher. But Dad and I talk about drawing every evening now. For the moment, that's enough.",
          "给出版社的回复，我还在犹豫。不过，现在我和爸爸每天晚上都会聊画。眼下这样就够了。"),
        label("yuiko_10_gift"),
        Y("それで……今日は、渡したいものがあって。少しだけ、時間をもらえますか？",
          "And... there's something I'd like to give you today. Could you spare me a little time?",
          "还有……今天我有东西想给你。能给我一点时间吗？", "shy"),
    ] + play_scene("yuiko", "yuiko_end_friend") + [
        label("yuiko_10_friend_after"),
    ] + back("bg_clinic") + [
        N("手渡されたのは、一枚の絵だった。診療所の奥の部屋で、漁師さんの肩をほぐしている自分の姿。",
          "What she handed me was a drawing: me in the clinic's back room, working the knots out of a fisherman's shoulders.",
          "她递给我的是一幅画：在诊所里屋给渔夫揉肩的我。"),
        Y("{player_last_name}さんが、この町の人になっていく一年を、描いておきたかったんです。",
          "I wanted to draw the year you became part of this town.",
          "我想把{player_first_name}渐渐成为这个小镇一员的这一年画下来。", "smile"),
        Y("どこにいても、肩がこったら、思い出してくださいね。手のひらで、円をえがくように。",
          "Wherever you are, when your shoulders get stiff, remember: small circles with your palm.",
          "不管你在哪里，肩膀酸了的时候，就想起来吧：用手掌画圈。"),
    ] + branch("yuiko_in_picture", "yuiko_10_fi", [
        N("絵のすみには、いつものカモメ。そのとなりに小さく、スケッチブックを抱えた女の子が描いてあった。",
          "In the corner was the usual gull, and beside it, tiny, a girl holding a sketchbook.",
          "画的角落里是那只熟悉的海鸥，旁边小小地画着一个抱着素描本的女孩。"),
    ], [
        N("絵のすみには、いつものカモメと、丸い字のサインがあった。",
          "In the corner was the usual gull, and her signature in round, careful letters.",
          "画的角落里是那只熟悉的海鸥，和圆圆的字写的签名。"),
    ]) + ending("yuiko", "friend") + [
        hide("yuiko"),
        fade_out(1.0),
        bg("bg_town_afternoon"),
        fade_in(1.0),
        N("それからも、診療所の受付には、いつも小さなスケッチブックが置いてあった。",
          "After that, there was always a small sketchbook lying on the clinic's reception desk.",
          "那之后，诊所的柜台上总放着一本小小的素描本。"),
        N("ページをめくれば、汐見の人たちが笑っている。港で木箱を運ぶ、誰かも。",
          "Turn its pages and the people of Shiomi smile out at you. So does someone carrying crates down at the harbour.",
          "翻开它，汐见的人们都在笑。还有港口那个搬木箱的人。"),
        N("いちばんの友だちの絵は、いつも、いちばん丁寧に描かれていた。",
          "The drawings of her best friend were always the most careful of all.",
          "画最好的朋友的那些画，总是画得最用心。"),
    ] + event_end("yuiko", 1)


# ---------------------------------------------------------------- the chat between events

def hint_by_month(texts):
    """The chat's hint at the next event (vroute.hint's labels): texts {k: text, or (before, due)}.

    A pair names the event's month while it is still ahead (before) and drops it once that month has
    come (due), so a late hint never sends the player to a month already gone."""
    s = []
    for k in sorted(texts):
        s.append({"command": "if_scenario", "character": "yuiko", "operator": "==", "value": k - 1,
                  "true_target": "yuiko_hint_%d" % k})
    s.append(jump("yuiko_hint_done"))
    for k in sorted(texts):
        s.append(label("yuiko_hint_%d" % k))
        if isinstance(texts[k], tuple):
            before, due = texts[k]
            s += [{"command": "if_number", "name": "month", "operator": ">=",
                   "value": EVENTS["yuiko"][k]["month"], "true_target": "yuiko_hint_%d_due" % k},
                  before, jump("yuiko_hint_done"), label("yuiko_hint_%d_due" % k), due]
        else:
            s.append(texts[k])
        s.append(jump("yuiko_hint_done"))
    s.append(label("yuiko_hint_done"))
    return s


def place_is(place):
    return cond("string", name="yuiko_place", operator="==", str_value=place)


def chat():
    s = [
        label("yuiko_chat"),
        {"command": "if_flags", "conditions": [place_is("shrine")], "true_target": "yuiko_chat_shrine"},
        {"command": "if_flags", "conditions": [place_is("cafe")], "true_target": "yuiko_chat_cafe"},
        label("yuiko_chat_clinic"),
        bg("bg_clinic"),
        bgm("bgm_gentle", 0.6),
        show("yuiko"),
        N("診療所の受付で、{yuiko_name}さんが小さく会釈した。",
          "At the clinic desk, {yuiko_name} gave a small bow.",
          "诊所柜台后，{yuiko_name}微微点头致意。"),
        jump("yuiko_chat_talk"),
        label("yuiko_chat_shrine"),
        bg("bg_hill_shrine"),
        bgm("bgm_gentle", 0.6),
        show("yuiko"),
        N("神社の石段で、{yuiko_name}さんがスケッチブックを広げていた。",
          "{yuiko_name} had her sketchbook open on the shrine steps.",
          "{yuiko_name}在神社的石阶上摊开了素描本。"),
        jump("yuiko_chat_talk"),
        label("yuiko_chat_cafe"),
        # picture: Café Nagisa in the evening, lamps lit
        bg("bg_cafe"),
        bgm("bgm_gentle", 0.5),
        show("yuiko"),
        N("喫茶「なぎさ」の窓ぎわで、{yuiko_name}さんがココアを飲んでいた。",
          "{yuiko_name} was sipping cocoa at a window seat in Café Nagisa.",
          "{yuiko_name}坐在渚咖啡馆窗边喝着热可可。"),
        label("yuiko_chat_talk"),
        {"command": "if_scenario", "character": "yuiko", "operator": ">=", "value": 10,
         "true_target": "yuiko_chat_after"},
    ]
    s += by_season("yuiko_chat_year", {
        0: [
            Y("春は、描きたいものが多すぎて困ります。桜も、つくしも、船のペンキの塗りたても。",
              "Spring's a problem. There's too much I want to draw: cherry blossom, horsetail shoots, fresh paint on the boats.",
              "春天真让人头疼，想画的东西太多了。樱花、笔头菜、船上新刷的油漆。"),
            P("全部描けばいい", "Then draw the lot.", "那就全画下来。"),
            Y("……ふふ。ページが、足りなくなりそうです。",
              "...Hehe. I'll run out of pages.",
              "……呵呵。纸要不够用了。", "smile"),
        ],
        1: [
            Y("夏は、診療所に日焼けの患者さんがたくさん来るんです。",
              "In summer the clinic fills up with sunburnt patients.",
              "夏天，诊所里会来很多晒伤的病人。"),
            Y("{player_last_name}さんも、帽子、ちゃんとかぶってくださいね。……医者の娘からの、忠告です。",
              "Do wear a hat, {player_first_name}. ...That's advice from a doctor's daughter.",
              "{player_first_name}也要记得戴帽子哦。……这是医生女儿的忠告。", "smile"),
        ],
        2: [
            Y("秋の光は、影が長くて好きです。なんでも、少しだけ物語みたいに見えるので。",
              "I love autumn light. The shadows are long, and everything looks a little like a story.",
              "我喜欢秋天的光。影子长长的，什么东西看起来都有点像故事。"),
            P("今日の影は、どんな話？", "What story are today's shadows telling?", "今天的影子讲的是什么故事？"),
            Y("えっと……待っていた人が、ちゃんと来てくれる話、です。",
              "Um... a story where the person you were waiting for actually turns up.",
              "嗯……等的人真的来了的故事。", "shy"),
        ],
        3: [
            Y("冬は手がかじかんで、線がふるえちゃうんです。",
              "In winter my hands go numb and my lines come out shaky.",
              "冬天手冻僵了，画的线会发抖。"),
            Y("……でも、{player_last_name}さんに教えたほぐし方、自分の手にもやってます。手のひらで、円をえがくように。",
              "...But I use the trick I taught you on my own hands. Small circles with the palm.",
              "……不过，我教你的放松方法，我也用在自己手上。用手掌画圈。", "smile"),
        ],
    })
    s += hint_by_month({
        1: N("（{yuiko_name}さんは、昼間は診療所の受付にいる）",
             "({yuiko_name} works at the clinic's reception desk during the day.)",
             "（{yuiko_name}白天在诊所的柜台工作。）"),
        2: N("（朝の神社で絵を描いているらしい。家の「活動する」でマッサージレベルを1にしてから行こう）",
             "(She sketches at the hill shrine in the mornings. Reach massage level 1 through Activities at home first.)",
             "（她好像早上在神社画画。先通过家里的“活动”把按摩等级练到1再去吧。）"),
        3: (N("（五月になったら、昼間の診療所へ。もう少し仲良くなってから）",
              "(From May, call at the clinic by day, once the two of you are a little closer.)",
              "（五月以后，白天去诊所吧。等你们再熟一点。）"),
            N("（昼間の診療所へ。もう少し仲良くなってから）",
              "(Call at the clinic by day, once the two of you are a little closer.)",
              "（白天去诊所吧。等你们再熟一点。）")),
        4: (N("（六月の夕方は、喫茶「なぎさ」に寄るらしい。ごちそうできるよう、三十万円は持っておきたい）",
              "(In June she stops at Café Nagisa in the evenings. Keep 300,000 yen in hand so you can treat her.)",
              "（六月的傍晚，她好像会去渚咖啡馆。身上最好带着三十万日元，好请她吃点东西。）"),
            N("（夕方は、喫茶「なぎさ」に寄るらしい。ごちそうできるよう、三十万円は持っておきたい）",
              "(She stops at Café Nagisa in the evenings. Keep 300,000 yen in hand so you can treat her.)",
              "（傍晚她好像会去渚咖啡馆。身上最好带着三十万日元，好请她吃点东西。）")),
        5: (N("（七月、昼間の診療所が忙しくなる。クメ商店のマッサージオイルでマッサージレベル2を目指そう）",
              "(In July the clinic gets busy by day. The massage oil from Kume's will get you to massage level 2.)",
              "（七月白天诊所会很忙。用久米商店的按摩油，把按摩等级练到2吧。）"),
            N("（昼間の診療所へ。クメ商店のマッサージオイルでマッサージレベル2を目指そう）",
              "(Call at the clinic by day. The massage oil from Kume's will get you to massage level 2.)",
              "（白天去诊所吧。用久米商店的按摩油，把按摩等级练到2吧。）")),
        6: (N("（九月の朝、神社へ。{yuiko_name}さん、最近元気がないらしい）",
              "(In September, the hill shrine in the morning. She hasn't seemed herself lately.)",
              "（九月的早晨去神社吧。{yuiko_name}最近好像没什么精神。）"),
            N("（朝の神社へ。{yuiko_name}さん、最近元気がないらしい）",
              "(The hill shrine in the morning. She hasn't seemed herself lately.)",
              "（早晨去神社吧。{yuiko_name}最近好像没什么精神。）")),
        7: (N("（十月、昼間の診療所へ。クメ商店の『やさしい筋肉図鑑』でマッサージレベル3にしておきたい）",
              "(In October, the clinic by day. A Gentle Guide to Muscles from Kume's will get you to massage level 3.)",
              "（十月白天去诊所。用久米商店的《温柔的肌肉图鉴》把按摩等级练到3吧。）"),
            N("（昼間の診療所へ。クメ商店の『やさしい筋肉図鑑』でマッサージレベル3にしておきたい）",
              "(The clinic by day. A Gentle Guide to Muscles from Kume's will get you to massage level 3.)",
              "（白天去诊所。用久米商店的《温柔的肌肉图鉴》把按摩等级练到3吧。）")),
        8: (N("（十一月の夕方、展覧会の前の晩は、喫茶「なぎさ」にいるらしい）",
              "(On a November evening, the night before the exhibition, she'll be at Café Nagisa.)",
              "（十一月的傍晚，展览会前一晚，她好像会在渚咖啡馆。）"),
            N("（展覧会が近い。その前の晩、夕方の喫茶「なぎさ」にいるらしい）",
              "(The exhibition is coming up. On the evening before, she'll be at Café Nagisa.)",
              "（展览会快到了。前一天傍晚，她好像会在渚咖啡馆。）")),
        9: (N("（一月の朝、神社へ。見せたいものがあると言っていた）",
              "(In January, the hill shrine in the morning. She said she had something to show you.)",
              "（一月的早晨去神社吧。她说有东西想给你看。）"),
            N("（朝の神社へ。見せたいものがあると言っていた）",
              "(The hill shrine in the morning. She said she had something to show you.)",
              "（早晨去神社吧。她说有东西想给你看。）")),
        10: (N("（二月、昼間の診療所で{yuiko_name}さんが待っている）",
               "(In February, {yuiko_name} will be waiting at the clinic by day.)",
               "（二月白天，{yuiko_name}会在诊所等你。）"),
             N("（昼間の診療所で、{yuiko_name}さんが待っている）",
               "({yuiko_name} is waiting at the clinic by day.)",
               "（白天，{yuiko_name}在诊所等你。）")),
    })
    s += chat_end("yuiko", 0)

    # after the ending: the romance or the friendship, by season
    s += [
        label("yuiko_chat_after"),
        if_flag("yuiko_end_romance", True, "yuiko_chat_love", "yuiko_chat_friend"),
        label("yuiko_chat_love"),
    ]
    s += by_season("yuiko_chat_love", {
        0: [
            Y("絵本の見本が届いたら、いちばんに見せますね。……いちばんが誰かは、もう決まってますけど。",
              "When the sample copies arrive, you'll be the first to see one. ...Not that there was ever any doubt.",
              "绘本样书寄到了，我第一个给你看。……反正第一个是谁，早就定好了。", "smile"),
            N("{yuiko_name}さんは照れくさそうに、眼鏡を押し上げた。",
              "{yuiko_name} pushed her glasses up, looking embarrassed.",
              "{yuiko_name}不好意思地推了推眼镜。"),
        ],
        1: [
            Y("夏になったら、浜辺で描きたいです。……となりに、いてくれますか？",
              "When summer comes, I'd like to draw on the beach. ...Will you sit beside me?",
              "到了夏天，我想去海滩画画。……你会坐在我旁边吗？", "shy"),
        ],
        2: [
            Y("秋の港、今年は二人で描きたいです。……あ、描くのは、わたしですけど。",
              "This year I'd like the two of us to draw the harbour in autumn. ...Well, I'll do the drawing.",
              "今年秋天的港口，我想两个人一起画。……啊，画的人是我就是了。", "smile"),
        ],
        3: [
            Y("手、冷たいですね。……はい、手のひらで、円を。",
              "Your hands are cold. ...Here. Small circles with the palm.",
              "你的手好冰。……来，用手掌画圈。", "shy"),
            N("{yuiko_name}さんの両手が、そっとこちらの手を包んだ。",
              "{yuiko_name}'s hands closed gently around mine.",
              "{yuiko_name}的双手轻轻包住了我的手。"),
        ],
    })
    s += chat_end("yuiko", 0)
    s += [label("yuiko_chat_friend")]
    s += by_season("yuiko_chat_friend", {
        0: [
            Y("{player_last_name}さん、また新しいページに登場してますよ。見ますか？",
              "You've turned up on another new page, {player_first_name}. Want to see?",
              "{player_first_name}，你又出现在新的一页上了哦。要看吗？", "smile"),
            N("ページの中の自分は、春の日だまりで大あくびをしていた。",
              "On the page, I was yawning hugely in a patch of spring sunshine.",
              "画里的我，正在春日的暖阳里打着大哈欠。"),
        ],
        1: [
            Y("暑いですね。……受付の冷たい麦茶、飲んでいきませんか？　友だち特典です。",
              "Isn't it hot? ...Would you like some cold barley tea from the desk? A perk for friends.",
              "好热啊。……要不要在柜台喝杯冰麦茶？朋友专享哦。", "smile"),
        ],
        2: [
            Y("秋の展覧会、今年も出すことにしました。……また、いちばんに見に来てくれますか？",
              "I've decided to enter the exhibition again this year. ...Will you be first in the queue again?",
              "今年的展览会，我也决定参加了。……你还会第一个来看吗？"),
        ],
        3: [
            Y("父が、若先生はまだかって、毎日聞くんです。……わたしも、ちょっとだけ、待ってます。",
              "Dad asks every day whether our young doctor's coming in. ...I'm waiting a little, too.",
              "爸爸每天都问，小医生怎么还不来。……我也有一点点在等。", "smile"),
        ],
    })
    s += chat_end("yuiko", 0)
    return s


def build():
    s = dispatchers("yuiko")
    for event in (event_1, event_2, event_3, event_4, event_5, event_6, event_7, event_8, event_9, event_10):
        s += event()
    s += chat()
    return s


# ---------------------------------------------------------------- scene_yuiko.json

LAYER_SWITCH = {"glasses": [1], "notes": [2]}


def ygroup(gid, set1, set2, pages, prob, focus1, focus2, shift=0, hum=False, second_loops=1,
           focus3=(330, 170)):
    """A group of the yuiko_sketch layers: set1 / set2 name the layers each set shows (body first).

    glasses follow switch 1 and notes switch 2, as in yuiko_group; a set without the glasses layer shows
    her with her glasses off whatever the switch says."""
    def layers(names):
        return [lay("yuiko_sketch/" + n, LAYER_SWITCH.get(n)) for n in names]
    se = [se_t(f, "se_page", 0.7) for f in pages]
    if hum:
        se.append(se_t(6, "se_note", 0.5, [2]))
    img = [
        img_t(2, 5, "kakimoji/sketch", 420, 120, prob, SKETCH_W, [3]),
        img_t(7, 10, "kakimoji/sketch", 110, 90, prob * 0.6, {"kari": 3.0, "sara": 1.0}, [-1, 3]),
    ]
    return group(gid, trio(layers(set1), layers(set2), se, img, focus1, focus2,
                           set2_x=ORIGIN_X + shift if shift else None, second_loops=second_loops,
                           focus3=focus3))


def build_scenes():
    s = []
    s += scene(
        "yuiko_clinic_sketch",
        [bg("bg_clinic"), bgm("bgm_gentle", 0.6)],
        [N("患者さんの途切れた診療所。{yuiko_name}さんが新しい紙を広げて、肩の説明図を描きはじめた。",
           "A lull between patients at the clinic. {yuiko_name} spreads out a fresh sheet and starts drawing a chart of the shoulders.",
           "病人间歇的诊所。{yuiko_name}铺开一张新纸，开始画肩膀的说明图。"),
         Y("ええと……肩がここで、背中が……。見ないでください、とは言えませんね。説明の絵なので。",
           "Let's see... the shoulder goes here, the back here... I can hardly ask you not to look. It's a chart, after all.",
           "嗯……肩膀在这里，后背在……总不能说‘请别看’吧，毕竟是说明图。", "shy")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.5, (300, 210), (330, 130))],
        [Y("……できました。これなら、どこがこっているか、ひと目でわかります。",
           "...Done. Now anyone can see at a glance where the stiffness is.",
           "……画好了。这样一眼就能看出哪里僵硬了。", "smile")],
        back_to("yuiko.json", "yuiko_1_after"))
    s += scene(
        "yuiko_shrine_sketch",
        [bg("bg_hill_shrine"), bgm("bgm_gentle", 0.6)],
        [N("朝の神社の石段。{yuiko_name}さんがスケッチブックを膝にのせて、鉛筆をかまえた。",
           "The stone steps of the shrine in the morning. {yuiko_name} rests her sketchbook on her knees and raises her pencil.",
           "清晨神社的石阶。{yuiko_name}把素描本放在膝上，举起了铅笔。"),
         Y("そのまま……少しだけ、海のほうを見ていてください。",
           "That's it... look towards the sea for a little while.",
           "就这样……请看一会儿大海那边。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.5, (300, 200), (330, 120)),
         yuiko_group(2, [0, 6], 0.8, (300, 200), (330, 120), shift=-30, hum=True, second_loops=2)],
        [N("鉛筆の音が止んだ。朝の光が、石段の上で少しだけ傾いていた。",
           "The pencil fell silent. The morning light had shifted a little on the stone steps.",
           "铅笔声停了。晨光在石阶上稍稍偏移。")],
        back_to("yuiko.json", "yuiko_2_after"))
    s += scene(
        "yuiko_glasses",
        [bg("bg_cafe"), bgm("bgm_gentle", 0.5)],
        [N("夕暮れの喫茶「なぎさ」の窓ぎわ。{yuiko_name}さんが眼鏡をはずして、にじんだ街の灯りをスケッチしている。",
           "A window seat at Café Nagisa one evening. With her glasses off, {yuiko_name} is sketching the blurred lights of the street.",
           "傍晚的渚咖啡馆窗边。{yuiko_name}摘下眼镜，正在素描街上晕开的灯光。")],
        "yuiko_anim", "char_yuiko",
        [ygroup(1, ["body", "pencil", "notes"], ["body", "glasses", "notes"], [0, 8], 0.6,
                (330, 110), (330, 110), shift=40, hum=True)],
        [Y("……ぼやけていても、きれいなものは、きれいですね。",
           "...Even blurred, beautiful things are still beautiful.",
           "……就算看不清，好看的东西还是好看呢。", "shy")],
        back_to("yuiko.json", "yuiko_4_after"))
    s += scene(
        "yuiko_setback",
        [bg("bg_hill_shrine"), bgm("bgm_gentle", 0.4)],
        [N("人気のない朝の神社。{yuiko_name}さんが、白いページを前に鉛筆をかまえている。",
           "The shrine on a quiet, empty morning. {yuiko_name} sits with her pencil raised over a blank page.",
           "空无一人的清晨，神社。{yuiko_name}握着铅笔，对着一页白纸。"),
         Y("……いつもなら、何も考えなくても、手が動くのに。",
           "...Usually my hand moves without my even thinking.",
           "……平时不用想，手就会自己动起来的。")],
        "yuiko_anim", "char_yuiko",
        [ygroup(1, ["body", "pencil", "glasses"], ["body", "glasses"], [], 0.15,
                (320, 130), (340, 100)),
         ygroup(2, ["body", "pencil", "glasses"], ["body"], [0], 0.3,
                (340, 100), (330, 90), shift=-35, second_loops=2, focus3=(340, 110))],
        [N("鉛筆は一本の線も引かないまま、膝の上に下ろされた。",
           "The pencil came to rest on her knee without drawing a single line.",
           "铅笔一条线也没画，就被放回了膝上。")],
        back_to("yuiko.json", "yuiko_6_after"))
    s += scene(
        "yuiko_night_sketch",
        [bg("bg_cafe"), bgm("bgm_gentle", 0.6)],
        [N("展覧会の前の晩。閉店後の喫茶「なぎさ」で、{yuiko_name}さんの色鉛筆が、迷いなく動きはじめた。",
           "The night before the exhibition. In Café Nagisa after closing, {yuiko_name}'s pencils begin to move without hesitation.",
           "展览会前一晚。打烊后的渚咖啡馆里，{yuiko_name}的彩色铅笔毫不犹豫地动了起来。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.6, (300, 200), (330, 120), hum=True),
         yuiko_group(2, [0, 4, 8], 0.9, (300, 200), (330, 120), shift=30, hum=True, second_loops=2)],
        [Y("……完成です。",
           "...Finished.",
           "……完成了。", "smile"),
         N("ページの中の夕方の港に、見なれた町の人たちが並んでいた。",
           "There on the page was the harbour at dusk, full of familiar faces from the town.",
           "纸上是黄昏的港口，站着镇上那些熟悉的人。")],
        back_to("yuiko.json", "yuiko_8_after"))
    s += scene(
        "yuiko_confession",
        [bg("bg_hill_shrine"), bgm("bgm_gentle", 0.5)],
        [N("まだ寒い朝の神社。{yuiko_name}さんが、すり切れたスケッチブックを、一枚ずつめくっていく。",
           "The shrine on a chilly morning. {yuiko_name} turns the pages of a worn sketchbook, one by one.",
           "清晨的神社，寒意未消。{yuiko_name}一页一页地翻着磨旧的素描本。"),
         Y("この一年で描いた絵です。……いちばん見せたくて、いちばん見せるのがこわかった絵です。",
           "These are the drawings from this year. ...The ones I most wanted to show you, and was most afraid to.",
           "这是我这一年画的画。……是最想给你看、也最害怕给你看的画。", "shy")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0, 3, 6, 9], 0.4, (340, 110), (340, 110), shift=-40),
         ygroup(2, ["body", "glasses", "notes"], ["body", "notes"], [0, 6], 0.5,
                (335, 95), (335, 95), hum=True, focus3=(335, 100))],
        [Y("……ぜんぶ、同じ人なんです。",
           "...They're all of the same person.",
           "……画的全是同一个人。", "shy")],
        back_to("yuiko.json", "yuiko_9_after"))
    s += scene(
        "yuiko_end_romance",
        [bg("bg_clinic"), bgm("bgm_gentle", 0.6)],
        [N("春を待つ診療所。受付の机で、{yuiko_name}さんが絵本の最後のページを描いている。",
           "The clinic, waiting for spring. At the reception desk, {yuiko_name} is drawing the last page of her picture book.",
           "等待春天的诊所。{yuiko_name}在柜台上画着绘本的最后一页。"),
         Y("見ていてください。……いちばん近くで。",
           "Watch me. ...From right up close.",
           "看着我画吧。……就在离我最近的地方。", "shy")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0], 0.7, (310, 190), (330, 110), hum=True),
         yuiko_group(2, [0, 6], 0.9, (330, 110), (330, 110), shift=35, hum=True, second_loops=2),
         ygroup(3, ["body", "pencil", "glasses", "notes"], ["body", "pencil", "notes"], [0, 4, 8], 1.0,
                (352, 191), (320, 100), shift=-30, hum=True, focus3=(352, 191))],
        [Y("……できました。わたしたちの、港です。",
           "...There. Our harbour.",
           "……画好了。我们的港口。", "smile")],
        back_to("yuiko.json", "yuiko_10_romance_after"))
    s += scene(
        "yuiko_end_friend",
        [bg("bg_clinic"), bgm("bgm_gentle", 0.6)],
        [N("春の近い診療所。{yuiko_name}さんが、いつもの鉛筆で、いつもより少しゆっくり描いている。",
           "The clinic, with spring on its way. {yuiko_name} is drawing with her usual pencil, a little more slowly than usual.",
           "春天将近的诊所。{yuiko_name}握着平常那支铅笔，画得比平常慢一些。"),
         Y("少しだけ、そのままで。……最後の仕上げなんです。",
           "Stay like that, just for a moment. ...It's the finishing touch.",
           "就这样别动，一会儿就好。……只差最后一笔了。")],
        "yuiko_anim", "char_yuiko",
        [yuiko_group(1, [0, 6], 0.5, (300, 220), (320, 140), shift=-35),
         yuiko_group(2, [0], 0.3, (330, 120), (330, 120), second_loops=2)],
        [Y("……はい。いちばんの友だちの絵、完成です。",
           "...There. A picture of my best friend, finished.",
           "……好了。最好的朋友的画，完成了。", "smile")],
        back_to("yuiko.json", "yuiko_10_friend_after"))
    return s


RECALL_NAMES = {
    "yuiko_clinic_sketch": rname("肩の説明図", "診療所の受付で", "A Chart for Stiff Shoulders",
                                 "At the clinic's reception desk", "肩膀的说明图", "诊所的柜台"),
    "yuiko_shrine_sketch": rname("石段のモデル", "朝の光、丘の上の神社で", "A Model on the Steps",
                                 "Morning light at the hill shrine", "石阶上的模特", "晨光里，山丘上的神社"),
    "yuiko_glasses": rname("眼鏡をはずして", "夕暮れの喫茶「なぎさ」で", "Without Her Glasses",
                           "Café Nagisa, one evening", "摘下眼镜", "傍晚的渚咖啡馆"),
    "yuiko_setback": rname("白いページ", "石段の上、ひとりの朝", "The Blank Page",
                           "A morning alone on the shrine steps", "空白的一页", "独自一人的早晨，神社石阶"),
    "yuiko_night_sketch": rname("最後の一枚", "展覧会の前の晩、喫茶「なぎさ」で", "The Last Picture",
                                "The night before the exhibition", "最后一幅画", "展览会前夜的渚咖啡馆"),
    "yuiko_confession": rname("どのページにも", "寒い朝、神社の石段で", "On Every Page",
                              "A cold morning on the shrine steps", "每一页上", "寒冷的早晨，神社的石阶"),
    "yuiko_end_romance": rname("いちばん描きたかった絵", "春を待つ診療所で", "The Picture She Longed to Draw",
                               "The clinic, waiting for spring", "最想画的画", "等待春天的诊所"),
    "yuiko_end_friend": rname("いちばんの友だち", "春の近い診療所で", "A Picture of a Best Friend",
                              "The clinic, with spring on its way", "最好的朋友", "春天将近的诊所"),
}
