// The victory screen's score view: stars, the best hero's stars, where its buttons lead and
// through which fade, the share for 50 honour, and the rate-us prompt.
#include <filesystem>

#include "BattleFlowTest.h"
#include "platform/PlatformHelper.h"
#include "render/ClippingNode.h"
#include "render/ProgressTimer.h"
#include "render/SpriteFrame.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using flowtest::BattleFlowTest;

// Pins the rounding at the edges of the star bands. 19 of 20 (0.95) still earns two stars, but
// exactly 0.9, as 18 of 20 or 9 of 10, falls to one. 15 of 20 (0.75) keeps that one star and 14 of
// 20 (0.7) loses it. Three stars are expected here for an untouched castle, and a maximum of 0
// must give no stars instead of a division by zero.
TEST(VictoryScoreTest, StarsFollowTheShareOfCastlePointsKept) {
    const struct {
        int kept, max, stars;
        const char* frame;
    } cases[] = {{20, 20, 3, "pb_score_s.png"}, {19, 20, 2, "pb_score_a.png"}, {18, 20, 1, "pb_score_b.png"},
                 {15, 20, 1, "pb_score_b.png"}, {14, 20, 0, "pb_score_c.png"}, {7, 10, 0, "pb_score_c.png"},
                 {9, 10, 1, "pb_score_b.png"},  {0, 20, 0, "pb_score_c.png"},  {5, 0, 0, "pb_score_c.png"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VictoryLayer::getScore(c.kept, c.max), c.stars) << c.kept << " of " << c.max;
        EXPECT_EQ(VictoryLayer::getScoreString(c.stars), c.frame);
    }
}

// A refusal made at victory 10 blocks the prompt at 19 (9 later) and lets it return at 20 (10
// later). A refusedAt of -10 stands for no refusal yet: at the first victory the distance is
// already 1 - (-10) = 11, so the same comparison passes. Map 0 at difficulty 0 does not ask,
// though map 0 at difficulty 1 does, and a missing channel or an earlier rating blocks an
// otherwise valid chance.
TEST(VictoryScoreTest, TheRatePromptComesAtTheFirstChanceAndTenVictoriesAfterARefusal) {
    const struct {
        int map, difficulty;
        bool channel;
        int rated, refusedAt, victories;
        bool ask;
    } cases[] = {
        {1, 0, true, 0, -10, 1, true},   {0, 0, true, 0, -10, 1, false}, {0, 1, true, 0, -10, 1, true},
        {1, 0, false, 0, -10, 1, false}, {1, 0, true, 1, -10, 1, false}, {1, 1, true, 0, 10, 19, false},
        {1, 1, true, 0, 10, 20, true},   {2, 2, true, 0, 10, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VictoryLayer::canRateUs(c.map, c.difficulty, c.channel, c.rated, c.refusedAt, c.victories),
                  c.ask)
            << "map " << c.map << " difficulty " << c.difficulty << " channel " << c.channel << " rated "
            << c.rated << " refused at " << c.refusedAt << " victories " << c.victories;
}

class VictoryLayerTest : public BattleFlowTest {
  protected:
    // The battle is already running when a test body begins, so the tests can record damage or
    // select another battle before they call showVictory().
    void SetUp() override { startBattle(); }
    std::string text(VictoryLayer* v, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(v->getCurrentView()->findChildByNameRecursive(name));
        return t ? t->getString() : "<none>";
    }
};

TEST_F(VictoryLayerTest, TheScoreViewShowsTheDamageTheStarsAndTheBestHerosShare) {
    h.layer->addDamageRecord(300, 4);
    h.layer->addDamageRecord(100, 11);
    // Damage under id -1 belongs to no hero: it is left out of the hero sum (300 + 100 = 400) but
    // counted in the total (450).
    h.layer->addDamageRecord(50, -1);
    // One lost castle point is enough to drop the rating from three stars to two, hence
    // pb_score_a.png below.
    h.layer->reduceHp(1);
    // Discards the sounds gathered so far, so that the check below sees just those of the victory
    // screen.
    newSounds();
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    h.frames(90);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"battleWin"});
    EXPECT_EQ(text(v, "text_hero_damage"), "400");
    EXPECT_EQ(text(v, "text_total_damage"), "450");
    EXPECT_EQ(text(v, "text_get_mer"), "50");
    auto* score =
        dynamic_cast<engine::Sprite*>(v->getCurrentView()->findChildByNameRecursive("sprite_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("pb_score_a.png"));
    EXPECT_NEAR(v->getScale(), Config::ratio(), 1e-3);
    // Hero 4 dealt 300 of the heroes' 400: 3.75 of five stars, the last one a bar three quarters full.
    engine::Node* mask = v->getCurrentView()->getChildByName("gv_hero_mask");
    ASSERT_NE(mask, nullptr);
    std::vector<engine::ProgressTimer*> stars;
    for (engine::Node* child : mask->getChildren())
        if (auto* star = dynamic_cast<engine::ProgressTimer*>(child)) stars.push_back(star);
    // 3.75 stars need four timers, three full and one partial; no timer is added for the empty
    // fifth star.
    ASSERT_EQ(stars.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(stars[i]->getPercentage(), 100.0f);
        EXPECT_EQ(stars[i]->getPosition(), engine::Vec2(16.5f * i + 49, 19));
    }
    EXPECT_EQ(stars[3]->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_NEAR(stars[3]->getPercentage(), 75.0f, 1e-3);
    // Hero 4's portrait is clipped under the mask.
    bool portrait = false;
    // The portrait's clipping node is a sibling of the mask, not its child, so it is recognised by
    // its type and by sharing the mask's position.
    for (engine::Node* child : v->getCurrentView()->getChildren())
        portrait = portrait || (dynamic_cast<engine::ClippingNode*>(child) &&
                                child->getPosition() == mask->getPosition());
    EXPECT_TRUE(portrait);
}

// One button of the victory screen: the battle it ends, which button (-1: the score view's next
// button, else btnPressed with that tag), the fade and the screen it leads to.
struct ButtonCase {
    const char* name;
    int map, difficulty, mode;
    bool chestTaken;
    int tag;
    engine::Color3B colour;
    // Time from the tap until the next screen's factory is called, not the length of the whole
    // fade.
    float seconds;
    int city; // -1: the battle selection
    // This and the opening are compared with what the city factory was given, so they have no
    // effect in a row whose city is -1.
    bool interstitial;
    BattleNeighbours::CityOpening opening;
};

class VictoryButtonTest : public VictoryLayerTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(VictoryButtonTest, LeadsThroughItsFadeToItsScreen) {
    const ButtonCase& c = GetParam();
    GameData* data = GameData::shareData();
    h.select(c.map, 0, c.difficulty, c.mode);
    // Mode 1 also needs a selection of its own besides the map and difficulty passed to h.select.
    if (c.mode == 1) {
        data->getCMapData(0, 2);
        data->selSelectCMap(0, 2);
    }
    // Written in both cases, so that a row does not depend on a value left in the save.
    data->setIntForKey(c.chestTaken ? 1 : 0, "tutorial_0_chest_getted");
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    h.frames(90);
    newSounds();
    // The next button is tapped on screen, which also proves its click sound. For the other rows a
    // detached button merely carries the tag into btnPressed, so the view's own button is not
    // exercised.
    if (c.tag < 0) {
        engine::ui::Widget* next = nextButton(v);
        ASSERT_NE(next, nullptr);
        tapNode(next);
        EXPECT_EQ(newSounds(), std::vector<std::string>{"button"});
    } else {
        auto* b = engine::ui::Button::create();
        b->setTag(c.tag);
        v->btnPressed(b);
    }
    h.frames(1);
    CusTransitionFade* fade = fadeOnScreen();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getCoverLayer()->getColor(), c.colour);
    // Either factory ends the wait, so a button leading to the wrong screen fails in the checks
    // below and not by running out of time. The tolerance of 0.05 s is three frames at 60 frames a
    // second.
    EXPECT_NEAR(secondsUntil([&] { return !cities.empty() || battleSelects > 0; }), c.seconds, 0.05f);
    if (c.city >= 0) {
        ASSERT_EQ(cities.size(), 1u);
        EXPECT_EQ(cities[0].city, c.city);
        EXPECT_EQ(cities[0].interstitial, c.interstitial);
        EXPECT_EQ(cities[0].opening, c.opening);
    } else {
        EXPECT_EQ(battleSelects, 1);
    }
    // The factory is called in mid-fade; three more seconds let the fade finish before the running
    // screen is read.
    h.frames(3 * 60);
    EXPECT_EQ(runningScreen(), c.city >= 0 ? "city" : "battle select");
}

// The city and tutorial_city rows press the same tag and differ in the battle alone: map 0 at
// difficulty 0 must open the city without an interstitial. The lambda turns each row's name into
// the test's suffix, so names must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, VictoryButtonTest,
    testing::Values(ButtonCase{"challenge_next", 1, 1, 1, false, -1, engine::Color3B::WHITE, 1.0f, 0, true,
                               BattleNeighbours::kCityChallengeBox},
                    ButtonCase{"repeated_tutorial_next", 0, 0, 0, true, -1, engine::Color3B::WHITE, 2.0f, 0,
                               false, BattleNeighbours::kCityPlain},
                    ButtonCase{"city", 1, 1, 0, false, VictoryLayer::kTagCity, engine::Color3B::WHITE, 2.0f,
                               0, true, BattleNeighbours::kCityPlain},
                    ButtonCase{"tutorial_city", 0, 0, 0, false, VictoryLayer::kTagCity,
                               engine::Color3B::WHITE, 2.0f, 0, false, BattleNeighbours::kCityPlain},
                    ButtonCase{"battle_selection", 1, 1, 0, false, VictoryLayer::kTagBattleSelect,
                               engine::Color3B::BLACK, 0.5f, -1, false, BattleNeighbours::kCityPlain}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(VictoryLayerTest, AFactoryThatBuildsNoCityFadesBackToTheVictory) {
    // The factory still records the request, hence one entry in cities below, but yields no scene
    // to switch to.
    cityWorks = false;
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    h.frames(90);
    auto* b = engine::ui::Button::create();
    b->setTag(VictoryLayer::kTagCity);
    v->btnPressed(b);
    // Long enough for the 2 s up to the factory call and for the fade back.
    h.frames(5 * 60);
    EXPECT_EQ(cities.size(), 1u);
    EXPECT_EQ(fadeOnScreen(), nullptr);
    EXPECT_EQ(h.director->getRunningScene(), h.scene);
    EXPECT_TRUE(v->isRunning());
}

TEST_F(VictoryLayerTest, ASuccessfulSharePaysFiftyHonourOnceAndAFailedOneOffersTheButtonAgain) {
    // Set before the victory is shown, because the share button is put in or left out according to
    // this key.
    engine::UserDefault::getInstance()->setIntegerForKey("vn_language_key", 1);
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    h.frames(90);
    auto* share = dynamic_cast<engine::ui::Button*>(v->getCurrentView()->getChildByName("btn_share"));
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getTag(), VictoryLayer::kTagShare);
    EXPECT_EQ(share->getPosition(), engine::Vec2(357, 7));
    GameData* data = GameData::shareData();
    // The payments are checked against this starting value, so the honour already held does not
    // matter.
    const int honour = data->getMer();

    tapNode(share);
    // The button is locked while a share is pending, so a second tap cannot start another one.
    EXPECT_FALSE(share->isEnabled());
    ASSERT_EQ(hostCalls("shareImage"), 1u);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "wx_shareImage.png";
    for (const auto& call : host->calls()) {
        if (call.method == "shareImage") {
            EXPECT_EQ(call.args.at(0).stringValue, path);
        }
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // A PNG signature alone takes 8 bytes, so the file must hold more than its header.
    EXPECT_GT(std::filesystem::file_size(path), 8u);

    // A failure offers the button again and pays nothing.
    UmengManager::getInstance()->dispatchShareEvent(false, "cancelled");
    h.frames(2);
    EXPECT_TRUE(share->isEnabled());
    EXPECT_EQ(data->getMer(), honour);
    // A success pays 50 once and takes the button away.
    tapNode(share);
    // The test plays the platform's part here: the share's outcome reaches the screen through this
    // event, not as a result of the tap.
    UmengManager::getInstance()->dispatchShareEvent(true, "");
    h.frames(2);
    EXPECT_FALSE(share->isEnabled());
    EXPECT_EQ(data->getMer(), honour + 50);
    ASSERT_NE(ToastView::current(), nullptr);
    // Gone from the scene, the screen hears no more shares.
    v->removeFromParent();
    UmengManager::getInstance()->dispatchShareEvent(true, "");
    h.frames(2);
    EXPECT_EQ(data->getMer(), honour + 50);
}

TEST_F(VictoryLayerTest, NoShareButtonOutsideSimplifiedChinese) {
    engine::UserDefault::getInstance()->setIntegerForKey("vn_language_key", 3);
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getCurrentView()->getChildByName("btn_share"), nullptr);
}

TEST_F(VictoryLayerTest, RatingAndRefusingWriteTheirKeys) {
    channel = {"rateUs"};
    // Together with the victory shown next this makes the count 2, the number that cancelRate()
    // must store.
    PlatformHelper::increaseVictoryTime(1);
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    // Victories 2 so far: the first chance.
    EXPECT_TRUE(v->canRateUs());
    v->cancelRate();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rate_us_cancel_at_victory_times", -10),
              2);
    EXPECT_FALSE(v->canRateUs());
    // Ten more victories raise the count to 12, which is 10 past the refusal at 2, so the prompt
    // is due again.
    for (int i = 0; i < 10; ++i)
        PlatformHelper::increaseVictoryTime(1);
    EXPECT_TRUE(v->canRateUs());
    v->rateUs();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rate_us_6", 0), 1);
    bool asked = false;
    // The request reaches the host as a generic callVoidFunc whose first argument names the
    // function, so both have to match.
    for (const auto& call : host->calls())
        asked = asked || (call.method == "callVoidFunc" && call.args.at(0).stringValue == "rateUs");
    EXPECT_TRUE(asked);
    // A rating ends the prompt for good, whereas a refusal merely postpones it.
    EXPECT_FALSE(v->canRateUs());
}

} // namespace
