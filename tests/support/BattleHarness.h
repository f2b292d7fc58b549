// A headless battle for tests and benchmarks: a first-run save in a temporary writable folder,
// the content pack's search paths, a 960 x 640 headless director (no drawing, or the software
// renderer for screenshots), Config::maxinumScale 160/132, a seeded random source, recorded
// audio, and the doubles of BattleDoubles.h registered as the battle's parts. A test selects a
// battle (and may write its level and map as fixtures), starts it, steps frames with a fixed
// dt, and touches the map through the real input dispatcher.
//
// Levels and maps written here are plans in map coordinates (origin lower left, as the battle
// sees them); the map writer turns them into Tiled's top-left form. Not a GoogleTest fixture,
// so benchmarks can use it too; tests hold one as a member.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleDoubles.h"
#include "DirectorTestSupport.h"
#include "GameDataFixture.h"
#include "TestTempDir.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "base/Random.h"
#include "battle/BattleParts.h"
#include "battle/GameLayer.h"
#include "app/GameApplication.h"
#include "battle/TowerPlace.h"
#include "battle/hud/GameHudLayer.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/HeroHouseLayer.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/menus/TowerShowLayer.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/TutorialManager.h"
#include "input/InputInjector.h"
#include "input/NotificationCenter.h"
#include "render/RenderSetup.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sched/Scheduler.h"

namespace battletest {

// ---- level and map plans ----------------------------------------------------------------------

struct PointPlan {
    float x = 0, y = 0;
    int wptype = -1; // "wptype" written when not -1
    int castle = -1; // "castle" and "hp" written when not -1
    int hp = 0;
    int teleport = -1; // hero points: "teleport" written with a wptype
};

struct RectPlan {
    float x = 0, y = 0, w = 0, h = 0; // lower-left corner and size
};

struct MapPlan {
    int width = 1920, height = 1280;
    // Tile layers without tiles, by name ("castle", "castle_old0", ...).
    std::vector<std::string> layers = {"ground"};
    std::vector<std::vector<PointPlan>> routes;
    std::vector<PointPlan> heroPoints;
    std::vector<RectPlan> places;
    std::vector<RectPlan> segments;

    std::string tmx() const {
        auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
        auto prop = [](const char* name, int value) {
            return std::string("<property name=\"") + name + "\" type=\"int\" value=\"" +
                   std::to_string(value) + "\"/>";
        };
        auto point = [&](const std::string& name, const PointPlan& p, bool heroPoint) {
            std::string props;
            if (p.wptype != -1) props += prop("wptype", p.wptype);
            if (!heroPoint && p.castle != -1) props += prop("castle", p.castle) + prop("hp", p.hp);
            if (heroPoint && p.wptype != -1) props += prop("teleport", p.teleport);
            return "  <object name=\"" + name + "\" x=\"" + num(p.x) + "\" y=\"" + num(height - p.y) + "\">" +
                   (props.empty() ? "" : "<properties>" + props + "</properties>") + "<point/></object>\n";
        };
        auto rect = [&](const std::string& name, const RectPlan& r) {
            return "  <object name=\"" + name + "\" x=\"" + num(r.x) + "\" y=\"" + num(height - r.y - r.h) +
                   "\" width=\"" + num(r.w) + "\" height=\"" + num(r.h) + "\"/>\n";
        };
        const int tiles = 64;
        std::string s =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
            "renderorder=\"right-down\" width=\"" +
            std::to_string(width / tiles) + "\" height=\"" + std::to_string(height / tiles) +
            "\" tilewidth=\"64\" tileheight=\"64\">\n";
        for (const std::string& layer : layers)
            s += " <layer name=\"" + layer + "\" width=\"" + std::to_string(width / tiles) + "\" height=\"" +
                 std::to_string(height / tiles) + "\"/>\n";
        for (std::size_t k = 0; k < routes.size(); ++k) {
            s += " <objectgroup name=\"way" + std::to_string(k) + "\">\n";
            for (std::size_t j = 0; j < routes[k].size(); ++j)
                s += point("way" + std::to_string(k) + "_" + std::to_string(j), routes[k][j], false);
            s += " </objectgroup>\n";
        }
        s += " <objectgroup name=\"Objects\">\n";
        for (std::size_t i = 0; i < heroPoints.size(); ++i)
            s += point("point" + std::to_string(i), heroPoints[i], true);
        for (std::size_t i = 0; i < places.size(); ++i)
            s += rect("tower" + std::to_string(i), places[i]);
        for (std::size_t i = 0; i < segments.size(); ++i)
            s += rect("waySeg" + std::to_string(i), segments[i]);
        return s + " </objectgroup>\n</map>\n";
    }
};

struct WavePlan {
    std::string enemys;
    std::string duration = "2";
    std::string wayindex = "";
    std::string scale = "1";
    std::string goldscale = "1";
};

struct BarrierPlan {
    int id = 0;
    float x = 0, y = 0;
    std::string placeIds;
};

struct TowerPlan {
    int id = 0, lv = 0;
    std::string placename;
};

struct LevelPlan {
    int hp = 20;
    int gold = 500;
    std::string enemyScale = "1";
    // Written when not empty.
    std::string barrierHpScale, barrierGoldScale;
    std::vector<WavePlan> waves;
    std::vector<BarrierPlan> barriers;
    std::vector<TowerPlan> towers;
    // Challenge files name their map.
    std::string mapfile;

    std::string plist() const {
        auto kv = [](const std::string& k, const std::string& v) {
            return "<key>" + k + "</key><string>" + v + "</string>";
        };
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                        "version=\"1.0\"><dict>\n<key>map</key><dict>" +
                        kv("hp", std::to_string(hp)) + kv("gold", std::to_string(gold)) +
                        kv("enemy_scale", enemyScale) +
                        (barrierHpScale.empty() ? "" : kv("barrier_hp_scale", barrierHpScale)) +
                        (barrierGoldScale.empty() ? "" : kv("barrier_gold_scale", barrierGoldScale)) +
                        (mapfile.empty() ? "" : kv("mapfile", mapfile)) + "</dict>\n<key>wave</key><array>\n";
        for (const WavePlan& w : waves)
            s += "<dict>" + kv("enemys", w.enemys) + kv("duration", w.duration) + kv("scale", w.scale) +
                 kv("goldscale", w.goldscale) + kv("wayindex", w.wayindex) + "</dict>\n";
        s += "</array>\n<key>barrier</key><array>\n";
        for (const BarrierPlan& b : barriers)
            s += "<dict>" + kv("id", std::to_string(b.id)) + kv("pos_x", std::to_string(b.x)) +
                 kv("pos_y", std::to_string(b.y)) + (b.placeIds.empty() ? "" : kv("place_id", b.placeIds)) +
                 "</dict>\n";
        s += "</array>\n<key>tower</key><array>\n";
        for (const TowerPlan& t : towers)
            s += "<dict>" + kv("id", std::to_string(t.id)) + kv("lv", std::to_string(t.lv)) +
                 kv("placename", t.placename) + "</dict>\n";
        return s + "</array>\n</dict></plist>\n";
    }
};

// A small battle map: two routes from the left edge to castle 0 on the right, a road of two
// way segments with five hero points along it (one on their shared edge), and four tower
// places beside the road.
inline MapPlan smallMap() {
    MapPlan m;
    m.layers = {"ground", "castle", "castle_old0"};
    m.routes = {
        {{0, 400}, {900, 400}, {1800, 640, -1, 0, 3}},
        {{0, 900}, {900, 900}, {1800, 640, -1, 0, 3}},
    };
    m.heroPoints = {{300, 600}, {600, 600}, {800, 600}, {1000, 600}, {1400, 600}};
    m.places = {{300, 200, 80, 60}, {600, 200, 80, 60}, {1000, 200, 80, 60}, {1400, 200, 80, 60}};
    m.segments = {{200, 560, 600, 80}, {800, 560, 700, 80}};
    return m;
}

// Two waves of three enemies each, the first on both routes.
inline LevelPlan smallLevel() {
    LevelPlan l;
    l.waves = {{"0,1,2", "2", "0,1"}, {"3,3,3", "1", "0"}};
    return l;
}

// ---- the harness --------------------------------------------------------------------------------

class BattleHarness {
  public:
    struct Options {
        engine::RenderMode render = engine::RenderMode::None;
        uint32_t seed = 11;
        // Enemies walk their routes (off: they stand where they spawn).
        bool walking = true;
        bool withHud = true;
        // The game's own HUD, tutorial overlay and menus in place of their doubles (the units
        // stay doubles).
        bool realParts = false;
    };
    // Standing enemies with the game's own HUD, tutorial overlay and menus.
    static Options withRealParts(bool walking = false) {
        Options o;
        o.walking = walking;
        o.realParts = true;
        return o;
    }
    // Enemies that stand where they spawn: counts and positions stay put.
    static Options inert() {
        Options o;
        o.walking = false;
        return o;
    }

    BattleHarness() : BattleHarness(Options()) {}
    explicit BattleHarness(const Options& options) : _options(options) {
        save.openEnvironment();
        save.openFreshSave();
        QXAssetsManager::resetForTests();
        QXAssetsManager::initialize();
        engine::FileUtils::getInstance()->addSearchPath(fixtures.path(), true);
        director = testsupport::freshHeadlessDirector("battle", 960, 640);
        engine::RenderSetup::install(options.render, "battle", 960, 640);
        _savedMaxScale = Config::maxinumScale;
        Config::maxinumScale = 160.0f / 132.0f;
        engine::RandomSource::getInstance()->seed(options.seed);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        factory.walking = options.walking;
        BattleParts::setUnitFactory(&factory);
        if (options.withHud)
            BattleParts::setHudMaker([this]() -> BattleHud* {
                hud = FakeHud::create();
                return hud;
            });
        BattleParts::setTutorialMaker([this](int level) -> BattleTutorial* {
            if (!tutorialEnabled) return nullptr;
            tutorial = FakeTutorial::create(level);
            if (tutorial) tutorial->step = tutorialStep;
            return tutorial;
        });
        BattleParts::setBuildMenuMaker([this]() -> BattleBuildMenu* {
            buildMenu = FakeBuildMenu::create();
            return buildMenu;
        });
        BattleParts::setUpgradeMenuMaker([this](TowerPlace* place) -> engine::Node* {
            upgradeMenus.push_back(place);
            return engine::Node::create();
        });
        if (options.realParts) installRealParts();
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());
    }
    // The game's own parts, as the start-up registers them.
    void installRealParts() { GameApplication::installBattleParts(); }
    // The running battle's parts when they are the game's own.
    GameHudLayer* realHud() const { return layer ? dynamic_cast<GameHudLayer*>(layer->getHud()) : nullptr; }
    GameTutorialLayer* realTutorial() const {
        return layer ? dynamic_cast<GameTutorialLayer*>(layer->getTutorialLayer()) : nullptr;
    }
    TowerShowLayer* realBuildMenu() const {
        return layer ? dynamic_cast<TowerShowLayer*>(layer->getTowerBuildLayer()) : nullptr;
    }

    ~BattleHarness() {
        injector.reset();
        engine::RenderSetup::uninstall();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        GameLayer::setActiveGameLayer(nullptr);
        BattleParts::reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        engine::NotificationCenter::destroyInstance();
        TutorialManager::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::RandomSource::destroyInstance();
        QXAudioManager::destroyInstance();
        QXParticleManager::destroyInstance();
        QXAssetsManager::resetForTests();
        GatherManager::destroyInstance();
        Config::maxinumScale = _savedMaxScale;
        save.closeEnvironment();
    }
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    // ---- selection and fixtures -----------------------------------------------------------------
    // The battle the next start loads: chapter map, battle 0-4, difficulty 0-2, mode (1 challenge).
    void select(int mapTag, int battle, int difficulty, int mode = 0) {
        GameData* data = GameData::shareData();
        data->setSelectMap(mapTag);
        data->setCurDLv(difficulty);
        data->setCurLv(battle);
        data->setGameMode(mode);
    }
    // The attacking and defending heroes lined up in the save.
    void lineUp(const std::vector<int>& attack, const std::vector<int>& defence = {}) {
        GameData* data = GameData::shareData();
        data->getDb();
        for (int tag = 0; tag <= 25; ++tag)
            data->updateHeroData(tag, "isselect", "0");
        for (int tag : attack)
            data->updateHeroData(tag, "isselect", "1");
        for (int tag : defence)
            data->updateHeroData(tag, "isselect", "2");
    }
    // The selected campaign battle's level file, in the writable path (read before the pack's).
    void writeLevel(const LevelPlan& level, bool tutorialFile = false) {
        GameData* data = GameData::shareData();
        const int index = data->getSelectMapTag() * 5 + data->getCurLv();
        save.tmp.write("levelData" + std::to_string(index) + (tutorialFile ? "_tutorial" : "") + ".plist",
                       level.plist());
    }
    // The selected campaign battle's map ("map<n>.tmx"), found before the pack's.
    void writeMap(const MapPlan& map) {
        GameData* data = GameData::shareData();
        writeMapNamed("map" + std::to_string(data->getSelectMapTag() * 5 + data->getCurLv()) + ".tmx", map);
    }
    void writeMapNamed(const std::string& name, const MapPlan& map) {
        fixtures.write(name, map.tmx());
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The small fixture battle on chapter map 1, battle 0, difficulty 1.
    void useSmallBattle(const LevelPlan& level = smallLevel(), const MapPlan& map = smallMap()) {
        select(1, 0, 1);
        lineUp({4}, {11});
        writeLevel(level);
        writeMap(map);
    }

    // A city challenge: its level file (found before the pack's) naming a fixture map.
    void useChallenge(int city, int tag, LevelPlan level = smallLevel(), const MapPlan& map = smallMap()) {
        GameData* data = GameData::shareData();
        data->getCMapData(city, tag);
        data->selSelectCMap(city, tag);
        data->setGameMode(1);
        lineUp({4}, {11});
        level.mapfile = "cmap_fixture.tmx";
        writeMapNamed(level.mapfile, map);
        fixtures.write("data/challengeData/challengeData" + std::to_string(tag + city * 5) + ".plist",
                       level.plist());
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // ---- running ----------------------------------------------------------------------------------
    // Builds the battle scene and shows it (its first frame runs); null when it does not load.
    GameLayer* start() { return show(GameLayer::scene()); }
    // The same with a battle layer of a subclass (one that records the tutorial's steps, say).
    template <class T> GameLayer* startWith() {
        T* made = new T();
        if (!made->init()) {
            delete made;
            return nullptr;
        }
        made->autorelease();
        return show(GameLayer::sceneWithLayer(made));
    }
    GameLayer* show(engine::Scene* built) {
        scene = built;
        if (!scene) return nullptr;
        director->runWithScene(scene);
        director->tick(0);
        layer = GameLayer::currentLayer();
        return layer;
    }
    // Frames until the count-down has ended (state 1); false when it never does.
    bool runToBattle(int limit = 600) {
        for (int i = 0; i < limit && layer && layer->getGameState() == kGameStateReady; ++i)
            frames(1);
        return layer && layer->getGameState() == kGameStateRunning;
    }
    void frames(int n, float dt = 1.0f / 60.0f) { testsupport::stepFrames(director, n, dt); }
    // Starts the next wave as the HUD's call button does.
    void callWave() {
        if (layer) layer->addWave();
    }

    // ---- touches ------------------------------------------------------------------------------------
    engine::Vec2 screenOf(const engine::Vec2& mapPoint) const {
        return layer && layer->getTiledMap() ? layer->getTiledMap()->convertToWorldSpace(mapPoint) : mapPoint;
    }
    void tapScreen(const engine::Vec2& p, int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }
    void tapMap(const engine::Vec2& mapPoint) { tapScreen(screenOf(mapPoint)); }
    // The middle of a node's box in window points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // A tap on the middle of a node.
    void tapNode(const engine::Node* node) {
        if (node) tapScreen(centreOf(node));
    }
    // One finger from `from` to `to` (screen points) in `steps` moves.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5, int id = 0) {
        injector->touchBegan(id, from);
        for (int i = 1; i <= steps; ++i)
            injector->touchMoved(id, from + (to - from) * (float(i) / float(steps)));
        injector->touchEnded(id, to);
    }
    // Two fingers around `centre` (screen), from `fromDistance` apart to `toDistance` apart.
    void pinch(const engine::Vec2& centre, float fromDistance, float toDistance, int steps = 5) {
        auto at = [&](float d) {
            return std::vector<engine::Vec2>{centre - engine::Vec2(d / 2, 0),
                                             centre + engine::Vec2(d / 2, 0)};
        };
        injector->touchesBegan({1, 2}, at(fromDistance));
        for (int i = 1; i <= steps; ++i)
            injector->touchesMoved({1, 2},
                                   at(fromDistance + (toDistance - fromDistance) * float(i) / float(steps)));
        injector->touchesEnded({1, 2}, at(toDistance));
    }

    // ---- inspection ---------------------------------------------------------------------------------
    // One line per part of the battle's state: game state, gold, castle, waves, every enemy
    // (type, position, hit points), the controlled hero, damage records, map effects, the
    // camera, the number of visible nodes and the random draws made.
    std::string stateDigest() const {
        if (!layer) return "no battle";
        char line[256];
        std::string s;
        std::snprintf(line, sizeof line,
                      "state %d prev %d gold %d castle %d wave %d/%d active %d waiting %d\n",
                      layer->getGameState(), layer->getPreviousGameState(), layer->getGold(),
                      layer->getCastleHp(), layer->getWaveIndex(), layer->getWaveCount(),
                      int(layer->getActiveWaves()->count()), layer->isWaitingNextWave() ? 1 : 0);
        s += line;
        for (engine::Ref* r : *layer->getEnemys()) {
            auto* e = dynamic_cast<FakeEnemy*>(r);
            if (!e) continue;
            std::snprintf(line, sizeof line, "enemy %d at %.2f,%.2f hp %.2f\n", e->type, e->getPositionX(),
                          e->getPositionY(), e->hp);
            s += line;
        }
        if (engine::Node* hero = layer->currentHero()) {
            std::snprintf(line, sizeof line, "hero at %.2f,%.2f\n", hero->getPositionX(),
                          hero->getPositionY());
            s += line;
        }
        for (const auto& [source, total] : layer->getDamageRecords())
            s += "damage " + std::to_string(source) + " " + std::to_string(total) + "\n";
        for (const auto& [key, effect] : layer->getMapEffects()) {
            std::snprintf(line, sizeof line, "effect %d %.3f %.3f\n", key, effect.time, effect.value);
            s += line;
        }
        if (engine::TMXTiledMap* map = layer->getTiledMap()) {
            std::snprintf(line, sizeof line, "camera %.2f,%.2f scale %.4f\n", map->getPositionX(),
                          map->getPositionY(), map->getScale());
            s += line;
        }
        std::snprintf(line, sizeof line, "nodes %d draws %llu\n", visibleNodes(scene),
                      static_cast<unsigned long long>(engine::RandomSource::getInstance()->drawCount()));
        return s + line;
    }
    static int visibleNodes(const engine::Node* node) {
        if (!node || !node->isVisible()) return 0;
        int n = 1;
        for (const engine::Node* child : node->getChildren())
            n += visibleNodes(child);
        return n;
    }
    // The doubles of a kind on the layer's lists.
    template <class T> std::vector<T*> all(engine::Array* list) const {
        std::vector<T*> out;
        if (list)
            for (engine::Ref* r : *list)
                if (auto* t = dynamic_cast<T*>(r)) out.push_back(t);
        return out;
    }
    FakeHero* hero() const { return layer ? dynamic_cast<FakeHero*>(layer->currentHero()) : nullptr; }

    savetest::SaveEnvironment save;
    testsupport::TempDir fixtures{"qxbattle"};
    FakeUnitFactory factory;
    engine::Director* director = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    FakeHud* hud = nullptr;
    FakeTutorial* tutorial = nullptr;
    FakeBuildMenu* buildMenu = nullptr;
    std::vector<TowerPlace*> upgradeMenus;
    // Whether tutorial battles get the fake overlay, and its first step.
    bool tutorialEnabled = true;
    int tutorialStep = 0;

  private:
    Options _options;
    float _savedMaxScale = 1.0f;
};

} // namespace battletest
