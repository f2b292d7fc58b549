// Level loading from a written four-route map and level file: routes, hero points, places,
// segments, layers, base values, waves, barriers and preset towers, flags, the file search
// and fallbacks, the challenge and tutorial names, and the refusal of broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/Array.h"
#include "base/Ref.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "render/tmx/TMXTiledMap.h"

namespace {

using namespace leveltest;

// The engine's Array holds untyped references and the cast is unchecked, so the list must really
// hold way points. It serves both for a route and for the hero points.
WayPoint* pointAt(engine::Array* list, int i) {
    return static_cast<WayPoint*>(list->getObjectAtIndex(i));
}
// The routes are an array of arrays, one inner array of way points for each route. The index
// counts loaded routes, which is not necessarily the number in the map's group name.
engine::Array* route(BattleLevel* level, int k) {
    return static_cast<engine::Array*>(level->getRoutes()->getObjectAtIndex(k));
}
Wave* waveAt(BattleLevel* level, int i) {
    return static_cast<Wave*>(level->getWaves()->getObjectAtIndex(i));
}

class BattleLevelTest : public LevelTest {
  protected:
    // Writes the four-route map and a level (basic unless given) as level 0, then loads it.
    BattleLevel* loadWith(const MapSpec& map, const ValueMap& level, const LevelRequest& r = campaign()) {
        // Both file names come from the request's levelIndex(), so a request for another battle
        // gets its files under the names the loader will ask for.
        writeMap("map" + std::to_string(r.levelIndex()) + ".tmx", map);
        writeLevel("levelData" + std::to_string(r.levelIndex()) + ".plist", level);
        return load(r);
    }
    // Gives each test its own pool, so objects the engine autoreleases stay valid through the raw
    // pointers used in the test and do not carry over into the next one.
    engine::AutoreleasePool pool;
};

// Checks each kind of thing read from the map against numbers worked out by hand for the 1280 px
// high fixture map.
TEST_F(BattleLevelTest, LoadsRoutesPointsPlacesSegmentsAndLayers) {
    BattleLevel* level = loadWith(fourRouteMap(), basicLevel());
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(level->getCastleHp(), 20);
    EXPECT_EQ(level->getMaxCastleHp(), 20);
    EXPECT_EQ(level->getGold(), 500);
    EXPECT_EQ(level->getMapFile(), "map0.tmx");

    ASSERT_EQ(level->getRoutes()->count(), 4);
    // The first point of route k lies at Tiled y 200 + 200 * k. Turned over on the 1280 px map,
    // that is 1080 for route 0 and 480 for route 3.
    for (int k = 0; k < 4; ++k) {
        engine::Array* r = route(level, k);
        ASSERT_EQ(r->count(), 3);
        // Tiled's top-left y becomes the map's lower-left y.
        EXPECT_EQ(pointAt(r, 0)->getPosition(), engine::Vec2(0, 1080 - 200 * k));
        EXPECT_EQ(pointAt(r, 0)->getType(), WPTypeNone);
        EXPECT_EQ(pointAt(r, 1)->getType(), WPTypeNormal);
        // The castle index starts at 0, so a point without a castle must read -1; a default of 0
        // would turn it into a point of the first castle. The flag of a route point follows the
        // same rule.
        EXPECT_EQ(pointAt(r, 2)->getCastle(), 0);
        EXPECT_EQ(pointAt(r, 2)->getCastleHp(), 3);
        EXPECT_EQ(pointAt(r, 1)->getCastle(), -1);
        EXPECT_EQ(pointAt(r, 0)->getFlag(), -1);
    }
    // Unlike route points, hero points carry their own index as the flag.
    ASSERT_EQ(level->getHeroPoints()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pointAt(level->getHeroPoints(), i)->getFlag(), i);
    // Tiled y 1100 turned over: 1280 - 1100 = 180.
    EXPECT_EQ(pointAt(level->getHeroPoints(), 1)->getPosition(), engine::Vec2(300, 180));

    ASSERT_EQ(level->getTowerPlaces()->count(), 4);
    // Tiled y 100, height 60 on a 1280 px map: lower edge at 1120; centres by integer halving.
    auto* p0 = static_cast<TowerPlace*>(level->getTowerPlaces()->getObjectAtIndex(0));
    // The position is the centre: 200 + 80 / 2 = 240 across and 1120 + 60 / 2 = 1150 up.
    EXPECT_EQ(p0->getPosition(), engine::Vec2(240, 1150));
    EXPECT_EQ(p0->getContentSize(), engine::Size(80, 60));
    EXPECT_EQ(p0->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(p0->getPlaceName(), "tower0");
    // With the anchor in the middle, the bounding box leads back to the lower-left corner: 240 -
    // 40 = 200 and 1150 - 30 = 1120.
    EXPECT_EQ(p0->getBoundingBox().origin, engine::Vec2(200, 1120));
    auto* p1 = level->getTowerPlaceById(1);
    // The lower edge is 1119 here. An odd height such as 61 gives 1280 - 100 - 61 = 1119, and its
    // half is cut to 30; halving as a float would give 1149.5.
    EXPECT_EQ(p1->getPosition(), engine::Vec2(440, 1119 + 30));
    EXPECT_EQ(p1->getId(), 1);

    ASSERT_EQ(level->getWaySegments()->count(), 2);
    auto* s1 = static_cast<WaySegment*>(level->getWaySegments()->getObjectAtIndex(1));
    // A segment keeps its lower-left corner, where a tower place keeps its centre. Tiled y 1000
    // with height 200 gives 1280 - 1000 - 200 = 80.
    EXPECT_EQ(s1->getRect().origin, engine::Vec2(500, 80));
    EXPECT_EQ(s1->getRect().size, engine::Size(500, 200));

    engine::TMXTiledMap* map = level->getTiledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(level->getCastleLayers()->count(), 2);
    // The order matters: the plain castle layer comes first and "castle_old0" after it. Both get
    // the same high z order, so visibility alone decides which one shows, and after loading only
    // the first does.
    EXPECT_EQ(level->getCastleLayers()->getObjectAtIndex(0), map->getLayer("castle"));
    EXPECT_EQ(level->getCastleLayers()->getObjectAtIndex(1), map->getLayer("castle_old0"));
    EXPECT_EQ(map->getLayer("castle")->getLocalZOrder(), 10000);
    EXPECT_TRUE(map->getLayer("castle")->isVisible());
    EXPECT_EQ(map->getLayer("castle_old0")->getLocalZOrder(), 10000);
    EXPECT_FALSE(map->getLayer("castle_old0")->isVisible());
    // This layer's z order is 10000 less its "pos_y" property, here 300, so a layer with a smaller
    // "pos_y" is drawn further in front. The ground layer stays at 0.
    EXPECT_EQ(map->getLayer("mask_trees")->getLocalZOrder(), 10000 - 300);
    EXPECT_EQ(map->getLayer("ground")->getLocalZOrder(), 0);
}

// A missing group ends the reading of routes, while an empty group is only passed over and the
// next one moves up in its place.
TEST_F(BattleLevelTest, RoutesStopAtTheFirstMissingGroupAndSkipEmptyOnes) {
    struct Case {
        std::vector<std::string> groups;
        std::vector<std::string> expectedFirstPoints; // route k's first object name
    };
    // In the first case way2 is never reached because way1 is missing. In the second, way1 exists
    // without objects, so way2 becomes route 1.
    const Case cases[] = {
        {{"way0", "way2"}, {"way0_0"}},
        {{"way0", "way1:empty", "way2"}, {"way0_0", "way2_0"}},
        {{"way0", "way1", "way2"}, {"way0_0", "way1_0", "way2_0"}},
    };
    for (const auto& c : cases) {
        MapSpec m = fourRouteMap();
        // Takes out the fixture's four route groups, which come first in the list, and leaves the
        // groups after them, such as the hero points, untouched.
        m.groups.erase(m.groups.begin(), m.groups.begin() + 4);
        std::vector<float> expectedY;
        for (const std::string& g : c.groups) {
            bool empty = g.find(":empty") != std::string::npos;
            std::string name = g.substr(0, 4);
            // As the route groups were erased, this call also puts the named group back. It
            // therefore has to come before the check for an empty case, which needs the group to
            // exist without objects.
            Group& group = m.group(name);
            if (empty) continue;
            int k = name[3] - '0';
            group.objects = {{name + "_0", 10, 100 + 100 * k}, {name + "_1", 1000, 100 + 100 * k}};
        }
        // The y of the first point tells which group a route came from: way0 gives 1180, way1
        // gives 1080 and "way2_0" gives 1280 - (100 + 200) = 980.
        for (const std::string& first : c.expectedFirstPoints)
            expectedY.push_back(1280.0f - (100 + 100 * (first[3] - '0')));
        BattleLevel* level = loadWith(m, basicLevel());
        ASSERT_NE(level, nullptr) << error;
        ASSERT_EQ(level->getRoutes()->count(), static_cast<ssize_t>(expectedY.size()));
        for (std::size_t k = 0; k < expectedY.size(); ++k)
            EXPECT_EQ(pointAt(route(level, static_cast<int>(k)), 0)->getPositionY(), expectedY[k]);
    }
}

// Flags closer together than 25 px are merged into one. The rule is checked alike for entrances,
// doors and teleports.
TEST_F(BattleLevelTest, FlagsOfNearbyPointsShowOnce) {
    struct Case {
        int gap;
        std::size_t entrances;
    };
    // The gaps 24 and 25 pin the border: 24 still merges and 25 already gives two flags.
    for (const Case& c : {Case{20, 1}, Case{24, 1}, Case{25, 2}, Case{30, 2}}) {
        SCOPED_TRACE(c.gap);
        MapSpec m = fourRouteMap();
        // Entrances of routes 0 and 1 `gap` px apart; two doors as far apart on route 2; hero
        // points 0 and 1 doors as far apart.
        m.group("way1").objects[0].y = 200 + c.gap;
        // Type 0 makes both points doors. The first stays at Tiled y 600, so the second, at 600
        // plus the gap, is exactly the gap away.
        m.group("way2").objects[0].props = {{"wptype", "int", "0"}};
        m.group("way2").objects[1] = {"way2_1", 0, 600 + c.gap, 0, 0, {{"wptype", "int", "0"}}};
        auto& objects = m.group("Objects").objects;
        // The two hero points lead to different targets, 2 and 3, both inside the four points, so
        // the links themselves are valid and only the distance decides the merging.
        objects[0].props = {{"wptype", "int", "0"}, {"teleport", "int", "2"}};
        objects[1] = {"point1", 100, 1100 + c.gap, 0, 0, {{"wptype", "int", "0"}, {"teleport", "int", "3"}}};
        BattleLevel* level = loadWith(m, basicLevel());
        ASSERT_NE(level, nullptr) << error;
        const auto& flags = level->getFlagPoints();
        // Routes 2 and 3 start far from the others and add two entrances of their own: 1 + 2 = 3
        // when the first two merge, 2 + 2 = 4 when they do not.
        ASSERT_EQ(flags.entrances.size(), c.entrances + 2);
        // When two flags merge, the later point's place is kept, not the first one or the middle.
        // With a gap of 20 the flag stands at 1080 - 20 = 1060.
        EXPECT_EQ(flags.entrances[0],
                  c.entrances == 1 ? engine::Vec2(0, 1080 - c.gap) : engine::Vec2(0, 1080));
        EXPECT_EQ(flags.exits.size(), 1u);
        EXPECT_EQ(flags.doors.size(), c.entrances);
        EXPECT_EQ(flags.teleports.size(), c.entrances);
    }
}

// The same number written as int, float, string or without a type must give the same result in way
// points, hero points and layers.
TEST_F(BattleLevelTest, TypedMapPropertiesReadThroughTheirText) {
    const Prop wptypes[] = {
        {"wptype", "int", "2"}, {"wptype", "float", "2.0"}, {"wptype", "string", "2"}, {"wptype", "", "2"}};
    for (const Prop& p : wptypes) {
        SCOPED_TRACE(p.type);
        MapSpec m = fourRouteMap();
        m.group("way0").objects[1].props = {p};
        // A float property is written as "3.0", so reading it must accept the decimal part. Index
        // 3 is the last of the four hero points and so the highest valid target.
        m.group("Objects").objects[0].props = {p, {"teleport", p.type, p.type == "float" ? "3.0" : "3"}};
        // The layer is picked by its place in the fixture's list; index 3 is "mask_trees", as the
        // z order of 10000 - 250 = 9750 below confirms.
        m.layers[3].props = {{"pos_y", p.type, p.type == "float" ? "250.0" : "250"}};
        BattleLevel* level = loadWith(m, basicLevel());
        ASSERT_NE(level, nullptr) << error;
        EXPECT_EQ(pointAt(route(level, 0), 1)->getType(), WPTypeTeleport);
        EXPECT_EQ(pointAt(level->getHeroPoints(), 0)->getType(), WPTypeTeleport);
        EXPECT_EQ(pointAt(level->getHeroPoints(), 0)->getTeleport(), 3);
        EXPECT_EQ(level->getTiledMap()->getLayer("mask_trees")->getLocalZOrder(), 9750);
    }
    // A hero point whose "wptype" is -1 keeps no link even with a teleport index.
    MapSpec m = fourRouteMap();
    // Index 9 is past the last hero point and would be refused on a linked point. Here the load
    // succeeds, because type -1 drops the link before its target matters.
    m.group("Objects").objects[0].props = {{"wptype", "int", "-1"}, {"teleport", "int", "9"}};
    BattleLevel* level = loadWith(m, basicLevel());
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(pointAt(level->getHeroPoints(), 0)->getTeleport(), -1);
}

// The property scale is the enemy scale times the wave's scale times a factor for the difficulty:
// 1, 1.4 or 1.96 for 0, 1 and 2.
TEST_F(BattleLevelTest, PropertyScaleFollowsDifficultyAndEnemyScale) {
    struct Case {
        const char* enemyScale;
        const char* scale;
        int difficulty;
        float expected;
    };
    // An enemy scale of "0" or an empty one counts as 1, so the first case gives 2 * 1.96 = 3.92.
    // "0.5" is used as it stands: 0.5 * 1 * 1.96 = 0.98. A negative wave scale ends at 0.
    const Case cases[] = {
        {"0", "2", 2, 3.92f},   {"", "2", 0, 2.0f},   {"1", "2", 1, 2.8f},
        {"0.5", "1", 2, 0.98f}, {"1", "-1", 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyScale << " " << c.scale << " " << c.difficulty);
        ValueMap l = basicLevel();
        l["map"].asValueMap()["enemy_scale"] = Value(c.enemyScale);
        // Replaces the fixture's waves with a single one, so wave 0 below is the one carrying the
        // scale under test.
        l["wave"] = Value(ValueVector{wave("1", "", c.scale)});
        BattleLevel* level = loadWith(fourRouteMap(), l, campaign(0, c.difficulty));
        ASSERT_NE(level, nullptr) << error;
        EXPECT_FLOAT_EQ(waveAt(level, 0)->getPropertyScale(), c.expected);
    }
}

TEST_F(BattleLevelTest, BarrierScalesFallBackToOne) {
    struct Case {
        const char* text; // nullptr = key missing
        float gold, hp;
    };
    // The two scales treat "0" differently: the gold scale keeps it, so barriers can be worth
    // nothing, while the hp scale falls back to 1. Missing and empty values give 1 for both.
    const Case cases[] = {{nullptr, 1.0f, 1.0f}, {"", 1.0f, 1.0f}, {"0", 0.0f, 1.0f}, {"0.5", 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        ValueMap l = basicLevel();
        if (c.text) {
            l["map"].asValueMap()["barrier_gold_scale"] = Value(c.text);
            l["map"].asValueMap()["barrier_hp_scale"] = Value(c.text);
        }
        BattleLevel* level = loadWith(fourRouteMap(), l);
        ASSERT_NE(level, nullptr) << error;
        EXPECT_FLOAT_EQ(level->getBarrierGoldScale(), c.gold);
        EXPECT_FLOAT_EQ(level->getBarrierHpScale(), c.hp);
    }
}

// A campaign level may lack its "map" dictionary, since its map file is named by the request. A
// challenge takes the map's name from that dictionary and is refused without it.
TEST_F(BattleLevelTest, WithoutMapValuesGoldIsTenThousand) {
    ValueMap l = basicLevel();
    l.erase("map");
    BattleLevel* level = loadWith(fourRouteMap(), l);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(level->getGold(), 10000);
    EXPECT_EQ(level->getCastleHp(), 0);
    EXPECT_FLOAT_EQ(level->getEnemyScale(), 1.0f);
}

// The boss mark depends on two things at once, the last battle of the five and the last wave of
// the level, and not on the game mode.
TEST_F(BattleLevelTest, BossWaveOnlyInTheFifthBattleInBothModes) {
    ValueMap challenge = basicLevel();
    challenge["map"].asValueMap()["mapfile"] = Value("cmap_0_0.tmx");
    writeMap("cmap_0_0.tmx", fourRouteMap());
    // Written once for the whole loop: a challenge file is named by city and tag, so the five
    // battles of mode 1 all read this one.
    writeChallenge(0, challenge);
    for (int mode : {0, 1}) {
        for (int battle = 0; battle < 5; ++battle) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " battle " << battle);
            LevelRequest r = campaign(battle);
            r.gameMode = mode;
            // Campaign battles each have their own level and map file, so loadWith writes them for
            // each pass. The challenge files are already there and only need loading.
            BattleLevel* level = mode == 1 ? load(r) : loadWith(fourRouteMap(), basicLevel(), r);
            ASSERT_NE(level, nullptr) << error;
            ASSERT_EQ(level->getWaveCount(), 2);
            EXPECT_FALSE(waveAt(level, 0)->getBossWave());
            EXPECT_EQ(waveAt(level, 1)->getBossWave(), battle == 4);
        }
    }
}

TEST_F(BattleLevelTest, RouteIndicesNamingNoRouteAreDropped) {
    // Indices outside the two routes are dropped, and when none is left the wave takes route 0, as
    // for "7" and for the empty text. Order and repeats are kept, so "1,0,1" stays as written.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"0,5", {0}}, {"7", {0}}, {"1,-1", {1}}, {"", {0}}, {"1,0,1", {1, 0, 1}}};
    MapSpec m = fourRouteMap();
    m.groups.erase(m.groups.begin() + 2, m.groups.begin() + 4); // two routes
    for (const auto& [text, ways] : cases) {
        SCOPED_TRACE(text);
        ValueMap l = basicLevel();
        // The enemy types are filtered in the same way: 17 is dropped from "1,17,2" and the wave
        // keeps 1 and 2.
        l["wave"] = Value(ValueVector{wave("1,17,2", text)});
        BattleLevel* level = loadWith(m, l);
        ASSERT_NE(level, nullptr) << error;
        EXPECT_EQ(waveAt(level, 0)->getWays(), ways);
        EXPECT_EQ(waveAt(level, 0)->getEnemyTypes(), (std::vector<int>{1, 2}));
    }
}

// Covers both the reading of the records and the way a battle uses them on the tower places.
TEST_F(BattleLevelTest, BarriersAndPresetTowersAreRecordsOnPlaces) {
    ValueMap l = basicLevel();
    l["barrier"] = Value(ValueVector{dict({{"id", Value("6")},
                                           {"pos_x", Value("420.5")},
                                           {"pos_y", Value("300")},
                                           {"place_id", Value("3,-1,9")}}),
                                     Value("not a barrier")});
    l["tower"] =
        Value(ValueVector{dict({{"id", Value("3")}, {"lv", Value("2")}, {"placename", Value("tower3")}}),
                          dict({{"id", Value("0")}, {"lv", Value("0")}, {"placename", Value("tow")}}),
                          dict({{"id", Value("0")}, {"lv", Value("0")}, {"placename", Value("tower-2")}})});
    BattleLevel* level = loadWith(fourRouteMap(), l);
    ASSERT_NE(level, nullptr) << error;
    // The second entry of the array is text and not a dictionary; it is skipped without failing
    // the level.
    ASSERT_EQ(level->getBarriers().size(), 1u);
    const auto& barrier = level->getBarriers()[0];
    EXPECT_EQ(barrier.id, 6);
    EXPECT_EQ(barrier.position, engine::Vec2(420.5f, 300));
    // The place ids are kept as written, even those that name no place. Whoever uses them has to
    // look each one up and expect null.
    EXPECT_EQ(barrier.placeIds, (std::vector<int>{3, -1, 9}));
    ASSERT_EQ(level->getTowers().size(), 3u);
    // The place id is read from the tower's name: "tower3" gives 3, "tow" has no number and gives
    // -1, and "tower-2" gives -2. All three records are kept.
    EXPECT_EQ(level->getTowers()[0].placeId, 3);
    EXPECT_EQ(level->getTowers()[0].lv, 2);
    EXPECT_EQ(level->getTowers()[1].placeId, -1);
    EXPECT_EQ(level->getTowers()[2].placeId, -2);
    EXPECT_EQ(level->getTowerPlaceById(-1), nullptr);
    EXPECT_EQ(level->getTowerPlaceById(-2), nullptr);
    EXPECT_EQ(level->getTowerPlaceById(9), nullptr);

    // The battle covers the places first, then stands the towers: the tower on place 3 hides
    // under the barrier and comes back when the barrier goes.
    engine::Node* barrierNode = engine::Node::create();
    // Of the ids 3, -1 and 9 only 3 names a place, so the null check is what lets the other two
    // pass.
    for (int id : barrier.placeIds)
        if (TowerPlace* place = level->getTowerPlaceById(id)) place->setEnemy(barrierNode);
    engine::Node* tower = engine::Node::create();
    TowerPlace* place3 = level->getTowerPlaceById(level->getTowers()[0].placeId);
    ASSERT_NE(place3, nullptr);
    place3->setTower(tower);
    // Build type 2 means that the barrier holds the place. The tower is remembered but hidden, and
    // clearing the barrier below brings back type 0 and shows the tower.
    EXPECT_EQ(place3->getBuildType(), 2);
    EXPECT_FALSE(tower->isVisible());
    place3->setEnemy(nullptr);
    EXPECT_EQ(place3->getBuildType(), 0);
    EXPECT_TRUE(tower->isVisible());
}

// The lookup takes any array of places, so it is tried without loading a level.
TEST_F(BattleLevelTest, PlaceByIdFallsBackToTheName) {
    engine::Array* places = engine::Array::create();
    for (const char* name : {"tower5", "tower1"}) {
        TowerPlace* p = TowerPlace::create();
        p->setPlaceName(name);
        places->addObject(p);
    }
    // Id 1 fits the array's index and its name alike. Id 5 is past the end of this two-place array
    // and is found by the name "tower5" at index 0. Id 7 matches neither way.
    EXPECT_EQ(BattleLevel::towerPlaceById(places, 1), places->getObjectAtIndex(1));
    EXPECT_EQ(BattleLevel::towerPlaceById(places, 5), places->getObjectAtIndex(0));
    EXPECT_EQ(BattleLevel::towerPlaceById(places, 7), nullptr);
    EXPECT_EQ(BattleLevel::towerPlaceById(places, -1), nullptr);
}

// The gold value shows which file was read: 777 can only come from the copy in the writable path,
// 500 from the pack.
TEST_F(BattleLevelTest, EditedCopyInTheWritablePathComesFirst) {
    writeMap("map0.tmx", fourRouteMap());
    writeLevel("levelData0.plist", basicLevel());
    ValueMap edited = basicLevel();
    edited["map"].asValueMap()["gold"] = Value("777");
    struct Case {
        std::string copy; // "" = none
        int gold;
    };
    // Only a readable, non-empty dictionary replaces the packed level. No copy, cut-off XML, an
    // array at the root and an empty dictionary all lead back to the pack and its 500 gold.
    const Case cases[] = {{"", 500},
                          {engine::plist::serialize(Value(edited)), 777},
                          {"<plist><dict><key>map</key", 500},
                          {engine::plist::serialize(Value(ValueVector{Value("x")})), 500},
                          {engine::plist::serialize(Value(ValueMap{})), 500}};
    for (const auto& c : cases) {
        // Removes the copy left by the case before; otherwise a case without a copy would still
        // find the old one.
        std::remove(writable.file("levelData0.plist").c_str());
        if (!c.copy.empty()) writable.write("levelData0.plist", c.copy);
        BattleLevel* level = load(campaign());
        ASSERT_NE(level, nullptr) << error;
        EXPECT_EQ(level->getGold(), c.gold);
        // find() returning 0 means that the path starts with the writable folder, which must hold
        // for the edited copy alone.
        EXPECT_EQ(level->getLevelFile().find(writable.path()) == 0, c.gold == 777);
    }
}

TEST_F(BattleLevelTest, TutorialAndChallengeFileNames) {
    LevelRequest tutorial = campaign(3);
    tutorial.tutorial = true;
    EXPECT_EQ(tutorial.levelFileName(), "levelData3_tutorial.plist");
    writeMap("map3.tmx", fourRouteMap());
    ValueMap l = basicLevel();
    l["map"].asValueMap()["gold"] = Value("280");
    writeLevel("levelData3_tutorial.plist", l);
    // The ordinary level of the same battle is there too, with 500 gold, so the 280 read below
    // proves that the tutorial's own file was preferred.
    writeLevel("levelData3.plist", basicLevel());
    BattleLevel* level = load(tutorial);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(level->getGold(), 280);

    LevelRequest challenge;
    challenge.gameMode = 1;
    challenge.challengeCity = 1;
    challenge.challengeTag = 2;
    challenge.mapTag = 4; // not used by a challenge
    // City 1 and tag 2 lead to file number 7, whatever the map tag says.
    EXPECT_EQ(challenge.levelFileName(), "data/challengeData/challengeData7.plist");
    ValueMap c = basicLevel();
    c["map"].asValueMap()["mapfile"] = Value("cmap_1_2.tmx");
    c["map"].asValueMap()["gold"] = Value("900");
    writeChallenge(7, c);
    writeMap("cmap_1_2.tmx", fourRouteMap());
    level = load(challenge);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(level->getGold(), 900);
    EXPECT_EQ(level->getMapFile(), "cmap_1_2.tmx");
    // A challenge is never read from the writable path.
    writable.write("challengeData7.plist", engine::plist::serialize(Value(basicLevel())));
    // Copies are laid under the bare name and under the full relative path. Both hold 500 gold, so
    // reading either one would show up in place of the 900 expected.
    writable.write("data/challengeData/challengeData7.plist", engine::plist::serialize(Value(basicLevel())));
    level = load(challenge);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_EQ(level->getGold(), 900);
}

// One way to break a good level. The spoil function can change the level, the map or the request,
// or fill in a raw file text, which then replaces what would have been written from the level or
// map.
struct Refusal {
    const char* what;
    std::function<void(ValueMap&, MapSpec&, LevelRequest&, std::string& levelText, std::string& mapText)>
        spoil;
    std::string file;  // part of the message naming the file
    std::string cause; // part of the message naming the cause
};

TEST_F(BattleLevelTest, BrokenInputIsRefusedWithFileAndCause) {
    // Makes a spoiler that overwrites one field of the second wave, leaving the first wave valid.
    // The inner function copies the two pointers, as it is run after this call has returned; they
    // point to literals and stay valid.
    auto waveField = [](const char* key, const char* value) {
        return [key, value](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
            l["wave"].asValueVector()[1].asValueMap()[key] = Value(value);
        };
    };
    // Each case breaks a single thing in otherwise valid input, so the refusal can have only the
    // cause named beside it.
    const Refusal cases[] = {
        {"no level",
         [](ValueMap&, MapSpec&, LevelRequest& r, std::string&, std::string&) { r.battleIndex = 3; },
         "levelData3.plist", "not found"},
        {"not a plist",
         [](ValueMap&, MapSpec&, LevelRequest&, std::string& t, std::string&) { t = "<plist><dict>"; },
         "levelData0.plist", "not a property list"},
        {"array root",
         [](ValueMap&, MapSpec&, LevelRequest&, std::string& t, std::string&) {
             t = engine::plist::serialize(Value(ValueVector{}));
         },
         "levelData0.plist", "root is not a dictionary"},
        {"no waves",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) { l.erase("wave"); },
         "levelData0.plist", "no \"wave\""},
        {"empty waves",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
             l["wave"] = Value(ValueVector{});
         },
         "levelData0.plist", "\"wave\" is empty"},
        {"waves not an array",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) { l["wave"] = Value("1,2"); },
         "levelData0.plist", "not an array"},
        {"wave not a dictionary",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
             // The message counts waves from 0, so the second entry of the array is reported as
             // "wave 1".
             l["wave"].asValueVector()[1] = Value("3");
         },
         "levelData0.plist", "wave 1 is not a dictionary"},
        {"nan duration", waveField("duration", "nan"), "levelData0.plist", "\"duration\" is not a finite"},
        {"inf scale", waveField("scale", "inf"), "levelData0.plist", "\"scale\" is not a finite"},
        {"huge gold scale", waveField("goldscale", "1e999"), "levelData0.plist",
         "\"goldscale\" is not a finite"},
        {"overflowing scale",
         [](ValueMap& l, MapSpec&, LevelRequest& r, std::string&, std::string&) {
             // The number itself still fits a float, whose largest value is about 3.4e38. Only the
             // factor 1.96 for difficulty 2 carries it over, so the product has to be checked and
             // not just the text.
             l["wave"].asValueVector()[0].asValueMap()["scale"] = Value("3e38");
             r.difficulty = 2;
         },
         "levelData0.plist", "wave 0 property scale"},
        {"nan enemy scale",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
             l["map"].asValueMap()["enemy_scale"] = Value("nan");
         },
         "levelData0.plist", "\"enemy_scale\""},
        {"inf barrier hp scale",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
             l["map"].asValueMap()["barrier_hp_scale"] = Value("-inf");
         },
         "levelData0.plist", "\"barrier_hp_scale\""},
        {"inf barrier position",
         [](ValueMap& l, MapSpec&, LevelRequest&, std::string&, std::string&) {
             l["barrier"] = Value(ValueVector{dict({{"id", Value("1")}, {"pos_x", Value("inf")}})});
         },
         "levelData0.plist", "barrier 0 \"pos_x\""},
        {"challenge without map",
         [](ValueMap& l, MapSpec&, LevelRequest& r, std::string&, std::string&) {
             // Switching the mode is enough to test a challenge, because the loop below writes the
             // same text under the challenge's file name as well.
             r.gameMode = 1;
             l.erase("map");
         },
         "challengeData0.plist", "\"map\""},
        {"challenge without mapfile",
         [](ValueMap&, MapSpec&, LevelRequest& r, std::string&, std::string&) { r.gameMode = 1; },
         "challengeData0.plist", "\"mapfile\""},
        {"no map", [](ValueMap&, MapSpec&, LevelRequest&, std::string&, std::string& t) { t = "-"; },
         "map0.tmx", "not found"},
        {"broken map",
         [](ValueMap&, MapSpec&, LevelRequest&, std::string&, std::string& t) { t = "<map width=\"3\""; },
         "map0.tmx", "XML"},
        {"one hero point",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) {
             // The hero points are looked up by consecutive names. With "point1" gone the search
             // ends after point0, so the level is refused although point2 and point3 are still in
             // the group.
             m.group("Objects").objects[1].name = "pointX";
         },
         "map0.tmx", "two hero points"},
        {"no Objects group",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) { m.groups.pop_back(); },
         "map0.tmx", "two hero points"},
        {"no route",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) {
             m.groups.erase(m.groups.begin(), m.groups.begin() + 4);
         },
         "map0.tmx", "no route"},
        {"one-point route",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) {
             // Route points are read by consecutive numbers too: without "way2_1" the route ends
             // after its first point, whatever else the group holds.
             m.group("way2").objects[1].name = "way2_9";
         },
         "map0.tmx", "way2 has a single point"},
        {"teleport past the points",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) {
             // The four hero points have the indices 0 to 3, so 4 is the first index past the end.
             m.group("Objects").objects[2].props = {{"wptype", "int", "1"}, {"teleport", "int", "4"}};
         },
         "map0.tmx", "point2 teleports to 4"},
        {"negative teleport",
         [](ValueMap&, MapSpec& m, LevelRequest&, std::string&, std::string&) {
             // The point has a valid type here, so its link counts and the negative target is
             // refused. With type -1 the link would have been dropped.
             m.group("Objects").objects[3].props = {{"wptype", "int", "0"}, {"teleport", "int", "-3"}};
         },
         "map0.tmx", "point3 teleports to -3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the files of the case before. Left in place, an old level or map would let the
        // cases that expect a missing file load after all.
        std::filesystem::remove_all(pack.file("default"));
        ValueMap level = basicLevel();
        MapSpec map = fourRouteMap();
        LevelRequest request = campaign();
        std::string levelText, mapText;
        // Has to run before the texts are made, so that changes to the level and map reach the
        // written files.
        c.spoil(level, map, request, levelText, mapText);
        // An empty text means that the case did not supply one, and the level or map is written
        // out in its normal form.
        if (levelText.empty()) levelText = engine::plist::serialize(Value(level));
        if (mapText.empty()) mapText = tmx(map);
        writeText("default/data/levelData/levelData0.plist", levelText);
        writeText("default/data/challengeData/challengeData0.plist", levelText);
        // The text "-" stands for no map at all: the file is not written, which gives the "not
        // found" case.
        if (mapText != "-") writeText("default/map/map0.tmx", mapText);
        // A refusal returns null and leaves a message in the fixture's error, which must name both
        // the file and the cause.
        EXPECT_EQ(load(request), nullptr);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

} // namespace
