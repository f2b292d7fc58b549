// Start-up time of the game: from creating the desktop host to the first frame of the main menu
// (no-render, fixed frames of 1/60 s without sleeping), on a fresh writable folder (first run:
// save copied and enciphered) and on an existing save. Baseline in the same run: the engine
// alone running 121 frames of an empty scene, the same frame count the launch splash takes
// before the menu. Prints the ratios to the baseline at the end; the target is 150 ms each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "GameResetSupport.h"
#include "TestTempDir.h"
#include "desktop/DesktopHost.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "screens/campaign/MenuLayer.h"

namespace {

constexpr int kSplashFrames = 121;

std::map<std::string, double>& meanMillis() {
    static std::map<std::string, double> means;
    return means;
}

bool menuShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<MenuLayer*>(child)) return true;
    return false;
}

// A fresh process state with no network: the online configuration goes to a fake transport.
void freshProcess() {
    testsupport::resetGameSingletons();
    engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::FakeHttpTransport>());
}

// Host creation to the first menu frame; the milliseconds taken, or a negative value when the
// menu never came.
double startToMenu(const std::string& writable) {
    const auto start = std::chrono::steady_clock::now();
    DesktopOptions options;
    options.contentDir = QX_DEFAULT_CONTENT_DIR;
    options.writableDir = writable;
    options.headless = true;
    options.frames = kSplashFrames;
    DesktopHost host(options);
    if (host.start() != 0) return -1;
    for (int i = 0; i < 4 * kSplashFrames && !menuShown(); ++i) host.step(1);
    const auto end = std::chrono::steady_clock::now();
    return menuShown() ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

void record(benchmark::State& state, const std::string& name, double total, int64_t runs) {
    const double mean = runs ? total / double(runs) : 0;
    meanMillis()[name] = mean;
    state.counters["ms"] = mean;
}

// Timed starts to the menu; each on a folder of its own (a first run) or all on one folder
// whose save an untimed start made first.
void startsToMenu(benchmark::State& state, const std::string& name, bool freshFolder) {
    std::unique_ptr<testsupport::TempDir> shared;
    if (!freshFolder) {
        shared = std::make_unique<testsupport::TempDir>("qxbench-start");
        freshProcess();
        startToMenu(shared->dir());
    }
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<testsupport::TempDir> own;
        if (freshFolder) own = std::make_unique<testsupport::TempDir>("qxbench-start");
        freshProcess();
        state.ResumeTiming();
        const double ms = startToMenu((freshFolder ? own : shared)->dir());
        state.PauseTiming();
        if (ms < 0) state.SkipWithError("the main menu never came");
        total += ms;
        ++runs;
        freshProcess();
        own.reset();
        state.ResumeTiming();
    }
    record(state, name, total, runs);
}

void BM_StartToMenuFreshFolder(benchmark::State& state) {
    startsToMenu(state, "fresh folder", true);
}

void BM_StartToMenuExistingSave(benchmark::State& state) {
    startsToMenu(state, "existing save", false);
}

void BM_EngineAloneEmptyScene(benchmark::State& state) {
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::resetGameSingletons();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::HeadlessGLView::createWithRect("bench", engine::Rect(0, 0, 960, 640)));
        director->runWithScene(engine::Scene::create());
        for (int i = 0; i < kSplashFrames; ++i) director->tick(1.0f / 60);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    testsupport::resetGameSingletons();
    record(state, "engine alone", total, runs);
}

BENCHMARK(BM_StartToMenuFreshFolder)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StartToMenuExistingSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EngineAloneEmptyScene)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = meanMillis();
    auto baseline = means.find("engine alone");
    for (const char* name : {"fresh folder", "existing save"}) {
        auto it = means.find(name);
        if (it == means.end()) continue;
        std::printf("host to first menu frame, %s: %.1f ms (target 150 ms)", name, it->second);
        if (baseline != means.end() && baseline->second > 0)
            std::printf(", %.1f x the engine alone (%.3f ms for %d empty frames)", it->second / baseline->second,
                        baseline->second, kSplashFrames);
        std::printf("\n");
    }
    return 0;
}
