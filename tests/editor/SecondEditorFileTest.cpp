// The second editor's file: its names, and jw::Configuration's readers that turn it into the
// battle's level-file keys, with their defaults for what the file lacks.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorDataFile.h"

namespace {

using editortest::EditorTest;

// Checks the number in the file name, then runs the readers on small property lists written by
// hand for zero-based scene and level numbers. The cases are about what is absent: no file, no
// key, or a list with too few items. A missing file or preset part gives null, waves the file does
// not name give an empty array, and a missing item gives a default text.
TEST(SecondEditorFileName, CountsScenesAndLevelsFromZero) {
    // The index is scene x 5 + level, so {2, 4} is 14. Level has to stay within 0 to 4: a level 5
    // of scene 0 would share index 5 with {1, 0}.
    const struct { int scene, level, index; } cases[] = {{0, 0, 0}, {1, 0, 5}, {0, 2, 2}, {2, 4, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(EditorDataFile::fileName(c.scene, c.level),
                  "Test2levelData" + std::to_string(c.index) + ".plist");
}

class SecondEditorReadersTest : public EditorTest {
  protected:
    void writeFile(int scene, int level, const std::string& body) {
        writeWritable(EditorDataFile::fileName(scene, level), "<plist><dict>" + body + "</dict></plist>");
    }
    // Items go in unescaped, so they must not hold markup characters. An empty list gives an empty
    // array, which serves below as a wave without enemies.
    static std::string texts(std::initializer_list<const char*> items) {
        std::string s = "<array>";
        for (const char* i : items)
            s += std::string("<string>") + i + "</string>";
        return s + "</array>";
    }
    // Nothing is checked here: the index has to be in range and the record a dictionary, so the
    // callers assert the count first.
    static std::string field(engine::Array* records, int i, const char* key) {
        return static_cast<engine::Dictionary*>(records->getObjectAtIndex(i))->valueForKey(key)->str();
    }
};

TEST_F(SecondEditorReadersTest, WithoutAFileEveryReaderGivesNull) {
    EXPECT_FALSE(jw::Configuration::EditorGetDataDictionary(0, 0));
    ASSERT_NE(jw::gameLevelDataDicitonary, nullptr) << "an empty dictionary is kept instead";
    EXPECT_EQ(jw::gameLevelDataDicitonary->count(), 0u);
    EXPECT_EQ(jw::Configuration::EditorGetDataMap(0, 0), nullptr);
    EXPECT_EQ(jw::Configuration::EditorGetDataTown(0, 0), nullptr);
    EXPECT_EQ(jw::Configuration::EditorGetDataBarrier(0, 0), nullptr);
    EXPECT_EQ(jw::Configuration::EditorGetDataSendMonster(0, 0), nullptr);
    // A file without "DataPreset" gives no preset lists, but a map and (no) waves.
    writeFile(0, 0, "<key>homeValueMoney</key>" + texts({"300", "700", "1.0", "1"}));
    EXPECT_TRUE(jw::Configuration::EditorGetDataDictionary(0, 0));
    engine::Dictionary* map = jw::Configuration::EditorGetDataMap(0, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->valueForKey("hp")->str(), "300");
    EXPECT_EQ(map->valueForKey("gold")->str(), "700");
    EXPECT_EQ(map->count(), 2u) << "the factors are not converted";
    EXPECT_EQ(jw::Configuration::EditorGetDataTown(0, 0), nullptr);
    ASSERT_NE(jw::Configuration::EditorGetDataSendMonster(0, 0), nullptr);
    // Without "wavedata" the answer is an empty array, unlike the preset readers, which give null
    // for their missing part.
    EXPECT_EQ(jw::Configuration::EditorGetDataSendMonster(0, 0)->count(), 0);
}

TEST_F(SecondEditorReadersTest, ShortListsReadTheirDefaults) {
    // The lists end at different places: one base value, a second tower with an id only, and three
    // waves with two times, one factor and two gold values, the second of them empty.
    writeFile(1, 2,
              "<key>homeValueMoney</key>" + texts({"300"}) +
                  "<key>DataPreset</key><dict><key>DataPresetTown</key><array>" +
                  texts({"3", "2", "tower1"}) + texts({"5"}) + "</array><key>DataPresetBarrier</key><array>" +
                  texts({"7", "400.000000", "320.5"}) +
                  "</array></dict>"
                  "<key>wavedata</key><dict><key>scene1level2</key><array>" +
                  texts({"3", "3", "5"}) + texts({"1"}) + texts({}) + "</array><key>timelag</key>" +
                  texts({"2", "4"}) + "<key>timeRaio</key>" + texts({"1.5"}) + "<key>moneylag</key>" +
                  texts({"2", ""}) + "</dict>");
    engine::Dictionary* map = jw::Configuration::EditorGetDataMap(1, 2);
    EXPECT_EQ(map->valueForKey("gold")->str(), "");
    engine::Array* towers = jw::Configuration::EditorGetDataTown(1, 2);
    ASSERT_EQ(towers->count(), 2);
    EXPECT_EQ(field(towers, 0, "id"), "3");
    EXPECT_EQ(field(towers, 0, "lv"), "2");
    EXPECT_EQ(field(towers, 0, "placename"), "tower1");
    EXPECT_EQ(field(towers, 1, "id"), "5");
    EXPECT_EQ(field(towers, 1, "placename"), "");
    engine::Array* barriers = jw::Configuration::EditorGetDataBarrier(1, 2);
    ASSERT_EQ(barriers->count(), 1);
    EXPECT_EQ(field(barriers, 0, "pos_x"), "400.000000");
    EXPECT_EQ(field(barriers, 0, "pos_y"), "320.5");
    engine::Array* waves = jw::Configuration::EditorGetDataSendMonster(1, 2);
    ASSERT_EQ(waves->count(), 3);
    // Wave 2 reaches the default in two ways: its scale is past the end of the list and its gold
    // is there but empty, and both become 1. Wave 3 has no time either and gets 10. No routes are
    // in the file, so all three read 0.
    const struct {
        const char *enemys, *duration, *scale, *gold, *ways;
    } expected[] = {{"3,3,5", "2", "1.5", "2", "0"}, {"1", "4", "1", "1", "0"}, {"", "10", "1", "1", "0"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field(waves, i, "enemys"), expected[i].enemys);
        EXPECT_EQ(field(waves, i, "duration"), expected[i].duration);
        EXPECT_EQ(field(waves, i, "scale"), expected[i].scale);
        EXPECT_EQ(field(waves, i, "goldscale"), expected[i].gold);
        EXPECT_EQ(field(waves, i, "wayindex"), expected[i].ways);
    }
    // Another level's waves are not this one's.
    writeFile(1, 3,
              "<key>wavedata</key><dict><key>scene1level2</key><array>" + texts({"1"}) + "</array></dict>");
    // The reader looks for a key made of its own numbers, so "scene1level2" in the file of level 3
    // is passed over and the array is empty, not null.
    EXPECT_EQ(jw::Configuration::EditorGetDataSendMonster(1, 3)->count(), 0);
}

} // namespace
