// The staged content the market, smith, shop, lottery and achievements read: enough heroes and
// item kinds for every draw, a recruitment story per hero, rewards naming what the tables hold,
// the layouts with the children these screens look up, their frames and their particles.
#include "RewardScreensTestSupport.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/CSBLoader.h"
#include "render/SpriteFrame.h"
#include "screens/heroes/AchiveUnit.h"

using rewardtest::RewardScreenTest;

namespace {

// Reads a number by way of its text form. Neither the dictionary nor the looked-up value is tested
// for null, so callers pass rows they know to be dictionaries.
int intOf(engine::Dictionary* dic, const char* key) {
    return dic->valueForKey(key)->intValue();
}

// Follows each reference from one table into the next: hero to story, achievement to hero or item,
// collection to its pieces. ASSERT is used where the following lines dereference the result;
// EXPECT elsewhere lets one run report several bad ids.
TEST_F(RewardScreenTest, TablesHoldEnoughForEveryDrawAndEveryRewardNamesWhatTheyHold) {
    GameData* data = GameData::shareData();
    int heroes = 0;
    for (engine::Ref* obj : *data->herosInfo()) {
        const int hero = intOf(static_cast<engine::Dictionary*>(obj), "tag");
        // The comparison adds 0 or 1, so hero 22 is left out of the count while its story is still
        // checked below.
        heroes += hero != 22;
        // A hero's story id is 200 plus its tag, so hero 7 needs story 207.
        engine::Dictionary* story = StoryDialogManager::getInstance()->getStoryInfoById(200 + hero);
        ASSERT_NE(story, nullptr) << hero;
        // The cast gives null when "talks" is absent or not an array, and the && below then keeps
        // count() from being called on it.
        auto* talks = dynamic_cast<engine::Array*>(story->objectForKey("talks"));
        EXPECT_TRUE(talks && talks->count() > 0) << hero;
    }
    EXPECT_GE(heroes, 12); // a pool of twelve besides the locked hero

    // Least number of kinds, indexed by grade: five for grade 0, three for grade 1, two for grade
    // 2 and one for grade 3.
    const int needed[] = {5, 3, 2, 1, 1};
    for (int grade = 0; grade <= 4; ++grade) {
        int kinds = 0;
        for (engine::Ref* obj : *data->getGradePros(grade)) {
            const int kind = intOf(static_cast<engine::Dictionary*>(obj), "tag");
            // Tags 24 and 25 do not count towards the minimum: a grade 0 list of six rows that
            // includes both yields four and fails.
            kinds += kind != 24 && kind != 25;
        }
        EXPECT_GE(kinds, grade == 4 ? 4 : needed[grade])
            << grade; // grade 4 also composes three into a fourth
        // The grade test in the loop condition skips grade 4 altogether. Grades 0 to 3 each need
        // at least one item of each type from 0 to 3, and here tags 24 and 25 are not filtered
        // out.
        for (int type = 0; type < 4 && grade < 4; ++type)
            EXPECT_GT(CommonUtiles::arrayWithKeyValue(data->getGradePros(grade), "type", std::to_string(type))
                          ->count(),
                      0)
                << grade << " " << type;
    }

    engine::Dictionary* achievements = AchievementData::getInstance()->getAchieveInfos();
    // The count serves as the upper bound of the ids, so three entries numbered 0, 1 and 3 fail at
    // id 2.
    for (unsigned id = 0; id < achievements->count(); ++id) {
        engine::Dictionary* entry = AchievementData::getInstance()->getAchieveInfo(static_cast<int>(id));
        ASSERT_NE(entry, nullptr) << id; // ids from 0 without gaps
        // The reward goes through AchiveUnit's own parsing, so the checks below judge what that
        // class makes of the entry and not the raw keys.
        const AchiveUnit::Reward r =
            AchiveUnit::achieveRewardOf(dynamic_cast<engine::Dictionary*>(entry->objectForKey("reward")));
        EXPECT_NE(r.kind, AchiveUnit::kRewardNone) << id;
        // The value is looked up as a tag only for hero and item rewards; for other kinds a lookup
        // would prove nothing.
        if (r.kind == AchiveUnit::kRewardHero) {
            EXPECT_NE(data->getHeroInfoByTag(r.value), nullptr) << id;
        }
        if (r.kind == AchiveUnit::kRewardPro) {
            EXPECT_NE(data->getProInfoByTag(r.value), nullptr) << id;
        }
    }
    engine::Dictionary* sets = GatherManager::getInstance()->collectionInfos();
    for (unsigned id = 0; id < sets->count(); ++id) {
        engine::Dictionary* set = GatherManager::getInstance()->getCollectionInfoById(static_cast<int>(id));
        ASSERT_NE(set, nullptr) << id;
        const AchiveUnit::Reward r =
            AchiveUnit::gatherRewardOf(dynamic_cast<engine::Dictionary*>(set->objectForKey("reward")));
        // Collections may give only honour or an item grade from 1 to 3. A hero or a fixed item
        // fails here although achievements may give them, and so does grade 0 or 4.
        EXPECT_TRUE(r.kind == AchiveUnit::kRewardHonor ||
                    (r.kind == AchiveUnit::kRewardGrade && r.value >= 1 && r.value <= 3))
            << id;
        auto* pros = dynamic_cast<engine::Array*>(set->objectForKey("pros"));
        // The upper limit matches the four children gather_0 to gather_3 that the layout test
        // looks up in qx_gather_unit.csb. It has to stop on failure because the loop below
        // dereferences the array.
        ASSERT_TRUE(pros && pros->count() >= 1 && pros->count() <= 4) << id;
        for (engine::Ref* obj : *pros)
            EXPECT_NE(GatherManager::getGatherInfo(intOf(static_cast<engine::Dictionary*>(obj), "id")),
                      nullptr)
                << id;
    }
}

TEST_F(RewardScreenTest, LayoutsFramesAndParticlesOfTheRewardScreens) {
    // The asset groups are loaded before anything is looked up, since the frame checks further
    // down read from the shared sprite frame cache.
    for (int group : {10, 11, 13, 16, 22, 25})
        QXAssetsManager::loadAssets(group);
    const struct {
        const char* file;
        std::vector<const char*> children;
    } layouts[] = {
        {"csb/qx_raffle_bg.csb", {"btn_get_hero", "btn_get_pro", "btn_refresh"}},
        {"csb/qx_shop_view_typebtn.csb", {"btn_mer", "btn_raffle"}},
        {"csb/qx_achive_container.csb", {"list_left", "btn_achive", "btn_gather"}},
        {"csb/qx_achive_unit.csb",
         {"text_title", "text_reward", "text_contain", "btn_get", "spt_flag_get", "achive_unit_flag_bg"}},
        {"csb/qx_gather_unit.csb",
         {"btn_change", "gather_0", "gather_1", "gather_2", "gather_3", "pro_container"}},
    };
    for (const auto& l : layouts) {
        engine::Node* root = CSBLoader::loadCSBWithReader(l.file, nullptr);
        ASSERT_NE(root, nullptr) << l.file;
        // The search goes through all depths, so a child that moved to another parent still
        // passes. Where the parent matters, it is checked separately below.
        for (const char* child : l.children)
            EXPECT_NE(root->findChildByNameRecursive(child), nullptr) << l.file << " " << child;
        // The name is wrapped in std::string so that == compares the text; two plain char pointers
        // would compare addresses.
        if (std::string(l.file) == "csb/qx_shop_view_typebtn.csb") {
            // The tags are fixed values, not positions: the second button carries 2, so numbering
            // the buttons in sequence would fail.
            EXPECT_EQ(root->findChildByNameRecursive("btn_mer")->getTag(), 0);
            EXPECT_EQ(root->findChildByNameRecursive("btn_raffle")->getTag(), 2);
        }
        if (std::string(l.file) == "csb/qx_achive_unit.csb") {
            // getParent() looks one level up only, so the reward text must sit directly under the
            // title and not merely somewhere below it.
            EXPECT_EQ(root->findChildByNameRecursive("text_reward")->getParent()->getName(), "text_title");
        }
        if (std::string(l.file) == "csb/qx_achive_container.csb") {
            EXPECT_EQ(root->findChildByNameRecursive("btn_gather")->getParent()->getName(), "list_left");
        }
    }

    auto* frames = engine::SpriteFrameCache::getInstance();
    const struct {
        const char* frame;
        float w, h; // 0: any size
    } named[] = {
        {"pb_popup_box_mask.png", 960, 640},
        {"shop_mask.png", 760, 540},
        {"shop_raffle_hero_bg.png", 203, 213},
        {"shop_raffle_pro_bg.png", 203, 213},
        {"changeUnitBg.png", 260, 170},
        {"smith_enhanceBg.png", 0, 0},
        {"smith_composeBg.png", 0, 0},
        {"smith_sell_bg.png", 0, 0},
        {"smith_showBtn0_s.png", 0, 0},
        {"smith_showBtn1_s.png", 0, 0},
        {"smith_enhance_effect3.png", 0, 0},
        {"shop_typeBtn.png", 0, 0},
        {"shop_typeBtn_selected.png", 0, 0},
        {"shop_unit_free_video.png", 0, 0},
        {"shop_raffle_hero_wenhao.png", 0, 0},
        {"shop_raffle_pro_box.png", 0, 0},
        {"raffle_box_7.png", 0, 0},
        {"archive_unit_flag.png", 0, 0},
        {"archive_mer.png", 0, 0},
        {"archive_zhongpin.png", 0, 0},
        {"archive_shangpin.png", 0, 0},
        {"archive_xianpin.png", 0, 0},
        {"smith_enhance_help3.png", 0, 0},
        {"smith_compose_help0.png", 0, 0},
        {"al_archive_help2.png", 0, 0},
        {"al_collect_help2.png", 0, 0},
    };
    for (const auto& n : named) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(n.frame);
        ASSERT_NE(frame, nullptr) << n.frame;
        // The width alone decides whether the size is compared, so a row with width 0 checks only
        // that the frame exists.
        if (n.w > 0) {
            EXPECT_EQ(frame->getOriginalSize(), engine::Size(n.w, n.h)) << n.frame;
        }
    }

    auto* files = engine::FileUtils::getInstance();
    for (const char* name :
         {"particle/shop-reroll.plist", "particle/equipment-upgrade.plist", "composeEffect.plist"}) {
        const engine::ValueMap particle = files->getValueMapFromFile(files->fullPathForFilename(name));
        // An empty map stops the test before at("duration"), which throws when the key is absent.
        // The last check compares two truth values: a duration of 0.5 passes for the bursts and
        // fails for composeEffect.plist, where -1 passes.
        ASSERT_FALSE(particle.empty()) << name;
        // The two bursts remove themselves; the compose glow runs until the show removes it.
        EXPECT_EQ(particle.at("duration").asFloat() > 0, std::string(name) != "composeEffect.plist") << name;
    }
}

} // namespace
