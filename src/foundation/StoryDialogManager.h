// StoryDialogManager: which scripted stories are due, how often each was played, and each
// story's resumable progress record (save table story_dialog), plus the story content lookup
// in "data/DialogText.plist". Story ids come from the place a story plays (battle, city, house,
// recruited hero, interface-tutorial step); -1 means no story. Engine thread only.
#pragma once

#include <string>

#include <json/json.h>

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

class StoryDialogManager {
public:
    static StoryDialogManager* getInstance();
    static StoryDialogManager* defaultManager() { return getInstance(); }
    // Test-only: drops the singleton (progress cache and content table).
    static void destroyInstance();
    // Makes the start-up's story release reach storyDataInit (called once at start-up).
    static void installHook();

    ~StoryDialogManager();

    static int getIdOfBattle(int map, int level);
    static int getIdOfCity(int city);
    static int getIdOfHouseWithCity(int city, int house);
    static int getIdOfGetHero(int hero) { return 200 + hero; }
    static int getIdOfTutorial(int step) { return step <= 4 ? 500 + step : 501 + step; }

    // The story's row (column name -> text); the default row is inserted first when missing.
    engine::Dictionary* getStoryDataById(int id);
    int havePlayed(int id);
    void storyPlayed(int id, int n);
    void setStoryCanPlay(int id, bool flag);
    void setStoryOfBattleCanPlay(int map, int level, bool flag) { setStoryCanPlay(getIdOfBattle(map, level), flag); }
    void setStoryOfCityCanPlay(int city, bool flag) { setStoryCanPlay(getIdOfCity(city), flag); }
    void setStoryOfCityHouseCanPlay(int n, bool flag) { setStoryCanPlay(401 + n, flag); }

    // Released, and never played or allowed to play again; never for -1.
    bool needToPlay(int id);
    bool needToPlayOfTutorial(int step) { return needToPlay(getIdOfTutorial(step)); }
    bool needToPlayOfBattle(int map, int level) { return needToPlay(getIdOfBattle(map, level)); }
    bool needToPlayOfCity(int city) { return needToPlay(getIdOfCity(city)); }
    bool needToPlayOfHouseWithCity(int city, int house) { return needToPlay(getIdOfHouseWithCity(city, house)); }

    // The content entry whose "id" equals id, or null.
    engine::Dictionary* getStoryInfoById(int id);
    // The cached progress record, which the caller may change in place.
    Json::Value& getExten(int id);
    // Writes the JSON text into the story's exten column (the cache is left as it is).
    void setExten(const std::string& text, int id);
    // Sets one column of the story's row (the one writer of the table).
    void updateData(int id, const std::string& column, const std::string& value);

    // Releases the tutorial stories 500-504, the first house story 401 and the city stories.
    static void storyDataInit();

private:
    StoryDialogManager() = default;

    Json::Value _exten{Json::objectValue};
    engine::Array* _content = nullptr;
};
