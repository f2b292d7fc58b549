// GameHudLayer: building the HUD, the counters, the controls and the pause, the call-next-wave
// buttons, the enemy warnings, the hero-skill alert, the token flights, the hero menu and the
// skill buttons, and the player skill.
#include "battle/hud/GameHudLayer.h"

#include <cmath>
#include <cstdlib>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleHero.h"
#include "battle/GameLayer.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/HeroUIInfo.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/hud/SpriteWithText.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "platform/PlatformHelper.h"
#include "platform/vnAdsManagerCC.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"
#include "sched/Scheduler.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

namespace {
// Builds the battle's on-screen controls and passes input on to the current GameLayer, which it
// looks up whenever needed. init creates the panels, whose tags let ctrBtnPressed find and slide
// them; onEnter fills the counters and applies the game speed. Pausing goes through pauseGame and
// resumeGame, which the pause toggle and the player skill share. Wave buttons live on the map but
// are listed here, so that one press or timeout removes them all. Widgets whose creation can fail
// stay null and are checked before use.
constexpr int kSlideTag = 0x51de;
constexpr int kHeroHeadGroup = 28;
constexpr float kSlideSeconds = 0.5f;
constexpr float kFlightSpeed = 600.0f; // px per second of a token's flight

// A missing frame gives a placeholder, so callers can use the result without a null check.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::createPlaceholder(frame);
}

// The frame is loaded twice because the normal and the selected image are separate nodes of the
// item.
engine::MenuItemSprite* imageItem(const char* frame, const engine::MenuItem::Callback& callback) {
    return engine::MenuItemSprite::create(frameSprite(frame), frameSprite(frame), callback);
}

// The scheduler is shared, so the scale also applies to the HUD's own actions: at 2.0 a slide of
// 0.5 s takes 0.25 s.
void setScheduleSpeed(float speed) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(speed);
}

// Stops the node's slide and starts a new one to `to`.
void slide(engine::Node* node, const engine::Vec2& to) {
    if (!node) return;
    // Two moves running on one node would both set its position, so the earlier slide has to end
    // first.
    node->stopActionByTag(kSlideTag);
    engine::Action* move = engine::MoveTo::create(kSlideSeconds, to);
    move->setTag(kSlideTag);
    node->runAction(move);
}
} // namespace

GameHudLayer::GameHudLayer() = default;

// These two arrays are the references that init retained; the widgets belong to the scene graph as
// children.
GameHudLayer::~GameHudLayer() {
    ENGINE_SAFE_RELEASE(_callButtons);
    ENGINE_SAFE_RELEASE(_skillButtons);
}

GameHudLayer* GameHudLayer::create() {
    return engine::finishCreateWith(new GameHudLayer(), [](GameHudLayer* h) { return h->init(); });
}

// Asked for on each use, so the HUD stores no battle pointer that could go stale. The result may
// be null.
GameLayer* GameHudLayer::battle() {
    return GameLayer::currentLayer();
}

bool GameHudLayer::onTutorialMap() const {
    return GameLayer::isTutorialMap();
}

// Without a battle this gives -1, which passes every "up to step n" test, so callers combine it
// with onTutorialMap.
int GameHudLayer::tutorialStep() const {
    GameLayer* b = battle();
    return b ? b->shouldShowTutorialIndex() : -1;
}

int GameHudLayer::callBonus(int reward, float percentage) {
    // Rounds up: a reward of 50 with 33 percent left is 16.5 and pays 17, while 0 percent pays
    // nothing.
    return static_cast<int>(std::ceil(static_cast<double>(reward) * percentage / 100.0));
}

// ---- building ------------------------------------------------------------------------------------

bool GameHudLayer::init() {
    if (!Layer::init()) return false;
    // Both lists must exist before the widgets are built, since initSkillBtns adds to one of them;
    // retaining keeps them beyond this call.
    _callButtons = engine::Array::create();
    _callButtons->retain();
    _skillButtons = engine::Array::create();
    _skillButtons->retain();
    _speed = 1.0f;
    const engine::Size size = getContentSize();
    // Drawn only while the battle is paused by the HUD (clear, it would still cost a full-screen
    // blend every frame).
    _dimCover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    _dimCover->setVisible(false);
    addChild(_dimCover);
    _warningColumn = engine::Node::create();
    _warningColumn->setAnchorPoint(engine::Vec2(0.5f, 0));
    // A provisional place: initHudBtns moves the column above the back item, so the column has to
    // be created before that call.
    _warningColumn->setPosition(size.width * 0.06f, size.height * 0.75f);
    _warningColumn->setScale(Config::ratio());
    addChild(_warningColumn);
    initHudShow();
    initPSkillBtn();
    initHudBtns();
    initHudControl();
    initHeroSelBtns();
    initSkillBtns();
    return true;
}

SpriteWithText* GameHudLayer::counterWithIcon(const char* icon, int index) {
    SpriteWithText* counter = SpriteWithText::csbCreate();
    if (!counter) return nullptr;
    const float ratio = Config::ratio();
    counter->setScale(ratio);
    // Counters stand 200 units apart from a margin of 30, all scaled: index 2 lies at 430 times
    // the ratio.
    counter->setPosition((200.0f * static_cast<float>(index) + 30.0f) * ratio,
                         getContentSize().height * 0.9f);
    counter->setFlag(engine::Sprite::createWithSpriteFrameName(icon));
    counter->updateText("");
    return counter;
}

void GameHudLayer::initHudShow() {
    engine::Node* panel = engine::Node::create();
    addChild(panel, 0, kTagCounters);
    // The two arrays run in parallel, and their order is also the order on screen from left to
    // right. A counter that could not be made leaves its member null.
    SpriteWithText** counters[] = {&_goldShow, &_waveShow, &_castleShow, &_merShow};
    const char* icons[] = {"hud_coin.png", "hud_wave.png", "hud_hp.png", "hud_honor.png"};
    for (int i = 0; i < 4; ++i) {
        *counters[i] = counterWithIcon(icons[i], i);
        if (*counters[i]) panel->addChild(*counters[i]);
    }
}

void GameHudLayer::initPSkillBtn() {
    _playerSkill = PlayerSKill::create();
    if (!_playerSkill) return;
    _playerSkill->setScale(Config::ratio());
    // Puts the left edge 30 px from the screen's edge: with a scaled width of 100 and a centred
    // anchor, x is 50 + 30 = 80.
    _playerSkill->setPosition(_playerSkill->getAnchorPointInPoints().x * _playerSkill->getScale() + 30.0f,
                              getContentSize().height * 0.76f);
    // Saved once the position is final, as the place ctrBtnPressed slides the button back to.
    _playerSkillHome = _playerSkill->getPosition();
    _playerSkill->setEnable(false);
    _playerSkill->setCoolDown(360.0f);
    _playerSkill->updateTimerSet();
    _playerSkill->setTarget(this, &GameHudLayer::playerSkillPressed);
    addChild(_playerSkill);
}

void GameHudLayer::initHudBtns() {
    engine::Node* panel = engine::Node::create();
    addChild(panel, 0, kTagButtons);
    const float ratio = Config::ratio();
    auto pressed = [this](engine::Ref* item) { hudBtnPressed(item); };
    _backItem = imageItem("hud_btn_back.png", pressed);
    _backItem->setTag(kItemBack);
    // The order of the pictures carries meaning: index 0 is the running battle and index 1 the
    // paused one, as hudBtnPressed reads it.
    _pauseToggle = engine::MenuItemToggle::createWithCallback(
        pressed, imageItem("hud_btn_pause.png", nullptr), imageItem("hud_btn_go_on.png", nullptr));
    _pauseToggle->setTag(kItemPause);
    // The three pictures stand in the order of the speed table in hudBtnPressed, so a change to
    // one needs the same change in the other.
    _speedToggle = engine::MenuItemToggle::createWithCallback(
        pressed, imageItem("hud_btn_progress.png", nullptr), imageItem("hud_btn_progressx1.png", nullptr),
        imageItem("hud_btn_progressx2.png", nullptr));
    _speedToggle->setTag(kItemSpeed);
    // Scaling comes before the alignment, which spaces the items by their scaled widths.
    for (engine::MenuItem* item :
         {static_cast<engine::MenuItem*>(_backItem), static_cast<engine::MenuItem*>(_pauseToggle),
          static_cast<engine::MenuItem*>(_speedToggle)})
        item->setScale(ratio);
    _buttonMenu = engine::Menu::create(_backItem, _pauseToggle, _speedToggle);
    _buttonMenu->alignItemsHorizontallyWithPadding(5.0f);
    const float backHalf = _backItem->getContentSize().width * _backItem->getScale() / 2;
    // Alignment centres the row on the menu's origin, so the back item has a negative x. With
    // three items 100 wide it sits at -105, the menu goes to 105 + 50 + 30 = 185, and the row's
    // left edge lands at 30.
    _buttonMenu->setPosition(std::fabs(_backItem->getPositionX()) + backHalf + 30.0f,
                             getContentSize().height * 0.075f);
    panel->addChild(_buttonMenu);
    // The warnings stack upwards from the top edge of the back item.
    const engine::Vec2 top(_backItem->getContentSize().width / 2, _backItem->getContentSize().height);
    // The conversion follows the chain of parents, so it needs the menu placed and already
    // attached to the layer.
    _warningColumn->setPosition(convertToNodeSpace(_backItem->convertToWorldSpace(top)));
}

void GameHudLayer::initHudControl() {
    const float ratio = Config::ratio();
    _controlItem = imageItem("hud_btn_control.png", [this](engine::Ref* item) { ctrBtnPressed(item); });
    // The tag doubles as the state of the controls: 0 while they are in view, 1 while they are
    // slid away.
    _controlItem->setTag(0);
    _controlItem->setScale(ratio);
    const engine::Size itemSize = _controlItem->getContentSize();
    const engine::Size size = getContentSize();
    // Leaves a scaled gap of 5 between the item and the top and right edges, whatever its image
    // size.
    _controlItem->setPosition(size.width - (itemSize.width / 2 + 5) * ratio,
                              size.height - (itemSize.height / 2 + 5) * ratio);
    _controlMenu = engine::Menu::create(_controlItem);
    _controlMenu->setPosition(engine::Vec2::ZERO);
    addChild(_controlMenu);
    // On the tutorial map the slide control starts disabled up to step 3.
    if (onTutorialMap() && tutorialStep() <= 3) _controlMenu->setEnabled(false);
}

void GameHudLayer::initHeroSelBtns() {
    QXAssetsManager::loadAssets(kHeroHeadGroup);
    std::vector<int> types;
    if (GameLayer* b = battle()) types = b->getAttackHeroTypes();
    // Shorter line-ups are filled with -1 for empty slots, so a single hero of type 4 becomes 4,
    // -1, -1. Longer lists pass unchanged.
    while (types.size() < 3)
        types.push_back(-1);
    _heroMenu = HeroSelectMenu::createWithHeros(types);
    if (!_heroMenu) return;
    _heroMenu->setScale(Config::ratio());
    _heroMenu->setPosition(getContentSize().width * 0.94f, getContentSize().height * 0.57f);
    _heroMenu->setCallback([this](int type) { heroMenuCallback(type); });
    addChild(_heroMenu, 0, kTagHeroMenu);
}

void GameHudLayer::initSkillBtns() {
    engine::Node* panel = engine::Node::create();
    addChild(panel, 0, kTagSkillButtons);
    GameLayer* b = battle();
    if (!b) return;
    const engine::Vec2 at(getContentSize().width * 0.94f, getContentSize().height * 0.225f);
    // Every hero's button is built up front at the same spot and hidden; choosing a hero later
    // just swaps which one is visible.
    for (int type : b->getAttackHeroTypes()) {
        SkillButton* button =
            SkillButton::create(frameSprite(HeroUIInfo::value(type, "skillimage")),
                                frameSprite("skillMask.png"), 0.0f, this, &GameHudLayer::skillBtnPressed);
        if (!button) continue;
        button->setHeroType(type);
        button->setScale(Config::ratio());
        button->setPosition(at);
        button->setVisible(false);
        panel->addChild(button);
        _skillButtons->addObject(button);
    }
    // The first button that could be created becomes the current one. With no heroes there is
    // none, and _curSkillBtn stays null.
    _curSkillBtn = static_cast<SkillButton*>(_skillButtons->getObjectAtIndex(0));
    if (!_curSkillBtn) return;
    _curSkillBtn->setVisible(true);
    // Remembered so that heroMenuCallback knows which button to hide on the next change.
    _heroType = _curSkillBtn->getHeroType();
    // Buttons are created with a cooldown of 0. This one gets the current hero's value here, the
    // others when their hero is selected.
    if (BattleHero* hero = b->currentHeroPort()) _curSkillBtn->setCoolDown(hero->getSkillCD());
}

void GameHudLayer::onEnter() {
    Layer::onEnter();
    for (SpriteWithText* counter : {_goldShow, _waveShow, _castleShow, _merShow})
        if (counter) counter->setScale(Config::ratio());
    if (GameLayer* b = battle()) {
        updateCastle(b->getCastleHp());
        updateGold(b->getGold());
        // The battle counts waves from 0 and the display from 1, so index 0 is shown as wave 1.
        updateWave(b->getWaveIndex() + 1);
    }
    updateMer();
    // Back from a screen pushed over the paused battle: the skill mask stays frozen.
    if (_pauseBoxOpen && _curSkillBtn) _curSkillBtn->inPause(true);
    // Applied on every entry, because the time scale is global and another screen may have run at
    // a different one.
    setScheduleSpeed(_speed);
}

// ---- counters and effects -------------------------------------------------------------------------

void GameHudLayer::updateGold(int) {
    GameLayer* b = battle();
    if (_goldShow && b) _goldShow->updateText(CommonUtiles::formatString("%d", b->getGold()).c_str());
}

void GameHudLayer::updateCastle(int points) {
    if (_castleShow) _castleShow->updateText(CommonUtiles::formatString("%d", points).c_str());
}

void GameHudLayer::updateWave(int number) {
    GameLayer* b = battle();
    // Shows the wave and the total, such as "3/20"; without a battle the total reads 0.
    if (_waveShow)
        _waveShow->updateText(CommonUtiles::formatString("%d/%d", number, b ? b->getWaveCount() : 0).c_str());
}

void GameHudLayer::updateMer() {
    if (_merShow)
        _merShow->updateText(CommonUtiles::formatString("%d", GameData::shareData()->getMer()).c_str());
}

void GameHudLayer::showCastleHpReduceEffect() {
    QXAudioManager::getInstance()->playEffect("life-loss");
    if (!_castleShow) return;
    engine::ParticleSystemQuad* particle =
        QXParticleManager::getInstance()->getParticleNode("life-loss.plist");
    if (!particle) return;
    // Nothing else keeps track of the effect, so it has to remove itself when it finishes.
    particle->setAutoRemoveOnFinish(true);
    const engine::Size s = _castleShow->getContentSize();
    // As a child of the counter the effect uses the counter's own coordinates and moves along when
    // the counters slide.
    particle->setPosition(s.width / 2, s.height / 2);
    _castleShow->addChild(particle, 1);
}

engine::Node* GameHudLayer::warningNode(const char* icon, const char* key) {
    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName(icon);
    // An empty sprite stands in for a missing icon, so the text still appears and the size can be
    // read.
    if (!flag) flag = engine::Sprite::create();
    engine::Node* warning = engine::Node::create();
    warning->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The size covers the icon and not the text, which starts at the right edge; stacking in
    // showEnemyWarning therefore goes by icon height.
    warning->setContentSize(flag->getContentSize());
    const engine::Size s = warning->getContentSize();
    flag->setPosition(s.width / 2, s.height / 2);
    warning->addChild(flag);
    engine::Label* text = engine::Label::createWithSystemFont(Config::localString(key), "Helvetica", 23);
    if (text) {
        text->setTextColor(engine::Color4B(255, 255, 0, 255));
        text->enableOutline(engine::Color4B(255, 255, 0, 255), 1);
        text->setAnchorPoint(engine::Vec2(0, 0.5f));
        text->setPosition(s.width, s.height / 2);
        warning->addChild(text);
    }
    return warning;
}

void GameHudLayer::showEnemyWarning(Wave* wave) {
    // The height is summed afresh from the warnings still present, so those that have removed
    // themselves no longer count.
    float height = 0;
    for (engine::Node* child : _warningColumn->getChildren())
        height += child->getContentSize().height;
    _warningColumn->setContentSize(engine::Size(0, height));
    if (!wave) return;
    int shown = 0;
    const struct {
        bool present;
        const char* icon;
        const char* key;
    } kinds[] = {{wave->isHaveHideEnemy(), "hud_enemy_hide_flag.png", "invisiable enemy approaching"},
                 {wave->isHaveFlyEnemy(), "hud_enemy_fly_flag.png", "flying enemy approaching"}};
    for (const auto& kind : kinds) {
        if (!kind.present) continue;
        engine::Node* warning = warningNode(kind.icon, kind.key);
        const float column = _warningColumn->getContentSize().height;
        // With icons 40 high in an empty column the first warning is centred at 20 and raises the
        // column to 40, and the second is centred at 60.
        const float y = column + warning->getAnchorPointInPoints().y;
        warning->setPosition((-_warningColumn->getPositionX() - warning->getContentSize().width) *
                                 _warningColumn->getScale(),
                             y);
        _warningColumn->addChild(warning);
        // Slides in to the column's centre line, stays for 5 s and then removes itself.
        warning->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, engine::Vec2(0, y)),
                                                    engine::DelayTime::create(5.0f),
                                                    engine::RemoveSelf::create()));
        _warningColumn->setContentSize(engine::Size(0, column + warning->getContentSize().height));
        ++shown;
    }
    // One horn sounds for the whole wave even when both kinds are present; the lowest random bit
    // chooses between horn1 and horn2.
    if (shown > 0)
        QXAudioManager::getInstance()->playEffect(
            CommonUtiles::formatString("horn%d", 1 + static_cast<int>(CommonUtiles::myRand() & 1u)));
}

void GameHudLayer::showHeroSkillAlert(const char* text) {
    const engine::Size size = getContentSize();
    engine::Label* label =
        engine::Label::createWithSystemFont(text ? text : "", "Helvetica", 26 * Config::ratio());
    if (!label) return;
    label->setTextColor(engine::Color4B::WHITE);
    label->enableOutline(engine::Color4B::WHITE, 1);
    label->setTag(kTagSkillAlert);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    // With the anchor on its right edge, the label's left edge starts exactly at the screen's
    // right border, just out of view.
    label->setPosition(size.width + label->getContentSize().width, size.height * 0.1f);
    addChild(label, 10001);
    // The pulse has no end of its own; it stops when hideHeroSkillAlert removes the label. It runs
    // alongside the slide-in below.
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 50), engine::FadeTo::create(1.0f, 255))));
    label->runAction(engine::EaseBounceOut::create(
        engine::MoveTo::create(0.5f, engine::Vec2(size.width * 0.99f, size.height * 0.1f))));
}

void GameHudLayer::hideHeroSkillAlert() {
    engine::Node* label = getChildByTag(kTagSkillAlert);
    if (!label) return;
    // The leaving label gives up its tag at once, so that an alert shown while it leaves is the
    // one the next hide takes away.
    label->setTag(-1);
    label->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.1f, engine::Vec2(getContentSize().width + label->getContentSize().width,
                                                  label->getPositionY())),
        engine::RemoveSelf::create()));
}

// ---- call-next-wave buttons -----------------------------------------------------------------------

void GameHudLayer::showAddWaveBtn(float duration, bool withReward) {
    // The flag stays set until addWaveBtnPressed clears it, so repeated calls do not add a second
    // set of buttons.
    if (_callButtonsShown) return;
    _callButtonsShown = true;
    GameLayer* b = battle();
    Wave* next = b ? b->getNextWave() : nullptr;
    engine::TMXTiledMap* map = b ? b->getTiledMap() : nullptr;
    if (!next || !map) return;
    // Each route of the next wave gets its own button at its first point; a route that is missing
    // or has no such point is skipped.
    for (int way : next->getWays()) {
        auto* route = dynamic_cast<engine::Array*>(b->getRoutes()->objectAtIndex(way));
        auto* first = route ? dynamic_cast<WayPoint*>(route->objectAtIndex(0)) : nullptr;
        if (!first) continue;
        engine::ui::Button* button =
            engine::ui::Button::create("hud_army_btn.png", "", "", engine::ui::TextureResType::PLIST);
        if (!button) continue;
        button->setPressedActionEnabled(true);
        engine::ProgressTimer* timer = engine::ProgressTimer::create(frameSprite("hud_army_mask.png"));
        timer->setType(engine::ProgressTimer::Type::RADIAL);
        timer->setReverseDirection(true);
        timer->setPercentage(100);
        timer->setName(kCallTimerName);
        timer->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(timer);
        // The ring is both the countdown and the measure of the bonus: after 5 of 20 seconds it
        // stands at 75, so a reward of 40 pays 30.
        timer->runAction(engine::ProgressFromTo::create(duration, 100, 0));
        button->setPosition(first->getPosition());
        map->addChild(button, GameLayer::kTopZOrder);
        _callButtons->addObject(button);
        // When time runs out the wave is called without a bonus. The first button to expire
        // removes the others along with their delays, so the wave is not called once per route.
        button->runAction(
            engine::Sequence::create(engine::DelayTime::create(duration),
                                     engine::CallFunc::create([this] { addWaveBtnPressed(nullptr); })));
        button->addTouchEventListener(
            [this, withReward, timer](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                // Acts on release over the button; a press that begins or is dragged away does
                // nothing.
                if (type != engine::ui::Widget::TouchEventType::ENDED) return;
                if (withReward) {
                    QXAudioManager::getInstance()->playEffect("buy");
                    // The ring has to be read before addWaveBtnPressed removes the button, as the
                    // timer is its child.
                    const int bonus = callBonus(battle()->getQuickSpawnReward(), timer->getPercentage());
                    battle()->addGold(bonus);
                    // The button is a child of the map, so its position is already in map
                    // coordinates.
                    battle()->showCoinGainAt(static_cast<engine::Node*>(sender)->getPosition(), bonus);
                } else {
                    Config::playBtnSound();
                }
                addWaveBtnPressed(sender);
            });
    }
    // Before tutorial step 4 the newest button is hidden, but its countdown goes on and can still
    // call the wave.
    if (onTutorialMap() && tutorialStep() < 4) {
        if (auto* newest = static_cast<engine::Node*>(_callButtons->getLastObject()))
            newest->setVisible(false);
    }
}

void GameHudLayer::addWaveBtnPressed(engine::Ref*) {
    // Kept alive while the list lets go, in case the caller is one of the buttons.
    engine::RefPtr<engine::Array> buttons(_callButtons);
    // Each button is held separately too, because leaving the map and the list could otherwise
    // drop its last reference while its own callback is running.
    std::vector<engine::RefPtr<engine::Node>> leaving;
    for (engine::Ref* r : *_callButtons)
        leaving.emplace_back(static_cast<engine::Node*>(r));
    for (auto& button : leaving) {
        button->unscheduleAllCallbacks();
        // Cancels the pending timeouts, which would otherwise call further waves.
        button->stopAllActions();
        button->removeFromParent();
    }
    _callButtons->removeAllObjects();
    // Cleared before addWave, so that a showAddWaveBtn call made from within it would not be
    // turned away.
    _callButtonsShown = false;
    if (GameLayer* b = battle()) b->addWave();
}

// ---- token flights ----------------------------------------------------------------------------------

void GameHudLayer::flyPickupTo(engine::Node* pickup, SpriteWithText* counter) {
    if (!pickup) return;
    // Detaching the pickup may release its last reference, so one is held until the HUD has
    // adopted it.
    engine::RefPtr<engine::Node> keep(pickup);
    // The world position needs the old parent, so it is taken before the pickup is detached;
    // converting it back below keeps the pickup at the same spot on screen.
    const engine::Vec2 world = pickup->getParent()
                                   ? pickup->getParent()->convertToWorldSpace(pickup->getPosition())
                                   : pickup->getPosition();
    pickup->removeFromParent();
    pickup->setPosition(convertToNodeSpace(world));
    addChild(pickup, GameLayer::kTopZOrder);
    if (engine::ParticleSystemQuad* follow =
            QXParticleManager::getInstance()->getParticleNode("giftFollow.plist")) {
        follow->setPosition(pickup->getContentSize().width / 2, pickup->getContentSize().height / 2);
        pickup->addChild(follow, -1);
    }
    // Without a counter the target is the pickup's own position, so the flight takes no time and
    // it shrinks on the spot.
    engine::Vec2 target = pickup->getPosition();
    if (counter) {
        // Aims at the centre of the counter's icon, or of the counter itself when it has no icon.
        engine::Node* icon = counter->getFlag() ? static_cast<engine::Node*>(counter->getFlag()) : counter;
        const engine::Size s = icon->getContentSize();
        target = convertToNodeSpace(icon->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    // Speed is constant whatever the distance: 300 px take 0.5 s.
    const float time = pickup->getPosition().distance(target) / kFlightSpeed;
    // The honour counter is refreshed once the token has shrunk. This also happens after a gold
    // flight, where it merely rereads the stored total. The actions belong to a child of the HUD,
    // so they end with it.
    pickup->runAction(engine::Sequence::create(
        engine::MoveTo::create(time, target), engine::ScaleTo::create(0.3f, 0.0f),
        engine::CallFunc::create([this] { updateMer(); }), engine::RemoveSelf::create()));
}

void GameHudLayer::getHornorProShow(engine::Node* pickup) {
    flyPickupTo(pickup, _merShow);
}

void GameHudLayer::getGoldProShow(engine::Node* pickup) {
    flyPickupTo(pickup, _goldShow);
}

// ---- controls and pause -------------------------------------------------------------------------------

void GameHudLayer::ctrBtnPressed(engine::Ref*) {
    Config::playBtnSound();
    if (_pauseBoxOpen) return;
    // The slide distance is a quarter of the height cut to whole pixels, so a height of 750 gives
    // 187.
    const float d = static_cast<float>(static_cast<int>(getContentSize().height * 0.25f));
    engine::Node* counters = getChildByTag(kTagCounters);
    engine::Node* buttons = getChildByTag(kTagButtons);
    engine::Node* skills = getChildByTag(kTagSkillButtons);
    _controlItem->stopActionByTag(kSlideTag);
    if (_controlItem->getTag() == 0) {
        // The state flips at the start of the slide, so a press in mid-slide reverses it at once.
        _controlItem->setTag(1);
        slide(counters, engine::Vec2(counters->getPositionX(), d));
        slide(buttons, engine::Vec2(buttons->getPositionX(), -d));
        // Disabled together with the slide, so the buttons take no presses while they are out of
        // view.
        _buttonMenu->setEnabled(false);
        slide(skills, engine::Vec2(d, skills->getPositionY()));
        if (_heroMenu) slide(_heroMenu, _heroMenu->getPosition() + engine::Vec2(d, 0));
        if (_playerSkill) slide(_playerSkill, _playerSkill->getHomePosition() - engine::Vec2(d, 0));
        engine::Action* turn = engine::RotateTo::create(kSlideSeconds, 180);
        turn->setTag(kSlideTag);
        _controlItem->runAction(turn);
    } else {
        _controlItem->setTag(0);
        // The way back uses fixed targets, so an interrupted slide leaves no offset behind. The
        // three panels were built at the origin; the hero menu's target repeats the place set in
        // initHeroSelBtns and has to change with it.
        slide(counters, engine::Vec2::ZERO);
        slide(buttons, engine::Vec2::ZERO);
        slide(skills, engine::Vec2::ZERO);
        _buttonMenu->setEnabled(true);
        if (_heroMenu)
            slide(_heroMenu, engine::Vec2(getContentSize().width * 0.94f, getContentSize().height * 0.57f));
        if (_playerSkill) slide(_playerSkill, _playerSkillHome);
        engine::Action* turn = engine::RotateTo::create(kSlideSeconds, 0);
        turn->setTag(kSlideTag);
        _controlItem->runAction(turn);
    }
}

void GameHudLayer::hudBtnPressed(engine::Ref* sender) {
    Config::playBtnSound();
    if (_pauseBoxOpen) return;
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kItemPause:
        // The toggle has already advanced when its callback runs, so index 1 means that the player
        // has just asked for a pause.
        if (_pauseToggle->getSelectedIndex() == 1)
            quickPause();
        else
            quickResume();
        break;
    case kItemSpeed: {
        static const float speeds[] = {1.0f, 1.5f, 2.0f};
        const unsigned index = _speedToggle->getSelectedIndex();
        // The speed is stored as well as applied, so that onEnter can restore it; an index beyond
        // the table falls back to 1.0.
        _speed = speeds[index < 3 ? index : 0];
        setScheduleSpeed(_speed);
        break;
    }
    case kItemBack:
        showPauseBox();
        break;
    default:
        break;
    }
}

// Stops the battle, both kinds of skill button and the hero menu, and disables all HUD menus.
// Callers that need a control during the pause must enable it again afterwards, as quickPause
// does.
void GameHudLayer::pauseGame() {
    // Ends a fade still running from an earlier pause, so that two do not compete for the opacity.
    _dimCover->stopAllActions();
    _dimCover->setVisible(true);
    _dimCover->runAction(engine::FadeTo::create(0.5f, 125));
    if (GameLayer* b = battle()) b->pauseGame();
    if (_playerSkill) _playerSkill->skillPause();
    _controlMenu->setEnabled(false);
    _buttonMenu->setEnabled(false);
    if (_heroMenu) _heroMenu->setInPause(true);
    if (_curSkillBtn) _curSkillBtn->inPause(true);
}

void GameHudLayer::resumeGame() {
    // The fade must stop before the opacity is cleared, or it would go on darkening the cover; the
    // next pause then starts from fully clear.
    _dimCover->stopAllActions();
    _dimCover->setOpacity(0);
    _dimCover->setVisible(false);
    if (GameLayer* b = battle()) b->resumeGame();
    if (_playerSkill) _playerSkill->skillResume();
    _controlMenu->setEnabled(true);
    _buttonMenu->setEnabled(true);
    if (_heroMenu) _heroMenu->setInPause(false);
    if (_curSkillBtn) _curSkillBtn->inPause(false);
}

void GameHudLayer::quickPause() {
    pauseGame();
    // pauseGame has disabled the whole menu. It is enabled again for the pause toggle, the way
    // back into the battle, while the other two items are blocked one by one.
    _buttonMenu->setEnabled(true);
    _backItem->setEnabled(false);
    _speedToggle->setEnabled(false);
    // About one pause in four may show an advert, provided the placement is enabled; the tutorial
    // map needs its own permission as well.
    if (CommonUtiles::myRand_0_1() < 0.25f && PlatformHelper::isInterstitialAtPlaceEnable("game_pause") &&
        (!onTutorialMap() || PlatformHelper::isTutorialInterstitialAdsEnable()))
        vnAdsManagerCC::getInstance()->showInterstitialAds([](bool) {});
}

void GameHudLayer::quickResume() {
    resumeGame();
    // resumeGame enables the menu as a whole, but these two were disabled individually and need
    // their own reset.
    _backItem->setEnabled(true);
    _speedToggle->setEnabled(true);
}

// ---- heroes -----------------------------------------------------------------------------------------

void GameHudLayer::heroMenuCallback(int type) {
    Config::playBtnSound();
    if (_pauseBoxOpen) return;
    const int old = _heroType;
    GameLayer* b = battle();
    // The battle switches hero first, because the cooldown read in the loop comes from its current
    // hero.
    if (b) b->selectHeroWithType(type);
    for (engine::Ref* r : *_skillButtons) {
        auto* button = static_cast<SkillButton*>(r);
        // Hiding comes before showing, so choosing the hero already in use hides its button and
        // shows it again in the same pass.
        if (button->getHeroType() == old) button->setVisible(false);
        if (button->getHeroType() != type) continue;
        button->setVisible(true);
        if (BattleHero* hero = b ? b->currentHeroPort() : nullptr) button->setCoolDown(hero->getSkillCD());
        _curSkillBtn = button;
    }
    _heroType = type;
    // Up to tutorial step 11 the chosen hero's skill button is disabled after each selection.
    if (onTutorialMap() && tutorialStep() <= 11 && _curSkillBtn) _curSkillBtn->setEnable(false);
}

void GameHudLayer::skillBtnPressed(SkillButton*) {
    Config::playBtnSound();
    if (_pauseBoxOpen) return;
    GameLayer* b = battle();
    // The press just asks the current hero to prepare the skill; without a battle or a hero
    // nothing happens.
    if (BattleHero* hero = b ? b->currentHeroPort() : nullptr) hero->prepareSkill();
}

// ---- the player skill ----------------------------------------------------------------------------------

void GameHudLayer::playerSkillPressed(PlayerSKill* button) {
    // The battle is paused while the skill layer is up, and gameSkillEnd undoes both the pause and
    // the game state set here.
    Config::playBtnSound();
    pauseGame();
    if (GameLayer* b = battle()) b->setGameState(kGameStatePlayerSkill);
    if (GameLayerSkill* skill = GameLayerSkill::create()) {
        skill->setSkillBtn(button);
        skill->setDelegate(this);
        addChild(skill, GameLayer::kTopZOrder);
    }
    // Cooling starts with the press, not with the end of the skill, and so does not depend on how
    // many taps follow.
    if (button) button->intoCooling();
}

void GameHudLayer::gameSkillEnd(GameLayerSkill* skill, int taps) {
    GameLayer* b = battle();
    auto* tutorial = b ? dynamic_cast<GameTutorialLayer*>(b->getTutorialLayer()) : nullptr;
    // At tutorial step 6 the tutorial layer does the resuming, and the count is replaced by 99
    // however often the player tapped. If there is no such layer, the normal path runs.
    if (onTutorialMap() && tutorialStep() == 6 && tutorial) {
        tutorial->resumeGame();
        taps = 99;
    } else {
        resumeGame();
    }
    if (!b) return;
    // The state returns to running before the battle receives the taps and deals with the result.
    b->setGameState(kGameStateRunning);
    b->gameSkillEnd(skill, taps);
}

// Pauses the player skill alone, unlike pauseGame; without a skill button it does nothing.
void GameHudLayer::playerSkillPause() {
    if (_playerSkill) _playerSkill->skillPause();
}

void GameHudLayer::playerSkillResume() {
    if (_playerSkill) _playerSkill->skillResume();
}

void GameHudLayer::playerSkillIntoCooling() {
    if (_playerSkill) _playerSkill->intoCooling();
}
