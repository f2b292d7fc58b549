// Shared fixture for the drawing tests: a unique temporary folder used as the writable path,
// an offscreen CPU renderer, image helpers and pixel lookups in world coordinates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestTempDir.h"

#include "files/FileUtils.h"
#include "render/Effects.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/PixmanRenderer.h"
#include "render/SdlRenderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace rt {

using namespace engine;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.dir();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir);
        FileUtils::getInstance()->addSearchPath(dir, true);
        pool = std::make_unique<AutoreleasePool>();
    }
    void TearDown() override {
        pool.reset();
        renderer.reset();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        GLProgramCache::destroyInstance();
        TextMeasurer::set(nullptr);
        if (Director::peekInstance()) Director::destroyInstance();
        FileUtils::destroyInstance();
    }

    // An offscreen renderer of w x h; frames begin with `clear`.
    PixmanRenderer* makeRenderer(int w, int h) {
        renderer = PixmanRenderer::create(w, h);
        return renderer.get();
    }

    // Draws `root` (visited from the identity transform) and reads the frame back.
    Image render(Node* root, const Color4B& clear = Color4B::BLACK) {
        Renderer::current() = renderer.get();
        renderer->beginFrame(clear);
        root->visit(renderer.get(), AffineTransform::identity());
        renderer->endFrame();
        Image img;
        EXPECT_TRUE(renderer->readPixels(img));
        return img;
    }

    // Writes a PNG into the temporary folder and returns its full path.
    std::string writePng(const std::string& name, const Image& img) {
        std::string path = dir + name;
        EXPECT_TRUE(img.saveToFile(path));
        return path;
    }

    testsupport::TempDir tmp{"qx_render"};
    std::string dir;
    std::unique_ptr<PixmanRenderer> renderer;
    std::unique_ptr<AutoreleasePool> pool;
};

// Pixel at world coordinates (origin lower left) of a frame read back top-down.
inline Color4B at(const Image& img, float x, float y) {
    return img.pixel(int(x), img.getHeight() - 1 - int(y));
}

// Channels within `tol` of the expectation.
inline ::testing::AssertionResult near(const Color4B& got, const Color4B& want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

// A w x h image whose four quadrants are red (top-left), green (top-right), blue (bottom-left)
// and white (bottom-right).
inline Image quadrants(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            Color4B c = !bottom ? (right ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255))
                                : (right ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255));
            img.setPixel(x, y, c);
        }
    return img;
}

const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), WHITE(255, 255, 255, 255),
    BLACK(0, 0, 0, 255);

}  // namespace rt
