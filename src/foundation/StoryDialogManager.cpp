// StoryDialogManager: story ids, release and play state, progress records.
#include "foundation/StoryDialogManager.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/QXPlatformQueries.h"
#include "foundation/RecordRows.h"
#include "foundation/SqlLiteral.h"

using CU = CommonUtiles;

namespace {

// Made by the first getInstance. After destroyInstance the next call makes a new manager, which
// reads progress and content again.
StoryDialogManager* gInstance = nullptr;

struct StoryHookAdapter : StoryRecordsHook {
    void storyDataInit() override { StoryDialogManager::storyDataInit(); }
};

// Lives for the whole program, because installHook hands out its address.
StoryHookAdapter gAdapter;

}  // namespace

StoryDialogManager* StoryDialogManager::getInstance() {
    if (!gInstance) gInstance = new StoryDialogManager();
    return gInstance;
}

void StoryDialogManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void StoryDialogManager::installHook() { FoundationHooks::setStories(&gAdapter); }

StoryDialogManager::~StoryDialogManager() { ENGINE_SAFE_RELEASE_NULL(_content); }

// Map 2, level 3 gives 1013. Each map has five ids, so levels must stay within 0 to 4: map 0,
// level 5 would share 1005 with map 1, level 0. Map 10 is listed by hand: levels 0 and 3 have no
// story, and levels other than 2 and 4 share 1050.
int StoryDialogManager::getIdOfBattle(int map, int level) {
    if (map != 10) return 1000 + 5 * map + level;
    switch (level) {
        case 0:
        case 3: return -1;
        case 2: return 1051;
        case 4: return 1052;
        default: return 1050;
    }
}

int StoryDialogManager::getIdOfCity(int city) { return city >= 0 && city <= 2 ? city : -1; }

// House -1 gives 400 whatever the city. Otherwise each city has three ids, so city 1, house 2
// gives 406.
int StoryDialogManager::getIdOfHouseWithCity(int city, int house) {
    return house == -1 ? 400 : 401 + 3 * city + house;
}

// A new row starts unreleased and unplayed, with '{}' as progress so that getExten can parse it.
engine::Dictionary* StoryDialogManager::getStoryDataById(int id) {
    return recordrows::rowWithDefault(
        CU::formatString("select * from story_dialog where tag=%d", id),
        CU::formatString("insert into story_dialog (tag,play_count,need_to_play,exten) values (%d,0,0,'{}')", id));
}

int StoryDialogManager::havePlayed(int id) {
    engine::Dictionary* row = getStoryDataById(id);
    return row ? row->valueForKey("play_count")->intValue() : 0;
}

// Adds n to the stored count: with 2 plays on record, n = 1 writes 3.
void StoryDialogManager::storyPlayed(int id, int n) {
    updateData(id, "play_count", CU::formatString("%d", havePlayed(id) + n));
}

void StoryDialogManager::setStoryCanPlay(int id, bool flag) {
    getStoryDataById(id);
    updateData(id, "need_to_play", flag ? "1" : "0");
}

bool StoryDialogManager::needToPlay(int id) {
    // Leaves before getStoryDataById, which would insert a row for the id that means no story.
    if (id == -1) return false;
    engine::Dictionary* row = getStoryDataById(id);
    if (!row) return false;
    bool multiPlay = false;
    // A story without a content entry or without "mulPlay" is due only until its first play.
    if (engine::Dictionary* entry = getStoryInfoById(id))
        if (auto* flag = dynamic_cast<engine::String*>(entry->objectForKey("mulPlay"))) multiPlay = flag->boolValue();
    const bool released = row->valueForKey("need_to_play")->intValue() == 1;
    const bool fresh = row->valueForKey("play_count")->intValue() == 0;
    // storyPlayed raises play_count but leaves need_to_play alone, so a repeatable story stays due
    // until setStoryCanPlay clears the flag.
    return released && (fresh || multiPlay) && !QXPlatformQueries::sbVersion();
}

engine::Dictionary* StoryDialogManager::getStoryInfoById(int id) {
    // The table is read at the first lookup and kept by the retain until the destructor releases
    // it.
    if (!_content) {
        _content = CU::createArrayFromFile("data/DialogText.plist");
        _content->retain();
    }
    for (engine::Ref* obj : *_content) {
        auto* entry = dynamic_cast<engine::Dictionary*>(obj);
        if (!entry) continue;
        auto* storyId = dynamic_cast<engine::String*>(entry->objectForKey("id"));
        if (storyId && storyId->intValue() == id) return entry;
    }
    return nullptr;
}

Json::Value& StoryDialogManager::getExten(int id) {
    Json::Value& record = _exten[CU::formatString("%d", id)];
    // A missing key comes back as null and is filled from the row. An empty record is read again
    // on each call, so text stored by setExten shows up; once the record has content, the cache
    // wins over the row.
    if (record.isNull() || (record.isObject() && record.empty())) {
        engine::Dictionary* row = getStoryDataById(id);
        Json::Value parsed;
        if (row && Config::parse(row->valueForKey("exten")->getStdString(), parsed) && parsed.isObject()) {
            record = parsed;
        } else {
            // Unreadable text is logged and replaced by an empty object in the cache only; the row
            // keeps its text.
            if (row) engine::log(engine::LogLevel::Warning, "story", CU::formatString("unreadable progress of %d", id));
            record = Json::Value(Json::objectValue);
        }
    }
    return record;
}

void StoryDialogManager::setExten(const std::string& text, int id) { updateData(id, "exten", text); }

void StoryDialogManager::updateData(int id, const std::string& column, const std::string& value) {
    // A column name cannot be quoted like a value, so anything but a plain identifier is dropped
    // without a write.
    if (!isSqlIdentifier(column)) return;
    // An update changes nothing when the tag has no row, so the row is made sure of first.
    getStoryDataById(id);
    recordrows::exec(CU::formatString("update story_dialog set %s=%s where tag=%d", column.c_str(),
                                      sqlText(value).c_str(), id));
}

void StoryDialogManager::storyDataInit() {
    StoryDialogManager* manager = getInstance();
    // Only need_to_play is set, so a story already played does not become due again unless it is
    // repeatable.
    for (int id : {500, 501, 502, 503, 504, 401, 0, 1, 2}) manager->setStoryCanPlay(id, true);
}
