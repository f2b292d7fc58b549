// A clean save-data environment per test: a temporary writable folder, an in-memory key-value
// store, the staged content pack as resource root, fresh GameData and Config caches, and
// recording doubles for the achievement and story hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "base/Ref.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/BuildSettings.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"

namespace savetest {

struct RecordingAchievements : AchievementRecordsHook {
    std::vector<std::string> calls;
    void addHeroRecord(int hero) override { calls.push_back("hero " + std::to_string(hero)); }
    void addHeroLvRecord(int lv) override { calls.push_back("lv " + std::to_string(lv)); }
    void addHeroSlvRecord(int lv) override { calls.push_back("slv " + std::to_string(lv)); }
    void setAchieveState(int state, int id) override {
        calls.push_back("state " + std::to_string(state) + " " + std::to_string(id));
    }
};

struct RecordingStories : StoryRecordsHook {
    int inits = 0;
    void storyDataInit() override { ++inits; }
};

inline std::string stagedContent() {
    return QX_STAGED_CONTENT_DIR;
}
inline std::string stagedInitialDb() {
    return stagedContent() + "/default/data/userData.db";
}

// The environment itself, for fixtures that are not GoogleTest fixtures (the battle harness,
// benchmarks): set up by openEnvironment(), taken down by closeEnvironment() (also on
// destruction). SaveDataTest adds a scoped autorelease pool; the environment alone leaves
// autoreleases to the frame pool.
class SaveEnvironment {
  public:
    SaveEnvironment() = default;
    ~SaveEnvironment() { closeEnvironment(); }
    SaveEnvironment(const SaveEnvironment&) = delete;
    SaveEnvironment& operator=(const SaveEnvironment&) = delete;

    void openEnvironment() {
        engine::UserDefault::setInMemoryForTests(true);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(tmp.dir());
        files->setResourceRoot(stagedContent());
        files->setSearchPaths({"en", "zh", "default"});
        GameData::destroyInstance();
        Config::resetCachesForTests();
        FoundationHooks::setAchievements(&achievements);
        FoundationHooks::setStories(&stories);
        _open = true;
    }
    void closeEnvironment() {
        if (!_open) return;
        _open = false;
        GameData::destroyInstance();
        Config::resetCachesForTests();
        FoundationHooks::setAchievements(nullptr);
        FoundationHooks::setStories(nullptr);
        engine::FileUtils::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    std::string savePath() const { return tmp.file("userData.db"); }
    // Puts a plain copy of the initial database in place as the save file, marked as not yet
    // enciphered, and returns the GameData that opens it.
    GameData* openFreshSave() {
        writeBytes(savePath(), readBytes(stagedInitialDb()));
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
        return GameData::shareData();
    }
    // Rows of the save file read with the build's password, bypassing GameData.
    std::vector<std::vector<std::string>> saveRows(const std::string& sql) {
        const std::string copy = tmp.file("deciphered-copy.db");
        writeBytes(copy, ecb(readBytes(savePath()), saveDatabasePassword(), false));
        return queryPlain(copy, sql);
    }

    TempDir tmp;
    RecordingAchievements achievements;
    RecordingStories stories;

  private:
    bool _open = false;
};

class SaveDataTest : public ::testing::Test, protected SaveEnvironment {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        openEnvironment();
    }
    void TearDown() override { closeEnvironment(); }

    engine::AutoreleasePool pool;
};

} // namespace savetest
