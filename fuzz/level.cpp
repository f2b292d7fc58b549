// Level files: the input is the level editor's copy of a campaign level in the writable
// folder, which the loader prefers to the shipped one; its tiled map and the rest come from
// the staged content pack. A loaded level has its hero paths searched.
#include "FuzzSupport.h"
#include "base/Array.h"
#include "battle/AStar.h"
#include "battle/BattleLevel.h"
#include "battle/WayPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    static const bool searchPaths = [] {
        engine::FileUtils::getInstance()->setSearchPaths({"default", "default/map"});
        return true;
    }();
    (void)searchPaths;
    engine::AutoreleasePool pool;
    LevelRequest request;
    request.mapTag = 1;
    request.battleIndex = 3;
    request.difficulty = 2;
    fuzzsupport::writeScratch(request.levelFileName(), fuzzsupport::asText(data, size));
    std::string error;
    BattleLevel* level = BattleLevel::load(request, &error);
    if (!level) return 0;
    engine::Array* points = level->getHeroPoints();
    AStar finder(points, level->getWaySegments());
    finder.initWayRelation();
    const int n = static_cast<int>(points->count());
    for (int i = 0; i + 1 < n && i < 4; ++i)
        finder.findWay(static_cast<WayPoint*>(points->getObjectAtIndex(i))->getPosition(),
                       static_cast<WayPoint*>(points->getObjectAtIndex(n - 1 - i))->getPosition());
    return 0;
}
