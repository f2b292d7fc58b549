// AchievementData: the achievement rules over the progress records.
#include "foundation/AchievementData.h"

#include <algorithm>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/RecordRows.h"
#include "foundation/SqlLiteral.h"

using CU = CommonUtiles;

namespace {

// Turns game events into lasting achievement states. An event that keeps history takes its JSON
// record from the cache through loadRecord, stops if it adds nothing new, otherwise changes the
// record, writes it back with saveRecord and then tests its condition. Conditions are therefore
// tested when something new is recorded, not on repeats. Hero events come from GameData through
// the adapter once installHook has run, and states are raised through setAchieveState.
AchievementData* gInstance = nullptr;

// Forwards GameData's calls to the singleton.
struct AchievementHookAdapter : AchievementRecordsHook {
    void addHeroRecord(int hero) override { AchievementData::getInstance()->addHeroRecord(hero); }
    void addHeroLvRecord(int level) override { AchievementData::getInstance()->addHeroLvRecord(level); }
    void addHeroSlvRecord(int level) override { AchievementData::getInstance()->addHeroSlvRecord(level); }
    void setAchieveState(int state, int id) override {
        AchievementData::getInstance()->setAchieveState(static_cast<AchievementData::AchievementState>(state), id);
    }
};

// Has static lifetime because the hook keeps its address. Its methods look the singleton up on
// every call, so the hook still works after destroyInstance: the next event builds a new instance
// that reads its records from the table again.
AchievementHookAdapter gAdapter;

bool listHolds(const Json::Value& list, int value) {
    if (!list.isArray()) return false;
    for (const Json::Value& v : list)
        if (jsonInt(v, -1) == value) return true;
    return false;
}

// The member as an array (made one when absent or of another kind).
Json::Value& listOf(Json::Value& doc, const std::string& key) {
    // The reference points into the document itself, so appending to the list changes the cached
    // record without copying it back.
    Json::Value& list = doc[key];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

}  // namespace

AchievementData* AchievementData::getInstance() {
    if (!gInstance) gInstance = new AchievementData();
    return gInstance;
}

void AchievementData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void AchievementData::installHook() { FoundationHooks::setAchievements(&gAdapter); }

AchievementData::AchievementData() {
    // A missing or unreadable file leaves an empty table, which keeps getAchieveInfos from
    // returning null. The retain is paired with the release in the destructor.
    _info = engine::Dictionary::createWithContentsOfFile("data/achievement_info.plist");
    if (!_info) _info = engine::Dictionary::create();
    _info->retain();
}

AchievementData::~AchievementData() { ENGINE_SAFE_RELEASE_NULL(_info); }

int AchievementData::getAchieveState(int id) {
    engine::Dictionary* row =
        recordrows::rowWithDefault(CU::formatString("select * from achievementTable where tag=%d", id),
                                   CU::formatString("insert into achievementTable (tag,get) values (%d,-1)", id));
    return row ? row->valueForKey("get")->intValue() : kAchieveNotReached;
}

void AchievementData::setAchieveState(AchievementState state, int id) {
    // Reaching an achievement again must not undo a taken reward: with 1 stored, reach asks for 0,
    // and 1 >= 0 returns before the update.
    if (getAchieveState(id) >= state) return;
    recordrows::exec(CU::formatString("update achievementTable set get=%d where tag=%d", static_cast<int>(state), id));
}

engine::Dictionary* AchievementData::getAchieveInfo(int id) {
    // An absent id and an entry that is not a dictionary both come out as null.
    return dynamic_cast<engine::Dictionary*>(_info->objectForKey(CU::formatString("%d", id)));
}

// The shape must match what the add methods index: one list for heroes, a level kept as text, five
// grade lists for "pro", and three difficulty lists for any other tag, such as "jyg" and "yzl".
Json::Value AchievementData::defaultRecord(const std::string& tag) {
    Json::Value doc(Json::objectValue);
    if (tag == "hero") {
        doc["heros"] = Json::Value(Json::arrayValue);
    } else if (tag == "hero_lv" || tag == "hero_slv") {
        doc["lv"] = "0";
    } else if (tag == "pro") {
        for (int g = 0; g <= 4; ++g) doc[CU::formatString("grade_%d", g)] = Json::Value(Json::arrayValue);
    } else {
        for (int d = 0; d <= 2; ++d) doc[CU::formatString("difficulty_%d", d)] = Json::Value(Json::arrayValue);
    }
    return doc;
}

// Callers get a reference into the cache and change it in place; the change reaches the table when
// they call saveRecord.
Json::Value& AchievementData::loadRecord(const std::string& tag) {
    if (_records.isMember(tag)) return _records[tag];
    const std::string select = "select * from record_table where tag=" + sqlText(tag);
    engine::Dictionary* row = recordrows::firstRow(select);
    if (!row) {
        recordrows::exec("insert into record_table (tag,info) values (" + sqlText(tag) + "," +
                         sqlText(Config::toString(defaultRecord(tag))) + ")");
        row = recordrows::firstRow(select);
    }
    Json::Value& record = _records[tag];
    // A document that parses but is not an object is refused too, because callers index it by
    // member name. The default replaces the cached copy here; the stored row keeps its old text
    // until the next saveRecord.
    if (!row || !Config::parse(row->valueForKey("info")->getStdString(), record) || !record.isObject()) {
        if (row) engine::log(engine::LogLevel::Warning, "achievement", "unreadable record replaced: " + tag);
        record = defaultRecord(tag);
    }
    return record;
}

// Call loadRecord for the tag first: it fills the cache entry written here and inserts the row
// that this update needs.
void AchievementData::saveRecord(const std::string& tag) {
    recordrows::exec("update record_table set info=" + sqlText(Config::toString(_records[tag])) +
                     " where tag=" + sqlText(tag));
}

bool AchievementData::allUnlocked(const int (&heroes)[3]) {
    GameData* data = GameData::getInstance();
    bool all = true;
    for (int hero : heroes) {
        engine::Dictionary* row = data->getHeroDataByTag(hero);
        // A hero without a data row counts as locked.
        if (!row || row->valueForKey("unlock")->intValue() != 1) all = false;
    }
    return all;
}

// GameData must already show the hero as unlocked when this runs, because a second call for the
// same hero returns before the two group checks.
void AchievementData::addHeroRecord(int hero) {
    Json::Value& list = listOf(loadRecord("hero"), "heros");
    if (listHolds(list, hero)) return;
    list.append(hero);
    saveRecord("hero");
    if (static_cast<ssize_t>(list.size()) == GameData::getInstance()->herosInfo()->count()) reach(3);
    static const int kFirst[3] = {4, 5, 14};
    static const int kSecond[3] = {16, 17, 18};
    if ((hero == 4 || hero == 5 || hero == 14) && allUnlocked(kFirst)) reach(0);
    if ((hero == 16 || hero == 17 || hero == 18) && allUnlocked(kSecond)) reach(1);
}

// The threshold itself is not enough: with threshold 99, a record of "98" and a new level of 100,
// "100" is stored and the achievement is reached, while level 99 would only be stored. A level
// equal to or below the record ends at the first check.
void AchievementData::addLevelRecord(const char* tag, int level, int threshold, int achievement) {
    Json::Value& record = loadRecord(tag);
    if (jsonInt(record["lv"], 0) >= level) return;
    record["lv"] = CU::formatString("%d", level);
    saveRecord(tag);
    if (level > threshold) reach(achievement);
}

void AchievementData::addHeroLvRecord(int level) { addLevelRecord("hero_lv", level, 99, 11); }

void AchievementData::addHeroSlvRecord(int level) { addLevelRecord("hero_slv", level, 9, 12); }

void AchievementData::addProRecord(int kind) {
    const int grade = GameData::getInstance()->getProGradeByTag(kind);
    // A kind the item table does not know has no grade list to go into.
    if (grade < 0 || grade > 4) return;
    Json::Value& list = listOf(loadRecord("pro"), CU::formatString("grade_%d", grade));
    if (listHolds(list, kind)) return;
    list.append(kind);
    saveRecord("pro");
    // The list grows by one distinct kind at a time, so its size equals 14 just when the
    // fourteenth kind is added; the same holds for 26 below.
    if (grade == 3 && list.size() == 14) reach(2);
    if (grade == 4) {
        if (list.size() == 26) reach(5);
        if (list.size() >= 5) reach(4);
    }
}

void AchievementData::addMapRecord(int difficulty, int battle, const std::string& recordTag, int achievement) {
    Json::Value& record = loadRecord(recordTag);
    Json::Value& list = listOf(record, CU::formatString("difficulty_%d", difficulty));
    if (listHolds(list, battle)) return;
    list.append(battle);
    saveRecord(recordTag);
    // The hardest list is searched after a new battle at any difficulty, so a repeated reach is
    // possible and changes nothing.
    const Json::Value& hardest = jsonMember(record, "difficulty_2");
    if (hardest.isArray())
        for (const Json::Value& entry : hardest)
            if (jsonInt(entry, -1) == 4) reach(achievement);
}

void AchievementData::addDifficultyRecord(int difficulty, int map) {
    if (map != 10 || difficulty < 0 || difficulty > 2) return;
    // Difficulty 2 gives achievement 8. The battle is not checked here, so the caller must call
    // this for the map's last battle alone.
    reach(6 + difficulty);
}
