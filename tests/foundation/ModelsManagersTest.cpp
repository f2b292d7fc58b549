// Assets, audio and particle managers: search-root order per language, sheet groups loaded
// twice and unloaded once, volume and mute rules over the recording audio backend, sound paths,
// and the particle definition cache.
#include <gtest/gtest.h>

#include <memory>

#include "ModelsFixture.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "files/UserDefault.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Device.h"

namespace {

using modelstest::dict;

// ---- language and search roots ----

class AssetsManagerTest : public modelstest::ModelsTest {
protected:
    // The engine singletons outlive a single test, so the search paths are emptied and the manager
    // is reset here. Without this a test would see roots or sheet groups left by the one before
    // it.
    void SetUp() override {
        ModelsTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({});
        QXAssetsManager::resetForTests();
    }
    // The device language and both caches are process-wide. Frames or textures left loaded would
    // make the null checks in GroupLoadedTwiceSurvivesOneUnload fail for a later test. The base
    // TearDown comes last, as the base SetUp comes first.
    void TearDown() override {
        engine::Device::setCurrentLanguageCode("en");
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        QXAssetsManager::resetForTests();
        ModelsTest::TearDown();
    }
    // A one-frame sheet "image/<name>.plist" with its texture beside it.
    void writeSheet(const std::string& name, const std::string& frame) {
        std::filesystem::create_directories(pack + "/default/image");
        // Four bytes per pixel, 8 * 8 * 4 = 256 in all, each 255: a plain opaque white picture.
        std::vector<unsigned char> px(8 * 8 * 4, 255);
        engine::Image image;
        // A failed ASSERT in a helper returns from the helper, not from the test that called it,
        // so the caller would go on without the sheet.
        ASSERT_TRUE(image.initWithRawData(px.data(), 8, 8));
        ASSERT_TRUE(image.saveToFile(pack + "/default/image/" + name + ".png"));
        // The frame covers the whole 8 by 8 texture with no trimming and no rotation, so the
        // offset is zero and the source size equals the frame size.
        engine::ValueMap frameInfo = dict({{"frame", std::string("{{0,0},{8,8}}")},
                                           {"offset", std::string("{0,0}")},
                                           {"rotated", false},
                                           {"sourceColorRect", std::string("{{0,0},{8,8}}")},
                                           {"sourceSize", std::string("{8,8}")}});
        // The texture is named without a folder because the picture lies in the same folder as the
        // plist. The frame name is the key under "frames", and it is what getSpriteFrameByName
        // looks up later.
        writePackMap("default/image/" + name + ".plist",
                     dict({{"frames", engine::Value(dict({{frame, engine::Value(frameInfo)}}))},
                           {"metadata", engine::Value(dict({{"format", 2},
                                                            {"textureFileName", name + ".png"},
                                                            {"size", std::string("{8,8}")}}))}}));
    }
};

TEST_F(AssetsManagerTest, LanguageFromChoiceOrDevice) {
    // A selected value of 0 leaves the choice to the device. "zh" splits into 1 or 2 by the
    // isZhHans answer, and "fr", which has no language of its own here, falls back to 3 like "en".
    // In the last row the stored choice 6 wins over a "zh" device.
    const struct {
        int selected;
        const char* device;
        bool zhHans;
        int expected;
    } cases[] = {{0, "zh", true, 1}, {0, "zh", false, 2}, {0, "en", false, 3}, {0, "ja", false, 4},
                 {0, "th", false, 5}, {0, "ko", false, 6}, {0, "fr", false, 3}, {6, "zh", true, 6}};
    for (const auto& c : cases) {
        QXAssetsManager::setLanguageType(c.selected);
        engine::Device::setCurrentLanguageCode(c.device);
        // The lambda is kept by the platform queries beyond this statement, so it captures a copy
        // of the flag and not a reference to the loop variable.
        const bool hans = c.zhHans;
        QXPlatformQueries::get().isZhHans = [hans] { return hans; };
        EXPECT_EQ(QXAssetsManager::getCurrentLanguage(), c.expected) << c.device << " " << c.selected;
    }
    // The last row chose 6, so 6 is what remains stored. The default of -1 tells a missing key
    // apart from a stored 0.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("vn_language_key", -1), 6);
    EXPECT_EQ(QXAssetsManager::getSelectedLanguage(), 6);
    const auto& active = QXAssetsManager::getActiveLanguageMap();
    // Ids 1 to 6 are the languages that can be active. Ids 7 and 8 are present in the map but
    // switched off; at() would throw if they were absent.
    for (int id = 1; id <= 6; ++id) EXPECT_TRUE(active.at(id)) << id;
    EXPECT_FALSE(active.at(7));
    EXPECT_FALSE(active.at(8));
}

TEST_F(AssetsManagerTest, SearchRootOrderPerLanguage) {
    using Paths = std::vector<std::string>;
    // These roots follow in this order for each row, after whatever the row puts in front. "en"
    // and "zh" stay in the list even when "zh" is already first, so the first row expects zh, en,
    // zh, default and so on.
    const Paths shared = {"en", "zh", "default", "default/particle", "default/map", "default/shader"};
    // Choice 9 gets no language folder even on a "ja" device: an unknown choice does not fall back
    // to the device. The last row turns on the sb flag and expects sb_version, ja, en, zh, default
    // and the rest.
    const struct {
        int selected;
        const char* device;
        bool zhHans;
        bool sb;
        const char* first;  // "" when no language folder comes first
    } cases[] = {{0, "zh", true, false, "zh"}, {0, "zh", false, false, "zh-Hant"}, {0, "fr", false, false, ""},
                 {0, "en", false, false, ""},  {6, "en", false, false, "ko"},     {9, "ja", false, false, ""},
                 {4, "en", false, true, "ja"}};
    for (const auto& c : cases) {
        // The manager is not reset between rows, only the paths are emptied. The expected lists
        // therefore hold only if each initialize() adds its roots again.
        engine::FileUtils::getInstance()->setSearchPaths({});
        QXAssetsManager::setLanguageType(c.selected);
        engine::Device::setCurrentLanguageCode(c.device);
        const bool hans = c.zhHans, sb = c.sb;
        QXPlatformQueries::get().isZhHans = [hans] { return hans; };
        QXPlatformQueries::get().isSBVersion = [sb] { return sb; };
        QXAssetsManager::initialize();
        Paths expected;
        // The variant folder goes before the language folder, so a file in it hides one of the
        // same name in any other root.
        if (c.sb) expected.push_back("sb_version");
        if (*c.first) expected.push_back(c.first);
        expected.insert(expected.end(), shared.begin(), shared.end());
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected) << c.device << " " << c.selected;
        // A new choice waits for the next start.
        QXAssetsManager::setLanguageType(kLanguageKo);
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);
    }
}

TEST_F(AssetsManagerTest, GroupTableNamesEverySheet) {
    QXAssetsManager::initialize();
    // This is an ASSERT because the at() calls below throw on a missing group.
    ASSERT_EQ(QXAssetsManager::s_assetsMap.size(), 32u);
    EXPECT_EQ(QXAssetsManager::s_assetsMap.at(0),
              (std::vector<std::string>{"image/pb_images-0.plist", "image/pb_images-1.plist"}));
    EXPECT_EQ(QXAssetsManager::s_assetsMap.at(11),
              (std::vector<std::string>{"image/shop_images.plist", "image/shop_images-1.plist"}));
    EXPECT_EQ(QXAssetsManager::s_assetsMap.at(31), std::vector<std::string>{"image/language_images.plist"});
    // Three groups are compared by name above; the others are only required to list at least one
    // sheet.
    for (const auto& [group, sheets] : QXAssetsManager::s_assetsMap) EXPECT_FALSE(sheets.empty()) << group;
}

TEST_F(AssetsManagerTest, GroupLoadedTwiceSurvivesOneUnload) {
    // Both sheets have to be on disk before initialize(), which already loads group 0 from them.
    writeSheet("alert_images", "alertBg.png");
    writeSheet("pb_images-0", "finger0.png");
    QXAssetsManager::initialize();  // loads group 0; pb_images-1 is missing and skipped
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(frames->getSpriteFrameByName("finger0.png"), nullptr);
    QXAssetsManager::loadAssets(1);
    QXAssetsManager::loadAssets(1);
    EXPECT_EQ(frames->getLoadCount("image/alert_images.plist"), 2);
    // The texture cache is keyed by the full path of the picture, while the load count above is
    // keyed by the sheet name relative to the search root.
    const std::string texture = pack + "/default/image/alert_images.png";
    // The count goes from 2 to 1, so frame and texture both stay. The second unload below brings
    // it to 0 and drops both.
    QXAssetsManager::unloadAssets(1);
    EXPECT_NE(frames->getSpriteFrameByName("alertBg.png"), nullptr);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(texture), nullptr);
    QXAssetsManager::unloadAssets(1);
    EXPECT_EQ(frames->getSpriteFrameByName("alertBg.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(texture), nullptr);
    // A group never loaded, an empty name and a missing sheet change nothing.
    QXAssetsManager::unloadAssets(19);
    QXAssetsManager::unloadAssetsFromPlist("");
    QXAssetsManager::unloadAssetsFromPlist("image/nothing.plist");
    // The sheet of group 0 was loaded once by initialize() and must not lose its count to the
    // three empty unloads.
    EXPECT_NE(frames->getSpriteFrameByName("finger0.png"), nullptr);
}

// ---- audio ----

class AudioManagerTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // The files hold text, not sound. The tests look at names and recorded calls, so it is
        // enough that the paths exist.
        for (const char* f : {"default/audio/button.ogg", "default/audio/buy.ogg", "default/audio/music/world-map.ogg",
                              "default/audio/music/battle1.ogg"})
            writePackText(f, "placeholder");
        // Any engine left from earlier is dropped first, so the recorder goes into a new one
        // before a sound call can reach another backend.
        engine::AudioEngine::destroyInstance();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before the move. The engine owns the recorder from setBackend()
        // on, and rec is valid until the engine is destroyed.
        rec = backend.get();
        // With queries left out, the list holds commands, which lets a test read ops().back() as
        // the last action.
        rec->setRecordQueries(false);
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        // The save is opened before a test asks for the audio manager, because the volumes are
        // stored in it.
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
    }
    // This also frees the recorder, so rec must not be used afterwards.
    void TearDown() override {
        engine::AudioEngine::destroyInstance();
        ModelsTest::TearDown();
    }
    // The result is a copy in call order. It does not grow with later calls, so a test has to ask
    // again after each new action.
    std::vector<engine::AudioCall> callsOf(const std::string& op) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : rec->calls())
            if (c.op == op) out.push_back(c);
        return out;
    }
    engine::RecordingAudioBackend* rec = nullptr;
    GameData* data = nullptr;
};

TEST_F(AudioManagerTest, EmptyStoredVolumeReadsHalfAndKeepsTheVolume) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    data->setValueForKey("", "music_value");
    // The empty text reads as 0.5, but that value is not taken over: the kept volume remains 1.0.
    // A readable text behaves otherwise, as "0.25" below becomes the kept sound volume too.
    EXPECT_FLOAT_EQ(audio->getMusicValue(), 0.5f);
    EXPECT_FLOAT_EQ(audio->keptMusicVolume(), 1.0f);
    audio->setMusicValue(0.3f);
    // Volumes are saved as text with two decimals, so 0.3 becomes "0.30".
    EXPECT_EQ(data->getValueForKey("music_value"), "0.30");
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
    data->setValueForKey("0.25", "sound_value");
    EXPECT_FLOAT_EQ(audio->getSoundValue(), 0.25f);
    EXPECT_FLOAT_EQ(audio->keptSoundVolume(), 0.25f);
    audio->setSoundValue(0.6f);
    EXPECT_EQ(data->getValueForKey("sound_value"), "0.60");
    // Setting the kept value again writes nothing.
    data->setValueForKey("x", "sound_value");
    // The planted "x" would turn into "0.60" if the setter wrote again. It compares with the kept
    // 0.6, not with the stored text.
    audio->setSoundValue(0.6f);
    EXPECT_EQ(data->getValueForKey("sound_value"), "x");
}

TEST_F(AudioManagerTest, MutedMusicIsRememberedAndStartsWhenRaised) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    // Volume zero counts as muted: the track becomes current, but no command goes to the backend,
    // and pausing is skipped as well.
    audio->setMusicValue(0.0f);
    audio->playBackgroundMusic(QXAudioManager::kMusicWorldMap, true);
    EXPECT_EQ(audio->playingBackgroundMusic(), 2);
    EXPECT_TRUE(callsOf("playMusic").empty());
    audio->puaseMusic(true);
    EXPECT_TRUE(callsOf("pauseMusic").empty());
    // Leaving zero starts the remembered track with the loop flag it was asked for.
    audio->setMusicValue(0.5f);
    const auto plays = callsOf("playMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "audio/music/world-map.ogg");
    EXPECT_TRUE(plays[0].loop);
    audio->puaseMusic(true);
    audio->puaseMusic(false);
    EXPECT_EQ(rec->ops().back(), "resumeMusic");
    // One pause in total: the call made while muted left no trace, and the one after the volume
    // was raised went through.
    EXPECT_EQ(callsOf("pauseMusic").size(), 1u);
}

TEST_F(AudioManagerTest, CurrentAndLastTracks) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    audio->playBackgroundMusic(QXAudioManager::kMusicWorldMap, true);
    audio->playBackgroundMusic(QXAudioManager::kMusicBattle1, true);
    // Track 2 became the last one when track 4 took its place.
    EXPECT_EQ(audio->lastBackgroundMusic(), 2);
    // The recorder is told what to answer when asked whether music plays. While it says yes,
    // asking for the current track again is ignored, and the last track stays 2.
    rec->forceMusicPlaying(true);
    audio->playBackgroundMusic(QXAudioManager::kMusicBattle1, true);  // already playing
    EXPECT_EQ(callsOf("playMusic").size(), 2u);
    EXPECT_EQ(audio->lastBackgroundMusic(), 2);
    // With the same track ended, the request starts it afresh. The outgoing current track, 4, then
    // becomes the last one as well.
    rec->forceMusicPlaying(false);  // the track has ended
    audio->playBackgroundMusic(QXAudioManager::kMusicBattle1, true);
    EXPECT_EQ(callsOf("playMusic").size(), 3u);
    EXPECT_EQ(audio->lastBackgroundMusic(), 4);
    // An empty optional lifts the forced answer, so the recorder is back to its own state for the
    // stop.
    rec->forceMusicPlaying(std::nullopt);
    audio->stopBackgroundMusic();
    // 0 stands for no current track. The last track survives the stop, which is what lets
    // playLastBackgroundMusic bring 4 back.
    EXPECT_EQ(audio->playingBackgroundMusic(), 0);
    EXPECT_EQ(audio->lastBackgroundMusic(), 4);
    audio->playLastBackgroundMusic(false);
    EXPECT_EQ(audio->playingBackgroundMusic(), 4);
    EXPECT_EQ(callsOf("playMusic").back().name, "audio/music/battle1.ogg");
    EXPECT_FALSE(callsOf("playMusic").back().loop);
    // A track outside the table plays nothing but still becomes current.
    const std::size_t plays = callsOf("playMusic").size();
    audio->playBackgroundMusic(9, true);
    EXPECT_EQ(callsOf("playMusic").size(), plays);
    EXPECT_EQ(audio->playingBackgroundMusic(), 9);
    // The table holds names without an extension; the ".ogg" seen in the recorded calls is added
    // on the way to the engine. Type 7 lies past the table and gives an empty name.
    EXPECT_EQ(audio->filenameOfBackgroundType(6), "audio/music/boss-bgm");
    EXPECT_EQ(audio->filenameOfBackgroundType(7), "");
}

TEST_F(AudioManagerTest, EffectsAndMute) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    // The arguments after the name are loop, pitch, pan and gain, as the checks on the recorded
    // call show.
    const int id = audio->playEffect("buy", true, 1.5f, -0.5f, 0.5f);
    EXPECT_GT(id, 0);
    auto starts = callsOf("playEffect");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].name, "audio/buy.ogg");
    EXPECT_TRUE(starts[0].loop);
    EXPECT_FLOAT_EQ(starts[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(starts[0].pan, -0.5f);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    audio->stopEffect(id);
    EXPECT_EQ(callsOf("stopEffect").size(), 1u);
    // A sound that does not exist plays nothing and fails nothing.
    EXPECT_LE(audio->playEffect("no-such-sound"), 0);
    // The count is taken after the failed start, so the muted call below is measured alone.
    const std::size_t started = callsOf("playEffect").size();
    audio->setSoundValue(0.0f);
    EXPECT_EQ(audio->playEffect("buy"), -1);
    // -1 is what a muted playEffect returns, so a caller may hand it straight to stopEffect. It
    // must not reach the backend.
    audio->stopEffect(-1);
    EXPECT_EQ(callsOf("playEffect").size(), started);
    EXPECT_EQ(callsOf("stopEffect").size(), 1u);
}

TEST_F(AudioManagerTest, SoundPaths) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    // A name without a slash gets the "audio/" folder. The extension is added unless the name
    // already holds "mp3" or "ogg" somewhere: "boggy" contains "ogg" and stays bare, while ".wav"
    // is not recognised and becomes "a/b.wav.ogg".
    const std::pair<const char*, const char*> cases[] = {{"button", "audio/button.ogg"},
                                                          {"music/x.mp3", "music/x.mp3"},
                                                          {"audio/music/main", "audio/music/main.ogg"},
                                                          {"boggy", "audio/boggy"},
                                                          {"a/b.wav", "a/b.wav.ogg"}};
    for (const auto& [name, path] : cases) EXPECT_EQ(audio->realPath(name), path) << name;
    // Asking a second time must give the same path, not one with a second folder or extension.
    EXPECT_EQ(audio->realPath("button"), "audio/button.ogg");
}

TEST_F(AudioManagerTest, ChannelCanStartTheGameMuted) {
    // The answers are in place before this test first asks for the manager, because the volumes
    // must be zero as soon as it exists. The one "isMusicEnabled" switch silences effects as well
    // as music.
    QXPlatformQueries::get().channelSupports = [](const std::string& name) { return name == "isMusicEnabled"; };
    QXPlatformQueries::get().channelCallBool = [](const std::string&, const std::string&) { return false; };
    QXAudioManager* audio = QXAudioManager::getInstance();
    EXPECT_FLOAT_EQ(audio->keptMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->keptSoundVolume(), 0.0f);
    EXPECT_EQ(data->getValueForKey("music_value"), "0.00");
    EXPECT_EQ(data->getValueForKey("sound_value"), "0.00");
}

TEST_F(AudioManagerTest, ConfigShortcutsReachTheManager) {
    QXAudioManager::installHook();
    Config::playBtnSound();
    Config::playBackgroundMusic1();
    // The hook is cleared before the first ASSERT, which could leave the test early and let the
    // hook reach later tests.
    FoundationHooks::setAudio(nullptr);
    ASSERT_EQ(callsOf("playEffect").size(), 1u);
    EXPECT_EQ(callsOf("playEffect")[0].name, "audio/button.ogg");
    // The second shortcut is track 2, the world map, looping.
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicWorldMap);
    const auto plays = callsOf("playMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "audio/music/world-map.ogg");
    EXPECT_TRUE(plays[0].loop);
}

// ---- particles ----

class ParticleManagerTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // "default" comes before "default/particle", and blast.plist exists in both. Its particle
        // count tells which copy was read: 1 from the first root, 2 from the particle folder.
        // door.plist exists only in the second.
        engine::FileUtils::getInstance()->setSearchPaths({"default", "default/particle"});
        writePackMap("default/blast.plist", dict({{"maxParticles", 1}, {"duration", 0.5}, {"positionType", 0}}));
        writePackMap("default/particle/blast.plist", dict({{"maxParticles", 2}, {"duration", 0.5}, {"positionType", 0}}));
        writePackMap("default/particle/door.plist", dict({{"maxParticles", 3}, {"duration", 1.0}}));
    }
    // -1 marks a map without the key, such as the empty one returned for a missing file.
    static int particlesOf(const engine::ValueMap& m) {
        auto it = m.find("maxParticles");
        return it == m.end() ? -1 : it->second.asInt();
    }
};

TEST_F(ParticleManagerTest, MissReadsTheParticleFolderAndCachesByName) {
    QXParticleManager* particles = QXParticleManager::getInstance();
    // The search order alone would find the copy with 1. The answer 2 shows that a bare name is
    // looked up in the particle folder on a miss.
    EXPECT_EQ(particlesOf(particles->getParticleData("blast.plist")), 2);
    writePackMap("default/particle/blast.plist", dict({{"maxParticles", 9}}));
    EXPECT_EQ(particlesOf(particles->getParticleData("blast.plist")), 2);  // cached
    EXPECT_EQ(particlesOf(particles->getParticleData("default/blast.plist")), 1);  // a path is used as given
    EXPECT_TRUE(particles->getParticleData("missing.plist").empty());
    // A failed read is remembered too, as an empty entry, so hasParticleData does not mean that a
    // file was found.
    EXPECT_TRUE(particles->hasParticleData("missing.plist"));
}

TEST_F(ParticleManagerTest, PreloadReadsBareNamesOncePerProcess) {
    QXParticleManager* particles = QXParticleManager::getInstance();
    ASSERT_EQ(QXParticleManager::gameParticleFiles().size(), 32u);
    particles->loadGameParticle();
    // The same name gave 2 in the test above. The preload reads bare names through the search
    // roots, so the first root wins and fills the cache with 1.
    EXPECT_EQ(particlesOf(particles->getParticleData("blast.plist")), 1);  // found through the search paths
    EXPECT_EQ(particlesOf(particles->getParticleData("door.plist")), 3);
    // Missing files count as present too, so this proves that the preload handled each name, not
    // that each file exists.
    for (const auto& name : QXParticleManager::gameParticleFiles()) EXPECT_TRUE(particles->hasParticleData(name)) << name;
    writePackMap("default/blast.plist", dict({{"maxParticles", 7}}));
    // The file now says 7, but a second preload must not read it again.
    particles->loadGameParticle();
    EXPECT_EQ(particlesOf(particles->getParticleData("blast.plist")), 1);
}

TEST_F(ParticleManagerTest, NodesAreMadeFromTheCachedDefinition) {
    QXParticleManager* particles = QXParticleManager::getInstance();
    particles->loadGameParticle();
    engine::ParticleSystemQuad* node = particles->getParticleNode("blast.plist");
    ASSERT_NE(node, nullptr);
    // 1 and not 2: the node is built from the entry the preload cached, not from a new lookup in
    // the particle folder.
    EXPECT_EQ(node->getTotalParticles(), 1);
    // The definition asks for free particles; the game's systems always move with their node.
    EXPECT_EQ(node->getPositionType(), engine::ParticleSystem::PositionType::RELATIVE);
    engine::ParticleSystemQuad* door = particles->getParticleNode("door.plist");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getTotalParticles(), 3);
}

}  // namespace
