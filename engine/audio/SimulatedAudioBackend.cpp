// Silent and recording audio backends.
#include "audio/SimulatedAudioBackend.h"

#include <sstream>

namespace engine {

// Stands in for real playback by keeping only a track name and two flags, and adds a variant that
// logs the calls it receives. The recording backend lets the silent one update the music state or
// decide whether an effect starts, then appends an AudioCall with the arguments and the outcome.
// Effect controls and volume changes have no state behind them and are only logged. Log entries
// follow call order, and a query can be logged too, so reading the state may lengthen the log.
bool SilentAudioBackend::playMusic(const std::string& name, const std::string& fullPath, bool) {
    // An empty path leaves name and flags alone, so a track started earlier still counts as
    // playing after a failed play.
    if (fullPath.empty()) return false;
    _music = name;
    _musicPlaying = true;
    _musicPaused = false;
    return true;
}

void SilentAudioBackend::stopMusic(bool releaseData) {
    _musicPlaying = false;
    _musicPaused = false;
    // Without releaseData the name stays, so currentMusic() still reports the stopped track.
    if (releaseData) _music.clear();
}

void SilentAudioBackend::pauseMusic() {
    // Paused is set only while a track plays, and stopMusic clears both flags, so paused always
    // implies playing.
    if (_musicPlaying) _musicPaused = true;
}

void SilentAudioBackend::resumeMusic() {
    // Resuming after a stop starts nothing, because _musicPlaying is already false.
    _musicPaused = false;
}

bool SilentAudioBackend::isMusicPlaying() const {
    return _musicPlaying && !_musicPaused;
}

std::string AudioCall::describe() const {
    std::ostringstream out;
    out << op;
    if (!name.empty()) out << ' ' << name;
    // Fields that do not apply are printed with their defaults, so stopping effect 3 reads
    // "stopEffect loop=0 release=0 pitch=1 pan=0 gain=1 volume=0 id=3 result=0"; the final 0 there
    // is no sign of failure. The full path is left out.
    out << " loop=" << loop << " release=" << releaseData << " pitch=" << pitch << " pan=" << pan
        << " gain=" << gain << " volume=" << volume << " id=" << id << " result=" << result;
    return out.str();
}

AudioCall& RecordingAudioBackend::record(const char* op) {
    _calls.emplace_back();
    _calls.back().op = op;
    // The reference points into the vector and is valid only until the next call is appended or
    // the log is cleared, so callers fill in their fields right away.
    return _calls.back();
}

bool RecordingAudioBackend::playMusic(const std::string& name, const std::string& fullPath, bool loop) {
    bool ok = SilentAudioBackend::playMusic(name, fullPath, loop);
    AudioCall& c = record("playMusic");
    c.name = name;
    c.fullPath = fullPath;
    c.loop = loop;
    c.result = ok;
    return ok;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    SilentAudioBackend::stopMusic(releaseData);
    record("stopMusic").releaseData = releaseData;
}

void RecordingAudioBackend::pauseMusic() {
    SilentAudioBackend::pauseMusic();
    record("pauseMusic");
}

void RecordingAudioBackend::resumeMusic() {
    SilentAudioBackend::resumeMusic();
    record("resumeMusic");
}

bool RecordingAudioBackend::isMusicPlaying() const {
    // A forced answer replaces only what is reported; the flags underneath keep following play,
    // pause and stop, and show again once the force is lifted.
    bool answer = _forced ? *_forced : SilentAudioBackend::isMusicPlaying();
    if (_recordQueries) {
        // Appended directly because record() is not const; _calls is mutable so that this const
        // query can log itself.
        _calls.emplace_back();
        _calls.back().op = "isMusicPlaying";
        _calls.back().result = answer;
    }
    return answer;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record("setMusicVolume").volume = volume;
}

void RecordingAudioBackend::preloadMusic(const std::string& name, const std::string& fullPath) {
    AudioCall& c = record("preloadMusic");
    c.name = name;
    c.fullPath = fullPath;
}

bool RecordingAudioBackend::playEffect(const EffectStart& start) {
    bool ok = SilentAudioBackend::playEffect(start);
    AudioCall& c = record("playEffect");
    c.name = start.name;
    c.fullPath = start.fullPath;
    c.loop = start.loop;
    c.pitch = start.pitch;
    c.pan = start.pan;
    c.gain = start.gain;
    // The volume field holds the loudness already multiplied by the engine: effects volume 0.5 and
    // gain 0.5 appear as gain=0.5 volume=0.25.
    c.volume = start.loudness;
    c.id = start.id;
    c.result = ok;
    return ok;
}

void RecordingAudioBackend::stopEffect(unsigned int id) {
    record("stopEffect").id = id;
}
void RecordingAudioBackend::pauseEffect(unsigned int id) {
    record("pauseEffect").id = id;
}
void RecordingAudioBackend::resumeEffect(unsigned int id) {
    record("resumeEffect").id = id;
}
void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}
void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}
void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}
void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& name, const std::string& fullPath) {
    AudioCall& c = record("preloadEffect");
    c.name = name;
    c.fullPath = fullPath;
}

void RecordingAudioBackend::unloadEffect(const std::string& name, const std::string& fullPath) {
    AudioCall& c = record("unloadEffect");
    c.name = name;
    c.fullPath = fullPath;
}

std::vector<std::string> RecordingAudioBackend::ops() const {
    std::vector<std::string> out;
    // One name is copied per logged call, repeats included, so positions match those in calls().
    out.reserve(_calls.size());
    for (const auto& c : _calls)
        out.push_back(c.op);
    return out;
}

} // namespace engine
