#!/usr/bin/env python3
"""Writes the placeholder art of the content pack into a staged `default` folder.

- image/<sheet>.plist + image/<sheet>.png for every sheet of the 32 sheet groups: each frame
  the screens look up, with a fixed size where layouts depend on it, as a tile in the name's
  colour with a darker border and a short label (LABELS, else the name's last word); frames of
  a two-sheet group are split between its sheets.
- particle/<name>.plist + particle/particle_dot.png for the battle particle files.
- image/gather/gather_<id>.png for every collection piece of data/gather_pro_info.plist.

Usage: gen_placeholder_art.py <staged default folder>
"""
import os
import plistlib
import sys

import qxart


def rng(stem, a, b):
    return ["%s%d" % (stem, i) for i in range(a, b + 1)]


# Group id -> (sheets, frame names without ".png").
GROUPS = {
    0: (["pb_images-0", "pb_images-1"],
        ["pb_flag_attack", "pb_flag_attack_far", "pb_flag_movespeed", "pb_flag_attackspeed", "pb_flag_attackrange",
         "pb_flag_crip", "pb_flag_deadlyattack", "pb_flag_ignoredefence", "pb_flag_jin", "pb_flag_mu", "pb_flag_shui",
         "pb_flag_huo", "pb_flag_tu", "pb_flag_mer", "pb_title_bg", "pb_titleBg_1", "pb_titleBg", "pb_helpBtn",
         "pb_btn_back", "pb_LianShanBtn", "pb_shopBtn", "pb_ktBtn", "pb_rankBtn", "pb_btn_0", "pb_btn_0_s", "pb_btn_1",
         "pb_btn_load", "pb_btn_load_dis", "pb_btn_unload", "pb_btn_unload_dis", "pb_close", "pb_popup_box_mask",
         "pb_pageNum_bg", "pb_pageNum_sel", "pb_proBg", "pb_proBg_s"] + rng("pb_proBg_", 0, 4) +
        ["pb_proBg_mask", "pb_score_c", "pb_score_b", "pb_score_a", "pb_score_s", "pb_logo", "pb_weixin"] +
        rng("proview_label_", 0, 4) + ["finger0", "finger1", "fire", "viewBg", "ml_light", "hs_lock", "ms_cityBtn"]),
    1: (["alert_images"], ["alertBg", "alertBtn"]),
    2: (["ml_images-0", "ml_images-1"],
        ["cloud0", "cloud1", "ml_herosBg", "ml_heros", "ml_startBtn", "ml_startBtn_mask", "ml_about", "ml_moreBtn",
         "ml_start_s_add", "ml_btn_s_add", "ml_btn_mask"]),
    3: (["mapselect_images"],
        ["ms_dian", "ms_battle_enter", "ms_battle_enter_gray", "ms_enter_shine", "ms_city_enter",
         "ms_city_enter_gray"] + rng("ms_way_segment", 0, 9)),
    4: (["ds_images"], ["bs_easy", "bs_normal", "bs_hard", "bs_difBtnBg", "bs_difBtnBg_s", "bs_difSelFlag"]),
    5: (["bs_images"], rng("bs_qizhi", 0, 4) + ["bs_fightFlag"] + rng("bs_box", 0, 5) +
        ["bs_guang0", "bs_guang1", "smith_back"]),
    6: (["lb_images-0", "lb_images-1"], ["lb_userhead_default", "lb_bg", "lb_tab", "lb_tab_s", "lb_cell_bg",
                                         "lb_rank_flag", "lb_login"]),
    7: (["city_Images"], ["city_titleBg", "city_dialogBg"] + rng("pigeon", 0, 2)),
    8: (["hs_images-0", "hs_images-1"],
        ["hs_rightUnitBg", "hs_rightUnitBg_s", "hs_testHero", "hs_fightFlag", "hs_fightAttackFlag",
         "hs_fightDefenseFlag", "hs_bg0", "hs_leftMask0", "hs_leftMask1", "hs_typeBtn", "hs_typeBtn_s",
         "hs_attackFlag", "hs_defenseFlag", "hs_rightMask"]),
    9: (["hu_images-0", "hu_images-1"], ["hu_testHero", "hu_bg", "hu_alert_bg"]),
    10: (["smith_images-0", "smith_images-1"],
         ["smith_enhanceBg", "smith_composeBg", "smith_sell_bg", "smith_showBtn0_s", "smith_showBtn1_s"] +
         rng("smith_enhance_effect", 0, 3)),
    11: (["shop_images", "shop_images-1"],
         ["shop_mask", "shop_typeBtn", "shop_typeBtn_selected", "shop_unit_free_video", "shop_raffle_hero_bg",
          "shop_raffle_pro_bg", "shop_raffle_hero_wenhao", "shop_raffle_pro_box"] + rng("raffle_box_", 0, 7)),
    12: (["proview_images-0", "proview_images-1"], []),
    13: (["prochange_images"], ["changeUnitBg"]),
    14: (["equip_images"],
         ["equip_bg0", "equip_bg1", "equip_mask0", "equip_mask1", "equip_weapon", "equip_horse", "equip_armor",
          "equip_adorn", "loadEquip_dis"]),
    15: (["ym_images", "ym_images-1"],
         ["ym_bg", "ym_mask", "ym_map_stencil", "ym_crossFlag", "ym_box", "ym_arrowFlag"]),
    16: (["archive_images-0", "archive_images-1"],
         ["archive_unit_flag", "archive_mer", "archive_zhongpin", "archive_shangpin", "archive_xianpin",
          "archive_unit_bg", "archive_gather_bg", "archive_flag_get", "archive_list_bg", "archive_btn_dis"]),
    17: (["hud_images-0", "hud_images-1"],
         ["hud_btn_back", "hud_btn_pause", "hud_btn_go_on", "hud_btn_progress", "hud_btn_progressx1",
          "hud_btn_progressx2", "hud_btn_control", "hud_army_btn", "hud_army_mask", "hud_coin", "hud_wave", "hud_hp",
          "hud_honor", "hud_bg", "hud_enemy_hide_flag", "hud_enemy_fly_flag", "hud_hero_house", "hud_sell_btn",
          "hud_upgrade_Btn"] + rng("towerplace", 0, 5) +
         ["towerItem", "towerItem_s", "dataBox", "attackRange", "hud_tower_jin", "hud_tower_mu", "hud_tower_shui",
          "hud_tower_huo", "hud_tower_tu", "extern_state_qizhi", "count-1", "count-2", "count-3", "enterFlag",
          "exitFlag", "teleportFlag", "way_arrow", "skillMask"] + rng("headRound", 0, 11) +
         ["godSkillButton", "godSkillButton_s", "godTimeShow", "godTimeSet", "godComing", "godArmsFace",
          "godArmsFace_s", "health-o", "health-i", "pause_sliderPower", "pause_music", "pause_voice",
          "pause_sliderBg"]),
    18: (["gv_images-0", "gv_images-1"],
         ["gv_hero_bg", "gv_hero_mask", "gv_hero_star"] + rng("gv_reward_box_", 0, 8) + ["gv_bg", "gv_proBg"]),
    19: (["gf_images-0", "gf_images-1"], []),
    20: (["tutorial_images"], ["tutorial_dialog_bg", "tutorial_dialog_arror"]),
    21: (["hl_images"], ["hl_elementBg", "hl_typeBtn", "hl_typeBtn_s", "hl_pageBg", "hl_pageSel", "hl_cost",
                         "gameTitleImg"] + rng("tower_front_", 0, 8)),
    22: (["smith_help"], rng("smith_enhance_help", 0, 3) + ["smith_compose_help0", "smith_compose_help2",
                                                             "smith_compose_help3"]),
    23: (["equip_help"], rng("equip_help", 0, 4)),
    24: (["hs_help"], rng("hs_help", 0, 2)),
    25: (["archivement_help"], rng("al_archive_help", 0, 2) + rng("al_collect_help", 0, 2)),
    26: (["heroFrontImages"], rng("front_", 0, 25)),
    27: (["heroImage"], rng("hero_", 0, 26)),
    28: (["headShow"], rng("head_", 0, 26) + ["headBg", "headBg_s"]),
    29: (["hero_skill_btn"], rng("skill_", 0, 25)),
    30: (["enemys_front_image"], rng("enemy_front_", 0, 16)),
    31: (["language_images"], ["lang_btn_menu", "lang_btn_select"]),
}

# The reward box's lock plate and padlock (victory screen).
GROUPS[18][1].extend(["gv_box_lock", "gv_lock"])

# Sizes that layouts, hit boxes or content rules depend on; every other frame is 64 x 64.
SIZES = {
    "finger0": (60, 80), "finger1": (60, 80), "alertBtn": (171, 69), "alertBg": (480, 330),
    "changeUnitBg": (260, 170), "tutorial_dialog_bg": (420, 170), "gv_bg": (700, 300),
    "hl_elementBg": (300, 450), "shop_mask": (760, 540), "shop_raffle_hero_bg": (203, 213),
    "shop_raffle_pro_bg": (203, 213), "headBg": (80, 80), "headBg_s": (80, 80), "towerplace0": (90, 60),
    "pb_title_bg": (200, 48), "pb_titleBg_1": (40, 30), "pb_titleBg": (110, 44), "viewBg": (640, 400),
    "ms_cityBtn": (160, 50), "ym_map_stencil": (300, 200), "city_titleBg": (120, 40), "city_dialogBg": (300, 115),
    "bs_difBtnBg": (180, 60), "bs_difBtnBg_s": (180, 60), "attackRange": (200, 120), "health-o": (40, 6),
    "health-i": (38, 4), "ml_light": (200, 200), "hud_bg": (160, 44), "ym_bg": (390, 228),
    "equip_bg0": (91, 92), "equip_bg1": (91, 92), "equip_adorn": (91, 92), "equip_horse": (91, 92),
    "equip_armor": (91, 92), "equip_weapon": (91, 92), "pb_popup_box_mask": (640, 420),
    "pb_btn_0": (140, 52), "pb_btn_1": (120, 46),
    "lb_userhead_default": (56, 56), "lb_bg": (720, 440), "lb_tab": (160, 52), "lb_tab_s": (160, 52),
    "lb_cell_bg": (563, 76), "lb_rank_flag": (52, 52), "lb_login": (220, 60),
    "pigeon0": (36, 26), "pigeon1": (36, 22), "pigeon2": (36, 18),
    "hl_typeBtn": (210, 60), "hl_typeBtn_s": (210, 60), "hl_pageBg": (18, 18), "hl_pageSel": (18, 18),
    "hl_cost": (32, 32), "gameTitleImg": (400, 120),
    "enterFlag": (48, 64), "exitFlag": (48, 64), "teleportFlag": (48, 64), "way_arrow": (28, 28),
    "count-1": (120, 160), "count-2": (120, 160), "count-3": (120, 160),
}
# Campaign screens: the main menu's plates and clouds, the world map's chapter, gate and road
# frames, the battle selection's flags, chest and glow, the difficulty emblems.
SIZES.update({
    "pb_logo": (240, 110), "cloud0": (300, 120), "cloud1": (260, 110), "ml_herosBg": (640, 480),
    "ml_heros": (480, 340), "ml_startBtn": (312, 330), "ml_startBtn_mask": (280, 120), "ml_about": (290, 153),
    "ml_moreBtn": (296, 213), "ml_start_s_add": (280, 120), "ml_btn_s_add": (260, 90), "ml_btn_mask": (260, 90),
    "lang_btn_menu": (180, 64), "lang_btn_select": (40, 40),
    "ms_dian": (24, 14), "ms_battle_enter": (72, 84), "ms_battle_enter_gray": (72, 84), "ms_enter_shine": (110, 110),
    "ms_city_enter": (110, 96), "ms_city_enter_gray": (110, 96),
    "bs_easy": (60, 60), "bs_normal": (60, 60), "bs_hard": (60, 60), "bs_difSelFlag": (40, 40),
    "bs_fightFlag": (80, 100), "bs_guang0": (130, 130), "bs_guang1": (40, 150), "smith_back": (110, 64),
})
for _name in rng("ms_way_segment", 0, 9):
    SIZES[_name] = (200, 28)
for _name in rng("bs_qizhi", 0, 4):
    SIZES[_name] = (64, 90)
for _name in rng("bs_box", 0, 5):
    SIZES[_name] = (96, 80)
# Battle flow screens: the button plate's pressed state, the victory grades and share icon, the
# pause box's slider track, its frame and its thumbs.
SIZES.update({
    "pb_btn_0_s": (140, 52), "pb_score_c": (110, 110), "pb_score_b": (110, 110), "pb_score_a": (110, 110),
    "pb_score_s": (110, 110), "pb_weixin": (40, 40), "pause_sliderPower": (232, 18), "pause_sliderBg": (250, 34),
    "pause_music": (50, 70), "pause_voice": (50, 70),
})
for _name in ["pb_proBg", "pb_proBg_s", "pb_proBg_mask"] + rng("pb_proBg_", 0, 4):
    SIZES[_name] = (74, 74)
for _name in [n for n in GROUPS[0][1] if n.startswith("pb_flag_")]:
    SIZES[_name] = (32, 32)
for _name in rng("hero_", 0, 26):
    SIZES[_name] = (160, 200)
for _name in rng("front_", 0, 25):
    SIZES[_name] = (160, 220)
for _name in rng("head_", 0, 26):
    SIZES[_name] = (70, 70)
for _name in rng("enemy_front_", 0, 16) + rng("tower_front_", 0, 8):
    SIZES[_name] = (120, 150)

SHEET_WIDTH = 1024

# The battle's particle files and whether each one loops (duration -1) or runs once.
PARTICLES = [
    ("frozeEnd", False), ("froze", True), ("enemyHurt", False), ("giftFollow", True), ("door", False),
    ("teleportPartical", False), ("breathe1", False), ("breathe", False), ("blast", False), ("gold", False),
    ("building-smoke-small", True), ("building-smoke-big", True), ("building-smoke-final", False),
    ("building-coin-drop", False), ("die", False), ("life-loss", False), ("attack-buff", False),
    ("speed-buff", False), ("boss-die", False), ("tower-build", False), ("enemy-die", False),
    ("enemy-exit", False), ("enemy-enter", False), ("hero-teleport", False), ("enemy-poison", False),
    ("enemy-fire", False), ("buff-pickup", False), ("freeze-splash", False), ("hero-attack-1", False),
    ("hero-attack-2", False), ("hero-attack-3", False), ("coin-gain", False),
]


# Labels where the frame's short name would not say what it is (default: qxart.short_label).
LABELS = {
    # Plates and backdrops that carry a text or a picture of their own.
    "pb_btn_0": "", "pb_btn_1": "", "pb_title_bg": "", "pb_titleBg": "", "pb_titleBg_1": "", "viewBg": "",
    "pb_btn_load_dis": "LOAD X", "pb_btn_unload_dis": "UNLOAD X",
    # Stat icons, small enough that the default label would be cut.
    "pb_flag_attack": "ATK", "pb_flag_attack_far": "FAR", "pb_flag_movespeed": "MOV", "pb_flag_attackspeed": "SPD",
    "pb_flag_attackrange": "RNG", "pb_flag_crip": "CRIT", "pb_flag_deadlyattack": "KILL",
    "pb_flag_ignoredefence": "PIER", "pb_flag_mer": "HON",
    # Leaderboard plates under texts of their own.
    "lb_bg": "LEADERBOARD", "lb_tab": "", "lb_tab_s": "", "lb_cell_bg": "", "lb_rank_flag": "", "lb_login": "",
    "lb_userhead_default": "HEAD",
    # City plates, bubble, glow and pigeons under texts or too small for a label.
    "city_titleBg": "", "city_dialogBg": "", "fire": "", "pigeon0": "", "pigeon1": "", "pigeon2": "",
    # Route marks on the battle map; the route arrow points down before it is turned.
    "enterFlag": "IN", "exitFlag": "OUT", "teleportFlag": "TP", "way_arrow": "V",
    # The count-down digits.
    "count-1": "1", "count-2": "2", "count-3": "3",
    # Campaign screens: plates with their own captions, glows and masks without one.
    "ml_startBtn": "", "ml_about": "", "ml_moreBtn": "", "ml_herosBg": "HEROES BG",
    "ml_heros": "HERO GROUP", "ml_start_s_add": "", "ml_btn_s_add": "", "ml_startBtn_mask": "", "ml_btn_mask": "",
    "cloud0": "CLOUD 0", "cloud1": "CLOUD 1", "lang_btn_menu": "", "pb_logo": "QX LOGO",
    "ms_battle_enter": "CHAPTER", "ms_battle_enter_gray": "LOCKED", "ms_city_enter": "CITY",
    "ms_city_enter_gray": "CLOSED", "ms_enter_shine": "", "ms_dian": "",
    "bs_fightFlag": "FIGHT", "bs_easy": "EASY", "bs_normal": "NORM", "bs_hard": "HARD", "bs_difBtnBg": "",
    "bs_difBtnBg_s": "", "bs_difSelFlag": "SEL", "bs_guang0": "", "bs_guang1": "", "smith_back": "BACK",
}
LABELS.update({"ms_way_segment%d" % i: "ROAD %d" % (i + 1) for i in range(10)})
LABELS.update({"bs_qizhi%d" % i: "WON%d" % i for i in range(5)})
LABELS.update({"bs_box%d" % i: "CHEST%d" % i for i in range(6)})
# Battle flow screens: plates without a label of their own, the grades, the share icon, thumbs.
LABELS.update({
    "pb_btn_0_s": "", "pb_score_c": "C", "pb_score_b": "B", "pb_score_a": "A", "pb_score_s": "S", "pb_weixin": "WX",
    "pause_sliderPower": "", "pause_sliderBg": "", "pause_music": "MUS", "pause_voice": "SFX",
})

# Battle HUD, menus and player skill (group 17): buttons and icons sized for their plates, each
# with a short label; plates and masks that carry something of their own stay unlabelled.
SIZES.update({
    "hud_btn_back": (64, 64), "hud_btn_pause": (64, 64), "hud_btn_go_on": (64, 64), "hud_btn_progress": (64, 64),
    "hud_btn_progressx1": (64, 64), "hud_btn_progressx2": (64, 64), "hud_btn_control": (56, 56),
    "hud_army_btn": (72, 72), "hud_army_mask": (72, 72), "hud_coin": (44, 44), "hud_wave": (44, 44),
    "hud_hp": (44, 44), "hud_honor": (44, 44), "hud_enemy_hide_flag": (44, 44), "hud_enemy_fly_flag": (44, 44),
    "hud_hero_house": (90, 100), "hud_sell_btn": (120, 60), "hud_upgrade_Btn": (120, 60), "towerItem": (164, 150),
    "towerItem_s": (164, 150), "dataBox": (150, 32), "skillMask": (80, 80), "godSkillButton": (110, 110),
    "godSkillButton_s": (110, 110), "godTimeShow": (110, 110), "godTimeSet": (16, 56), "godComing": (420, 300),
    "godArmsFace": (240, 240), "godArmsFace_s": (240, 240), "tutorial_dialog_arror": (30, 30),
})
for _name in rng("towerplace", 0, 5):
    SIZES[_name] = (90, 60)
for _name in rng("headRound", 0, 11):
    SIZES[_name] = (88, 88)
LABELS.update({
    "hud_btn_back": "BACK", "hud_btn_pause": "PAUSE", "hud_btn_go_on": "GO", "hud_btn_progress": "x1",
    "hud_btn_progressx1": "x1.5", "hud_btn_progressx2": "x2", "hud_btn_control": "CTRL", "hud_army_btn": "CALL",
    "hud_army_mask": "", "hud_coin": "GOLD", "hud_wave": "WAVE", "hud_hp": "HP", "hud_honor": "HON", "hud_bg": "",
    "hud_enemy_hide_flag": "HIDE", "hud_enemy_fly_flag": "FLY", "hud_hero_house": "HOUSE", "hud_sell_btn": "SELL",
    "hud_upgrade_Btn": "UP", "towerItem": "", "towerItem_s": "", "dataBox": "", "skillMask": "",
    "godSkillButton": "DRUM", "godSkillButton_s": "WAIT", "godTimeShow": "", "godTimeSet": "", "godComing": "GOD",
    "godArmsFace": "DRUM", "godArmsFace_s": "BEAT", "tutorial_dialog_bg": "", "tutorial_dialog_arror": "V",
    "headBg": "", "headBg_s": "",
})
LABELS.update({"towerplace%d" % i: "" for i in range(6)})
LABELS.update({"headRound%d" % i: "" for i in range(12)})
LABELS.update({"head_%d" % i: "H%d" % i for i in range(27)})
LABELS.update({"skill_%d" % i: "S%d" % i for i in range(26)})


def frame_canvas(name):
    w, h = SIZES.get(name, (64, 64))
    return qxart.label_tile(name, w, h, LABELS.get(name))


def write_sheet(folder, sheet, names):
    qxart.write_sheet(folder, sheet, [(n + ".png", frame_canvas(n)) for n in names], SHEET_WIDTH)


def write_sheets(default_folder):
    folder = os.path.join(default_folder, "image")
    os.makedirs(folder, exist_ok=True)
    for group in sorted(GROUPS):
        sheets, names = GROUPS[group]
        per_sheet = (len(names) + len(sheets) - 1) // len(sheets) if names else 0
        for i, sheet in enumerate(sheets):
            write_sheet(folder, sheet, names[i * per_sheet:(i + 1) * per_sheet])


def write_particles(default_folder):
    folder = os.path.join(default_folder, "particle")
    qxart.write_dot_texture(folder)
    for name, loops in PARTICLES:
        qxart.write_particle(folder, name, loops)


def write_gather_pictures(default_folder):
    """One picture per collection piece, named by the piece id the collection screens use."""
    with open(os.path.join(default_folder, "data", "gather_pro_info.plist"), "rb") as f:
        pieces = plistlib.load(f)
    folder = os.path.join(default_folder, "image", "gather")
    os.makedirs(folder, exist_ok=True)
    for piece in pieces:
        name = "gather_%s" % piece
        qxart.label_tile(name, 64, 64, "G%s" % piece, shape="hexagon").save(os.path.join(folder, name + ".png"))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: gen_placeholder_art.py <staged default folder>\n")
        return 2
    write_sheets(sys.argv[1])
    write_particles(sys.argv[1])
    write_gather_pictures(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
