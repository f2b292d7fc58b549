// GameLayer: the in-battle tutorial as the battle layer sees it: the step and the in-tutorial
// flag read from the tutorial overlay, the fixed line-up of the tutorial battles, and the steps
// of the five tutorial battles' script that the frame logic, the towers, the menus, the hero
// house and the overlay's taps reach. Steps chain by the callbacks of blockers and fingers;
// only prepareNextTutorial moves the step, and nothing of the tutorial is saved. Each action
// reacts to the end of a tap only. A step whose place, house or barrier is missing clears the
// overlay and lets the battle go on.
#include "battle/GameLayer.h"

#include "base/Array.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleTutorial.h"
#include "battle/TowerPlace.h"
#include "battle/hud/GameHudLayer.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/HeroHouseLayer.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/menus/TowerShowLayer.h"
#include "foundation/ui/ScaleGesture.h"
#include "render/tmx/TMXTiledMap.h"

namespace {
// The tutorial battles' fixed line-up.
constexpr int kTutorialAttackHero = 25;
constexpr int kTutorialDefenceHeroA = 5;
constexpr int kTutorialDefenceHeroB = 24;
// The barrier kind the second battle points at, and its hit-point factor there.
constexpr int kTutorialBarrierType = 6;
constexpr float kTutorialBarrierDegree = 2.0f;
constexpr int kTutorialFlagGold = 3000;

using TouchType = engine::ui::Widget::TouchEventType;
using Touch = engine::ui::Widget::ccWidgetTouchCallback;

// A callback that runs `fn` when a tap ends.
Touch onTap(std::function<void()> fn) {
    return [fn = std::move(fn)](engine::Ref*, TouchType type) {
        // The widget reports the other phases of a touch to the same callback; letting them
        // through would run a step more than once per tap.
        if (type == TouchType::ENDED) fn();
    };
}
} // namespace

int GameLayer::shouldShowTutorialIndex() {
    // -1 stands for no overlay at all.
    return _tutorial ? _tutorial->getTutorialIndex() : -1;
}

bool GameLayer::isInTutorial() {
    return _tutorial ? _tutorial->isInTutorial() : false;
}

void GameLayer::tutorialInit() {
    // An empty report takes the pinch away from the map. Fingers are placed once at a converted
    // map position, so a later zoom would leave them pointing beside their target.
    if (_scaleGesture) _scaleGesture->setDelegate(static_cast<engine::Ref*>(nullptr), ScaleGesture::Report());
    // Both assignments replace whatever line-up was there before.
    _attackHeroTypes = {kTutorialAttackHero};
    _defenseHeroTypes = {kTutorialDefenceHeroA, kTutorialDefenceHeroB};
}

// ---- helpers -------------------------------------------------------------------------------------

GameTutorialLayer* GameLayer::tutorialLayer() const {
    // Null covers both a battle without an overlay and an overlay of another class. Each step
    // starts by testing this.
    return dynamic_cast<GameTutorialLayer*>(_tutorial);
}

void GameLayer::closeBuildMenu() {
    // Checking the parent makes this harmless when the menu is not open, so the steps call it
    // without asking first.
    if (BattleBuildMenu* menu = getTowerBuildLayer())
        if (menu->asNode()->getParent()) menu->asNode()->removeFromParent();
}

TowerShowLayer* GameLayer::openBuildMenuAt(int placeId) {
    TowerPlace* place = getTowerPlaceById(placeId);
    auto* menu = dynamic_cast<TowerShowLayer*>(getTowerBuildLayer());
    // Both are checked before anything changes, so a failure leaves the menu as it was, and null
    // tells fingerToMenu to abandon the step.
    if (!place || !menu) return nullptr;
    menu->setTowerPlace(place);
    if (!menu->getParent()) addChild(menu);
    return menu;
}

SellAndUpLayer* GameLayer::openUpgradeMenuAt(int placeId) {
    TowerPlace* place = getTowerPlaceById(placeId);
    // Unlike the build menu, this one is created anew for each call, so one left open by the
    // player has to be removed beforehand.
    SellAndUpLayer* menu = place ? SellAndUpLayer::createWithTowerPlace(place) : nullptr;
    if (!menu) return nullptr;
    menu->setName(kSellAndUpName);
    menu->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(menu);
    return menu;
}

bool GameLayer::fingerAtPlace(int placeId, const std::function<void()>& onTapped) {
    GameTutorialLayer* tutorial = tutorialLayer();
    TowerPlace* place = getTowerPlaceById(placeId);
    // False means that nothing was shown and no callback was set; the caller then has to abandon
    // the step, or the battle could stay paused.
    if (!tutorial || !place || !_tiledMap) return false;
    tutorial->setCallback(onTap(onTapped));
    // The place's position is in the map's space while the finger belongs to the overlay, so it
    // goes through world space, with the map's pan and zoom included.
    tutorial->showAtFocusPt(_tiledMap->convertToWorldSpace(place->getPosition()), true);
    return true;
}

template <class Menu>
void GameLayer::fingerToMenu(int placeId, Menu* (GameLayer::*open)(int),
                             const std::function<void(Menu*)>& then) {
    // The callback runs long after this method has returned, so the opener and the continuation
    // are captured by value. The step can fail twice: now, if the finger cannot be placed, or at
    // the tap, if the menu does not open. Both ends go to abandonTutorialStep.
    const bool shown = fingerAtPlace(placeId, [this, placeId, open, then] {
        if (Menu* menu = (this->*open)(placeId))
            then(menu);
        else
            abandonTutorialStep();
    });
    if (!shown) abandonTutorialStep();
}

template <class Menu>
void GameLayer::lineThenMenu(int placeId, Menu* (GameLayer::*open)(int),
                             const std::function<void(Menu*)>& then) {
    // Not checked for null here: callers must have tested tutorialLayer() first, as the ones in
    // this file do.
    GameTutorialLayer* t = tutorialLayer();
    t->updateTutorial(false);
    t->setAsStuckWithCallback(onTap([this, t, placeId, open, then] {
        // The line and its blocker go before the finger comes.
        t->clear();
        fingerToMenu<Menu>(placeId, open, then);
    }));
}

void GameLayer::abandonTutorialStep() {
    GameTutorialLayer* tutorial = tutorialLayer();
    if (!tutorial) return;
    tutorial->clear();
    // The steps pause the battle before they wait for a tap, so giving one up has to resume it, or
    // the player would be left in a frozen battle.
    if (tutorial->isInTutorial()) tutorial->resumeGame();
}

// ---- battle 0: towers, upgrade, early wave, speed, player skill ----------------------------------

void GameLayer::tutorialStart() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    // The battle stays paused through both lines and the first build; the tap that closes the line
    // in tutorialTower0BuildEnd resumes it.
    t->pauseGame();
    t->updateTutorial(false);
    t->setAsStuckWithCallback(onTap([this, t] {
        t->updateTutorial(true);
        t->setAsStuckWithCallback(onTap([this, t] {
            // The step moves after the second line's tap, so both lines belong to the same step
            // and the build starts in the next.
            t->prepareNextTutorial();
            tutorialBuildTower0();
        }));
    }));
}

void GameLayer::tutorialBuildTower0() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    // Place 47 is used again by tutorialUpGrade, which upgrades the tower built here.
    lineThenMenu<TowerShowLayer>(47, &GameLayer::openBuildMenuAt,
                                 [](TowerShowLayer* menu) { menu->tutorialBuildTower0(); });
}

void GameLayer::tutorialTower0BuildEnd() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->updateTutorial(false);
    t->setAsStuckWithCallback(onTap([t] {
        t->clear();
        t->resumeGame();
    }));
    // The step moves as soon as the line is up, without waiting for the tap that closes it. Many
    // steps below do the same, so their callbacks already run in the following step.
    t->prepareNextTutorial();
}

void GameLayer::tutorialUpGrade() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->pauseGame();
    // The player may have this menu open for some tower. It is removed so that it does not stay
    // beside the one the script opens.
    if (engine::Node* open = getChildByName(kSellAndUpName)) open->removeFromParent();
    closeBuildMenu();
    lineThenMenu<SellAndUpLayer>(47, &GameLayer::openUpgradeMenuAt, [t](SellAndUpLayer* menu) {
        // Runs at the tap on the finger, after the prepareNextTutorial below, so this line is
        // shown in the next step.
        t->updateTutorial(false);
        menu->tutorialUpGrade0();
    });
    t->prepareNextTutorial();
}

// Shows the closing line and wins the battle when it is tapped away. stepOnTap says when the step
// moves: at that tap, just before gameWin, or at once with the line still showing.
void GameLayer::lastLineThenWin(GameTutorialLayer* t, bool stepOnTap) {
    t->updateTutorial(false);
    t->setAsStuckWithCallback(onTap([this, t, stepOnTap] {
        t->clear();
        if (stepOnTap) t->prepareNextTutorial();
        gameWin();
    }));
    if (!stepOnTap) t->prepareNextTutorial();
}

void GameLayer::tutorialEnd() {
    GameTutorialLayer* t = tutorialLayer();
    // Without an overlay there is no line to tap, so the win is reported directly; otherwise the
    // battle would not end.
    if (!t) {
        gameWin();
        return;
    }
    // gameOver comes before the line and gameWin after its tap, so the battle is already over
    // while the player reads.
    gameOver();
    lastLineThenWin(t, false);
}

// ---- battle 1: barriers, commanding the hero, the hero's skill ------------------------------------

void GameLayer::tutorialStaticEnemy0() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->pauseGame();
    t->updateTutorial(false);
    // The step is not moved here or in tutorialStaticEnemy1; within this class that waits for
    // tutorialStaticEnemy4.
    t->setAsStuckWithCallback(onTap([this] { tutorialStaticEnemy1(); }));
}

void GameLayer::tutorialStaticEnemy1() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    lineThenMenu<TowerShowLayer>(21, &GameLayer::openBuildMenuAt,
                                 [](TowerShowLayer* menu) { menu->tutorialStaticEnemyBuildTower0(); });
}

void GameLayer::tutorialUpGrade1() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    // The same place as in tutorialStaticEnemy1, so the tower built there is the one upgraded.
    lineThenMenu<SellAndUpLayer>(21, &GameLayer::openUpgradeMenuAt,
                                 [](SellAndUpLayer* menu) { menu->tutorialUpGrade0(); });
}

void GameLayer::tutorialStaticEnemy3() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    engine::Node* barrier = nullptr;
    // The first barrier of the kind is taken, and just that one gets the changed degree.
    for (engine::Ref* r : *_barriers) {
        auto* enemy = dynamic_cast<BattleEnemy*>(r);
        if (enemy && enemy->getType() == kTutorialBarrierType) {
            barrier = enemy->asNode();
            enemy->setDiffcultDegree(kTutorialBarrierDegree);
            break;
        }
    }
    t->updateTutorial(false);
    // With no such barrier the pointing is skipped, and tutorialStaticEnemy4 clears the line and
    // resumes the battle.
    if (!barrier) {
        tutorialStaticEnemy4();
        return;
    }
    // Holds the barrier until the tap, since the callback may run after it has left the barrier
    // list.
    engine::RefPtr<engine::Node> target(barrier);
    t->setCallback(onTap([this, target] {
        setSelectedTarget(target.get());
        tutorialStaticEnemy4();
    }));
    const engine::Size size = barrier->getContentSize();
    // The finger points left of and above the barrier's position: for a barrier of 80 x 60 the
    // offset is (-20, 30).
    t->showAtFocusPt(_tiledMap->convertToWorldSpace(barrier->getPosition() +
                                                    engine::Vec2(-size.width / 4, size.height / 2)),
                     true);
}

void GameLayer::tutorialStaticEnemy4() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    // Ends the barrier part from both paths of tutorialStaticEnemy3, so the resume, the clearing
    // and the step are kept in one place.
    t->resumeGame();
    t->clear();
    t->prepareNextTutorial();
}

// Starts a chain of three methods that hand the same enemy on, each holding a reference to it
// until its own tap. The battle is paused here, and nothing in the chain resumes it before
// tutorialHeroSkill0 takes over.
void GameLayer::tutorialAttackEnemy(engine::Node* enemy) {
    GameTutorialLayer* t = tutorialLayer();
    if (!t || !enemy) return;
    engine::RefPtr<engine::Node> target(enemy);
    t->pauseGame();
    t->updateTutorial(false);
    t->setAsStuckWithCallback(onTap([this, target] { tutorialAttackEnemy1(target.get()); }));
    t->prepareNextTutorial();
}

void GameLayer::tutorialAttackEnemy1(engine::Node* enemy) {
    GameTutorialLayer* t = tutorialLayer();
    if (!t || !enemy) return;
    engine::RefPtr<engine::Node> target(enemy);
    t->updateTutorial(true);
    t->setAsStuckWithCallback(onTap([this, target] { tutorialAttackEnemy2(target.get()); }));
    t->prepareNextTutorial();
}

// The line and its blocker stay: a tap beside the finger comes here again.
void GameLayer::tutorialAttackEnemy2(engine::Node* enemy) {
    GameTutorialLayer* t = tutorialLayer();
    if (!t || !enemy) return;
    engine::RefPtr<engine::Node> target(enemy);
    t->setCallback(onTap([this, target] {
        // Does what a tap on an enemy does in onTouchEnded, but without asking whether the hero
        // can find a way. The marker is hidden first for the same reason as there.
        if (_hero) _hero->killTarget(target.get());
        hideSelectSprite();
        showSelectSprite(target.get());
        setSelectedTarget(target.get());
        tutorialHeroSkill0();
    }));
    const engine::Size size = enemy->getContentSize();
    // The finger points half the enemy's height above its position.
    t->showAtFocusPt(_tiledMap->convertToWorldSpace(enemy->getPosition() + engine::Vec2(0, size.height / 2)),
                     true);
    t->prepareNextTutorial();
}

void GameLayer::tutorialHeroSkill0() {
    // The skill part belongs to the HUD; with a HUD of another class, or none, the chain ends
    // here.
    if (auto* hud = dynamic_cast<GameHudLayer*>(_hud)) hud->tutorialHeroSkill0();
}

// ---- battle 2: hero houses ------------------------------------------------------------------------

void GameLayer::tutorialBuildHeroHouse0() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    t->pauseGame();
    // Place 19 gets the first house and place 5, in tutorialBuildSecondHeroHouse, the second.
    lineThenMenu<TowerShowLayer>(19, &GameLayer::openBuildMenuAt,
                                 [](TowerShowLayer* menu) { menu->tutorialBuildHeroHouse(); });
}

void GameLayer::tutorialCallHero() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    // The house added last to the list is the one pointed at.
    auto* house = dynamic_cast<HeroHouse*>(_heroHouses->getLastObject());
    t->updateTutorial(false);
    // The line is already up at this point, so abandoning must clear it as well as resume the
    // battle.
    if (!house) {
        abandonTutorialStep();
        return;
    }
    engine::RefPtr<HeroHouse> hold(house);
    t->setCallback(onTap([this, t, hold] {
        HeroHouseLayer* picker = HeroHouseLayer::createWithHeroHouse(hold.get());
        if (!picker) {
            abandonTutorialStep();
            return;
        }
        picker->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(picker, kTopZOrder);
        // The picker is placed and added to the layer before it starts its own guidance.
        picker->tutorialCallHero();
        t->prepareNextTutorial();
    }));
    // The house's position is in its parent's space, so the parent converts it, not this layer.
    t->showAtFocusPt(house->getParent()->convertToWorldSpace(house->getPosition()), true);
}

void GameLayer::tutorialBuildSecondHeroHouse() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    lineThenMenu<TowerShowLayer>(5, &GameLayer::openBuildMenuAt, [t](TowerShowLayer* menu) {
        // The step moves when the menu has opened, not when the finger appears, so a menu that
        // fails to open leaves the step where it was.
        t->prepareNextTutorial();
        menu->tutorialBuildHeroHouse();
    });
}

void GameLayer::tutorial2End() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) {
        gameWin();
        return;
    }
    gameOver();
    // Here the step moves at the tap, unlike in tutorialEnd.
    lastLineThenWin(t, true);
}

// ---- battle 3: the five elements ------------------------------------------------------------------

void GameLayer::tutorialBuildTower(int kind, int placeId, const Touch& next) {
    // Puts the finger on the place; its tap opens the build menu there, which gets the kind to
    // build and the callback to go on with. Whoever passes next is responsible for resuming the
    // battle, as this method pauses it.
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->pauseGame();
    fingerToMenu<TowerShowLayer>(placeId, &GameLayer::openBuildMenuAt, [t, kind, next](TowerShowLayer* menu) {
        // The finger has done its work and is removed before the menu guides the player further.
        t->clear();
        menu->tutorialBuildTower(kind, next);
    });
}

// Pause, line `line` on the left, and the finger on the place whose tap opens the build menu
// there for `kind`; after the build the battle goes on.
static void elementStep(GameLayer* battle, GameTutorialLayer* t, int kind, int placeId) {
    t->pauseGame();
    t->updateTutorial(true);
    battle->tutorialBuildTower(kind, placeId, onTap([t] {
                                   t->resumeGame();
                                   t->clear();
                               }));
    // Moves the step while the finger is still waiting, so the build itself happens in the next
    // one.
    t->prepareNextTutorial();
}

void GameLayer::tutorialBuildTower3() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    elementStep(this, t, 3, 21);
}

void GameLayer::tutorialBuildTower4() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    elementStep(this, t, 4, 24);
}

void GameLayer::tutorialWuxingAlert() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->pauseGame();
    t->updateTutorial(false);
    // Nothing is built here: the tap just clears the line and lets the battle go on.
    t->setAsStuckWithCallback(onTap([t] {
        t->clear();
        t->resumeGame();
    }));
    t->prepareNextTutorial();
}

void GameLayer::tutorialBuildTower2() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    t->pauseGame();
    t->updateTutorial(false);
    // Begins a chain under one pause: kind 2 at place 19, then kind 1 at place 20, then the alert,
    // whose tap resumes the battle. Each of the three methods moves the step once.
    tutorialBuildTower(2, 19, onTap([this] { tutorialBuildTower1(); }));
    t->prepareNextTutorial();
}

void GameLayer::tutorialBuildTower1() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    // No new line is shown for the second tower; the finger alone leads to it.
    tutorialBuildTower(1, 20, onTap([this] { tutorialWuxingAlert2(); }));
    t->prepareNextTutorial();
}

void GameLayer::tutorialWuxingAlert2() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->updateTutorial(false);
    t->showWuxingAlert();
    t->setAsStuckWithCallback(onTap([t] {
        // Ends the pause that tutorialBuildTower2 began.
        t->resumeGame();
        t->clear();
    }));
    t->prepareNextTutorial();
}

void GameLayer::tutorial3End_0() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) {
        gameWin();
        return;
    }
    gameOver();
    t->updateTutorial(true);
    // This ending has two lines. The first tap leads to the second line, and the tap on that one
    // wins the battle.
    t->setAsStuckWithCallback(onTap([this] { tutorial3End_1(); }));
    t->prepareNextTutorial();
}

void GameLayer::tutorial3End_1() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    // The null test above repeats the one in tutorial3End_0 because this runs later, from a tap.
    lastLineThenWin(t, false);
}

// ---- battle 4: flying and hidden enemies ----------------------------------------------------------

void GameLayer::tutorial4FlyEnemy() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    t->pauseGame();
    t->updateTutorial(false);
    // The step does not move here or in tutorial4BuildTower0, but in tutorial4Upgrade, once the
    // upgrade menu has opened.
    t->setAsStuckWithCallback(onTap([this] { tutorial4BuildTower0(); }));
}

void GameLayer::tutorial4BuildTower0() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->clear();
    fingerToMenu<TowerShowLayer>(21, &GameLayer::openBuildMenuAt, [this](TowerShowLayer* menu) {
        // Kind 0 goes up on place 21, and the callback then points at the same place to upgrade
        // it.
        menu->tutorialBuildTower(0, onTap([this] { tutorial4Upgrade(); }));
    });
}

void GameLayer::tutorial4Upgrade() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->clear();
    fingerToMenu<SellAndUpLayer>(21, &GameLayer::openUpgradeMenuAt, [t](SellAndUpLayer* menu) {
        t->prepareNextTutorial();
        // Takes the finger away before the menu shows its own guidance.
        t->clear();
        menu->tutorialUpGrade0();
    });
}

void GameLayer::tutorial4HideEnemy() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    closeBuildMenu();
    t->pauseGame();
    t->updateTutorial(true);
    t->setAsStuckWithCallback(onTap([this, t] {
        // Both lines belong to one step, as nothing moves it between them. The second tap leads to
        // the building.
        t->updateTutorial(true);
        t->setAsStuckWithCallback(onTap([this] { tutorial4BuildTower5(); }));
    }));
}

void GameLayer::tutorial4BuildTower5() {
    GameTutorialLayer* t = tutorialLayer();
    if (!t) return;
    t->clear();
    fingerToMenu<TowerShowLayer>(11, &GameLayer::openBuildMenuAt, [this, t](TowerShowLayer* menu) {
        // The callbacks nest: one shows the last line, and the tap on that line ends the script.
        menu->tutorialBuildTower(5, onTap([this, t] {
                                     t->updateTutorial(true);
                                     t->setAsStuckWithCallback(onTap([this, t] {
                                         t->clear();
                                         t->resumeGame();
                                         // The gold is granted after the battle has resumed, and
                                         // the step moves last of all.
                                         addGold(kTutorialFlagGold);
                                         t->prepareNextTutorial();
                                     }));
                                 }));
    });
}
