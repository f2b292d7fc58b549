// Backends that make no sound: the silent one (no audio device) and the recording one (tests).
//
// Both keep the music state so callers get consistent answers: is-playing is true after a
// play of a file that exists until stop or pause, and true again after resume. Effects start
// when their file exists and are otherwise not tracked (nothing is audible to finish them).
// The recording backend additionally logs every call with its arguments, in order, and lets a
// test force the is-playing answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }

    bool playMusic(const std::string& name, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float) override {}
    void preloadMusic(const std::string&, const std::string&) override {}

    bool playEffect(const EffectStart& start) override { return !start.fullPath.empty(); }
    void stopEffect(unsigned int) override {}
    void pauseEffect(unsigned int) override {}
    void resumeEffect(unsigned int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string&, const std::string&) override {}

    const std::string& currentMusic() const { return _music; }

  protected:
    std::string _music; // name of the loaded track, "" when none
    bool _musicPlaying = false;
    bool _musicPaused = false;
};

// One call as the recording backend saw it. Fields that do not apply keep their defaults.
struct AudioCall {
    std::string op; // playMusic stopMusic pauseMusic resumeMusic isMusicPlaying setMusicVolume
                    // preloadMusic playEffect stopEffect pauseEffect resumeEffect stopAllEffects
                    // pauseAllEffects resumeAllEffects setEffectsVolume preloadEffect unloadEffect
    std::string name;
    std::string fullPath;
    bool loop = false;
    bool releaseData = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f; // volume sets; loudness of an effect start
    unsigned int id = 0;
    bool result = false; // play: started; isMusicPlaying: the answer given

    // One line such as "playEffect audio/hit.ogg loop=0 pitch=1 pan=0 gain=0.5 volume=0.25 id=3 result=1".
    std::string describe() const;
};

class RecordingAudioBackend : public SilentAudioBackend {
  public:
    const char* name() const override { return "recording"; }

    bool playMusic(const std::string& name, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& name, const std::string& fullPath) override;

    bool playEffect(const EffectStart& start) override;
    void stopEffect(unsigned int id) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& name, const std::string& fullPath) override;
    void unloadEffect(const std::string& name, const std::string& fullPath) override;

    // Forces the is-playing answer until cleared with std::nullopt.
    void forceMusicPlaying(std::optional<bool> playing) { _forced = playing; }
    // Whether isMusicPlaying queries are logged (on by default).
    void setRecordQueries(bool record) { _recordQueries = record; }

    const std::vector<AudioCall>& calls() const { return _calls; }
    // The op names in order, for compact comparisons.
    std::vector<std::string> ops() const;
    void clear() { _calls.clear(); }

  private:
    AudioCall& record(const char* op);
    mutable std::vector<AudioCall> _calls;
    std::optional<bool> _forced;
    bool _recordQueries = true;
};

} // namespace engine
