#!/usr/bin/env python3
"""Writes data/LocalString.json for each language folder (content/en/, content/zh/) from the
table below and the tables of tools/local_strings/*.py (one per screen area, each a TEXTS dict
of the same shape): key -> (English, simplified Chinese). A key given twice is an error. Texts
used as printf formats carry exactly the conversions the code passes, in that order. Run by
hand after editing; outputs are committed.

Usage: gen_local_strings.py [content dir]
"""
import importlib.util
import json
import os
import sys

TEXTS = {
    # collection pieces (their "name" in data/gather_pro_info.plist is the key)
    "Jade Seal": ("Jade Seal", "玉玺"),
    "Bronze Tiger Tally": ("Bronze Tiger Tally", "铜虎符"),
    "Silk Banner": ("Silk Banner", "锦旗"),
    "Iron Token": ("Iron Token", "铁令牌"),
    "River Map": ("River Map", "河图"),
    "Mountain Charm": ("Mountain Charm", "山符"),
    "Golden Bell": ("Golden Bell", "金钟"),
    "Dragon Scroll": ("Dragon Scroll", "龙卷轴"),
    "Phoenix Feather": ("Phoenix Feather", "凤羽"),
    "Thunder Drum": ("Thunder Drum", "雷鼓"),
    "Heaven Stone": ("Heaven Stone", "天石"),
    "Bandit Mask": ("Bandit Mask", "强盗面具"),
    "Rusty Blade": ("Rusty Blade", "锈刀"),
    "Spear Tip": ("Spear Tip", "枪头"),
    "Archer Glove": ("Archer Glove", "弓手护手"),
    "Leather Shield": ("Leather Shield", "皮盾"),
    "Shadow Cloak": ("Shadow Cloak", "暗影斗篷"),
    "War Horn": ("War Horn", "战号"),
    "Ghost Lantern": ("Ghost Lantern", "鬼灯笼"),
    "Stone Axe": ("Stone Axe", "石斧"),
    "Crimson Sash": ("Crimson Sash", "红腰带"),
    "Broken Bow": ("Broken Bow", "断弓"),
    "Eagle Plume": ("Eagle Plume", "鹰羽"),
    "Fire Pot": ("Fire Pot", "火罐"),
    "Boss Helmet": ("Boss Helmet", "首领头盔"),
    "Wind Fan": ("Wind Fan", "风扇"),
    "Poison Vial": ("Poison Vial", "毒瓶"),
    "General Seal": ("General Seal", "将军印"),
    # shared
    "get_honor_alert": ("You got %d honor!", "获得%d荣誉！"),
    "liangshan": ("Liangshan", "梁山"),
    "damingfu": ("Daming", "大名府"),
    "xiangyangcheng": ("Xiangyang", "襄阳城"),
    "weapon": ("Weapon", "武器"),
    "adorn": ("Adornment", "饰品"),
    "armor": ("Armor", "护甲"),
    "horse": ("Horse", "坐骑"),
    "preserve": ("Keep", "保留"),
    "jin_elemental_description": ("Metal: strikes with lightning", "金：雷电攻击"),
    "mu_elemental_description": ("Wood: poisons foes", "木：使敌人中毒"),
    "shui_elemental_description": ("Water: slows foes", "水：使敌人减速"),
    "huo_elemental_description": ("Fire: burns foes", "火：灼烧敌人"),
    "tu_elemental_description": ("Earth: shields allies", "土：保护友军"),
    "attack %d%%": ("attack +%d%%", "攻击+%d%%"),
    "movespeed %d%%": ("move speed +%d%%", "移速+%d%%"),
    "attackspeed %d%%": ("attack speed +%d%%", "攻速+%d%%"),
    "crip %d%%": ("critical +%d%%", "暴击+%d%%"),
    "attackrange %d%%": ("range +%d%%", "射程+%d%%"),
    "hp %d%%": ("health +%d%%", "生命+%d%%"),
    "skillcd d%d%%": ("skill cool-down -%d%%", "技能冷却-%d%%"),
    "attack": ("Attack", "攻击"),
    "movespeed": ("Move speed", "移动速度"),
    "attackspeed": ("Attack speed", "攻击速度"),
    "attackrange": ("Range", "射程"),
    "crit": ("Critical", "暴击"),
    "deadly attack": ("Deadly blow", "致命一击"),
    "ignore defense": ("Pierce", "破甲"),
    "jin": ("Metal", "金"),
    "mu": ("Wood", "木"),
    "shui": ("Water", "水"),
    "huo": ("Fire", "火"),
    "tu": ("Earth", "土"),
    "fixed movespeed": ("Fixed move speed", "固定移速"),
    "fixed wuxing": ("Fixed element", "固定五行"),
    "tower addition attack": ("Tower attack", "箭塔攻击加成"),
    "tower addition attackspeed": ("Tower attack speed", "箭塔攻速加成"),
    "honor": ("Honor", "荣誉"),
    "shop": ("Shop", "商店"),
    "social": ("Social", "社区"),
    "leaderboard": ("Leaderboard", "排行榜"),
    # battle
    "invisiable enemy approaching": ("Invisible enemies approaching!", "隐身敌人来袭！"),
    "flying enemy approaching": ("Flying enemies approaching!", "飞行敌人来袭！"),
    "hero_skill_alert_select_location": ("Tap a place for the skill", "请选择技能释放位置"),
    "hero_skill_alert_select_enemy": ("Tap an enemy for the skill", "请选择技能目标"),
    "tap screen to continue": ("Tap the screen to continue", "点击屏幕继续"),
    "wuxingta": ("Element towers", "五行塔"),
    "fangyuta": ("Defence towers", "防御塔"),
    "yingxiongci_short": ("Hero house", "英雄祠"),
    "max": ("Max", "最高"),
    "qizhi_effect_alert": ("%.0f%% attack, %.0f%% speed", "攻击%.0f%%，攻速%.0f%%"),
    # menu and language
    "language_menu_title": ("Language", "语言"),
    "menu_layer_start": ("Start", "开始游戏"),
    "menu_layer_about": ("About", "关于"),
    "menu_layer_moregame": ("More games", "更多游戏"),
    "language_alert": ("The language changes at the next start", "语言将在下次启动时生效"),
    # world map
    "map_select_layer_alert_lockmap": ("This chapter is locked", "该章节尚未解锁"),
    "map_select_layer_alert_lockcity": ("This city is locked", "该城市尚未解锁"),
    "alert_connect_to_network": ("Please connect to the network", "请连接网络"),
    # battle selection
    "battle_select_alert": ("Win the previous battle first", "请先赢得上一场战斗"),
    "get_pro_alert": ("You got %s!", "获得%s！"),
    "battle_select_info_btn_title_start": ("Fight", "出战"),
    "battle_pop_box_alert": ("Choose a difficulty", "请选择难度"),
    "easy": ("Easy", "简单"),
    "normal": ("Normal", "普通"),
    "hard": ("Hard", "困难"),
    # challenge box
    "yamen_title_liangshan": ("Challenges", "衙门挑战"),
    "yamen_button_title_challenge": ("Challenge", "挑战"),
    "reached": ("Reached", "已达成"),
    "received": ("Received", "已领取"),
    "not reached": ("Not reached", "未达成"),
    "yamen_alert_claimed": ("Reward claimed", "奖励已领取"),
    "yamen_alert_can_not_claim": ("Win the challenge first", "请先赢得挑战"),
    # help book
    "help_layer_title_towers": ("Towers", "防御塔"),
    "help_layer_title_enemys": ("Enemies", "敌人"),
    "help_layer_title_operations": ("How to play", "操作说明"),
    "hp": ("Health", "生命"),
    "defense": ("Defence", "防御"),
    # story dialogue
    "story_dialog_btn_next": ("Next", "继续"),
    "story_dialog_alert_reward_pro": ("You got %s!", "获得%s！"),
    "story_dialog_alert_reward_pro_lv": ("You got %s +%d!", "获得%s +%d！"),
    "story_dialog_alert_not_enough_honor": ("Not enough honor", "荣誉不足"),
    # leaderboard
    "In Loading...": ("Loading...", "加载中……"),
    # hero line-up
    "zhongyitang": ("Hall of heroes", "忠义堂"),
    "Launch Hero": ("Line-up", "出战英雄"),
    "attack hero": ("Attack", "进攻英雄"),
    "defence hero": ("Defence", "防守英雄"),
    "hero_select_layer_alert_attack_hero": ("Choose an attacking hero", "请选择进攻英雄"),
    "hero_select_layer_alert_defence_hero": ("Choose a defending hero", "请选择防守英雄"),
    "property": ("Stats", "属性"),
    "unlock": ("Recruit", "招募"),
    # hero upgrade
    "upgrade": ("Upgrade", "升级"),
    "lv": ("Lv", "等级"),
    "skill lv": ("Skill lv", "技能等级"),
    "biography": ("Biography", "传记"),
    "skill": ("Skill", "技能"),
    "alert_title": ("Notice", "提示"),
    "alert_sure": ("OK", "确定"),
    "alert_cancel": ("Cancel", "取消"),
    "alert_not_enough_honor": ("You need %d honor", "需要%d荣誉"),
    "hero_upgrade_layer_alert_lv_confirm": ("Spend %d honor to level up?", "花费%d荣誉升级？"),
    "hero_upgrade_layer_alert_skill_confirm": ("Spend %d honor on the skill?", "花费%d荣誉升级技能？"),
    # equipment
    "zhuangbeiku": ("Armory", "装备库"),
    "equip_layer_label_hero": ("Hero", "英雄"),
    "equip_layer_label_equip": ("Equipment", "装备"),
    "equip_layer_label_weapon": ("Weapon", "武器"),
    "equip_layer_label_adorn": ("Adornment", "饰品"),
    "equip_layer_label_armor": ("Armor", "护甲"),
    "equip_layer_label_horse": ("Horse", "坐骑"),
    "equip_layer_alert_not_owner": ("Only its owner can wear this", "只有专属英雄可以装备"),
    "equip_layer_alert_select_equip": ("Choose an item", "请选择装备"),
    "equip_layer_alert_store_full": ("The store is full", "仓库已满"),
    # market
    "market_alert_buy_not_enough_storage": ("Not enough room in the store", "仓库空间不足"),
    "market_alert_buy_confirm": ("Spend %d honor on %s?", "花费%d荣誉购买%s？"),
    "market_alert_buy_not_enough_honor": ("You need %d honor", "需要%d荣誉"),
    "market_alert_buy_success": ("You bought %s", "购买了%s"),
    # smith
    "lianwufang": ("Smithy", "练武坊"),
    "smith_compose": ("Compose", "合成"),
    "smith_enhance": ("Enhance", "强化"),
    "smith_sell": ("Sell", "出售"),
    "smith_mer_cost": ("Cost", "花费"),
    "smith_mer_get": ("Gain", "获得"),
    "smith_enhance_mer_cost": ("Cost: %d", "花费：%d"),
    "enhance": ("Enhance", "强化"),
    "max lv": ("Max level", "已满级"),
    "smith_layer_alert_confirm_enhance_pro": ("Spend %d honor to enhance?", "花费%d荣誉强化？"),
    "smith_layer_alert_no_enough_honor": ("Not enough honor", "荣誉不足"),
    "smith_sell_mer_get": ("Gain: %d", "获得：%d"),
    "smith_layer_alert_confirm_sell_pro": ("Sell for %d honor?", "以%d荣誉出售？"),
    "smith_layer_alert_get_pro": ("You got %s!", "获得%s！"),
    # lottery and shop
    "recruit hero": ("Recruit hero", "招募英雄"),
    "random pro": ("Random item", "随机装备"),
    "refresh": ("Refresh", "刷新"),
    "free": ("Free", "免费"),
    "shop_view_alert_comfirm_recruit_hero": ("Spend %d honor to recruit?", "花费%d荣誉招募？"),
    "shop_view_alert_confirm_random_pro": ("Spend %d honor on an item?", "花费%d荣誉抽取装备？"),
    "shop_view_alert_get_pro": ("You got %s!", "获得%s！"),
    "alert_not_enough_storage_of_type": ("No room for %s", "%s仓库已满"),
    "shop_view_alert_hero_upgrade": ("%s grew stronger!", "%s变强了！"),
    "shop_view_alert_hero_maxlv": ("The hero is at the top level", "英雄已满级"),
    "shop_view_alert_hero_recruit_success": ("%s joined you!", "%s加入了队伍！"),
    "watch video get free honor": ("Watch a video for free honor", "观看视频获得免费荣誉"),
    # achievements
    "achivement_layer_title": ("Achievements", "成就"),
    "achivement_layer_btn_achive": ("Achievements", "成就"),
    "achivement_layer_btn_gather": ("Collections", "收集"),
    "achivement_layer_btn_change": ("Exchange", "兑换"),
    "achivement_layer_title_reward_honor": ("Reward: %d honor", "奖励：%d荣誉"),
    "achivement_layer_title_reward_hero": ("Reward: %s", "奖励：%s"),
    "achivement_layer_title_reward_pro": ("Reward: %s", "奖励：%s"),
    "achivement_layer_title_reward_proWithLv": ("Reward: %s +%d", "奖励：%s +%d"),
    "get_hero_alert": ("%s joined you!", "%s加入了队伍！"),
    # daily reward
    "Daily Reward": ("Daily reward", "每日奖励"),
    "第一天": ("Day 1", "第一天"),
    "第二天": ("Day 2", "第二天"),
    "第三天": ("Day 3", "第三天"),
    "第四天": ("Day 4", "第四天"),
    "第五天": ("Day 5", "第五天"),
    "第六天": ("Day 6", "第六天"),
    "第七天": ("Day 7", "第七天"),
}

# Item names: the item table's "name" of every kind.
ITEM_KINDS = 64
EN_ITEM = {0: "Sword", 1: "Charm", 2: "Mail", 3: "Steed"}
ZH_ITEM = {0: "剑", 1: "佩饰", 2: "甲", 3: "马"}
EN_GRADE = ["Iron", "Bronze", "Silver", "Gold", "Jade"]
ZH_GRADE = ["铁", "铜", "银", "金", "玉"]


def item_grade_type():
    # Mirrors tools/gen_data_tables.py item_plan().
    kinds = [(g, i % 4) for g in range(3) for i in range(8)] + [(4, 0), (4, 2)]
    kinds += [(3, t) for t in [0, 1, 2, 3] * 3 + [0, 1]]
    kinds += [(4, i % 4) for i in range(24)]
    return kinds


def area_tables():
    """(file name, TEXTS) of every tools/local_strings/*.py, in name order."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "local_strings")
    tables = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".py") and not name.startswith("_"):
            spec = importlib.util.spec_from_file_location("local_strings_" + name[:-3], os.path.join(folder, name))
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
            tables.append((name, module.TEXTS))
    return tables


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    en, zh = {}, {}
    for origin, table in [("gen_local_strings.py", TEXTS)] + area_tables():
        for key, (e, z) in table.items():
            if key in en:
                sys.stderr.write("gen_local_strings: key %r given twice (again in %s)\n" % (key, origin))
                return 1
            en[key], zh[key] = e, z
    for tag, (g, t) in enumerate(item_grade_type()):
        en[f"pro_{tag}"] = f"{EN_GRADE[g]} {EN_ITEM[t]} {tag}"
        zh[f"pro_{tag}"] = f"{ZH_GRADE[g]}{ZH_ITEM[t]}{tag}"
    for lang, table in (("en", en), ("zh", zh)):
        folder = os.path.join(root, lang, "data")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "LocalString.json"), "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
