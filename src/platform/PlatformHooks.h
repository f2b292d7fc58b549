// Narrow hooks through which the platform bridges reach game services that live in other
// subsystems: the audio manager's stored volumes and the leaderboard screen. Those subsystems
// fill them at start-up; until a hook is set its call does nothing (or answers null). Tests
// set doubles.
#pragma once

#include <functional>

namespace engine {
class Node;
}

struct PlatformHooks {
    // Sets and stores the music / sound-effect volume.
    std::function<void(float)> setMusicValue;
    std::function<void(float)> setSoundValue;
    // The leaderboard screen opened on a board type (1 friends, 2 world), autoreleased, or null.
    std::function<engine::Node*(int type)> createLeaderboardLayer;

    static PlatformHooks& get();
    // Test-only: every hook back to empty.
    static void resetForTests();
};
