// Seeded mutants of a shipped level file and its tiled map (cut short, bytes flipped, lines
// removed or repeated, numbers turned into -1, 2^40 or "nan") either load into a level that
// keeps the battle's invariants, on which paths can be searched, or are refused with a message.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestTempDir.h"
#include "base/Array.h"
#include "base/Ref.h"
#include "battle/AStar.h"
#include "battle/BattleLevel.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "files/FileUtils.h"

namespace {

// Also sets the bar at the end of the test: more than 2000 / 10 = 200 mutants must load and more
// than 200 must be refused.
constexpr int kMutants = 2000;
// A shipped level with two routes, a door, a mask band and barriers.
constexpr int kLevel = 8;

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which the test rules out before it mutates anything.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at newlines and drops them; a final newline does not produce an extra empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

// Puts a newline after each line, so a text that had none at its end gains one.
std::string joined(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls)
        out += l + "\n";
    return out;
}

// Applies one of five kinds of damage, each equally likely, to a copy of the text. The text must
// not be empty, because cases 1 and 2 index into it. The choices depend only on the generator's
// state, but the standard leaves the distribution's algorithm open, so another standard library
// yields other mutants from the same seed.
std::string mutate(const std::string& text, std::mt19937& rng) {
    // Uniform over 0 to n - 1. The check for 0 is needed because n - 1 would wrap round to the
    // largest size.
    auto below = [&rng](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::string out = text;
    switch (below(5)) {
    case 0: // cut short
        // The new length is at most size - 1, so at least one byte goes, and the result may be
        // empty.
        out.resize(below(out.size()));
        break;
    case 1: // flip bytes
        // One to four flips. The mask is 1 to 255 and never 0, so each flip really changes its
        // byte, though two that hit the same byte can cancel out.
        for (std::size_t k = 1 + below(4); k > 0; --k)
            out[below(out.size())] ^= static_cast<char>(1 + below(255));
        break;
    case 2: { // drop an element (one per line in both files)
        auto ls = lines(out);
        ls.erase(ls.begin() + static_cast<std::ptrdiff_t>(below(ls.size())));
        out = joined(ls);
        break;
    }
    case 3: { // repeat an element
        auto ls = lines(out);
        std::size_t i = below(ls.size());
        // The copy lands directly before the original. ls[i] refers into the vector being changed,
        // which insert has to cope with for a single element.
        ls.insert(ls.begin() + static_cast<std::ptrdiff_t>(i), ls[i]);
        out = joined(ls);
        break;
    }
    default: { // turn a number into -1, 2^40 or "nan"
        // Start and length of each number, collected before any is replaced.
        std::vector<std::pair<std::size_t, std::size_t>> numbers;
        for (std::size_t i = 0; i < out.size();) {
            if (!std::isdigit(static_cast<unsigned char>(out[i]))) {
                ++i;
                continue;
            }
            // A run of digits and dots counts as one number, so "1.10" is replaced whole. A minus
            // sign stays outside the run: "-40" can become "--1".
            std::size_t j = i;
            while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == '.'))
                ++j;
            numbers.emplace_back(i, j - i);
            i = j;
        }
        if (numbers.empty()) break;
        const char* replacement[] = {"-1", "1099511627776", "nan"};
        for (std::size_t k = 1 + below(3); k > 0; --k) {
            // The spans are those of the undamaged text. Replacing the one digit "8" by the 13
            // characters of 2^40 shifts what follows by 12, so a later pick may hit other text
            // than a number, which is welcome damage. A text that has shrunk can leave a span past
            // its end, and that one is skipped.
            auto [at, length] = numbers[below(numbers.size())];
            if (at + length > out.size()) continue;
            out.replace(at, length, replacement[below(3)]);
        }
        break;
    }
    }
    return out;
}

// The ASSERT macros return from this function only, so the caller has to look at HasFatalFailure
// itself.
void expectInvariants(BattleLevel* level) {
    engine::Array* routes = level->getRoutes();
    ASSERT_GE(routes->count(), 1);
    for (engine::Ref* r : *routes)
        ASSERT_GE(static_cast<engine::Array*>(r)->count(), 2);
    engine::Array* points = level->getHeroPoints();
    const int n = static_cast<int>(points->count());
    ASSERT_GE(n, 2);
    for (engine::Ref* r : *points) {
        auto* p = static_cast<WayPoint*>(r);
        // For these three types the teleport value is an index into the hero points, so it must
        // lie in 0 to n - 1.
        if (p->getType() == WPTypeDoor || p->getType() == WPTypeNormal || p->getType() == WPTypeTeleport) {
            ASSERT_TRUE(p->getTeleport() >= 0 && p->getTeleport() < n);
        }
    }
    ASSERT_GE(level->getWaveCount(), 1);
    for (engine::Ref* r : *level->getWaves()) {
        auto* w = static_cast<Wave*>(r);
        for (int t : w->getEnemyTypes())
            ASSERT_TRUE(t >= 0 && t <= 16) << t;
        ASSERT_FALSE(w->getWays().empty());
        for (int way : w->getWays())
            ASSERT_TRUE(way >= 0 && way < routes->count()) << way;
        ASSERT_TRUE(std::isfinite(w->getPropertyScale()) && std::isfinite(w->getSpawnRate()) &&
                    std::isfinite(w->getGoldScale()));
    }
    for (ssize_t i = 0; i < level->getTowerPlaces()->count(); ++i)
        ASSERT_EQ(level->getTowerPlaceById(static_cast<int>(i)),
                  level->getTowerPlaces()->getObjectAtIndex(i));
    for (const auto& b : level->getBarriers()) {
        ASSERT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y));
        // The result is not looked at: whatever id the mutant left behind, the lookup must survive
        // it.
        for (int id : b.placeIds)
            level->getTowerPlaceById(id);
    }
    for (const auto& t : level->getTowers())
        level->getTowerPlaceById(t.placeId);
    // Paths between the hero points can be searched whatever the graph looks like.
    AStar finder(points, level->getWaySegments());
    // Has to come before the searches, which work on the relations it sets up.
    finder.initWayRelation();
    // Pairs points from both ends, at most six times: with n = 4 it searches 0 to 3, 1 to 2 and 2
    // to 1. With an odd n the middle point is also searched to itself. As above, only coming back
    // matters, not the path found.
    for (int i = 0; i + 1 < n && i < 6; ++i)
        finder.findWay(static_cast<WayPoint*>(points->getObjectAtIndex(i))->getPosition(),
                       static_cast<WayPoint*>(points->getObjectAtIndex(n - 1 - i))->getPosition());
}

TEST(LevelFuzzTest, MutantsLoadSoundlyOrAreRefused) {
    const std::string pack = std::string(QX_STAGED_CONTENT_DIR) + "/default/";
    const std::string level = readFile(pack + "data/levelData/levelData" + std::to_string(kLevel) + ".plist");
    const std::string map = readFile(pack + "map/map" + std::to_string(kLevel) + ".tmx");
    ASSERT_FALSE(level.empty());
    ASSERT_FALSE(map.empty());

    testsupport::TempDir root("qxfuzz"), writable("qxfuzzw");
    engine::FileUtils::destroyInstance();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root.path());
    files->setSearchPaths({"default", "default/map"});
    files->setWritablePath(writable.dir());
    LevelRequest request;
    // Five battles belong to a map, so level 8 is battle 3 of map 1.
    request.mapTag = kLevel / 5;
    request.battleIndex = kLevel % 5;
    request.difficulty = 2;

    std::mt19937 rng(1234567);
    int loaded = 0, refused = 0;
    for (int i = 0; i < kMutants; ++i) {
        SCOPED_TRACE("mutant " + std::to_string(i));
        // 0 damages the level file, 1 the map and 2 both. Both files are written again in each
        // round, so nothing of the previous mutant stays on disk.
        const int which = static_cast<int>(rng() % 3); // level, map or both
        root.write("default/data/levelData/levelData" + std::to_string(kLevel) + ".plist",
                   which != 1 ? mutate(level, rng) : level);
        root.write("default/map/map" + std::to_string(kLevel) + ".tmx", which != 0 ? mutate(map, rng) : map);
        // Stands before the load so that autoreleased objects live through the checks and go at
        // the end of the round, instead of piling up over 2000 levels.
        engine::AutoreleasePool pool;
        std::string error;
        BattleLevel* result = BattleLevel::load(request, &error);
        if (result) {
            ++loaded;
            expectInvariants(result);
        } else {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
        // Stops at the first broken level, whose number the trace gives. The two counts below may
        // then fail as well, merely because the loop ended early.
        if (HasFatalFailure()) break;
    }
    // Both outcomes happen, so the mutants reach past the parsers.
    EXPECT_GT(loaded, kMutants / 10);
    EXPECT_GT(refused, kMutants / 10);
    engine::FileUtils::destroyInstance();
}

} // namespace
