// Frame cost of a screen of 2,000 sprites on the software renderer (960 x 640): one iteration
// is one frame (clear, visit, draw, flush). Variants: axis-aligned sprites, rotated and scaled
// sprites, and sprites under an effect program (derived textures come from the cache); and a
// screen of 24 stencil-clipped portraits, each composited offscreen.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/Ref.h"
#include "render/ClippingNode.h"
#include "render/Effects.h"
#include "render/SdlRenderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

Image tile(int w, int h, uint8_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, Color4B(uint8_t(seed * 40 + x * 4), uint8_t(y * 6), uint8_t(255 - seed * 50),
                                       uint8_t(x == 0 || y == 0 ? 0 : 255)));
    return img;
}

struct Screen {
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Node> root;
};

Screen buildScreen(bool transformed, bool effect) {
    Screen s;
    s.renderer = SdlRenderer::createOffscreen(960, 640);
    AutoreleasePool pool;
    s.root = Node::create();
    std::vector<Texture2D*> textures;
    for (uint8_t i = 0; i < 4; ++i) textures.push_back(Texture2D::createWithImage(tile(32 + i * 8, 32 + i * 4, i)));
    GLProgram* grey = nullptr;
    if (effect) {
        grey = GLProgram::create();
        GLProgramCache::getInstance()->addGLProgram(grey, effect::GREY);
    }
    uint32_t r = 12345;
    auto next = [&r]() { return r = r * 1664525u + 1013904223u; };
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sp = Sprite::createWithTexture(textures[i % textures.size()]);
        sp->setPosition(float(next() % 960), float(next() % 640));
        if (transformed) {
            sp->setRotation(float(next() % 360));
            sp->setScale(0.5f + float(next() % 100) / 100.0f);
        }
        sp->setOpacity(uint8_t(128 + next() % 128));
        if (grey) sp->setGLProgram(grey);
        s.root->addChild(sp, int(next() % 8));
    }
    return s;
}

void drawFrames(benchmark::State& state, bool transformed, bool effect) {
    Screen s = buildScreen(transformed, effect);
    if (!s.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    Renderer::current() = s.renderer.get();
    for (auto _ : state) {
        s.renderer->beginFrame(Color4B::BLACK);
        s.root->visit(s.renderer.get(), AffineTransform::identity());
        s.renderer->endFrame();
    }
    state.counters["sprites"] = kSprites;
    state.counters["draw_calls"] = s.renderer->drawCallsThisFrame();
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Renderer::current() = nullptr;
    s.root.reset();
    GLProgramCache::destroyInstance();
}

void BM_Sprites2000Plain(benchmark::State& state) { drawFrames(state, false, false); }
void BM_Sprites2000RotatedScaled(benchmark::State& state) { drawFrames(state, true, false); }
void BM_Sprites2000GreyEffect(benchmark::State& state) { drawFrames(state, false, true); }

// 24 portraits of 80 x 80 cut by a round sprite stencil at threshold 0.99, in a 6 x 4 grid.
void BM_ClippedPortraits24(benchmark::State& state) {
    auto renderer = SdlRenderer::createOffscreen(960, 640);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    RefPtr<Node> root;
    {
        AutoreleasePool pool;
        root = Node::create();
        Image disc(80, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if ((x - 40) * (x - 40) + (y - 40) * (y - 40) < 38 * 38) disc.setPixel(x, y, Color4B::WHITE);
        Texture2D* mask = Texture2D::createWithImage(disc);
        Texture2D* face = Texture2D::createWithImage(tile(80, 80, 2));
        for (int i = 0; i < 24; ++i) {
            ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(mask));
            clip->setAlphaThreshold(0.99f);
            clip->setPosition(80.0f + 160.0f * float(i % 6), 80.0f + 160.0f * float(i / 6));
            clip->addChild(Sprite::createWithTexture(face));
            root->addChild(clip);
        }
    }
    Renderer::current() = renderer.get();
    for (auto _ : state) {
        renderer->beginFrame(Color4B::BLACK);
        root->visit(renderer.get(), AffineTransform::identity());
        renderer->endFrame();
    }
    state.counters["clips"] = 24;
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Renderer::current() = nullptr;
}

BENCHMARK(BM_Sprites2000Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClippedPortraits24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites2000RotatedScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites2000GreyEffect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
