// Drawing on the software renderer: tile layers land their tiles in the right cells with
// Tiled's flips honoured; hidden layers draw nothing; particles draw coloured quads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TmxFixture.h"
#include "base/Log.h"
#include "files/FileUtils.h"
#include "render/Image.h"
#include "render/PixmanRenderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "render/tmx/TMXTiledMap.h"

using engine::Color4B;
using engine::Image;

namespace {

constexpr int kTile = 8;
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kYellow(255, 255, 0, 255), kClear(0, 0, 0, 0);

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::TextureCache::destroyInstance();
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        renderer = engine::PixmanRenderer::create(32, 32);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        renderer.reset();
        engine::setLogSink({});
        engine::FileUtils::destroyInstance();
    }
    // Draws `node` at the world origin and reads the view back (rows top-down).
    Image frame(engine::Node* node) {
        renderer->beginFrame(kClear);
        node->visit(renderer.get(), engine::AffineTransform::identity());
        renderer->endFrame();
        Image out;
        EXPECT_TRUE(renderer->readPixels(out));
        return out;
    }
    // Colour at world pixel (x, y), y up.
    static Color4B at(const Image& img, int x, int y) { return img.pixel(x, img.getHeight() - 1 - y); }

    tmxtest::TempDir dir;
    std::unique_ptr<engine::PixmanRenderer> renderer;
    engine::AutoreleasePool pool;
};

// Tile 1: quadrants red (top-left), green (top-right), blue (bottom-left), white
// (bottom-right); tile 2: yellow. One 16 x 8 image.
bool writeTileImage(const std::string& path) {
    Image img(2 * kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool right = x >= kTile / 2, bottom = y >= kTile / 2;
            img.setPixel(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
            img.setPixel(x + kTile, y, kYellow);
        }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return img.saveToFile(path);
}

TEST_F(DrawTest, TilesLandInTheirCellsWithFlips) {
    ASSERT_TRUE(writeTileImage(dir / "maps/tiles.png"));
    // 3 x 2 cells: row 0 = [1, 1 flipped H, 2]; row 1 = [1 flipped V, 1 flipped diagonally, empty].
    const std::string data = std::to_string(1) + "," + std::to_string(1u | tmxtest::kFlipH) + ",2," +
                             std::to_string(1u | tmxtest::kFlipV) + "," +
                             std::to_string(1u | tmxtest::kFlipD) + ",0";
    const std::string xml =
        R"(<map orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="2" columns="2">
  <image source="tiles.png" width="16" height="8"/></tileset>
 <layer name="ground" width="3" height="2"><data encoding="csv">)" +
        data + R"(</data></layer>
 <layer name="hidden" width="3" height="2" visible="0"><data encoding="csv">2,2,2,2,2,2</data></layer>
</map>)";
    dir.write("maps/draw.tmx", xml);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("maps/draw.tmx");
    ASSERT_NE(map, nullptr);
    Image img = frame(map);
    ASSERT_FALSE(img.isEmpty());

    // The top-left quadrant of each cell (quadrant centre), cells counted from the top row.
    auto quadrant = [&](int col, int row, bool right, bool top) {
        const int x = col * kTile + (right ? 6 : 2);
        const int y = (1 - row) * kTile + (top ? 6 : 2);
        return at(img, x, y);
    };
    // Plain tile.
    EXPECT_EQ(quadrant(0, 0, false, true), kRed);
    EXPECT_EQ(quadrant(0, 0, true, true), kGreen);
    EXPECT_EQ(quadrant(0, 0, false, false), kBlue);
    EXPECT_EQ(quadrant(0, 0, true, false), kWhite);
    // Horizontal flip swaps left and right.
    EXPECT_EQ(quadrant(1, 0, false, true), kGreen);
    EXPECT_EQ(quadrant(1, 0, true, false), kBlue);
    // Second tile of the image.
    EXPECT_EQ(quadrant(2, 0, false, true), kYellow);
    // Vertical flip swaps top and bottom.
    EXPECT_EQ(quadrant(0, 1, false, true), kBlue);
    EXPECT_EQ(quadrant(0, 1, true, false), kGreen);
    // Diagonal flip swaps the axes: top-right shows the bottom-left quadrant.
    EXPECT_EQ(quadrant(1, 1, false, true), kRed);
    EXPECT_EQ(quadrant(1, 1, true, true), kBlue);
    EXPECT_EQ(quadrant(1, 1, false, false), kGreen);
    // Empty cell and the hidden layer draw nothing; nothing outside the map.
    EXPECT_EQ(quadrant(2, 1, false, true).a, 0);
    EXPECT_EQ(at(img, 28, 4).a, 0);
    EXPECT_EQ(at(img, 4, 20).a, 0);

    // Showing the yellow layer covers the map.
    map->getLayer("hidden")->setVisible(true);
    Image shown = frame(map);
    EXPECT_EQ(at(shown, 2, 14), kYellow);
    EXPECT_EQ(at(shown, 22, 2), kYellow);
}

TEST_F(DrawTest, MissingTileImageDrawsAPlaceholderNotNothing) {
    const std::string xml =
        R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image source="gone.png" width="16" height="8"/></tileset>
 <layer name="ground" width="2" height="2"><data encoding="csv">1,1,1,1</data></layer></map>)";
    dir.write("m.tmx", xml);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("m.tmx");
    ASSERT_NE(map, nullptr);
    Image img = frame(map);
    EXPECT_GT(at(img, 8, 8).a, 0);
}

engine::ValueMap redParticleDefinition() {
    engine::ValueMap def;
    def["maxParticles"] = engine::Value(1);
    def["particleLifespan"] = engine::Value(4.0f);
    def["duration"] = engine::Value(-1.0f);
    def["startParticleSize"] = engine::Value(8.0f);
    def["finishParticleSize"] = engine::Value(-1.0f);
    def["startColorRed"] = engine::Value(1.0f);
    def["startColorAlpha"] = engine::Value(1.0f);
    def["finishColorRed"] = engine::Value(1.0f);
    def["finishColorAlpha"] = engine::Value(1.0f);
    return def;
}

TEST_F(DrawTest, ParticlesDrawAsQuadsInTheirColour) {
    engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::create(redParticleDefinition());
    ASSERT_NE(ps, nullptr);
    Image white(4, 4, kWhite);
    ps->setTexture(engine::Texture2D::createWithImage(white));
    ps->setPosition(20, 12);

    Image none = frame(ps);
    EXPECT_EQ(at(none, 20, 12).a, 0); // nothing emitted yet

    for (int i = 0; i < 33; ++i)
        ps->update(0.125f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    Image img = frame(ps);
    EXPECT_EQ(at(img, 20, 12), kRed);
    EXPECT_EQ(at(img, 17, 9), kRed);
    EXPECT_EQ(at(img, 25, 12).a, 0);
    EXPECT_EQ(at(img, 20, 4).a, 0);
}

// A definition whose texture file is absent draws its embedded image (gzipped PNG, base64).
TEST_F(DrawTest, EmbeddedParticleTextureIsDecoded) {
    Image half(4, 4, kWhite);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            half.setPixel(x, y, kClear); // right half transparent
    const std::vector<unsigned char> png = half.encodePNG();
    ASSERT_FALSE(png.empty());
    engine::ValueMap def = redParticleDefinition();
    def["textureFileName"] = engine::Value("not-here.png");
    def["textureImageData"] = engine::Value(tmxtest::base64(tmxtest::deflateWith(png, 31)));
    engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::create(def);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTextureFile(), "");
    ps->setPosition(16, 16);
    for (int i = 0; i < 33; ++i)
        ps->update(0.125f);
    Image img = frame(ps);
    EXPECT_EQ(at(img, 14, 16), kRed); // left half of the quad: opaque texels
    EXPECT_EQ(at(img, 18, 16).a, 0);  // right half: transparent texels

    // Broken embedded data leaves an untextured quad rather than failing.
    def["textureFileName"] = engine::Value("other.png"); // images are cached by this name
    def["textureImageData"] = engine::Value("!!!");
    engine::ParticleSystemQuad* broken = engine::ParticleSystemQuad::create(def);
    ASSERT_NE(broken, nullptr);
    broken->setPosition(16, 16);
    for (int i = 0; i < 33; ++i)
        broken->update(0.125f);
    Image plain = frame(broken);
    EXPECT_EQ(at(plain, 18, 16), kRed);
}

} // namespace
