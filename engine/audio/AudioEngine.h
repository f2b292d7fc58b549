// The engine's audio facility: one background-music track and any number of sound effects.
//
// Names are resolved through FileUtils (search paths, then the resource root); absolute paths
// are used as they are. A name that cannot be found is logged and ignored (effects get id 0).
// Volumes are 0..1, kept here and pushed to the backend at once, also while nothing plays.
// The backend is chosen on first use unless a test or host sets one: SDL2_mixer when an audio
// device opens, otherwise the silent backend. All calls belong on the engine thread.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace engine {

class AudioEngine {
  public:
    static AudioEngine* getInstance();
    // Test-only: closes the backend and forgets volumes and ids.
    static void destroyInstance();

    // Replaces the backend (null restores the automatic choice on next use). The current
    // volumes are applied to the new backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend();

    // Background music: one track at a time; a new play replaces the current one.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);
    void preloadBackgroundMusic(const std::string& path);

    // Effects. Returns an id >= 1, or 0 when the effect could not start (missing file, no free
    // channel, undecodable data). Loudness is effects volume x gain; pan -1..1.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    // 0 and unknown ids are ignored.
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

  private:
    AudioEngine() = default;
    ~AudioEngine() = default;
    AudioBackend* backend();
    static std::string resolve(const std::string& path);
    unsigned int nextId();

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _lastId = 0;
};

// SDL2_mixer when an audio device can be opened, otherwise the silent backend.
std::unique_ptr<AudioBackend> createDefaultAudioBackend();

} // namespace engine
