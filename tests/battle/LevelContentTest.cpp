// The shipped levels: every campaign level, tutorial and challenge of the staged pack loads in
// its mode at every difficulty and is playable (routes ending at castles, tower places on free
// ground, every hero point reachable from the hero's start, finite waves of known kinds on
// existing routes, the boss in each fifth battle, known barriers and preset towers), the
// tutorial's places and waves are there, and the largest map is as large as promised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestTempDir.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "base/String.h"
#include "battle/AStar.h"
#include "battle/BattleLevel.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"
#include "render/tmx/TMXTiledMap.h"

namespace {

using engine::Array;
using engine::Dictionary;
using engine::Rect;
using engine::Vec2;

// Checks the staged level data both as raw files on disk and as the objects the level loader
// builds from them. The list of shipped levels combines fixed campaign and tutorial numbering with
// the challenges found in the city table, and the loading tests walk that list. One helper holds
// the geometric and reference rules for a single level, using distances measured in map pixels.
// The fixture points the file system at the staged pack before anything is loaded, and autorelease
// pools decide how long each loaded level lives.
constexpr float kMapW = 1920, kMapH = 1280;
constexpr float kRoadHalfWidth = 32; // roads are one 64 px tile wide
// Valid barrier ids run from 0 to 66.
constexpr int kBarrierKinds = 67;

// One level to load, with the data file's base name so that a failure can be traced to it.
struct Shipped {
    std::string name;
    LevelRequest request;
};

std::string staged(const std::string& rel) {
    return std::string(QX_STAGED_CONTENT_DIR) + "/default/" + rel;
}

// Binary mode keeps the bytes as they are, so two copies can be compared exactly. A file that
// cannot be opened gives an empty string and no error, so callers that compare files must also
// check that the text is not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// (city, tag, mapfile) of every challenge in the staged city table.
struct Challenge {
    int city, tag;
    std::string mapfile;
};
// Flattens the table into one entry per battle and repeats the city number on each. The file is
// read straight from the staged folder, so this works without the search paths.
std::vector<Challenge> challenges() {
    std::vector<Challenge> out;
    for (engine::Ref* c : *engine::plist::parseArray(readFile(staged("data/cityMapInfo.plist")))) {
        auto* city = static_cast<Dictionary*>(c);
        for (engine::Ref* b : *static_cast<Array*>(city->objectForKey("battles"))) {
            auto* battle = static_cast<Dictionary*>(b);
            out.push_back({city->valueForKey("city")->intValue(), battle->valueForKey("tag")->intValue(),
                           battle->valueForKey("mapfile")->str()});
        }
    }
    return out;
}

std::vector<Shipped> shippedLevels() {
    std::vector<Shipped> out;
    for (int i = 0; i < 55; ++i) {
        LevelRequest r;
        // Five battles belong to each map: level 17 becomes map 3, battle 2.
        r.mapTag = i / 5;
        r.battleIndex = i % 5;
        out.push_back({"levelData" + std::to_string(i), r});
    }
    for (int b = 0; b < 5; ++b) {
        LevelRequest r;
        r.battleIndex = b;
        r.tutorial = true;
        out.push_back({"levelData" + std::to_string(b) + "_tutorial", r});
    }
    for (const Challenge& c : challenges()) {
        LevelRequest r;
        r.gameMode = LevelRequest::kChallengeMode;
        r.challengeCity = c.city;
        r.challengeTag = c.tag;
        // The index here only names the entry for failure messages. The request itself carries
        // city and tag.
        out.push_back({"challengeData" + std::to_string(r.challengeIndex()), r});
    }
    return out;
}

float rectSegmentDistance(const Rect& r, Vec2 a, Vec2 b) {
    // Axis-aligned road pieces: the gap between the rectangle and the piece's bounding box.
    float dx = std::max({r.getMinX() - std::max(a.x, b.x), 0.0f, std::min(a.x, b.x) - r.getMaxX()});
    // Overlap on an axis makes both differences negative, so the 0 wins. A box spanning x 100 to
    // 164 beside a vertical piece at x 200 gives dx 36, and with dy 0 the distance is 36. For a
    // slanted piece the bounding box is larger than the line, so the result can only be too small
    // and the check only stricter.
    float dy = std::max({r.getMinY() - std::max(a.y, b.y), 0.0f, std::min(a.y, b.y) - r.getMaxY()});
    return std::hypot(dx, dy);
}

// Projects the point on the piece and clamps to its ends. From (0,0) to (10,0), the point (5,3)
// gives t 0.5 and distance 3, while (14,3) is clamped to t 1 and gives 5. A piece of zero length
// takes t 0, which avoids a division by zero.
float pointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float t = d.lengthSquared() == 0 ? 0 : std::clamp((p - a).dot(d) / d.lengthSquared(), 0.0f, 1.0f);
    return p.distance(a + d * t);
}

// The cast is unchecked: the list must hold way points and the index must exist.
WayPoint* at(Array* list, int i) {
    return static_cast<WayPoint*>(list->getObjectAtIndex(i));
}

// The walked pieces of every route: a door (0) or teleport (2) jumps to the next point.
std::vector<std::pair<Vec2, Vec2>> roadPieces(BattleLevel* level) {
    std::vector<std::pair<Vec2, Vec2>> out;
    for (engine::Ref* r : *level->getRoutes()) {
        auto* route = static_cast<Array*>(r);
        // Stops one short of the end, since a piece needs a following point. The type that matters
        // is that of the piece's first point: four points with a door in second place give the
        // pieces 0-1 and 2-3. Routes that share a road add it more than once, which does not
        // change a minimum distance.
        for (ssize_t j = 0; j + 1 < route->count(); ++j) {
            WayPoint* p = at(route, static_cast<int>(j));
            if (p->getType() == WPTypeDoor || p->getType() == WPTypeTeleport) continue;
            out.emplace_back(p->getPosition(), at(route, static_cast<int>(j + 1))->getPosition());
        }
    }
    return out;
}

// A failed ASSERT leaves only this function, so the caller still goes on to the next level. ASSERT
// is used where later lines depend on the result, such as a route having a last point, and EXPECT
// elsewhere so that one run reports as many faults as possible.
void expectPlayable(BattleLevel* level, const Shipped& s) {
    // Routes of two points or more, each ending at a castle that takes enemies and has a ruin
    // layer ("castle_old<k>") to show when it falls.
    ASSERT_GT(level->getRoutes()->count(), 0);
    for (engine::Ref* r : *level->getRoutes()) {
        auto* route = static_cast<Array*>(r);
        ASSERT_GE(route->count(), 2);
        auto* end = static_cast<WayPoint*>(route->getLastObject());
        EXPECT_GE(end->getCastle(), 0);
        EXPECT_GE(end->getCastleHp(), 1);
        EXPECT_NE(level->getTiledMap()->getLayer("castle_old" + std::to_string(end->getCastle())), nullptr);
    }
    ASSERT_NE(level->getTiledMap()->getLayer("castle"), nullptr);
    EXPECT_EQ(level->getTiledMap()->getContentSize(), engine::Size(kMapW, kMapH));
    for (const std::string& image : level->getTiledMap()->getTilesetImageNames())
        EXPECT_TRUE(std::filesystem::is_regular_file(image)) << image;
    // Places inside the map, off the roads, the segments and one another.
    const Rect mapRect(0, 0, kMapW, kMapH);
    const auto pieces = roadPieces(level);
    Array* places = level->getTowerPlaces();
    ASSERT_GT(places->count(), 0);
    for (ssize_t i = 0; i < places->count(); ++i) {
        auto* place = static_cast<TowerPlace*>(places->getObjectAtIndex(i));
        const Rect box = place->getBoundingBox();
        SCOPED_TRACE(place->getPlaceName());
        // Ids equal list positions, so a count of places also tells which ids exist. The tutorial
        // test relies on this.
        EXPECT_EQ(place->getId(), i);
        // For an upright box the lower left and upper right corners are enough to prove that all
        // of it lies inside.
        EXPECT_TRUE(mapRect.containsPoint(box.origin) &&
                    mapRect.containsPoint({box.getMaxX(), box.getMaxY()}));
        // The limit is 31 px from the road's centre line, one less than half the road. A place
        // that touches the road's edge at 32 px therefore passes, with a pixel to spare for
        // rounding.
        for (const auto& [a, b] : pieces)
            EXPECT_GT(rectSegmentDistance(box, a, b), kRoadHalfWidth - 1);
        for (engine::Ref* s : *level->getWaySegments()) {
            const Rect seg = static_cast<WaySegment*>(s)->getRect();
            // The strict comparisons allow shared edges: a place ending at x 640 beside a segment
            // starting at x 640 passes.
            EXPECT_FALSE(box.getMaxX() > seg.getMinX() && seg.getMaxX() > box.getMinX() &&
                         box.getMaxY() > seg.getMinY() && seg.getMaxY() > box.getMinY());
        }
        // Starting at i + 1 tests each pair once and never a place against itself.
        for (ssize_t j = i + 1; j < places->count(); ++j)
            EXPECT_FALSE(
                box.intersectsRect(static_cast<TowerPlace*>(places->getObjectAtIndex(j))->getBoundingBox()));
    }
    // The hero starts at point1, inside a segment, and finds a way to every hero point.
    Array* points = level->getHeroPoints();
    // This is list position 1, so the level needs at least two hero points.
    const Vec2 start = at(points, 1)->getPosition();
    bool startInside = false;
    for (engine::Ref* s : *level->getWaySegments())
        startInside = startInside || static_cast<WaySegment*>(s)->containsPoint(start);
    EXPECT_TRUE(startInside);
    {
        AStar finder(points, level->getWaySegments());
        // Called once before the searches below, which all share this finder. The start is itself
        // one of the targets, so a search from a point to itself must also give a non-empty way.
        finder.initWayRelation();
        for (engine::Ref* p : *points)
            EXPECT_GT(finder.findWay(start, static_cast<WayPoint*>(p)->getPosition())->count(), 0)
                << "point" << static_cast<WayPoint*>(p)->getFlag();
    }
    // Waves: known kinds, positive timing and strength, existing routes (checked on the file's
    // own text, since the loader drops what is out of range).
    auto* waves = static_cast<Array*>(level->getLevelDictionary()->objectForKey("wave"));
    const int routes = static_cast<int>(level->getRoutes()->count());
    for (ssize_t i = 0; i < waves->count(); ++i) {
        SCOPED_TRACE("wave " + std::to_string(i));
        auto* w = static_cast<Dictionary*>(waves->getObjectAtIndex(i));
        std::vector<std::string> kinds, ways;
        // The field is a comma-separated list with one entry per enemy, so a kind may occur
        // several times.
        CommonUtiles::splitString(w->valueForKey("enemys")->str(), ",", kinds);
        CommonUtiles::splitString(w->valueForKey("wayindex")->str(), ",", ways);
        EXPECT_FALSE(kinds.empty());
        for (const auto& k : kinds)
            EXPECT_TRUE(std::atoi(k.c_str()) >= 0 && std::atoi(k.c_str()) <= 16) << k;
        for (const auto& r : ways)
            EXPECT_TRUE(std::atoi(r.c_str()) >= 0 && std::atoi(r.c_str()) < routes) << r;
        EXPECT_GT(w->valueForKey("duration")->floatValue(), 0);
        EXPECT_GT(w->valueForKey("scale")->floatValue(), 0);
        // The same index is used for the file's waves and the loaded ones, so this holds only
        // while the loader keeps one Wave per entry, in order.
        EXPECT_GT(static_cast<Wave*>(level->getWaves()->getObjectAtIndex(i))->getPropertyScale(), 0);
    }
    // Index 4 is the fifth battle. The tutorial's fifth battle is included, because only
    // challenges are exempt, and kind 16 has to be in its last wave too.
    if (s.request.battleIndex == 4 && !s.request.isChallenge()) {
        const auto& last = static_cast<Wave*>(level->getWaves()->getLastObject())->getEnemyTypes();
        EXPECT_NE(std::find(last.begin(), last.end(), 16), last.end()) << "no boss in the last wave";
    }
    // A barrier may name no place at all, but each place it does name must exist. The same goes
    // for the preset towers below.
    for (const auto& b : level->getBarriers()) {
        EXPECT_TRUE(b.id >= 0 && b.id < kBarrierKinds) << b.id;
        for (int id : b.placeIds)
            EXPECT_NE(level->getTowerPlaceById(id), nullptr) << id;
    }
    for (const auto& t : level->getTowers()) {
        EXPECT_TRUE(t.id >= 0 && t.id <= 7 && t.lv >= 0 && t.lv <= 2);
        EXPECT_NE(level->getTowerPlaceById(t.placeId), nullptr) << t.placeName;
    }
}

class LevelContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file system object is shared by the whole process. Dropping it before and after each
        // test keeps another test's root and search paths from leaking in.
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(QX_STAGED_CONTENT_DIR);
        files->setSearchPaths({"en", "zh", "default", "default/particle", "default/map", "default/shader"});
        files->setWritablePath(writable.dir());
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    // Reports the loader's own message but still returns null, because ASSERT cannot be used in a
    // function that returns a value. Callers have to test the pointer before using it.
    BattleLevel* load(const LevelRequest& r) {
        std::string error;
        BattleLevel* level = BattleLevel::load(r, &error);
        EXPECT_NE(level, nullptr) << error;
        return level;
    }

    testsupport::TempDir writable{"qxcontent"};
    // Keeps levels loaded outside an inner pool alive until the test ends, so the tutorial test
    // can hold plain pointers to several of them.
    engine::AutoreleasePool pool;
};

TEST_F(LevelContentTest, PackHoldsEveryLevelMapAndMirror) {
    for (int i = 0; i < 55; ++i) {
        const std::string level = "levelData" + std::to_string(i) + ".plist";
        EXPECT_TRUE(std::filesystem::is_regular_file(staged("map/map" + std::to_string(i) + ".tmx"))) << i;
        // Each campaign level is stored in two folders and the copies must match byte for byte.
        // Two missing files would also compare equal, which is why the next check demands some
        // content.
        EXPECT_EQ(readFile(staged("levelData/" + level)), readFile(staged("data/levelData/" + level)))
            << level;
        EXPECT_FALSE(readFile(staged("data/levelData/" + level)).empty()) << level;
    }
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE(std::filesystem::is_regular_file(
            staged("data/levelData/levelData" + std::to_string(b) + "_tutorial.plist")));
    const auto all = challenges();
    EXPECT_FALSE(all.empty());
    // Each challenge map has tile-set pictures of its own: its preview frees them.
    std::vector<std::string> images = engine::TMXTiledMap::create("map0.tmx")->getTilesetImageNames();
    // The list starts with the pictures of map0 and grows with each challenge, so each map is
    // compared with map0 and with the challenges before it. A picture named twice within one map
    // fails as well.
    for (const Challenge& c : all) {
        EXPECT_TRUE(std::filesystem::is_regular_file(staged("map/" + c.mapfile))) << c.mapfile;
        engine::TMXTiledMap* map = engine::TMXTiledMap::create(c.mapfile);
        ASSERT_NE(map, nullptr) << c.mapfile;
        for (const std::string& image : map->getTilesetImageNames()) {
            EXPECT_EQ(std::find(images.begin(), images.end(), image), images.end()) << image;
            images.push_back(image);
        }
        // The file number is the tag plus five per city: city 2 with tag 3 reads challengeData13.
        EXPECT_TRUE(std::filesystem::is_regular_file(
            staged("data/challengeData/challengeData" + std::to_string(c.tag + 5 * c.city) + ".plist")));
    }
}

TEST_F(LevelContentTest, EveryLevelLoadsAtEveryDifficultyAndIsPlayable) {
    for (const Shipped& s : shippedLevels()) {
        SCOPED_TRACE(s.name);
        for (int difficulty = 0; difficulty <= 2; ++difficulty) {
            // Frees each level before the next one loads. With the fixture's pool alone, every
            // level at three difficulties would stay in memory until the end.
            engine::AutoreleasePool inner;
            LevelRequest r = s.request;
            r.difficulty = difficulty;
            BattleLevel* level = load(r);
            ASSERT_NE(level, nullptr);
            // The higher difficulties only have to load. The full check runs once per level, at
            // difficulty 0.
            if (difficulty == 0) expectPlayable(level, s);
        }
    }
}

TEST_F(LevelContentTest, TutorialBattlesHaveWhatTheScriptUses) {
    auto tutorial = [this](int battle) {
        LevelRequest r;
        r.battleIndex = battle;
        r.tutorial = true;
        return load(r);
    };
    auto size = [](BattleLevel* level, int wave) {
        return static_cast<Wave*>(level->getWaves()->getObjectAtIndex(wave))->getEnemyTypes().size();
    };
    auto has = [](BattleLevel* level, int wave, int kind) {
        const auto& t = static_cast<Wave*>(level->getWaves()->getObjectAtIndex(wave))->getEnemyTypes();
        return std::find(t.begin(), t.end(), kind) != t.end();
    };
    // An unknown place gives a point far off the map, so the distance checks below fail with a
    // message and no null pointer is used.
    auto centre = [](BattleLevel* level, int place) {
        TowerPlace* p = level->getTowerPlaceById(place);
        return p ? p->getPosition() : Vec2(-1e6f, -1e6f);
    };
    // The least number of places for each battle. With ids counted from 0, 22 places are what it
    // takes for id 21 to exist.
    const int places[] = {48, 22, 20, 25, 22};
    for (int b = 0; b < 5; ++b) {
        BattleLevel* level = tutorial(b);
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->getTowerPlaces()->count(), places[b]) << b;
    }

    BattleLevel* t0 = tutorial(0);
    // Wave index 3 is read below, so fewer than four waves must stop the test here.
    ASSERT_GE(t0->getWaveCount(), 4);
    for (int w : {0, 1, 3})
        EXPECT_GE(size(t0, w), 2u) << w;

    BattleLevel* t1 = tutorial(1);
    EXPECT_GE(size(t1, 0), 2u);
    bool barrierNear21 = false;
    // One and the same barrier must be of kind 6 and stand within 160 px of place 21.
    for (const auto& b : t1->getBarriers())
        barrierNear21 = barrierNear21 || (b.id == 6 && b.position.distance(centre(t1, 21)) <= 160);
    EXPECT_TRUE(barrierNear21);

    BattleLevel* t2 = tutorial(2);
    EXPECT_GE(size(t2, 0), 2u);
    bool rally = false;
    for (engine::Ref* s : *t2->getWaySegments()) {
        const Rect seg = static_cast<WaySegment*>(s)->getRect();
        // Distance from a point to the segment's rectangle, 0 when the point lies inside it.
        auto gap = [&](Vec2 p) {
            return std::hypot(std::max({seg.getMinX() - p.x, 0.0f, p.x - seg.getMaxX()}),
                              std::max({seg.getMinY() - p.y, 0.0f, p.y - seg.getMaxY()}));
        };
        // A single segment has to be within 350 px of both places. Two segments that each reach
        // only one of them do not count.
        rally = rally || (gap(centre(t2, 19)) <= 350 && gap(centre(t2, 5)) <= 350);
    }
    EXPECT_TRUE(rally);

    BattleLevel* t3 = tutorial(3);
    // Step 23 waits for wave 1 to offer the next wave.
    EXPECT_GE(t3->getWaveCount(), 3);
    // Starts far above any real distance, so a level without road pieces fails the check below.
    float reach = 1e9f;
    for (const auto& [a, b] : roadPieces(t3))
        reach = std::min(reach, pointSegmentDistance(centre(t3, 21), a, b));
    EXPECT_LE(reach, 100) << "the earth tower at 21 must reach the road";

    BattleLevel* t4 = tutorial(4);
    ASSERT_GE(t4->getWaveCount(), 2);
    // The size test asks for company: a wave holding only the one enemy of the required kind is
    // not enough.
    EXPECT_TRUE(has(t4, 0, 14) && size(t4, 0) >= 2);
    EXPECT_TRUE(has(t4, 1, 7) && size(t4, 1) >= 2);
}

TEST_F(LevelContentTest, LargestMapHasFortyPointsAndThirtySegments) {
    ssize_t points = 0, segments = 0;
    for (const Shipped& s : shippedLevels()) {
        engine::AutoreleasePool inner;
        BattleLevel* level = load(s.request);
        ASSERT_NE(level, nullptr) << s.name;
        // Both counts are taken from the level with the most points, so the segment minimum
        // applies to that level and not to the highest count anywhere. On a tie the earlier level
        // stays. Only numbers are kept, as the level goes with its inner pool.
        if (level->getHeroPoints()->count() > points) {
            points = level->getHeroPoints()->count();
            segments = level->getWaySegments()->count();
        }
    }
    EXPECT_GE(points, 40);
    EXPECT_GE(segments, 30);
}

} // namespace
