// GameLayer: the in-battle tutorial as the battle layer sees it: the step and the in-tutorial
// flag read from the tutorial overlay, the fixed line-up of the tutorial battles, and the
// script steps that the frame logic and the towers reach. The steps are the tutorial script's:
// until a battle has a script they leave the battle as it is.
#include "battle/GameLayer.h"

#include "battle/BattleTutorial.h"
#include "foundation/ui/ScaleGesture.h"

namespace {
// The tutorial battles' fixed line-up.
constexpr int kTutorialAttackHero = 25;
constexpr int kTutorialDefenceHeroA = 5;
constexpr int kTutorialDefenceHeroB = 24;
} // namespace

int GameLayer::shouldShowTutorialIndex() {
    return _tutorial ? _tutorial->getTutorialIndex() : -1;
}

bool GameLayer::isInTutorial() {
    return _tutorial ? _tutorial->isInTutorial() : false;
}

void GameLayer::tutorialInit() {
    if (_scaleGesture) _scaleGesture->setDelegate(static_cast<engine::Ref*>(nullptr), ScaleGesture::Report());
    _attackHeroTypes = {kTutorialAttackHero};
    _defenseHeroTypes = {kTutorialDefenceHeroA, kTutorialDefenceHeroB};
}

void GameLayer::tutorialStart() {}
void GameLayer::tutorialUpGrade() {}
void GameLayer::tutorialStaticEnemy0() {}
void GameLayer::tutorialBuildHeroHouse0() {}
void GameLayer::tutorialBuildTower3() {}
void GameLayer::tutorialBuildTower2() {}
void GameLayer::tutorial4FlyEnemy() {}
void GameLayer::tutorial4HideEnemy() {}
void GameLayer::tutorialWuxingAlert() {}
void GameLayer::tutorialEnd() {}
void GameLayer::tutorial3End_0() {}
void GameLayer::tutorial2End() {}
void GameLayer::tutorialAttackEnemy(engine::Node*) {}
void GameLayer::tutorialBuildTower4() {}
