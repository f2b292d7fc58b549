// Shared set-up of the fuzz targets: logging silenced, the staged content pack as the resource
// root, a scratch folder as the writable path (hostile inputs are written there as files when
// the loader under test reads files), and drawing on the CPU back ends so that loaders
// which defer work to the first draw (textures, tile quads, label bitmaps) run it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "base/Log.h"
#include "base/Ref.h"
#include "files/FileUtils.h"
#include "render/RenderSetup.h"
#include "render/SdlRenderer.h"
#include "scene/Node.h"
#include "sched/EngineThread.h"

namespace fuzzsupport {

// The scratch folder of this process, ending with "/": below $QX_FUZZ_SCRATCH (which
// scripts/fuzz sets, and removes afterwards, since a crashing run leaves its folder behind),
// else in memory where the system has such a folder, as loaders write files through (synced)
// on every run.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::error_code error;
        const char* parent = std::getenv("QX_FUZZ_SCRATCH");
        std::string pattern = parent && *parent ? std::string(parent) + "/qx-fuzz-XXXXXX"
                              : std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm/qx-fuzz-XXXXXX"
                                                                                  : "/tmp/qx-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made) std::abort();
        return std::string(made) + "/";
    }();
    return dir;
}

// Once per process: the scratch folder gets a copy of the generated assets (tile-set, sheet
// and font page images, an external tile set) that seeds name relative to themselves; it is
// removed at exit.
inline void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(scratchDir());
    std::error_code error;
    std::filesystem::copy(QX_FUZZ_ASSET_DIR, scratchDir(), std::filesystem::copy_options::recursive, error);
    if (error) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDir(), ignored);
    });
}

inline std::string asText(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input as a file in the scratch folder; returns its full path.
inline std::string writeScratch(const std::string& name, const std::string& bytes) {
    const std::string path = scratchDir() + name;
    if (!engine::FileUtils::getInstance()->writeStringToFile(bytes, path)) std::abort();
    return path;
}

// Draws `node` once, as a frame would, on each CPU back end: the engine's own (that of a
// headless view) and SDL's software renderer.
inline void drawOnce(engine::Node* node) {
    static std::unique_ptr<engine::Renderer> renderers[] = {
        engine::createRenderer(engine::RenderMode::Offscreen, 64, 64), engine::SdlRenderer::createOffscreen(64, 64)};
    if (!node) return;
    for (auto& renderer : renderers) {
        if (!renderer) continue;
        renderer->beginFrame(engine::Color4B(0, 0, 0, 0));
        node->visit(renderer.get(), engine::AffineTransform::identity());
        renderer->endFrame();
    }
}

// Runs the engine-thread queue until it is empty (at most `turns` turns).
inline void drainEngineThread(int turns = 16) {
    for (int i = 0; i < turns && engine::EngineThreadQueue::getInstance()->size() > 0; ++i)
        engine::EngineThreadQueue::getInstance()->runOneTurn();
}

} // namespace fuzzsupport
