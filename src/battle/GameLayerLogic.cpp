// GameLayer: the frame logic. While the battle runs, every frame keeps the walking units' draw
// order, takes dead units out of the lists, spawns the enemies of the active waves, offers the
// next wave, runs the tutorial's frame hooks and tests for victory and defeat. Also starting a
// wave and the arrows that run ahead of a new wave along its routes.
#include "battle/GameLayer.h"

#include <cmath>

#include "base/Array.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleHouse.h"
#include "battle/BattleHud.h"
#include "battle/BattleParts.h"
#include "battle/BattleUnitFactory.h"
#include "battle/Wave.h"
#include "foundation/QXAudioManager.h"
#include "render/tmx/TMXTiledMap.h"

namespace {
// Tutorial steps at which new enemies are made almost unhurtable.
constexpr int kToughEnemyStepA = 21;
// At these two steps spawnEnemy gives a new enemy fixed hit points and a very high defence.
constexpr int kToughEnemyStepB = 22;
constexpr float kBossMusicDelay = 3.5f;

int footZOrder(const engine::Node* node) {
    return footZOrderAt(node->getPositionY());
}

// A null node is accepted because a hero house may have no hero at the moment.
void sortByFoot(engine::Node* node) {
    if (node) node->setLocalZOrder(footZOrder(node));
}
} // namespace

void GameLayer::gameLogic(float dt) {
    // Leaving here freezes the whole frame logic, including the hero house clock and the spawn
    // intervals, while the battle is not running.
    if (_gameState != kGameStateRunning) return;
    _heroHouseTime += dt;
    reorderZOrder();

    // Units put themselves on the dead lists while the lists were walked; they leave now.
    for (engine::Ref* dead : *_deadEnemys) {
        // An enemy has to leave its wave as well as the layer's list: nextWaveCanBegin retires a
        // wave when no survivors are counted in it.
        _enemys->removeObject(dead);
        for (engine::Ref* w : *_activeWaves)
            static_cast<Wave*>(w)->removeEnemysRef(static_cast<engine::Node*>(dead));
    }
    // The list is emptied after the loop, since it may hold the last reference to an enemy the
    // loop is still using.
    _deadEnemys->removeAllObjects();
    for (engine::Ref* dead : *_deadBarriers)
        _barriers->removeObject(dead);
    _deadBarriers->removeAllObjects();

    // Spawning comes before the test for the next wave, so that test sees how far the newest wave
    // has got in this frame.
    spawnEnemy(dt);
    // A tutorial step that paused the battle ends the frame: nothing more moves until it resumes.
    if (_gameState != kGameStateRunning) return;

    if (nextWaveCanBegin()) {
        // The first tutorial steps, up to 5, pass 5 seconds to the button and the rest of the game
        // 25.
        if (_hud)
            _hud->showAddWaveBtn(_tutorialBattle && shouldShowTutorialIndex() <= 5 ? 5.0f : 25.0f, true);
        if (_tutorialBattle) runNextWaveHooks();
        if (_hud) _hud->showEnemyWarning(getNextWave());
        // The flag keeps the offer from being repeated in the following frames; addWave lifts it.
        _waitingNextWave = true;
    } else if (_tutorialBattle) {
        runNoNextWaveHooks();
    }
    // The hooks just run may have paused the battle too, so the state is tested again before the
    // result is judged.
    if (_gameState != kGameStateRunning) return;

    // The index counts from 0, so with 5 waves the last one is 4. Its wave must also be retired,
    // which nextWaveCanBegin did above, and the castle needs at least one point.
    if (_waveIndex == _waveCount - 1 && _activeWaves->count() == 0 && _enemys->count() == 0 &&
        _castleHp >= 1) {
        // Outside the tutorial the step is -1, which matches none of the endings and leads to
        // gameWin.
        const int step = _tutorialBattle ? shouldShowTutorialIndex() : -1;
        if (step == 6)
            tutorialEnd();
        else if (step == 27)
            tutorial3End_0();
        else if (step == 19)
            tutorial2End();
        else
            gameWin();
        return;
    }
    if (_castleHp <= 0) gameFailure();
}

// Walking changes the height of the feet, so the order is renewed in each running frame. Towers
// and barriers get theirs once, when they are placed.
void GameLayer::reorderZOrder() {
    for (engine::Ref* r : *_enemys)
        sortByFoot(static_cast<engine::Node*>(r));
    if (_hero) sortByFoot(_hero->asNode());
    for (engine::Ref* r : *_heroHouses)
        if (auto* house = dynamic_cast<BattleHouse*>(r)) sortByFoot(house->getHero());
}

void GameLayer::spawnEnemy(float dt) {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    Wave* last = nullptr;
    for (engine::Ref* r : *_activeWaves) {
        auto* wave = static_cast<Wave*>(r);
        // After the loop this is the newest active wave, the one the tutorial hooks look at.
        last = wave;
        if (wave->getCurPt() == 0) {
            showPrewalk(wave);
            if (wave->getBossWave()) {
                QXAudioManager::getInstance()->playEffect("horn1");
                scheduleOnce(
                    [](float) {
                        QXAudioManager::getInstance()->playBackgroundMusic(QXAudioManager::kMusicBoss, true);
                    },
                    kBossMusicDelay, kBossMusicKey);
            }
        }
        wave->setInterval(wave->getInterval() + dt);
        // At a rate of 0.8 and frames of 0.3 s the counter reaches 0.3, 0.6 and 0.9, spawns on the
        // third frame and restarts at 0; the extra 0.1 is not carried over.
        if (wave->getInterval() <= wave->getSpawnRate()) continue;
        wave->setInterval(0.0f);
        for (int way : wave->getWays()) {
            // The type is read again for each way because moveToNextPt advances the wave after
            // each enemy, so one tick can send different kinds down different ways.
            const int type = wave->curType();
            if (type == -1 || !factory) continue;
            auto* route = dynamic_cast<engine::Array*>(_routes->objectAtIndex(way));
            if (!route) continue;
            // A type that cannot be made now is tried again at the next tick.
            BattleEnemy* enemy = factory->creatWithType(type);
            if (!enemy) continue;
            engine::Node* node = enemy->asNode();
            // The route must be set before the enemy is placed on its first point.
            enemy->setWay(route);
            enemy->setPositionAtFirstWP();
            _tiledMap->addChild(node, footZOrder(node));
            enemy->showEnterEffect();
            enemy->run();
            enemy->setDiffcultDegree(wave->getPropertyScale());
            enemy->setGoldScale(wave->getGoldScale());
            _enemys->addObject(node);
            enemy->setAsBoss(wave->getBossWave());
            wave->moveToNextPt();
            wave->addEnemysRef(node);
            if (_tutorialBattle) {
                const int step = shouldShowTutorialIndex();
                if (step == kToughEnemyStepA || step == kToughEnemyStepB) {
                    // This follows setDiffcultDegree, so the fixed values are applied after the
                    // wave's scaling.
                    enemy->resetHp(100.0f);
                    enemy->setDefence(10000.0f);
                }
            }
        }
    }
    // The hooks run after the loop, so a step that stops the battle does not interrupt the
    // spawning of this frame.
    if (_tutorialBattle) runSpawnHooks(last);
}

// The first matching row runs; the others wait for a later frame.
void GameLayer::runSpawnHooks(Wave* last) {
    const int step = shouldShowTutorialIndex();
    // With no active wave the value is -1, and the steps that need enemies on the map do not
    // match.
    const int spawned = last ? last->getCurPt() : -1;
    const bool twoOut = last && spawned > 1;
    if (step == 0 && twoOut)
        tutorialStart();
    else if (step == 4 && _waveIndex == 3 && twoOut) {
        if (_hud) _hud->tutorialQuickGame();
    } else if (step == 2 && _waveIndex > 0 && twoOut)
        tutorialUpGrade();
    else if (step == 8 && twoOut)
        tutorialStaticEnemy0();
    else if (step == 15 && twoOut)
        tutorialBuildHeroHouse0();
    else if (step == 21)
        tutorialBuildTower3();
    else if (step == 24 && _waveIndex > 0 && last && spawned < 3)
        tutorialBuildTower2();
    else if (step == 30 && _waveIndex == 0 && twoOut)
        tutorial4FlyEnemy();
    else if (step == 31 && _waveIndex == 1 && twoOut)
        tutorial4HideEnemy();
}

void GameLayer::runNextWaveHooks() {
    const int step = shouldShowTutorialIndex();
    if (step == 3 && _waveIndex > 1) {
        // The rows here are tied to the offer of a wave, so they get one chance per offer and not
        // one per frame.
        if (_hud) _hud->tutorialQuickSpawnEnemy();
    } else if (step == 23 && _waveIndex > 0) {
        tutorialWuxingAlert();
    }
}

void GameLayer::runNoNextWaveHooks() {
    if (_mapTag != 0 || shouldShowTutorialIndex() != 5 || _waveIndex != _waveCount - 1) return;
    // The hint for the player skill waits until the final wave has nothing left to send, which
    // curType reports as -1.
    auto* newest = static_cast<Wave*>(_activeWaves->getLastObject());
    if (newest && newest->curType() == -1 && _hud) _hud->tutorialGameSkill();
}

bool GameLayer::nextWaveCanBegin() {
    if (_waitingNextWave) return false;
    // This query also retires finished waves, those with no survivors and no type left. It walks
    // backwards because a removal shifts the entries behind it.
    for (ssize_t i = _activeWaves->count() - 1; i >= 0; --i) {
        auto* wave = static_cast<Wave*>(_activeWaves->objectAtIndex(i));
        if (wave->getCountOfSurvivalEnemys() == 0 && wave->curType() == -1)
            _activeWaves->removeObjectAtIndex(i);
    }
    if (_waveIndex >= _waveCount - 1) return false;
    if (_activeWaves->count() == 0) return true;
    auto* newest = static_cast<Wave*>(_activeWaves->getLastObject());
    // The next wave is offered while the newest one stands at its last type: with 10 types that is
    // position 9. Failing that, the offer comes when no active wave is left, by the line above.
    return static_cast<int>(newest->getEnemyTypes().size()) == newest->getCurPt() + 1;
}

void GameLayer::addWave() {
    if (_waveIndex >= _waveCount) return;
    ++_waveIndex;
    // The index starts at 0 while the display counts from 1.
    if (_hud) _hud->updateWave(_waveIndex + 1);
    if (auto* wave = static_cast<Wave*>(_waves->objectAtIndex(_waveIndex))) {
        _activeWaves->addObject(wave);
        _waitingNextWave = false;
    }
}

Wave* GameLayer::getCurWave() {
    // An index outside the list, such as one below 0, gives null instead of reaching into the
    // array.
    if (_waveIndex < 0 || _waveIndex >= _waveCount) return nullptr;
    return static_cast<Wave*>(_waves->objectAtIndex(_waveIndex));
}

// There is no range check, so the caller must know that another wave exists; gameLogic asks after
// nextWaveCanBegin has confirmed it.
Wave* GameLayer::getNextWave() {
    return static_cast<Wave*>(_waves->objectAtIndex(_waveIndex + 1));
}

void GameLayer::showPrewalk(Wave* wave) {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    if (!wave || !factory) return;
    for (int way : wave->getWays()) {
        auto* route = dynamic_cast<engine::Array*>(_routes->objectAtIndex(way));
        if (!route) continue;
        BattleEnemy* arrow = factory->createPreWalk();
        if (!arrow) continue;
        // The arrows walk like enemies but are not put into _enemys, so they do not hold up the
        // victory and the player skill does not hit them.
        _tiledMap->addChild(arrow->asNode(), kFlagZOrder);
        arrow->setWay(route);
        arrow->setPositionAtFirstWP();
        arrow->run();
    }
}

float GameLayer::getDifficultScale() const {
    // Each level of difficulty multiplies by 1.4: 0 gives 1, 1 gives 1.4 and 2 gives 1.96.
    return std::pow(1.4f, static_cast<float>(_difficulty));
}

float GameLayer::getEnemyDifficultScale() const {
    // The level's own scale comes on top: difficulty 2 with a scale of 1.5 gives 2.94.
    return getDifficultScale() * _enemyScale;
}
