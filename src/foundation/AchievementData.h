// AchievementData: the states of the thirteen achievements (save table achievementTable) and
// the progress records they are reached from (JSON documents in record_table), plus the
// achievements' descriptions from "data/achievement_info.plist". The rules run as side effects
// of recruiting heroes, raising levels, receiving items and winning campaign battles. States
// only move up: -1 not reached, 0 reached, 1 reward taken. Engine thread only.
#pragma once

#include <string>

#include <json/json.h>

namespace engine {
class Dictionary;
}

class AchievementData {
public:
    enum AchievementState { kAchieveNotReached = -1, kAchieveReached = 0, kAchieveRewardTaken = 1 };

    static AchievementData* getInstance();
    // Test-only: drops the singleton (its record cache and table).
    static void destroyInstance();
    // Makes GameData report hero changes here (the start-up calls it once).
    static void installHook();

    virtual ~AchievementData();

    // The stored state; creates the row (id, -1) when missing.
    int getAchieveState(int id);
    // Raises the stored state to `state`; an equal or lower state changes nothing.
    void setAchieveState(AchievementState state, int id);
    // The id's entry of the description table, or null.
    engine::Dictionary* getAchieveInfo(int id);
    // The whole description table (one entry per achievement); never null.
    engine::Dictionary* getAchieveInfos() { return _info; }

    void addHeroRecord(int hero);
    void addHeroLvRecord(int level);
    void addHeroSlvRecord(int level);
    void addProRecord(int kind);
    // Adds a won battle to a difficulty record; reaches `achievement` when the list of
    // difficulty 2 holds battle 4.
    void addMapRecord(int difficulty, int battle, const std::string& recordTag, int achievement);
    void addJYGRecord(int difficulty, int battle) { addMapRecord(difficulty, battle, "jyg", 9); }
    void addYZLRecord(int difficulty, int battle) { addMapRecord(difficulty, battle, "yzl", 10); }
    // The last battle of map 10 won at difficulty 0, 1 or 2 reaches 6, 7 or 8.
    void addDifficultyRecord(int difficulty, int map);

private:
    AchievementData();
    // The cached record (read, or created with its default, on first use).
    Json::Value& loadRecord(const std::string& tag);
    void saveRecord(const std::string& tag);
    static Json::Value defaultRecord(const std::string& tag);
    void addLevelRecord(const char* tag, int level, int threshold, int achievement);
    void reach(int id) { setAchieveState(kAchieveReached, id); }
    bool allUnlocked(const int (&heroes)[3]);

    engine::Dictionary* _info = nullptr;
    Json::Value _records{Json::objectValue};
};
