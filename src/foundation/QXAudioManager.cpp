// QXAudioManager: track bookkeeping, mute rules and stored volumes.
#include "foundation/QXAudioManager.h"

#include <cstdlib>

#include "audio/AudioEngine.h"
#include "foundation/CommonUtiles.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/QXPlatformQueries.h"

namespace {

// Plays music and effects through the audio engine, gated by two kept volumes: at 0 nothing new is
// started. A track number is looked up in _tracks and its path completed by realPath before it
// reaches the engine. The current and previous track are recorded even while muted, which lets
// setMusicValue start the right music when the volume leaves 0. Volumes are saved through
// GameData, and reading them back also refreshes the kept ones.
QXAudioManager* gInstance = nullptr;

// Looks the manager up on every call instead of holding a pointer, so it still works after
// destroyInstance, when the next sound creates a new manager.
struct AudioHookAdapter : AudioShortcutsHook {
    void playBtnSound() override { QXAudioManager::getInstance()->playBtnSound(); }
    void playDisableBtnSound() override { QXAudioManager::getInstance()->playDisableBtnSound(); }
    void playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override {
        QXAudioManager::getInstance()->playEffect(name, loop, pitch, pan, gain);
    }
    void playBackgroundMusic(int track, bool loop) override {
        QXAudioManager::getInstance()->playBackgroundMusic(track, loop);
    }
};

AudioHookAdapter gAdapter;

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

QXAudioManager* QXAudioManager::getInstance() {
    if (!gInstance) {
        gInstance = new QXAudioManager();
        // Where the platform reports music as disabled, both volumes go to 0 as soon as the
        // manager is created. Since the setters write to the save data, this replaces the stored
        // volumes too.
        if (QXPlatformQueries::supports("isMusicEnabled") && !QXPlatformQueries::callBool("isMusicEnabled", "")) {
            gInstance->setSoundValue(0.0f);
            gInstance->setMusicValue(0.0f);
        }
    }
    return gInstance;
}

void QXAudioManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void QXAudioManager::installHook() { FoundationHooks::setAudio(&gAdapter); }

QXAudioManager::QXAudioManager()
    : _tracks{{kMusicMain, "audio/music/main"},       {kMusicWorldMap, "audio/music/world-map"},
              {kMusicCamp, "audio/music/camp"},       {kMusicBattle1, "audio/music/battle1"},
              {kMusicBattle2, "audio/music/battle2"}, {kMusicBoss, "audio/music/boss-bgm"}} {}

float QXAudioManager::storedValue(const char* key, float& kept) {
    const std::string text = GameData::getInstance()->getValueForKey(key);
    if (text.empty()) return 0.5f;
    // Text that is not a number reads as 0, which mutes. Updating the kept volume here is what
    // makes a stored "0.00" count in later play calls.
    kept = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return kept;
}

float QXAudioManager::getMusicValue() { return storedValue("music_value", _musicVolume); }

float QXAudioManager::getSoundValue() { return storedValue("sound_value", _soundVolume); }

void QXAudioManager::setMusicValue(float v) {
    if (v == _musicVolume) return;
    audio()->setBackgroundMusicVolume(v);
    // setValueForKey takes the value first, then the key. Two decimals are saved: 0.456 is kept in
    // full but reads back as 0.46.
    GameData::getInstance()->setValueForKey(CommonUtiles::formatString("%.2f", v), "music_value");
    if (_musicVolume == 0.0f) {
        // Set before the call, because playBackgroundMusic starts nothing while the kept volume is
        // 0.
        _musicVolume = v;
        playBackgroundMusic(_currentTrack, true);
    }
    _musicVolume = v;
}

void QXAudioManager::setSoundValue(float v) {
    if (v == _soundVolume) return;
    audio()->setEffectsVolume(v);
    GameData::getInstance()->setValueForKey(CommonUtiles::formatString("%.2f", v), "sound_value");
    _soundVolume = v;
}

void QXAudioManager::playBackgroundMusic(int track, bool loop) {
    if (track == _currentTrack && audio()->isBackgroundMusicPlaying()) return;
    // Going from track 2 to 4 leaves last 2 and current 4; playLastBackgroundMusic then returns to
    // 2 and makes 4 the last.
    _lastTrack = _currentTrack;
    playBackgroundMusic(filenameOfBackgroundType(track), loop);
    _currentTrack = track;
}

void QXAudioManager::playBackgroundMusic(const std::string& name, bool loop) {
    // No track (an id outside the table) has nothing to play.
    if (_musicVolume == 0.0f || name.empty()) return;
    audio()->playBackgroundMusic(realPath(name), loop);
}

void QXAudioManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(false);
    _lastTrack = _currentTrack;
    // The stopped track has moved to _lastTrack, so playLastBackgroundMusic can start it again; a
    // second stop in a row leaves both at none.
    _currentTrack = kMusicNone;
}

void QXAudioManager::puaseMusic(bool pause) {
    if (_musicVolume == 0.0f) return;
    if (pause)
        audio()->pauseBackgroundMusic();
    else
        audio()->resumeBackgroundMusic();
}

int QXAudioManager::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (_soundVolume == 0.0f) return -1;
    return static_cast<int>(audio()->playEffect(realPath(name), loop, pitch, pan, gain));
}

void QXAudioManager::stopEffect(int id) {
    // -1 is what playEffect returns while muted, so callers can pass its result on without a test.
    if (id == -1) return;
    audio()->stopEffect(static_cast<unsigned int>(id));
}

std::string QXAudioManager::filenameOfBackgroundType(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? std::string() : it->second;
}

std::string QXAudioManager::realPath(const std::string& name) {
    auto cached = _paths.find(name);
    if (cached != _paths.end() && !cached->second.empty()) return cached->second;
    std::string path = name.find('/') == std::string::npos ? "audio/" + name : name;
    // "button" ends up as "audio/button.ogg", while "audio/music/main" already has a slash and
    // gets only the ending.
    if (path.find("ogg") == std::string::npos && path.find("mp3") == std::string::npos) path += ".ogg";
    _paths[name] = path;
    return path;
}
