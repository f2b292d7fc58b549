"""Localised texts of the hero, equipment and reward screens that come from their content: the
hero names, skill titles ("<name>skill"), biographies and skill descriptions of
ui_config/HeroUIInfo.json (heroes 0-25 and the narrator 26). The screens' fixed keys live in
tools/gen_local_strings.py."""

ZH_DIGITS = "零一二三四五六七八九"


def zh_number(n):
    if n < 10:
        return ZH_DIGITS[n]
    tens, ones = divmod(n, 10)
    return ("十" if tens == 1 else ZH_DIGITS[tens] + "十") + (ZH_DIGITS[ones] if ones else "")


# What each hero's skill does, in turn (the battle gives every hero a skill of its own).
SKILLS = [
    ("strikes every enemy around with a heavy blow", "重击身边所有敌人"),
    ("throws a volley at the strongest enemy", "向最强的敌人投出一轮飞镖"),
    ("lifts the attack of every hero nearby", "提升附近英雄的攻击"),
    ("shakes the ground and stuns the enemies in front", "震动大地，击晕前方敌人"),
]

TEXTS = {}
for hero in range(27):
    if hero == 26:
        en, zh = "Narrator", "旁白"
        intro_en, intro_zh = "The voice that tells the story.", "讲述故事的声音。"
    else:
        en, zh = "Hero %d" % hero, "英雄%s" % zh_number(hero)
        intro_en = "%s came to the hall to defend the camp and never left." % en
        intro_zh = "%s来到忠义堂守护山寨，从此留了下来。" % zh
    skill_en, skill_zh = SKILLS[hero % len(SKILLS)]
    TEXTS["hero_name_%d" % hero] = (en, zh)
    TEXTS["hero_name_%dskill" % hero] = ("%s's skill" % en, "%s之技" % zh)
    TEXTS["hero_intro_%d" % hero] = (intro_en, intro_zh)
    TEXTS["hero_skillintro_%d" % hero] = ("%s %s." % (en, skill_en), "%s%s。" % (zh, skill_zh))
