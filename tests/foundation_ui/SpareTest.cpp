// The spare components: the downloading sprite over the fake transport, the old drop table
// and pickup flight, and the unrolling picture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ToolkitTestSupport.h"
#include "base/Array.h"
#include "files/FileUtils.h"
#include "foundation/ui/GatherInfo.h"
#include "foundation/ui/NetSprite.h"
#include "foundation/ui/ShowInfo.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"

using namespace toolkittest;

namespace {

// Drives three components by hand-fed frames and time steps and checks what each leaves behind. A
// picture test scripts an answer on the transport, starts a load through the fixture, runs frames,
// then looks at the callback list, the sprite and the cache path; the answer has to be scripted
// before the load starts. The drop test writes its own table into the fixture's temporary folder
// and follows one pickup through its states. The unrolling picture is stepped directly, on the
// plain toolkit fixture.
std::string pngBody(int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 200);
    Image image;
    image.initWithRawData(px.data(), w, h);
    const std::vector<unsigned char> bytes = image.encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// Each test gets a fresh writable folder, so a picture cached by one test cannot answer a request
// made in another.
class SpareTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        char pattern[] = "/tmp/toolkit-spare-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        FileUtils::getInstance()->setWritablePath(dir + "/");
        FileUtils::getInstance()->setResourceRoot(dir);
        FileUtils::getInstance()->setSearchPaths({""});
        auto fake = std::make_unique<FakeHttpTransport>();
        // Take the raw pointer before the move below, which leaves fake empty; tests script
        // answers and count requests through it.
        transport = fake.get();
        HttpClient::getInstance()->setTransport(std::move(fake));
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        std::filesystem::remove_all(dir);
        ToolkitTest::TearDown();
    }
    // The callback holds done by reference, so the caller's vector must outlive the load. It may
    // already be filled when this returns, as a cached picture is reported without a frame in
    // between.
    NetSprite* load(const std::string& url, std::vector<std::string>& done) {
        NetSprite* sprite = NetSprite::create(nullptr);
        scene->addChild(sprite);
        sprite->startLoad(url, sprite,
                          [&done](NetSprite*, const std::string& address) { done.push_back(address); });
        return sprite;
    }
    std::string dir;
    FakeHttpTransport* transport = nullptr;
};

} // namespace

TEST_F(SpareTest, NetSpriteShowsAndCachesADecodablePictureThenReadsTheCache) {
    const std::string url = "http://127.0.0.1/pic.png";
    transport->script(url, FakeHttpAnswer{200, pngBody(12, 7)});
    std::vector<std::string> done;
    NetSprite* sprite = load(url, done);
    // The size is asked for before the picture is there. Once the 12 x 7 picture arrives, the
    // scale becomes 24 / 12 = 2 while the content size stays 12 x 7.
    sprite->setScaleSize(Size(24, 14));
    EXPECT_NE(sprite->getChildByTag(NetSprite::kLoadingTag), nullptr);
    frames(2);
    EXPECT_EQ(done, std::vector<std::string>{url});
    EXPECT_EQ(sprite->getContentSize(), Size(12, 7));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_EQ(sprite->getChildByTag(NetSprite::kLoadingTag), nullptr);
    EXPECT_TRUE(std::filesystem::exists(NetSprite::cachePathOf(url)));
    EXPECT_FALSE(sprite->isPending());

    // A second sprite of the same address is served from the cache, without a request.
    const std::size_t sent = transport->requests().size();
    std::vector<std::string> again;
    NetSprite* second = load(url, again);
    // No frames run between the load and this check, so the cache must answer within startLoad.
    EXPECT_EQ(again, std::vector<std::string>{url});
    EXPECT_EQ(second->getContentSize(), Size(12, 7));
    EXPECT_EQ(transport->requests().size(), sent);
}

TEST_F(SpareTest, NetSpriteKeepsNeitherAnErrorPageNorABrokenOrGifBody) {
    // A valid picture, so the 404 case below can fail on its status alone; the cut case sends half
    // of these bytes with status 200.
    const std::string body = pngBody(8, 8);
    struct Case {
        const char* url;
        FakeHttpAnswer answer;
    };
    const Case cases[] = {
        {"http://127.0.0.1/missing.png", FakeHttpAnswer{404, body}},
        {"http://127.0.0.1/cut.png", FakeHttpAnswer{200, body.substr(0, body.size() / 2)}},
        {"http://127.0.0.1/page.png", FakeHttpAnswer{200, "<html>not found</html>"}},
        {"http://127.0.0.1/anim.gif", FakeHttpAnswer{200, "GIF89a......"}},
    };
    for (const Case& c : cases) {
        transport->script(c.url, c.answer);
        std::vector<std::string> done;
        NetSprite* sprite = load(c.url, done);
        frames(2);
        // A refused body still ends the load with one callback, so a caller cannot take the
        // callback as a sign of success.
        EXPECT_EQ(done.size(), 1u) << c.url;
        EXPECT_EQ(sprite->getTexture(), nullptr) << c.url;
        EXPECT_FALSE(std::filesystem::exists(NetSprite::cachePathOf(c.url))) << c.url;
    }
}

TEST_F(SpareTest, NetSpriteGoneBeforeTheReplyIsForgotten) {
    const std::string url = "http://127.0.0.1/late.png";
    FakeHttpAnswer late{200, pngBody(4, 4)};
    // The reply is held back two turns, so the sprite is removed first; the five frames below run
    // well past that point.
    late.delayTurns = 2;
    transport->script(url, late);
    std::vector<std::string> done;
    NetSprite* sprite = load(url, done);
    sprite->removeFromParent();
    frames(5);
    EXPECT_TRUE(done.empty());
}

TEST_F(SpareTest, DropTableDecidesByChanceAndCountsTheDrop) {
    ValueVector table;
    // One row holding two numbered entries. The first has 100 and lists 7 three times, so
    // whichever of its items is picked the result is 7 and the test does not depend on luck.
    table.push_back(Value(ValueMap{{"probaility0", Value("100")},
                                   {"randomData0", Value("7,7,7")},
                                   {"probaility1", Value("-1")},
                                   {"randomData1", Value("3")}}));
    ASSERT_TRUE(FileUtils::getInstance()->writeValueVectorToFile(table, dir + "/GatherInfo.plist"));
    // Drop cached file contents, so that the table just written is the one read.
    FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(BrixCommon::isDrop(0, false), 7);
    EXPECT_EQ(BrixCommon::isDrop(0, true), -1);
    // Row 5 does not exist in the one-row table and gives -1, the same answer as no drop.
    EXPECT_EQ(BrixCommon::isDrop(5, false), -1);
    EXPECT_EQ(BrixCommon::getRandom(0), 0);

    Array* pickups = Array::create();
    // Starts empty: handleDrap has to grow it past index 7 before counting the drop there.
    std::vector<int> counts;
    Node* parent = Node::create();
    scene->addChild(parent);
    BrixCommon::handleDrap(0, false, 0, 0, 100, 100, 800, 600, parent, pickups, counts);
    ASSERT_EQ(pickups->count(), 1);
    ASSERT_GT(counts.size(), 7u);
    EXPECT_EQ(counts[7], 1);
    auto* info = static_cast<GatherInfo*>(pickups->getObjectAtIndex(0));
    EXPECT_EQ(info->sprite->getParent(), parent);
    // Rises, settles, flies, then finishes and leaves the list.
    const int expected[] = {GatherInfo::kRising, GatherInfo::kSettled, GatherInfo::kFlying,
                            GatherInfo::kFinished};
    const float steps[] = {0.01f, 0.3f, 1.1f, 1.2f};
    // The fourth step stays out of the loop because finishing takes the pickup off the list, and
    // info could then point to a freed object.
    for (int i = 0; i < 3; ++i) {
        BrixCommon::handleProRun(steps[i], pickups);
        EXPECT_EQ(info->state, expected[i]);
    }
    // This extra reference keeps the pickup alive for the state and visibility checks after the
    // list lets go of it.
    RefPtr<GatherInfo> keep(info);
    BrixCommon::handleProRun(steps[3], pickups);
    EXPECT_EQ(keep->state, GatherInfo::kFinished);
    EXPECT_FALSE(keep->sprite->isVisible());
    EXPECT_EQ(pickups->count(), 0);
}

TEST_F(ToolkitTest, ShowInfoUnrollsHoldsFadesAndEnds) {
    solidFrame("unused.png", 2, 2);
    ShowInfo* info = ShowInfo::create("missing_picture.png", 0, 100, 50);
    ASSERT_NE(info, nullptr);
    // A whole second changes nothing while idle; unrolling begins when the state is set to
    // growing, as done next.
    info->myRun(1.0f);
    EXPECT_EQ(info->state, ShowInfo::kIdle);
    info->state = ShowInfo::kGrowing;
    // A step of 0.015 opens half of the 100 width, giving 50; a second equal step completes it and
    // moves on to holding.
    info->myRun(0.015f);
    EXPECT_FLOAT_EQ(info->curWidth, 50);
    EXPECT_EQ(info->state, ShowInfo::kGrowing);
    info->myRun(0.015f);
    EXPECT_EQ(info->state, ShowInfo::kHolding);
    info->myRun(1.6f);
    EXPECT_EQ(info->state, ShowInfo::kFading);
    info->myRun(0.01f);
    EXPECT_EQ(info->state, ShowInfo::kFaded);
    info->myRun(1.6f);
    EXPECT_EQ(info->state, ShowInfo::kDone);
}
