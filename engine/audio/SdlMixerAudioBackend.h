// Real sound through SDL2_mixer: the music stream plays the track, effects are chunks played on
// mixer channels (volume = effects volume x gain, pan as left/right levels; pitch is not
// supported by the mixer and is ignored). Decoded chunks are cached by full path until
// unloaded or the backend closes; preloading is left to the first play.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
  public:
    // Opens the SDL audio subsystem and a mixer device; null when no device can be opened.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* name() const override { return "sdl_mixer"; }

    bool playMusic(const std::string& name, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string&, const std::string&) override {}

    bool playEffect(const EffectStart& start) override;
    void stopEffect(unsigned int id) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string& name, const std::string& fullPath) override;

    // The mixer channel an effect id currently plays on, or -1 when it is no longer there.
    int channelOf(unsigned int id) const;

  private:
    SdlMixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& fullPath);
    int freeChannel();

    struct ChannelUse {
        unsigned int id = 0; // 0: the channel was never used
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<ChannelUse> _channels;
    std::unordered_map<unsigned int, int> _channelById;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    Mix_Music* _music = nullptr;
    std::string _musicPath;
};

} // namespace engine
