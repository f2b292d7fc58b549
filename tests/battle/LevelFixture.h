// Test support for level loading: a small tiled map written from a description (tile layers
// with properties, object groups of point and rectangle objects in Tiled's top-left
// coordinates), level files written from value maps, and a fixture whose resource root and
// writable path are temporary folders laid out like the content pack.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestTempDir.h"
#include "base/Value.h"
#include "battle/BattleLevel.h"
#include "files/FileUtils.h"
#include "files/Plist.h"

namespace leveltest {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A custom property: name, Tiled type ("int", "float", "string") and value text.
struct Prop {
    // Name, type and value go into the XML exactly as given, without escaping, so they must not
    // hold quotes, ampersands or angle brackets. An empty type leaves the type attribute out.
    std::string name, type, value;
};

// A point object when w and h are 0 (Tiled's <point/>), else a rectangle.
struct Obj {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<Prop> props = {};
};

struct Group {
    std::string name;
    std::vector<Obj> objects;
};

struct Layer {
    std::string name;
    std::vector<Prop> props;
};

struct MapSpec {
    // The defaults make a map of 30 x 64 = 1920 by 20 x 64 = 1280 pixels, which has room for all
    // the objects fourRouteMap places.
    int width = 30, height = 20, tile = 64;
    std::vector<Layer> layers;
    std::vector<Group> groups;

    // Finds the group of that name or appends an empty one, so a test can change a group of a
    // ready-made map without knowing its index. The reference points into the vector: a later call
    // that appends a group may move the storage and leave it dangling.
    Group& group(const std::string& name) {
        for (auto& g : groups)
            if (g.name == name) return g;
        groups.push_back({name, {}});
        return groups.back();
    }
};

// An empty list gives no text at all rather than an empty properties element, so objects and
// layers without properties stay bare.
inline std::string propsXml(const std::vector<Prop>& props) {
    if (props.empty()) return "";
    std::string s = "<properties>";
    for (const auto& p : props)
        s += "<property name=\"" + p.name + "\"" + (p.type.empty() ? "" : " type=\"" + p.type + "\"") +
             " value=\"" + p.value + "\"/>";
    return s + "</properties>";
}

// Builds the map text in the order of the vectors, layers before object groups. Layers are written
// with their size and properties but no tile data, so the result describes where things are and
// not what is drawn.
inline std::string tmx(const MapSpec& m) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(m.width) + "\" height=\"" + std::to_string(m.height) + "\" tilewidth=\"" +
        std::to_string(m.tile) + "\" tileheight=\"" + std::to_string(m.tile) + "\">\n";
    // One counter numbers layers, groups and objects alike, so no id occurs twice in the document.
    int id = 1;
    for (const auto& l : m.layers)
        s += " <layer id=\"" + std::to_string(id++) + "\" name=\"" + l.name + "\" width=\"" +
             std::to_string(m.width) + "\" height=\"" + std::to_string(m.height) + "\">" + propsXml(l.props) +
             "</layer>\n";
    for (const auto& g : m.groups) {
        s += " <objectgroup id=\"" + std::to_string(id++) + "\" name=\"" + g.name + "\">\n";
        for (const auto& o : g.objects) {
            s += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + o.name + "\" x=\"" +
                 std::to_string(o.x) + "\" y=\"" + std::to_string(o.y) + "\"";
            // One side other than 0 is enough for a rectangle. Only a 0 x 0 object gets the point
            // element, which follows its properties.
            if (o.w || o.h)
                s += " width=\"" + std::to_string(o.w) + "\" height=\"" + std::to_string(o.h) + "\">" +
                     propsXml(o.props);
            else
                s += ">" + propsXml(o.props) + "<point/>";
            s += "</object>\n";
        }
        s += " </objectgroup>\n";
    }
    return s + "</map>\n";
}

// The entries are copied in, because an initializer list only gives const access. When a key is
// given twice the later entry wins.
inline Value dict(std::initializer_list<std::pair<const std::string, Value>> entries) {
    ValueMap m;
    for (const auto& e : entries)
        m[e.first] = e.second;
    return Value(m);
}

// Numbers are stored as text, as in the other level values here, and enemys and wayindex are
// comma-separated lists. The goldscale is fixed at 1; a test that needs another sets the key in
// the resulting map.
inline Value wave(const std::string& enemys, const std::string& wayindex = "", const std::string& scale = "1",
                  const std::string& duration = "2") {
    return dict({{"enemys", Value(enemys)},
                 {"duration", Value(duration)},
                 {"scale", Value(scale)},
                 {"goldscale", Value("1")},
                 {"wayindex", Value(wayindex)}});
}

// The map tests start from: four routes (the last ending at castle 0 with 3 points of hp), four
// hero points in two rectangles, four tower places, a ground layer, an intact and a ruined
// castle layer and a mask band.
inline MapSpec fourRouteMap() {
    MapSpec m;
    m.layers = {
        {"ground", {}}, {"castle", {}}, {"castle_old0", {}}, {"mask_trees", {{"pos_y", "int", "300"}}}};
    // Route k starts at (0, 200 + 200k) and keeps that height to x = 900, so the starts lie at y =
    // 200, 400, 600 and 800. All four then meet in the same end point (1800, 640).
    for (int k = 0; k < 4; ++k) {
        Group& g = m.group("way" + std::to_string(k));
        g.objects.push_back({"way" + std::to_string(k) + "_0", 0, 200 + 200 * k});
        g.objects.push_back(
            {"way" + std::to_string(k) + "_1", 900, 200 + 200 * k, 0, 0, {{"wptype", "int", "1"}}});
        g.objects.push_back({"way" + std::to_string(k) + "_2",
                             1800,
                             640,
                             0,
                             0,
                             {{"castle", "int", "0"}, {"hp", "int", "3"}}});
    }
    // Taken only after the four way groups exist, since adding another group could invalidate this
    // reference.
    Group& o = m.group("Objects");
    // waySeg0 covers x 0 to 500 and y 1000 to 1200 and so holds point0 and point1; waySeg1 covers
    // x 500 to 1000 and holds point2 and point3. tower1 alone has odd sides, 81 x 61, so halving
    // its size leaves a fraction.
    o.objects = {{"point0", 100, 1100},          {"point1", 300, 1100},
                 {"point2", 700, 1100},          {"point3", 900, 1100},
                 {"tower0", 200, 100, 80, 60},   {"tower1", 400, 100, 81, 61},
                 {"tower2", 600, 100, 80, 60},   {"tower3", 800, 100, 80, 60},
                 {"waySeg0", 0, 1000, 500, 200}, {"waySeg1", 500, 1000, 500, 200}};
    return m;
}

// The two waves name the way indices 0, 1 and 3, so the level needs a map with at least four
// routes, such as fourRouteMap. Barriers and towers are present as empty lists, ready for a test
// to replace.
inline ValueMap basicLevel() {
    return dict({{"map", dict({{"hp", Value("20")}, {"gold", Value("500")}, {"enemy_scale", Value("1")}})},
                 {"wave", Value(ValueVector{wave("0,1", "0,1"), wave("2", "3")})},
                 {"barrier", Value(ValueVector{})},
                 {"tower", Value(ValueVector{})}})
        .asValueMap();
}

class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(pack.path().empty());
        // The file singleton is rebuilt for each test, so no root, search path or cached lookup of
        // an earlier test remains. The root has to be set on the new instance before a level is
        // loaded.
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(pack.path());
        files->setSearchPaths({"default", "default/map"});
        files->setWritablePath(writable.dir());
    }
    // Runs before the TempDir members are destroyed, so the singleton is gone by the time its
    // folders are.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    void writeMap(const std::string& name, const MapSpec& m) { writeText("default/map/" + name, tmx(m)); }
    void writeLevel(const std::string& name, const ValueMap& level) {
        writeText("default/data/levelData/" + name, engine::plist::serialize(Value(level)));
    }
    void writeChallenge(int index, const ValueMap& level) {
        writeText("default/data/challengeData/challengeData" + std::to_string(index) + ".plist",
                  engine::plist::serialize(Value(level)));
    }
    // The other writers go through here. The purge after the write keeps a lookup made before it,
    // for instance of a file that did not exist yet, from deciding the next load.
    void writeText(const std::string& rel, const std::string& text) {
        pack.write(rel, text);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Campaign map 0, battle `battle`, at a difficulty.
    static LevelRequest campaign(int battle = 0, int difficulty = 0) {
        LevelRequest r;
        r.battleIndex = battle;
        r.difficulty = difficulty;
        return r;
    }
    BattleLevel* load(const LevelRequest& r) {
        // Cleared first, so a message found after the call belongs to this load and not to an
        // earlier one in the same test.
        error.clear();
        return BattleLevel::load(r, &error);
    }

    testsupport::TempDir pack{"qxlevel"};
    testsupport::TempDir writable{"qxlevelw"};
    std::string error;
};

} // namespace leveltest
