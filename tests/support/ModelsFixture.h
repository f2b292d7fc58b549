// Shared setup of the model and record tests: a fresh save in a temporary folder (from the
// save-data fixture) plus a small content pack of the test's own (tables, documents) under a
// temporary resource root, and clean singletons of the managers and records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "GameDataFixture.h"
#include "base/Value.h"
#include "files/FileUtils.h"
#include "foundation/AchievementData.h"
#include "foundation/CityChatManager.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/QXPlatformQueries.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"

namespace modelstest {

// A plist dictionary from (key, value) pairs.
inline engine::ValueMap dict(std::initializer_list<std::pair<std::string, engine::Value>> entries) {
    engine::ValueMap map;
    for (const auto& [k, v] : entries) map[k] = v;
    return map;
}

// A hero table entry.
inline engine::Value heroEntry(int tag, double attack, double attackspeed, double attackrange, double movespeed,
                               bool far = false, int maxlv = 100, int maxslv = 10) {
    return engine::Value(dict({{"tag", tag},
                               {"attack", attack},
                               {"attackspeed", attackspeed},
                               {"attackrange", attackrange},
                               {"movespeed", movespeed},
                               {"skillcd", std::string("12.7")},
                               {"maxlv", maxlv},
                               {"maxslv", maxslv},
                               {"farattack", std::string(far ? "1" : "0")}}));
}

// An item table entry with its stat dictionaries.
inline engine::Value proEntry(int tag, int type, int grade, int owner, engine::ValueMap base,
                              engine::ValueMap exten = {}, engine::ValueMap wuxing = {},
                              engine::ValueMap tower = {}, engine::ValueMap constant = {}) {
    return engine::Value(dict({{"tag", tag},
                               {"name", std::string("pro_") + std::to_string(tag)},
                               {"type", type},
                               {"grade", grade},
                               {"maxlv", 15},
                               {"owner", owner},
                               {"base", base},
                               {"exten", exten},
                               {"wuxing", wuxing},
                               {"tower", tower},
                               {"constant", constant}}));
}

class ModelsTest : public savetest::SaveDataTest {
protected:
    void SetUp() override {
        savetest::SaveDataTest::SetUp();
        pack = tmp.file("pack");
        std::filesystem::create_directories(pack + "/default/data");
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(pack);
        files->setSearchPaths({"default"});
        dropSingletons();
    }
    void TearDown() override {
        dropSingletons();
        savetest::SaveDataTest::TearDown();
    }
    static void dropSingletons() {
        AchievementData::destroyInstance();
        StoryDialogManager::destroyInstance();
        GatherManager::destroyInstance();
        CityChatManager::destroyInstance();
        TutorialManager::destroyInstance();
        QXAudioManager::destroyInstance();
        QXParticleManager::destroyInstance();
        QXPlatformQueries::resetForTests();
    }

    // Writes a file of the test's pack (path relative to the pack root).
    void writePackText(const std::string& name, const std::string& text) {
        const std::string path = pack + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writePackArray(const std::string& name, const engine::ValueVector& entries) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueVectorToFile(entries, pack + "/" + name));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writePackMap(const std::string& name, const engine::ValueMap& map) {
        std::filesystem::create_directories(std::filesystem::path(pack + "/" + name).parent_path());
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(map, pack + "/" + name));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // An owned item: a fresh slot of the kind at the enhance level with the given roll text.
    int makeItem(GameData* data, int kind, int plv, const std::string& rolls = "{}") {
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot, "ptype=" + std::to_string(kind) + ",plv=" + std::to_string(plv) + ",pgrade=0");
        data->setProExten(rolls, slot);
        return slot;
    }

    std::string pack;
};

}  // namespace modelstest
