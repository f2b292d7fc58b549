"""Texts of the campaign screens: the world map's chapter and hidden-battle names, the battle
titles and descriptions of the battle selection and the difficulty box, and the intro
storyboard's pages. key -> (English, simplified Chinese)."""

# ---- world map, battle selection, difficulty box, storyboard ----------------------------------

CHAPTERS = [
    ("Reed Marsh", "芦苇荡"),
    ("Willow Ford", "柳树渡"),
    ("Black Pine Ridge", "黑松岭"),
    ("Stone Gate Pass", "石门关"),
    ("Daming Road", "大名官道"),
    ("Lotus Lake", "莲花湖"),
    ("Red Cliff Camp", "赤崖营"),
    ("Iron Bridge", "铁索桥"),
    ("Xiangyang Plain", "襄阳平原"),
    ("Northern Fort", "北方要塞"),
    ("Dragon Valley", "卧龙谷"),
]

BATTLES = [
    ("Scouts", "探子"),
    ("Ambush", "伏击"),
    ("Supply Raid", "劫粮"),
    ("Night March", "夜行"),
    ("The Warlord", "敌将"),
]

STORYBOARD = [
    ("Long ago, the realm fell into the hands of greedy officials.",
     "很久以前，天下落入贪官污吏之手。"),
    ("Farmers lost their fields, and soldiers lost their pay.",
     "百姓失去了田地，士兵领不到军饷。"),
    ("In the marshes of Liangshan, brave outlaws gathered.",
     "梁山泊的水泊之中，好汉们聚集起来。"),
    ("They swore to defend the weak and stand together.",
     "他们立誓扶弱济困，同生共死。"),
    ("But the court sent an army to crush the mountain.",
     "然而朝廷派出大军，要踏平梁山。"),
    ("The heroes raised their banners and readied their towers.",
     "好汉们竖起大旗，筑起了箭塔。"),
    ("Now their chief waits for you at Liangshan.",
     "如今寨主正在梁山等你。"),
]

TEXTS = {
    "hidden_0": ("Hidden Cave", "隐秘山洞"),
    "hidden_1": ("Old Shrine", "古庙"),
}
for _m, (_en, _zh) in enumerate(CHAPTERS):
    TEXTS["chapter_%d" % _m] = (_en, _zh)
    TEXTS["battleTitle%d" % _m] = ("Chapter %d: %s" % (_m + 1, _en), "第%d章：%s" % (_m + 1, _zh))
    TEXTS["battleDescription%d" % _m] = (
        "Enemy bands hold %s. Win its five battles to open the road ahead." % _en,
        "敌军占据了%s。赢下这里的五场战斗，打通前方的道路。" % _zh)
    for _b, (_ben, _bzh) in enumerate(BATTLES):
        TEXTS["battleTitle%d_%d" % (_m, _b)] = ("%s - %s" % (_en, _ben), "%s·%s" % (_zh, _bzh))
        TEXTS["battleDescription%d_%d" % (_m, _b)] = (
            "Battle %d of %s: %s." % (_b + 1, _en, _ben.lower()),
            "%s第%d战：%s。" % (_zh, _b + 1, _bzh))
for _p, (_en, _zh) in enumerate(STORYBOARD):
    TEXTS["start_animation_dialog_%d" % _p] = (_en, _zh)

# ---- city screens: challenge box, help book, stories ----------------------------------------

CHALLENGES = [
    [("Bandit Fort", "山寨"), ("River Crossing", "渡口"), ("Tiger Hill", "景阳冈")],
    [("Prison Break", "劫狱"), ("Market Riot", "闹市"), ("Lantern Night", "元宵夜")],
    [("City Walls", "城墙"), ("Han River", "汉水"), ("Last Stand", "死守")],
]
for _c, _maps in enumerate(CHALLENGES):
    for _t, (_en, _zh) in enumerate(_maps):
        TEXTS["cmap_%d_%d" % (_c, _t)] = (_en, _zh)
        TEXTS["cmap_%d_%d_info" % (_c, _t)] = (
            "Challenge %d of this city: hold %s against waves of the court's troops." % (_t + 1, _en),
            "本城第%d个挑战：在%s抵挡朝廷大军的进攻。" % (_t + 1, _zh))

HELP_TOWERS = [
    ("Arrow Tower", "箭塔", "Quick arrows at anything in range.", "射速快，攻击范围内的一切敌人。"),
    ("Thunder Tower", "雷塔", "Metal: lightning that jumps between foes.", "金：闪电在敌人之间跳跃。"),
    ("Frost Tower", "冰塔", "Water: slows and freezes the enemy.", "水：使敌人减速并冻结。"),
    ("Stone Tower", "石塔", "Earth: shells that hit a whole group.", "土：炮弹砸中一群敌人。"),
    ("Fire Ring", "火环", "Fire: burns everything close by.", "火：灼烧附近的一切。"),
    ("Banner Tower", "旗塔", "Raises nearby towers and shows hidden foes.", "增强附近的塔，并显出隐身敌人。"),
    ("Poison Tower", "毒塔", "Wood: poison that keeps on hurting.", "木：持续伤害的毒。"),
    ("Crossbow Tower", "弩塔", "Long range bolts that pierce armour.", "远程弩箭，可以破甲。"),
    ("Hero House", "英雄祠", "Houses a hero who defends the road.", "供奉一位守卫道路的英雄。"),
]
HELP_ENEMIES = [
    "Bandit", "Spearman", "Runner", "Shieldbearer", "Swordsman", "Horseman", "Armoured Guard", "Shadow",
    "Archer", "Heavy Soldier", "Scout Rider", "Iron Giant", "Officer", "War Elephant", "Kite Rider",
    "General", "Warlord",
]
HELP_ENEMIES_ZH = [
    "山贼", "枪兵", "快腿", "盾兵", "刀兵", "骑兵", "铁甲卫", "影子", "弓手", "重兵", "斥候", "铁巨人",
    "军官", "战象", "风筝骑", "将军", "敌酋",
]
for _i, (_en, _zh, _ien, _izh) in enumerate(HELP_TOWERS):
    TEXTS["help_tower_%d" % _i] = (_en, _zh)
    TEXTS["help_tower_%d_intro" % _i] = (_ien, _izh)
for _i, (_en, _zh) in enumerate(zip(HELP_ENEMIES, HELP_ENEMIES_ZH)):
    TEXTS["help_enemy_%d" % _i] = (_en, _zh)
    _extra = " It cannot be seen without a banner tower." if _i == 7 else (
        " It flies over the road." if _i == 14 else "")
    _extra_zh = "没有旗塔就看不见它。" if _i == 7 else ("它从道路上空飞过。" if _i == 14 else "")
    TEXTS["help_enemy_%d_intro" % _i] = (
        "The %s marches on the castle.%s" % (_en.lower(), _extra), "%s向城堡进军。%s" % (_zh, _extra_zh))

# Speakers of the stories that are no hero.
TEXTS.update({
    "daming_guard": ("Gate guard", "守门卫兵"),
    "house_smith": ("Old smith", "老铁匠"),
})
TEXTS["enemy_general"] = ("Enemy general", "敌军将领")
