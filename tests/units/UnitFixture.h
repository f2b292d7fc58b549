// The fixture of the unit tests: the staged content pack (its enemy and tower tables, animation
// file, sheets, particles and pictures), a headless director running one scene, FakeBattle as the
// running battle with its layer and 1920 x 1280 map on that scene and the enemy table filled in,
// the battle's sprite sheets loaded, a seeded random source, recorded sounds, and a clean enemy
// index. Frames are stepped by hand (1/60 s unless told).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleDoubles.h"
#include "DirectorTestSupport.h"
#include "GameDataFixture.h"
#include "TestTempDir.h"
#include "UnitsTestSupport.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "base/Array.h"
#include "base/Random.h"
#include "base/String.h"
#include "battle/GameLayer.h"
#include "battle/WayPoint.h"
#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/Tower.h"

namespace unittest {

class UnitEnvironment {
  public:
    UnitEnvironment() {
        save.openEnvironment();
        engine::FileUtils::getInstance()->addSearchPath(fixtures.path(), true);
        director = testsupport::freshHeadlessDirector("units", 960, 640);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        engine::RandomSource::getInstance()->seed(5);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        EnemySpatialIndex::setEnabled(true);
        battle = std::make_unique<battletest::FakeBattle>();
        battle->install();
        for (int type = 0; type <= 16; ++type)
            if (engine::Dictionary* entry = GameData::getInstance()->getEnemyInfoByTag(type))
                battle->enemyInfo[type] = entry;
        scene->addChild(battle->layer);
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("image/hud_images-0.plist");
        frames->addSpriteFramesWithFile("image/hud_images-1.plist");
        for (int kind = 0; kind <= 7; ++kind)
            frames->addSpriteFramesWithFile(CommonUtiles::formatString("animation/tower/t%d-animation.plist", kind));
    }
    ~UnitEnvironment() {
        if (battle && battle->layer) battle->layer->removeFromParent();
        battle.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        GameLayer::setActiveGameLayer(nullptr);
        EnemySpatialIndex::getInstance()->reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        engine::AudioEngine::destroyInstance();
        engine::RandomSource::destroyInstance();
        QXAudioManager::destroyInstance();
        QXParticleManager::destroyInstance();
        save.closeEnvironment();
    }
    UnitEnvironment(const UnitEnvironment&) = delete;
    UnitEnvironment& operator=(const UnitEnvironment&) = delete;

    void frames(int n, float dt = 1.0f / 60.0f) { testsupport::stepFrames(director, n, dt); }
    engine::TMXTiledMap* map() const { return battle->map; }

    // A route of way points (kind -1 unless given; castle points with castle points left).
    struct Point {
        float x, y;
        int type = WPTypeNone;
        int castle = -1;
        int castleHp = 0;
    };
    static engine::Array* route(const std::vector<Point>& points) {
        engine::Array* way = engine::Array::create();
        for (const Point& p : points) {
            WayPoint* w = WayPoint::create();
            w->setPosition(p.x, p.y);
            w->setType(p.type);
            w->setCastle(p.castle);
            w->setCastleHp(p.castleHp);
            way->addObject(w);
        }
        return way;
    }

    // An enemy of `type` on the map at `at`, in the battle's list, standing (no route).
    Enemy* enemyAt(int type, engine::Vec2 at) {
        Enemy* e = Enemy::creatWithType(type);
        if (!e) return nullptr;
        e->setPosition(at);
        e->setGoldScale(1.0f);
        map()->addChild(e);
        battle->enemys->addObject(e);
        return e;
    }
    // An enemy on a route, spawned as the battle spawns one (placed, entered, walking).
    Enemy* walker(int type, engine::Array* way) {
        Enemy* e = Enemy::creatWithType(type);
        if (!e) return nullptr;
        e->setWay(way);
        e->setPositionAtFirstWP();
        map()->addChild(e);
        e->showEnterEffect();
        e->run();
        e->setDiffcultDegree(1.0f);
        e->setGoldScale(1.0f);
        battle->enemys->addObject(e);
        return e;
    }
    // A tower of `kind` at `lv` on the map at `at`, in the battle's list (active at once).
    Tower* towerAt(int kind, int lv, engine::Vec2 at) {
        Tower* t = Tower::create(kind, lv);
        if (!t) return nullptr;
        t->setPosition(at);
        battle->towers->addObject(t);
        map()->addChild(t, static_cast<int>(10000 - at.y));
        return t;
    }
    // Takes dead enemies out of the list, as the battle's frame logic does.
    void sweepDead() {
        for (engine::Ref* dead : *battle->deadEnemys)
            battle->enemys->removeObject(dead);
        battle->deadEnemys->removeAllObjects();
    }
    // Effects started so far whose file names `name` ("audio/<name>.ogg").
    int soundsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& call : audio->calls())
            if (call.describe().rfind("playEffect", 0) == 0 && call.describe().find("/" + name + ".ogg") != std::string::npos)
                ++n;
        return n;
    }

    savetest::SaveEnvironment save;
    testsupport::TempDir fixtures{"qxunits"};
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<battletest::FakeBattle> battle;
};

class UnitTest : public ::testing::Test, public UnitEnvironment {};

} // namespace unittest
