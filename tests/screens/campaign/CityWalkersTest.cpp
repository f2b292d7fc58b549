// City walkers and pigeons: what a walker loads and unloads, its pauses under scripted draws,
// its shadow, the speech bubble's side and timing, and the pigeon flocks' order, waits and
// per-frame steps.
#include <gtest/gtest.h>

#include <cmath>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "screens/campaign/CityRole.h"
#include "screens/campaign/PigeonLayer.h"
#include "screens/campaign/PigeonSprite.h"

using namespace campaigntest;

namespace {

// The 32-bit draw that myRand_0_1 turns into r.
uint32_t drawFor(double r) {
    // The scale is two to the 31st, so 0.5 becomes 1073741824. The product must fit in 32 bits,
    // which keeps r at zero or more and below 2.
    return static_cast<uint32_t>(r * 2147483648.0);
}

// Load counts in the sprite frame cache are looked up by these paths, so they have to match the
// plist paths that writeWalkerContent puts into the animation tables.
const char* kHeroSheet = "animation/hero/tw-animation.plist";
const char* kEnemySheet = "animation/enemy/te-animation.plist";

} // namespace

// Puts walkers on a node standing in for the city picture, with scripted random draws in place of
// chance, so that each place, pause and spoken line can be worked out beforehand.
class CityRoleTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Heroes 3 and 25 share one sheet, so a change from one to the other still counts on the
        // same file.
        writeWalkerContent({3, 25});
        QXAssetsManager::loadAssets(7);
        picture = engine::Node::create();
        // Wider than the 960 screen, because the side a speech bubble opens to depends on the room
        // left on the picture.
        picture->setContentSize(engine::Size(1600, 640));
        scene->addChild(picture);
    }

    // Equal bounds pin the walker to x. A test that wants it to walk widens them before beginWalk.
    // The shadow comes last because it becomes a child of the walker's parent, so the walker must
    // already be on the picture.
    CityRole* walker(int type, int roleType, float x = 400) {
        CityRole* role = CityRole::createWithType(type, roleType);
        EXPECT_NE(role, nullptr);
        picture->addChild(role, 980);
        role->setMinX(x);
        role->setMaxX(x);
        role->setPosition(x, 0);
        role->setPointY(20);
        role->showShadow();
        return role;
    }
    void script(std::initializer_list<double> rs) {
        std::vector<uint32_t> values;
        for (double r : rs)
            values.push_back(drawFor(r));
        engine::RandomSource::getInstance()->setScriptedSequence(values);
    }
    // The walker's origin is the bottom middle of its figure (anchor 0.5,0), and 30 up lies inside
    // both the hero's 60 and the enemy's 40 high collision rectangle.
    void tapWalker(CityRole* role) { tap(role->convertToWorldSpace(engine::Vec2(0, 30))); }
    // Tag 1 is the bubble's label and tag 0 its background. The bubble must exist already, so call
    // this only after a tap or updateDialog has made one.
    static std::string bubbleText(CityRole* role) {
        auto* label = dynamic_cast<engine::Label*>(role->getTalkBubble()->getChildByTag(1));
        return label ? label->getString() : "<none>";
    }

    engine::Node* picture = nullptr;
};

TEST_F(CityRoleTest, SheetsAreCountedPerShowAndGivenBackOnceWhenTheWalkerGoes) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    {
        // Walkers made in this block are let go by its end at the latest, so the counts after it
        // are read once their unloading is done.
        engine::AutoreleasePool walkers;
        CityRole* enemy = walker(2, CityRole::kRoleEnemy);
        // Enemy 2 also has a "pvrfile", which names another sheet, so this holds only if "pvffile"
        // is preferred.
        EXPECT_EQ(enemy->getSheetFile(), kEnemySheet); // the city's own key first
        CityRole* fallback = walker(5, CityRole::kRoleEnemy);
        EXPECT_EQ(fallback->getSheetFile(), kEnemySheet); // then the battle's key
        CityRole* hero = walker(3, CityRole::kRoleHero);
        ASSERT_NE(hero->getShowSprite(), nullptr);
        EXPECT_EQ(hero->getShowSprite()->getSpriteFrameName(), "tw-r-0.png");
        EXPECT_FLOAT_EQ(hero->getShowSprite()->getScale(), 0.8f);
        EXPECT_EQ(cache->getLoadCount(kEnemySheet), 2);
        hero->updateShow(3);
        hero->updateShow(25);
        // One load at creation and one for each updateShow, even the one that repeats id 3, makes
        // 3.
        EXPECT_EQ(cache->getLoadCount(kHeroSheet), 3);
        enemy->removeFromParent();
        fallback->removeFromParent();
        hero->removeFromParent();
        frames(1);
    }
    // Each walker unloads the pictures of the id it showed last, once: re-casts leak loads but
    // never take away a sheet another screen holds.
    EXPECT_EQ(cache->getLoadCount(kEnemySheet), 0);
    // Three loads less the single unload leave 2.
    EXPECT_EQ(cache->getLoadCount(kHeroSheet), 2);
}

TEST_F(CityRoleTest, PausesFollowTheDrawsAndWalkersWithoutAnAttackSpeedWalkOn) {
    // The merged hero row's attack speed is 0: heroes pause without swinging, as enemies do.
    CityRole* hero = walker(3, CityRole::kRoleHero);
    CityRole* enemy = walker(5, CityRole::kRoleEnemy);
    EXPECT_EQ(hero->getRightAtkAnimate(), nullptr);
    for (CityRole* role : {hero, enemy}) {
        role->setMinX(200);
        role->setMaxX(900);
        // place, first target, a pause; then the next target and a walk.
        script({0.5, 0.5, 0.1, 0.7, 0.9});
        // Between 200 and 900 the draws give place 200 + 0.5 * 700 = 550, target 550, and 0.1 for
        // a pause, then target 200 + 0.7 * 700 = 690 and 0.9 for a walk.
        role->beginWalk();
        // All five draws are used up inside beginWalk, before any frame runs, so the pause took no
        // time.
        EXPECT_EQ(engine::RandomSource::getInstance()->scriptedRemaining(), 0u);
        EXPECT_FLOAT_EQ(role->getPositionX(), 550);
        ASSERT_NE(role->getActionByTag(CityRole::kMoveTag), nullptr);
        EXPECT_NE(role->getShowSprite()->getActionByTag(CityRole::kWalkAnimationTag), nullptr);
        EXPECT_FALSE(role->getShowSprite()->isFlippedX()); // towards 690, on the right
        frames(60);
        // Sixty frames are one second, at 80 units a second. The walker is then near 630, still
        // short of 690, so no new draw disturbs the result.
        EXPECT_NEAR(role->getPositionX(), 550 + 80, 2);
    }
    // A walk draw first: no pause, the walker heads left and faces left.
    script({0.5, 0.1, 0.9});
    // Place 550, target 200 + 0.1 * 700 = 270, and 0.9 chooses the walk.
    enemy->beginWalk();
    EXPECT_TRUE(enemy->getShowSprite()->isFlippedX());
}

// With both bounds at 300 each walk has no length and ends at once, so the cycle of choosing must
// go on frame by frame without stalling or losing its move action.
TEST_F(CityRoleTest, AWalkerWithoutRoomStandsStillButKeepsPausingAndWalking) {
    CityRole* role = walker(5, CityRole::kRoleEnemy, 300);
    role->beginWalk();
    frames(1);
    auto* random = engine::RandomSource::getInstance();
    for (int i = 0; i < 120; ++i) {
        const uint64_t draws = random->drawCount();
        frames(1);
        EXPECT_FLOAT_EQ(role->getPositionX(), 300);
        EXPECT_NE(role->getActionByTag(CityRole::kMoveTag), nullptr);
        EXPECT_GE(random->drawCount(), draws + 2); // a new target and a new choice every frame
    }
    // A pause stops the walk animation and the walk that follows starts it again.
    engine::RefPtr<engine::Action> before(role->getShowSprite()->getActionByTag(CityRole::kWalkAnimationTag));
    ASSERT_TRUE(before);
    // Unlike the scripts for beginWalk there is no draw for a place here: target, 0.1 for a pause,
    // next target, 0.9 for a walk.
    script({0.5, 0.1, 0.5, 0.9});
    frames(1);
    engine::Action* after = role->getShowSprite()->getActionByTag(CityRole::kWalkAnimationTag);
    EXPECT_NE(after, nullptr);
    // The reference in "before" keeps the old action alive, so a new one cannot reuse its address
    // and look the same.
    EXPECT_NE(after, before.get());
}

// The shadow is a sibling of the walker, not its child, so it inherits neither position nor
// visibility and both have to be passed on to it.
TEST_F(CityRoleTest, ShadowFollowsTheWalkerAndItsVisibility) {
    CityRole* role = walker(3, CityRole::kRoleHero);
    ASSERT_NE(role->getShadow(), nullptr);
    EXPECT_EQ(role->getShadow()->getParent(), picture);
    role->setMinX(200);
    role->setMaxX(900);
    role->beginWalk();
    frames(30);
    EXPECT_EQ(role->getShadow()->getPosition(), role->getPosition());
    role->setVisible(false);
    EXPECT_FALSE(role->getShadow()->isVisible());
}

TEST_F(CityRoleTest, BubbleOpensTowardsTheRoomOnThePicture) {
    // The bubble opens the way the walker faces if 300 fits there, else the other way. At 1400
    // facing right, 1700 passes 1600, so it opens left; at 400 facing left, 100 is still on the
    // picture; at 200 facing left, -100 is not, so it opens right.
    struct Case {
        float x;
        bool facingLeft;
        bool opensLeft;
    };
    // The bubble picture is 300 wide; the city picture 1600.
    for (const Case& c :
         {Case{1400, false, true}, Case{400, true, true}, Case{400, false, false}, Case{200, true, false}}) {
        CityRole* role = walker(3, CityRole::kRoleHero, c.x);
        role->getShowSprite()->setFlippedX(c.facingLeft);
        role->updateDialog("hi");
        auto* bg = dynamic_cast<engine::Sprite*>(role->getTalkBubble()->getChildByTag(0));
        ASSERT_NE(bg, nullptr);
        EXPECT_FLOAT_EQ(bg->getContentSize().width, 300);
        EXPECT_EQ(bg->isFlippedX(), c.opensLeft) << c.x;
        EXPECT_FLOAT_EQ(role->getTalkBubble()->getChildByTag(1)->getPositionX(), c.opensLeft ? -240 : -28)
            << c.x;
        // Above the collision rectangle's top (60 over the sprite's bottom anchor).
        EXPECT_FLOAT_EQ(role->getTalkBubble()->getPositionY(), 60);
        role->removeFromParent();
    }
}

TEST_F(CityRoleTest, TapsShowALineAndTheFirstTimerHidesTheBubble) {
    // Counts the touches that get past the walkers. The listener's priority of 100 puts it behind
    // them, and its callback claims whatever reaches it.
    int below = 0;
    auto* catchAll = engine::EventListenerTouchOneByOne::create();
    catchAll->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(catchAll, 100);

    CityRole* role = walker(3, CityRole::kRoleHero);
    script({0.0}); // line 0
    tapWalker(role);
    ASSERT_NE(role->getTalkBubble(), nullptr);
    EXPECT_EQ(below, 0); // the walker took the touch
    EXPECT_EQ(bubbleText(role), "first line");
    frames(180);
    // This is a raw draw, not a fraction from drawFor: the value 1 picks the second of hero 3's
    // two lines.
    engine::RandomSource::getInstance()->setScriptedSequence({1}); // line 1
    tapWalker(role);
    EXPECT_EQ(bubbleText(role), "second line");
    EXPECT_TRUE(role->getTalkBubble()->isVisible());
    // The second tap came 180 frames after the first. The bubble still shows at frame 295 and is
    // gone by 305, so it closes 5 seconds after the first tap and the second does not extend it.
    frames(115);
    EXPECT_TRUE(role->getTalkBubble()->isVisible());
    frames(10);
    EXPECT_FALSE(role->getTalkBubble()->isVisible());

    // A tap beside the walker goes past it; an enemy without lines says nothing.
    tap(role->convertToWorldSpace(engine::Vec2(200, 30)));
    EXPECT_EQ(below, 1);
    CityRole* mute = walker(5, CityRole::kRoleEnemy, 900);
    tapWalker(mute);
    EXPECT_EQ(mute->getTalkBubble(), nullptr);
    // The silent enemy still takes the touch, so the count stays at 1.
    EXPECT_EQ(below, 1);
}

TEST(PigeonSpriteTest, StepsAFixedDistancePerFrameAndFlapsByWingKind) {
    engine::Director* director = testsupport::freshHeadlessDirector("pigeons", 960, 640);
    ASSERT_NE(director, nullptr);
    {
        engine::AutoreleasePool pool;
        // The -100 is a start outside the screen on the side the pigeon comes from: 960 + 100 =
        // 1060 when flying left, -100 when flying right.
        PigeonSprite* left = PigeonSprite::create(-100, 500, 4, 0, 0, false);
        PigeonSprite* right = PigeonSprite::create(-100, 500, 5, 2, 2, true);
        EXPECT_FLOAT_EQ(left->getX(), 1060);
        EXPECT_FLOAT_EQ(right->getX(), -100);
        left->run(1.0f / 60);
        right->run(1.0f / 30);
        // The third argument is the step per run, whatever time is passed: 1060 - 4 here, and -100
        // + 5 below although that pigeon got twice the time.
        EXPECT_FLOAT_EQ(left->getX(), 1056);
        EXPECT_FLOAT_EQ(right->getX(), -95);
        EXPECT_EQ(left->getCurrentFrame(), 1);
        left->run(0.05f);
        EXPECT_EQ(left->getCurrentFrame(), 1); // 0.067 s < 0.11 s
        left->run(0.05f);
        // The time adds up to 0.117 s, past the 0.11 s a wing picture lasts.
        EXPECT_EQ(left->getCurrentFrame(), 2);
        // After three runs the pigeon is at 1048, and 282 more steps of 4 bring it to -80, so 400
        // rounds are enough and also bound the loop.
        for (int i = 0; i < 400 && left->getState() == PigeonSprite::kFlying; ++i)
            left->run(0.01f);
        EXPECT_EQ(left->getState(), PigeonSprite::kGone);
        EXPECT_LE(left->getX(), -80);
        EXPECT_GT(left->getX(), -84);
    }
    testsupport::dropDirector();
}

class PigeonLayerTest : public testsupport::RunningSceneTest {
  protected:
    PigeonLayerTest() : RunningSceneTest("pigeons", 960, 640) {}
    void TearDown() override {
        RunningSceneTest::TearDown();
        // The random source is shared by the whole process, so a seed or leftover script would
        // otherwise reach the next test.
        engine::RandomSource::destroyInstance();
    }
};

TEST_F(PigeonLayerTest, FlocksTakeTurnsAfterPausesOfThreeToTenSeconds) {
    engine::RandomSource::getInstance()->seed(11);
    PigeonLayer* layer = PigeonLayer::create();
    scene->addChild(layer);
    // The first flock is there as soon as the layer is created, so its size is taken before any
    // frame runs.
    std::vector<long> sizes{layer->getPigeons()->count()};
    std::vector<double> waits;
    double emptySince = -1, now = 0;
    const float dt = 1.0f / 60;
    // Seven flocks show the cycle 5, 2, 4, 3 starting over. The limit of 200 simulated seconds
    // makes a stalled layer fail instead of hanging the test.
    while (sizes.size() < 7 && now < 200) {
        frames(1, dt);
        now += dt;
        const long n = layer->getPigeons()->count();
        if (n == 0 && emptySince < 0) emptySince = now;
        if (n > 0 && emptySince >= 0) {
            waits.push_back(now - emptySince);
            sizes.push_back(n);
            emptySince = -1;
        }
    }
    EXPECT_EQ(sizes, (std::vector<long>{5, 2, 4, 3, 5, 2, 4}));
    ASSERT_EQ(waits.size(), 6u);
    EXPECT_NEAR(waits[0], 3.0, 2 * dt); // the first pause is fixed
    for (double w : waits) {
        // A flock's end and the next one's start are each noticed only at a frame's end, hence the
        // slack of two frames.
        EXPECT_GE(w, 3.0 - 2 * dt);
        EXPECT_LE(w, 10.0 + 2 * dt);
    }
}

TEST_F(PigeonLayerTest, DrawsPickTheWaitAndTheDirection) {
    struct Case {
        uint32_t waitDraw, directionDraw;
        float wait;
        bool right;
    };
    for (const Case& c : {Case{0, 0, 3, true}, Case{3221225472u, 0xFFFFFFFFu, 10, false},
                          Case{0xFFFFFFFFu, 2147483648u, 5, true}}) {
        PigeonLayer* layer = PigeonLayer::create();
        scene->addChild(layer);
        while (layer->getPigeons()->count() > 0)
            frames(1);
        // Scripted only once the first flock has gone, so that the draws go to the second flock's
        // start: first the wait, then the direction.
        engine::RandomSource::getInstance()->setScriptedSequence({c.waitDraw, c.directionDraw});
        frames(181); // the first pause of 3 s
        ASSERT_GT(layer->getPigeons()->count(), 0);
        // This is the wait drawn for the following pause, not the fixed one that has just passed.
        EXPECT_FLOAT_EQ(layer->getWait(), c.wait);
        EXPECT_EQ(static_cast<PigeonSprite*>(layer->getPigeons()->getObjectAtIndex(0))->getDirection(),
                  c.right);
        // A layer left running would take draws from the next case's script.
        layer->removeFromParent();
    }
}
