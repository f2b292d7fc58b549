// LevelRequest: which battle to load, as the battle layer reads it from the player's
// selection: the game mode (1 = city challenge), the chapter map and battle, the difficulty,
// whether the scripted tutorial runs, and the challenge's city and tag.
#pragma once

#include <string>

struct LevelRequest {
    static constexpr int kChallengeMode = 1;
    static constexpr int kBattlesPerMap = 5;
    static constexpr int kBossBattle = 4;

    int gameMode = 0;
    int mapTag = 0;
    int battleIndex = 0;
    int difficulty = 0;
    bool tutorial = false;
    int challengeCity = 0;
    int challengeTag = 0;

    bool isChallenge() const { return gameMode == kChallengeMode; }
    // Map tag x 5 + battle: the number of the campaign level file and its map.
    int levelIndex() const { return mapTag * kBattlesPerMap + battleIndex; }
    // Tag + city x 5: the number of the challenge file.
    int challengeIndex() const { return challengeTag + challengeCity * kBattlesPerMap; }
    // "levelData<n>.plist" ("levelData<n>_tutorial.plist" on a tutorial battle), read from the
    // writable path first and then under "data/levelData/"; in a challenge the packaged
    // "data/challengeData/challengeData<n>.plist".
    std::string levelFileName() const;
};
