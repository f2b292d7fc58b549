// The victory's reward boxes: the reward draw alone, and the reward view on a won battle (three
// boxes with scripted draws, two when gambling is off, a sliding touch, a locked box, the free
// box's video).
#include "BattleFlowTest.h"
#include "base/Random.h"
#include "battle/screens/RewardBox.h"
#include "foundation/Config.h"
#include "ui/UIButton.h"

namespace {

using flowtest::BattleFlowTest;

// The script value that CommonUtiles::myRand_0_1 turns into `u` (0 <= u < 1).
uint32_t draw(double u) {
    // Scales by 2^31: 0.5 becomes 1073741824. The cast cuts off the fraction, and u must stay
    // below 1 to remain under 2^31.
    return static_cast<uint32_t>(u * 2147483648.0);
}

// A text that does not parse fails the test but does not end it; the caller goes on with whatever
// the value holds.
Json::Value doc(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(Config::parse(text, v)) << text;
    return v;
}

class RewardDrawTest : public BattleFlowTest {
  protected:
    // Queues the draws in the order in which the reward code will ask for them, replacing what was
    // queued before.
    static void script(std::initializer_list<double> us) {
        std::vector<uint32_t> values;
        for (double u : us)
            values.push_back(draw(u));
        engine::RandomSource::getInstance()->setScriptedSequence(values);
    }
};

TEST_F(RewardDrawTest, HonourGrowsWithDifficultyAndMapAndItsSpreadFavoursMoreStars) {
    // Only the inside of an object, ending in a comma: each case adds its braces, its spread and
    // its weights.
    const std::string base = R"("base_mer": 100, "map_ratio": 0.1, "difficult_ratio": 0.5, )";
    const struct {
        const char* name;
        std::string document;
        int map, difficulty, stars;
        // One draw per star comes first, then the one that picks among the weights, so a case has
        // stars + 1 values.
        std::initializer_list<double> draws;
        // The base 100 grows to 100 x (0.5 x difficulty + 1) x (0.1 x map + 1): difficulty 2 on
        // map 3 gives 200 x 1.3 = 260. A spread of 0.5 then multiplies by 1 + 0.5 x (1 - 2u), with
        // u the smallest of the star draws: 0.9 gives 60, 0.6 gives 90 and 0.2 gives 130.
        int honour;
    } cases[] = {
        {"no spread",
         "{" + base + R"("floating": 0, "probability": {"3": {"preset_0": {"mer": 1.0}}}})",
         3,
         2,
         1,
         {0.7, 0.5},
         260},
        {"one star takes its draw",
         "{" + base + R"("floating": 0.5, "probability": {"0": {"preset_0": {"mer": 1}}}})",
         0,
         0,
         1,
         {0.9, 0.5},
         60},
        {"two stars the smaller of two",
         "{" + base + R"("floating": 0.5, "probability": {"0": {"preset_0": {"mer": 1}}}})",
         0,
         0,
         2,
         {0.9, 0.6, 0.5},
         90},
        {"three stars the smallest of three",
         "{" + base + R"("floating": 0.5, "probability": {"0": {"preset_0": {"mer": 1}}}})",
         0,
         0,
         3,
         {0.9, 0.2, 0.6, 0.5},
         130},
        // Keys are walked in ascending order: "mer" before "pro_0".
        {"ascending keys",
         "{" + base + R"("floating": 0, "probability": {"0": {"preset_0": {"pro_0": 0.5, "mer": 0.5}}}})",
         0,
         0,
         1,
         {0.1, 0.3},
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script(c.draws);
        const VictoryLayer::RewardData r =
            VictoryLayer::getRewardDataWithRewardLv(doc(c.document), c.map, c.difficulty, c.stars, 0, false);
        // In the pair, first is the kind, 0 for honour, and second the amount.
        EXPECT_EQ(r, (VictoryLayer::RewardData{0, c.honour}));
        // An empty queue proves that no draw was left over, so the number of stars really sets how
        // many are made.
        EXPECT_EQ(engine::RandomSource::getInstance()->scriptedRemaining(), 0u);
    }
}

TEST_F(RewardDrawTest, AnItemRewardIsOfTheGradeAfterItsKeysLastUnderscore) {
    const struct {
        const char* name;
        const char* weights;
        int box;
        bool tutorial;
        // Otherwise the grade plus 1, as 0 is taken by honour: grade 0 is kind 1 and grade 4 is
        // kind 5.
        int kind; // -1: nothing
    } cases[] = {
        {"grade 1", R"({"preset_1": {"mer": 0.2, "pro_1": 0.8}})", 1, false, 2},
        {"grade 4", R"({"preset_2": {"pro_4": 1.0}})", 2, false, 5},
        {"the tutorial's grade 2 is grade 0", R"({"preset_0": {"pro_2": 1.0}})", 0, true, 1},
        {"grade 2 outside the tutorial", R"({"preset_0": {"pro_2": 1.0}})", 0, false, 3},
        {"weights below the draw give grade 0", R"({"preset_0": {"pro_3": 0.3}})", 0, false, 1},
        {"no table for the box gives grade 0", R"({"preset_1": {"mer": 1.0}})", 0, false, 1},
        {"a grade beyond 4 gives nothing", R"({"preset_0": {"pro_7": 1.0}})", 0, false, -1},
    };
    GameData* data = GameData::shareData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One star's draw and then 0.5 for the weights. With mer at 0.2 and pro_1 at 0.8 the sum
        // passes 0.5 only at pro_1; a single weight of 0.3 never reaches it, which leads to the
        // grade-0 fallback.
        script({0.1, 0.5});
        // The weights are filed under "2", the map asked for below.
        const Json::Value document =
            doc(std::string(R"({"base_mer": 50, "floating": 0, "probability": {"2": )") + c.weights + "}}");
        const VictoryLayer::RewardData r =
            VictoryLayer::getRewardDataWithRewardLv(document, 2, 1, 1, c.box, c.tutorial);
        EXPECT_EQ(r.first, c.kind);
        if (c.kind > 0) {
            // For an item the second value is its tag, which must be of the grade the kind stands
            // for. Tags 24 and 25 must not be drawn.
            EXPECT_EQ(data->getProGradeByTag(r.second), c.kind - 1) << "kind " << r.second;
            EXPECT_NE(r.second, 24);
            EXPECT_NE(r.second, 25);
        }
    }
    // No table for the map at all: a grade-0 item.
    script({0.1, 0.5});
    // The document has no probability table at all, so neither map nor box can be found, and the
    // fallback is the same grade-0 item.
    EXPECT_EQ(VictoryLayer::getRewardDataWithRewardLv(doc(R"({"base_mer": 50})"), 7, 0, 1, 0, false).first,
              1);
}

TEST_F(RewardDrawTest, AGradeWithoutADrawableKindGivesNothing) {
    // An item table without grade-0 kinds.
    h.fixtures.write("data/proInfo.plist",
                     R"(<plist><array><dict><key>tag</key><integer>3</integer>)"
                     R"(<key>type</key><string>0</string><key>grade</key><string>1</string>)"
                     R"(<key>name</key><string>only</string></dict></array></plist>)");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // The item table is held by GameData, so the instance has to go before the new file counts.
    // The purge comes first, so the next instance finds that file. Its one item is of grade 1
    // while the draw asks for grade 0.
    GameData::destroyInstance();
    script({0.1, 0.5});
    EXPECT_EQ(VictoryLayer::getRewardDataWithRewardLv(
                  doc(R"({"probability": {"0": {"preset_0": {"pro_0": 1}}}})"), 0, 1, 1, 0, false),
              (VictoryLayer::RewardData{-1, 0}));
}

// The reward view on the small fixture battle (map 1, difficulty 1), three stars kept.
class RewardViewTest : public BattleFlowTest {
  protected:
    void SetUp() override {
        // Map 1: box 0 honour, box 1 a grade-1 item, box 2 honour or a grade-0 item by the draw.
        h.fixtures.write("data/victory_chest_reward.json",
                         R"({"base_mer": 100, "map_ratio": 0.1, "difficult_ratio": 0.5, "floating": 0,
                             "probability": {"1": {"preset_0": {"mer": 1}, "preset_1": {"pro_1": 1},
                                                   "preset_2": {"mer": 0.5, "pro_0": 0.5}}}})");
        // The file lookups and the parsed documents are cached separately and both must be
        // emptied, before the battle starts and can read the reward table.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        Config::resetCachesForTests();
        startBattle();
    }
    // The victory screen with its reward view slid in.
    VictoryLayer* rewardView() {
        // Shows the victory, waits for it to settle, taps its next button and waits again while
        // the reward view slides in. Frames left out here would make later taps miss their
        // targets.
        VictoryLayer* v = showVictory();
        if (!v) return nullptr;
        h.frames(90);
        tapNode(nextButton(v));
        h.frames(120);
        EXPECT_TRUE(v->isRewardViewLoaded());
        return v;
    }
    // The boxes are named reward0 to reward2 within the current view, so this works only once the
    // reward view is the current one.
    static RewardBox* box(VictoryLayer* v, int i) {
        return dynamic_cast<RewardBox*>(
            v->getCurrentView()->findChildByNameRecursive("reward" + std::to_string(i)));
    }
    static engine::ui::Widget* resume(VictoryLayer* v) {
        return dynamic_cast<engine::ui::Widget*>(v->getCurrentView()->findChildByNameRecursive("btn_resume"));
    }
    // Taps a box's button and waits for its reward and its flight.
    void open(RewardBox* b) {
        tapNode(b->findChildByNameRecursive("btn"));
        h.frames(90);
    }
    // The three stars' draws and the weight draw of one box.
    static std::vector<uint32_t> boxDraws(double weight) {
        // Four values in all, matching the three stars the view is won with. With a spread of 0
        // the star draws do not change the honour but must still be supplied.
        return {draw(0.5), draw(0.5), draw(0.5), draw(weight)};
    }
    // Counts the store places that hold something; a pslot of -1 is left out.
    int storeRows() {
        return static_cast<int>(h.save.saveRows("select tag from proStore where pslot <> -1").size());
    }
};

TEST_F(RewardViewTest, EachBoxGivesItsRewardOnceAndContinueWaitsForAllThree) {
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    // The scripted sequences below rest on three stars: another score would take another number of
    // draws and shift the weight draw.
    ASSERT_EQ(v->getScore(), 3);
    GameData* data = GameData::shareData();
    const int honour = data->getMer();
    const int stored = storeRows();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(box(v, i), nullptr);
        EXPECT_FALSE(box(v, i)->isLocked());
        EXPECT_TRUE(box(v, i)->isOpenable());
    }
    EXPECT_FALSE(resume(v)->isEnabled());

    std::vector<uint32_t> draws = boxDraws(0.5);
    engine::RandomSource::getInstance()->setScriptedSequence(draws);
    newSounds();
    open(box(v, 0));
    // 100 x (0.5 x 1 + 1) = 150, x (0.1 x 1 + 1) = 165, doubled.
    EXPECT_EQ(data->getMer(), honour + 330);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"chest-open"});
    ASSERT_NE(ToastView::current(), nullptr);
    EXPECT_EQ(v->getOpenedCount(), 1);
    EXPECT_FALSE(resume(v)->isEnabled());

    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        // A weight draw of 0.7 gives an item in both boxes: box 1 has nothing but pro_1, and in
        // box 2 it lies beyond the 0.5 of mer.
        engine::RandomSource::getInstance()->setScriptedSequence(boxDraws(0.7));
        open(box(v, i));
        // Each of the two boxes adds one row, so the count is stored + 1 after box 1 and stored +
        // 2 after box 2.
        EXPECT_EQ(storeRows(), stored + i);
        // The card shows the slot of the store place the item went to.
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(i));
        // Joins the store place to its item by slot and takes the highest slot, that of the item
        // just added.
        const auto rows =
            h.save.saveRows("select s.pslot, p.ptype from proStore s join proTable p on p.tag = s.pslot "
                            "where s.pslot <> -1 order by s.pslot desc limit 1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::to_string(cards.back()), rows[0][0]);
        // Box 1 gives grade 1 and box 2 grade 0, as laid out in SetUp.
        EXPECT_EQ(data->getProGradeByTag(std::stoi(rows[0][1])), i == 1 ? 1 : 0);
    }
    // Still only the honour of box 0: the two items brought none.
    EXPECT_EQ(data->getMer(), honour + 330);
    EXPECT_EQ(v->getOpenedCount(), 3);
    EXPECT_TRUE(resume(v)->isEnabled());
    // An opened box gives nothing more.
    open(box(v, 0));
    EXPECT_EQ(v->getOpenedCount(), 3);
    tapNode(resume(v));
    // The change to the battle selection is not immediate; at least 0.4 s pass after the tap.
    EXPECT_GE(secondsUntil([&] { return battleSelects > 0; }), 0.4f);
}

TEST_F(RewardViewTest, ASlidingTouchOpensABoxOnce) {
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    const int honour = GameData::shareData()->getMer();
    // Queues the draws of two openings, eight values, so a second opening would find numbers to
    // use and show up as fewer left.
    std::vector<uint32_t> draws = boxDraws(0.5);
    for (uint32_t d : boxDraws(0.5))
        draws.push_back(d);
    engine::RandomSource::getInstance()->setScriptedSequence(draws);
    engine::Node* button = box(v, 0)->findChildByNameRecursive("btn");
    const engine::Vec2 at = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // Presses in the middle of the button and slides 30 to the side and 10 up in six steps, so the
    // touch sends several moves before it ends.
    h.drag(at, at + engine::Vec2(30, 10), 6);
    h.frames(90);
    EXPECT_EQ(v->getOpenedCount(), 1);
    EXPECT_EQ(GameData::shareData()->getMer(), honour + 330);
    // Four of the eight draws are left, so exactly one opening took place.
    EXPECT_EQ(engine::RandomSource::getInstance()->scriptedRemaining(), 4u);
}

TEST_F(RewardViewTest, WithGamblingOffTwoBoxesAreOfferedAndContinueFollowsThem) {
    // Has to be set before the reward view is built, as the choice between two and three boxes
    // shows as soon as it appears.
    channel = {"isGamblingDisabled"};
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    RewardBox* third = box(v, 2);
    EXPECT_FALSE(third->isVisible());
    EXPECT_TRUE(third->isLocked());
    // The second box takes over the place of the hidden third.
    EXPECT_EQ(box(v, 1)->getPosition(), third->getPosition());
    EXPECT_FALSE(v->getCurrentView()->findChildByNameRecursive("btn_free")->isVisible());
    for (int i : {0, 1}) {
        // Checked before each opening: Continue stays off with no box and with one box opened, and
        // comes on after the second.
        EXPECT_FALSE(resume(v)->isEnabled());
        engine::RandomSource::getInstance()->setScriptedSequence(boxDraws(0.5));
        open(box(v, i));
    }
    EXPECT_EQ(v->getOpenedCount(), 2);
    EXPECT_TRUE(resume(v)->isEnabled());
    // The locked box only wobbles.
    newSounds();
    // Calls the handler directly, since the box is invisible and cannot be tapped.
    v->rewardBoxPressed(third);
    h.frames(30);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"chest-locked"});
    EXPECT_EQ(v->getOpenedCount(), 2);
    // A press on a locked box does not use it up.
    EXPECT_TRUE(third->isOpenable());
}

TEST_F(RewardViewTest, TheFreeBoxNeedsAVideoAndACompletedOneUnlocksIt) {
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    // No video has been announced as ready yet, so the press brings only a message and the host is
    // not asked to show one.
    v->freeBtnPressed();
    ASSERT_NE(ToastView::current(), nullptr);
    EXPECT_EQ(hostCalls("showVideo"), 0u);

    // The signatures are JNI's: no arguments and a boolean result here, no result for showVideo.
    // From now on the host reports a video as ready.
    host->script(flowtest::kAds, "isVideoReady", "()Z", engine::HostValue::ofBool(true));
    host->script(flowtest::kAds, "showVideo", "()V");
    RewardBox* second = box(v, 1);
    // The boxes start unlocked in this battle, so the test locks one itself to give the video
    // something to unlock.
    second->setIsLock(true);
    v->freeBtnPressed();
    EXPECT_EQ(hostCalls("showVideo"), 1u);
    EXPECT_FALSE(resume(v)->isEnabled());
    // Stands in for the host's report that the video was watched to the end.
    vnAdsManagerCC::getInstance()->dispatchVideoEvent(vnAdsManagerCC::kCompleted, {});
    // The unlocking takes time: right after the event the box still cannot be opened, and only the
    // frames below bring it to that point.
    EXPECT_FALSE(second->isOpenable());
    h.frames(120);
    EXPECT_FALSE(second->isLocked());
    EXPECT_TRUE(second->isOpenable());
    // The free button works once; after the unlocking it is off.
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(v->getCurrentView()->findChildByNameRecursive("btn_free"))
                     ->isEnabled());
}

TEST_F(RewardViewTest, ABoxWithNothingToGiveStillCountsAsOpened) {
    h.fixtures.write(
        "data/victory_chest_reward.json",
        R"({"probability": {"1": {"preset_0": {"pro_9": 1}, "preset_1": {"mer": 1}, "preset_2": {"mer": 1}}}})");
    // SetUp has already started the battle with its own table, so both caches are emptied again
    // before the reward view draws from the new one.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Config::resetCachesForTests();
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    const int stored = storeRows();
    const int honour = GameData::shareData()->getMer();
    // The draw picks pro_9, a grade beyond 4, which gives nothing.
    engine::RandomSource::getInstance()->setScriptedSequence(boxDraws(0.5));
    open(box(v, 0));
    // The count must rise all the same, because Continue waits for all the boxes and would
    // otherwise stay off.
    EXPECT_EQ(v->getOpenedCount(), 1);
    EXPECT_EQ(storeRows(), stored);
    EXPECT_EQ(GameData::shareData()->getMer(), honour);
    EXPECT_TRUE(cards.empty());
}

TEST_F(RewardViewTest, TheTutorialMarksItsChestTakenWhenTheBoxesAppear) {
    // Chooses the tutorial battle whose key ends in 3 before the view is built. The default of 0
    // below shows that its chest was not marked before.
    h.select(0, 3, 0);
    GameData* data = GameData::shareData();
    EXPECT_EQ(data->getIntForKey("tutorial_3_chest_getted", 0), 0);
    VictoryLayer* v = rewardView();
    ASSERT_NE(v, nullptr);
    // No box has been opened yet: showing them is enough to mark the chest, and only under this
    // battle's own key.
    EXPECT_EQ(data->getIntForKey("tutorial_3_chest_getted", 0), 1);
    EXPECT_EQ(data->getIntForKey("tutorial_0_chest_getted", 0), 0);
}

} // namespace
