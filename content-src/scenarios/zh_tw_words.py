"""Taiwan vocabulary for the traditional Chinese texts: after OpenCC's s2twp conversion,
each key is replaced by its value in every zh-TW text (longest keys first is not needed as
long as no key contains another).

The replacements run again on every rebuild over the cached texts, so no value may contain
its own key or another key (the result must not change when applied twice).  Where a word
is right in Taiwan only in some places, the key carries the neighbouring characters."""

TW_WORDS = {
    # s2twp picks the computer sense or the wrong character
    "開啟": "打開",            # open a door, a window, a parcel, a letter
    "視窗": "窗戶",            # a house window, not a screen one
    "檔案": "文件",            # paperwork on a desk
    "撥出的": "呼出的",        # breath, not a phone call
    "隻有": "只有",
    "几乎": "幾乎",
    "話太沖": "話太衝",
    "進海里": "進海裡",
    "賬本里": "帳本裡",
    "賬": "帳",                # 帳本, 帳簿, 帳冊, 付帳, 賒帳
    "想象": "想像",
    "計劃": "計畫",
    "不準眨": "不准眨",
    "自制蜂蜜": "自製蜂蜜",
    "念出": "唸出",            # reading aloud
    "念給": "唸給",
    "念了起來": "唸了起來",
    "唸叨": "叨念",
    "扎燈籠": "紮燈籠",
    "粘著": "黏著",
    "眯": "瞇",
    "侄": "姪",
    "肩膀酸": "肩膀痠",
    "太拼": "太拚",
    # particles and greetings
    "哦": "喔",
    "誒": "欸",
    "哎喲": "哎唷",
    "早——上——好": "早——安——",
    "早上好": "早安",
    "晚上好": "晚安",
    # northern speech (-兒, 幹活 and the like)
    "待會兒": "待會",
    "那會兒": "那時候",
    "這兒": "這裡",
    "那兒": "那裡",
    "哪兒": "哪裡",
    "大夥兒": "大家",
    "們倆": "們兩個",
    "港口的活兒": "港口的工作",
    "修復的活兒": "修復的工作",
    "是件大活兒": "是件大工程",
    "會幹木匠活兒": "會做木工",
    "幹活": "做事",
    "幹完": "做完",
    "再幹一年": "再做一年",
    "閨女": "女兒",
    "利索": "俐落",
    "沒法": "沒辦法",
    "扔": "丟",
    "揣在": "放在",
    "攢了": "積了",
    "攥著": "緊握著",
    "撓著頭": "搔著頭",
    "抱著胳膊": "雙手抱胸",
    "焐熱": "搓熱",
    "舒坦": "舒服",
    "掙的錢": "賺的錢",
    "一小勺一小勺": "一小口一小口",
    "挺有意思": "蠻有意思",
    "跑調": "走音",
    "走音跑得": "走音走得",      # 跑調跑得 after the line above
    "拉鉤": "打勾勾",
    "開門紅": "旗開得勝",
    # things and places
    "合同": "合約",
    "社群": "社區",            # the neighbourhood circular board
    "漁協": "漁會",
    "漁業合作社": "漁會",
    "彙報演出": "成果發表會",
    "選拔": "甄選",            # the dance company's audition
    "評委": "評審",
    "煙花": "煙火",
    "俯臥撐": "伏地挺身",
    "寫字板": "板夾",
    "攤主": "攤販",
    "嘉賓": "特別來賓",
    "空調": "冷氣",
    "紅薯": "地瓜",
    "的終端上": "的終端機上",
    "貨籤": "貨物標籤",
    "價籤": "價格標籤",
    "清倉甩賣": "清倉大拍賣",
    "保險櫃": "保險箱",
    "裁紙刀": "拆信刀",
    "用選單擋": "用菜單擋",      # a café menu (OpenCC gives the software word)
    "的模特{": "的模特兒{",
    "的模特嗎": "的模特兒嗎",
    "體檢": "健康檢查",
    "『合格』": "『錄取』",        # the dance company's audition result
    "合、合格了": "錄、錄取了",
    "合格通知": "錄取通知",
    "好合適。超級合適": "好適合你。超級適合",
    "掛號臺": "掛號櫃檯",
    "白大褂": "白袍",
    "膏藥": "貼布",
    "圓珠筆": "原子筆",
    "記號筆": "麥克筆",
    "取暖器": "電暖器",
    "儲物櫃": "置物櫃",
    "小賣部": "販賣部",
    "出租屋": "租屋",
    # quotes inside a spoken line take the inner marks
    "說「請別看」": "說『請別看』",
}
