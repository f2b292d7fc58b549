// QXAudioManager: background music and sound effects over the engine's audio engine. Turns
// short sound names into file paths, remembers the current and the previous track, and keeps
// the music and effect volumes in the save data ("music_value", "sound_value"). A volume of 0
// mutes by starting nothing. Singleton created on first use. Engine thread only.
#pragma once

#include <map>
#include <string>

class QXAudioManager {
public:
    // Background tracks (0 = none).
    enum EBackgroundMusic {
        kMusicNone = 0,
        kMusicMain = 1,
        kMusicWorldMap = 2,
        kMusicCamp = 3,
        kMusicBattle1 = 4,
        kMusicBattle2 = 5,
        kMusicBoss = 6,
    };

    static QXAudioManager* getInstance();
    // Test-only: drops the singleton.
    static void destroyInstance();
    // Routes Config's sound shortcuts here (called once at start-up).
    static void installHook();

    // The stored volume (which also becomes the kept one); 0.5 without changing the kept
    // volume when nothing is stored.
    float getMusicValue();
    float getSoundValue();
    void setMusicValue(float v);
    void setSoundValue(float v);

    void playBackgroundMusic(int track, bool loop);
    void playBackgroundMusic(const std::string& name, bool loop);
    void playLastBackgroundMusic(bool loop) { playBackgroundMusic(_lastTrack, loop); }
    void stopBackgroundMusic();
    // Pauses (true) or resumes (false); nothing while music is off.
    void puaseMusic(bool pause);
    int playingBackgroundMusic() const { return _currentTrack; }
    int lastBackgroundMusic() const { return _lastTrack; }

    // The engine's effect id, or -1 without playing while effects are off.
    int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void playBtnSound() { playEffect("button", false, 1.0f, 0.0f, 1.0f); }
    void playDisableBtnSound() { playEffect("button-disable", false, 1.0f, 0.0f, 1.0f); }

    std::string filenameOfBackgroundType(int track) const;
    void preloadBackgroundMusic() {}
    void preloadEffect() {}
    // "audio/" before a name without "/", ".ogg" after a path naming neither ogg nor mp3.
    std::string realPath(const std::string& name);

    float keptMusicVolume() const { return _musicVolume; }
    float keptSoundVolume() const { return _soundVolume; }

private:
    QXAudioManager();
    float storedValue(const char* key, float& kept);

    int _currentTrack = kMusicNone;
    int _lastTrack = kMusicNone;
    float _musicVolume = 1.0f;
    float _soundVolume = 1.0f;
    std::map<int, std::string> _tracks;
    std::map<std::string, std::string> _paths;
};
