// Layout loader: custom classes and the construct order, nested layouts, standard properties,
// widget callback binding, timelines with frame events and the last-frame callback, and
// missing or broken files.
#include <map>

#include "../ui/UiTestSupport.h"
#include "TestTempDir.h"
#include "files/FileUtils.h"
#include "loaders/LayoutLoader.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace uitest {
namespace {

// Nodes made by the test's builders remember their class name.
template <class Base> class Custom : public Base {
  public:
    // Follows the engine's create pattern: the object comes back autoreleased, so the caller must
    // retain it or add it to a parent to keep it. The class name is what a test later reads to see
    // which builder was used.
    static Custom* make(const std::string& cls) {
        auto* c = new Custom();
        c->init();
        c->cls = cls;
        c->autorelease();
        return c;
    }
    std::string cls;
};

// The object form of a builder: the loader asks it for a node through createCustomNode() instead
// of calling a function.
struct ExampleReader : LayoutNodeReader {
    Node* createCustomNode() override { return Custom<Node>::make("ExampleItem"); }
    int calls = 0;
};

// A node that can also answer a layout's callback names. Its id goes in front of each log entry,
// so a test can see which of several nested handlers was asked. The log belongs to the test and
// must outlive the handler.
class Handler : public Node, public LayoutCallbackHandler {
  public:
    static Handler* make(const std::string& id, std::vector<std::string>* log) {
        auto* h = new Handler();
        h->init();
        h->id = id;
        h->log = log;
        h->autorelease();
        return h;
    }
    // Returns null for an unknown name, which leaves the widget without a callback. The three
    // lookups each know one name, so a callback bound through the wrong kind would be noticed.
    ui::Widget::ccWidgetClickCallback onLocateClickCallback(const std::string& name) override {
        if (name != "onOk") return nullptr;
        return [this](Ref*) { log->push_back(id + ":onOk"); };
    }
    ui::Widget::ccWidgetEventCallback onLocateEventCallback(const std::string& name) override {
        if (name != "onEvent") return nullptr;
        return [this](Ref*, int type) { log->push_back(id + ":event" + std::to_string(type)); };
    }
    // Logs the touch phase as its number, so the entries show which phases arrived and in what
    // order.
    ui::Widget::ccWidgetTouchCallback onLocateTouchCallback(const std::string& name) override {
        if (name != "onTouch") return nullptr;
        return [this](Ref*, ui::Widget::TouchEventType t) {
            log->push_back(id + ":touch" + std::to_string(int(t)));
        };
    }
    std::string id;
    std::vector<std::string>* log = nullptr;
};

// Gives each test an empty content directory and new FileUtils and LayoutLoader instances. Tests
// write their layouts with write(), read them back with load(), and find the order of construct
// calls in constructed.
class LayoutLoaderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.dir();
        // Both singletons are rebuilt so that search paths, cached lookups and registered builders
        // of an earlier test can't affect this one. The search path is set before the loader is
        // created.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->addSearchPath(dir, true);
        LayoutLoader::destroyInstance();
        loader = LayoutLoader::getInstance();
        // The sizes matter: tests recognise a frame by them, for example 30 x 20 for flag.png. No
        // picture files are needed for these names.
        solidFrame("flag.png", 30, 20);
        solidFrame("frame_a.png", 10, 10);
        solidFrame("frame_b.png", 12, 12);
        solidFrame("btn.png", 100, 40);
    }
    void TearDown() override {
        // The loader goes first, and with it the registered builders. Some of them capture local
        // variables of a test body that has already returned, so they must not be called from here
        // on.
        LayoutLoader::destroyInstance();
        FileUtils::destroyInstance();
        UiTest::TearDown();
    }

    void write(const std::string& name, const std::string& text) {
        tmp.write(name, text);
        // Without this, a lookup cached before the file was written could still be used after it.
        FileUtils::getInstance()->purgeCachedEntries();
    }

    // Loads `path` recording the construct calls by node name.
    Node* load(const std::string& path) {
        // Starts from an empty list, so the names belong to this load alone, also when it fails.
        constructed.clear();
        return loader->createNode(path, [this](Node* n) { constructed.push_back(n->getName()); });
    }

    // Counts the node itself and all its descendants, so a single node gives 1.
    static int countNodes(Node* n) {
        int total = 1;
        for (Node* c : n->getChildren())
            total += countNodes(c);
        return total;
    }

    testsupport::TempDir tmp{"qx_layout"};
    std::string dir;
    LayoutLoader* loader = nullptr;
    std::vector<std::string> constructed;
};

TEST_F(LayoutLoaderTest, NestedCustomClassesConstructInnermostFirstAndRootLast) {
    write("csb/item.csb", R"({"root": {"type": "node", "name": "item", "customClass": "Item",
        "children": [{"type": "sprite", "name": "item_flag", "frame": "flag.png"}]}})");
    // Custom classes at three depths, plus a reference to a second file and a plain node, so that
    // the construct order of all these kinds can be read from one list.
    write("csb/outer.csb", R"({"root": {"type": "node", "name": "root", "customClass": "Outer", "children": [
        {"type": "node", "name": "middle", "customClass": "Middle", "position": [5, 6], "tag": 3, "children": [
            {"type": "sprite", "name": "leaf", "customClass": "Leaf", "frame": "flag.png"}]},
        {"type": "nested", "file": "csb/item.csb", "name": "reward0", "position": [40, 50]},
        {"type": "node", "name": "plain"}]}})");
    // "Outer" and "Leaf" are registered under the class name itself, "Middle" and "Item" under the
    // name with "Reader" added. The layouts use the bare name in all four cases, so both forms
    // must be found.
    loader->registerBuilder("Outer", [] { return Custom<Node>::make("Outer"); });
    ExampleReader middleReader;
    loader->registerBuilder("MiddleReader", [] { return Custom<Node>::make("Middle"); });
    loader->registerBuilder("Leaf", [] { return Custom<Sprite>::make("Leaf"); });
    loader->registerBuilder("ItemReader", [] { return Custom<Node>::make("Item"); });

    Node* root = load("csb/outer.csb");
    ASSERT_NE(root, nullptr);
    // Children come before their parent and siblings in file order. The root of item.csb appears
    // as "reward0", the name given by the reference, and not as "item"; its child item_flag was
    // reported before it.
    EXPECT_EQ(constructed,
              (std::vector<std::string>{"leaf", "middle", "item_flag", "reward0", "plain", "root"}));
    // Together with the list above this rules out a node that was built but not reported, as well
    // as one reported twice.
    EXPECT_EQ(static_cast<int>(constructed.size()), countNodes(root));

    // The two instantiations of the template share no common base that has cls, so each needs its
    // own cast. A node of neither type gives an empty name.
    auto clsOf = [](Node* n) -> std::string {
        if (auto* c = dynamic_cast<Custom<Node>*>(n)) return c->cls;
        if (auto* s = dynamic_cast<Custom<Sprite>*>(n)) return s->cls;
        return "";
    };
    EXPECT_EQ(clsOf(root), "Outer");
    Node* middle = root->getChildByName("middle");
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(clsOf(middle), "Middle");
    // The properties in the file are applied to a node made by a builder just as to a built-in
    // one.
    EXPECT_EQ(middle->getPosition(), Vec2(5, 6));
    EXPECT_EQ(middle->getTag(), 3);
    auto* leaf = dynamic_cast<Sprite*>(root->findChildByNameRecursive("leaf"));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(clsOf(leaf), "Leaf");
    EXPECT_EQ(leaf->getContentSize(), Size(30, 20)); // the sprite kind's frame applied to the custom sprite
    Node* reward = root->getChildByName("reward0");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(clsOf(reward), "Item");
    // The position comes from the reference in the outer file, while the class and the child come
    // from the inner file.
    EXPECT_EQ(reward->getPosition(), Vec2(40, 50));
    EXPECT_NE(reward->getChildByName("item_flag"), nullptr);
}

TEST_F(LayoutLoaderTest, UnregisteredClassesFallBackToTheirKind) {
    // The type is written "Sprite" here and "sprite" elsewhere; both must work. With no builder
    // for "Nobody", the node is made from its type and still gets its frame.
    write("a.csb",
          R"({"root": {"type": "Sprite", "name": "s", "customClass": "Nobody", "frame": "flag.png"}})");
    Node* root = load("a.csb");
    ASSERT_NE(root, nullptr);
    auto* sprite = dynamic_cast<Sprite*>(root);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrameName(), "flag.png");
    EXPECT_EQ(constructed, std::vector<std::string>{"s"});
}

TEST_F(LayoutLoaderTest, StandardPropertiesApply) {
    // The values differ from the defaults wherever possible, so a property the loader ignores
    // makes a check fail.
    write("p.csb", R"({"root": {"type": "node", "name": "root", "children": [
        {"type": "node", "name": "n", "tag": 12, "z": 4, "position": [10, 20], "anchor": [0.25, 0.75],
         "size": [80, 40], "scaleX": 2, "scaleY": 0.5, "rotation": 30, "visible": false, "opacity": 100,
         "color": [10, 20, 30], "cascadeOpacity": true, "cascadeColor": true, "ignoreAnchor": true,
         "userData": "note"},
        {"type": "node", "name": "first", "z": 1},
        {"type": "text", "name": "t", "text": "Hi", "fontSize": 22, "areaSize": [360, 63]},
        {"type": "button", "name": "b", "normal": {"frame": "btn.png"}, "scale9": true, "capInsets": [10, 10, 80, 20],
         "size": [200, 50], "title": "Go", "zoomScale": 0.2, "pressedAction": true, "enabled": false}]}})");
    Node* root = load("p.csb");
    ASSERT_NE(root, nullptr);
    Node* n = root->getChildByName("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getTag(), 12);
    EXPECT_EQ(n->getLocalZOrder(), 4);
    EXPECT_EQ(n->getPosition(), Vec2(10, 20));
    // 0.25 and 0.75 are exact in binary, so comparing for equality is fine here.
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(n->getContentSize(), Size(80, 40));
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(n->getRotation(), 30.0f);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(n->isCascadeOpacityEnabled());
    EXPECT_TRUE(n->isCascadeColorEnabled());
    EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(LayoutLoader::getCustomProperty(n), "note");
    // Children keep (z, arrival) order: "n" has the highest z.
    EXPECT_EQ(root->getChildren().back(), n);

    auto* t = dynamic_cast<ui::Text*>(root->getChildByName("t"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "Hi");
    // The given area decides the size, not the measured width of "Hi".
    EXPECT_EQ(t->getContentSize(), Size(360, 63));

    auto* b = dynamic_cast<ui::Button*>(root->getChildByName("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isScale9Enabled());
    EXPECT_EQ(b->getContentSize(), Size(200, 50));
    // The four numbers are x, y, width and height: [10, 10, 80, 20] gives a centre of 80 x 20
    // inside the 100 x 40 frame.
    EXPECT_EQ(b->getCapInsetsNormalRenderer().size, Size(80, 20));
    EXPECT_EQ(b->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(b->getZoomScale(), 0.2f);
    EXPECT_TRUE(b->isPressedActionEnabled());
    EXPECT_FALSE(b->isEnabled());
}

TEST_F(LayoutLoaderTest, WidgetCallbacksBindThroughTheNearestHandler) {
    // Three buttons sit directly under the outer handler, one with a name it doesn't know. The
    // fourth sits under an inner handler that knows the same names, so the log shows which of the
    // two was asked.
    write("w.csb", R"({"root": {"type": "node", "name": "root", "customClass": "H", "children": [
        {"type": "button", "name": "ok", "normal": {"frame": "btn.png"}, "position": [100, 100],
         "callbackType": "Click", "callbackName": "onOk"},
        {"type": "button", "name": "none", "normal": {"frame": "btn.png"}, "position": [300, 100],
         "callbackType": "Click", "callbackName": "onNothing"},
        {"type": "button", "name": "ev", "normal": {"frame": "btn.png"}, "position": [300, 250],
         "callbackType": "Event", "callbackName": "onEvent"},
        {"type": "node", "name": "inner", "customClass": "H2", "children": [
            {"type": "button", "name": "deep", "normal": {"frame": "btn.png"}, "position": [100, 250],
             "callbackType": "Touch", "callbackName": "onTouch"}]}]}})");
    std::vector<std::string> log;
    loader->registerBuilder("H", [&] { return Handler::make("outer", &log); });
    loader->registerBuilder("H2", [&] { return Handler::make("inner", &log); });
    Node* root = load("w.csb");
    ASSERT_NE(root, nullptr);
    // The widgets need to be in the scene for the taps below to reach them.
    scene->addChild(root);
    tap(Vec2(100, 100));
    // Hits the button with the unknown name, which must add nothing to the log.
    tap(Vec2(300, 100));
    tap(Vec2(100, 250));
    tap(Vec2(300, 250));
    // A click is logged once per tap. The touch and event callbacks run twice, with 0 and then 2.
    // "deep" answers as "inner", so the closest handler above the widget wins over the outer one.
    EXPECT_EQ(log, (std::vector<std::string>{"outer:onOk", "inner:touch0", "inner:touch2", "outer:event0",
                                             "outer:event2"}));
    auto* none = dynamic_cast<ui::Widget*>(root->getChildByName("none"));
    ASSERT_NE(none, nullptr);
    // A name that no handler resolved is still stored on the widget, where other code can read it.
    EXPECT_EQ(none->getCallbackName(), "onNothing");
    EXPECT_EQ(none->getCallbackType(), "Click");
}

// Adds a layout with one animated sprite and its timeline. The callbacks collect event names in
// notes, and the values at the end of a pass in xAtLast and opacityAtLast. The timeline is created
// here but not started; each test runs it on root.
class TimelineTest : public LayoutLoaderTest {
  protected:
    // 30 frames at 30 fps: one second per pass.
    void SetUp() override {
        LayoutLoaderTest::SetUp();
        // The tracks find their target by name or, for the "frame" track, by tag 9. The events are
        // listed with frame 15 before frame 5, so firing "early" first shows that their frame
        // decides the order and not their place in the file.
        write("anim.csb", R"({"root": {"type": "node", "name": "root", "children": [
            {"type": "sprite", "name": "s", "frame": "frame_a.png", "tag": 9}]},
          "timeline": {"frameRate": 30, "duration": 30,
            "tracks": [
              {"node": "s", "property": "position", "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [90, 30]}]},
              {"node": "s", "property": "visible", "frames": [{"frame": 0, "value": false}, {"frame": 10, "value": true}]},
              {"tag": 9, "property": "frame", "frames": [{"frame": 0, "value": "frame_a.png"}, {"frame": 20, "value": "frame_b.png"}]},
              {"node": "s", "property": "opacity", "frames": [{"frame": 0, "value": 0, "tween": false}, {"frame": 30, "value": 255}]},
              {"node": "s", "property": "color", "frames": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 30, "value": [250, 100, 50]}]}],
            "events": [{"frame": 15, "name": "half"}, {"frame": 5, "name": "early"}],
            "animations": [{"name": "start", "start": 0, "end": 10}]}})");
        root = load("anim.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        sprite = dynamic_cast<Sprite*>(root->getChildByName("s"));
        ASSERT_NE(sprite, nullptr);
        timeline = loader->createTimeline("anim.csb");
        ASSERT_NE(timeline, nullptr);
        timeline->setFrameEventCallFunc([this](const TimelineFrameEvent& e) { notes.push_back(e.name); });
        // Reads the sprite inside the callback, because a looping timeline goes back to frame 0
        // straight afterwards and the end values would be gone by the time frames() returns.
        timeline->setLastFrameCallFunc([this] {
            notes.push_back("last");
            xAtLast.push_back(sprite->getPositionX());
            opacityAtLast = sprite->getOpacity();
        });
    }
    Node* root = nullptr;
    Sprite* sprite = nullptr;
    ActionTimeline* timeline = nullptr;
    std::vector<std::string> notes;
    std::vector<float> xAtLast;
    int opacityAtLast = -1;
};

TEST_F(TimelineTest, PlaysFromFrameZeroLoopingToTheLastFrameCallback) {
    root->runAction(timeline);
    // Starting the action applies frame 0 at once, before any time has passed; the sprite is
    // already hidden.
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(sprite->isVisible());
    frames(30); // half a second: frame 15
    // Sixty steps make one second, so 30 steps give frame 15, half of the range: x = 90 * 15 / 30
    // = 45 and y = 30 * 15 / 30 = 15.
    EXPECT_NEAR(sprite->getPositionX(), 45.0f, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), 15.0f, 1e-3);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getSpriteFrameName(), "frame_a.png");
    EXPECT_EQ(sprite->getOpacity(), 0); // held: no tween from the first key frame
    // Half of [250, 100, 50].
    EXPECT_EQ(sprite->getColor(), Color3B(125, 50, 25));
    EXPECT_EQ(notes, (std::vector<std::string>{"early", "half"}));
    // 42 steps in all, past the key at frame 20, so the picture has changed. Frame names switch at
    // their key and are not blended.
    frames(12); // frame 21
    EXPECT_EQ(sprite->getSpriteFrameName(), "frame_b.png");
    frames(17); // frame 29.5
    // 59 steps make frame 29.5, and 90 * 29.5 / 30 = 88.5. The playhead also stops between whole
    // frames.
    EXPECT_NEAR(sprite->getPositionX(), 88.5f, 1e-3);
    frames(1); // one second: the end frame, then the playhead wraps to frame 0
    EXPECT_EQ(notes, (std::vector<std::string>{"early", "half", "last"}));
    ASSERT_EQ(xAtLast.size(), 1u);
    // The callback saw the exact end position, although the sprite is back at x = 0 when frames()
    // returns.
    EXPECT_NEAR(xAtLast[0], 90.0f, 1e-3);
    // The opacity is held at 0 up to the end and takes the value 255 just at its last key.
    EXPECT_EQ(opacityAtLast, 255);
    EXPECT_NEAR(sprite->getPositionX(), 0.0f, 1e-3);
    frames(30); // looping: half-way through the second pass
    EXPECT_NEAR(sprite->getPositionX(), 45.0f, 1e-3);
    EXPECT_EQ(notes, (std::vector<std::string>{"early", "half", "last", "early", "half"}));
    frames(30);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "last"), 2);
    // Two passes are over and the action is still on the node: looping never finishes it by
    // itself.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, OncePlaysToTheEndAndFinishes) {
    root->runAction(timeline);
    // Restarts from frame 0 with looping off, which replaces the looping playback that runAction()
    // began.
    timeline->gotoFrameAndPlay(0, false);
    // 60 steps complete the pass. The extra one shows that the callback doesn't fire again and
    // that the finished action has been taken off the node.
    frames(61);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "last"), 1);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    // Without looping the sprite stays at its end position instead of going back to frame 0.
    EXPECT_NEAR(sprite->getPositionX(), 90.0f, 1e-3);
}

TEST_F(TimelineTest, NamedRangesAndPausing) {
    root->runAction(timeline);
    ASSERT_TRUE(timeline->play("start", true));
    // An unknown name is refused, and the range started above plays on, as the next checks show.
    EXPECT_FALSE(timeline->play("missing", true));
    frames(19); // frame 9.5 of the range 0..10
    // 19 steps make frame 9.5, so x = 90 * 9.5 / 30 = 28.5.
    EXPECT_NEAR(sprite->getPositionX(), 28.5f, 1e-3);
    frames(1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "last"), 1);
    ASSERT_EQ(xAtLast.size(), 1u);
    // The callback fires at the end of the range and not of the whole timeline: frame 10 gives x =
    // 30.
    EXPECT_NEAR(xAtLast[0], 30.0f, 1e-3);
    frames(10); // the range repeats: frame 5 again
    EXPECT_NEAR(sprite->getPositionX(), 15.0f, 1e-3);
    // Frame 20 lies outside the range that was playing. It is applied at once, x = 90 * 20 / 30 =
    // 60, and holds while time passes.
    timeline->gotoFrameAndPause(20);
    EXPECT_NEAR(sprite->getPositionX(), 60.0f, 1e-3);
    frames(10);
    EXPECT_NEAR(sprite->getPositionX(), 60.0f, 1e-3);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, PausedWithItsNode) {
    root->runAction(timeline);
    frames(10);
    const float x = sprite->getPositionX();
    // Pauses the node that runs the action, not the timeline itself, so the playhead must stop
    // with it and go on from the same place after resume().
    root->pause();
    frames(10);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), x);
    root->resume();
    frames(10);
    EXPECT_GT(sprite->getPositionX(), x);
}

TEST_F(LayoutLoaderTest, MissingOrBrokenLayoutsReturnNullAndConstructNothing) {
    // A file that includes itself, and below it two files that include each other. Loading has to
    // notice the cycle and give up instead of recursing without end.
    write("self.csb", R"({"root": {"type": "nested", "file": "self.csb"}})");
    write("ping.csb", R"({"root": {"type": "node", "children": [{"type": "nested", "file": "pong.csb"}]}})");
    write("pong.csb", R"({"root": {"type": "node", "children": [{"type": "nested", "file": "ping.csb"}]}})");
    // Each document is broken in one way: bad syntax, a value of the wrong shape, an unknown type,
    // a failed reference, or extra text after a complete document. The NUL is added through a
    // std::string of length 1, because a plain string literal would be cut off at it.
    const std::map<std::string, std::string> docs = {
        {"not_json.csb", "{\"root\": {\"type\": \"node\", "},
        {"no_root.csb", R"({"version": 1})"},
        {"root_not_object.csb", R"({"root": [1, 2]})"},
        {"array.csb", R"([{"root": {}}])"},
        {"empty.csb", ""},
        {"unknown_kind.csb", R"({"root": {"type": "node", "children": [{"type": "hologram"}]}})"},
        {"bad_children.csb", R"({"root": {"type": "node", "children": {"a": 1}}})"},
        {"child_not_object.csb", R"({"root": {"type": "node", "children": [{"name": "ok"}, 7]}})"},
        {"type_not_text.csb", R"({"root": {"type": 5}})"},
        {"nested_missing.csb",
         R"({"root": {"type": "node", "children": [{"name": "x"}, {"type": "nested", "file": "none.csb"}]}})"},
        {"nested_no_file.csb", R"({"root": {"type": "nested"}})"},
        {"text_after.csb", R"({"root": {"type": "node"}}
<html><body>moved</body></html>)"},
        {"second_document.csb", R"({"root": {"type": "node"}} {"root": {"type": "node"}})"},
        {"nul_then_text.csb", R"({"root": {"type": "node"}})" + std::string(1, '\0') + "<html>"},
    };
    for (const auto& [name, text] : docs)
        write(name, text);
    // Paths that need no document of their own: a missing file, an empty path and the two cycles.
    // The broken documents are added to the same list.
    std::vector<std::string> paths = {"does_not_exist.csb", "", "self.csb", "ping.csb"};
    for (const auto& [name, text] : docs)
        paths.push_back(name);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(load(path), nullptr);
        // In some of these files a valid child comes before the broken one, such as "x" before the
        // missing reference. It must not be reported either, so a failed load leaves nothing half
        // constructed for the caller.
        EXPECT_TRUE(constructed.empty());
    }
    EXPECT_EQ(loader->createTimeline("does_not_exist.csb"), nullptr);
    // The layout itself is fine here; the unknown property "warp" makes the timeline fail as a
    // whole.
    write(
        "bad_timeline.csb",
        R"({"root": {"type": "node"}, "timeline": {"tracks": [{"node": "a", "property": "warp", "frames": []}]}})");
    EXPECT_EQ(loader->createTimeline("bad_timeline.csb"), nullptr);
    write("no_timeline.csb", R"({"root": {"type": "node"}})");
    // A layout without a timeline section is no error: the result is a timeline with no tracks,
    // unlike the null for a missing or broken one.
    ActionTimeline* empty = loader->createTimeline("no_timeline.csb");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getTracks().empty());
}

TEST_F(LayoutLoaderTest, PicturesFromFilesAndCharMapText) {
    // A 100 x 16 char map holds ten 10 x 16 cells starting at '0'; a 60 x 30 button picture.
    std::vector<unsigned char> px(100 * 16 * 4, 255);
    Image map;
    ASSERT_TRUE(map.initWithRawData(px.data(), 100, 16));
    ASSERT_TRUE(map.saveToFile(dir + "digits.png"));
    Image pic;
    std::vector<unsigned char> px2(60 * 30 * 4, 200);
    ASSERT_TRUE(pic.initWithRawData(px2.data(), 60, 30));
    ASSERT_TRUE(pic.saveToFile(dir + "button.png"));
    // The pictures were saved directly and not through write(), so the cache has to be purged by
    // hand.
    FileUtils::getInstance()->purgeCachedEntries();
    // One node for each way of naming a file, with two references that can't be found. Those two
    // must not keep the rest of the layout from loading.
    write("f.csb", R"({"root": {"type": "node", "children": [
        {"type": "textAtlas", "name": "score", "text": "123", "charMap": "digits.png", "itemWidth": 10, "itemHeight": 16, "startChar": "0"},
        {"type": "button", "name": "b", "normal": {"file": "button.png"}},
        {"type": "sprite", "name": "s", "file": "button.png"},
        {"type": "imageView", "name": "img", "image": {"file": "button.png"}, "scale9": true, "size": [120, 30]},
        {"type": "sprite", "name": "missing", "file": "nothing_here.png"},
        {"type": "particle", "name": "fx", "file": "no_such_effect.plist"},
        {"type": "textField", "name": "field", "placeholder": "name", "text": "abc", "fontSize": 18}]}})");
    Node* root = load("f.csb");
    ASSERT_NE(root, nullptr);
    auto* atlas = dynamic_cast<ui::TextAtlas*>(root->getChildByName("score"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "123");
    // Three characters in cells of 10 x 16 make 30 x 16; the five characters set below make 50 x
    // 16.
    EXPECT_EQ(atlas->getContentSize(), Size(30, 16));
    atlas->setString("12345");
    EXPECT_EQ(atlas->getContentSize(), Size(50, 16));
    auto* button = dynamic_cast<ui::Button*>(root->getChildByName("b"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasNormalTexture());
    // With no size in the layout, the button takes the size of its picture.
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    EXPECT_EQ(root->getChildByName("s")->getContentSize(), Size(60, 30));
    auto* image = dynamic_cast<ui::ImageView*>(root->getChildByName("img"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(120, 30));
    // The layout's size stretches the image view to 120 x 30, while the renderer still knows the
    // picture's own 60 x 30.
    EXPECT_EQ(image->getRenderer()->getOriginalSize(), Size(60, 30));
    // A missing picture becomes the named placeholder rather than failing the layout.
    auto* missing = dynamic_cast<Sprite*>(root->getChildByName("missing"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getPlaceholderName(), "nothing_here.png");
    // An effect that cannot load leaves an empty node in its place.
    Node* fx = root->getChildByName("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getChildrenCount(), 0u);
    auto* field = dynamic_cast<TextFieldTTF*>(root->getChildByName("field"));
    ASSERT_NE(field, nullptr);
    // The typed text and the placeholder are kept apart, even though both are given.
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(field->getPlaceHolder(), "name");
}

TEST_F(LayoutLoaderTest, BitmapFontTitlesAndTexts) {
    std::vector<unsigned char> px(16 * 10 * 4, 255);
    Image page;
    ASSERT_TRUE(page.initWithRawData(px.data(), 16, 10));
    ASSERT_TRUE(page.saveToFile(dir + "page.png"));
    // A font of two glyphs, codes 65 and 66 ("A" and "B"), side by side on the 16 x 10 page. Each
    // is 8 wide and advances by 9.
    write("digits.fnt", "info face=\"t\" size=10\ncommon lineHeight=12 base=10 scaleW=16 scaleH=10 pages=1\n"
                        "page id=0 file=\"page.png\"\nchars count=2\n"
                        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n"
                        "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n");
    write("t.csb", R"({"root": {"type": "button", "name": "b", "fontName": "digits.fnt", "title": "AB"}})");
    auto* button = dynamic_cast<ui::Button*>(load("t.csb"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    // The .fnt name in "fontName" is enough to switch the title to a bitmap font.
    EXPECT_EQ(button->getTitleRenderer()->getKind(), Label::Kind::BMFONT);
    EXPECT_EQ(button->getTitleText(), "AB");
    // The button has no picture and no size of its own, so it takes the size of its title.
    EXPECT_EQ(button->getContentSize(), button->getTitleRenderer()->getContentSize());
    EXPECT_GT(button->getContentSize().width, 0);

    write("bm.csb",
          R"({"root": {"type": "textBMFont", "name": "score", "text": "BA", "fntFile": "digits.fnt"}})");
    auto* loaded = dynamic_cast<ui::TextBMFont*>(load("bm.csb"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getString(), "BA");
    EXPECT_GT(loaded->getContentSize().width, 0);

    auto* text = ui::TextBMFont::create("A", "digits.fnt");
    ASSERT_NE(text, nullptr);
    // Width of a single glyph, the measure for the longer text below.
    const float one = text->getContentSize().width;
    text->setString("ABAB");
    // The limit is loose on purpose: it holds whether the last glyph counts with its width of 8
    // (35 against 3 * 8 = 24) or its advance of 9 (36 against 27).
    EXPECT_GT(text->getContentSize().width, 3 * one);
    EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize());
    // Made from code, a text with a missing font gives null.
    EXPECT_EQ(ui::TextBMFont::create("A", "missing.fnt"), nullptr);
}

TEST_F(LayoutLoaderTest, NestedReferencesStayInsideTheContent) {
    // Only "content/" is searched; the escaping file exists one level up.
    FileUtils::getInstance()->setSearchPaths({dir + "content/"});
    // A valid layout, so when a reference to it fails the reason is its place and not its content.
    write("escape.csb", R"({"root": {"type": "node", "name": "outside"}})");
    write("content/ok.csb", R"({"root": {"type": "node", "name": "inside"}})");
    write("content/up.csb",
          R"({"root": {"type": "node", "children": [{"type": "nested", "file": "../escape.csb"}]}})");
    // The same file by absolute path, built from the test's directory. It exists and can be read,
    // yet a nested reference must not reach it.
    write("content/abs.csb", R"({"root": {"type": "node", "children": [{"type": "nested", "file": ")" + dir +
                                 R"(escape.csb"}]}})");
    write("content/fine.csb",
          R"({"root": {"type": "node", "children": [{"type": "nested", "file": "ok.csb"}]}})");
    // The same construction with a plain relative name loads, which shows that the failures below
    // come from the paths.
    EXPECT_NE(load("fine.csb"), nullptr);
    EXPECT_EQ(load("up.csb"), nullptr);
    EXPECT_TRUE(constructed.empty());
    EXPECT_EQ(load("abs.csb"), nullptr);
}

TEST_F(LayoutLoaderTest, MalformedOptionalValuesAreSkipped) {
    // A text where two numbers belong, and one number where two belong. Both are skipped by
    // themselves: the layout still loads and the opacity between them is applied.
    write("soft.csb",
          R"({"root": {"type": "node", "name": "r", "position": "left", "opacity": 90, "size": [1]}})");
    Node* root = load("soft.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    EXPECT_EQ(root->getOpacity(), 90);
    EXPECT_EQ(root->getContentSize(), Size::ZERO);
}

TEST_F(LayoutLoaderTest, NumbersBeyondAFloatAreMalformed) {
    // Both large numbers are valid JSON and fit a double, but a float ends near 3.4e38. The whole
    // position is skipped, including its valid second number, so no infinity gets into the node.
    write("far.csb", R"({"root": {"type": "node", "position": [1e300, 1], "rotation": -1e39, "opacity": 80}})");
    Node* root = load("far.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    EXPECT_EQ(root->getRotation(), 0.0f);
    EXPECT_EQ(root->getOpacity(), 80);
}

// Outline sizes and blurs are clamped; a text area too large for a bitmap draws nothing.
TEST_F(LayoutLoaderTest, TextEffectsAndAreasOfAnySize) {
    // 2147483647 is the largest 32-bit signed integer, so adding a margin to it or doubling it
    // unclamped would overflow.
    write("effects.csb", R"({"root": {"type": "node", "children": [
        {"type": "text", "name": "outlined", "text": "A", "outline": {"color": [0, 0, 0], "size": 2147483647}},
        {"type": "text", "name": "shadowed", "text": "A", "shadow": {"color": [0, 0, 0], "offset": [2, -2], "blur": 2147483647}},
        {"type": "text", "name": "wide", "text": "A", "areaSize": [2147483647, 2147483647]}]}})");
    Node* root = load("effects.csb");
    ASSERT_NE(root, nullptr);
    // Gives null when the child is missing or is no text, so the assertion below fails cleanly
    // instead of the test crashing.
    auto label = [&](const char* name) {
        auto* text = dynamic_cast<ui::Text*>(root->getChildByName(name));
        return text ? text->getLabel() : nullptr;
    };
    ASSERT_TRUE(label("outlined") && label("shadowed") && label("wide"));
    EXPECT_EQ(label("outlined")->getFontDefinition()._stroke._strokeSize, float(Label::kMaxEffectSize));
    EXPECT_EQ(label("shadowed")->getFontDefinition()._shadow._shadowBlur, float(Label::kMaxEffectSize));
    for (const char* name : {"outlined", "shadowed"}) {
        Texture2D* bitmap = label(name)->getTextTexture();
        ASSERT_NE(bitmap, nullptr) << name;
        // Bounds the bitmap by the clamped effect size, with some room for the glyph itself. It
        // shows that the clamp reaches the drawing and not just the stored font definition.
        EXPECT_LT(bitmap->getPixelsWide(), 4 * Label::kMaxEffectSize + 64) << name;
    }
    // The requested size is kept for layout purposes though nothing is drawn. A float can't hold
    // 2147483647 exactly, but both sides round to the same value.
    EXPECT_EQ(label("wide")->getContentSize(), Size(2147483647.0f, 2147483647.0f));
    EXPECT_EQ(label("wide")->getTextTexture(), nullptr);
}

// Loads the example files kept with the engine's sources, so a change to the loader or to the
// examples that breaks the other is caught here.
TEST_F(LayoutLoaderTest, TheDocumentedExampleLoads) {
    FileUtils::getInstance()->addSearchPath(
        std::string(QX_TEST_SOURCE_DIR) + "/../../../engine/loaders/examples", true);
    solidFrame("example_flag.png", 30, 30);
    solidFrame("example_button.png", 40, 24);
    ExampleReader reader;
    // Passed by address, so the reader has to stay alive for every load that uses it. The name has
    // "Reader" added to the class name, as with the builders in the first test.
    loader->registerReader("ExampleItemReader", &reader);
    Node* root = load("example_dialog.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->findChildByNameRecursive("text_reward"), nullptr);
    EXPECT_EQ(LayoutLoader::getCustomProperty(root), "kept on the node, not interpreted");
    for (const char* name : {"reward0", "reward1"}) {
        // Both items come from the one registered reader; the cast fails if the loader fell back
        // to a plain node.
        auto* item = dynamic_cast<Custom<Node>*>(root->getChildByName(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->cls, "ExampleItem");
        EXPECT_NE(item->getChildByName("btn"), nullptr);
    }
    EXPECT_EQ(root->getChildByName("reward1")->getTag(), 1);
    // Thirteen nodes in the two files: the dialog, two texts, the button, the scroll view, and
    // two items of four nodes each. Every one constructed once, the root last.
    EXPECT_EQ(constructed.size(), 13u);
    EXPECT_EQ(constructed.back(), "dialog");
    // The item file is used twice, so its button is reported once for each copy, while the title
    // of the dialog is reported once.
    EXPECT_EQ(std::count(constructed.begin(), constructed.end(), "btn"), 2);
    EXPECT_EQ(std::count(constructed.begin(), constructed.end(), "text_title"), 1);
    // The timeline comes from the same file through a separate call; loading the nodes doesn't
    // start it.
    ActionTimeline* timeline = loader->createTimeline("example_dialog.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getTracks().size(), 3u);
    EXPECT_TRUE(timeline->hasAnimationInfo("intro"));
    EXPECT_EQ(timeline->getDuration(), 60);
}

} // namespace
} // namespace uitest
