"""Event pictures: the animation scenes that close on a picture of their moment.

EVENT_PICTURES maps a scene's label to (picture, lines) or (picture, lines, flag, other picture):
the scene's closing lines show over the picture, then its lines (narration of what the picture
holds). With a flag, the other picture shows when the flag is not set (the story drew the moment
two ways). The recall gallery replays the scene, so the picture is seen again there.
"""

from vlib import N

EVENT_PICTURES = {
    # ---------------------------------------------------------------- Aya
    "aya_festival_dance": ("ev_aya_festival_dance", [
        N("提灯の明かりの中で、リボンが最後の輪をえがいた。太鼓の音が、まだ砂の上に残っている。",
          "In the lantern light, the ribbon drew its last loop. The beat of the drum still hung over the sand.",
          "灯笼的光里，丝带画出了最后一个圈。鼓声还在沙滩上回荡。"),
        N("いちばん前の席から見上げた{aya_name}は、十年ぶんの笑顔で笑っていた。",
          "From the front row, I looked up at {aya_name}. She was smiling ten years' worth of smiles.",
          "从最前排抬头望去，{aya_name}笑得像是把十年的笑容都补了回来。"),
    ]),
    "aya_setback": ("ev_aya_setback", [
        N("午後の光が斜めに差しこむ鏡の中で、もうひとりの{aya_name}が、ひざを抱えてうつむいていた。",
          "In the mirror, in the slanting afternoon light, another {aya_name} sat hugging her knees, looking down.",
          "午后阳光斜照的镜子里，另一个{aya_name}抱着膝盖，低着头。"),
        N("入口に立ったまま、声をかけることも、帰ることもできなかった。",
          "I stood in the doorway, unable to call out to her and unable to leave.",
          "我站在门口，既没法开口叫她，也没法转身离开。"),
    ]),
    "aya_confession": ("ev_aya_confession", [
        N("回りきった{aya_name}の白い息が、提灯の明かりにほどけていく。砂の上には、足あとの輪がいくつも重なっていた。",
          "Her white breath unravelled in the lantern light. On the sand, the rings of her footprints lay one over another.",
          "转完最后一圈的{aya_name}呼出的白气，在灯笼的光里慢慢散开。沙滩上，一圈圈脚印层层叠叠。"),
        N("こちらを見て、{aya_name}が少し照れたように笑った。",
          "She looked my way and smiled, a little shyly.",
          "{aya_name}看向我，有点害羞地笑了。"),
    ]),
    "aya_end_romance": ("ev_aya_end_romance", [
        N("掲示板の合格通知の横で、ラジオが同じ曲をくり返している。つないだ手は、最後のターンのあとも離れなかった。",
          "Beside the acceptance letter on the board, the radio played the same song over again. Our hands stayed joined, even after the last turn.",
          "布告栏上的合格通知旁，收音机一遍遍放着同一首曲子。最后一个转身之后，牵着的手也没有松开。"),
        N("窓の向こうで、海がきらきら光っていた。",
          "Beyond the windows, the sea was glittering.",
          "窗外，大海波光粼粼。"),
    ]),
    "aya_end_friend": ("ev_aya_end_friend", [
        N("「いち、に、さん、し！」{aya_name}の声に合わせて、小さな手がいっせいに上がる。……ひとりだけ、大きな手がまじっていた。",
          "\u201cOne, two, three, four!\u201d At {aya_name}'s call, small hands shot up all together. ...Along with one hand that was rather bigger.",
          "\u201c一、二、三、四！\u201d随着{aya_name}的口令，小手一齐举了起来。……其中混着一只大手。"),
        N("マットの前に並んだ小さな靴も、なんだか楽しそうに見えた。",
          "Even the row of small shoes by the mats seemed to be having fun.",
          "就连垫子前那排小鞋子，看起来也很开心。"),
    ]),
    # ---------------------------------------------------------------- Yuiko
    "yuiko_glasses": ("ev_yuiko_glasses", [
        N("テーブルの上で、はずした眼鏡が灯りを映していた。スケッチブックには、にじんだ光の輪がひとつ、またひとつと増えていく。",
          "Her glasses lay on the table, catching the lamplight. In the sketchbook, one soft ring of light after another was taking shape.",
          "摘下的眼镜放在桌上，映着灯光。素描本上，晕开的光圈一个接一个地多了起来。"),
    ]),
    "yuiko_confession": ("ev_yuiko_confession", [
        N("鳥居の下で、{yuiko_name}さんの白い息がふるえていた。ひらかれたページのどこにも、同じ人が描かれている。",
          "Under the torii, {yuiko_name}'s breath trembled white in the cold. On every page she held open, the same person had been drawn.",
          "鸟居下，{yuiko_name}呼出的白气微微发颤。她摊开的每一页上，画的都是同一个人。"),
    ]),
    "yuiko_end_romance": ("ev_yuiko_end_romance", [
        N("{yuiko_name}さんは色鉛筆をにぎったまま、絵本をこちらへ向けた。机の上で、二人の手がふれそうだった。",
          "Still holding her pencil, {yuiko_name} turned the book round for me to see. On the desk, our hands were nearly touching.",
          "{yuiko_name}还握着彩色铅笔，就把绘本转过来给我看。桌面上，我们的手几乎要碰到一起。"),
        N("窓の外の梅が、ひとつ、またひとつと、ほころびはじめていた。",
          "Outside the window, the plum blossom was opening, one flower at a time.",
          "窗外的梅花，一朵接一朵地开了。"),
    ], "yuiko_in_picture", "ev_yuiko_end_romance_window"),
    "yuiko_end_friend": ("ev_yuiko_end_friend", [
        N("差し出された絵のすみで、いつものカモメが笑っていた。窓の外では、梅がもう、ほころびはじめている。",
          "In the corner of the drawing she held out, the usual gull seemed to be smiling. Outside the window, the plum blossom was already opening.",
          "她递过来的画的一角，那只熟悉的海鸥像是在笑。窗外的梅花已经开了。"),
        N("{yuiko_name}さんは、両手で絵を差し出したまま、少しだけ照れくさそうに笑った。",
          "{yuiko_name} held the picture out in both hands and smiled, a little embarrassed.",
          "{yuiko_name}双手递着画，有点不好意思地笑了。"),
    ]),
    # ---------------------------------------------------------------- Shizuka
    "shizuka_umbrella": ("ev_shizuka_umbrella", [
        N("傘は、少しだけこちらに傾いていた。{shizuka_name}さんの向こうの肩が、雨に濡れていた。",
          "The umbrella was tilted a little towards me. Her far shoulder was wet with rain.",
          "伞微微向我这边倾斜。{shizuka_name}外侧的肩膀被雨打湿了。"),
        N("坂の下で、港の灯りが雨ににじんでいた。",
          "Down the hill, the harbour lights blurred in the rain.",
          "坡下，港口的灯光在雨中晕开。"),
    ]),
    "shizuka_setback": ("ev_shizuka_setback", [
        N("綴じ糸の垂れた本を胸に、{shizuka_name}さんは岬の灯台を見つめていた。",
          "With the book held to her chest, its loose thread hanging, {shizuka_name} kept her eyes on the lighthouse on the point.",
          "{shizuka_name}把垂着线头的书抱在胸前，一直望着岬角的灯塔。"),
        N("光がまた一度、夕暮れの海をわたっていった。",
          "Once more, the beam crossed the evening sea.",
          "光束又一次掠过了黄昏的海面。"),
    ]),
    "shizuka_confession": ("ev_shizuka_confession", [
        N("灯台の光が、{shizuka_name}さんの指先のガラスを通りぬけて、小さな波を青く灯した。",
          "The beam passed through the glass at her fingertips and lit the little wave blue.",
          "灯塔的光穿过{shizuka_name}指尖的玻璃，把那道小小的波浪点亮成蓝色。"),
        N("もう片方の腕には、青い下巻がしっかりと抱かれていた。",
          "In her other arm she held the blue second volume close.",
          "她的另一只手臂里，紧紧抱着那本蓝色的下册。"),
    ]),
    "shizuka_end_romance": ("ev_shizuka_end_romance", [
        N("波の封蝋が、ぱきりと小さく鳴った。本のむこうで、{shizuka_name}さんの目が泳いだ。",
          "The wave seal gave with a tiny snap. Above the book, {shizuka_name}'s eyes darted away.",
          "波浪封蜡轻轻\u201c啪\u201d地一声裂开了。书的后面，{shizuka_name}的目光躲闪开去。"),
        N("同じ町の人にあてた、はじめての手紙だった。",
          "It was her first ever letter to someone in the same town.",
          "这是她第一次写给同一个镇上的人的信。"),
    ]),
    "shizuka_end_friend": ("ev_shizuka_end_friend", [
        N("貸出証一番。借りる人の欄には、ていねいな字でわたしの名前。返す日の欄だけが、白いままだった。",
          "Borrower's card No. 1. My name, in her careful hand, on the borrower's line. Only the due-date box was left blank.",
          "一号借书证。借书人一栏里，是她工整写下的我的名字。只有归还日期那一栏，还空着。"),
        N("カウンターの上で、お茶がふたつ湯気を立てていた。",
          "Two cups of tea steamed on the counter.",
          "柜台上，两杯茶冒着热气。"),
    ]),
    # ---------------------------------------------------------------- the year's end
    "year_end": ("ev_year_end", [
        N("桟橋に並んだ人たちの背中の向こうで、灯籠の列が、港の口へとゆっくりほどけていく。",
          "Beyond the row of backs along the pier, the line of lanterns slowly unravelled towards the harbour mouth.",
          "在码头上并排站着的人们的背影那头，灯笼的队列慢慢散开，漂向港口。"),
        N("小さな子が、水に放したばかりの灯籠に、まだ手をのばしていた。",
          "A small child was still reaching after the lantern they had just let go on the water.",
          "一个小孩还朝着刚放到水上的灯笼伸着手。"),
    ]),
}
