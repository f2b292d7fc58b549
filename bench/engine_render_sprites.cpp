// Frame cost of drawing on the CPU (960 x 640): one iteration is one frame (clear, visit, draw).
// Each scene is drawn by the engine through the pixman back end ("pixman"), by the engine
// through SDL's software renderer ("sdl"), and, for the sprite screens, by bare
// pixman_image_composite32 calls on the same sprites ("raw_pixman": the floor). Scenes: axis-
// aligned sprites with per-sprite opacity (2,000 and 5,000), rotated and scaled sprites, sprites
// under the grey effect, 24 stencil-clipped portraits, a screen of labels, and a battle-sized
// scene of 300 nodes. After the table the ratios between the three are printed, from each
// case's fastest repetition. On a shared machine run it as
//   bench_engine_render_sprites --benchmark_repetitions=20 --benchmark_min_time=0.1
//                               --benchmark_enable_random_interleaving=true
// so that bursts of load fall on all three alike.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "render/Effects.h"
#include "render/Label.h"
#include "render/PixmanRenderer.h"
#include "render/ProgressTimer.h"
#include "render/SdlRenderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace {

using namespace engine;

// Scene layout, the renderers and the raw pixel buffers all use this one size, so the three
// variants fill the same number of pixels.
constexpr int kWidth = 960, kHeight = 640;

// The casts to uint8_t wrap large sums: with seed 2 and x 79 the red value is 80 + 316 = 396,
// stored as 140. The first row and first column have alpha 0 and the rest 255, so a tile holds
// both transparent and opaque pixels.
Image tile(int w, int h, uint8_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, Color4B(uint8_t(seed * 40 + x * 4), uint8_t(y * 6), uint8_t(255 - seed * 50),
                                       uint8_t(x == 0 || y == 0 ? 0 : 255)));
    return img;
}

// Each scene builder starts its own generator from the same state, so every build of a scene
// within one binary gives the same layout. An added, removed or moved call to next() changes all
// the values after it, and with them the load.
struct Lcg {
    uint32_t state = 12345;
    // Unsigned arithmetic wraps at 2^32, which serves as the modulus. The first value from 12345
    // is 87628868.
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

// ---- Scenes ------------------------------------------------------------------------------------

struct Built {
    // This reference keeps the whole tree alive once the builder's autorelease pool is gone.
    RefPtr<Node> root;
    // Borrowed pointers, valid only as long as root holds the tree; the other scenes leave the
    // list empty.
    std::vector<Sprite*> sprites;  // the sprite screens' sprites, for the raw floor
};

// Draws come in a fixed order: position, then rotation and scale if transformed, then opacity and
// z order. The plain and transformed screens therefore differ in layout, while a raw run given the
// same arguments gets exactly the engine's sprites.
Built spriteScreen(int count, bool transformed, bool effect) {
    Built b;
    AutoreleasePool pool;
    b.root = Node::create();
    std::vector<Texture2D*> textures;
    // Four sizes, handed out in turn below: 32 x 32, 40 x 36, 48 x 40 and 56 x 44.
    for (uint8_t i = 0; i < 4; ++i) textures.push_back(Texture2D::createWithImage(tile(32 + i * 8, 32 + i * 4, i)));
    // Stays null without the effect; otherwise all the sprites share one program. The cache entry
    // outlives this function, and drawFrames clears it after the run.
    GLProgram* grey = nullptr;
    if (effect) {
        grey = GLProgram::create();
        GLProgramCache::getInstance()->addGLProgram(grey, effect::GREY);
    }
    Lcg r;
    for (int i = 0; i < count; ++i) {
        Sprite* sp = Sprite::createWithTexture(textures[std::size_t(i) % textures.size()]);
        sp->setPosition(float(r.next() % kWidth), float(r.next() % kHeight));
        // Scale runs from 0.5 to 1.49 and is never zero, which the raw path needs because it
        // divides by it.
        if (transformed) {
            sp->setRotation(float(r.next() % 360));
            sp->setScale(0.5f + float(r.next() % 100) / 100.0f);
        }
        // The sum stays within 128 to 255, so it fits the byte and no sprite is close to
        // invisible.
        sp->setOpacity(uint8_t(128 + r.next() % 128));
        if (grey) sp->setGLProgram(grey);
        b.root->addChild(sp, int(r.next() % 8));
        // The list keeps creation order, not z order, and the raw run composites in that order.
        b.sprites.push_back(sp);
    }
    return b;
}

// 24 portraits of 80 x 80 cut by a round sprite stencil at threshold 0.99, in a 6 x 4 grid.
Built portraitScreen() {
    Built b;
    AutoreleasePool pool;
    b.root = Node::create();
    Image disc(80, 80);
    // The strict comparison leaves out the distance of exactly 38: on row 40 the disc covers x
    // from 3 to 77.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x - 40) * (x - 40) + (y - 40) * (y - 40) < 38 * 38) disc.setPixel(x, y, Color4B::WHITE);
    Texture2D* mask = Texture2D::createWithImage(disc);
    Texture2D* face = Texture2D::createWithImage(tile(80, 80, 2));
    for (int i = 0; i < 24; ++i) {
        ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(mask));
        clip->setAlphaThreshold(0.99f);
        // Integer division gives the row. Centres run from (80, 80) to (880, 560), so each
        // portrait lies wholly on the screen.
        clip->setPosition(80.0f + 160.0f * float(i % 6), 80.0f + 160.0f * float(i / 6));
        clip->addChild(Sprite::createWithTexture(face));
        b.root->addChild(clip);
    }
    return b;
}

// A full screen of labels: 20 rows of 5, in several colours, some tinted or faded.
Built labelScreen() {
    Built b;
    AutoreleasePool pool;
    // The root is itself a full-screen colour layer, so each frame also pays for that fill.
    b.root = LayerColor::create(Color4B(20, 30, 60, 255), float(kWidth), float(kHeight));
    const char* words[] = {"Gold 1250", "Wave 3 / 12", "Archer Lv.4", "Upgrade", "Sell for 72"};
    const Color4B colours[] = {Color4B(255, 230, 150, 255), Color4B::WHITE, Color4B(120, 255, 120, 255),
                               Color4B(255, 120, 90, 255)};
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 5; ++col) {
            // Since i % 5 equals col, each column repeats one word. Colour cycles by 4 and size by
            // 3, so a mix of word, colour and size comes back only after 60 labels.
            int i = row * 5 + col;
            Label* l = Label::createWithSystemFont(words[i % 5], "Arial", 18 + float(i % 3) * 4);
            l->setTextColor(colours[i % 4]);
            if (i % 7 == 0) l->enableOutline(Color4B::BLACK, 1);
            if (i % 5 == 3) l->setColor(Color3B(200, 200, 255));
            if (i % 6 == 1) l->setOpacity(180);
            l->setPosition(96.0f + 192.0f * float(col), 16.0f + 32.0f * float(row));
            b.root->addChild(l);
        }
    return b;
}

// A battle-sized screen of 300 nodes: a map, towers with range rings and cooldown arcs,
// marching units (some mirrored, turned or scaled) with health bars, additive hit sparks and
// damage numbers.
Built battleScreen() {
    Built b;
    AutoreleasePool pool;
    b.root = Node::create();
    Lcg r;
    Image map(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            map.setPixel(x, y, ((x / 48 + y / 48) % 2) ? Color4B(70, 110, 60, 255) : Color4B(80, 120, 66, 255));
    Sprite* ground = Sprite::createWithTexture(Texture2D::createWithImage(map));
    ground->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    b.root->addChild(ground);
    // Counts the nodes placed under the root: 1 for the ground, 12 x 4 for the towers and 50 x 4
    // for the units make 249, and the last loop adds 51. A cooldown counts as one, without its
    // inner sprite. Adding a node to a group means changing that loop's step too.
    int nodes = 1;
    Texture2D* tower = Texture2D::createWithImage(tile(48, 64, 1));
    Texture2D* unit = Texture2D::createWithImage(tile(32, 40, 3));
    Texture2D* spark = Texture2D::createWithImage(tile(16, 16, 0));
    for (int i = 0; i < 12; ++i, nodes += 4) {
        Vec2 at(80.0f + 70.0f * float(i), 140.0f + 300.0f * float(i % 2));
        DrawNode* range = DrawNode::create();
        range->drawSolidCircle(at, 90, 0, 48, Color4F(1, 1, 1, 0.12f));
        b.root->addChild(range);
        Sprite* t = Sprite::createWithTexture(tower);
        t->setPosition(at);
        b.root->addChild(t);
        ProgressTimer* cooldown = ProgressTimer::create(Sprite::createWithTexture(spark));
        // From 10 to 87 percent, so each arc is partly filled, never empty or complete.
        cooldown->setPercentage(float(10 + 7 * i));
        cooldown->setScale(1.5f);
        cooldown->setPosition(at.x, at.y + 44);
        b.root->addChild(cooldown);
        Label* level = Label::createWithSystemFont("Lv." + std::to_string(1 + i % 5), "Arial", 14);
        level->setPosition(at.x, at.y - 40);
        b.root->addChild(level);
    }
    for (int i = 0; i < 50; ++i, nodes += 4) {
        Vec2 at(float(r.next() % kWidth), float(200 + r.next() % 240));
        Sprite* u = Sprite::createWithTexture(unit);
        u->setPosition(at);
        u->setFlippedX(i % 2);
        // The draw becomes a float before 20 is taken off; in unsigned arithmetic a draw of 5
        // would wrap instead of giving -15.
        if (i % 5 == 0) u->setRotation(float(r.next() % 40) - 20);
        if (i % 7 == 0) u->setScale(1.3f);
        b.root->addChild(u);
        LayerColor* back = LayerColor::create(Color4B(40, 0, 0, 255), 30, 4);
        back->setPosition(at.x - 15, at.y + 24);
        b.root->addChild(back);
        // At most 29 wide against the 30 of the bar behind it, so some of the back always shows.
        // It is added after the back so that it is drawn over it.
        LayerColor* health = LayerColor::create(Color4B(40, 220, 40, 255), float(5 + r.next() % 25), 4);
        health->setPosition(at.x - 15, at.y + 24);
        b.root->addChild(health);
        Sprite* hit = Sprite::createWithTexture(spark);
        hit->setBlendFunc(BlendFunc::ADDITIVE);
        hit->setRotation(float(r.next() % 360));
        hit->setPosition(at.x + 8, at.y + 8);
        b.root->addChild(hit);
    }
    // Fills up to the total whatever the groups above placed. With nodes from 249 to 299 the texts
    // are 79 to 99, then 10 to 39: 51 different strings.
    for (; nodes < 300; ++nodes) {
        Label* damage = Label::createWithSystemFont(std::to_string(10 + nodes % 90), "Arial", 16);
        damage->setTextColor(Color4B(255, 80, 60, 255));
        damage->setOpacity(uint8_t(120 + nodes % 120));
        damage->setPosition(float(r.next() % kWidth), float(r.next() % kHeight));
        b.root->addChild(damage);
    }
    return b;
}

// ---- Drawing -----------------------------------------------------------------------------------

enum class Backend { Pixman, Sdl };

std::unique_ptr<Renderer> makeRenderer(Backend backend) {
    if (backend == Backend::Pixman) return PixmanRenderer::create(kWidth, kHeight);
    return SdlRenderer::createOffscreen(kWidth, kHeight);
}

// The cast is unchecked: backend must be the value that makeRenderer was given for this renderer.
int drawCalls(Renderer* r, Backend backend) {
    return backend == Backend::Pixman ? static_cast<PixmanRenderer*>(r)->drawCallsThisFrame()
                                      : static_cast<SdlRenderer*>(r)->drawCallsThisFrame();
}

// Setup and teardown stay outside the timed loop. Nothing in the scene changes between iterations,
// so each one draws the same picture.
void drawFrames(benchmark::State& state, Backend backend, const std::function<Built()>& build, int items) {
    auto renderer = makeRenderer(backend);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // Set before build() so that whatever the scene creates already finds this renderer as the
    // current one. The pointer is borrowed; the unique_ptr above owns the renderer.
    Renderer::current() = renderer.get();
    Built scene = build();
    for (auto _ : state) {
        renderer->beginFrame(Color4B::BLACK);
        scene.root->visit(renderer.get(), AffineTransform::identity());
        renderer->endFrame();
    }
    state.counters["items"] = items;
    // Read after the loop, so this is the count of the last frame, which stands for the others
    // because the scene is static.
    state.counters["draw_calls"] = drawCalls(renderer.get(), backend);
    // The library divides a rate by CPU time by default, whereas the closing ratio table uses wall
    // time.
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Teardown order matters: the global pointer is cleared while the renderer still exists, then
    // the sprites go, then the program cache they may refer to. The next benchmark starts with
    // neither left over.
    Renderer::current() = nullptr;
    scene.root.reset();
    GLProgramCache::destroyInstance();
}

// The same sprites as bare pixman composites: each sprite's premultiplied texture through a
// solid opacity mask, with the sprite's inverse transform on the source when it is turned or
// scaled (nearest filter, the destination box being the sprite's bounds).
void rawPixmanFrames(benchmark::State& state, int count, bool transformed) {
    // Must live until the loop is done: the draws below use pixel memory that belongs to this
    // scene's textures.
    Built scene = spriteScreen(count, transformed, false);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, nullptr, kWidth * 4);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, nullptr, 4);
    // Repeating stretches the single mask pixel over a box of any size; without it, all but one
    // pixel of each sprite would be masked away.
    pixman_image_set_repeat(mask, PIXMAN_REPEAT_NORMAL);
    struct Draw {
        pixman_image_t* src;
        // True for a view made here, which must be released below; false for a texture's own
        // image, which is only borrowed.
        bool owned;
        uint32_t alpha;
        int x, y, w, h;
    };
    std::vector<Draw> draws;
    for (Sprite* sp : scene.sprites) {
        Texture2D* tex = sp->getTexture();
        pixman_image_t* img = tex->pixmanImage();
        int tw = tex->getPixelsWide(), th = tex->getPixelsHigh();
        // Puts the opacity in the top byte, where a8r8g8b8 keeps alpha: 128 becomes 0x80000000.
        uint32_t alpha = uint32_t(sp->getOpacity()) << 24;
        Vec2 p = sp->getPosition();
        // Turns a centre with y up into a top left corner with y down: a 32 x 32 sprite at (100,
        // 200) lands at x = 84, y = 640 - 200 - 16 = 424.
        if (!transformed) {
            draws.push_back({img, false, alpha, int(std::floor(p.x - tw / 2.0f)),
                             int(std::floor(kHeight - p.y - th / 2.0f)), tw, th});
            continue;
        }
        double angle = sp->getRotation() * M_PI / 180, s = sp->getScaleX();
        double ca = std::cos(angle), sa = std::sin(angle);
        double cx = p.x, cy = kHeight - p.y;  // target space, y down: clockwise turns stay clockwise
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        // k % 2 picks the left or right side and k / 2 the top or bottom, so the four rounds visit
        // the four corners and widen the box around them.
        for (int k = 0; k < 4; ++k) {
            double u = (k % 2 ? 0.5 : -0.5) * tw, v = (k / 2 ? 0.5 : -0.5) * th;
            double x = cx + s * (ca * u - sa * v), y = cy + s * (sa * u + ca * v);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        // Rounded outwards so that no edge pixel is lost: a 32 x 32 sprite at 45 degrees centred
        // on x = 100 spans 77.37 to 122.63, giving bx 77 and width 46.
        int bx = int(std::floor(x0)), by = int(std::floor(y0));
        // Inverse: texel = R(-angle) (p - c) / s + size / 2, with p = box origin + pixel.
        double ia = ca / s, ib = sa / s, ic = -sa / s, id = ca / s;
        // Pixman maps destination pixels back to the source, hence the inverse. For 32 x 32 at 90
        // degrees, scale 1, centred on (100, 100), the box starts at 84 and the offsets are 0 and
        // 32: the box's first pixel, sampled at its middle, reads texel (0.5, 31.5), the texture's
        // bottom left.
        pixman_transform_t t = {{{pixman_double_to_fixed(ia), pixman_double_to_fixed(ib),
                                  pixman_double_to_fixed(ia * (bx - cx) + ib * (by - cy) + tw / 2.0)},
                                 {pixman_double_to_fixed(ic), pixman_double_to_fixed(id),
                                  pixman_double_to_fixed(ic * (bx - cx) + id * (by - cy) + th / 2.0)},
                                 {0, 0, pixman_fixed_1}}};
        // A transform belongs to the image, and many sprites share one texture, so each gets its
        // own header over the same pixels. Nothing is copied.
        pixman_image_t* view = pixman_image_create_bits(PIXMAN_a8r8g8b8, tw, th, pixman_image_get_data(img), tw * 4);
        pixman_image_set_transform(view, &t);
        pixman_image_set_filter(view, PIXMAN_FILTER_NEAREST, nullptr, 0);
        draws.push_back({view, true, alpha, bx, by, int(std::ceil(x1)) - bx, int(std::ceil(y1)) - by});
    }
    uint32_t* maskPixel = pixman_image_get_data(mask);
    uint32_t* pixels = pixman_image_get_data(dst);
    for (auto _ : state) {
        // Clears to opaque black like the engine's beginFrame, so the floor includes the cost of a
        // clear.
        std::fill(pixels, pixels + kWidth * kHeight, 0xff000000u);
        for (const Draw& d : draws) {
            *maskPixel = d.alpha;
            pixman_image_composite32(PIXMAN_OP_OVER, d.src, mask, dst, 0, 0, 0, 0, d.x, d.y, d.w, d.h);
        }
    }
    state.counters["items"] = count;
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Only the views are released here; the textures' images go with the scene when the function
    // returns.
    for (const Draw& d : draws)
        if (d.owned) pixman_image_unref(d.src);
    pixman_image_unref(mask);
    pixman_image_unref(dst);
}

// ---- Registration and the ratio table ----------------------------------------------------------

struct Family {
    std::string name;
    // Called anew for each run of a benchmark, so no scene is shared between back ends.
    std::function<Built()> build;
    int items;
    // The raw run calls spriteScreen itself instead of build, so this count and the flag below
    // must match the arguments in build for the ratio to compare equal work.
    int rawCount = 0;  // > 0: also measured as bare pixman composites
    bool rawTransformed = false;
};

std::vector<Family> families() {
    return {
        {"sprites_plain/2000", [] { return spriteScreen(2000, false, false); }, 2000, 2000, false},
        {"sprites_plain/5000", [] { return spriteScreen(5000, false, false); }, 5000, 5000, false},
        {"sprites_rotated_scaled/2000", [] { return spriteScreen(2000, true, false); }, 2000, 2000, true},
        {"sprites_rotated_scaled/5000", [] { return spriteScreen(5000, true, false); }, 5000, 5000, true},
        {"sprites_grey_effect/2000", [] { return spriteScreen(2000, false, true); }, 2000},
        {"clipped_portraits/24", portraitScreen, 24},
        {"labels_full_screen/100", labelScreen, 100},
        {"battle_scene/300", battleScreen, 300},
    };
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Passes the runs on first, so the usual table is still printed, then keeps the lowest time
    // for each name. Aggregates such as mean and median are skipped, as are failed runs, whose
    // times mean nothing.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The time comes in the run's own unit. The benchmarks here register in milliseconds;
            // any other unit is taken as nanoseconds.
            double ms = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            auto [it, fresh] = _fastest.emplace(run.benchmark_name(), ms);
            if (!fresh) it->second = std::min(it->second, ms);
        }
    }
    void printRatios(const std::vector<Family>& all) const {
        std::printf("\nRatios (fastest repetition, wall time per frame):\n");
        for (const Family& f : all) {
            auto get = [&](const char* backend) {
                // The key must equal the registered name exactly. Options such as Iterations() or
                // Repetitions() on a registration add a suffix to the name, and the lookup would
                // then miss; the command line flags do not.
                auto it = _fastest.find(f.name + "/" + backend);
                return it == _fastest.end() ? -1.0 : it->second;
            };
            double pix = get("pixman"), sdl = get("sdl"), raw = get("raw_pixman");
            // Both ratios need the pixman time, so a family filtered out or failed there gets no
            // line. With pixman 4 ms, sdl 10 ms and raw 3.2 ms the line shows 2.50x and 1.25x.
            if (pix <= 0) continue;
            std::printf("  %-30s pixman %7.2f ms", f.name.c_str(), pix);
            if (sdl > 0) std::printf("   sdl %7.2f ms (sdl / pixman %5.2fx)", sdl, sdl / pix);
            if (raw > 0) std::printf("   raw pixman %7.2f ms (pixman / raw %5.2fx)", raw, pix / raw);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> _fastest;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<Family> all = families();
    for (const Family& f : all) {
        for (Backend backend : {Backend::Pixman, Backend::Sdl}) {
            std::string name = f.name + (backend == Backend::Pixman ? "/pixman" : "/sdl");
            // The family is captured by value because the function runs later, from
            // RunSpecifiedBenchmarks, when this loop's variables are gone.
            benchmark::RegisterBenchmark(name.c_str(), [f, backend](benchmark::State& s) {
                drawFrames(s, backend, f.build, f.items);
            })->Unit(benchmark::kMillisecond);
        }
        if (f.rawCount > 0)
            benchmark::RegisterBenchmark((f.name + "/raw_pixman").c_str(), [f](benchmark::State& s) {
                rawPixmanFrames(s, f.rawCount, f.rawTransformed);
            })->Unit(benchmark::kMillisecond);
    }
    // Takes the place of the library's default console output, and must outlive the runs because
    // the ratios are printed from what it gathered.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(all);
    benchmark::Shutdown();
    return 0;
}
