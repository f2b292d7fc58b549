// Tiled maps: every layer data encoding yields the same map; properties, tile sets, layers
// and objects (y from the lower left); loading by name; missing and broken input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TmxFixture.h"
#include "base/Log.h"
#include "files/FileUtils.h"
#include "render/tmx/TMXTiledMap.h"

using engine::TMXLayer;
using engine::TMXMapInfo;
using engine::TMXObjectGroup;
using engine::TMXTiledMap;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using namespace tmxtest;

namespace {

// Gives a test its own folder as resource root and collects log messages in logs, where a test can
// look for the reason of a failed load. The members are destroyed in reverse order after TearDown,
// so pool goes first, while logs and dir still exist.
class TmxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a usable folder.
        ASSERT_FALSE(dir.path().empty());
        // Starts from a new instance, so the resource root set next, and search paths a test adds,
        // do not mix with those of another test.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::setLogSink(
            [this](engine::LogLevel, const std::string&, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed; a later message would otherwise write to a dead logs vector.
        engine::setLogSink({});
        engine::FileUtils::destroyInstance();
    }
    TempDir dir;
    std::vector<std::string> logs;
    engine::AutoreleasePool pool;
};

// One parameter of the encoding test. name becomes the suffix of the test name, so it must be
// unique and made of letters, digits or underscores.
struct EncodingCase {
    const char* name;
    Encoding encoding;
};

// Adds the encoding parameter to the shared set-up, so the same body runs once for each
// EncodingCase.
class TmxEncodingTest : public TmxTest, public ::testing::WithParamInterface<EncodingCase> {};

// The expected values never depend on the parameter: they come from the constants and GID lists
// behind mapXml. A decoder that differs from the others therefore fails in its own instance.
TEST_P(TmxEncodingTest, EveryEncodingYieldsTheSameMap) {
    // The file lies in maps/ but is asked for by its bare name, so create has to find it through
    // the search path.
    dir.write("maps/field.tmx", mapXml(GetParam().encoding));
    engine::FileUtils::getInstance()->setSearchPaths({"maps"});
    TMXTiledMap* map = TMXTiledMap::create("field.tmx");
    ASSERT_NE(map, nullptr) << (logs.empty() ? "" : logs.back());

    EXPECT_EQ(map->getMapSize(), engine::Size(kCols, kRows));
    EXPECT_EQ(map->getTileSize(), engine::Size(kTileW, kTileH));
    EXPECT_EQ(map->getContentSize(), engine::Size(kCols * kTileW, kRows * kTileH));
    EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(map->getFilePath(), dir / "maps/field.tmx");

    // Map properties keep their declared types.
    EXPECT_EQ(map->getProperty("title").asString(), "Test Field");
    // Checks the stored type as well as the value, so a number kept as text would be noticed.
    EXPECT_EQ(map->getProperty("level").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map->getProperty("level").asInt(), 7);
    EXPECT_FLOAT_EQ(map->getProperty("ratio").asFloat(), 1.5f);
    EXPECT_TRUE(map->getProperty("night").asBool());
    // This property has its text in the element body instead of a value attribute, and the line
    // break has to survive.
    EXPECT_EQ(map->getProperty("note").asString(), "line one\nline two");
    EXPECT_TRUE(map->getProperty("absent").isNull());

    // Layers: children in file order with z = their index; lookup by name.
    ASSERT_EQ(map->getLayers().size(), 2u);
    // The pointers are compared with the children below, which shows that lookup by name and the
    // child list reach the same objects.
    TMXLayer* ground = map->getLayer("ground");
    TMXLayer* castle = map->getLayer("castle_old1");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(map->getLayer("nothing"), nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getChildren()[0], ground);
    EXPECT_EQ(map->getChildren()[1], castle);
    // An object group stands between the two layers in the file, yet castle gets z 1: object
    // groups take no place in the count.
    EXPECT_EQ(ground->getLocalZOrder(), 0);
    EXPECT_EQ(castle->getLocalZOrder(), 1);
    EXPECT_EQ(ground->getParent(), map);
    EXPECT_TRUE(ground->isVisible());
    EXPECT_FALSE(castle->isVisible());
    EXPECT_EQ(ground->getOpacity(), 255);
    EXPECT_EQ(castle->getOpacity(), 128); // 0.5 of 255, rounded
    EXPECT_EQ(ground->getProperty("pos_y").asInt(), 300);
    EXPECT_EQ(ground->getLayerSize(), engine::Size(kCols, kRows));
    EXPECT_EQ(ground->getContentSize(), map->getContentSize());

    // GIDs: flags masked off and reported separately; 0 = empty; out of range = 0.
    const std::vector<uint32_t> g = groundGids(), c = castleGids();
    // getTiles returns the raw GIDs with flip bits still set, so it is compared with the unmasked
    // lists.
    EXPECT_EQ(ground->getTiles(), g);
    EXPECT_EQ(castle->getTiles(), c);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            // Starts at a value that is no valid result, so the call has to write flags for
            // unflipped tiles too; starting at 0 would hide a missing write.
            uint32_t flags = 1;
            const uint32_t raw = g[static_cast<std::size_t>(row * kCols + col)];
            // Row 0, column 1 holds 0x80000002: the call returns 2 and sets flags to 0x80000000.
            EXPECT_EQ(ground->getTileGIDAt(Vec2(float(col), float(row)), &flags), raw & 0x0FFFFFFFu);
            EXPECT_EQ(flags, raw & 0xF0000000u);
        }
    }
    uint32_t flags = 0;
    // The last cell holds 102 with the vertical flip, so this covers the far corner and the second
    // tile set's numbers.
    EXPECT_EQ(castle->getTileGIDAt(Vec2(kCols - 1, kRows - 1), &flags), 102u);
    EXPECT_EQ(flags, kFlipV);
    // The flags pointer may be left out.
    EXPECT_EQ(castle->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(castle->getNonEmptyTileCount(), 2u);
    // Column 6 in row 0 would, by index arithmetic alone, be cell 6, which holds tile 1 of the
    // next row. A result of 0 shows that the column itself is checked.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(kCols, 0)), 0u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(-1, 0)), 0u);
    // The top row draws at the top of the layer.
    EXPECT_EQ(ground->getPositionAt(Vec2(2, 0)), Vec2(2 * kTileW, (kRows - 1) * kTileH));

    // Tile sets and their images.
    const auto& sets = map->getTilesets();
    // The sets stay in file order, so index 0 is the one starting at GID 1 and index 1 the one
    // starting at GID 101.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "ground");
    EXPECT_EQ(sets[0].firstGid, 1u);
    EXPECT_EQ(sets[0].spacing, 2);
    EXPECT_EQ(sets[0].margin, 1);
    EXPECT_EQ(sets[0].tileSize, engine::Size(32, 16));
    EXPECT_EQ(sets[0].sourceImage, "tiles/ground.png");
    EXPECT_EQ(sets[0].imageSize, engine::Size(101, 37));
    EXPECT_EQ(sets[1].firstGid, 101u);
    EXPECT_EQ(sets[1].tileSize, engine::Size(32, 32));
    // Image paths in the map are relative to the map's own folder, so maps/ is put in front of
    // both.
    EXPECT_EQ(map->getTilesetImageNames(),
              (std::vector<std::string>{dir / "maps/tiles/ground.png", dir / "maps/castle.png"}));
    // Tile 5 (local id 4) of the 3-column set: column 1, row 1, past margin and spacing.
    EXPECT_EQ(sets[0].rectForLocalId(4), engine::Rect(1 + 34, 1 + 18, 32, 16));

    // Object groups by name, with properties; objects in file order.
    EXPECT_EQ(map->getObjectGroups().size(), 2u);
    // Names must match whole; the similar "way0" is not returned for "way1".
    EXPECT_EQ(map->getObjectGroup("way1"), nullptr);
    TMXObjectGroup* way = map->getObjectGroup("way0");
    ASSERT_NE(way, nullptr);
    EXPECT_FLOAT_EQ(way->getProperty("speed").asFloat(), 2.25f);
    ASSERT_EQ(way->getObjects().size(), 2u);
    EXPECT_EQ(way->getObjects()[0].asValueMap().at("name").asString(), "way0_0");
    EXPECT_EQ(way->getObjects()[1].asValueMap().at("name").asString(), "way0_1");

    // Point objects: height 0, y measured from the map's lower edge; whole pixels.
    ValueMap p0 = way->getObject("way0_0");
    EXPECT_EQ(p0.at("x").asInt(), 10);
    // A point has no height to take off, so 64 - 20 = 44.
    EXPECT_EQ(p0.at("y").asInt(), kPixelHeight - 20);
    EXPECT_EQ(p0.at("width").asInt(), 0);
    EXPECT_EQ(p0.at("height").asInt(), 0);
    EXPECT_EQ(p0.at("wptype").asInt(), 0);
    // A stored 0 has to be told apart from a missing key, which the value alone may not show; "hp"
    // below is the missing one.
    EXPECT_TRUE(p0.contains("wptype"));
    EXPECT_EQ(p0.at("castle").asInt(), 1);
    EXPECT_FALSE(p0.contains("hp"));
    ValueMap p1 = way->getObject("way0_1");
    // The file gives 100.4, but the position is stored as an integer.
    EXPECT_EQ(p1.at("x").getType(), Value::Type::INTEGER);
    EXPECT_EQ(p1.at("x").asInt(), 100);               // 100.4
    // The flip comes before the fraction is dropped: 23.4 gives 23, which is 64 - 41.
    EXPECT_EQ(p1.at("y").asInt(), kPixelHeight - 41); // 64 - 40.6 = 23.4

    TMXObjectGroup* objects = map->getObjectGroup("Objects");
    ASSERT_NE(objects, nullptr);
    ValueMap tower = objects->getObject("tower0");
    EXPECT_EQ(tower.at("type").asString(), "place");
    EXPECT_EQ(tower.at("x").asInt(), 40);
    // The file's y is the object's top edge, while the result is its lower edge: 64 - 8 - 30 = 26.
    EXPECT_EQ(tower.at("y").asInt(), kPixelHeight - 8 - 30);
    EXPECT_EQ(tower.at("width").asInt(), 80);
    EXPECT_EQ(tower.at("height").asInt(), 30);
    ValueMap point = objects->getObject("point0");
    EXPECT_EQ(point.at("x").asInt(), 5); // a custom "x" does not replace the position
    EXPECT_EQ(point.at("y").asInt(), kPixelHeight - 60);
    EXPECT_EQ(point.at("teleport").asInt(), 3);
    ValueMap seg = objects->getObject("waySeg0");
    EXPECT_EQ(seg.at("type").asString(), "area"); // newer files write "class"
    // This object is as tall as the map and starts at its top, so its lower edge is exactly 0.
    EXPECT_EQ(seg.at("y").asInt(), 0);
    EXPECT_EQ(seg.at("height").asInt(), kPixelHeight);
    // An unknown object name gives an empty map, so a caller tests empty() instead of a null
    // pointer.
    EXPECT_TRUE(objects->getObject("tower1").empty());
}

// The last argument names each instance after its case, so a failure shows the encoding instead of
// a number.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TmxEncodingTest,
    ::testing::Values(EncodingCase{"xml", Encoding::XmlTiles}, EncodingCase{"csv", Encoding::Csv},
                      EncodingCase{"base64", Encoding::Base64}, EncodingCase{"zlib", Encoding::Base64Zlib},
                      EncodingCase{"gzip", Encoding::Base64Gzip}),
    [](const ::testing::TestParamInfo<EncodingCase>& i) { return std::string(i.param.name); });

// Failure has to be visible in two ways: a null result and at least one message in the captured
// log.
TEST_F(TmxTest, MissingFileGivesNull) {
    EXPECT_EQ(TMXTiledMap::create("map404.tmx"), nullptr);
    EXPECT_FALSE(logs.empty());
}

// Moves the second tile set into its own file in another folder, to tell paths relative to the map
// from paths relative to the tile-set file.
TEST_F(TmxTest, ExternalTileSetIsReadRelativeToTheMap) {
    std::string xml = mapXml(Encoding::Csv);
    // Has to equal the piece of mapXml character for character, indentation included, because find
    // looks for it as a whole.
    const std::string embedded =
        R"(<tileset firstgid="101" name="castle" tilewidth="32" tileheight="32" tilecount="2" columns="2">
  <image source="castle.png" width="64" height="32"/>
 </tileset>)";
    const std::size_t at = xml.find(embedded);
    // Stops here if mapXml has changed, as replace with npos would throw.
    ASSERT_NE(at, std::string::npos);
    // firstgid stays in the map, since it says where the set's numbers begin in this map; the rest
    // is read from the .tsx file.
    xml.replace(at, embedded.size(), R"(<tileset firstgid="101" source="sets/castle.tsx"/>)");
    dir.write("m/sets/castle.tsx", R"(<?xml version="1.0"?>
<tileset name="castle" tilewidth="32" tileheight="32" tilecount="2" columns="2">
 <image source="../img/castle.png" width="64" height="32"/></tileset>)");
    dir.write("m/field.tmx", xml);
    // No search path is set here, so the path is given from the resource root.
    TMXTiledMap* map = TMXTiledMap::create("m/field.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    EXPECT_EQ(map->getTilesets()[1].firstGid, 101u);
    EXPECT_EQ(map->getTilesets()[1].name, "castle");
    // The image path starts at the folder of the .tsx file, not at the map's, and the ".." is kept
    // as written instead of being folded away.
    EXPECT_EQ(map->getTilesets()[1].imagePath, dir / "m/sets/../img/castle.png");
}

// Broken maps are refused with a message, never a crash.
TEST_F(TmxTest, BrokenMapsAreRefused) {
    // The refused maps that use replaced differ from this valid one by a single substitution, so
    // the cause of a refusal is known.
    const std::string good = mapXml(Encoding::Csv);
    // Replaces the first match only, so a search text must be long enough to hit the intended
    // element. If the text is gone, the test is marked as failed and the valid map is returned
    // unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // Built by the same call that mapXml makes, so it matches the ground layer's data exactly and
    // can be swapped for bad data.
    const std::string groundCsv = dataElement(groundGids(), Encoding::Csv, kCols);
    // 200 groups opened and closed again, placed in front of the second object group to test the
    // depth limit on groups.
    std::string nested;
    for (int i = 0; i < 200; ++i)
        nested += "<group>";
    for (int i = 0; i < 200; ++i)
        nested += "</group>";
    // Class properties nested `depth` deep, as the map's own properties.
    auto nestedProperties = [&](int depth) {
        // One level is a class property holding a further properties element. The result goes in
        // as an extra block ahead of the map's existing properties, which stay in place.
        std::string p = "<properties>";
        for (int i = 0; i < depth; ++i)
            p += "<property name=\"p\" type=\"class\"><properties>";
        for (int i = 0; i < depth; ++i)
            p += "</properties></property>";
        return replaced(" <properties>\n  <property name=\"title\"", p + "</properties>\n <properties><property name=\"title\"");
    };
    // The layers carry no data, so a very short text asks for 40 * 4096 * 4096 = 671,088,640
    // cells. It has to be refused by its declared size.
    std::string hugeLayers = R"(<map orientation="orthogonal" width="4096" height="4096" tilewidth="1" tileheight="1">)";
    for (int i = 0; i < 40; ++i)
        hugeLayers += "<layer/>";
    hugeLayers += "</map>";
    // cause has a default, so a row can leave it out; rows that set it also pin down which problem
    // the message names.
    struct Case {
        const char* what;
        std::string xml;
        const char* cause = ""; // a part of the message
    } cases[] = {
        {"not xml", "<map width="},
        {"no map element", "<?xml version=\"1.0\"?><world/>"},
        {"isometric", replaced("orientation=\"orthogonal\"", "orientation=\"isometric\"")},
        {"zero width", replaced("width=\"6\" height=\"4\" tilewidth", "width=\"0\" height=\"4\" tilewidth")},
        {"huge",
         replaced("width=\"6\" height=\"4\" tilewidth", "width=\"2000000\" height=\"2000000\" tilewidth")},
        {"short csv", replaced(groundCsv, "<data encoding=\"csv\">1,2,3</data>")},
        {"letters in csv", replaced(groundCsv, "<data encoding=\"csv\">1,x,3</data>")},
        {"bad base64", replaced(groundCsv, "<data encoding=\"base64\">@@@@</data>")},
        {"short base64",
         replaced(groundCsv, "<data encoding=\"base64\">" + base64(littleEndian({1, 2, 3})) + "</data>")},
        {"corrupt zlib", replaced(groundCsv, "<data encoding=\"base64\" compression=\"zlib\">" +
                                                 base64({0x78, 0x9c, 1, 2, 3, 4, 5, 6}) + "</data>")},
        {"gzip of the wrong size",
         replaced(groundCsv,
                  "<data encoding=\"base64\" compression=\"gzip\">" +
                      base64(deflateWith(littleEndian(std::vector<uint32_t>(kCols * kRows + 1, 1)), 31)) +
                      "</data>")},
        {"zstd", replaced(groundCsv, "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>")},
        {"chunked",
         replaced(groundCsv,
                  "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"1\" height=\"1\">1</chunk></data>")},
        {"groups nested too deeply", replaced("<objectgroup id=\"4\"", nested + "<objectgroup id=\"4\"")},
        {"missing external tile set",
         replaced("<tileset firstgid=\"101\" name=\"castle\"",
                  "<tileset firstgid=\"101\" source=\"gone.tsx\" name=\"castle\"")},
        {"tile-set margin beyond any image", replaced("spacing=\"2\" margin=\"1\"", "spacing=\"2\" margin=\"2147483647\""),
         "margin"},
        {"class properties nested too deeply", nestedProperties(65), "nested too deeply"},
        {"40 layers of 4096 x 4096 tiles", hugeLayers, "tiles"},
        {"object x beyond int", replaced("name=\"tower0\" type=\"place\" x=\"40\"", "name=\"tower0\" type=\"place\" x=\"3000000000\""),
         "tower0"},
        {"object height beyond int", replaced("width=\"80\" height=\"30\"", "width=\"80\" height=\"-1e300\""), "tower0"},
        {"group offset beyond a float",
         replaced("<objectgroup id=\"4\"", "<group offsetx=\"1e300\"><layer/></group><objectgroup id=\"4\"")},
        {"last layer broken", replaced("</map>", "<layer name=\"late\"><data encoding=\"csv\">1</data></layer></map>"),
         "late"},
    };
    // Each refusal leaves the info holding the map it had; the unmodified map parses, so each
    // failure below is caused by its change.
    TMXMapInfo info;
    // Reused for all cases and cleared before each, so a message left by an earlier case cannot
    // satisfy a later check.
    std::string error;
    ASSERT_TRUE(info.parse(good, dir / "x.tmx", &error)) << error;
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(info.parse(c.xml, dir / "x.tmx", &error)) << c.what;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
        // These four checks require parse to change info on success only. The "last layer broken"
        // row is the hardest: two layers and both object groups are read before the fault appears.
        // Since info is shared, a partial change would also show in the rows that follow.
        EXPECT_EQ(info.mapSize, engine::Size(kCols, kRows)) << c.what;
        EXPECT_EQ(info.layers.size(), 2u) << c.what;
        EXPECT_EQ(info.objectGroups.size(), 2u) << c.what;
        EXPECT_EQ(info.properties.at("level").asInt(), 7) << c.what;
        // The same text goes through the public factory too, which has to give null instead of a
        // half-built map.
        EXPECT_EQ(TMXTiledMap::createWithXML(c.xml, dir.path()), nullptr) << c.what;
    }
    // Nesting up to the limit is read whole.
    ASSERT_TRUE(info.parse(nestedProperties(64), dir / "x.tmx", &error)) << error;
    // Points into info.properties, so it stays valid as long as info is not parsed again.
    const Value* inner = &info.properties.at("p");
    // Counts the outermost "p", already found, as level 1; the loop adds one for each "p" inside
    // it. The walk ends at the innermost one, which holds no further "p". Depth 64 is accepted and
    // 65, in the table above, is refused, which fixes the limit from both sides.
    int depth = 1;
    while (inner->getType() == Value::Type::MAP && inner->asValueMap().count("p")) {
        inner = &inner->asValueMap().at("p");
        ++depth;
    }
    EXPECT_EQ(depth, 64);
}

// Numbers a tile set may declare do not break the tile layout.
TEST(TmxTilesetTest, TilesPerRowWithExtremeSpacingAndMargin) {
    engine::TMXTilesetInfo ts;
    ts.tileSize = engine::Size(16, 16);
    ts.imageSize = engine::Size(64, 32);
    // With spacing 2 and margin 1, tiles start at 1, 19 and 37; a fourth at 55 would end at 71,
    // past the 64-pixel image, so 3 fit. A huge margin leaves no room at all, while a huge spacing
    // still leaves the first tile. At 2147483647, adding the tile width of 16 would overflow a
    // 32-bit int.
    struct Case {
        int spacing, margin, perRow;
    } cases[] = {{0, 0, 4}, {2, 1, 3}, {0, 2147483647, 0}, {2147483647, 0, 1}, {2147483647, 2147483647, 0}};
    for (const Case& c : cases) {
        ts.spacing = c.spacing;
        ts.margin = c.margin;
        EXPECT_EQ(ts.tilesPerRow(), c.perRow) << c.spacing << " " << c.margin;
    }
}

// Checks that layers inside a group join the plain layer list and that the group's opacity,
// visibility and offset pass down to its content.
TEST_F(TmxTest, LayerGroupsAreFlattenedInFileOrder) {
    const std::string xml =
        R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <layer name="a" width="2" height="1"><data encoding="csv">1,0</data></layer>
 <group name="g" opacity="0.5" visible="0" offsetx="4" offsety="2">
  <layer name="b" width="2" height="1" opacity="0.5"><data encoding="csv">0,1</data></layer>
  <objectgroup name="inner"><object name="o" x="1" y="2" width="3" height="4"/></objectgroup>
 </group>
 <layer name="c" width="2" height="1"/>
</map>)";
    // The map has no tile set, which is no reason to refuse it: cells may still hold GIDs.
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getLayers().size(), 3u);
    EXPECT_EQ(map->getLayers()[0]->getLayerName(), "a");
    EXPECT_EQ(map->getLayers()[1]->getLayerName(), "b");
    EXPECT_EQ(map->getLayers()[2]->getLayerName(), "c");
    // Neither the group nor the object group inside it takes an index, so the third layer gets 2.
    EXPECT_EQ(map->getLayer("c")->getLocalZOrder(), 2);
    // Group and layer opacity multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(map->getLayer("b")->getOpacity(), 64); // 0.25 of 255
    // Layer "b" does not hide itself; the group's visible="0" does.
    EXPECT_FALSE(map->getLayer("b")->isVisible());
    EXPECT_EQ(map->getLayer("b")->getPosition(), Vec2(4, -2)); // file offsets are y down
    // Layer "c" has no data element and is read as a layer of empty cells.
    EXPECT_EQ(map->getLayer("c")->getNonEmptyTileCount(), 0u);
    ValueMap o = map->getObjectGroup("inner")->getObject("o");
    EXPECT_EQ(o.at("x").asInt(), 1 + 4);
    // The group offset is added while y still points down: top edge 2 + 2 = 4, then 8 - 4 - 4 = 0
    // for the lower edge. Adding it after the flip would give the wrong sign.
    EXPECT_EQ(o.at("y").asInt(), 8 - (2 + 2) - 4);
}

} // namespace
