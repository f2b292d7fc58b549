// The smith screen over a full store against a quarter-full one: milliseconds to build the
// screen (its storehouse grid reading every stored item) and to reload the grid once more, with
// 384 stored items (the four types' 96 each) and with 96, each on a first-run save of its own in
// a temporary folder, measured in the same run. Prints both and their ratio at the end; a grid
// that grows with the store and not faster keeps the ratio near 4 and below 4.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/Ref.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"
#include "foundation/QXAssetsManager.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "screens/heroes/SmithLayer.h"
#include "screens/heroes/Storehouse.h"

namespace {

// A first-run save in a folder of its own with `items` items in the store.
std::string prepareSave(int items) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qxbench-smith-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (!made) std::abort();
    const std::string dir = std::string(made) + "/";
    engine::FileUtils::getInstance()->setWritablePath(dir);
    GameData::destroyInstance();
    GameData::gameDataInit();
    GameData* data = GameData::shareData();
    if (!data->getDb()) std::abort();
    data->getDb()->excute("BEGIN");
    for (int i = 0; i < items; ++i) {
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot, "ptype=" + std::to_string(i % 64) + ",plv=0,pgrade=0");
        data->refProSlotToStore(slot, data->getEmptyStoreTagByType(0));
    }
    data->getDb()->excute("COMMIT");
    return dir;
}

std::map<int, std::string>& saves() {
    static std::map<int, std::string> all;
    return all;
}

void useSave(int items) {
    engine::FileUtils::getInstance()->setWritablePath(saves().at(items));
    GameData::destroyInstance();
    if (!GameData::shareData()->getDb()) std::abort();
}

std::map<int, double> gMillis;

void BM_SmithBuildAndGridReload(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    useSave(items);
    engine::AutoreleasePool pool;
    long long runs = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SmithLayer* smith = SmithLayer::create();
        if (!smith) std::abort();
        smith->getStorehouse()->reloadProsData();
        smith->getStorehouse()->redisplay();
        benchmark::DoNotOptimize(smith->getStorehouse()->getItemRows());
        pool.drain();
        ++runs;
    }
    const double millis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() / runs;
    state.counters["ms_per_build"] = millis;
    gMillis[items] = millis;
}

BENCHMARK(BM_SmithBuildAndGridReload)->Arg(96)->Arg(384)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::UserDefault::setInMemoryForTests(true);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QX_STAGED_CONTENT_DIR);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::HeadlessGLView::createWithRect("smith", engine::Rect(0, 0, 960, 640)));
    QXAssetsManager::initialize();
    for (int items : {96, 384})
        saves()[items] = prepareSave(items);
    std::printf("stored items: %d and %d, one first-run save each\n", 96, 384);
    benchmark::RunSpecifiedBenchmarks();
    if (gMillis[96] > 0 && gMillis[384] > 0)
        std::printf("smith build and grid reload: %.2f ms with 96 items, %.2f ms with 384, ratio %.2f\n",
                    gMillis[96], gMillis[384], gMillis[384] / gMillis[96]);
    benchmark::Shutdown();
    GameData::destroyInstance();
    for (const auto& [items, dir] : saves()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return 0;
}
