// The interface between the audio engine and whatever produces sound.
//
// The AudioEngine owns ids, volumes and path resolution; a backend only plays what it is told.
// Three backends exist: SDL2_mixer (real sound), silent (no sound device: state is kept so
// callers see consistent answers) and recording (tests: every call is logged in order).
#pragma once

#include <string>

namespace engine {

// One effect start as the engine hands it to a backend.
struct EffectStart {
    unsigned int id = 0;  // engine-assigned, >= 1
    std::string name;     // as the caller gave it
    std::string fullPath; // resolved through the search paths; "" when no such file
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f; // -1 (left) .. 1 (right)
    float gain = 1.0f;
    float loudness = 1.0f; // effects volume x gain, 0..1
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Background music. `fullPath` is "" when the file could not be found.
    virtual bool playMusic(const std::string& name, const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadMusic(const std::string& name, const std::string& fullPath) = 0;

    // Effects, keyed by the engine's ids. A false return from playEffect means it did not start.
    virtual bool playEffect(const EffectStart& start) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // The effects volume changed: every effect still playing or paused gets volume x its gain.
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& name, const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& name, const std::string& fullPath) = 0;
};

} // namespace engine
