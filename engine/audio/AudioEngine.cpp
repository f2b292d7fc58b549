// AudioEngine: path resolution, volumes and effect ids over a replaceable backend.
#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/SdlMixerAudioBackend.h"
#include "audio/SimulatedAudioBackend.h"
#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {
// Turns caller-supplied names, volumes and effect settings into checked values and passes them to
// one replaceable backend that does the playing. Calls reach it through backend(), which installs
// a default when none is set, so even a volume change can be what opens the audio device. The two
// volumes and the last effect id live in the engine, so they outlast a change of backend. Effect
// ids are made here and handed down with the start request; the backend only reports whether the
// start worked.
AudioEngine* s_instance = nullptr;

float clampUnit(float v) {
    // std::clamp would return NaN unchanged, since both of its comparisons are false, so NaN is
    // mapped to silence first.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

std::unique_ptr<AudioBackend> createDefaultAudioBackend() {
    auto sdl = SdlMixerAudioBackend::open();
    if (sdl) return sdl;
    log(LogLevel::Info, "audio", "no audio device; sound is silent");
    return std::make_unique<SilentAudioBackend>();
}

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = std::move(backend);
    if (_backend) {
        _backend->setMusicVolume(_musicVolume);
        _backend->setEffectsVolume(_effectsVolume);
    }
}

AudioBackend* AudioEngine::getBackend() {
    return backend();
}

AudioBackend* AudioEngine::backend() {
    // Going through setBackend instead of assigning _backend gives the automatic choice the stored
    // volumes too.
    if (!_backend) setBackend(createDefaultAudioBackend());
    return _backend.get();
}

std::string AudioEngine::resolve(const std::string& path) {
    if (path.empty()) return "";
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
        log(LogLevel::Warning, "audio", "sound file not found: " + path);
        return "";
    }
    return full;
}

unsigned int AudioEngine::nextId() {
    ++_lastId;
    if (_lastId == 0) _lastId = 1; // wrapped: 0 means "did not start"
    return _lastId;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // An unresolved name is still passed on, with an empty full path. The SDL and silent backends
    // then return before touching their music state, so a track that is already playing carries
    // on.
    std::string full = resolve(path);
    backend()->playMusic(path, full, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend()->stopMusic(releaseData);
}
void AudioEngine::pauseBackgroundMusic() {
    backend()->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend()->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() {
    return backend()->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume);
    backend()->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    backend()->preloadMusic(path, resolve(path));
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    EffectStart start;
    start.name = path;
    start.fullPath = resolve(path);
    start.loop = loop;
    // Zero, negative and NaN pitches fall back to 1; no upper limit is applied.
    start.pitch = std::isnan(pitch) || pitch <= 0.0f ? 1.0f : pitch;
    start.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    start.gain = clampUnit(gain);
    // Effects volume 0.5 with gain 0.5 gives loudness 0.25. The gain also travels on its own, so a
    // backend can work out the loudness again when the effects volume changes.
    start.loudness = _effectsVolume * start.gain;
    // The id is used up even if the start fails: when id 4 is refused the caller gets 0, and the
    // next effect is 5.
    start.id = nextId();
    if (!backend()->playEffect(start)) return 0;
    return start.id;
}

void AudioEngine::stopEffect(unsigned int id) {
    if (id != 0) backend()->stopEffect(id);
}
void AudioEngine::pauseEffect(unsigned int id) {
    if (id != 0) backend()->pauseEffect(id);
}
void AudioEngine::resumeEffect(unsigned int id) {
    if (id != 0) backend()->resumeEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend()->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend()->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend()->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    backend()->setEffectsVolume(_effectsVolume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    backend()->preloadEffect(path, resolve(path));
}

void AudioEngine::unloadEffect(const std::string& path) {
    // The name is resolved just as in playEffect, because the SDL backend finds its cached chunk
    // by full path.
    backend()->unloadEffect(path, resolve(path));
}

} // namespace engine
