// The shipped hero content: every hero's animation entry, sheets and frames (walk, attack and
// idle in the three drawn directions, the role frame, its skill frames and the sheets its skill
// loads by name), the pictures the skills load as files, and the hero table's numbers the skills
// rely on (cool-downs above every level's skill time, hero 19's attack speed).
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "base/StringForms.h"
#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/HeroModel.h"
#include "foundation/JsonHelpers.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "units/heroes/Hero.h"
#include "units/heroes/HeroSkillTable.h"

namespace {

// A run of numbered frames: the stem is followed by 0 to count - 1 and ".png", so {"lc-s-", 5}
// stands for lc-s-0.png to lc-s-4.png.
struct Frames {
    const char* stem;
    int count;
};

// Skill frames by hero type, from the hero's own sheets or the sheets its skill loads.
const std::vector<Frames> kSkillFrames[26] = {
    {{"lc-s-", 5}},
    {{"lk-us-", 4}, {"lk-ds-", 4}, {"lk-rs-", 4}, {"dl-", 4}},
    {{"lzs-s-", 9}},
    {{"sj-s-", 9}},
    {{"moneySkill-", 5}, {"sern-s-", 8}},
    {{"hsn-s-", 6}},
    {{"songj-s-", 21}},
    {{"hrAttackTx", 3}, {"hr-s-", 4}, {"hrOpenSkill", 5}},
    {{"gs-us-", 4}, {"gs-ds-", 4}, {"gs-rs-", 4}},
    {{"cj-s-", 4}},
    {{"gss-s0-", 9}, {"gss-s1-", 9}},
    {{"hyz-s-", 3}},
    {{"ly-us-", 3}, {"ly-ds-", 3}, {"ly-rs-", 3}, {"ly-s0-", 8}, {"ly-s-", 3}},
    {{"ljy-s-", 10}},
    {{"mdc-us-", 8}, {"mdc-ds-", 8}, {"mdc-rs-", 8}},
    {{"qm-s-", 5}},
    {{"rxr-us-", 5}, {"rxr-ds-", 5}, {"rxr-rs-", 5}, {"rxr-s0-", 6}, {"rxr-s1-", 6}, {"rxr-s-", 3}},
    {{"rxw-us-", 4}, {"rxw-ds-", 4}, {"rxw-rs-", 4}, {"rxw-s-", 13}},
    {{"rxq-s-", 7}},
    {},
    {{"ws-us-", 4}, {"ws-ds-", 4}, {"ws-rs-", 4}, {"ws-s-", 4}},
    {{"yz-us-", 4},
     {"yz-ds-", 4},
     {"yz-rs-", 4},
     {"yz-usk-", 4},
     {"yz-dsk-", 4},
     {"yz-rsk-", 4},
     {"yz-usi-", 4},
     {"yz-dsi-", 4},
     {"yz-rsi-", 4},
     {"yz-s-", 5}},
    {},
    {{"zq-us-", 4}, {"zq-ds-", 4}, {"zq-rs-", 4}, {"zq-s-", 13}},
    {{"yq-s-", 8}, {"yq-s1-", 4}},
    {{"dz-us-", 4}, {"dz-ds-", 4}, {"dz-rs-", 4}, {"dz-s-", 1}},
};
// Full frame names without a running number. They are looked up after the loop over the heroes,
// when the sheets of all 26 types have been loaded.
const char* const kSingleFrames[] = {"ljy-s-bullet.png", "emila_bullet.png", "emila_s0_bullet.png",
                                     "emila_s1_bullet.png", "yq-s-bullet.png"};
// The sheets skills and the battle load by name.
const char* const kDirectSheets[] = {
    "animation/hero/dl-animation.plist",         "animation/hero/moneySkill-animation.plist",
    "animation/hero/sern-s-animation.plist",     "animation/hero/hsn-s-animation.plist",
    "animation/hero/hrAttackTx.plist",           "animation/hero/hr-s-animaiton.plist",
    "animation/hero/hrSkillOpenAnimation.plist", "animation/hero/gs-s-animation.plist",
    "animation/hero/cj-s-animation.plist",       "animation/hero/zq-s-animation.plist",
    "animation/footCircle-animation.plist",
};

class HeroContentTest : public savetest::SaveDataTest {
  protected:
    // The base set-up runs before the save is opened, and TearDown goes the opposite way, dropping
    // the frame cache before the base cleans up.
    void SetUp() override {
        savetest::SaveDataTest::SetUp();
        openFreshSave();
    }
    void TearDown() override {
        // The frame cache is a singleton that outlives a test. Without this, frames loaded by one
        // test could satisfy hasFrame in the next.
        engine::SpriteFrameCache::destroyInstance();
        savetest::SaveDataTest::TearDown();
    }
    // Asks the cache and loads nothing, so the sheet that holds the frame has to be added before
    // the call.
    static bool hasFrame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
};

TEST_F(HeroContentTest, EveryHeroHasItsEntrySheetsAndFrames) {
    auto* files = engine::FileUtils::getInstance();
    // These sheets go in before the heroes are looped over, because some stems in kSkillFrames
    // come from them and not from what loadHeroImage brings in. A sheet that cannot be found ends
    // the test here, before it is handed to the cache.
    for (const char* sheet : kDirectSheets) {
        ASSERT_TRUE(files->isFileExist(files->fullPathForFilename(sheet))) << sheet;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    // The frames foot-h0.png to foot-h7.png are expected once the sheets above are in the cache.
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE(hasFrame(CommonUtiles::formatString("foot-h%d.png", n))) << n;
    for (const char* file : {"animation/knife.png", "animation/projectile.png", "animation/array-0.png"})
        EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(file))) << file;

    // The cache is not emptied between heroes, so frames add up over the loop. An ASSERT that
    // fails for one hero ends the test and leaves the later heroes unchecked, while an EXPECT lets
    // the loop go on.
    for (int type = 0; type < 26; ++type) {
        SCOPED_TRACE(testing::Message() << "hero " << type);
        const std::string key = std::to_string(type);
        const Json::Value& entry =
            Config::jsonForKey("ui_config/HeroAnimationInfo.json", key.c_str(), "animation", nullptr);
        ASSERT_TRUE(entry.isObject());
        // The list is checked on disk before loadHeroImage runs, so a wrong sheet name is reported
        // as such and not just as a row of absent frames.
        const std::vector<std::string> sheets = Hero::heroImageSheets(type);
        ASSERT_FALSE(sheets.empty());
        for (const std::string& sheet : sheets)
            EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(sheet))) << sheet;
        Hero::loadHeroImage(type);
        const std::string prefix = jsonString(jsonMember(entry, "prefix"));
        // This has to be an ASSERT: the same frame is fetched as role further down and used
        // through its pointer.
        ASSERT_TRUE(hasFrame(prefix + "-di-0.png"));
        const char* letters[3] = {"u", "d", "r"};
        for (const char* count : {"walkcount", "attackcount", "idlecount"}) {
            std::vector<std::string> parts;
            CommonUtiles::splitString(jsonString(jsonMember(entry, count)), ",", parts);
            ASSERT_FALSE(parts.empty()) << count;
            // The letter after the direction tells the kinds apart, and walking has none. With the
            // prefix "ab", frame 2 facing down is ab-d-2.png for walk, ab-dk-2.png for attack and
            // ab-di-2.png for idle.
            const std::string kind = std::string(count) == "walkcount"     ? ""
                                     : std::string(count) == "attackcount" ? "k"
                                                                           : "i";
            for (int d = 0; d < 3; ++d) {
                // The list may hold fewer than three counts, and its last one then serves the
                // remaining directions. "4,6" gives 4 frames for u and 6 for both d and r, since
                // the index for r is cut from 2 to 1.
                const int frames = std::atoi(parts[std::min<std::size_t>(d, parts.size() - 1)].c_str());
                // atoi gives 0 for text that is not a number, and the frame loop below would then
                // pass without checking anything.
                EXPECT_GT(frames, 0) << count;
                for (int i = 0; i < frames; ++i)
                    EXPECT_TRUE(hasFrame(CommonUtiles::formatString("%s-%s%s-%d.png", prefix.c_str(),
                                                                    letters[d], kind.c_str(), i)))
                        << count << " " << letters[d] << " " << i;
            }
        }
        for (const Frames& f : kSkillFrames[type])
            for (int i = 0; i < f.count; ++i)
                EXPECT_TRUE(hasFrame(CommonUtiles::formatString("%s%d.png", f.stem, i))) << f.stem << i;
        // The role frame is drawn around the hit area: the area lies inside the frame, above the
        // anchor's foot point.
        const engine::Rect hit = engine::RectFromString(jsonString(jsonMember(entry, "collisionrect")));
        // The anchor is a fraction of the frame's size, while the hit area is measured from the
        // anchor point.
        const engine::Vec2 anchor = engine::PointFromString(jsonString(jsonMember(entry, "anchorpoint")));
        engine::SpriteFrame* role =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(prefix + "-di-0.png");
        const engine::Size size = role->getOriginalSize();
        // The frame's edges are turned into distances from the anchor. A 100 by 80 frame with the
        // anchor at (0.5, 0.25) allows x from -50 to 50 and y from -20 to 60; touching an edge
        // still passes.
        EXPECT_GE(hit.getMinX(), -anchor.x * size.width);
        EXPECT_LE(hit.getMaxX(), (1 - anchor.x) * size.width);
        EXPECT_GE(hit.getMinY(), -anchor.y * size.height);
        EXPECT_LE(hit.getMaxY(), (1 - anchor.y) * size.height);
    }
    for (const char* frame : kSingleFrames)
        EXPECT_TRUE(hasFrame(frame)) << frame;
}

TEST_F(HeroContentTest, CoolDownsOutlastEveryLevelsSkillAndHero19ThrowsAtLeastOnce) {
    for (int type = 0; type < 26; ++type) {
        SCOPED_TRACE(testing::Message() << "hero " << type);
        engine::RefPtr<Hero> hero(Hero::create(type));
        ASSERT_NE(hero.get(), nullptr);
        const int cap = hero->getHeroModel().maxslv;
        // Keeps the level loop from passing on an empty or very short range if the table's cap
        // were zero or too low.
        ASSERT_GE(cap, 10);
        for (int level = 1; level <= cap; ++level) {
            // The level is written into this hero's own model before the cool-down is read, so one
            // hero object serves for the whole range of levels.
            hero->heroModelForEdit().slv = level;
            const float cd = hero->getSkillCD();
            EXPECT_GT(cd, 0) << "level " << level;
            // The comparison is strict: a cool-down equal to the skill's time fails too. Both
            // sides use the same type and level, so a change to either table has to hold level by
            // level.
            EXPECT_GT(cd, HeroSkillTable::skillTime(type, level)) << "level " << level;
        }
    }
    // Read from a model built by type alone, without a Hero. Exactly 1.0 still passes.
    EXPECT_GE(HeroModel(19).attackSpeed(), 1.0f);
}

} // namespace
