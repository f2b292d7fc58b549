// Narrow interfaces through which the save data and the configuration reach subsystems that
// are built on top of them: the achievement records, the story records and the audio manager.
// Those subsystems register their implementation at start-up; until one is registered, the
// calls do nothing. Tests register doubles to see what the foundation asks for.
#pragma once

#include <string>

// The calls GameData makes on the achievement records.
class AchievementRecordsHook {
  public:
    virtual ~AchievementRecordsHook() = default;
    // A hero was recruited (or its "unlock" column was written).
    virtual void addHeroRecord(int hero) = 0;
    // A hero level / skill level was written.
    virtual void addHeroLvRecord(int level) = 0;
    virtual void addHeroSlvRecord(int level) = 0;
    // Raises achievement `id` to `state` (0 reached, 1 reward taken).
    virtual void setAchieveState(int state, int id) = 0;
};

// The call the start-up makes on the story records: release the starting stories.
class StoryRecordsHook {
  public:
    virtual ~StoryRecordsHook() = default;
    virtual void storyDataInit() = 0;
};

// The sound shortcuts of Config.
class AudioShortcutsHook {
  public:
    virtual ~AudioShortcutsHook() = default;
    virtual void playBtnSound() = 0;
    virtual void playDisableBtnSound() = 0;
    virtual void playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) = 0;
    // Background track 1-6, looping or not.
    virtual void playBackgroundMusic(int track, bool loop) = 0;
};

// Process-wide registry of the hooks (not owned).
class FoundationHooks {
  public:
    static AchievementRecordsHook* achievements();
    static StoryRecordsHook* stories();
    static AudioShortcutsHook* audio();
    static void setAchievements(AchievementRecordsHook* hook);
    static void setStories(StoryRecordsHook* hook);
    static void setAudio(AudioShortcutsHook* hook);
};
