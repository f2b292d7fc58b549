// Sprite sheets: frame formats, rotated and trimmed frames, counted loads, the name factory,
// placeholders, and frame animations.
#include "RenderTestSupport.h"
#include "actions/ActionManager.h"
#include "render/Animation.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

using namespace rt;

namespace {

// The tests write small PNG and plist files under `dir`, load them through SpriteFrameCache and
// check what comes out, first as frame data and then as drawn pixels. `writeSheet` makes the sheet
// that several tests share, so a test calls it before `addSpriteFramesWithFile`, and frames or
// sprites are fetched by name after that. Tests that look at pixels also call `makeRenderer`
// before `render`, then read points with `at`, whose y runs upward from the bottom. The animation
// tests instead step an action by hand or through an ActionManager and read the sprite's texture
// rect.
class SheetTest : public RenderTest {
protected:
    // Sheet texture 40x20: "plain" = red 10x10 at (0,0); "rot" = a 10x20 frame (blue top half,
    // green bottom half when shown) stored turned a quarter clockwise at (20,0) as 20x10;
    // "trim" = 6x6 white at (10,10), trimmed from 10x10 with offset (1,-1).
    void writeSheet(const std::string& plist, const std::string& texName) {
        // Image rows count from the top, so the blue rows v < 10 are the upper half when shown.
        // For "rot", frame pixel (0,0) lands at texture (39,0) and (9,19) at (20,9): the stored
        // block is 20 wide and 10 high.
        Image tex(40, 20);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) tex.setPixel(x, y, RED);
        // Rotated storage: texture x = 20 + (h - 1 - v), texture y = u for frame pixel (u, v).
        for (int v = 0; v < 20; ++v)
            for (int u = 0; u < 10; ++u) tex.setPixel(20 + (19 - v), u, v < 10 ? BLUE : GREEN);
        // The white block starts at (10,10), diagonal to the red one, so the two share no texel
        // and a wrong rect picks up a wrong colour.
        for (int y = 10; y < 16; ++y)
            for (int x = 10; x < 16; ++x) tex.setPixel(x, y, WHITE);
        // The folder has to exist before the PNG and the plist are written into it.
        FileUtils::getInstance()->createDirectory(dir + "sheets");
        writePng("sheets/" + texName, tex);
        // The plist gives "rot" its shown size {10,20} although the texels take up 20x10; the
        // rotated flag tells the reader to swap them. The texture is named without its folder, so
        // drawing works only if it is found beside the plist.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            "<key>frames</key><dict>\n"
            "<key>plain.png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string>"
            "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            "<key>sourceColorRect</key><string>{{0,0},{10,10}}</string><key>sourceSize</key><string>{10,10}</string></dict>\n"
            "<key>rot.png</key><dict><key>frame</key><string>{{20,0},{10,20}}</string>"
            "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
            "<key>sourceColorRect</key><string>{{0,0},{10,20}}</string><key>sourceSize</key><string>{10,20}</string></dict>\n"
            "<key>trim.png</key><dict><key>frame</key><string>{{10,10},{6,6}}</string>"
            "<key>offset</key><string>{1,-1}</string><key>rotated</key><false/>"
            "<key>sourceColorRect</key><string>{{3,1},{6,6}}</string><key>sourceSize</key><string>{10,10}</string></dict>\n"
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>" + texName + "</string><key>size</key><string>{40,20}</string></dict>\n"
            "</dict></plist>\n";
        // A fatal ASSERT needs a function returning void. On failure it leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(xml, dir + "sheets/" + plist));
    }
};

// Needs no renderer: frame values are compared with the plist first, then the sizes that sprites
// take from those frames.
TEST_F(SheetTest, FramesCarryRectsRotationAndTrimming) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/units.plist");
    SpriteFrame* rot = cache->getSpriteFrameByName("rot.png");
    ASSERT_NE(rot, nullptr);
    EXPECT_TRUE(rot->isRotated());
    // The rect keeps the shown 10x20 size, not the 20x10 block in the texture. Code that samples
    // the texture must swap the sides itself.
    EXPECT_EQ(rot->getRect(), Rect(20, 0, 10, 20));
    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getOriginalSize(), Size(10, 10));
    EXPECT_EQ(trim->getOffset(), Vec2(1, -1));
    // An unknown name yields null, and the sprite factory below passes that on, so callers have to
    // check before use.
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);

    Sprite* s = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(10, 10));  // the untrimmed size
    Sprite* r = Sprite::createWithSpriteFrameName("rot.png");
    // The quarter turn in storage does not leak into layout: the size is 10x20, not 20x10.
    EXPECT_EQ(r->getContentSize(), Size(10, 20));
}

// Both sprites have their anchor at the lower-left corner, so each box starts exactly at its
// position and the probe points can be worked out by adding.
TEST_F(SheetTest, RotatedAndTrimmedFramesDrawUpright) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/units.plist");
    makeRenderer(60, 40);
    Node* root = Node::create();
    Sprite* r = Sprite::createWithSpriteFrameName("rot.png");
    r->setAnchorPoint(Vec2(0, 0));
    r->setPosition(5, 5);  // covers 5..15 x 5..25
    Sprite* t = Sprite::createWithSpriteFrameName("trim.png");
    t->setAnchorPoint(Vec2(0, 0));
    t->setPosition(30, 10);  // untrimmed 30..40 x 10..20; the 6x6 sits at offset (1,-1) from centre
    root->addChild(r);
    root->addChild(t);
    Image img = render(root);
    // The box spans y 5..25 and the colours meet at y 15. Probes at 20 and 9 are several pixels
    // from that seam and from the edges, so rasterisation at the borders cannot change the result.
    EXPECT_TRUE(near(at(img, 10, 20), BLUE));   // upper half of the shown frame
    EXPECT_TRUE(near(at(img, 10, 9), GREEN));   // lower half
    // The 6x6 block centred on (36,14) covers 33..39 x 11..17. Had the offset been ignored it
    // would still cover this point, so the next probe looks at the rest of the box.
    EXPECT_TRUE(near(at(img, 36, 14), WHITE));  // centre (35,15) + (1,-1)
    // (31,18) is inside the untrimmed box 30..40 x 10..20 but outside the 6x6 block, so the
    // background must show. It turns white if the trimmed texels are stretched over the full size.
    EXPECT_TRUE(near(at(img, 31, 18), BLACK));  // trimmed-away corner
}

// Other kinds that draw parts of a frame keep a rotated frame upright too.
TEST_F(SheetTest, ProgressBarAndNineSliceOfARotatedFrameStayUpright) {
    // The same sheet serves both node kinds, since a lost quarter turn would show blue and green
    // side by side instead of one above the other.
    writeSheet("units.plist", "units.png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/units.plist");
    makeRenderer(80, 60);
    Node* root = Node::create();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("rot.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    // At 100 percent both halves of the frame are visible, so one probe in each half is enough to
    // prove the direction.
    bar->setPercentage(100);
    bar->setPosition(15, 30);  // covers 10..20 x 20..40
    // The centre rect is given in the upright 10x20 frame: 2 + 6 + 2 fills the width and 2 + 16 +
    // 2 the height, leaving a border of 2 on each side.
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("rot.png", Rect(2, 2, 6, 16));
    ASSERT_NE(nine, nullptr);
    // Twice the frame's size forces a real stretch: with borders of 2 the centre grows from 6x16
    // to 16x36. The stretch is symmetric, so the colours still meet at the middle, y 30.
    nine->setPreferredSize(Size(20, 40));
    nine->setPosition(50, 30);  // covers 40..60 x 10..50
    root->addChild(bar);
    root->addChild(nine);
    Image img = render(root);
    // The bar spans y 20..40 with its seam at 30, so 36 and 24 fall clearly in the upper and lower
    // half.
    EXPECT_TRUE(near(at(img, 15, 36), BLUE));
    EXPECT_TRUE(near(at(img, 15, 24), GREEN));
    // The stretched centre spans y 12..48, so 45 and 15 test the middle slice and not the fixed
    // borders.
    EXPECT_TRUE(near(at(img, 50, 45), BLUE));
    EXPECT_TRUE(near(at(img, 50, 15), GREEN));
}

// One row of the format table: the XML inside a frame's dict, and the values the loaded frame must
// report for it.
struct FormatCase {
    // Also becomes the test's name, so it may hold only letters, digits and underscores and must
    // differ from row to row.
    const char* name;
    // Written into the metadata as the plist's format number, so it has to match the key names
    // used in `frameBody`.
    int format;
    std::string frameBody;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

// Deriving from SheetTest brings the temporary directory and PNG helper along; the sheet itself is
// built in the test from the row.
class SheetFormats : public SheetTest, public ::testing::WithParamInterface<FormatCase> {};

// Wraps the row's XML in a sheet holding the single frame "a.png", loads it and compares the
// fields one by one.
TEST_P(SheetFormats, ReadEveryFieldOfTheFrame) {
    const FormatCase& c = GetParam();
    // The 64x64 texture is larger than the rects in the table; its colour does not matter because
    // nothing is drawn.
    writePng("f.png", Image(64, 64, WHITE));
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>" +
                      c.frameBody + "</dict></dict><key>metadata</key><dict><key>format</key><integer>" +
                      std::to_string(c.format) + "</integer><key>textureFileName</key><string>f.png</string></dict>" +
                      "</dict></plist>";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(xml, dir + "f.plist"));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("f.plist");
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    // Fatal, because the checks below dereference the frame. The case name is added to the message
    // to tell which format failed.
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->getRect(), c.rect) << c.name;
    EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
    EXPECT_EQ(f->getOffset(), c.offset) << c.name;
    EXPECT_EQ(f->getOriginalSize(), c.original) << c.name;
}

// Format 0 spells each number as its own key, format 1 packs them in strings, so "{{4,5},{6,7}}"
// is x 4, y 5, width 6, height 7, and format 3 uses other key names. The first two rows have no
// rotation key and expect false. Format 2 is covered by the sheet from `writeSheet`.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetFormats,
    ::testing::Values(
        FormatCase{"format0", 0,
                   "<key>x</key><real>2</real><key>y</key><real>3</real><key>width</key><real>10</real>"
                   "<key>height</key><real>12</real><key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
                   "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>16</integer>",
                   Rect(2, 3, 10, 12), false, Vec2(1, -1), Size(14, 16)},
        FormatCase{"format1", 1,
                   "<key>frame</key><string>{{4,5},{6,7}}</string><key>offset</key><string>{0,2}</string>"
                   "<key>sourceSize</key><string>{8,11}</string>",
                   Rect(4, 5, 6, 7), false, Vec2(0, 2), Size(8, 11)},
        FormatCase{"format3", 3,
                   "<key>textureRect</key><string>{{1,2},{20,10}}</string><key>spriteSize</key><string>{20,10}</string>"
                   "<key>spriteOffset</key><string>{-1,0}</string><key>spriteSourceSize</key><string>{24,12}</string>"
                   "<key>textureRotated</key><true/>",
                   Rect(1, 2, 20, 10), true, Vec2(-1, 0), Size(24, 12)}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// A sheet none of whose frames can be read is not loaded; one good frame among bad ones is.
TEST_F(SheetTest, ASheetOfOnlyBadFramesIsNotLoaded) {
    // The texture exists and is valid, so a sheet that fails to load can be blamed on its frames
    // alone.
    writePng("f.png", Image(64, 64, WHITE));
    // Builds a format 2 sheet from rect strings. Frames are named by index, f0.png, f1.png and so
    // on, so no two in a sheet collide.
    auto sheet = [](const std::vector<std::string>& frames) {
        std::string xml = "<plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (std::size_t i = 0; i < frames.size(); ++i)
            xml += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>" + frames[i] +
                   "</string></dict>";
        return xml + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                     "<key>textureFileName</key><string>f.png</string></dict></dict></plist>";
    };
    // The rejected rects have zero or negative sides, are not rects at all, hold nan, or hold
    // 1e39, which is above the largest float (about 3.4e38). The row that loads must stay last:
    // nothing unloads a sheet between rows, so its frame would be counted in any row after it.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        bool loaded;
    } cases[] = {{"empty rectangles", {"{{0,0},{0,0}}", "{{0,0},{-4,4}}"}, false},
                 {"text and numbers out of range", {"bad", "{{0,0},{1e39,8}}", "{{nan,0},{8,8}}"}, false},
                 {"one good frame", {"bad", "{{0,0},{8,8}}"}, true}};
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        // A file name per case keeps the loaded state of one sheet from answering for another.
        const std::string name = std::string(c.name) + ".plist";
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(sheet(c.frames), dir + name));
        cache->addSpriteFramesWithFile(name);
        EXPECT_EQ(cache->isSpriteFramesWithFileLoaded(name), c.loaded) << c.name;
        // In the mixed sheet "bad" is dropped and f1.png is kept, so one unreadable frame does not
        // reject its neighbours.
        EXPECT_EQ(cache->getSpriteFrameCount(), c.loaded ? 1u : 0u) << c.name;
    }
}

// Follows the load count of one sheet up to two and back to nothing, then tries names that were
// never loaded.
TEST_F(SheetTest, LoadsAreCountedPerSheet) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/units.plist");
    // Remembered so that the second load can be compared with it: loading again raises the load
    // count but must not add frames.
    std::size_t frames = cache->getSpriteFrameCount();
    cache->addSpriteFramesWithFile("sheets/units.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), frames);  // no duplicates
    EXPECT_EQ(cache->getLoadCount("sheets/units.plist"), 2);
    cache->removeSpriteFramesFromFile("sheets/units.plist");
    EXPECT_NE(cache->getSpriteFrameByName("plain.png"), nullptr);  // one load left
    cache->removeSpriteFramesFromFile("sheets/units.plist");
    // The second removal matches the second load, so now the frames go and the sheet no longer
    // counts as loaded.
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/units.plist"));
    cache->removeSpriteFramesFromFile("sheets/units.plist");  // not loaded: no-op
    // An empty name and a missing file are both tolerated: neither removes, adds or counts
    // anything, as the final frame count of zero confirms.
    cache->removeSpriteFramesFromFile("");
    cache->addSpriteFramesWithFile("sheets/missing.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

// Covers the sweep of unused frames, and how a sheet that has lost some of its frames is completed
// by loading it again.
TEST_F(SheetTest, RemoveUnusedKeepsFramesInUse) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/units.plist");
    // This reference keeps rot.png in use across the drain and the sweep; a plain pointer would
    // not count as a user.
    RefPtr<SpriteFrame> held(cache->getSpriteFrameByName("rot.png"));
    pool->drain();  // the frame's end: only the cache and `held` hold frames now
    // Works only after the drain above: frames still referenced by the pool would look in use and
    // the sweep would pass them over.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("rot.png"), held.get());
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    // Taken before the textures are swept, so the comparison afterwards shows that the frame still
    // has the same texture object.
    Texture2D* tex = held->getTexture();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(held->getTexture(), tex);  // the frame keeps its texture alive

    // Loading the sheet again brings the swept frames back and counts the load.
    cache->addSpriteFramesWithFile("sheets/units.plist");
    EXPECT_NE(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("rot.png"), held.get());  // the frame in use stays as is
    // The sweep took frames out but left the load count alone, so the reload makes it 2 and not 1.
    EXPECT_EQ(cache->getLoadCount("sheets/units.plist"), 2);
    // Removing a single frame by name is repaired by a reload in the same way as a sweep; this is
    // the third load.
    cache->removeSpriteFrameByName("trim.png");
    cache->addSpriteFramesWithFile("sheets/units.plist");
    EXPECT_NE(cache->getSpriteFrameByName("trim.png"), nullptr);
    // Three removals balance the three loads. `held` still owns rot.png, yet the cache no longer
    // lists it, so the count is zero.
    for (int i = 0; i < 3; ++i) cache->removeSpriteFramesFromFile("sheets/units.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

// First checks where the name factory finds its picture, then draws a placeholder and looks for
// its name in the pixels.
TEST_F(SheetTest, NameFactoryTriesFramesThenFilesAndPlaceholdersDraw) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/units.plist");
    // At 7x5 the file cannot be mistaken for the 10x10 frame, so the sprite's size tells which
    // source was used.
    writePng("loose.png", Image(7, 5, GREEN));
    Sprite* fromFrame = Sprite::createWithFrameOrFile("plain.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getSpriteFrameName(), "plain.png");
    Sprite* fromFile = Sprite::createWithFrameOrFile("loose.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(7, 5));
    // With neither a frame nor a file the result is null. A placeholder is not substituted; it has
    // to be asked for.
    EXPECT_EQ(Sprite::createWithFrameOrFile("gone.png"), nullptr);
    EXPECT_EQ(Sprite::create("gone.png"), nullptr);

    makeRenderer(80, 80);
    // Centred on (40,40), the 60x60 box covers 10..70 on both axes.
    Sprite* ph = Sprite::createPlaceholder("gone.png", Size(60, 60));
    ph->setPosition(40, 40);
    Image img = render(ph);
    Color4B fill = at(img, 20, 20);
    // Loose bounds replace an exact colour: strong red and blue with little green is enough, so
    // the shade can change a little.
    EXPECT_GT(fill.r, 100);  // magenta-ish
    EXPECT_GT(fill.b, 100);
    EXPECT_LT(fill.g, 60);
    EXPECT_EQ(ph->getPlaceholderName(), "gone.png");
    // The name is written on it: light text pixels inside the box, none outside.
    int light = 0;
    // Scans 2 pixels inside the box edge. Green separates text from fill: the fill stays below 60,
    // while light letters exceed 150.
    for (int y = 12; y < 68; ++y)
        for (int x = 12; x < 68; ++x)
            if (at(img, float(x), float(y)).g > 150) ++light;
    // A low threshold instead of an exact count, because the number of lit pixels depends on the
    // glyph shapes.
    EXPECT_GT(light, 10);
    EXPECT_TRUE(near(at(img, 5, 5), BLACK));
}

// Changes the frame by name, by a missing name, by frame object and by a bare rect, checking after
// each what the sprite reports.
TEST_F(SheetTest, SetFrameByNameSizesAndMissingNameChangesNothing) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/units.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    s->setSpriteFrame("rot.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    // A failed lookup must leave the sprite as it was: both the 10x20 size and the name still
    // belong to rot.png.
    s->setSpriteFrame("nope.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    EXPECT_EQ(s->getSpriteFrameName(), "rot.png");
    s->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png"));
    EXPECT_EQ(s->getSpriteFrameName(), "trim.png");  // known by frame as well as by name
    // A bare rect also sets the content size, here from the untrimmed 10x10 down to 5x4.
    s->setTextureRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(s->getContentSize(), Size(5, 4));
}

TEST_F(SheetTest, AnimateStepsFramesRescalesWithDurationAndRestores) {
    // Cut into four frames 10 wide, so the rect's x names the frame shown: 0, 10, 20 or 30.
    Texture2D* tex = Texture2D::createWithImage(Image(40, 10, WHITE));
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::createWithTexture(tex, Rect(float(i * 10), 0, 10, 10)));
    // Four frames of 0.1 s, played once, give the 0.4 s checked below.
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f, 1);
    anim->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
    // The sprite starts on the whole 40x10 texture, which equals none of the four frames, so the
    // restore at the end cannot pass by chance.
    Sprite* s = Sprite::createWithTexture(tex, Rect(0, 0, 40, 10));
    Animate* a = Animate::create(anim);
    ASSERT_NE(a, nullptr);
    a->setDuration(0.8f);  // every frame now lasts 0.2 s
    a->startWithTarget(s);
    a->step(0);  // the first step applies progress 0
    EXPECT_EQ(s->getTextureRect().origin.x, 0);
    // 0.3 / 0.8 = 0.375, times 4 frames is 1.5, so index 1. Had the duration stayed at 0.4 s,
    // progress would be 0.75 and the fourth frame would show already.
    a->step(0.3f);  // 0.3 of 0.8: second frame
    EXPECT_EQ(s->getTextureRect().origin.x, 10);
    // 0.6 / 0.8 = 0.75, times 4 is 3: exactly where the fourth frame begins, so a start point
    // belongs to the new frame.
    a->step(0.3f);  // 0.6: fourth frame
    EXPECT_EQ(s->getTextureRect().origin.x, 30);
    // Stopping before the end restores as well; the action has run only 0.6 s of its 0.8 s.
    a->stop();
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 10));  // original frame back
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(SheetTest, LoopedAnimationStartsEachLoopAgain) {
    Texture2D* tex = Texture2D::createWithImage(Image(20, 10, WHITE));
    std::vector<SpriteFrame*> frames{SpriteFrame::createWithTexture(tex, Rect(0, 0, 10, 10)),
                                     SpriteFrame::createWithTexture(tex, Rect(10, 0, 10, 10))};
    // Two frames of 0.25 s played twice: a loop lasts 0.5 s and the whole animation 1.0 s.
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.25f, 2);
    EXPECT_FLOAT_EQ(anim->getDuration(), 1.0f);
    Sprite* s = Sprite::createWithTexture(tex);
    Animate* a = Animate::create(anim);
    a->startWithTarget(s);
    a->step(0);
    // The second frame holds from 0.25 s to 0.5 s, so 0.3 s falls inside it.
    a->step(0.3f);  // loop 1, second frame
    EXPECT_EQ(s->getTextureRect().origin.x, 10);
    // 0.1 s into the second loop, before that loop's second frame starts at 0.75 s, so the
    // animation has to step back to x 0.
    a->step(0.3f);  // 0.6: loop 2, first frame
    EXPECT_EQ(s->getTextureRect().origin.x, 0);
    // The total of 1.1 s is past the end. Progress stops at 1 and must select the last frame, not
    // wrap round to the first frame of another loop.
    a->step(0.5f);  // the end shows the last frame
    EXPECT_EQ(s->getTextureRect().origin.x, 10);
    EXPECT_TRUE(a->isDone());
}

// A 20x10 quadrant frame (red top-left, green top-right, blue bottom-left, white bottom-right)
// stored a quarter turn clockwise at (2,3) in a 16x24 texture, drawn centred on (50,50) under
// flips and node rotation. The wide-versus-tall frame makes a lost quarter turn show.
struct RotatedCase {
    const char* name;
    bool flipX, flipY;
    // In degrees, clockwise when positive.
    float rotation;
    // Points in the rendered image, y upward, with the colour expected at each.
    std::vector<std::pair<Vec2, Color4B>> probes;
};

// Reuses the file and render helpers of SheetTest, but builds its frame directly from a texture,
// without a plist.
class RotatedFrame : public SheetTest, public ::testing::WithParamInterface<RotatedCase> {};

TEST_P(RotatedFrame, DrawsUprightUnderFlipsAndRotation) {
    const RotatedCase& c = GetParam();
    const int w = 20, h = 10;
    Image shown = quadrants(w, h);
    // The turned block is 10 wide and 20 high and covers 2..12 x 3..23, so it fits with a margin.
    // Frame pixel (0,0) goes to (11,3) and (19,9) to (2,22).
    Image tex(16, 24);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) tex.setPixel(2 + (h - 1 - v), 3 + u, shown.pixel(u, v));
    writePng("turned.png", tex);
    // The rect takes its corner from the texture but its size from the shown frame, 20x10, as in a
    // plist. The `true` marks the quarter turn; nothing is trimmed, so the offset is zero and the
    // original size is the same.
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("turned.png"),
                                                        Rect(2, 3, float(w), float(h)), true, Vec2::ZERO,
                                                        Size(float(w), float(h)));
    ASSERT_NE(frame, nullptr);
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(float(w), float(h)));
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    s->setRotation(c.rotation);
    s->setPosition(50, 50);
    makeRenderer(100, 100);
    Image img = render(s);
    for (const auto& [p, want] : c.probes) EXPECT_TRUE(near(at(img, p.x, p.y), want)) << c.name << " at " << p.x << "," << p.y;
}

// The turned row follows from the plain one: red at (45,53) is (-5,3) from the centre, a clockwise
// turn takes (x,y) to (y,-x), so it moves to (3,5), which is (53,55). The black probe at (50,58)
// is above the flat frame but would be covered if the frame wrongly stood upright.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedFrame,
    ::testing::Values(
        // Upright: x 40..60, y 45..55.
        RotatedCase{"plain", false, false, 0,
                    {{{45, 53}, RED}, {{55, 53}, GREEN}, {{45, 47}, BLUE}, {{55, 47}, WHITE}, {{50, 58}, BLACK}}},
        RotatedCase{"flipX", true, false, 0, {{{45, 53}, GREEN}, {{55, 53}, RED}, {{45, 47}, WHITE}, {{55, 47}, BLUE}}},
        RotatedCase{"flipY", false, true, 0, {{{45, 53}, BLUE}, {{55, 53}, WHITE}, {{45, 47}, RED}, {{55, 47}, GREEN}}},
        RotatedCase{"flipBoth", true, true, 0,
                    {{{45, 53}, WHITE}, {{55, 53}, BLUE}, {{45, 47}, GREEN}, {{55, 47}, RED}}},
        // A quarter turn clockwise stands the frame up: x 45..55, y 40..60, red now top right.
        RotatedCase{"turned90", false, false, 90,
                    {{{53, 55}, RED}, {{53, 45}, GREEN}, {{47, 55}, BLUE}, {{47, 45}, WHITE}, {{58, 50}, BLACK}}}),
    [](const ::testing::TestParamInfo<RotatedCase>& i) { return std::string(i.param.name); });

// Run to the end by an action manager, a restoring animation puts back the named frame it
// started from, name included.
TEST_F(SheetTest, FinishedAnimationRestoresTheNamedStartFrame) {
    writeSheet("units.plist", "units.png");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/units.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(s, nullptr);
    // With no loop count given, the two frames last 0.1 s each, 0.2 s in total.
    Animation* anim = Animation::createWithSpriteFrames({cache->getSpriteFrameByName("rot.png"),
                                                         cache->getSpriteFrameByName("trim.png")},
                                                        0.1f);
    anim->setRestoreOriginalFrame(true);
    ActionManager manager;
    manager.addAction(Animate::create(anim), s, false);
    manager.update(0.0f);  // the first step applies progress 0
    // 0.15 of 0.2 s is progress 0.75, which selects the second frame, trim.png.
    manager.update(0.15f);
    EXPECT_EQ(s->getSpriteFrameName(), "trim.png");
    manager.update(0.1f);  // past the end: the action completes
    // The finished action is dropped within the same update, so the restore has already happened
    // when the checks below run.
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(s), 0u);
    EXPECT_EQ(s->getSpriteFrameName(), "plain.png");
    // trim.png also reports an untrimmed size of 10x10, so size alone would not prove the restore;
    // the name and this rect do.
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
}

}  // namespace
