// The automatic backend choice and the SDL2_mixer backend on SDL's "dummy" audio driver
// (a real mixer with no sound card): falls back to silent when no device opens; plays a WAV
// written by the test as music and as effects on channels.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestTempDir.h"
#include "audio/AudioEngine.h"
#include "audio/SdlMixerAudioBackend.h"
#include "base/Log.h"
#include "files/FileUtils.h"

using namespace engine;

namespace {

// Plays a generated WAV file through the engine with a real SDL2_mixer backend, and checks which
// backend is chosen when no device opens. The helpers write the file low byte first, as WAV
// requires. The engine picks its backend when it is first created, from the process-wide
// SDL_AUDIODRIVER variable, so each test sets that variable before calling getInstance(). Tests
// that look at mixer channels first check the backend's name and then cast to the concrete type.
void put16(std::ofstream& o, uint16_t v) {
    o.put(char(v & 0xff)).put(char(v >> 8));
}
// Low half first: 22050 is 0x5622 and is written as the bytes 22 56 00 00.
void put32(std::ofstream& o, uint32_t v) {
    put16(o, uint16_t(v & 0xffff));
    put16(o, uint16_t(v >> 16));
}

// Mono 16-bit PCM tone of the given length.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // Five seconds give 110250 samples, or 220500 bytes of data at two bytes each.
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The size of everything after this field: 4 bytes for "WAVE", 24 for the format chunk with
    // its header, 8 for the data chunk's header, then the samples. For five seconds that is
    // 220536.
    put32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this number and the 36 above.
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, rate);
    // Bytes per second: one channel of two bytes per sample. It has to agree with the block size
    // and bit depth written next.
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, samples * 2);
    // A sine of about 175 Hz that peaks at 8000, well within 16 bits. The cast through int16_t
    // keeps the sign bits of negative samples intact.
    for (uint32_t i = 0; i < samples; ++i)
        put16(o, uint16_t(int16_t(8000 * std::sin(i * 0.05))));
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(_tmp.path().empty());
        _root = _tmp.path();
        std::filesystem::create_directories(_root + "/audio");
        // Five seconds is long enough for an effect played without looping to be still on its
        // channel when the test looks at it.
        writeWav(_root + "/audio/tone.wav", 5.0);
        // Exists and starts with the right tag, but has no chunks, so it resolves to a path and
        // then fails to load.
        std::ofstream(_root + "/audio/garbage.wav") << "RIFF but nothing else";
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(_root);
        // Only destroys the engine and does not create a new one, because creation is what picks
        // the backend and the test has yet to choose a driver.
        AudioEngine::destroyInstance();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
        // The variable belongs to the whole process, so it would otherwise carry over into later
        // tests.
        unsetenv("SDL_AUDIODRIVER");
        setLogSink({});
    }
    testsupport::TempDir _tmp{"sdl_audio"};
    std::string _root;
};

TEST_F(SdlAudioTest, FallsBackToSilentWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    AudioEngine* a = AudioEngine::getInstance();
    EXPECT_STREQ(a->getBackend()->name(), "silent");
    // Still consistent for callers.
    EXPECT_GE(a->playEffect("audio/tone.wav"), 1u);
    // The silent backend makes no sound but still keeps track of state, so game code sees the same
    // answers as with a device.
    a->playBackgroundMusic("audio/tone.wav");
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, DummyDevicePlaysMusicAndEffects) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine* a = AudioEngine::getInstance();
    // Must be an ASSERT: with the silent fallback in place, the static_cast below would treat the
    // object as a type it is not.
    ASSERT_STREQ(a->getBackend()->name(), "sdl_mixer");
    auto* sdl = static_cast<SdlMixerAudioBackend*>(a->getBackend());

    a->playBackgroundMusic("audio/tone.wav", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic(true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    unsigned int first = a->playEffect("audio/tone.wav", true, 1.0f, 0.5f, 0.5f);
    unsigned int second = a->playEffect("audio/tone.wav");
    ASSERT_GE(first, 1u);
    ASSERT_GE(second, 1u);
    EXPECT_NE(first, second);
    int c1 = sdl->channelOf(first);
    int c2 = sdl->channelOf(second);
    // channelOf gives -1 for an id without a channel, and channel 0 is a valid one, so the test is
    // for at least 0.
    ASSERT_GE(c1, 0);
    ASSERT_GE(c2, 0);
    EXPECT_NE(c1, c2);
    // Channel loudness is effects volume x gain, also when the volume changes during play.
    EXPECT_EQ(Mix_Volume(c1, -1), MIX_MAX_VOLUME / 2);
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    EXPECT_EQ(Mix_Volume(c2, -1), MIX_MAX_VOLUME);
    // Applies to channels already playing, and each keeps its own gain. With MIX_MAX_VOLUME at
    // 128, the first goes from 64 to 32 and the second from 128 to 64.
    a->setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(c1, -1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(Mix_Volume(c2, -1), MIX_MAX_VOLUME / 2);

    a->stopEffect(first);
    EXPECT_EQ(sdl->channelOf(first), -1);
    EXPECT_GE(sdl->channelOf(second), 0);
    a->stopAllEffects();
    EXPECT_EQ(sdl->channelOf(second), -1);

    // One file exists but cannot be decoded, the other does not exist; callers get the same 0 for
    // both.
    EXPECT_EQ(a->playEffect("audio/garbage.wav"), 0u);
    EXPECT_EQ(a->playEffect("audio/absent.wav"), 0u);
}

TEST_F(SdlAudioTest, ManyEffectsAtOnceGetChannelsOrIdZero) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine* a = AudioEngine::getInstance();
    ASSERT_STREQ(a->getBackend()->name(), "sdl_mixer");
    auto* sdl = static_cast<SdlMixerAudioBackend*>(a->getBackend());
    int noChannel = 0;
    // Counts refusals by their message text, so rewording that message in the backend breaks the
    // last check.
    setLogSink([&](LogLevel, const std::string&, const std::string& msg) {
        if (msg.find("no free channel") != std::string::npos) ++noChannel;
    });
    int started = 0;
    for (int i = 0; i < 300; ++i) {
        // Looping keeps each started effect on its channel, so none becomes free during the loop
        // and the limit is really reached.
        unsigned int id = a->playEffect("audio/tone.wav", true);
        if (id != 0) {
            ++started;
            EXPECT_GE(sdl->channelOf(id), 0);
        }
    }
    EXPECT_GT(started, 16);  // more channels than the initial set
    EXPECT_LT(started, 300); // but not without bound
    // Each request either starts or logs exactly one refusal, so the two counts add up to 300.
    EXPECT_EQ(noChannel, 300 - started);
}

} // namespace
