// SDL2_mixer backend. Channel ownership is tracked here rather than through the mixer's
// finished-callback (which runs on the audio thread): an id is live only while the channel it
// started on still belongs to it and is playing. Channels are added on demand up to a cap.
#include "audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {

namespace {
// Plays one music track and many overlapping effects through SDL2_mixer. An effect start loads or
// reuses a chunk, finds an idle channel, sets its level and panning, plays it, and then records
// the owner in two tables: _channels by channel number and _channelById by effect id. Nothing is
// updated when a sound ends by itself, so later calls ask the mixer whether the channel still
// plays. Chunks and music belong to this object, and playback must be halted before they are
// freed.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int mixVolume(float v) {
    // Rounds to the nearest mixer step, with MIX_MAX_VOLUME being 128: 0.5 gives 64, and 0.3 gives
    // 38.4, so 38.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Info, "audio", std::string("SDL audio unavailable: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(LogLevel::Info, "audio", std::string("cannot open audio device: ") + Mix_GetError());
        // No backend object exists yet whose destructor could clean up, so the steps taken so far
        // are undone here in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // The mixer's channel count and the size of _channels must stay equal, because channel numbers
    // index the vector directly; freeChannel grows both together for the same reason.
    Mix_AllocateChannels(kInitialChannels);
    backend->_channels.resize(kInitialChannels);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops first because the mixer reads chunk and music memory while it plays. The
    // device and the subsystem close last, after the data has been freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::playMusic(const std::string& name, const std::string& fullPath, bool loop) {
    if (fullPath.empty()) return false;
    // Playing the loaded track again skips the load and restarts it, also after stopMusic(false),
    // which keeps the data.
    if (!_music || _musicPath != fullPath) {
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        _music = Mix_LoadMUS(fullPath.c_str());
        // An empty path goes with a null _music, so the next play tries to load again. The
        // previous track is already freed at this point and does not come back if the load fails.
        _musicPath = _music ? fullPath : "";
        if (!_music) {
            log(LogLevel::Warning, "audio", "cannot load music " + name + ": " + Mix_GetError());
            return false;
        }
    }
    // For music the count is the number of plays, so 1 means once. Mix_PlayChannel counts extra
    // repeats instead, which is why effects pass 0 for once; -1 is endless in both.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        log(LogLevel::Warning, "audio", "cannot play music " + name + ": " + Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && _music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
bool SdlMixerAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}
void SdlMixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    // Failed loads are not cached, so a later play tries the file again. The cache keeps
    // ownership, and callers must not free the chunk they get.
    if (chunk) _chunks.emplace(fullPath, chunk);
    return chunk;
}

int SdlMixerAudioBackend::freeChannel() {
    for (int c = 0; c < static_cast<int>(_channels.size()); ++c) {
        if (!Mix_Playing(c)) return c; // paused channels count as playing
    }
    int have = static_cast<int>(_channels.size());
    if (have >= kMaxChannels) return -1;
    // Doubling takes the count through 16, 32, 64, 128 and 256. The old size is also the number of
    // the first new channel, so it can be returned without another search.
    int want = std::min(kMaxChannels, have * 2);
    Mix_AllocateChannels(want);
    _channels.resize(want);
    return have;
}

bool SdlMixerAudioBackend::playEffect(const EffectStart& start) {
    if (start.fullPath.empty()) return false;
    Mix_Chunk* chunk = chunkFor(start.fullPath);
    if (!chunk) {
        log(LogLevel::Warning, "audio", "cannot load effect " + start.name + ": " + Mix_GetError());
        return false;
    }
    int channel = freeChannel();
    if (channel < 0) {
        log(LogLevel::Warning, "audio", "no free channel for effect " + start.name);
        return false;
    }
    Mix_Volume(channel, mixVolume(start.loudness));
    // Equal levels at centre; the far side fades out as the pan moves away from it.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - start.pan)));
    // A pan of 0.5 gives left 127.5, rounded to 128, and right 255; a pan of -1 gives left 255 and
    // right 0.
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + start.pan)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
        log(LogLevel::Warning, "audio", "cannot play effect " + start.name + ": " + Mix_GetError());
        return false;
    }
    ChannelUse& use = _channels[channel];
    // The channel's last effect may have ended by itself and left its id in the map. Without this
    // erase, stopping that old id would halt the new sound.
    if (use.id != 0) _channelById.erase(use.id);
    use.id = start.id;
    use.gain = start.gain;
    use.chunk = chunk;
    _channelById[start.id] = channel;
    return true;
}

int SdlMixerAudioBackend::channelOf(unsigned int id) const {
    auto it = _channelById.find(id);
    if (it == _channelById.end()) return -1;
    // A finished effect can still have a map entry, so the mixer has the final word. Paused
    // channels count as playing, which lets resumeEffect find them.
    if (!Mix_Playing(it->second)) return -1;
    return it->second;
}

void SdlMixerAudioBackend::stopEffect(unsigned int id) {
    int c = channelOf(id);
    if (c >= 0) Mix_HaltChannel(c);
    // Erased even when the effect has already ended, which clears the leftover entry. The channel
    // had to be looked up before this.
    _channelById.erase(id);
    if (c >= 0) _channels[c].id = 0;
}

void SdlMixerAudioBackend::pauseEffect(unsigned int id) {
    int c = channelOf(id);
    if (c >= 0) Mix_Pause(c);
}

void SdlMixerAudioBackend::resumeEffect(unsigned int id) {
    int c = channelOf(id);
    if (c >= 0) Mix_Resume(c);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    _channelById.clear();
    for (auto& use : _channels)
        use.id = 0;
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}
void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    for (int c = 0; c < static_cast<int>(_channels.size()); ++c) {
        // The stored gain is applied again: volume 0.5 with gain 0.5 gives 0.25, mixer level 32.
        // Idle channels can be skipped because playEffect sets the level at each start.
        if (_channels[c].id != 0 && Mix_Playing(c)) Mix_Volume(c, mixVolume(volume * _channels[c].gain));
    }
}

void SdlMixerAudioBackend::unloadEffect(const std::string&, const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it == _chunks.end()) return;
    for (int c = 0; c < static_cast<int>(_channels.size()); ++c) {
        // A slot keeps its chunk pointer after its sound ends or is stopped, so idle slots match
        // as well. They are all reset before the chunk is freed, so that none is left pointing at
        // released memory.
        if (_channels[c].chunk == it->second) {
            Mix_HaltChannel(c);
            if (_channels[c].id != 0) _channelById.erase(_channels[c].id);
            _channels[c] = ChannelUse{};
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

} // namespace engine
