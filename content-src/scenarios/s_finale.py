"""finale.json: the Spring Tide Festival on the last night of March, the epilogue and the credits.

The calendar loads `finale` when March ends.  Chief Tobita offers another year (the answer now or
after the lanterns: flags `finale_answered`, `finale_stay`); the festival is spent with the partner
(string `partner`, one version each) or else with the friends whose routes ended in friendship,
while a route not finished gets a line of its own.  The scarf, if bought, is given.  The wish on
the lantern (string `lantern_wish`) and the answer to Tobita decide the last lines.  The lanterns
on the water are the gallery scene `year_end`; then the credits and the title.
"""

from vlib import *

YEAR_END_NAME = rname("潮まつりの夜", "灯籠の流れる港", "The Spring Tide Festival", "Lanterns on the harbour",
                      "潮祭之夜", "漂满灯笼的港口")

HEROINES = ("aya", "yuiko", "shizuka")


def c_partner(h):
    return cond("string", name="partner", str_value=h)


def c_wish(w):
    return cond("string", name="lantern_wish", str_value=w)


def tobita(ja, en, cn):
    return say("tobita", ja, en, cn)


def kume(ja, en, cn):
    return say("kume", ja, en, cn)


def by_partner(prefix, parts, others):
    """parts {h: [...]} for the partner, `others` when there is none; each goes on after the block."""
    s = [{"command": "if_flags", "conditions": [c_partner(h)], "true_target": "%s_%s" % (prefix, h)}
         for h in HEROINES]
    s += list(others) + [jump(prefix + "_end")]
    for h in HEROINES:
        s += [label("%s_%s" % (prefix, h))] + list(parts[h]) + [jump(prefix + "_end")]
    return s + [label(prefix + "_end")]


def by_wish(prefix, parts):
    """parts {"thanks"|"again"|"names": [...]}; "thanks" is also the default."""
    s = [{"command": "if_flags", "conditions": [c_wish(w)], "true_target": "%s_%s" % (prefix, w)}
         for w in ("again", "names")]
    for w in ("thanks", "again", "names"):
        s += [label("%s_%s" % (prefix, w))] + list(parts[w]) + [jump(prefix + "_end")]
    return s + [label(prefix + "_end")]


# ---------------------------------------------------------------- the opening of the night

def festival_start():
    return [
        label("finale"),
        stop_rain(),
        stop_ambient(),
        flag("rain", False),
        bg("bg_harbor_festival"),
        ambient("amb_sea", 0.4),
        fade_in(1.5),
        fadein_bgm("bgm_festival", 0.6, 2.0),
        N("三月、最後の夜。汐見港は、町じゅうの人で埋まっていた。",
          "The last night of March. Shiomi Harbour was packed with the whole town.",
          "三月的最后一夜。汐见港挤满了全镇的人。"),
        N("倉庫の軒から軒へ提灯が渡され、岸壁には屋台がずらりと並ぶ。焼きイカの匂いと、子どもたちの笑い声。",
          "Lanterns were strung from warehouse to warehouse, and stalls lined the quay. The smell of grilled squid; children laughing.",
          "灯笼从一间仓库的屋檐拉到另一间，码头上摆满了小摊。烤鱿鱼的香味，孩子们的笑声。"),
        N("潮まつり。冬の海に別れを告げ、春の潮を迎える、汐見でいちばん古い祭りだ。",
          "The Spring Tide Festival: the oldest festival in Shiomi, a farewell to the winter sea and a welcome to the spring tides.",
          "潮祭——告别冬天的大海、迎接春潮，是汐见最古老的祭典。"),
        N("祭りの終わりには、願いを書いた灯籠を海に流す。引き潮が、願いを沖まで運んでくれるのだという。",
          "At the end of the night, everyone sets a lantern with a wish on it onto the water. The ebb tide, they say, carries the wishes out to sea.",
          "祭典的最后，人们会把写着心愿的灯笼放进海里。据说退潮会把心愿带到远方的海上。"),
        kume("おや、来たね。ほら、灯籠はここで配ってるよ。一人ひとつ、願いごとを書いておいき。",
             "There you are, dear. Lanterns are handed out here: one each, and write a wish on it before it goes in the water.",
             "哟，来啦。灯笼在这里发，一人一个，把心愿写上再放。"),
        kume("あんたが来て、もう一年かい。最初の日は、坂の下でずいぶんきょろきょろしてたっけねえ。",
             "A whole year since you came, is it? On your first day you stood at the foot of the hill, peering every which way.",
             "你来这儿都一年了啊。第一天你在坡底下东张西望的样子，我还记得呢。"),
        if_flag("bought_scarf", False, "fin_kume_done"),
        kume("それで、あのマフラーは、渡す相手が決まったかい？　ふふ、顔に書いてあるよ。",
             "And has that scarf of mine found its owner yet? Never mind, dear. It's written all over your face.",
             "那条围巾，想好送给谁了吗？呵呵，都写在你脸上了。"),
        label("fin_kume_done"),
        N("白い紙の灯籠を受け取った。筆ペンを持ったまま、しばらく何も書けなかった。",
          "I took a white paper lantern, then stood with the brush pen in my hand for a long while, writing nothing at all.",
          "我接过白纸糊的灯笼，握着笔，好一会儿什么也写不出来。"),
        se("se_footstep", 0.7),
        tobita("よう、ここにいたか。……一年、ご苦労さん。",
               "There you are. ...That's a year's work done. Thank you.",
               "哟，在这儿呢。……这一年，辛苦你了。"),
        tobita("今日で契約は満了だ。……と言いたいところだが、ひとつ相談がある。",
               "As of today, your contract's up. ...Or it would be, but there's something I want to ask you.",
               "合同今天就到期了。……话是这么说，不过我有件事想跟你商量。"),
        tobita("もう一年、うちで働く気はないか。あんたほど仕事の早いやつはいねえし、港のみんなも、あんたを気に入ってる。",
               "How would you like another year with us? Nobody gets through the work as fast as you, and the whole harbour's taken to you.",
               "要不要在我们这儿再干一年？没人干活比你更利索，港口的大伙儿也都很喜欢你。"),
        tobita("返事は急がん。……いや、書類の都合もあるんでな。祭りが終わるまでに聞かせてくれ。",
               "No rush. ...Well, there's the paperwork, so let me know before the festival's over.",
               "答复不急。……不过手续上等不了太久，祭典结束前告诉我吧。"),
        choices(
            choice(L("［「もう一年、ここで働かせてください」］", "[\u201cI'd like to stay another year.\u201d]",
                     "［“请让我在这里再干一年。”］"), "fin_answer_stay"),
            choice(L("［「約束どおり、町へ帰ります」］", "[\u201cI'll go home, as we agreed.\u201d]",
                     "［“按约定，我回城里去。”］"), "fin_answer_leave"),
            choice(L("［「灯籠を流すまで、考えさせてください」］", "[\u201cLet me think until the lanterns go.\u201d]",
                     "［“让我想到放灯笼的时候吧。”］"), "fin_answer_wait"),
        ),
        label("fin_answer_stay"),
        flag("finale_answered"),
        flag("finale_stay"),
        tobita("そうか！　……そうか。よし、書類は任せとけ。来年もこき使うから、覚悟しとけよ。",
               "You will? ...You will. Right, leave the paperwork to me. I'll work you just as hard next year, mind.",
               "是吗！……是吗。好，手续包在我身上。明年还要使劲使唤你，做好准备吧。"),
        jump("fin_answered"),
        label("fin_answer_leave"),
        flag("finale_answered"),
        flag("finale_stay", False),
        tobita("……そうか。残念だが、いい顔してるな。帰る場所がちゃんとあるってのは、いいことだ。",
               "...I see. A pity, but you look sure of it. Having a place to go back to is a good thing.",
               "……是吗。真可惜，不过你的表情很坚定。有个该回去的地方，是好事。"),
        tobita("ただし、夏と正月には顔を見せろよ。あんたの机は、しばらく空けとくからな。",
               "Mind you, show your face in the summer and at New Year. I'll keep your desk free for a while.",
               "不过，夏天和过年的时候要回来露个脸啊。你的桌子我先给你留着。"),
        jump("fin_answered"),
        label("fin_answer_wait"),
        flag("finale_answered", False),
        tobita("ははは、迷うのはいいことだ。灯籠が流れきるまで待とう。",
               "Ha! Being torn is no bad thing. I'll wait till the last lantern's gone.",
               "哈哈哈，犹豫是好事。等灯笼都漂走了再说吧。"),
        label("fin_answered"),
        tobita("さあ、行ってこい。祭りは年に一度だ。",
               "Go on, then. The festival only comes once a year.",
               "好了，去吧。祭典一年只有一次。"),
    ]


# ---------------------------------------------------------------- with the partner

def with_aya():
    return [
        label("fin_aya"),
        N("岸壁の人ごみの向こうから、聞き慣れた声が飛んできた。",
          "A familiar voice came flying over the crowd on the quay.",
          "码头的人群那头，传来一个熟悉的声音。"),
        show("aya"),
        A("いたいた！　もー、探したんだからね！",
          "There you are! Honestly, I've been looking everywhere!",
          "找到啦！真是的，我找你找了好久！", "cross"),
        show("aya", pose=2),
        A("ね、まずはイカ焼き！　それから射的！　それから……えっと、全部！",
          "Right, squid first! Then the shooting gallery! Then... um, everything!",
          "先吃烤鱿鱼！然后去打靶！然后……嗯，全部都要！", "laugh"),
        N("手を引かれて、屋台から屋台へ。{aya_name}はどの店の人とも顔なじみで、あちこちから声がかかる。",
          "She towed me by the hand from stall to stall. {aya_name} knew every stallholder, and greetings came from all sides.",
          "她拉着我的手，从一个摊子逛到另一个摊子。{aya_name}跟每个摊主都很熟，到处都有人跟她打招呼。"),
        show("aya"),
        A("一年前はさ、{player_first_name}、坂の下で道に迷ってたよね。それが今じゃ、町じゅうの人が『港の{player_last_name}さん』って呼んでる。",
          "A year ago you were lost at the bottom of the hill. Now the whole town calls you \u2018{player_first_name} from the harbour\u2019.",
          "一年前，{player_first_name}还在坡底下迷路呢。现在全镇的人都叫你‘港口的{player_first_name}’了。", "smile"),
        P("{aya_call_name}が最初に声をかけてくれたからだよ",
          "That's because you were the first to talk to me, {aya_call_name}.",
          "因为{aya_call_name}是第一个跟我说话的人啊。"),
        A("ぶつかりかけただけだよ！　……でも、あれがなかったら、今こうしてないんだよね。",
          "I nearly crashed into you, that's all! ...But if I hadn't, we wouldn't be here now, would we.",
          "我只是差点撞上你而已啦！……不过，要是没有那一下，我们现在也不会在一起吧。", "shy"),
        if_flag("bought_scarf", True, "fin_aya_scarf", "fin_aya_wish"),
        label("fin_aya_scarf"),
        N("海風が冷たくなってきた。鞄から、包みをひとつ取り出す。",
          "The sea wind was turning cold. I took a small parcel from my bag.",
          "海风渐渐冷了起来。我从包里拿出一个小包裹。"),
        A("え、あたしに？　……マフラーだ！　あったかーい！",
          "For me? ...A scarf! Oh, it's so warm!",
          "诶，给我的？……是围巾！好暖和！", "surprised"),
        A("走るときも巻いてく。汗だくになっても巻いてく！",
          "I'm wearing it when I run. Even if I end up dripping with sweat!",
          "跑步的时候也要围着。就算满头大汗也要围着！", "laugh"),
        label("fin_aya_wish"),
    ] + glimpses("aya") + [
        A("ねえ、灯籠になんて書くか決めた？　あたしはもう書いたよ。……見せないけどね！",
          "Hey, have you decided what to write on your lantern? I've done mine already. ...Not telling you, though!",
          "喂，灯笼上写什么想好了吗？我已经写好了哦。……不过不给你看！", "smile"),
        jump("fin_lantern"),
    ]


def with_yuiko():
    return [
        label("fin_yuiko"),
        N("待ち合わせた船着き場の端で、{yuiko_name}さんがスケッチブックを抱えて待っていた。",
          "{yuiko_name} was waiting at the end of the landing stage where we'd arranged to meet, hugging her sketchbook.",
          "在约好的码头尽头，{yuiko_name}抱着素描本等着我。"),
        show("yuiko", pose=2),
        Y("{player_first_name}さん……。あの、人が多くて、少し緊張してしまって……。",
          "{player_first_name}... Um, there are so many people, and I've gone all nervous...",
          "{player_first_name}……那个，人太多了，我有点紧张……", "shy"),
        P("じゃあ、人の少ないほうから回ろうか",
          "Then let's start where it's quieter.",
          "那我们先从人少的地方逛起吧。"),
        show("yuiko"),
        Y("……はい。{player_first_name}さんと一緒なら、大丈夫です。",
          "...All right. I'll be fine as long as I'm with you.",
          "……好。只要和{player_first_name}在一起，就没问题。", "smile"),
        N("りんご飴をひとつずつ買って、防波堤に並んで座った。{yuiko_name}さんの鉛筆が、祭りの灯りを一つずつ紙に写していく。",
          "We bought a toffee apple each and sat side by side on the breakwater. {yuiko_name}'s pencil caught the festival lights one by one.",
          "我们各买了一串苹果糖，并排坐在防波堤上。{yuiko_name}的铅笔把祭典的灯火一盏一盏描在纸上。"),
        Y("一年前、受付で絵を隠したの、覚えてますか。……今は、どの絵も、いちばん最初に見てほしい人がいるんです。",
          "Do you remember how I hid my drawing at reception, a year ago? ...Now there's someone I want to show every drawing to first.",
          "还记得一年前我在挂号台把画藏起来吗？……现在，不管哪幅画，我都想第一个给那个人看。", "shy"),
        N("差し出されたページには、灯籠を持って笑っている自分の姿があった。",
          "On the page she held out, there I was, holding a lantern and laughing.",
          "她递过来的那一页上，画着提着灯笼、笑着的我。"),
        if_flag("bought_scarf", True, "fin_yuiko_scarf", "fin_yuiko_wish"),
        label("fin_yuiko_scarf"),
        N("{yuiko_name}さんの指先が、寒さで赤くなっていた。鞄から、包みをひとつ取り出す。",
          "{yuiko_name}'s fingertips had gone red with the cold. I took a small parcel from my bag.",
          "{yuiko_name}的指尖冻得通红。我从包里拿出一个小包裹。"),
        Y("わたしに、ですか……？　……あったかい。",
          "For me...? ...It's so warm.",
          "给我的……？……好暖和。", "surprised"),
        Y("絵を描くときの、お守りにします。ずっと。",
          "I'll keep it as a charm for when I draw. Always.",
          "我会把它当作画画时的护身符。一直都是。", "smile"),
        label("fin_yuiko_wish"),
    ] + glimpses("yuiko") + [
        Y("灯籠のお願い、もう決めましたか？　わたしは……ひみつ、です。",
          "Have you decided on your lantern's wish yet? Mine is... a secret.",
          "灯笼的心愿，你想好了吗？我的……是秘密。", "shy"),
        jump("fin_lantern"),
    ]


def with_shizuka():
    return [
        label("fin_shizuka"),
        N("汐見書房の前で、{shizuka_name}さんが店の灯りを消していた。今夜だけは、早じまいだという。",
          "Outside Shiomi Books, {shizuka_name} was turning off the shop lights. Just for tonight, she was closing early.",
          "汐见书房门前，{shizuka_name}正在关店里的灯。她说只有今晚会早点打烊。"),
        show("shizuka"),
        S("こんばんは、{player_last_name}さん。……祖父が生きていたころは、毎年ふたりで灯籠を流したの。",
          "Good evening, {player_first_name}. ...When my grandfather was alive, the two of us sent a lantern out every year.",
          "晚上好，{player_first_name}。……祖父还在的时候，我们每年都会一起放灯笼。"),
        S("今年は、あなたと流したい。……いいかしら。",
          "This year, I'd like to send one out with you. ...Would that be all right?",
          "今年，我想和你一起放。……可以吗？", "shy"),
        N("坂を下りて、港へ。{shizuka_name}さんの足音が、祭りばやしにまじっていく。",
          "Down the hill to the harbour. {shizuka_name}'s footsteps fell in with the festival music.",
          "走下坡道，去往港口。{shizuka_name}的脚步声融进了祭典的乐声里。"),
        P("一年前にもらった地図、まだ使ってるよ",
          "I still use the map you gave me a year ago.",
          "一年前你给我的地图，我现在还在用哦。"),
        S("まあ。もう道に迷うことなんて、ないでしょうに。",
          "Oh my. You can't possibly still get lost here.",
          "哎呀。你现在哪里还会迷路呢。", "surprised"),
        S("……でも、うれしい。あの地図の『あなたの新居？』に、こんな一年が待っているなんて、思わなかったわ。",
          "...But I'm glad. When I wrote \u2018Your new home?\u2019 on that map, I never imagined a year like this was waiting.",
          "……不过，我很高兴。在那张地图上写‘你的新家？’的时候，我没想到会迎来这样的一年。", "smile"),
        if_flag("bought_scarf", True, "fin_shizuka_scarf", "fin_shizuka_wish"),
        label("fin_shizuka_scarf"),
        N("夜風に、{shizuka_name}さんの長い髪がなびいた。鞄から、包みをひとつ取り出す。",
          "The night wind caught {shizuka_name}'s long hair. I took a small parcel from my bag.",
          "夜风吹起{shizuka_name}的长发。我从包里拿出一个小包裹。"),
        S("わたしに……？　……クメさんの編み目ね。あたたかい。",
          "For me...? ...That's Mrs Kume's knitting. It's lovely and warm.",
          "给我的……？……是久米婆婆的针法呢。好暖和。", "surprised"),
        S("大切にするわ。本と同じくらい……いいえ、本よりも。",
          "I'll treasure it. As much as my books... no. More.",
          "我会好好珍惜的。和书一样……不，比书还珍惜。", "shy"),
        label("fin_shizuka_wish"),
    ] + glimpses("shizuka") + [
        S("灯籠には、何を書くの？　……わたしは、もう決めてあるの。",
          "What will you write on your lantern? ...I decided mine long ago.",
          "你要在灯笼上写什么？……我的早就想好了。", "smile"),
        jump("fin_lantern"),
    ]


# ---------------------------------------------------------------- with the friends

def friend_parts():
    """For each heroine: the scene with her as a friend, and the line when her route is not finished."""
    return {
        "aya": (
            [N("特設ステージの上で、{aya_name}がリズムステップ教室の子どもたちと踊っていた。最後のポーズが決まると、大きな拍手が起きた。",
               "On the makeshift stage, {aya_name} was dancing with the children from her Rhythm Steps class. When they struck their final pose, the crowd cheered.",
               "临时搭起的舞台上，{aya_name}正和节奏舞步班的孩子们一起跳舞。最后一个动作定格时，台下响起热烈的掌声。"),
             show("aya", pose=2),
             A("{player_last_name}さん！　見てた？　この子たち、教室が始まってから毎週土曜に練習してたんだよ！",
               "{player_first_name}! Did you see? These kids have practised every Saturday since the class started!",
               "{player_first_name}！你看到了吗？这些孩子从开班起每个周六都在练习哦！", "laugh"),
             P("みんな上手だった。先生がいいんだね",
               "They were brilliant. They must have a good teacher.",
               "大家都跳得很好。一定是老师教得好。"),
             show("aya"),
             A("へへー、でしょ？　……一年、ほんとにありがとね。{player_last_name}さんは、ずっとあたしの最前列の友だちだよ。",
               "Hehe, right? ...Thanks for this year, really. You'll always be my front-row friend.",
               "嘿嘿，对吧？……这一年，真的谢谢你。{player_first_name}永远是我最前排的朋友。", "smile"),
             hide("aya")],
            [N("ステージの脇で、{aya_name}がジムの人たちと太鼓を運んでいた。目が合うと、何か言いかけて……結局、笑って手を振っただけだった。",
               "By the stage, {aya_name} was hauling drums with the gym crowd. When our eyes met she started to say something... then just grinned and waved.",
               "{aya_name}正和健身房的人在舞台边搬太鼓。我们目光相遇时，她好像想说什么……最后却只是笑着挥了挥手。")]),
        "yuiko": (
            [N("防波堤の端に、スケッチブックを広げた{yuiko_name}さんがいた。",
               "At the far end of the breakwater sat {yuiko_name}, her sketchbook open on her knees.",
               "防波堤的尽头，{yuiko_name}摊开素描本坐在那里。"),
             show("yuiko"),
             Y("{player_last_name}さん。今夜の港は、どうしても描いておきたくて。",
               "{player_first_name}. I just had to draw the harbour tonight.",
               "{player_first_name}。今晚的港口，我无论如何都想画下来。", "smile"),
             N("スケッチブックには、灯りの列と、人の波。そのすみに、灯籠を持った後ろ姿がひとつ描かれていた。",
               "In the sketchbook: rows of lights, crowds of people, and in one corner, a figure seen from behind, holding a lantern.",
               "素描本上是一排排灯火和人潮。角落里，画着一个提着灯笼的背影。"),
             Y("これ、{player_last_name}さんです。……いちばんの友だちは、いちばん丁寧に描くんです。",
               "That's you. ...My best friend always gets my most careful lines.",
               "这是{player_first_name}哦。……最好的朋友，我总是画得最用心。", "shy"),
             hide("yuiko")],
            [N("診療所の救護テントに、{yuiko_name}さんがいた。こちらに気づいて、ぺこりと頭を下げてくれた。",
               "{yuiko_name} was at the clinic's first-aid tent. She noticed me and gave a quick little bow.",
               "诊所的救护帐篷里，{yuiko_name}正在帮忙。她看见我，轻轻点头致意。"),
             N("でもすぐに、忙しそうにテントの奥へ戻っていった。何か言いたいことがあったような顔だった。",
               "Then she hurried back inside. She had the look of someone with something left to say.",
               "可她马上又忙着回到帐篷里去了。那表情，好像还有什么话没说出口。")]),
        "shizuka": (
            [N("岸壁の一角に、木箱を並べた小さな古本の店が出ていた。汐見書房の、今夜だけの出張店だ。",
               "In one corner of the quay stood a little secondhand bookstall of wooden crates: Shiomi Books, out for one night only.",
               "码头的一角摆着几个木箱，是个小小的旧书摊——汐见书房今晚限定的流动书店。"),
             show("shizuka"),
             S("いらっしゃい、{player_last_name}さん。お祭りの夜に読みたい本も、きっとあると思って。",
               "Good evening, {player_first_name}. I thought there must be books people want to read on a festival night.",
               "欢迎，{player_first_name}。我想，一定也有人想在祭典之夜读书吧。", "smile"),
             S("一年間、いいお客さんで、いいお友だちでいてくれて、ありがとう。",
               "Thank you for a year of being a good customer, and a good friend.",
               "这一年，谢谢你做我的好顾客，也做我的好朋友。", "smile"),
             hide("shizuka")],
            [N("坂の上の書房には、今夜も灯りがついていた。窓の向こうで{shizuka_name}さんが本を閉じ、こちらを見たような気がした。",
               "The light was on at the bookshop up the hill. Through the window, {shizuka_name} seemed to close her book and look my way.",
               "坡上的书房今晚也亮着灯。窗子那头，{shizuka_name}好像合上了书，朝这边望了一眼。"),
             N("手を振ろうとしたときには、もう窓の灯りは揺れているだけだった。",
               "By the time I lifted a hand to wave, there was only the lamplight, flickering.",
               "等我想挥手的时候，窗里只剩下摇曳的灯光了。")]),
    }


GLIMPSES = {
    "aya": N("ステージのほうから、{aya_name}の元気なかけ声が聞こえた。こちらに気づいて、両手で頭の上に大きな丸をつくってくれた。",
             "From the stage came {aya_name}'s cheerful shout. Spotting us, she made a big circle over her head with both arms.",
             "舞台那边传来{aya_name}元气十足的吆喝声。她看见我们，双手在头顶比了个大大的圆。"),
    "yuiko": N("防波堤の端で、{yuiko_name}さんがスケッチをしていた。目が合うと、鉛筆を持った手を小さく振ってくれた。",
               "At the end of the breakwater, {yuiko_name} was sketching. When she caught my eye, she gave a small wave with her pencil.",
               "防波堤尽头，{yuiko_name}正在写生。目光相遇时，她拿着铅笔的手轻轻挥了挥。"),
    "shizuka": N("岸壁に出た古本の店から、{shizuka_name}さんが静かに会釈してくれた。",
                 "From a little bookstall on the quay, {shizuka_name} gave us a quiet nod.",
                 "码头的旧书摊后，{shizuka_name}静静地向我们点头致意。"),
}


def glimpses(partner):
    """With the partner, the other two are seen in passing: a friend waves, an unfinished route has its line."""
    parts = friend_parts()
    s = []
    for h in HEROINES:
        if h == partner:
            continue
        pre = "fin_%s_sees_%s" % (partner, h)
        s += [
            if_flag(h + "_end_friend", True, pre + "_friend"),
            {"command": "if_scenario", "character": h, "operator": "<", "value": 10, "true_target": pre + "_open"},
            jump(pre + "_end"),
            label(pre + "_friend"), GLIMPSES[h], jump(pre + "_end"),
            label(pre + "_open"),
        ] + parts[h][1] + [label(pre + "_end")]
    return s


def friend_lines():
    s = [
        label("fin_friends"),
        N("屋台の並ぶ岸壁を歩いていると、見知った顔にいくつも出会った。",
          "Walking along the quay between the stalls, I kept running into familiar faces.",
          "走在摆满小摊的码头上，遇见了好多熟悉的面孔。"),
    ]
    parts = friend_parts()
    for h in HEROINES:
        friend, unfinished = parts[h]
        s += [
            if_flag(h + "_end_friend", True, "fin_fr_" + h),
            {"command": "if_scenario", "character": h, "operator": "<", "value": 10,
             "true_target": "fin_un_" + h},
            jump("fin_fr_%s_end" % h),
            label("fin_fr_" + h),
        ] + friend + [
            jump("fin_fr_%s_end" % h),
            label("fin_un_" + h),
        ] + unfinished + [label("fin_fr_%s_end" % h)]
    # the scarf: to a friend, or to the chief, who stood on the cold pier all winter
    s += [
        if_flag("bought_scarf", True, "fin_fr_scarf", "fin_lantern"),
        label("fin_fr_scarf"),
        N("鞄の中には、クメさんの店で買ったマフラーが入ったままだった。",
          "The scarf from Kume's was still in my bag.",
          "包里还放着在久米商店买的那条围巾。"),
        choices(
            choice(L("［{aya_name}に渡す］", "[Give it to {aya_name}]", "［送给{aya_name}］"), "fin_scarf_aya",
                   [c_flag("aya_end_friend")]),
            choice(L("［{yuiko_name}さんに渡す］", "[Give it to {yuiko_name}]", "［送给{yuiko_name}］"), "fin_scarf_yuiko",
                   [c_flag("yuiko_end_friend")]),
            choice(L("［{shizuka_name}さんに渡す］", "[Give it to {shizuka_name}]", "［送给{shizuka_name}］"),
                   "fin_scarf_shizuka", [c_flag("shizuka_end_friend")]),
            choice(L("［飛田所長に渡す］", "[Give it to Chief Tobita]", "［送给飞田所长］"), "fin_scarf_tobita"),
        ),
        label("fin_scarf_aya"),
        show("aya", pose=2),
        A("えっ、いいの！？　やったー！　明日から、これ巻いて走る！",
          "Wait, really? Yay! I'm running in this from tomorrow!",
          "诶，真的可以吗！？太好啦！从明天起我就围着它跑步！", "laugh"),
        hide("aya"),
        jump("fin_lantern"),
        label("fin_scarf_yuiko"),
        show("yuiko"),
        Y("わ、わたしに……？　ありがとうございます。……大事に、します。",
          "F-for me...? Thank you. ...I'll take good care of it.",
          "给、给我的……？谢谢你。……我会好好珍惜的。", "shy"),
        hide("yuiko"),
        jump("fin_lantern"),
        label("fin_scarf_shizuka"),
        show("shizuka"),
        S("まあ……ありがとう。今夜の海風には、ちょうどいいわね。",
          "Oh... thank you. Just the thing for tonight's sea wind.",
          "哎呀……谢谢你。正适合今晚的海风呢。", "smile"),
        hide("shizuka"),
        jump("fin_lantern"),
        label("fin_scarf_tobita"),
        tobita("俺にか！？　……まいったな。こりゃ、来年の冬も港に立っていられる。",
               "For me? ...Well, I'll be. This'll see me through next winter on the pier.",
               "给我的！？……真没想到。这下明年冬天站在码头上也不怕冷了。"),
        jump("fin_lantern"),
    ]
    return s


# ---------------------------------------------------------------- the lantern and the scene

def lantern():
    return [
        label("fin_lantern"),
        N("灯籠を前に、もう一度筆ペンを握る。この一年のことを思い浮かべると、書くことは自然に決まった。",
          "I took up the brush pen again in front of the lantern. Thinking back over the year, I knew what to write.",
          "我在灯笼前再次握起笔。回想这一年，要写的话自然就定了下来。"),
        choices(
            choice(L("［「この町に、ありがとう」と書く］", "[Write \u201cThank you, Shiomi\u201d]", "［写下“谢谢你，汐见”］"),
                   "fin_wish_thanks"),
            choice(L("［「また、この港で」と書く］", "[Write \u201cMeet again at this harbour\u201d]", "［写下“在这个港口再相见”］"),
                   "fin_wish_again"),
            choice(L("［ふたりの名前を並べて書く］", "[Write our two names side by side]", "［把两个人的名字并排写上］"),
                   "fin_wish_names", [c_flag("has_partner")]),
        ),
        label("fin_wish_thanks"),
        {"command": "set_string", "name": "lantern_wish", "str_value": "thanks"},
        N("「この町に、ありがとう」。書いた文字が、提灯の明かりに透けて見えた。",
          "\u201cThank you, Shiomi.\u201d The words showed through the paper in the lamplight.",
          "“谢谢你，汐见。”写下的字在灯光里透了出来。"),
        jump("fin_float"),
        label("fin_wish_again"),
        {"command": "set_string", "name": "lantern_wish", "str_value": "again"},
        N("「また、この港で」。書き終えると、なぜか少し照れくさかった。",
          "\u201cMeet again at this harbour.\u201d Once it was written, I felt oddly shy about it.",
          "“在这个港口再相见。”写完之后，不知为何有点难为情。"),
        jump("fin_float"),
        label("fin_wish_names"),
        {"command": "set_string", "name": "lantern_wish", "str_value": "names"},
        N("ふたりの名前を、並べて書いた。隣で、小さく笑う声がした。",
          "I wrote our two names side by side. Beside me, someone laughed softly.",
          "我把两个人的名字并排写了上去。身旁传来一声轻轻的笑。"),
        label("fin_float"),
        N("太鼓が三つ鳴った。灯籠流しの合図だ。岸壁に、町じゅうの人が集まっていく。",
          "The drum sounded three times: the signal for the lanterns. The whole town gathered along the quay.",
          "太鼓响了三声，是放灯笼的信号。全镇的人都聚到了码头边。"),
        hide("aya"), hide("yuiko"), hide("shizuka"),
        fadeout_bgm(1.5),
        stop_ambient(),
        flag("recall_year_end"),
        load("scene_others.json", "year_end"),
    ]


# ---------------------------------------------------------------- after the lanterns

def after_lanterns():
    s = [
        label("finale_after_lanterns"),
        bg("bg_harbor_festival"),
        ambient("amb_sea", 0.4),
        fadein_bgm("bgm_gentle", 0.5, 2.0),
    ]
    s += by_wish("fin_after_wish", {
        "thanks": [N("町の灯りが、流れていった灯籠に応えるように、いつまでも揺れていた。",
                     "The lights of the town went on flickering for a long time, as if answering the lanterns that had gone.",
                     "小镇的灯火久久地摇曳着，仿佛在回应那些漂走的灯笼。")],
        "again": [N("あの灯籠は、一年たったら、またこの港に帰ってくる。なぜか、そんな気がした。",
                    "Somehow I felt that lantern would find its way back to this harbour in a year's time.",
                    "不知为何，总觉得那盏灯笼一年后还会漂回这个港口。")],
        "names": [N("並んだふたつの名前は、最後まで寄り添ったまま、沖の闇へ流れていった。",
                    "The two names floated out into the dark together, side by side to the very end.",
                    "并排的两个名字，一直依偎着，漂进了远处的黑暗里。")],
    })
    s += by_partner("fin_close", {
        "aya": [show("aya"),
                A("……きれいだったね。いちばん前じゃなくて、となりで見られてよかった。",
                  "...Wasn't that beautiful? I'm glad I saw it right beside you. Much better than the front row.",
                  "……好美啊。不是在最前排，而是在你身边看，真好。", "shy"),
                N("{aya_name}の指先が、そっと手に触れた。そのまま、離れなかった。",
                  "{aya_name}'s fingers brushed my hand, and stayed there.",
                  "{aya_name}的指尖轻轻碰了碰我的手，就那样没有再松开。")],
        "yuiko": [show("yuiko"),
                  Y("流れていく灯りを全部覚えておきたいのに……にじんで、よく見えません。",
                    "I want to remember every one of those lights... but they keep blurring.",
                    "我想把漂走的灯火全都记住……可是眼前模糊了，看不清楚。", "sad"),
                  Y("これからも、{player_first_name}さんの隣で、描いていたいです。",
                    "I want to go on drawing, right here beside you.",
                    "以后，我也想一直在{player_first_name}身边画画。", "smile")],
        "shizuka": [show("shizuka"),
                    S("……祖父の灯籠も、こうして沖へ流れていったの。毎年、少しだけ寂しかった。",
                      "...My grandfather's lantern drifted out just like that. Every year, it felt a little lonely.",
                      "……祖父的灯笼，也是这样漂向远方的。每年，我都会有点寂寞。", "sad"),
                    S("でも、今年は寂しくなかった。あなたがいてくれたから。",
                      "But this year it didn't. Because you were here.",
                      "但是今年不寂寞。因为有你在。", "smile")],
    }, [
        N("灯籠が見えなくなっても、岸壁の人たちはなかなか帰ろうとしなかった。",
          "Even after the lanterns had gone from sight, nobody on the quay seemed in a hurry to go home.",
          "灯笼已经看不见了，码头上的人们却迟迟不愿离开。"),
        N("この一年で出会った人たちの顔が、ひとりずつ浮かんだ。どの顔も、笑っていた。",
          "One by one, I pictured the faces of everyone I'd met this year. Every one of them was smiling.",
          "这一年遇见的人，一张张脸庞浮现在眼前。每一张都在笑。"),
    ])
    s += [
        if_flag("finale_answered", True, "fin_epilogue"),
        N("人ごみの向こうで、飛田所長が腕を組んで待っていた。……答えを出す時間だ。",
          "Beyond the crowd, Chief Tobita stood waiting with his arms folded. ...Time to give my answer.",
          "人群那头，飞田所长抱着胳膊等着。……该给出答复了。"),
        choices(
            choice(L("［汐見に残る］", "[Stay in Shiomi]", "［留在汐见］"), "fin_late_stay"),
            choice(L("［町へ帰る］", "[Go home]", "［回城里去］"), "fin_late_leave"),
        ),
        label("fin_late_stay"),
        flag("finale_stay"),
        tobita("よし、決まりだ！　来年も頼むぞ。……泣いてねえよ、潮風が目にしみただけだ。",
               "Right, that's settled! Next year it is. ...I'm not crying. It's the sea wind in my eyes.",
               "好，就这么定了！明年也拜托你了。……我才没哭，是海风吹得眼睛疼。"),
        jump("fin_epilogue"),
        label("fin_late_leave"),
        flag("finale_stay", False),
        tobita("そうか。……いい一年だったな。胸張って帰れ。",
               "I see. ...It's been a good year. Go home with your head held high.",
               "是吗。……这一年过得不错。挺起胸膛回去吧。"),
        label("fin_epilogue"),
        hide("aya"), hide("yuiko"), hide("shizuka"),
        fadeout_bgm(2.0),
        fade_out(1.5),
        stop_ambient(),
        set_tod("morning"),  # the epilogues take place on an April morning
        if_flag("finale_stay", True, "fin_ep_stay", "fin_ep_leave"),
    ]
    return s


# ---------------------------------------------------------------- the epilogues

def epilogue_stay():
    s = [
        label("fin_ep_stay"),
        bg("bg_town_morning"),
        fade_in(1.5),
        fadein_bgm("bgm_title", 0.6, 2.0),
        N("四月。駅前の坂の桜が、また満開になった。",
          "April. The cherry trees on the station slope were in full bloom again.",
          "四月。车站前坡道上的樱花又开满了。"),
        N("汐見で迎える、二度目の春。事務所の机の上には、新しい契約書と、缶コーヒーが一本。",
          "My second spring in Shiomi. On my desk at the office: a new contract, and a can of coffee.",
          "在汐见迎来的第二个春天。办事处的桌上，放着一份新合同和一罐咖啡。"),
    ]
    s += by_partner("fin_ep_stay_p", {
        "aya": [N("土曜の朝、街へ向かう始発電車に駆けこむ足音は、いつの間にかふたり分になっていた。",
                  "On Saturday mornings, the footsteps racing for the first train to the city had somehow become two sets.",
                  "周六早上，奔向进城头班车的脚步声，不知不觉变成了两个人的。"),
                A("ほら、置いてくよー！　……うそ、ちゃんと待ってる！",
                  "Come on, I'll leave you behind! ...Kidding. I'll wait for you!",
                  "快点，我要丢下你啦！……骗你的，我会等你！", "laugh")],
        "yuiko": [N("待合室の本棚に、カモメの表紙の絵本が一冊ふえた。最後のページには、夕方の港と、ふたつの人影。",
                    "A new picture book stood on the waiting-room shelf, a gull on its cover. On its last page: the harbour at dusk, and two figures.",
                    "候诊室的书架上多了一本封面画着海鸥的绘本。最后一页是黄昏的港口，和两个身影。"),
                  Y("二冊目の題は……『二度目の春』に、しようかなって。",
                    "For the second book, I'm thinking of calling it... \u2018The Second Spring\u2019.",
                    "第二本的书名……我想叫《第二个春天》。", "shy")],
        "shizuka": [N("汐見書房のカウンターの奥に、椅子がひとつ増えた。店の灯りが届くところ。あの手紙に書いてあったとおりの場所だ。",
                      "Behind the counter at Shiomi Books there was one more chair now: within reach of the shop's light, just as her letter had asked.",
                      "汐见书房的柜台后面多了一把椅子——就在店里的灯光照得到的地方，正如那封信里写的。"),
                    S("次は、どの本にしましょうか。……時間なら、たくさんあるもの。",
                      "Which book shall we read next? ...We have all the time in the world.",
                      "下一本读什么好呢？……反正我们有的是时间。", "smile")],
    }, [
        N("ジムのかけ声、診療所の窓の絵、書房の灯り、クメさんの店の呼びこみ。この町の毎日が、また始まる。",
          "The shouts from the gym, the pictures in the clinic window, the bookshop's lamp, Mrs Kume calling out. Another year of days here begins.",
          "健身房的吆喝声、诊所窗上的画、书房的灯光、久米商店的招呼声。这座小镇的日常，又开始了。"),
    ])
    s += by_wish("fin_ep_stay_w", {
        "thanks": [N("ありがとう、汐見。今年も、どうぞよろしく。",
                     "Thank you, Shiomi. Here's to another year.",
                     "谢谢你，汐见。今年也请多关照。")],
        "again": [N("「また、この港で」。あの夜の願いは、ちゃんと叶った。",
                    "\u201cMeet again at this harbour.\u201d That night's wish came true after all.",
                    "“在这个港口再相见。”那一夜的心愿，真的实现了。")],
        "names": [N("灯籠に並べて書いた名前は、今も、ふたり並んでここにある。",
                    "The two names written on that lantern are still side by side, right here.",
                    "写在灯笼上的那两个名字，如今依然并肩在这里。")],
    })
    return s + [jump("credits")]


def epilogue_leave():
    s = [
        label("fin_ep_leave"),
        bg("bg_station"),
        fade_in(1.5),
        fadein_bgm("bgm_sad", 0.6, 2.0),
        N("四月。駅前の坂の桜が、また満開になった。",
          "April. The cherry trees on the station slope were in full bloom again.",
          "四月。车站前坡道上的樱花又开满了。"),
        N("ホームに、ローカル線の古い車両が入ってくる。スーツケースはひとつ。一年前より、少しだけ重い。",
          "The old carriages of the local line pulled in. One suitcase, a little heavier than it was a year ago.",
          "支线的旧车厢驶进了站台。行李箱还是一个，只是比一年前重了一些。"),
    ]
    s += by_partner("fin_ep_leave_p", {
        "aya": [show("aya", pose=2),
                A("夏祭りには絶対帰ってきてよ！　となりの席、空けとくから。来なかったら、走って迎えに行くからね！",
                  "You'd better come back for the summer festival! I'll keep the seat next to me free. And if you don't, I'll run all the way there to fetch you!",
                  "夏日祭典一定要回来哦！我身边的位子给你留着。不来的话，我就一路跑过去接你！", "smile")],
        "yuiko": [show("yuiko", pose=2),
                  Y("手紙、書きます。絵本ができたら、いちばんに送ります。……絵はがきは、毎週です。",
                    "I'll write to you. When the book's printed, the very first copy goes to you. ...And a picture postcard every week.",
                    "我会写信的。绘本印好了，第一本就寄给你。……明信片每个星期都寄。", "shy")],
        "shizuka": [show("shizuka"),
                    S("手紙を書くわ。祖父と灯台守さんのように。……お返事も、手紙でちょうだいね。",
                      "I'll write to you, the way Grandfather and the keeper wrote to each other. ...And reply by letter, won't you?",
                      "我会给你写信，就像祖父和守塔人那样。……回信也要用信哦。", "smile")],
    }, [
        N("ホームには、見送りの人が何人も来てくれた。大きく振られる手、小さく振られる手。",
          "Quite a few people came to the platform to see me off. Hands waving big, hands waving small.",
          "站台上，来送行的人有好几个。有人用力挥手，有人轻轻挥手。"),
    ])
    s += [
        se("se_bell", 0.5),
        N("発車のベル。窓の外を、桜の花びらが海のほうへ流れていった。",
          "The departure bell. Outside the window, cherry petals drifted down towards the sea.",
          "发车铃响了。窗外，樱花花瓣朝着大海的方向飘去。"),
        hide("aya"), hide("yuiko"), hide("shizuka"),
    ]
    s += by_wish("fin_ep_leave_w", {
        "thanks": [N("ありがとう、汐見。この一年を、ずっと忘れない。",
                     "Thank you, Shiomi. I'll never forget this year.",
                     "谢谢你，汐见。这一年，我永远不会忘记。")],
        "again": [N("「また、この港で」。あの灯籠の願いは、いつか自分で叶えに来よう。",
                    "\u201cMeet again at this harbour.\u201d One day I'll come back and make that lantern's wish come true myself.",
                    "“在这个港口再相见。”那盏灯笼的心愿，总有一天我要亲自回来实现。")],
        "names": [N("離れていても、灯籠に並べたふたつの名前は、ずっと並んだままだ。",
                    "However far apart we are, the two names on that lantern will stay side by side.",
                    "即使相隔两地，灯笼上并排的两个名字，也会一直并排在一起。")],
    })
    return s + [jump("credits")]


# ---------------------------------------------------------------- the credits

def credit(ja, en, cn, heading=None):
    if heading:
        ja, en, cn = ("{size:28}%s{/size}\n%s" % (h, t) for h, t in zip(heading, (ja, en, cn)))
    return {"command": "text", "message": L(ja, en, cn)}


def credits():
    team = ("Velmora チーム", "the Velmora team", "Velmora 团队")
    return [
        label("credits"),
        {"command": "clear_message"},
        fade_out(1.0),
        bg("bg_black"),
        fade_in(1.0),
        fadein_bgm("bgm_credits", 0.6, 2.0),
        wait(1.0),
        credit("{size:40}Velmora{/size}\n汐見で過ごした一年", "{size:40}Velmora{/size}\nA year in Shiomi",
               "{size:40}Velmora{/size}\n在汐见度过的一年"),
        credit(*team, heading=("物語", "Story", "故事")),
        credit(*team, heading=("絵", "Pictures", "美术")),
        credit(*team, heading=("音楽", "Music", "音乐")),
        credit(*team, heading=("プログラム", "Programming", "程序")),
        credit("Noto Sans CJK（SIL Open Font License）", "Noto Sans CJK (SIL Open Font License)",
               "Noto Sans CJK（SIL Open Font License）", heading=("フォント", "Fonts", "字体")),
        credit("FluidSynth と FluidR3 GM サウンドフォントで演奏", "Music rendered with FluidSynth and the FluidR3 GM soundfont",
               "音乐由 FluidSynth 与 FluidR3 GM 音色库演奏", heading=("音源", "Sound", "音源")),
        credit("{aya_name}　{yuiko_name}　{shizuka_name}\n飛田所長　クメさん",
               "{aya_name}, {yuiko_name}, {shizuka_name}\nChief Tobita, Mrs Kume",
               "{aya_name}　{yuiko_name}　{shizuka_name}\n飞田所长　久米婆婆",
               heading=("汐見の人びと", "The people of Shiomi", "汐见的人们")),
        credit("{player_full_name}", "{player_full_name}", "{player_full_name}",
               heading=("そして", "And", "还有")),
        credit("遊んでくれて、ありがとう。", "Thank you for playing.", "感谢你的游玩。"),
        {"command": "clear_message"},
        fadeout_bgm(2.0),
        fade_out(2.0),
        wait(1.0),
        {"command": "change_scene", "scene": "title"},
    ]


def build():
    s = festival_start()
    s += [{"command": "if_flags", "conditions": [c_partner(h)], "true_target": "fin_" + h} for h in HEROINES]
    s.append(jump("fin_friends"))
    s += with_aya() + with_yuiko() + with_shizuka() + friend_lines()
    s += lantern() + after_lanterns() + epilogue_stay() + epilogue_leave() + credits()
    return s
