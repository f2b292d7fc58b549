// CityChatManager: the chat lines that heroes and enemies walking in a city show, from
// "data/talks_hero.json" and "data/talks_enemy.json" (id -> array of lines).
#pragma once

#include <string>

#include <json/json.h>

class CityChatManager {
public:
    static CityChatManager* getInstnace();
    // Test-only: drops the singleton.
    static void destroyInstance();

    // The id's non-empty array of lines; a null value when the id has none (absent, empty or
    // not an array), so callers never divide by an empty array's size.
    const Json::Value& getValueWithHeroId(const std::string& id) const { return linesOf(_heroes, id); }
    const Json::Value& getValueWithEnemyId(const std::string& id) const { return linesOf(_enemies, id); }

private:
    CityChatManager();
    static const Json::Value& linesOf(const Json::Value& doc, const std::string& id);

    Json::Value _heroes;
    Json::Value _enemies;
};
