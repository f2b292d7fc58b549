// The lottery boards: the grade roll, the spin's steps by rule and by the clock, the pools (a
// locked hero 22 left out, a broken stored pool replaced), the prizes of seeded draws derived
// from the raw draws, the grants (a new, an owned and a capped hero; an item into a full store),
// free draws first, the tutorial's hero 24, and the refusals that change nothing.
#include "RewardScreensTestSupport.h"

#include <cmath>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/HeroModel.h"
#include "foundation/PersistProxy.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/StuckView.h"
#include "render/Sprite.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/HeroUpAlertView.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/ProInfoView.h"
#include "screens/heroes/RaffleTemplate.h"
#include "screens/heroes/RaffleUnit.h"
#include "screens/heroes/RaffleView.h"
#include "ui/UIButton.h"

using rewardtest::findNode;
using rewardtest::RewardScreenTest;

namespace {

// Keeps the order and any repeats of the entries, which the tests rely on when they turn a tag
// into a draw index.
std::vector<int> tagsOf(engine::Array* entries) {
    std::vector<int> tags;
    for (engine::Ref* obj : *entries)
        tags.push_back(static_cast<engine::Dictionary*>(obj)->valueForKey("tag")->intValue());
    return tags;
}

// Fixture for the lottery tests. It starts with the tutorial over, opens the view, scripts which
// prize comes next, and steps frames until a story or a draw has ended. The busy guard tells it
// whether a draw is still running.
class RaffleTest : public RewardScreenTest {
  protected:
    void SetUp() override {
        RewardScreenTest::SetUp();
        GameData* data = GameData::shareData();
        // With both flags set, the tests get ordinary draws. The tutorial test undoes them before
        // it opens the view.
        data->setValueForKey("1", "raffle_free_hero_get"); // the tutorial has been given
        data->setValueForKey("1", "raffle_free_pro_get");
        QXAssetsManager::loadAssets(11); // the shop's sheets, which the boards draw from
    }
    RaffleView* open() {
        RaffleView* view = RaffleView::create();
        EXPECT_NE(view, nullptr);
        view->setPosition(95, 70);
        scene->addChild(view);
        frames(1);
        return view;
    }
    // Lets the next prize choice of a board land on the entry of that tag.
    static void nextDrawPicks(engine::Array* pool, int tag) {
        // The chooser takes its draw modulo the number of entries, so the entry's own index
        // selects it: index 3 of 12 gives 3 % 12 = 3. This holds only while the chooser skips no
        // entry; a locked hero 22 ahead of the tag would shift the count.
        const std::vector<int> tags = tagsOf(pool);
        const auto at = std::find(tags.begin(), tags.end(), tag);
        // A failed assertion returns from this helper only; the calling test goes on without a
        // scripted draw.
        ASSERT_NE(at, tags.end()) << tag;
        engine::RandomSource::getInstance()->setScriptedSequence({static_cast<uint32_t>(at - tags.begin())});
    }
    // Taps through a story on the running scene until it has ended.
    void finishStory() {
        // At most 20 taps, so that a story that never ends fails the test instead of hanging it.
        for (int i = 0; i < 20; ++i) {
            // Only a story that is still running counts. With none on the scene this returns at
            // once, so callers may use it when they don't know whether the prize brought a story.
            auto* story = findNode<StoryDialog>(scene, [](StoryDialog* d) { return !d->hasEnded(); });
            if (!story) return;
            tap(engine::Vec2(480, 320));
            frames(2);
        }
        FAIL() << "the story did not end";
    }
    static bool guardUp() { return StuckView::getInstance()->getParent() != nullptr; }
    // Steps frames until `done` holds, at most `most` seconds; true when it did.
    bool waitFor(const std::function<bool()>& done, float most = 12) {
        // Asks before each frame, so a condition that already holds costs no frame. The default of
        // 12 seconds comes to 720 frames.
        for (int f = 0; f < static_cast<int>(most * 60) && !done(); ++f)
            frames(1);
        return done();
    }
    // Waits until a draw's prize has gone (the busy guard is off again).
    bool drawEnds() {
        // Returns true straight away when the guard is not up, so it means something only after a
        // draw has been started.
        return waitFor([] { return !guardUp(); });
    }
};

TEST_F(RaffleTest, GradeRollAndHeroGrant) {
    // Each upper bound belongs to the rarer grade: 0.01 is still grade 4 and 0.0101 is grade 3.
    // For an even roll the bounds 0.01, 0.06, 0.2 and 0.5 give 1, 5, 14, 30 and 50 percent for
    // grades 4 down to 0.
    const struct {
        float r;
        int grade;
    } rolls[] = {{0, 4},     {0.01f, 4}, {0.0101f, 3}, {0.06f, 3}, {0.2f, 2},
                 {0.21f, 1}, {0.5f, 1},  {0.5001f, 0}, {1, 0}};
    for (const auto& r : rolls)
        EXPECT_EQ(RaffleView::gradeOfRoll(r.r), r.grade) << r.r;
    using G = RaffleView::HeroGrant;
    // The arguments are owned, level and top level. Not owning the hero comes first, so even 100
    // of 100 recruits; an owned hero still rises at 99 and is capped at 100.
    EXPECT_EQ(RaffleView::heroGrantFor(false, 0, 100), G::Recruit);
    EXPECT_EQ(RaffleView::heroGrantFor(false, 100, 100), G::Recruit);
    EXPECT_EQ(RaffleView::heroGrantFor(true, 99, 100), G::LevelUp);
    EXPECT_EQ(RaffleView::heroGrantFor(true, 100, 100), G::Capped);
}

TEST_F(RaffleTest, PrizeChoiceAmongEligibleEntries) {
    GameData* data = GameData::shareData();
    engine::RandomSource* random = engine::RandomSource::getInstance();
    engine::Array* pool = engine::Array::create();
    // Hero 22 stands on both sides of hero 5, so a chooser that did not leave it out would hit it
    // at index 0 or 2.
    for (int hero : {22, 5, 22})
        pool->addObject(data->getHeroInfoByTag(hero));
    // Locked, hero 22 is never the prize, whatever the draw.
    for (uint32_t draw : {0u, 1u, 2u, 7u}) {
        random->setScriptedSequence({draw});
        EXPECT_EQ(RaffleView::chooseHero(pool), 5) << draw;
    }
    engine::Array* lockedOnly = engine::Array::create();
    lockedOnly->addObject(data->getHeroInfoByTag(22));
    random->clearScriptedSequence();
    // Starts the count afresh, so the zero below speaks for this one call: with nobody eligible,
    // no draw may be spent, or every later seeded draw would shift.
    random->resetDrawCount();
    EXPECT_EQ(RaffleView::chooseHero(lockedOnly), -1);
    EXPECT_EQ(random->drawCount(), 0u);
    data->updateHeroData(22, "unlock", "1");
    // Once unlocked, hero 22 counts again, and index 0 of the full list of three is its first
    // entry.
    random->setScriptedSequence({0});
    EXPECT_EQ(RaffleView::chooseHero(pool), 22);

    // An item: the roll's grade, then its entries only; a grade the pool lacks gives nothing.
    engine::Array* items = engine::Array::create();
    for (int kind : {0, 8, 9, 26})
        items->addObject(data->getProInfoByTag(kind));
    // The roll is read as a signed number, scaled by 2^-31 and made positive: 0x40000000 is 2^30,
    // so r = 0.5. 0x7fffffff rounds up to 2^31 as a float, which is why r is exactly 1. The pick
    // is then taken modulo the entries of that grade, so 5 % 1 = 0 finds the single one.
    const struct {
        uint32_t roll, pick;
        int kind;
    } draws[] = {{0x7fffffffu, 5, 0},   // r = 1: grade 0, its one entry
                 {0x40000000u, 1, 9},   // r = 0.5: grade 1, its second entry
                 {0x40000000u, 2, 8},   // wraps round the two
                 {0x06666666u, 0, 26},  // r = 0.05: grade 3
                 {0x00000001u, 0, -1}}; // r ~ 0: grade 4, none in the pool
    for (const auto& d : draws) {
        // The roll is used before the pick. The script is cleared after each case so that a pick
        // left unused cannot become the roll of the next one.
        random->setScriptedSequence({d.roll, d.pick});
        EXPECT_EQ(RaffleView::choosePro(items), d.kind) << d.roll;
        random->clearScriptedSequence();
    }
}

TEST_F(RaffleTest, SpinStepsByRule) {
    struct Run {
        int moves = 0;
        std::vector<std::pair<int, float>> delays; // (cell lit, delay after it)
    };
    // Runs the rule without a board or a clock: the lit cell and the remaining laps of each step
    // are fed back into the next until the rule says stop. The stopping step moves nothing, so it
    // is neither counted nor recorded.
    auto run = [](int stop, int target) {
        Run r;
        int lit = stop, laps = 4;
        // The longest spin of 12 cells and 4 laps takes 48 + 11 = 59 moves, so 200 is reached only
        // by a rule that never stops.
        for (int guard = 0; guard < 200; ++guard) {
            const RaffleTemplate::Step s = RaffleTemplate::spinStep(lit, stop, target, laps);
            if (s.stopped) break;
            ++r.moves;
            lit = s.lit;
            laps = s.laps;
            r.delays.emplace_back(lit, s.delay);
        }
        EXPECT_EQ(lit, target);
        return r;
    };
    const Run same = run(3, 3);
    // Four full laps of 12 cells are run even when the light already stands on the target.
    EXPECT_EQ(same.moves, 48);
    // Counts the waits, not the moves: the 48 recorded delays plus the wait before the first move
    // make 49, which is 24 + 12 + 13. Two laps are fast, the third is medium and the fourth is
    // slow.
    int fast = 1, mid = 0, slow = 0; // the first step waits 0.06 s too
    for (const auto& d : same.delays) {
        fast += d.second == 0.06f;
        mid += d.second == 0.1f;
        slow += d.second == 0.15f;
    }
    EXPECT_EQ(fast, 24);
    EXPECT_EQ(mid, 12);
    EXPECT_EQ(slow, 13); // twelve of the last lap and the wait before the stop
    EXPECT_EQ(same.delays.back().second, 0.15f);

    const Run behind = run(5, 2);
    // The 4 laps lead back to cell 5, and from there it is (2 - 5 + 12) % 12 = 9 cells on to cell
    // 2.
    EXPECT_EQ(behind.moves, 48 + 9);
    const std::vector<std::pair<int, float>> tail(behind.delays.end() - 9, behind.delays.end());
    // Each delay is the wait after its cell lights. The long waits therefore stand beside 11, 0
    // and 1, although they slow the moves into the last three cells, 0, 1 and 2.
    EXPECT_EQ(tail, (std::vector<std::pair<int, float>>{{6, 0.15f},
                                                        {7, 0.15f},
                                                        {8, 0.15f},
                                                        {9, 0.15f},
                                                        {10, 0.15f},
                                                        {11, 0.3f},
                                                        {0, 0.3f},
                                                        {1, 0.3f},
                                                        {2, 0.15f}}));
}

TEST_F(RaffleTest, TheBoardSpinsOnTheClockAndStopsWhereTheRuleSays) {
    engine::Array* entries = engine::Array::create();
    for (int hero = 0; hero < 12; ++hero)
        entries->addObject(GameData::shareData()->getHeroInfoByTag(hero));
    // Twelve entries fill twelve cells, the same ring as in the rule test, so the move counts
    // found there apply here.
    RaffleTemplate* board = RaffleTemplate::create(RaffleUnit::kTypeHero, entries);
    ASSERT_NE(board, nullptr);
    board->setPosition(300, 300);
    scene->addChild(board);
    std::vector<RaffleTemplate::Event> seen;
    board->setDelegate([&seen](RaffleTemplate*, RaffleTemplate::Event e) { seen.push_back(e); });

    // Frame times at which the light moved, and the one at which the spin stopped.
    auto spin = [&](int cell, std::vector<std::pair<int, float>>& moves) {
        float now = 0, stoppedAt = -1;
        bool stopped = false;
        int lit = board->getLitIndex();
        ASSERT_TRUE(board->runToId(
            board->getCell(cell)->getId(), [&](RaffleTemplate*) { stopped = true; }, 4));
        // The cap is 15 seconds. By the rule, a spin that ends where it began waits 24 x 0.06 + 12
        // x 0.1 + 13 x 0.15 = 4.59 seconds.
        for (int f = 0; f < 900 && !stopped; ++f) {
            frames(1);
            now += 1.0f / 60;
            // The light is looked at once per frame. The shortest wait, 0.06 s, spans more than
            // three frames, so two moves cannot fall into one look.
            if (board->getLitIndex() != lit) moves.emplace_back(lit = board->getLitIndex(), now);
            if (stopped) stoppedAt = now;
        }
        ASSERT_GE(stoppedAt, 0);
        // The stop is added as a last entry with cell -1, so the wait before it can be measured
        // like the wait before a move.
        moves.emplace_back(-1, stoppedAt);
    };
    // The light can move only when a frame is stepped, so a wait may show up to one frame too
    // long. The small extra allows for rounding in the summed times.
    const float frame = 1.0f / 60 + 1e-4f;
    std::vector<std::pair<int, float>> first;
    spin(0, first); // stop = target = 0
    // The 48 moves and the entry for the stop.
    EXPECT_EQ(first.size(), 49u);
    EXPECT_GE(first[48].second - first[47].second, 0.15f - 1e-4f);
    EXPECT_LE(first[48].second - first[47].second, 0.15f + frame);
    EXPECT_EQ(board->getStopIndex(), 0);
    // The spin helper returns in the frame of the stop, so the events for the prize being shown
    // and gone must still be to come.
    EXPECT_EQ(seen, std::vector<RaffleTemplate::Event>{RaffleTemplate::kEventStopped});
    EXPECT_EQ(recorder.count("blip"), 48);
    seconds(3); // the prize shows and goes
    EXPECT_EQ(seen,
              (std::vector<RaffleTemplate::Event>{RaffleTemplate::kEventStopped, RaffleTemplate::kEventShown,
                                                  RaffleTemplate::kEventGone}));

    std::vector<std::pair<int, float>> toFive, toTwo;
    // This spin only moves the resting place to cell 5, so that the next one is the 5 to 2 case of
    // the rule test. That one starts without waiting for the prize to go.
    spin(5, toFive);
    EXPECT_EQ(board->getStopIndex(), 5);
    spin(2, toTwo);
    ASSERT_EQ(toTwo.size(), 48u + 9 + 1);
    // The wait before entry i, so i must be at least 1.
    auto gapInto = [&toTwo](std::size_t i) { return toTwo[i].second - toTwo[i - 1].second; };
    // Counted from the end, the stop is last, then come cells 2, 1, 0 and 11.
    for (std::size_t i : {toTwo.size() - 4, toTwo.size() - 3, toTwo.size() - 2}) { // into cells 0, 1, 2
        EXPECT_GE(gapInto(i), 0.3f - 1e-4f) << toTwo[i].first;
        EXPECT_LE(gapInto(i), 0.3f + frame) << toTwo[i].first;
    }
    EXPECT_EQ(toTwo[toTwo.size() - 2].first, 2);
    EXPECT_LE(gapInto(toTwo.size() - 1), 0.15f + frame); // the stop
    EXPECT_LE(gapInto(toTwo.size() - 5), 0.15f + frame); // into cell 11
}

TEST_F(RaffleTest, PoolsLeaveTheLockedHeroOutAndBrokenStoredPoolsAreReplaced) {
    engine::RandomSource* random = engine::RandomSource::getInstance();
    for (int round = 0; round < 20; ++round) {
        random->resetDrawCount();
        const std::vector<int> heroes = RaffleView::drawHeroPool();
        // One draw for each of the 12 heroes. A pool that drew hero 22 and then tried again would
        // need more in some rounds and would throw off every seeded sequence.
        EXPECT_EQ(random->drawCount(), 12u); // no draw is spent on the locked hero
        EXPECT_TRUE(RaffleView::isHeroPoolValid(heroes));
        EXPECT_EQ(std::count(heroes.begin(), heroes.end(), 22), 0);
        const std::vector<int> items = RaffleView::drawItemPool();
        EXPECT_TRUE(RaffleView::isItemPoolValid(items));
        EXPECT_EQ(std::count(items.begin(), items.end(), 24) + std::count(items.begin(), items.end(), 25), 0);
    }
    // Each text is put to both checks, since the same numbers can be hero tags or item kinds.
    // Either pool needs exactly twelve known entries, and an item pool must also cover the grades.
    const struct {
        const char* text;
        bool hero, item;
    } pools[] = {
        {"0,1,2,3,4,5,6,7,8,9,10,11", true, false},      // items of grades 0 and 1 only
        {"0,1,2,3,4,8,9,10,16,17,26,40", false, true},   // items of every grade; no heroes 26, 40
        {"0,1,2,3,4,8,9,10,16,17,25", false, false},     // eleven
        {"0,1,2,3,4,8,9,10,16,17,26,999", false, false}, // a kind and a hero the tables lack
        {"0,1,2,3,,4,8,9,10,16,17,26,40,", false, true}, // empty pieces are skipped
        {",0,1,2,3,4,5,6,7,8,9,10,11,", true, false},
    };
    for (const auto& p : pools) {
        EXPECT_EQ(RaffleView::isHeroPoolValid(RaffleView::parsePool(p.text)), p.hero) << p.text;
        EXPECT_EQ(RaffleView::isItemPoolValid(RaffleView::parsePool(p.text)), p.item) << p.text;
    }

    // Stored pools of eleven pieces / naming a removed kind: the view draws fresh ones and keeps them.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(RaffleView::kHeroPoolKey, "0,1,2,3,4,5,6,7,8,9,10");
    store->setStringForKey(RaffleView::kItemPoolKey, "0,1,2,3,4,8,9,10,16,17,26,999");
    RaffleView* view = open();
    // Read back from the store after opening, since the replacement has to be saved and not merely
    // shown.
    const std::vector<int> heroes = RaffleView::parsePool(store->getStringForKey(RaffleView::kHeroPoolKey));
    const std::vector<int> items = RaffleView::parsePool(store->getStringForKey(RaffleView::kItemPoolKey));
    EXPECT_TRUE(RaffleView::isHeroPoolValid(heroes));
    EXPECT_TRUE(RaffleView::isItemPoolValid(items));
    // The boards show the stored pools, in some order.
    std::vector<int> shown = tagsOf(view->getHeroInfos()), stored = heroes;
    // The view draws the order of its cells separately, so only the members can be compared.
    std::sort(shown.begin(), shown.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(view->getHeroBoard()->getCellCount(), 12);

    // A valid stored pool stays across views; only its order is drawn again.
    view->removeFromParent();
    const std::string kept = store->getStringForKey(RaffleView::kItemPoolKey);
    open();
    // The texts are compared whole, so the saved order must stay as it was too; the shuffle
    // reaches only the list on show.
    EXPECT_EQ(store->getStringForKey(RaffleView::kItemPoolKey), kept);
}

TEST_F(RaffleTest, SeededDrawsGrantWhatTheRawDrawsDerive) {
    GameData* data = GameData::shareData();
    // The candidates stay in table order, because a draw is an index into this list; another order
    // would give other heroes for the same seed.
    std::vector<int> heroTags = tagsOf(data->herosInfo());
    heroTags.erase(std::remove(heroTags.begin(), heroTags.end(), 22), heroTags.end()); // locked
    std::vector<std::vector<int>> gradeTags;
    for (int g = 0; g <= 4; ++g) {
        gradeTags.push_back(tagsOf(data->getGradePros(g)));
        if (g == 4)
            gradeTags[4].erase(std::remove_if(gradeTags[4].begin(), gradeTags[4].end(),
                                              [](int k) { return k == 24 || k == 25; }),
                               gradeTags[4].end());
    }
    // One free hero draw and one free item draw for each of the five seeds, so that pressing a
    // button starts the draw with no box to answer.
    data->setFreeRaffleHeroCount(5);
    data->setFreeRaffleProCount(5);
    engine::RandomSource* random = engine::RandomSource::getInstance();

    for (uint32_t seed : {1u, 7u, 42u, 2024u, 99991u}) {
        SCOPED_TRACE(seed);
        engine::UserDefault::getInstance()->setStringForKey(RaffleView::kHeroPoolKey, "");
        engine::UserDefault::getInstance()->setStringForKey(RaffleView::kItemPoolKey, "");
        // The generator is run once to collect its raw numbers and seeded again below, so the view
        // meets the same sequence that the model here reads from raw. The model needs 51 of the
        // 64.
        random->seed(seed);
        std::vector<uint32_t> raw;
        for (int i = 0; i < 64; ++i)
            raw.push_back(random->next32());
        // Counts the raw draws the model has used. The pools and their orders take 4 x 12 = 48,
        // the item two and the hero one, 51 in all.
        std::size_t k = 0;
        // Draws without repeats: the index is the raw draw modulo what is left, and the entry is
        // then taken out. With 12 left, a raw draw of 25 takes index 1. The last single entry
        // still spends a draw.
        auto take = [&](std::vector<int>& from) {
            const std::size_t at = raw[k++] % from.size();
            const int tag = from[at];
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
            return tag;
        };
        // The pools in the order drawn, then the order shown, hero pool first.
        std::vector<int> candidates = heroTags, heroPool, heroShown, itemPool, itemShown;
        for (int i = 0; i < 12; ++i)
            heroPool.push_back(take(candidates));
        for (int i = 0; i < 12; ++i)
            heroShown.push_back(take(heroPool));
        // Entries per grade, from 0 to 4; together they make the twelve of an item pool.
        const int counts[] = {5, 3, 2, 1, 1};
        for (int g = 0; g <= 4; ++g) {
            candidates = gradeTags[static_cast<std::size_t>(g)];
            for (int i = 0; i < counts[g]; ++i)
                itemPool.push_back(take(candidates));
        }
        for (int i = 0; i < 12; ++i)
            itemShown.push_back(take(itemPool));
        // The item: |raw as signed| x 2^-31 picks the grade, then an entry of it.
        const float r =
            std::fabs(static_cast<float>(static_cast<int32_t>(raw[k++])) * (1.0f / 2147483648.0f));
        // The same inclusive bounds as in the grade roll test, written out again so that the model
        // does not lean on the code under test.
        const int grade = r <= 0.01f ? 4 : r <= 0.06f ? 3 : r <= 0.2f ? 2 : r <= 0.5f ? 1 : 0;
        std::vector<int> ofGrade;
        // Filtered from the order shown, not the order drawn, because the pick is an index among
        // the entries as the board holds them.
        for (int kind : itemShown)
            if (data->getProGradeByTag(kind) == grade) ofGrade.push_back(kind);
        ASSERT_FALSE(ofGrade.empty());
        // The item comes before the hero here because the item button is pressed first below;
        // swapping the presses would hand each prize the other's draws.
        const int item = ofGrade[raw[k++] % ofGrade.size()];
        const int hero = heroShown[raw[k++] % heroShown.size()];

        random->seed(seed);
        RaffleView* view = open();
        EXPECT_EQ(tagsOf(view->getHeroInfos()), heroShown);
        EXPECT_EQ(tagsOf(view->getProInfos()), itemShown);
        const std::string itemsBefore =
            one("select count(*) from proTable where ptype=" + std::to_string(item));
        view->getProsBtnPressed();
        ASSERT_TRUE(drawEnds());
        // Compared with the count before the draw, since an earlier seed may have granted the same
        // kind.
        EXPECT_EQ(std::atoi(one("select count(*) from proTable where ptype=" + std::to_string(item)).c_str()),
                  std::atoi(itemsBefore.c_str()) + 1)
            << item;
        // Read just before the hero draw, as an earlier seed may have recruited or raised this
        // hero already, which decides the result expected below.
        const HeroModel before(hero);
        const bool owned = one("select unlock from heroData where tag=" + std::to_string(hero)) == "1";
        view->getHerosBtnPressed();
        // Checked before the spin has ended: the prize is settled when the button is pressed, and
        // the spin merely leads to it.
        EXPECT_EQ(random->drawCount(), k);
        ASSERT_TRUE(drawEnds());
        // A recruit keeps the level it had, while an owned hero gains one.
        EXPECT_EQ(one("select unlock || '|' || lv from heroData where tag=" + std::to_string(hero)),
                  owned ? "1|" + std::to_string(before.lv + 1) : "1|" + std::to_string(before.lv))
            << hero;
        finishStory();
        view->removeFromParent();
        // Goes through a copy, since removing a node changes the scene's own list of children.
        for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
            n->removeFromParent(); // cards, panels and popups of the grants
    }
}

TEST_F(RaffleTest, HeroGrantsNewOwnedAndCapped) {
    GameData* data = GameData::shareData();
    data->setMer(5000);
    RaffleView* view = open();
    recordEvents({"UpdateMerShowNotification", "hero upgrade notification", "hero unlock notification",
                  "hero_up_layer_exit"});

    // A new hero: recruited, story 200 + hero, then its upgrade popup; closing it is announced.
    const int fresh = tagsOf(view->getHeroInfos())[0] == 25 ? tagsOf(view->getHeroInfos())[1]
                                                            : tagsOf(view->getHeroInfos())[0];
    // The rest of this part needs a hero who is not yet owned; an owned one would gain a level
    // instead and bring neither story nor popup.
    const bool owned = one("select unlock from heroData where tag=" + std::to_string(fresh)) == "1";
    ASSERT_FALSE(owned) << fresh;
    rewardtest::Dump before = dump();
    tapNode(view->getHeroBtn());
    EXPECT_EQ(message(boxes().at(0)), "Spend 1000 honor to recruit?");
    // Scripted after the view has opened and before the box is answered. Opening makes draws of
    // its own that would use up the script, and the prize is drawn on the answer.
    nextDrawPicks(view->getHeroInfos(), fresh);
    answer(0);
    EXPECT_TRUE(guardUp());
    EXPECT_FALSE(view->getHeroBtn()->isEnabled());
    ASSERT_TRUE(waitFor([view] { return view->getHeroBtn()->isEnabled(); })); // the spin has stopped
    EXPECT_TRUE(guardUp());                                                   // until the prize has gone
    ASSERT_TRUE(drawEnds());
    rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "heroData"}));
    EXPECT_EQ(c.at("game_data"), (std::vector<std::string>{"-game_mer|5000", "+game_mer|4000"}));
    const std::string h = std::to_string(fresh);
    // In these rows the second field is the level and the fourth is the unlock flag, so a recruit
    // changes the flag alone.
    EXPECT_EQ(c.at("heroData"), (std::vector<std::string>{"-" + h + "|0|0|0|0", "+" + h + "|0|0|1|0"}));
    auto* story = findNode<StoryDialog>(scene, [](StoryDialog*) { return true; });
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStoryId(), 200 + fresh);
    EXPECT_EQ(recorder.count("yqSkill"), 1);
    // The popup is looked for only after this, as it follows the story.
    finishStory();
    HeroUpLayer* popup = findNode<HeroUpLayer>(scene, [](HeroUpLayer*) { return true; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getHeroTag(), fresh);
    EXPECT_EQ(toastText(), "Hero " + h + " joined you!");
    tapNode(popup->getCloseBtn());
    // The order matters: the honour is paid at the start of the draw, the unlock comes with the
    // prize, and the exit is posted only when the popup is closed.
    EXPECT_EQ(events, (std::vector<std::string>{"UpdateMerShowNotification", "hero unlock notification " + h,
                                                "hero_up_layer_exit"}));
    // Its cell now shows the owned background.
    const int cell = view->getHeroBoard()->indexOfId(fresh);
    EXPECT_EQ(view->getHeroBoard()->getCell(cell)->getBackground()->getSpriteFrameName(), "pb_proBg_1.png");

    // The same hero again: one level up, the event and the result panel.
    events.clear();
    before = dump();
    tapNode(view->getHeroBtn());
    nextDrawPicks(view->getHeroInfos(), fresh);
    answer(0);
    ASSERT_TRUE(drawEnds());
    c = changes(before, dump());
    // The level goes from 0 to 1 and the unlock flag stays set.
    EXPECT_EQ(c.at("heroData"), (std::vector<std::string>{"-" + h + "|0|0|1|0", "+" + h + "|1|0|1|0"}));
    EXPECT_EQ(events,
              (std::vector<std::string>{"UpdateMerShowNotification", "hero upgrade notification " + h}));
    EXPECT_NE(findNode<HeroUpAlertView>(scene, [](HeroUpAlertView*) { return true; }), nullptr);
    EXPECT_EQ(toastText(), "Hero " + h + " grew stronger!");

    // At its cap: the honour stays spent and nothing is granted.
    data->updateHeroData(fresh, "lv", std::to_string(HeroModel(fresh).maxlv));
    // Taken after the level was pushed to the top, so the test's own update does not show among
    // the changes.
    before = dump();
    tapNode(view->getHeroBtn()); // closes the result panel
    tapNode(view->getHeroBtn());
    nextDrawPicks(view->getHeroInfos(), fresh);
    answer(0);
    ASSERT_TRUE(drawEnds());
    c = changes(before, dump());
    // The hero's row is missing from the changes, while the honour in game_data has still been
    // paid.
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data"}));
    EXPECT_EQ(toastText(), "The hero is at the top level");
}

TEST_F(RaffleTest, ARecruitWithoutItsStoryStillOpensItsPopup) {
    fixtureFile("data/DialogText.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array/></plist>");
    // Drops the manager that may already hold the old dialogues, so that the next one created
    // finds the empty list written above.
    StoryDialogManager::destroyInstance();
    GameData::shareData()->setFreeRaffleHeroCount(1);
    RaffleView* view = open();
    // Passes over hero 25. Pools hold no hero twice, so if the first one shown is 25 the second is
    // not.
    const int hero = tagsOf(view->getHeroInfos())[0] == 25 ? tagsOf(view->getHeroInfos())[1]
                                                           : tagsOf(view->getHeroInfos())[0];
    // A free draw has no box and chooses at the tap itself, so the script has to be in place
    // before it.
    nextDrawPicks(view->getHeroInfos(), hero);
    tapNode(view->getHeroBtn());
    ASSERT_TRUE(drawEnds());
    frames(2);
    HeroUpLayer* popup = findNode<HeroUpLayer>(scene, [](HeroUpLayer*) { return true; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getHeroTag(), hero);
    EXPECT_EQ(one("select unlock from heroData where tag=" + std::to_string(hero)), "1");
}

TEST_F(RaffleTest, FreeDrawsComeFirstAndAFullStoreStillTakesTheItem) {
    GameData* data = GameData::shareData();
    // There is honour enough for both draws, so the changes below show that a free draw leaves it
    // alone.
    data->setMer(5000);
    data->setFreeRaffleHeroCount(1);
    data->setFreeRaffleProCount(1);
    RaffleView* view = open();
    EXPECT_EQ(view->getHeroBtn()->getTitleText(), "Free");
    EXPECT_EQ(view->getProBtn()->getTitleText(), "Free");

    rewardtest::Dump before = dump();
    tapNode(view->getHeroBtn());
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(guardUp());
    // The last free draw is used up at the tap, so the button shows its usual title while the
    // board is still spinning.
    EXPECT_EQ(view->getHeroBtn()->getTitleText(), "Recruit hero");
    ASSERT_TRUE(drawEnds());
    finishStory();
    rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(c.at("game_data"),
              (std::vector<std::string>{"-qx_free_raffle_hero_count|1", "+qx_free_raffle_hero_count|0"}));

    // An item drawn into a store that already holds 96 items of its type: added all the same, the
    // toast says so.
    for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
        if (n != view) n->removeFromParent();
    // Keeps the board's order, so the first entry here is the one that a grade 0 roll with pick 0
    // lands on.
    const std::vector<int> zeros = tagsOf(CommonUtiles::arrayWithKeyValue(view->getProInfos(), "grade", "0"));
    ASSERT_FALSE(zeros.empty());
    const int weapon = zeros[0];
    const int type = data->getProTypeByTag(weapon);
    // One transaction round the 96 inserts, so that the database does not commit each of them
    // separately.
    data->getDb()->excute("BEGIN");
    for (int i = 0; i < 96; ++i)
        storeItem(weapon);
    data->getDb()->excute("COMMIT");
    engine::RandomSource::getInstance()->setScriptedSequence({0x7fffffffu, 0}); // r = 1: grade 0, its first
    before = dump();
    tapNode(view->getProBtn());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(view->getProBtn()->getTitleText(), "Random item");
    // Looks again on every call and accepts only a card that already takes touches, so a card
    // found by it is ready to use.
    auto card = [this] {
        return findNode<ProInfoView>(scene, [](ProInfoView* v) { return v->isTouchEnable(); });
    };
    ASSERT_TRUE(waitFor([&card] { return card() != nullptr; }));
    c = changes(before, dump());
    // The store table changes as well: the item gets a place even though its type is full.
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "proStore", "proTable"}));
    EXPECT_EQ(c.at("game_data"),
              (std::vector<std::string>{"-qx_free_raffle_pro_count|1", "+qx_free_raffle_pro_count|0"}));
    ASSERT_EQ(c.at("proTable").size(), 1u);
    // The row starts with an id that is not known beforehand, so the check looks for the kind and
    // the two zeros after it.
    EXPECT_NE(c.at("proTable")[0].find("|" + std::to_string(weapon) + "|0|0"), std::string::npos);
    EXPECT_EQ(toastText(), "No room for " + GameTool::storeNameOfType(type));
    EXPECT_EQ(card()->getModel().ptype, weapon);
    EXPECT_TRUE(drawEnds());
}

TEST_F(RaffleTest, TheTutorialGivesHero24ThenAGradeOneItemAtNoCost) {
    GameData* data = GameData::shareData();
    data->setValueForKey("", "raffle_free_hero_get");
    data->setValueForKey("", "raffle_free_pro_get");
    // A valid pool without hero 24, so if the board shows him it can only be the tutorial that put
    // him there.
    engine::UserDefault::getInstance()->setStringForKey(RaffleView::kHeroPoolKey,
                                                        "0,1,2,3,4,5,6,7,8,9,10,11");
    RaffleView* view = open();
    recordEvents({"hero_up_layer_exit"});
    // Searches the scene anew each time, since the hero step and the item step each bring a finger
    // and there is none between them. The finger is known by its child named "render".
    auto finger = [this] {
        return findNode<engine::ui::Widget>(
            scene, [](engine::ui::Widget* w) { return w->getChildByName("render"); });
    };
    const rewardtest::Dump before = dump();

    // Hero 24 joins the board (the stored pool stays as it was) and the finger points at its button.
    view->showTutorial(0);
    EXPECT_NE(view->getHeroBoard()->indexOfId(24), -1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(RaffleView::kHeroPoolKey),
              "0,1,2,3,4,5,6,7,8,9,10,11");
    ASSERT_NE(finger(), nullptr);
    // The finger and the button have different parents, so the button's position is turned into
    // world coordinates before the two are compared.
    EXPECT_EQ(finger()->getPosition(),
              view->getHeroBtn()->getParent()->convertToWorldSpace(view->getHeroBtn()->getPosition()));
    tapNode(finger());
    EXPECT_EQ(finger(), nullptr);
    EXPECT_TRUE(guardUp());
    ASSERT_TRUE(drawEnds());
    rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(c.at("heroData"), (std::vector<std::string>{"-24|0|0|0|0", "+24|0|0|1|0"}));
    // Only the tutorial's flag changes here; neither the honour nor the count of free draws is
    // touched.
    EXPECT_EQ(c.at("game_data"),
              (std::vector<std::string>{"-raffle_free_hero_get|", "+raffle_free_hero_get|1"}));
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "heroData"}));

    // When its popup closes, the item step: a grade-1 item of the pool, again at no cost.
    finishStory();
    HeroUpLayer* popup = findNode<HeroUpLayer>(scene, [](HeroUpLayer*) { return true; });
    ASSERT_NE(popup, nullptr);
    // The item step must wait while the popup is open; it is the closing below that brings the
    // finger back.
    EXPECT_EQ(finger(), nullptr);
    tapNode(popup->getCloseBtn());
    EXPECT_EQ(events, std::vector<std::string>{"hero_up_layer_exit"});
    ASSERT_NE(finger(), nullptr);
    // Set as soon as the item step appears, before its draw. The dump taken next therefore already
    // holds it, and the draw itself changes only the item tables.
    EXPECT_EQ(data->getValueForKey("raffle_free_pro_get"), "1");
    EXPECT_EQ(finger()->getPosition(),
              view->getProBtn()->getParent()->convertToWorldSpace(view->getProBtn()->getPosition()));
    const rewardtest::Dump afterHero = dump();
    tapNode(finger());
    ASSERT_TRUE(drawEnds());
    c = changes(afterHero, dump());
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"proStore", "proTable"})); // no honour, no free draw
    ASSERT_EQ(c.at("proTable").size(), 1u);
    std::vector<std::string> cols;
    // Drops the sign and splits the row; the kind is the second field, after the id.
    CommonUtiles::splitString(c.at("proTable")[0].substr(1), "|", cols);
    EXPECT_EQ(data->getProGradeByTag(std::atoi(cols.at(1).c_str())), 1);
}

TEST_F(RaffleTest, RefusedDrawsChangeNothing) {
    GameData* data = GameData::shareData();
    // One short of the hero's price of 1000; the 499 further down is one short of the item's 500.
    data->setMer(999);
    RaffleView* view = open();
    const rewardtest::Dump before = dump();
    tapNode(view->getHeroBtn());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(toastText(), "You need 1000 honor");
    data->setMer(499);
    tapNode(view->getProBtn());
    EXPECT_EQ(toastText(), "You need 500 honor");
    // The one difference is the test's own change of the honour from 999 to 499; neither refused
    // tap adds anything.
    EXPECT_EQ(changes(before, dump()),
              (rewardtest::Changes{{"game_data", {"-game_mer|999", "+game_mer|499"}}}));

    // Enough honour: cancelling either box draws nothing; a tap while a box is open opens no other.
    data->setMer(1000);
    const rewardtest::Dump rich = dump();
    engine::RandomSource::getInstance()->resetDrawCount();
    for (engine::ui::Button* button : {view->getHeroBtn(), view->getProBtn()}) {
        tapNode(button);
        ASSERT_EQ(boxes().size(), 1u);
        // Both buttons are tried while the box is open, so the box of one must hold off the other
        // as well as itself.
        tapNode(view->getHeroBtn());
        tapNode(view->getProBtn());
        EXPECT_EQ(boxes().size(), 1u);
        answer(1);
        EXPECT_TRUE(boxes().empty());
    }
    EXPECT_EQ(dump(), rich);
    // Nothing is drawn until a box is confirmed, so a cancelled draw cannot shift the prizes that
    // follow.
    EXPECT_EQ(engine::RandomSource::getInstance()->drawCount(), 0u);
    EXPECT_FALSE(guardUp());
}

} // namespace
