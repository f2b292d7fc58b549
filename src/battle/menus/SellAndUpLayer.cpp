// SellAndUpLayer: the two buttons, their labels, the buff panel, the refresh, the touch and the
// tutorial's upgrades.
#include "battle/menus/SellAndUpLayer.h"

#include <algorithm>

#include "base/Array.h"
#include "battle/BattleTower.h"
#include "battle/GameLayer.h"
#include "battle/TowerPlace.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameTool.h"
#include "foundation/QXAudioManager.h"
#include "input/NotificationCenter.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
// Observed from initWithTowerPlace() until the destructor, whether or not the menu is on screen.
const char* kGameOverNotification = "gameOverNotification";
// Half brightness: the pressed state is the normal picture tinted darker, not a picture of its
// own.
const engine::Color3B kPressedTint(127, 127, 127);
const engine::Color3B kLabelColour(255, 239, 220);
const engine::Color3B kBuffColour(255, 233, 198);
// Tutorial upgrades: the gold given for them, and the level they stop at.
constexpr int kTutorialUpgradeGold = 280;
constexpr int kTutorialUpgradeLevel = 2;

engine::Sprite* frameSprite(const char* frame) {
    // A missing frame is replaced by a 120 by 60 placeholder, so the layout still has a size to
    // work with.
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::createPlaceholder(frame, engine::Size(120, 60));
}

engine::Label* buttonLabel(engine::Node* button, const std::string& text) {
    engine::Label* label = engine::Label::createWithSystemFont(text, Config::fontName(), 24);
    label->setColor(kLabelColour);
    const engine::Size s = button->getContentSize();
    // The place of the number as a share of the button's size: on a 120 by 60 button it is about
    // (88, 11). As a child of the button the label is scaled with it.
    label->setPosition(0.736f * s.width, 0.179f * s.height);
    button->addChild(label, 1);
    return label;
}

// One row of the buff panel: the icon at its left edge, the text at its right edge.
engine::Node* buffRow(const std::string& icon, const std::string& text) {
    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName(icon);
    // Without the icon the row is still built around its text.
    if (!flag) flag = engine::Sprite::create();
    engine::Label* label = engine::Label::createWithSystemFont(text, Config::fontName(), 22);
    label->setColor(kBuffColour);
    engine::Node* row = engine::Node::create();
    const engine::Size a = flag->getContentSize(), b = label->getContentSize();
    // The row is as wide as both parts together, so anchoring one left and the other right lets
    // them meet without overlap. A 30 by 30 icon and a 100 by 24 text give a row of 130 by 30.
    row->setContentSize(engine::Size(a.width + b.width, std::max(a.height, b.height)));
    const float middle = row->getContentSize().height / 2;
    flag->setAnchorPoint(engine::Vec2(0, 0.5f));
    flag->setPosition(0, middle);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    label->setPosition(row->getContentSize().width, middle);
    row->addChild(flag);
    row->addChild(label);
    return row;
}
} // namespace

SellAndUpLayer* SellAndUpLayer::createWithTowerPlace(TowerPlace* place) {
    return engine::finishCreateWith(new SellAndUpLayer(),
                                    [place](SellAndUpLayer* l) { return l->initWithTowerPlace(place); });
}

GameLayer* SellAndUpLayer::activeGameLayer() {
    return GameLayer::currentLayer();
}

SellAndUpLayer::~SellAndUpLayer() {
    // The observer was added during initialisation and not in onEnter(), so it is taken back here
    // and not in onExit().
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

BattleTower* SellAndUpLayer::tower() const {
    // Null means a hero house or an empty place, and the callers take their other branch on it.
    // The tower is looked up anew on each call, so once a sale has cleared the place the result is
    // null.
    if (!_place || _place->getBuildType() != TowerPlace::kBuildTower) return nullptr;
    return dynamic_cast<BattleTower*>(_place->getTower());
}

bool SellAndUpLayer::initWithTowerPlace(TowerPlace* place) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 127))) return false;
    if (!place) return false;
    _place = place;
    engine::NotificationCenter::getInstance()->addObserver(this, &SellAndUpLayer::gameOver,
                                                           kGameOverNotification);
    const float ratio = Config::ratio();
    // Used just for measuring and not added to the layer. The menu is twice as high as the scaled
    // button: 60 at ratio 1 gives 120.
    engine::Sprite* probe = frameSprite("hud_upgrade_Btn.png");
    setContentSize(engine::Size(getContentSize().width, 2 * probe->getContentSize().height * ratio));
    const engine::Size size = getContentSize();

    engine::Sprite* pressed = frameSprite("hud_upgrade_Btn.png");
    pressed->setColor(kPressedTint);
    // The three states need separate sprites, as the tint and the grey change the sprite they are
    // applied to.
    engine::Sprite* disabled = frameSprite("hud_upgrade_Btn.png");
    CommonUtiles::convertToGrey(disabled);
    _upgradeButton = engine::MenuItemSprite::create(frameSprite("hud_upgrade_Btn.png"), pressed, disabled,
                                                    [this](engine::Ref* sender) { buttonPressed(sender); });
    _upgradeButton->setScale(ratio);
    const float upgradeWidth = _upgradeButton->getContentSize().width;
    // The buttons sit one scaled button width to the left and right of the middle. With a width of
    // 120 at ratio 1 their centres are 240 apart.
    _upgradeButton->setPosition(size.width / 2 - upgradeWidth * ratio, size.height / 2);
    // Both buttons share buttonPressed(), which tells them apart by this tag.
    _upgradeButton->setTag(kTagUpgrade);

    BattleTower* t = tower();
    // The cost is cut to a whole number with the same cast as in buttonPressed(), so the label
    // shows the amount that is charged.
    _upgradeLabel =
        buttonLabel(_upgradeButton, t ? CommonUtiles::formatString("%d", static_cast<int>(t->getUpCost()))
                                      : std::string("0"));

    engine::Sprite* sellPressed = frameSprite("hud_sell_btn.png");
    sellPressed->setColor(kPressedTint);
    engine::Sprite* sellDisabled = frameSprite("hud_sell_btn.png");
    CommonUtiles::convertToGrey(sellDisabled);
    _sellButton = engine::MenuItemSprite::create(frameSprite("hud_sell_btn.png"), sellPressed, sellDisabled,
                                                 [this](engine::Ref* sender) { buttonPressed(sender); });
    _sellButton->setScale(ratio);
    _sellButton->setPosition(size.width / 2 + upgradeWidth * ratio, size.height / 2);
    _sellButton->setTag(kTagSell);

    GameLayer* battle = activeGameLayer();
    if (t) {
        _sellLabel =
            buttonLabel(_sellButton, CommonUtiles::formatString("%d", static_cast<int>(t->getSellValue())));
        t->showAvaliableRange(true);
        const bool atMax = t->getLevel() >= t->getMaxLevel();
        // Too little gold is a passing state that updateShow() ends later; at the top level the
        // button stays off.
        if (!battle || battle->getGold() < t->getUpCost() || atMax) setUpgradeEnabled(false);
        if (atMax) _upgradeLabel->setString(Config::localString("max"));
        showActiveBuffAlert();
    } else {
        // No tower stands here, so nothing is paid for a sale and there is nothing to upgrade.
        _sellLabel = buttonLabel(_sellButton, "0");
        setUpgradeEnabled(false);
    }

    engine::Menu* menu = engine::Menu::create(_upgradeButton, _sellButton);
    // With the menu at the origin, the button positions worked out above hold in the layer's own
    // coordinates.
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    schedule([this](float dt) { updateShow(dt); }, "updateShow");
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // On a tutorial map the sell button is off up to tutorial index 2, so the early steps can't
    // lose what they have just built.
    if (GameLayer::isTutorialMap() && battle && battle->shouldShowTutorialIndex() <= 2)
        _sellButton->setEnabled(false);
    return true;
}

void SellAndUpLayer::setUpgradeEnabled(bool enabled) {
    _upgradeButton->setEnabled(enabled);
}

void SellAndUpLayer::onEnter() {
    LayerColor::onEnter();
    // Needed besides the call during initialisation, because onExit() hides the range and the
    // layer may enter again.
    if (BattleTower* t = tower()) t->showAvaliableRange(true);
}

void SellAndUpLayer::onExit() {
    // After a sale the place has no tower any more and this does nothing; buttonPressed() has
    // hidden the range by then.
    if (BattleTower* t = tower()) t->showAvaliableRange(false);
    LayerColor::onExit();
}

void SellAndUpLayer::gameOver(engine::Ref*) {
    removeFromParent();
}

// Reads cost and sell value from the tower again, so it has to run after upTower() and not before.
// A hero house keeps its fixed zeros.
void SellAndUpLayer::refreshLabels() {
    BattleTower* t = tower();
    if (!t) return;
    _upgradeLabel->setString(t->getLevel() >= t->getMaxLevel()
                                 ? Config::localString("max")
                                 : CommonUtiles::formatString("%d", static_cast<int>(t->getUpCost())));
    _sellLabel->setString(CommonUtiles::formatString("%d", static_cast<int>(t->getSellValue())));
}

void SellAndUpLayer::updateShow(float) {
    BattleTower* t = tower();
    GameLayer* battle = activeGameLayer();
    // Leaves early when there is nothing to switch on: no tower, no battle, a button that is
    // already enabled, or a tower at its top level.
    if (!t || !battle || _upgradeButton->isEnabled() || t->getLevel() >= t->getMaxLevel()) return;
    // Gold can come in while the menu is open, so the button is released as soon as the gold
    // covers the cost, without reopening the menu.
    if (battle->getGold() >= t->getUpCost()) setUpgradeEnabled(true);
}

void SellAndUpLayer::buttonPressed(engine::Ref* sender) {
    // The tag belongs to a node, while the menu hands over just a general reference.
    auto* button = dynamic_cast<engine::Node*>(sender);
    GameLayer* battle = activeGameLayer();
    if (!button || !battle || !_place) return;
    // Both branches end in removeFromParent(), which may drop the last other reference while this
    // method is running.
    engine::RefPtr<SellAndUpLayer> keep(this);
    if (button->getTag() == kTagSell) {
        if (BattleTower* t = tower()) {
            // Read once, so that the coins shown and the gold added are the same amount.
            const int value = static_cast<int>(t->getSellValue());
            battle->showCoinGainAt(_place->getPosition(), value);
            battle->addGold(value);
            // Keeps the tower's node alive after it has left the battle's list, because the tower
            // is still used below.
            engine::RefPtr<engine::Node> node(t->asNode());
            battle->getTowers()->removeObject(node.get());
            // Has to happen before the place forgets the tower: from then on tower() gives null
            // and onExit() can no longer hide the range.
            t->showAvaliableRange(false);
            t->exitWithEffect();
            _place->setTower(nullptr);
        } else if (auto* house = dynamic_cast<HeroHouse*>(_place->getHeroHouse())) {
            // Selling a house takes its hero with it; nothing is paid.
            engine::RefPtr<HeroHouse> hold(house);
            // sell() detaches the house and its hero from the battle and the place; the fade that
            // follows removes the house from the map.
            house->sell();
            house->exitWithEffect();
        }
        QXAudioManager::getInstance()->playEffect("buy");
    } else if (button->getTag() == kTagUpgrade) {
        BattleTower* t = tower();
        if (!t) return;
        QXAudioManager::getInstance()->playEffect("tower-level");
        // The price of this step must be taken before upTower(), since afterwards the tower
        // reports the values of its new level.
        battle->reduceGold(static_cast<int>(t->getUpCost()));
        t->upTower();
        refreshLabels();
    }
    // The menu closes after a sale and after an upgrade, so a second upgrade needs a new tap on
    // the tower.
    removeFromParent();
}

void SellAndUpLayer::showActiveBuffAlert() {
    BattleTower* t = tower();
    if (!t) return;
    _buffPanel = engine::Node::create();
    // The panel stands on the bottom edge of the menu, in the middle, and grows upwards with its
    // rows.
    _buffPanel->setAnchorPoint(engine::Vec2(0.5f, 0));
    _buffPanel->setPosition(getContentSize().width / 2, 0);
    _buffPanel->setScale(Config::ratio());
    addChild(_buffPanel);
    std::vector<engine::Node*> rows;
    if (t->isWxActived())
        rows.push_back(buffRow(t->getWxFlagSpriteFrameName(), GameTool::getTowerWxDescription(t->getKind())));
    // The two values are fractions shown as whole percentages: 0.25 becomes "25". The row depends
    // on the attack value alone, even though it shows the speed as well.
    if (t->getQiZhiAttackValue() > 0)
        rows.push_back(
            buffRow("extern_state_qizhi.png",
                    CommonUtiles::fillTemplate(
                        Config::localString("qizhi_effect_alert"),
                        {CommonUtiles::formatString("%.0f", t->getQiZhiAttackValue() * 100),
                         CommonUtiles::formatString("%.0f", t->getQizhiAttackSpeedValue() * 100)})));
    float width = 0, height = 0;
    // The first row lies at the bottom and the others are stacked on it: two rows 30 high stand at
    // 0 and 30 and make a panel 60 high. The width is that of the widest row.
    for (engine::Node* row : rows) {
        row->setAnchorPoint(engine::Vec2::ZERO);
        row->setPosition(0, height);
        _buffPanel->addChild(row);
        width = std::max(width, row->getContentSize().width);
        height += row->getContentSize().height;
    }
    // Set after the rows have been measured, so that the anchor can centre the panel. Without
    // buffs it stays at zero by zero.
    _buffPanel->setContentSize(engine::Size(width, height));
}

// ---- touch ------------------------------------------------------------------------------------------

bool SellAndUpLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    _moved = false;
    // Reset at the start of each touch, or the moves of an earlier one would still count.
    _moveCount = 0;
    return true;
}

void SellAndUpLayer::onTouchMoved(engine::Touch*, engine::Event*) {
    // Counts move events, not distance. Up to kDragMoves of them still pass as a tap, which allows
    // for a slightly unsteady finger.
    if (++_moveCount > kDragMoves) _moved = true;
}

void SellAndUpLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // A tap beside the buttons closes the menu; after a drag it stays open.
    if (!_moved) removeFromParent();
}

// ---- tutorial -------------------------------------------------------------------------------------------

void SellAndUpLayer::tutorialUpGrade0() {
    GameLayer* battle = activeGameLayer();
    auto* tutorial = battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
    if (!tutorial) return;
    // The amount is the difference to 280: with 500 gold it is 220, and with 100 gold it is -180.
    battle->reduceGold(battle->getGold() - kTutorialUpgradeGold);
    // Switched on directly, without waiting for the next updateShow().
    setUpgradeEnabled(true);
    // The callback stays set after the first upgrade, so further taps on the same spot lead to
    // tutorialUpGrade1() again until the level is reached.
    tutorial->setCallback([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) tutorialUpGrade1();
    });
    const engine::Size s = _upgradeButton->getContentSize();
    tutorial->showAtFocusPt(_upgradeButton->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)),
                            true);
}

void SellAndUpLayer::tutorialUpGrade1() {
    GameLayer* battle = activeGameLayer();
    BattleTower* t = tower();
    if (!battle || !t) return;
    // Pays and upgrades here instead of going through buttonPressed(), which would close the menu
    // after the first upgrade.
    QXAudioManager::getInstance()->playEffect("tower-level");
    battle->reduceGold(static_cast<int>(t->getUpCost()));
    t->upTower();
    refreshLabels();
    // Below level 2 the menu stays open with its labels refreshed and waits for another tap; at
    // level 2 the step ends and the menu closes.
    if (t->getLevel() < kTutorialUpgradeLevel) return;
    // The menu is held while the battle or the tutorial moves on, since removeFromParent() is
    // still called on it at the end.
    engine::RefPtr<SellAndUpLayer> keep(this);
    auto* tutorial = dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer());
    // At index 8 the battle's next tutorial step takes over; at other indexes the tutorial layer
    // is cleared and the game resumed.
    if (battle->shouldShowTutorialIndex() == 8) {
        battle->tutorialStaticEnemy3();
    } else if (tutorial) {
        tutorial->clear();
        tutorial->resumeGame();
    }
    removeFromParent();
}
