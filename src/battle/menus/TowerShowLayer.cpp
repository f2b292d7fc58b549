// TowerShowLayer: building the menu, the per-frame refresh, the two build actions and the
// tutorial's operations.
#include "battle/menus/TowerShowLayer.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleParts.h"
#include "battle/BattleTower.h"
#include "battle/BattleUnitFactory.h"
#include "battle/EMapEffect.h"
#include "battle/GameLayer.h"
#include "battle/TowerBuffType.h"
#include "battle/TowerPlace.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/TowerShowItem.h"
#include "battle/menus/TowerShowItemReader.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "input/NotificationCenter.h"
#include "input/Touch.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "ui/UIText.h"

namespace {
// Runs the build menu for one tower place. init binds the layout's items to callbacks,
// setTowerPlace says where to build, and update repeats the gold and cool-down checks on each
// frame. A finished tap leads to towerItemPressed or heroHouseItemPressed, which do nothing
// without a place; they put the new unit on the tiled map, link it to the place, list it with the
// battle and fade the menu out. The tutorial operations call the same two methods from the
// finger's callback.
const char* kGameOverNotification = "gameOverNotification";
// Compared with a squared distance, which saves the root: the limit is 10 units. A move of 6 by 8
// gives 100 and does not count yet, while 6 by 9 gives 117 and does.
constexpr float kMovedDistanceSquared = 100.0f;
constexpr int kPlaceMarkerZ = 20;
constexpr float kEndlessBuff = 99999.0f;

using TouchType = engine::ui::Widget::TouchEventType;

// Null without a battle, or when its tutorial layer is absent or of another class; the callers
// then do nothing.
GameTutorialLayer* tutorialOf(GameLayer* battle) {
    return battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
}

// The middle is taken in the item's own space and then converted, so the scale and position of the
// layout are included. An 80 by 60 item converts the point (40, 30).
engine::Vec2 itemCentre(engine::Node* item) {
    const engine::Size s = item->getContentSize();
    return item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// The battle's running map effects on a new tower; the battle's record stays as it is.
void giveMapEffects(GameLayer* battle, BattleTower* tower) {
    const std::map<int, EffectData>& effects = battle->getMapEffects();
    // A missing key gives a default EffectData, so the time tests below count on a default time of
    // 0 to skip it.
    auto find = [&effects](int key) {
        auto it = effects.find(key);
        return it == effects.end() ? EffectData() : it->second;
    };
    const EffectData attack = find(kMapEffectTowerAttack);
    // The effect's own time only decides whether the buff is given; the tower gets kEndlessBuff as
    // its duration. The equipment effects below pass on their own time instead.
    if (attack.time > 0) tower->externAttackShow(attack.value, kEndlessBuff, kTowerBuffAttack);
    if (find(kMapEffectCoinRain).time > 0) tower->moneySkillShow();
    const EffectData equipAttack = find(kMapEffectEquipAttack);
    if (equipAttack.time != 0)
        tower->externAttackShow(equipAttack.value, equipAttack.time, kTowerBuffEquipAttack);
    const EffectData equipSpeed = find(kMapEffectEquipAttackSpeed);
    if (equipSpeed.time > 0)
        tower->extenAttackSpeedShow(equipSpeed.value, equipSpeed.time, kTowerBuffEquipAttackSpeed);
    const EffectData speed = find(kMapEffectTowerAttackSpeed);
    if (speed.time > 0) tower->extenAttackSpeedShow(speed.value, speed.time, kTowerBuffAttackSpeed);
}
} // namespace

TowerShowLayer* TowerShowLayer::create() {
    return engine::finishCreateWith(new TowerShowLayer(), [](TowerShowLayer* l) { return l->init(); });
}

TowerShowLayer::~TowerShowLayer() {
    // init registers the observer before the steps that can fail, so this also has to run for a
    // half-built layer; otherwise the centre would keep calling a deleted object. The release
    // macro accepts the null array of such a layer.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ENGINE_SAFE_RELEASE(_towerItems);
}

bool TowerShowLayer::init() {
    if (!Layer::init()) return false;
    engine::NotificationCenter::getInstance()->addObserver(this, &TowerShowLayer::gameOver,
                                                           kGameOverNotification);
    // Opacity has to cascade for the fades to reach the children, as they act on this layer alone.
    setCascadeOpacityEnabled(true);
    const engine::Size size = getContentSize();
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(24, 45, 56, 120));
    shade->setCascadeOpacityEnabled(true);
    addChild(shade);

    engine::Node* layout = CSBLoader::loadCSBWithReader(kLayout, "TowerShowItemReader",
                                                        &TowerShowItemReader::getInstance, nullptr);
    if (!layout) return false;
    layout->ignoreAnchorPointForPosition(false);
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(size.width / 2, size.height / 2);
    // The smaller ratio keeps the whole 960 by 640 layout on screen: 1920 by 960 gives 2 and 1.5,
    // so the scale is 1.5.
    layout->setScale(std::min(size.width / 960.0f, size.height / 640.0f));
    addChild(layout);
    const char* titles[][2] = {{"title_bg_0", "wuxingta"}, {"title_bg_1", "fangyuta"}};
    for (const auto& title : titles)
        if (engine::Node* plate = layout->findChildByNameRecursive(title[0]))
            if (auto* text = dynamic_cast<engine::ui::Text*>(plate->getChildByName("text")))
                text->setString(Config::localString(title[1]));

    _towerItems = engine::Array::createWithCapacity(kTowerKinds);
    // The array comes autoreleased, so it is retained here to outlast this frame; the destructor
    // releases it.
    _towerItems->retain();
    for (int kind = 0; kind < kTowerKinds; ++kind) {
        auto* item = dynamic_cast<TowerShowItem*>(
            layout->findChildByNameRecursive(CommonUtiles::formatString("tower_%d", kind)));
        // Kinds the layout lacks are skipped, so an index in the array need not equal the kind.
        if (!item) continue;
        item->loadWithTowerId(kind);
        _towerItems->addObject(item);
        // The sound comes on press and the build on release. A touch that is dragged off the
        // button ends as cancelled, so it builds nothing. The kind is captured by value because
        // the loop variable is gone by then.
        item->addCallback([this, kind](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) towerItemPressed(kind);
        });
    }
    _heroHouseItem = dynamic_cast<TowerShowItem*>(layout->findChildByNameRecursive("tower_herohouse"));
    if (_heroHouseItem) {
        _heroHouseItem->loadHeroHouse();
        _heroHouseItem->addCallback([this](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) heroHouseItemPressed();
        });
    }
    // Keeps touches on the open menu from reaching the battle beneath it.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TowerShowLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    GameLayer* battle = GameLayer::currentLayer();
    if (_heroHouseItem && battle) {
        // There may be as many houses as defence hero types: with 2 types, one house leaves the
        // item active and a second makes it inactive. This is worked out on entering, not on each
        // frame.
        _heroHouseItem->setIsActive(static_cast<std::size_t>(battle->getHeroHouses()->count()) <
                                    battle->getDefenseHeroTypes().size());
        // On the tutorial map the item stays locked until tutorialBuildHeroHouse unlocks it.
        if (GameLayer::isTutorialMap()) _heroHouseItem->setIsUnlock(false);
    }
    showWithAnimation();
}

void TowerShowLayer::onExit() {
    // The marker is a child of the tiled map, not of this layer, so it would stay on the map if it
    // were not removed here.
    if (_placeMarker) {
        _placeMarker->removeFromParent();
        _placeMarker = nullptr;
    }
    Layer::onExit();
}

void TowerShowLayer::setTowerPlace(TowerPlace* place) {
    GameLayer* battle = GameLayer::currentLayer();
    // The marker is made once; a later call with another place only moves it.
    if (!_placeMarker && battle && battle->getTiledMap()) {
        _placeMarker = engine::Sprite::createWithSpriteFrameName("towerplace0.png");
        // A blank sprite stands in for a missing frame, so the animation still has a node to run
        // on.
        if (!_placeMarker) _placeMarker = engine::Sprite::create();
        if (engine::Animation* turn = FrameAnimationHelper::animation("towerplace", 6, 0.15f))
            _placeMarker->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));
        battle->getTiledMap()->addChild(_placeMarker, kPlaceMarkerZ);
    }
    if (_placeMarker && place) _placeMarker->setPosition(place->getPosition());
    _place = place;
}

// ---- refresh --------------------------------------------------------------------------------------

void TowerShowLayer::update(float) {
    // Gold and the cool-down go on changing while the menu is open, so both are checked on each
    // frame.
    updateTowerShow();
    updateDefenseHeroShow();
}

void TowerShowLayer::updateTowerShow() {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle) return;
    for (engine::Ref* r : *_towerItems) {
        auto* item = static_cast<TowerShowItem*>(r);
        if (!item->getIsUnlock() && !item->getIsActive()) continue;
        // An item is enabled again as soon as the gold reaches its cost, so gold earned with the
        // menu open takes effect at once.
        if (battle->getGold() < item->getCost())
            item->setIsEnable(false);
        else if (!item->getIsEnable())
            item->setIsEnable(true);
    }
}

void TowerShowLayer::updateDefenseHeroShow() {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle || !_heroHouseItem) return;
    const float ratio = battle->getHeroHouseCurTime() / battle->getHeroHouseCD();
    _heroHouseItem->setPercentage(ratio * 100.0f);
    const bool usable = _heroHouseItem->getIsActive() && _heroHouseItem->getIsUnlock() && ratio >= 1.0f;
    // Nothing is done once the item is usable and enabled. In the other cases setIsEnable runs,
    // which also brings the button in line after a change of the lock or active flag.
    if (usable && _heroHouseItem->getIsEnable()) return;
    _heroHouseItem->setIsEnable(usable);
}

void TowerShowLayer::showWithAnimation() {
    // The fade starts from the current opacity, so it has to be 0 first.
    setOpacity(0);
    runAction(engine::FadeIn::create(0.1f));
}

void TowerShowLayer::hideWithAnimation() {
    // The layer stays in the scene for the 0.1 seconds of the fade; RemoveSelf then takes it out,
    // and onExit removes the marker.
    runAction(engine::Sequence::create(engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
}

void TowerShowLayer::gameOver(engine::Ref*) {
    // At the end of the game the menu goes at once, without the fade.
    removeFromParent();
}

TowerShowItem* TowerShowLayer::getTowerShowItemWithID(int id) const {
    // The hero house is not in the array and has its own id. For a kind that has no item the
    // result is null.
    if (id == kHeroHouseId) return _heroHouseItem;
    for (engine::Ref* r : *_towerItems)
        if (static_cast<TowerShowItem*>(r)->getTowerKind() == id) return static_cast<TowerShowItem*>(r);
    return nullptr;
}

// ---- building -----------------------------------------------------------------------------------------

void TowerShowLayer::towerItemPressed(int kind) {
    GameLayer* battle = GameLayer::currentLayer();
    BattleUnitFactory* factory = BattleParts::unitFactory();
    if (!battle || !_place || !factory) return;
    // A kind that cannot be made costs nothing and builds nothing.
    BattleTower* tower = factory->createTower(kind, 0);
    if (!tower) return;
    TowerShowItem* item = getTowerShowItemWithID(kind);
    // The charge is the cost stored in the item, the same number its label shows. The gold is not
    // compared here: update disables items it does not cover, and the tutorial tops it up
    // beforehand.
    battle->reduceGold(item ? item->getCost() : 0);
    engine::Node* node = tower->asNode();
    node->setPosition(_place->getPosition());
    // The draw order follows the y of the place, by the same rule as for hero houses.
    battle->getTiledMap()->addChild(node, footZOrderAt(_place->getPositionY()));
    // From here on the place knows its tower.
    _place->setTower(node);
    giveMapEffects(battle, tower);
    tower->enterWithEffect();
    battle->getTowers()->addObject(node);
    battle->showTowerBuildEffect(_place);
    hideWithAnimation();
}

void TowerShowLayer::heroHouseItemPressed() {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle || !_place) return;
    HeroHouse* house = HeroHouse::create();
    if (!house) return;
    // Reset only after the house exists, so a failed creation does not cost the cool-down. At 0
    // the ratio drops to 0 and the item is disabled until the time has filled up again.
    battle->setHeroHouseCurTime(0);
    // House and place are linked in both directions before the house enters the map.
    house->setTowerPlace(_place);
    _place->setHeroHouse(house);
    battle->getTiledMap()->addChild(house, footZOrderAt(_place->getPositionY()));
    house->enterWithEffect();
    battle->getHeroHouses()->addObject(house);
    battle->showTowerBuildEffect(_place);
    hideWithAnimation();
}

// ---- touch ------------------------------------------------------------------------------------------------

bool TowerShowLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    _moved = false;
    // Claiming the touch is what makes the later move and end events arrive.
    return true;
}

void TowerShowLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch->getStartLocation().distanceSquared(touch->getLocation()) > kMovedDistanceSquared)
        _moved = true;
}

void TowerShowLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // Only touches that no item has swallowed get here, so a tap beside the items closes the menu
    // without building.
    hideWithAnimation();
}

// ---- tutorial
// -----------------------------------------------------------------------------------------------

void TowerShowLayer::tutorialInit() {
    GameLayer* battle = GameLayer::currentLayer();
    // Without a battle the step is -1, which counts as an early step and locks the towers.
    const int step = battle ? battle->shouldShowTutorialIndex() : -1;
    for (engine::Ref* r : *_towerItems) {
        // Steps 0 and 1 lock all towers and steps from 30 on unlock them; from 2 to 29 each lock
        // stays as it was. The hero house is locked at every step.
        if (step < 2) static_cast<TowerShowItem*>(r)->setIsUnlock(false);
        if (step > 29) static_cast<TowerShowItem*>(r)->setIsUnlock(true);
    }
    if (_heroHouseItem) _heroHouseItem->setIsUnlock(false);
}

void TowerShowLayer::tutorialFingerOnItem(TowerShowItem* item, const std::function<void()>& built) {
    GameLayer* battle = GameLayer::currentLayer();
    GameTutorialLayer* tutorial = tutorialOf(battle);
    if (!tutorial || !item) return;
    tutorial->clear();
    // Adds just the missing gold, so the lesson cannot stall: with 50 gold and a cost of 70, it
    // adds 20.
    if (battle->getGold() < item->getCost()) battle->addGold(item->getCost() - battle->getGold());
    item->setIsUnlock(true);
    item->setIsActive(true);
    // Last of the three, because setIsEnable works out the button's state from the other two
    // flags.
    item->setIsEnable(true);
    // The continuation is copied into the callback, as it runs long after this call has returned.
    tutorial->setCallback([built](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) built();
    });
    tutorial->showAtFocusPt(itemCentre(item), true);
}

void TowerShowLayer::tutorialBuildTower0() {
    tutorialFingerOnItem(getTowerShowItemWithID(0), [this] {
        // The build comes first, so the battle's next tutorial step finds the tower already on its
        // place.
        towerItemPressed(0);
        if (GameLayer* battle = GameLayer::currentLayer()) battle->tutorialTower0BuildEnd();
    });
}

void TowerShowLayer::tutorialStaticEnemyBuildTower0() {
    // The same build as tutorialBuildTower0, but the battle goes on to the upgrade lesson.
    tutorialFingerOnItem(getTowerShowItemWithID(0), [this] {
        towerItemPressed(0);
        if (GameLayer* battle = GameLayer::currentLayer()) battle->tutorialUpGrade1();
    });
}

// Unlike tutorialFingerOnItem, this leaves the item's three flags alone, and the continuation also
// receives the sender and the touch type.
void TowerShowLayer::tutorialBuildTower(int kind, const Continuation& next) {
    GameLayer* battle = GameLayer::currentLayer();
    GameTutorialLayer* tutorial = tutorialOf(battle);
    TowerShowItem* item = getTowerShowItemWithID(kind);
    if (!tutorial || !item) return;
    tutorial->clear();
    if (battle->getGold() < item->getCost()) battle->addGold(item->getCost() - battle->getGold());
    tutorial->setCallback([this, kind, next](engine::Ref* sender, TouchType type) {
        if (type != TouchType::ENDED) return;
        towerItemPressed(kind);
        // The continuation may be empty; the tower is built all the same.
        if (next) next(sender, type);
    });
    tutorial->showAtFocusPt(itemCentre(item), true);
}

void TowerShowLayer::tutorialBuildHeroHouse() {
    GameLayer* battle = GameLayer::currentLayer();
    GameTutorialLayer* tutorial = tutorialOf(battle);
    if (!tutorial || !_heroHouseItem) return;
    tutorial->clear();
    _heroHouseItem->setVisible(true);
    _heroHouseItem->setPercentage(100);
    _heroHouseItem->setIsUnlock(true);
    _heroHouseItem->setIsActive(true);
    _heroHouseItem->setIsEnable(true);
    // Needed besides the 100 percent set above: update works the ratio out again from the battle's
    // time on the next frame and would disable the item if the cool-down were not full.
    battle->setHeroHouseCurTime(battle->getHeroHouseCD());
    tutorial->setCallback([this, tutorial](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // This only starts the fade, so the layer still exists while the rest of the callback
        // runs.
        heroHouseItemPressed();
        tutorial->clear();
        GameLayer* b = GameLayer::currentLayer();
        // The step is read at the tap, not when the finger is shown. From step 16 on the game
        // simply resumes; up to step 15 the next lesson is prepared and the hero call follows.
        // Without a battle the second branch is taken, hence its own null test.
        if (b && b->shouldShowTutorialIndex() > 15) {
            tutorial->resumeGame();
        } else {
            tutorial->prepareNextTutorial();
            if (b) b->tutorialCallHero();
        }
    });
    tutorial->showAtFocusPt(itemCentre(_heroHouseItem), true);
}
