// GameHudLayer: the tutorial's HUD steps: which HUD parts the early steps hide, calling a wave
// early (steps 3-4), the game speed (step 4), the player skill (steps 5-6) and the hero's skill
// button (steps 12-14). Each step reacts to the end of a tap only.
#include "battle/hud/GameHudLayer.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleHero.h"
#include "battle/GameLayer.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "foundation/CommonUtiles.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// Gives null without a battle, without a tutorial layer, or when that layer is of another type.
// The steps below rely on this single check to do nothing outside the tutorial.
GameTutorialLayer* tutorialOf(GameLayer* battle) {
    return battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
}

// A node's position is relative to its parent, so the parent does the conversion to world space. A
// node without a parent gives its own position, and null gives the origin.
engine::Vec2 worldCentre(engine::Node* node) {
    if (!node) return engine::Vec2::ZERO;
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}
} // namespace

void GameHudLayer::tutorialInit() {
    // The limits overlap, so an early step hides the most. Step 2 meets all four conditions; step
    // 4 keeps the speed toggle but still hides the control menu and player skill and disables the
    // hero's skill button; step 12 only hides the control menu. The menus and toggle must be built
    // before this runs.
    const int step = tutorialStep();
    if (step <= 14) _controlMenu->setVisible(false);
    if (step <= 3) {
        _controlMenu->setEnabled(false);
        _speedToggle->setVisible(false);
    }
    if (step <= 11 && _curSkillBtn) _curSkillBtn->setEnable(false);
    if (step <= 4 && _playerSkill) _playerSkill->setVisible(false);
}

// Step 3: the newest call button stops at 99 % under a glow while the line explains it.
void GameHudLayer::tutorialQuickSpawnEnemy() {
    GameTutorialLayer* tutorial = tutorialOf(battle());
    // An empty list gives null here, and the step then ends before anything is paused.
    auto* button = static_cast<engine::Node*>(_callButtons->getLastObject());
    if (!tutorial || !button) return;
    tutorial->pauseGame();
    tutorial->updateTutorial(true);
    button->setVisible(true);
    // The timer and the button are paused separately, because pausing a node does not pause its
    // children. Otherwise an action on the timer could move it on from 99.
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(button->getChildByName(kCallTimerName))) {
        timer->setPercentage(99);
        timer->pause();
    }
    button->pause();
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("fire.png")) {
        glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
        glow->setOpacity(125);
        // Fits the glow to the button's width: a button 120 wide and a glow 60 wide give a scale
        // of 2. The check avoids dividing by zero.
        if (glow->getContentSize().width > 0)
            glow->setScale(button->getContentSize().width / glow->getContentSize().width);
        glow->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(glow);
        // Opacity goes from 125 to 0 and back, half a second each way, so the loop joins without a
        // jump.
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::FadeTo::create(0.5f, 125))));
    }
    tutorial->setAsStuckWithCallback([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) tutorialQuickSpawnEnemy1();
    });
}

// The finger on the call button: 100 gold whatever its timer shows, and the wave comes.
void GameHudLayer::tutorialQuickSpawnEnemy1() {
    GameTutorialLayer* tutorial = tutorialOf(battle());
    auto* button = static_cast<engine::Node*>(_callButtons->getLastObject());
    if (!tutorial || !button) return;
    tutorial->updateTutorial(true);
    tutorial->setCallback([this, tutorial](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        GameLayer* b = battle();
        // The newest button is looked up again at the tap instead of being captured, because the
        // list may have changed since the finger appeared. The amount paid is getQuickSpawnReward,
        // and it is shown at the button's position before the wave is called.
        auto* newest = static_cast<engine::Node*>(_callButtons->getLastObject());
        if (b && newest) {
            b->addGold(b->getQuickSpawnReward());
            b->showCoinGainAt(newest->getPosition(), b->getQuickSpawnReward());
        }
        addWaveBtnPressed(nullptr);
        tutorial->clear();
        tutorial->resumeGame();
        tutorial->prepareNextTutorial();
    });
    tutorial->showAtFocusPt(worldCentre(button), true);
}

// Step 4: the speed toggle appears and the finger moves it to 1.5.
void GameHudLayer::tutorialQuickGame() {
    GameTutorialLayer* tutorial = tutorialOf(battle());
    if (!tutorial) return;
    tutorial->pauseGame();
    _speedToggle->setVisible(true);
    tutorial->updateTutorial(false);
    tutorial->setCallback([this, tutorial](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // The tap reaches the tutorial and not the toggle, so the index is moved by hand before
        // hudBtnPressed handles the change. With two items, index 1 becomes (1 + 1) % 2 = 0; the
        // check on count avoids a modulo by zero.
        const auto count = static_cast<unsigned>(_speedToggle->getSubItems().size());
        if (count > 0) _speedToggle->setSelectedIndex((_speedToggle->getSelectedIndex() + 1) % count);
        hudBtnPressed(_speedToggle);
        tutorial->resumeGame();
        tutorial->clear();
    });
    tutorial->showAtFocusPt(worldCentre(_speedToggle), true);
    CommonUtiles::convertToNormalR(_speedToggle);
    // Called as soon as the finger is shown, not in the tap's callback as in steps 3 and 5.
    tutorial->prepareNextTutorial();
}

// Step 5: the player-skill button appears charged; the finger starts the skill in its tutorial
// mode (the drum waits for the next finger, step 6).
void GameHudLayer::tutorialGameSkill() {
    GameTutorialLayer* tutorial = tutorialOf(battle());
    if (!tutorial || !_playerSkill) return;
    tutorial->pauseGame();
    _playerSkill->setVisible(true);
    // Setting the time to the full cooldown makes the skill ready at once, and the next call
    // brings the button's timer in line with it.
    _playerSkill->setCurTime(_playerSkill->getCoolDown());
    _playerSkill->updateTimerSet();
    tutorial->updateTutorial(false);
    tutorial->setCallback([this, tutorial](engine::Ref*, TouchType type) {
        // The name guards against a second start: the first tap adds a child called
        // kSkillLayerName, and later taps find it and return. The setName below is therefore
        // needed.
        if (type != TouchType::ENDED || getChildByName(kSkillLayerName)) return;
        if (GameLayer* b = battle()) b->setGameState(kGameStateTutorialSkill);
        GameLayerSkill* skill = GameLayerSkill::create();
        if (!skill) return;
        skill->setSkillBtn(_playerSkill);
        skill->setName(kSkillLayerName);
        // As delegate the HUD receives the skill's calls, such as gameSkillEnd. The tutorial is
        // neither cleared nor resumed here, since the next step continues from this skill.
        skill->setDelegate(this);
        addChild(skill, GameLayer::kTopZOrder);
        tutorial->prepareNextTutorial();
        skill->tutorialQiGu();
    });
    tutorial->showAtFocusPt(worldCentre(_playerSkill), true);
}

// Step 12: the hero's skill button, enabled for the finger.
void GameHudLayer::tutorialHeroSkill0() {
    GameTutorialLayer* tutorial = tutorialOf(battle());
    if (!tutorial || !_curSkillBtn) return;
    // Lifts the lock that tutorialInit sets up to step 11.
    _curSkillBtn->setEnable(true);
    tutorial->updateTutorial(false);
    tutorial->setCallback([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) tutorialHeroSkill1();
    });
    tutorial->showAtFocusPt(worldCentre(_curSkillBtn), true);
    tutorial->prepareNextTutorial();
}

void GameHudLayer::tutorialHeroSkill1() {
    GameLayer* b = battle();
    GameTutorialLayer* tutorial = tutorialOf(b);
    // A tutorial can only come from a battle, so past this check b is not null either.
    if (!tutorial) return;
    // The tap went to the tutorial, so the button's shot and the hero's skill are both triggered
    // by hand. Without a current hero the tutorial still moves on and the battle resumes.
    if (_curSkillBtn) _curSkillBtn->shoot();
    if (BattleHero* hero = b->currentHeroPort()) hero->prepareSkill();
    tutorial->clear();
    tutorial->prepareNextTutorial();
    tutorial->resumeGame();
}
