// Story dialogue: the talk-list rules (branch blocks, events, option row, honour alert, upgrade
// slot) as tables, and whole stories played by injected taps on a fresh save: typing, choices
// and their record, resuming an interrupted story, rewards and costs, pictures, and the end.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ProModel.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/campaign/StoryScript.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using namespace campaigntest;
using engine::Value;

namespace {

// A talk list t0, t1, ... whose talks are told apart by their "msg" line.
engine::Array* namedTalks(int n) {
    // The arrays and dictionaries come from create() and nobody here keeps them, so a caller needs
    // an autorelease pool that outlives its use of the list. Each "msg" is an array with a single
    // string, the shape that lineOf reads back.
    engine::Array* talks = engine::Array::create();
    for (int i = 0; i < n; ++i) {
        auto* talk = engine::Dictionary::create();
        auto* lines = engine::Array::create();
        std::string name = "t";
        name += std::to_string(i);
        lines->addObject(engine::String::create(name));
        talk->setObject(lines, "msg");
        talks->addObject(talk);
    }
    return talks;
}

// Reads only the first line of a talk. A talk whose "msg" is missing or does not begin with a
// string gives "?", so a malformed talk shows up in a comparison instead of crashing the test.
std::string lineOf(engine::Dictionary* talk) {
    engine::Array* lines = StoryScript::arrayOf(talk, "msg");
    auto* s = lines ? dynamic_cast<engine::String*>(lines->getObjectAtIndex(0)) : nullptr;
    return s ? s->getStdString() : "?";
}

// Flattens a talk list into one string of first lines, so that a single comparison checks both
// which talks are left and their order. Later lines of a talk do not appear in it.
std::string joined(engine::Array* talks) {
    std::string out;
    for (long i = 0; i < talks->count(); ++i) {
        if (i) out += ' ';
        out += lineOf(StoryScript::dictAt(talks, i));
    }
    return out;
}

// Stores each field as a string, numbers included, because the story data written by the fixture
// below also holds its counts and jumps as text.
engine::Dictionary* entry(std::initializer_list<std::pair<const char*, std::string>> fields) {
    auto* d = engine::Dictionary::create();
    for (const auto& [k, v] : fields)
        d->setObject(engine::String::create(v), k);
    return d;
}

} // namespace

// The options' talks follow the talk at index `at` as one block. A choice keeps `count` talks from
// offset `jump` in that block, drops the rest of the block and leaves the talks behind it alone.
// With options of 2 and 2 at t0 the block is t1 to t4; jump 2 keeps t3 and t4, and t5 follows.
TEST(StoryScriptTest, ChoiceKeepsTheChosenPartOfTheBlock) {
    struct Case {
        const char* what;
        int talks, at;
        std::vector<std::pair<int, int>> options; // (count, disable_count)
        int chosen, jump;
        const char* expected;
    };
    // In the disabled case the block is t2 and t3, so jump 1 with count 1 keeps t3. Were the
    // disabled option's talk counted too, the block would reach t4 and t4 would be lost. In the
    // overlong case the counts add up to 4 but only t2 follows, so the cut has to stop at the end
    // of the list.
    const std::vector<Case> cases = {
        {"first option", 6, 0, {{2, 0}, {2, 0}}, 0, 0, "t0 t1 t2 t5"},
        {"second option", 6, 0, {{2, 0}, {2, 0}}, 1, 2, "t0 t3 t4 t5"},
        {"disabled option adds no talks but picks from the block",
         6,
         1,
         {{2, 0}, {1, 1}},
         1,
         1,
         "t0 t1 t3 t4 t5"},
        {"block at the end of the list", 4, 1, {{1, 0}, {1, 0}}, 1, 1, "t0 t1 t3"},
        {"block longer than the list", 3, 1, {{2, 0}, {2, 0}}, 0, 0, "t0 t1 t2"},
        {"jump past the block keeps nothing", 5, 0, {{1, 0}, {1, 0}}, 1, 5, "t0 t3 t4"},
    };
    for (const Case& c : cases) {
        // One pool for each case frees that case's lists before the next one builds its own.
        engine::AutoreleasePool pool;
        engine::Array* talks = namedTalks(c.talks);
        engine::Array* options = engine::Array::create();
        for (const auto& [count, disabled] : c.options)
            options->addObject(
                entry({{"count", std::to_string(count)}, {"disable_count", std::to_string(disabled)}}));
        auto* chosen = StoryScript::dictAt(options, c.chosen);
        // Only the chosen option gets a "jump", so the result cannot depend on a jump read from
        // one of the others.
        chosen->setObject(engine::String::create(std::to_string(c.jump)), "jump");
        StoryScript::applyChoice(talks, c.at, options, chosen);
        EXPECT_EQ(joined(talks), c.expected) << c.what;
    }
    EXPECT_EQ(StoryScript::blockSize(nullptr), 0);
}

// The gap is 88 as long as the row fits the box; otherwise the free width is shared out evenly,
// edges included. The row is centred: two options of 100 with a gap of 88 take 288, so the first
// starts at (840 - 288) / 2 = 276 and the second at 276 + 100 + 88 = 464.
TEST(StoryScriptTest, OptionRowGapsAndLeftEdges) {
    struct Case {
        float box;
        std::vector<float> widths;
        float gap;
        std::vector<float> lefts;
    };
    const std::vector<Case> cases = {
        {840, {100, 100}, 88, {276, 464}},
        {840, {120}, 88, {360}},
        // 3 x 250 + 2 x 88 > 840: (840 - 750) / 4.
        {840, {250, 250, 250}, 22.5f, {22.5f, 295, 567.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(StoryScript::optionGap(c.box, c.widths), c.gap);
        const auto lefts = StoryScript::optionLefts(c.box, c.widths);
        // This has to be fatal, since the loop below indexes both lists by the length of one of
        // them.
        ASSERT_EQ(lefts.size(), c.lefts.size());
        for (std::size_t i = 0; i < lefts.size(); ++i)
            EXPECT_FLOAT_EQ(lefts[i], c.lefts[i]);
    }
}

// The alert takes its speaker from the talks before it, searching backwards. A talk counts only
// when it has both a name and a picture, and then name, picture and tag are all copied from that
// same talk.
TEST(StoryScriptTest, HonourAlertTakesTheNearestSpeakerWithNameAndPicture) {
    engine::AutoreleasePool pool;
    engine::Array* talks = namedTalks(6);
    StoryScript::dictAt(talks, 0)->setObject(engine::String::create("far"), "name");
    StoryScript::dictAt(talks, 0)->setObject(engine::String::create("a.png"), "roleimage");
    StoryScript::dictAt(talks, 1)->setObject(engine::String::create("near"), "name");
    StoryScript::dictAt(talks, 1)->setObject(engine::String::create("b.png"), "roleimage");
    StoryScript::dictAt(talks, 1)->setObject(engine::String::create("7"), "roletag");
    // This talk is nearer to the cut than "near" but has no picture, so the search must pass over
    // it instead of mixing its name with another talk's picture.
    StoryScript::dictAt(talks, 2)->setObject(engine::String::create("no picture"), "name");
    StoryScript::replaceRestWithAlert(talks, 3, "short!");
    // Talks 0 to 3 stay, the one at the given index included. The alert takes the place of t4 and
    // t5, which makes five.
    ASSERT_EQ(talks->count(), 5);
    engine::Dictionary* alert = StoryScript::dictAt(talks, 4);
    EXPECT_EQ(lineOf(alert), "short!");
    EXPECT_EQ(StoryScript::textOf(alert, "name"), "near");
    EXPECT_EQ(StoryScript::textOf(alert, "roleimage"), "b.png");
    EXPECT_EQ(StoryScript::textOf(alert, "roletag"), "7");

    // With no speaker to borrow from, the alert must leave the speaker fields out altogether, not
    // add them empty.
    engine::Array* bare = namedTalks(2);
    StoryScript::replaceRestWithAlert(bare, 0, "short!");
    ASSERT_EQ(bare->count(), 2);
    EXPECT_EQ(StoryScript::dictAt(bare, 1)->count(), 1u); // only "msg"
}

// Writes a small set of stories before each test and plays them through injected taps. The helpers
// hide the tap positions and frame counts, and the end callback set in open() gathers its results
// in the vectors at the bottom.
class StoryDialogTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the stories would be written into a half-prepared environment.
        if (HasFatalFailure()) return;
        writeStories();
    }

    static Value talk(std::initializer_list<std::pair<std::string, Value>> fields) {
        return Value(dict(fields));
    }
    // `count` is the number of talks the option owns and `jump` their offset in the block behind
    // the choosing talk. `record` 1 makes the choice leave an entry in game_data; with the default
    // 0 it leaves none.
    static Value option(const std::string& title, int count, int jump, int record = 0, int disabled = 0) {
        return talk({{"title", title},
                     {"count", std::to_string(count)},
                     {"jump", std::to_string(jump)},
                     {"record", std::to_string(record)},
                     {"disable_count", std::to_string(disabled)}});
    }
    // The id is written as text too, while the tests open the story by the number.
    static Value story(int id, engine::ValueVector talks) {
        return Value(dict({{"id", std::to_string(id)}, {"talks", Value(talks)}}));
    }

    void writeStories() {
        engine::ValueVector stories;
        // Three choices in a row, the first and the third counted.
        stories.push_back(story(
            9001, {talk({{"name", "speaker_key"}, {"msg", texts({"Hello there", "Second line"})}}),
                   talk({{"msg", texts({"Pick one"})},
                         {"select", Value(engine::ValueVector{option("A", 1, 0, 1), option("B", 1, 1)})}}),
                   talk({{"msg", texts({"after A"})}}), talk({{"msg", texts({"after B"})}}),
                   talk({{"msg", texts({"Second pick"})},
                         {"select", Value(engine::ValueVector{option("C", 1, 0), option("D", 1, 1)})}}),
                   talk({{"msg", texts({"after C"})}}), talk({{"msg", texts({"after D"})}}),
                   talk({{"msg", texts({"Third pick"})},
                         {"select", Value(engine::ValueVector{option("E", 1, 0), option("F", 1, 1, 1)})}}),
                   talk({{"msg", texts({"after E"})}}), talk({{"msg", texts({"after F"})}}),
                   talk({{"msg", texts({"The end"})}})}));
        // Events: the first whose keys are all set wins; the last needs nothing.
        Value needA = texts({"flag_a"});
        // The entry that needs both flags must come before the one that needs only flag_a. The
        // first match wins, so in the other order flag_a alone would hide it. The jumps 0, 1 and 2
        // pick one talk each from the block of three.
        Value needAB = texts({"flag_a", "flag_b"});
        stories.push_back(story(
            9002, {talk({{"msg", texts({"Which way?"})},
                         {"event",
                          Value(engine::ValueVector{talk({{"need", needAB}, {"count", "1"}, {"jump", "0"}}),
                                                    talk({{"need", needA}, {"count", "1"}, {"jump", "1"}}),
                                                    talk({{"count", "1"}, {"jump", "2"}})})}}),
                   talk({{"msg", texts({"both"})}}), talk({{"msg", texts({"only a"})}}),
                   talk({{"msg", texts({"none"})}}), talk({{"msg", texts({"after"})}})}));
        // An event list without a match.
        stories.push_back(
            story(9003, {talk({{"msg", texts({"Lost"})},
                               {"event", Value(engine::ValueVector{
                                             talk({{"need", needA}, {"count", "1"}, {"jump", "0"}})})}}),
                         talk({{"msg", texts({"never"})}})}));
        // A gift of 0, then a cost of 300 honour said by a named speaker with a picture.
        stories.push_back(story(
            9004, {talk({{"name", "boss_key"}, {"roleimage", "hero_3.png"}, {"msg", texts({"A gift"})}}),
                   talk({{"getmer", "0"}, {"msg", texts({"unused"})}}),
                   talk({{"getmer", "-300"}, {"msg", texts({"skipped", "Pay up"})}}),
                   talk({{"msg", texts({"Paid"})}})}));
        // Items: a new one at a level, an upgrade, a kind the table lacks, a grade without kinds.
        stories.push_back(story(9005, {talk({{"getpro", "3"}, {"prolv", "2"}, {"msg", texts({"x"})}}),
                                       talk({{"getpro", "5"}, {"proupgrade", "4"}, {"msg", texts({"x"})}}),
                                       talk({{"getpro", "999"}, {"msg", texts({"x", "no such item"})}}),
                                       talk({{"getgrade", "9"}, {"msg", texts({"x", "no such grade"})}}),
                                       talk({{"msg", texts({"done"})}})}));
        // Pictures above the box.
        stories.push_back(story(9006, {talk({{"screenshot", "pic.png"}, {"msg", texts({"look"})}}),
                                       talk({{"screenshot", ""}, {"msg", texts({"gone"})}})}));
        // The list replaces the dialogue data for the test, so ids other than those above have no
        // entry. One test relies on that for 99999.
        writeOverlayArray("data/DialogText.plist", stories);
    }

    // Uses EXPECT and a null return because a gtest ASSERT cannot stand in a function that returns
    // a value. Tests that go on to use the dialog depend on the creation having worked.
    StoryDialog* open(int id) {
        StoryDialog* dialog = StoryDialog::createWithId(id);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // The callback is set before the dialog joins the scene, because a story with nothing to
        // show ends within its first frames and the end would otherwise go unnoticed.
        dialog->setCallback([this](StoryDialog* d, int result) {
            ends.push_back(d->getStoryId());
            results.push_back(result);
            endedOnStage.push_back(d->getParent() != nullptr);
        });
        scene->addChild(dialog, 10000);
        frames(1);
        return dialog;
    }
    // Gives the whole line handed to the typewriter, however much of it is visible. The text label
    // holds the part typed so far.
    static std::string shown(StoryDialog* d) { return d->getTypewriter()->getOriginStr(); }
    // Completes the line if it is still typing, then taps on to the next one.
    void next(StoryDialog* d) {
        // A tap on a line that is still typing only completes it, so a second tap is needed to
        // move on. On a finished line the first tap would already advance, and an unconditional
        // pair would skip a line.
        if (!d->getTypewriter()->isDone()) tap({480, 600});
        tap({480, 600});
        frames(1);
    }
    // Options are addressed by their place in the menu, which follows their order in the story. A
    // failed bounds check leaves only this helper; the calling test runs on.
    void choose(StoryDialog* d, int i) {
        auto& items = d->getSelectMenu()->getChildren();
        ASSERT_LT(std::size_t(i), items.size());
        engine::Node* item = items[std::size_t(i)];
        // The centre is taken in the item's own space, where the anchor point plays no part, and
        // then turned into a world position for the tap.
        tap(item->convertToWorldSpace(
            engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)));
        frames(1);
    }
    // Presses the open reward panel's button (a menu item or a widget button).
    void pressPanel(StoryDialog* d) {
        engine::Node* panel = d->getChildByTag(StoryDialog::kRewardPanelTag);
        ASSERT_NE(panel, nullptr);
        engine::Node* button = nullptr;
        for (engine::Node* child : panel->getChildren()) {
            if (dynamic_cast<engine::ui::Button*>(child)) button = child;
            if (auto* m = dynamic_cast<engine::Menu*>(child)) button = m->getChildren().at(0);
        }
        // Without a button the conversion below would go through a null pointer, so the helper
        // stops here with a failure.
        ASSERT_NE(button, nullptr);
        tap(button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
        frames(1);
    }
    // Returns the saved record as raw JSON text. A record that has been written ends in a newline,
    // which is why the expected strings carry one.
    std::string exten(int id) {
        return one("select exten from story_dialog where tag=" + std::to_string(id));
    }
    // The query result is text, and atoi turns text without a leading number into 0, so such a
    // result reads as no plays.
    int plays(int id) {
        return std::atoi(one("select play_count from story_dialog where tag=" + std::to_string(id)).c_str());
    }

    // Filled by the callback from open(), one entry for each end. Comparing a whole vector
    // therefore also checks that the end came exactly once.
    std::vector<int> ends, results;
    std::vector<bool> endedOnStage;
};

TEST_F(StoryDialogTest, TapsCompleteTheLineThenAdvanceWithTheSpeakerPrefix) {
    StoryDialog* d = open(9001);
    EXPECT_EQ(shown(d), "speaker_key: Hello there");
    // Three frames are too few to type the line, so the next checks and the first tap meet it half
    // typed.
    frames(3);
    EXPECT_FALSE(d->getTypewriter()->isDone());
    EXPECT_NE(d->getTextLabel()->getString(), shown(d));
    tap({100, 100});
    EXPECT_EQ(d->getTextLabel()->getString(), "speaker_key: Hello there");
    // The first tap only filled in the text; the message index moves with the second one. Both
    // lines belong to the same talk and carry the speaker's name, while the next talk has no name
    // and so no prefix.
    EXPECT_EQ(d->getMessageIndex(), 0);
    tap({100, 100});
    EXPECT_EQ(shown(d), "speaker_key: Second line");
    EXPECT_EQ(d->getMessageIndex(), 1);
    next(d);
    EXPECT_EQ(shown(d), "Pick one");
    // The options are up one frame after the talk begins, without a further tap to finish its
    // line.
    EXPECT_TRUE(d->isChoosing());
    EXPECT_EQ(d->getSelectMenu()->getChildrenCount(), 2u);
    // Taps on the box do nothing while choosing.
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(shown(d), "Pick one");
    // Tapping through the lines makes no sound. The "button" effect comes only with a choice, as
    // the next test shows.
    EXPECT_EQ(effects(), std::vector<std::string>{});
}

// Follows the three choices of story 9001 as A, D and F, with a break after D. Each choice
// shortens the talk list, so the saved index refers to the shortened list, not to the one in the
// data.
TEST_F(StoryDialogTest, ChoicesRecordTheirNumberCountAndResumePoint) {
    StoryDialog* d = open(9001);
    next(d);
    next(d);
    choose(d, 0);
    EXPECT_EQ(effects(), std::vector<std::string>{"button"});
    EXPECT_FALSE(d->isChoosing());
    EXPECT_EQ(d->getSelectMenu()->getChildrenCount(), 0u);
    EXPECT_EQ(shown(d), "after A");
    // Choosing A removed "after B" from the list. The blocks of the later choices are still whole,
    // because each is cut only when its own choice is made.
    EXPECT_EQ(joined(d->getTalks()),
              "Hello there Pick one after A Second pick after C after D Third pick after E after F The end");
    // Index 2 is "after A" in the shortened list, the talk the choice led to. "selects" maps the
    // number of the choice to the option taken, both counted from 0.
    EXPECT_EQ(exten(9001), R"({"index":2,"is_interrupt":"1","selects":{"0":0}})"
                           "\n");
    // The key is made of the story id, the number of the choice and the option. The entry exists
    // because option A was given record 1.
    EXPECT_EQ(one("select value from game_data where key='story_9001_0_0'"), "1");
    next(d);
    choose(d, 1); // D: not counted
    EXPECT_EQ(shown(d), "after D");
    EXPECT_EQ(one("select count(*) from game_data where key like 'story_9001_1_%'"), "0");
    // The cut list now runs Hello there, Pick one, after A, Second pick, after D, so the resume
    // point is 4. D is kept in "selects" although it was not counted in game_data: resuming needs
    // every choice.
    EXPECT_EQ(exten(9001), R"({"index":4,"is_interrupt":"1","selects":{"0":0,"1":1}})"
                           "\n");
    EXPECT_EQ(d->getChoiceCount(), 2);
    // Taken as copies because the dialog is about to leave the scene.
    const std::string talksBefore = joined(d->getTalks());
    const int resumeAt = d->getTalkIndex();

    // The player leaves: the next start reads the record from the save.
    d->removeFromParent();
    frames(1);
    // Leaving the scene halfway is no end, so the callback must stay silent and the story stays
    // marked as interrupted.
    EXPECT_TRUE(ends.empty());
    // Drops what the manager holds in memory. Otherwise the resumed story could be served from
    // there, and the test would say nothing about the save.
    StoryDialogManager::destroyInstance();
    StoryDialog* again = open(9001);
    // The data file still holds the full list, so the saved choices have to be applied to it
    // again, in order, to give the same shortened list that the index was counted in.
    EXPECT_EQ(joined(again->getTalks()), talksBefore);
    EXPECT_EQ(again->getTalkIndex(), resumeAt);
    EXPECT_EQ(again->getChoiceCount(), 2);
    EXPECT_EQ(shown(again), "after D");
    next(again);
    EXPECT_EQ(shown(again), "Third pick");
    choose(again, 1);
    EXPECT_EQ(shown(again), "after F");
    // The choice number goes on from the two restored ones, so the third choice is recorded as 2
    // and not as 0 again.
    EXPECT_EQ(one("select value from game_data where key='story_9001_2_1'"), "1");
    next(again);
    EXPECT_EQ(shown(again), "The end");
    // Reaching the last talk does not count as a play yet; the count goes up only when the story
    // is tapped past its end.
    EXPECT_EQ(plays(9001), 0);
    next(again);
    EXPECT_EQ(ends, std::vector<int>{9001});
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(plays(9001), 1);
    // The index stays at 6, "after F", where the last choice left it. Plain talks do not move it,
    // and the end changes only the interrupt flag to "0".
    EXPECT_EQ(exten(9001), R"({"index":6,"is_interrupt":"0","selects":{"0":0,"1":1,"2":1}})"
                           "\n");
}

TEST_F(StoryDialogTest, EndRunsTheTargetBeforeTheCallbackOnce) {
    // The target has to be a Ref with a method of this signature. It writes into the same log as
    // the callback, so the log shows the order of the two.
    struct Target : engine::Ref {
        std::vector<std::string>* log = nullptr;
        void storyEnd(StoryDialog*, int a, int b) {
            log->push_back("target " + std::to_string(a) + std::to_string(b));
        }
    };
    std::vector<std::string> log;
    Target target;
    target.log = &log;
    StoryDialog* d = StoryDialog::createWithId(9002);
    d->setTarget(&target, &Target::storyEnd);
    d->setCallback([&log](StoryDialog* dialog, int r) {
        log.push_back("callback " + std::to_string(r));
        dialog->setCallback(nullptr); // replacing itself inside its own end is safe
    });
    scene->addChild(d, 10000);
    frames(1);
    // Without flags this story needs three steps: "Which way?", "none" and "after". The limit of 6
    // keeps a story that fails to end from looping forever.
    for (int i = 0; i < 6 && d->getParent(); ++i)
        next(d);
    // Comparing the whole log checks the order and also that neither the target nor the callback
    // ran a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"target 00", "callback 0"}));
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(plays(9002), 1);
    // No choice, cost or reward: the record stays closed at index 0 and is not written.
    EXPECT_EQ(exten(9002), "{}");
}

// Each pass sets both flags afresh and plays the story up to its last talk. An empty value counts
// as not set, so flag_b alone meets neither the entry for both flags nor the one for flag_a and
// falls through to the entry without needs.
TEST_F(StoryDialogTest, EventsFollowTheFirstMetCondition) {
    struct Case {
        const char* a;
        const char* b;
        const char* after;
    };
    for (const Case& c :
         {Case{"", "", "none"}, Case{"1", "", "only a"}, Case{"1", "1", "both"}, Case{"", "1", "none"}}) {
        data->setValueForKey(c.a, "flag_a");
        data->setValueForKey(c.b, "flag_b");
        StoryDialog* d = open(9002);
        EXPECT_EQ(shown(d), "Which way?");
        next(d);
        EXPECT_EQ(shown(d), c.after) << c.a << "/" << c.b;
        // Only the talk picked by the event remains of the block, so the step after it must land
        // on the common talk in all four cases.
        next(d);
        EXPECT_EQ(shown(d), "after");
        // The story is left before its end. An event writes no record, so the next pass starts
        // again at the first talk and not at a resume point.
        d->removeFromParent();
    }
}

TEST_F(StoryDialogTest, StoriesWithNothingToShowEndOnceOnTheStage) {
    // A saved index past the end, an id without an entry, and an event list without a match.
    StoryDialogManager::getInstance()->setExten(R"({"index":9,"is_interrupt":"1","selects":{}})", 9002);
    for (int id : {9002, 99999, 9003}) {
        ends.clear();
        // Created by hand and not through open(), since the test has to look at the time between
        // creation and joining the scene.
        StoryDialog* d = StoryDialog::createWithId(id);
        ASSERT_NE(d, nullptr);
        d->setCallback([this](StoryDialog* dialog, int) { ends.push_back(dialog->getStoryId()); });
        // Creation alone must not end the story: the creator has yet to set the callback and add
        // the dialog to a scene.
        EXPECT_TRUE(ends.empty()) << id;
        scene->addChild(d, 10000);
        // A dialog that is only waiting to end stays fully transparent, so no empty box flashes
        // up.
        EXPECT_EQ(d->getDisplayedOpacity(), 0) << id;
        frames(2);
        EXPECT_EQ(ends, std::vector<int>{id});
        EXPECT_EQ(d->getParent(), nullptr) << id;
        // Further frames would bring out a second end if the first one had left something
        // scheduled.
        frames(3);
        EXPECT_EQ(ends.size(), 1u) << id;
        // A story without anything to show still counts as played.
        EXPECT_EQ(plays(id), 1) << id;
    }
    // The end clears the interrupt flag but keeps the index 9, even though it lies beyond the five
    // talks.
    EXPECT_EQ(exten(9002), R"({"index":9,"is_interrupt":"0","selects":{}})"
                           "\n");
}

TEST_F(StoryDialogTest, GiftOfZeroShowsThePanelAndShortCostAlertsWithoutSpending) {
    // Less than the 300 that the third talk costs, so the first run must end in the alert.
    data->setMer(100);
    StoryDialog* d = open(9004);
    ASSERT_NE(d->getPortrait(), nullptr);
    EXPECT_EQ(d->getPortrait()->getSpriteFrameName(), "hero_3.png");
    EXPECT_FLOAT_EQ(d->getPortrait()->getPositionX(), 80);
    next(d);
    // The gift panel: the typed box is empty and taps wait for the panel's button.
    EXPECT_TRUE(d->isRewardShowing());
    EXPECT_EQ(shown(d), "");
    auto* panel = d->getChildByTag(StoryDialog::kRewardPanelTag);
    ASSERT_NE(panel, nullptr);
    // A gift of 0 still opens its panel. The amount does not decide whether there is a reward,
    // only how much is added.
    EXPECT_EQ(data->getMer(), 100);
    tap({10, 10});
    EXPECT_TRUE(d->isRewardShowing());
    pressPanel(d);
    EXPECT_EQ(d->getChildByTag(StoryDialog::kRewardPanelTag), nullptr);
    // The cost talk: 300 > 100, so its first line is skipped and the alert ends the story.
    EXPECT_EQ(shown(d), "Pay up");
    // When honour is short, the cost talk shows its second line straight away. The talks behind it
    // have given way to the alert, so "Paid" can no longer be reached.
    EXPECT_TRUE(d->isHonourShort());
    next(d);
    // Neither the cost talk nor the gift has a speaker, so the alert goes back to the first talk,
    // the nearest one with a name and a picture.
    EXPECT_EQ(shown(d), "boss_key: " + Config::localString("story_dialog_alert_not_enough_honor"));
    next(d);
    EXPECT_EQ(ends, std::vector<int>{9004});
    EXPECT_EQ(data->getMer(), 100);
    EXPECT_EQ(plays(9004), 0);
    // The record points at the cost talk, index 2, and stays interrupted, so the next start tries
    // the payment again without repeating the gift. No choice was made, hence no "selects".
    EXPECT_EQ(exten(9004), R"({"index":2,"is_interrupt":"1"})"
                           "\n");

    // With enough honour the cost is paid and the story counted.
    data->setMer(500);
    StoryDialogManager::destroyInstance();
    ends.clear();
    StoryDialog* paid = open(9004);
    EXPECT_EQ(paid->getTalkIndex(), 2);
    // The cost is taken as soon as the talk opens, before any tap: 500 - 300 = 200.
    EXPECT_EQ(data->getMer(), 200);
    // After a payment the talk runs from its first line, the one that the short run left out.
    EXPECT_EQ(shown(paid), "skipped");
    next(paid);
    next(paid);
    EXPECT_EQ(shown(paid), "Paid");
    next(paid);
    EXPECT_EQ(ends, std::vector<int>{9004});
    EXPECT_EQ(plays(9004), 1);
    // Index 3 is "Paid", the talk behind the cost, so the record has moved past the payment.
    EXPECT_EQ(exten(9004), R"({"index":3,"is_interrupt":"0"})"
                           "\n");
}

// The story opens four reward talks in a row. The first two show a panel each. The last two have
// nothing to give, so they skip the panel and the first line and show their second line instead.
TEST_F(StoryDialogTest, ItemRewardsGrantUpgradeOrSkipAnUnknownKind) {
    auto makeItem = [this](int kind, int plv) {
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot,
                            "ptype=" + std::to_string(kind) + ",plv=" + std::to_string(plv) + ",pgrade=0");
        return slot;
    };
    // Three items of kind 5 are made: one worn by a hero, one in the store and one that nobody
    // holds. The last has the highest level, so an upgrade that ignored holding would pick it.
    const int worn = makeItem(5, 6);
    data->refProSlotToHeroPackage(worn, 25, 0);
    const int stored = makeItem(5, 3);
    data->refProSlotToStore(stored, data->getEmptyStoreTagByType(0));
    makeItem(5, 9); // held nowhere
    StoryDialog* d = open(9005);
    EXPECT_TRUE(d->isRewardShowing());
    // The new item is already in the store while its panel is open. The button only closes the
    // panel and does not hand the item over.
    EXPECT_EQ(one("select plv from proTable where ptype=3 and tag in (select pslot from proStore)"), "2");
    auto* panel = d->getChildByTag(StoryDialog::kRewardPanelTag);
    ASSERT_NE(panel, nullptr);
    engine::Menu* menu = nullptr;
    std::vector<std::string> labels;
    for (engine::Node* child : panel->getChildren()) {
        if (auto* m = dynamic_cast<engine::Menu*>(child)) menu = m;
        if (auto* l = dynamic_cast<engine::Label*>(child)) labels.push_back(l->getString());
    }
    const std::string name = Config::localString(StoryScript::textOf(data->getProInfoByTag(3), "name"));
    // Comparing the full list of labels also checks that the panel carries one text and no more.
    EXPECT_EQ(labels, std::vector<std::string>{CommonUtiles::fillTemplate(
                          Config::localString("story_dialog_alert_reward_pro_lv"), {name, "2"})});
    ASSERT_NE(menu, nullptr);
    pressPanel(d);
    // The upgrade raises the highest held item of the kind that can still take the level.
    EXPECT_EQ(one("select plv from proTable where tag=" + std::to_string(worn)), "7");
    // Still the three items made above: an upgrade changes a row and adds none.
    EXPECT_EQ(one("select count(*) from proTable where ptype=5"), "3");
    pressPanel(d);
    EXPECT_FALSE(d->isRewardShowing());
    EXPECT_EQ(shown(d), "no such item");
    // Rows with ptype -1 are left out of the count. It is taken after the unknown kind and
    // compared again after the empty grade.
    const std::string items = one("select count(*) from proTable where ptype<>-1");
    next(d);
    // A grade without kinds to draw gives nothing either.
    EXPECT_FALSE(d->isRewardShowing());
    EXPECT_EQ(shown(d), "no such grade");
    EXPECT_EQ(one("select count(*) from proTable where ptype<>-1"), items);
    next(d);
    EXPECT_EQ(shown(d), "done");
}

TEST_F(StoryDialogTest, UpgradeSlotIsTheHighestHeldItemThatCanTakeTheLevel) {
    auto makeItem = [this](int kind, int plv) {
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot,
                            "ptype=" + std::to_string(kind) + ",plv=" + std::to_string(plv) + ",pgrade=0");
        return slot;
    };
    const int worn = makeItem(7, 6);
    data->refProSlotToHeroPackage(worn, 4, 5);
    const int stored = makeItem(7, 3);
    data->refProSlotToStore(stored, data->getEmptyStoreTagByType(0));
    makeItem(7, 9); // not held: never upgraded
    // maxLv is shared by the whole program, so the old value is put back at the end. Only EXPECT
    // is used in between, because a failing ASSERT would return early and leave 20 in place for
    // later tests.
    const int keptMax = ProModel::maxLv;
    ProModel::maxLv = 20;
    struct Case {
        int kind, lv, slot;
    };
    // An item qualifies while its level plus the upgrade stays below maxLv. For the worn item 6 +
    // 13 = 19 still fits but 6 + 14 = 20 does not, so the stored one is taken with 3 + 14 = 17. At
    // 17 that one reaches 20 as well, and -1 says that none is left. Kind 8 has no items at all.
    for (const Case& c :
         {Case{7, 4, worn}, Case{7, 13, worn}, Case{7, 14, stored}, Case{7, 17, -1}, Case{8, 0, -1}})
        EXPECT_EQ(StoryScript::highestLevelSlot(c.kind, c.lv), c.slot) << c.kind << " +" << c.lv;
    ProModel::maxLv = keptMax;
}

TEST_F(StoryDialogTest, PicturesFadeInBeforeTheirTalkAndOutBeforeTheNext) {
    StoryDialog* d = open(9006);
    ASSERT_NE(d->getScreenshot(), nullptr);
    EXPECT_TRUE(d->isScreenshotShowing());
    // No text is typed while the picture fades in. Taps in that time are dropped, so the talk
    // index below must still be 0 after two of them.
    EXPECT_EQ(shown(d), "");
    tap({10, 10});
    tap({10, 10});
    EXPECT_EQ(d->getTalkIndex(), 0);
    // At 60 frames a second this is a little over half a second, enough for the fade to finish.
    frames(32);
    EXPECT_FALSE(d->isScreenshotShowing());
    EXPECT_EQ(d->getScreenshot()->getOpacity(), 255);
    EXPECT_EQ(shown(d), "look");
    engine::Sprite* first = d->getScreenshot();
    next(d);
    // The old picture stays in place while it fades out, and the next talk waits for it. An empty
    // "screenshot" then brings no new picture, so the pointer ends up null.
    EXPECT_EQ(d->getScreenshot(), first);
    frames(32);
    EXPECT_EQ(shown(d), "gone");
    EXPECT_EQ(d->getScreenshot(), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
}
