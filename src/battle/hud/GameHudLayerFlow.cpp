// GameHudLayer: the pause box of the back item and its events, and the end of the battle: the
// victory screen, or the failure box after the battle greys out.
#include "battle/hud/GameHudLayer.h"

#include "actions/Actions.h"
#include "battle/GameLayer.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/FailLayer.h"
#include "battle/screens/GameLoadingView.h"
#include "battle/screens/PauseBox.h"
#include "battle/screens/VictoryLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/HSLModelAction.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sched/Scheduler.h"
#include "ui/Menu.h"

namespace {
// Scales the one scheduler that every scene shares, so the value outlasts the HUD. It leaves
// _speed alone, which is how the player's choice survives a pause: with _speed at 1.5 the box runs
// at 1.0, and kEventHidden puts 1.5 back.
void setScheduleSpeed(float speed) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(speed);
}

// Centred on the HUD at the top, scaled like every box of the battle.
void showCentred(engine::Node* hud, engine::Node* box) {
    box->setPosition(Config::screenCenter());
    box->setScale(Config::ratio());
    hud->addChild(box, GameLayer::kTopZOrder);
}
} // namespace

// ---- the pause box -----------------------------------------------------------------------------

void GameHudLayer::showPauseBox() {
    // Opens the box in the order its events need: the handler is set before the box can report
    // anything, and _pauseBox is stored before the animation starts, so that kEventHidden can
    // recognise it. The HUD owns the box as a child; _pauseBox is only a plain pointer to it.
    PauseBox* box = PauseBox::create();
    if (!box) return;
    box->setTargetAndMethod(this, &GameHudLayer::pauseBoxEvent);
    showCentred(this, box);
    _pauseBox = box;
    _pauseBoxOpen = true;
    box->showWithAnimation();
    // The box animates at normal speed.
    setScheduleSpeed(1.0f);
    pauseGame();
}

// Handles what the box reports. Resuming takes two events: kEventResume starts the hiding
// animation and lets the battle run, while kEventHidden later removes the box and restores the
// game speed. Until then the battle runs at the box's 1.0.
void GameHudLayer::pauseBoxEvent(PauseBox* box, int event) {
    switch (event) {
    case PauseBox::kEventResume:
        if (box) box->hideWithAnimation();
        _pauseBoxOpen = false;
        resumeGame();
        break;
    case PauseBox::kEventRestart:
        // The battle is resumed first and only then marked as over, so the last state set before
        // the transition is kGameStateOver. The next scene is built by the function passed to the
        // transition.
        resumeGame();
        if (GameLayer* b = battle()) b->setGameState(kGameStateOver);
        QXAudioManager::getInstance()->playEffect("battle-start");
        CusTransitionFade::create(
            1.0f, [] { return GameLoadingView::scene(); }, engine::Color3B::BLACK, kTransSceneReplace);
        break;
    case PauseBox::kEventHome: {
        resumeGame();
        if (GameLayer* b = battle()) b->setGameState(kGameStateOver);
        // Both values are worked out here and captured by copy, so the scene function needs
        // neither the HUD nor the game mode when it runs. Game mode 1 opens the city with
        // kCityChallengeBox, any other mode with kCityPlain.
        const bool interstitial = !GameLayer::isTutorialMap();
        const auto opening = GameData::shareData()->getGameMode() == 1 ? BattleNeighbours::kCityChallengeBox
                                                                       : BattleNeighbours::kCityPlain;
        CusTransitionFade::create(
            1.0f, [interstitial, opening] { return BattleNeighbours::cityScene(0, interstitial, opening); },
            engine::Color3B::WHITE, kTransSceneReplace);
        break;
    }
    case PauseBox::kEventHidden:
        if (box) box->removeFromParent();
        // Compares addresses only, since the box may already be destroyed by the line above. The
        // pointer is cleared only for the box it holds, so a different box stored there stays
        // known.
        if (box == _pauseBox) _pauseBox = nullptr;
        setScheduleSpeed(_speed);
        break;
    case PauseBox::kEventHelp:
        // A help book that cannot be made leaves the paused battle as it is.
        if (engine::Scene* help = BattleNeighbours::helpScene())
            engine::Director::getInstance()->pushScene(help);
        break;
    default:
        break;
    }
}

// ---- end of the battle ---------------------------------------------------------------------------

void GameHudLayer::gameOver() {
    // Shared first step of victory and defeat. The two menus must exist by now, while the hero
    // menu, skill button and player skill are optional and checked. The end screens animate at 1.0
    // whatever speed was chosen.
    _controlMenu->setEnabled(false);
    _buttonMenu->setEnabled(false);
    if (_heroMenu) _heroMenu->setInPause(true);
    if (_curSkillBtn) _curSkillBtn->inPause(true);
    if (_playerSkill) _playerSkill->skillPause();
    setScheduleSpeed(1.0f);
    QXAudioManager::getInstance()->stopBackgroundMusic();
}

void GameHudLayer::gameWin() {
    gameOver();
    setScheduleSpeed(1.0f);
    VictoryLayer* victory = VictoryLayer::create();
    if (!victory) return;
    showCentred(this, victory);
    victory->showWithAnimate();
}

void GameHudLayer::gameFailWithAnimation() {
    // The running scene is drawn into a texture before gameOver and pauseGame, so the picture
    // shows the battle as it stood before the controls were locked.
    const engine::Size screen = Config::ScreenSize();
    engine::RenderTexture* shot =
        engine::RenderTexture::create(static_cast<int>(screen.width), static_cast<int>(screen.height),
                                      engine::Texture2D::PixelFormat::RGB888);
    if (shot) {
        shot->begin();
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            shot->visitNode(running);
        shot->end();
    }
    gameOver();
    pauseGame();
    // Without a picture there is nothing to grey out, so the failure box comes at once.
    engine::Sprite* picture = shot ? shot->getSprite() : nullptr;
    if (!picture) {
        gameFail();
        return;
    }
    // Removing the sprite from the render texture drops its parent's reference. This one keeps it
    // alive until addChild gives it to the HUD.
    engine::RefPtr<engine::Sprite> keep(picture);
    picture->removeFromParent();
    picture->setPosition(Config::screenCenter());
    addChild(picture, GameLayer::kTopZOrder);
    // One second of colour change and 0.2 of waiting bring the failure box after 1.2 seconds. The
    // picture is the HUD's child, so the action holding this goes with the HUD.
    picture->runAction(engine::Sequence::create(HSLModelAction::create(1.0f, 1, 0, 1, 1, 1, 1),
                                                engine::DelayTime::create(0.2f),
                                                engine::CallFunc::create([this] { gameFail(); })));
}

void GameHudLayer::gameFail() {
    FailLayer* fail = FailLayer::create();
    if (!fail) return;
    showCentred(this, fail);
    CommonUtiles::runFadeEffect(fail, 0, 255, 0.5f);
}

void GameHudLayer::gameFailAnimationCallback() {
    CommonUtiles::convertToGreyR(this);
    if (GameLayer* b = battle()) CommonUtiles::convertToGreyR(b);
}
