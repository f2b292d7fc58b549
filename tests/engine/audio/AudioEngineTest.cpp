// AudioEngine over the recording backend: calls reach the backend in order with their
// arguments; volume, id and is-playing rules; missing files are ignored without a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TestTempDir.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "base/Log.h"
#include "files/FileUtils.h"

using namespace engine;

namespace {

// Puts a recording backend under the engine and compares the calls it receives with what the
// engine was asked to do. SetUp builds a temporary resource root with three small files, restarts
// the file and audio singletons, installs the recorder and empties its log. Tests then call the
// engine and read ops() for the order of calls or calls() for their arguments, by index. Queries
// such as is-playing are recorded too unless setRecordQueries(false) is set, which matters
// wherever calls are counted.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(_tmp.path().empty());
        _root = _tmp.path();
        std::filesystem::create_directories(_root + "/audio");
        // The files hold plain text, which is enough here: the tests need names that resolve to a
        // full path, not audio that decodes.
        for (const char* f : {"audio/bgm.ogg", "audio/hit.ogg", "audio/loop.mp3"}) {
            std::ofstream(_root + "/" + f) << "not really sound";
        }
        // Dropping the old instances keeps volumes, ids and the resource root of an earlier test
        // out of this one.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(_root);
        AudioEngine::destroyInstance();
        auto rec = std::make_unique<RecordingAudioBackend>();
        // Taken before the move below, which leaves rec empty.
        _rec = rec.get();
        AudioEngine::getInstance()->setBackend(std::move(rec));
        // Installing a backend sends it the current music and effects volumes. Clearing those two
        // calls makes the first call of each test index 0.
        _rec->clear();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
        setLogSink({});
    }
    AudioEngine* audio() { return AudioEngine::getInstance(); }

    testsupport::TempDir _tmp{"audio_test"};
    std::string _root;
    // Borrowed: the engine owns the backend. Do not use it after another backend is installed or
    // the engine is destroyed.
    RecordingAudioBackend* _rec = nullptr;
};

TEST_F(AudioEngineTest, CallsAreRecordedInOrderWithArguments) {
    auto* a = audio();
    a->setBackgroundMusicVolume(0.8f);
    a->playBackgroundMusic("audio/bgm.ogg", true);
    a->setEffectsVolume(0.5f);
    unsigned int hit = a->playEffect("audio/hit.ogg", false, 1.0f, -0.5f, 0.5f);
    unsigned int loop = a->playEffect("audio/loop.mp3", true);
    a->pauseEffect(hit);
    a->resumeEffect(hit);
    a->stopEffect(loop);
    a->pauseAllEffects();
    a->resumeAllEffects();
    a->stopAllEffects();
    a->stopBackgroundMusic(true);

    EXPECT_EQ(_rec->ops(), (std::vector<std::string>{"setMusicVolume", "playMusic", "setEffectsVolume",
                                                     "playEffect", "playEffect", "pauseEffect",
                                                     "resumeEffect", "stopEffect", "pauseAllEffects",
                                                     "resumeAllEffects", "stopAllEffects", "stopMusic"}));
    // Indexes follow the list above: 0 is setMusicVolume, 3 and 4 are the two playEffect calls,
    // and 11 is stopMusic.
    const auto& c = _rec->calls();
    EXPECT_FLOAT_EQ(c[0].volume, 0.8f);
    EXPECT_EQ(c[1].name, "audio/bgm.ogg");
    EXPECT_EQ(c[1].fullPath, _root + "/audio/bgm.ogg");
    EXPECT_TRUE(c[1].loop);
    EXPECT_EQ(c[3].name, "audio/hit.ogg");
    EXPECT_FALSE(c[3].loop);
    EXPECT_FLOAT_EQ(c[3].pan, -0.5f);
    EXPECT_FLOAT_EQ(c[3].gain, 0.5f);
    EXPECT_FLOAT_EQ(c[3].volume, 0.25f); // loudness = effects volume x gain
    EXPECT_EQ(c[3].id, hit);
    EXPECT_TRUE(c[4].loop);
    // No gain was passed for this effect, so it plays at the plain effects volume, 0.5.
    EXPECT_FLOAT_EQ(c[4].volume, 0.5f);
    EXPECT_EQ(c[4].id, loop);
    EXPECT_EQ(c[5].id, hit);
    EXPECT_EQ(c[6].id, hit);
    EXPECT_EQ(c[7].id, loop);
    EXPECT_TRUE(c[11].releaseData);

    // Id 0 means that nothing was started, so real ids begin at 1.
    EXPECT_GE(hit, 1u);
    EXPECT_GE(loop, 1u);
    EXPECT_NE(hit, loop);
}

// Walks the music through its states. Paused counts as not playing, and resume works after a pause
// but not after a stop.
TEST_F(AudioEngineTest, MusicIsPlayingFollowsPlayPauseResumeStop) {
    auto* a = audio();
    _rec->setRecordQueries(false);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("audio/bgm.ogg");
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic(); // nothing to resume after a stop
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    // A forced answer replaces the recorder's own state, here claiming that music plays although
    // it was stopped. Passing nullopt lifts it, and the real state, stopped, shows again.
    _rec->forceMusicPlaying(true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    _rec->forceMusicPlaying(std::nullopt);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, IsPlayingQueriesAreRecordedWithTheirAnswer) {
    // The forced answer contradicts the play call that follows, which shows that the engine passes
    // on the backend's answer instead of keeping its own.
    _rec->forceMusicPlaying(false);
    audio()->playBackgroundMusic("audio/bgm.ogg");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // One call for the play and one for the query, whose answer is stored in result.
    ASSERT_EQ(_rec->calls().size(), 2u);
    EXPECT_EQ(_rec->calls()[1].op, "isMusicPlaying");
    EXPECT_FALSE(_rec->calls()[1].result);
}

TEST_F(AudioEngineTest, VolumesClampAndApplyWhileNothingPlays) {
    struct Case {
        float in;
        float out;
    };
    // Covers a value within range, one below it (-1 becomes 0), one above it (7 becomes 1) and the
    // upper bound itself.
    for (Case k : {Case{0.3f, 0.3f}, Case{-1.0f, 0.0f}, Case{7.0f, 1.0f}, Case{1.0f, 1.0f}}) {
        // Cleared on each round so that the two setters are calls 0 and 1 again.
        _rec->clear();
        audio()->setBackgroundMusicVolume(k.in);
        audio()->setEffectsVolume(k.in);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), k.out) << k.in;
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), k.out) << k.in;
        ASSERT_EQ(_rec->calls().size(), 2u);
        // The backend gets the clamped value as well, not the raw input.
        EXPECT_FLOAT_EQ(_rec->calls()[0].volume, k.out);
        EXPECT_FLOAT_EQ(_rec->calls()[1].volume, k.out);
    }
}

// Volumes belong to the engine, not to the backend, so they survive a change of backend.
TEST_F(AudioEngineTest, NewBackendReceivesCurrentVolumes) {
    audio()->setBackgroundMusicVolume(0.25f);
    audio()->setEffectsVolume(0.75f);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* rec = next.get();
    audio()->setBackend(std::move(next));
    // Exactly these two calls, music first, are made during setBackend itself, before anything is
    // played.
    ASSERT_EQ(rec->ops(), (std::vector<std::string>{"setMusicVolume", "setEffectsVolume"}));
    EXPECT_FLOAT_EQ(rec->calls()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(rec->calls()[1].volume, 0.75f);
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedAndGiveIdZero) {
    std::vector<std::string> warnings;
    // Keeps warnings and anything more severe, so that informational messages cannot shift the
    // indexes checked below.
    setLogSink([&](LogLevel level, const std::string&, const std::string& msg) {
        if (level >= LogLevel::Warning) warnings.push_back(msg);
    });
    EXPECT_EQ(audio()->playEffect("audio/none.ogg"), 0u);
    audio()->playBackgroundMusic("audio/none.ogg", true);
    // Set before the query so that it is not recorded; the count of calls below covers play
    // requests only.
    _rec->setRecordQueries(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->playEffect(""), 0u);
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("audio/none.ogg"), std::string::npos);
    // Failed requests still reach the backend: the missing effect, the missing music and the empty
    // name make three. A file that cannot be found arrives with an empty full path and gets a
    // false result.
    ASSERT_EQ(_rec->calls().size(), 3u);
    EXPECT_EQ(_rec->calls()[0].fullPath, "");
    EXPECT_FALSE(_rec->calls()[0].result);

    // A missing track does not replace the one that plays.
    audio()->playBackgroundMusic("audio/bgm.ogg");
    audio()->playBackgroundMusic("audio/none.ogg");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ZeroIdsAreIgnoredAndIdsStayUnique) {
    // The engine drops id 0 itself, so nothing at all reaches the backend. That lets callers pass
    // on the result of a failed playEffect unchecked.
    audio()->stopEffect(0);
    audio()->pauseEffect(0);
    audio()->resumeEffect(0);
    EXPECT_TRUE(_rec->calls().empty());
    audio()->stopEffect(4711); // unknown: harmless
    std::vector<unsigned int> ids;
    // The same file is played five times and gets a different id each time: an id names one
    // playback, not a file.
    for (int i = 0; i < 5; ++i)
        ids.push_back(audio()->playEffect("audio/hit.ogg"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GE(ids[i], 1u);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
}

TEST_F(AudioEngineTest, PreloadIsAcceptedAndDoesNotPlay) {
    audio()->preloadEffect("audio/hit.ogg");
    audio()->preloadBackgroundMusic("audio/bgm.ogg");
    // Keeps the query out of the log, so that ops() below lists only the two preloads.
    _rec->setRecordQueries(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(_rec->ops(), (std::vector<std::string>{"preloadEffect", "preloadMusic"}));
}

} // namespace
