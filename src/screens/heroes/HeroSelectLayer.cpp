// HeroSelectLayer: the two panels, the load-button rule, placements with their flight, the
// line-up switch, the events that refresh cards and places, and the help pictures.
#include "screens/heroes/HeroSelectLayer.h"

#include <algorithm>
#include <cmath>

#include <json/json.h>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/EquipHeadUnit.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/HSRightUnit.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
using engine::extension::Control;
using engine::extension::ControlButton;

// Builds the hero line-up screen and moves heroes between two line-ups, which are stored as the
// isselect value in a hero's saved row. init creates the object lists first, then the two panels
// that fill them, then the load buttons, whose state depends on both panels. After that
// _curTypeBtn and _selectedCard steer the screen, and a handler that changes one of them finishes
// by calling updateControlBtn. A placement writes the save at once but queues the widgets to
// redraw in _pending, which afterChangeAnimateCall works off when the flight ends. Upgrade and
// unlock events carry a hero tag and refresh the widgets found by that tag.
int selectOf(int hero) {
    engine::Dictionary* row = GameData::shareData()->getHeroDataByTag(hero);
    return row ? row->valueForKey("isselect")->intValue() : 0;
}

// Gives null for a null array and for an element of another type, so callers test one pointer. The
// index itself is not checked here.
template <class T> T* at(engine::Array* array, int i) {
    return array ? dynamic_cast<T*>(array->getObjectAtIndex(i)) : nullptr;
}
} // namespace

std::array<bool, HeroSelectLayer::kPlaces> HeroSelectLayer::loadButtonStates(const LineUpState& s) {
    // Uses the saved isselect, not the card's copy: a hero already in the shown line-up has
    // nothing to load, so all three buttons go off.
    const bool enable = s.selected && s.owned && s.select != s.shown;
    std::array<bool, kPlaces> states;
    states.fill(enable);
    if (!enable) return states;
    for (int i = 0; i < kPlaces; ++i) {
        // Keeps the last attacker from leaving its line-up empty. Places from defenceCount on hold
        // no hero to send back, so only the filled ones stay enabled. With one attacker selected
        // and two defenders shown, places 0 and 1 allow a trade and place 2 is off.
        if (s.cardSelect == 1 && s.attackCount == 1 && i >= s.defenceCount) states[i] = false;
        // The mirror case: the only defender may enter the attack line-up only by trading with a
        // hero already there.
        if (s.cardSelect == 2 && s.defenceCount == 1 && i >= s.attackCount) states[i] = false;
    }
    return states;
}

engine::Scene* HeroSelectLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created the caller still gets a scene, just an empty one.
    if (HeroSelectLayer* layer = create()) scene->addChild(layer);
    return scene;
}

HeroSelectLayer* HeroSelectLayer::create() {
    return engine::createAndInit<HeroSelectLayer>();
}

HeroSelectLayer::~HeroSelectLayer() {
    ENGINE_SAFE_RELEASE(_places);
    ENGINE_SAFE_RELEASE(_loadBtns);
    ENGINE_SAFE_RELEASE(_cards);
    ENGINE_SAFE_RELEASE(_pending);
    // Balances the retain in updateTypeBtn. The panels, the buttons and the selected card are not
    // released here because the layer keeps plain pointers to them.
    ENGINE_SAFE_RELEASE(_typeSelBg);
    QXAssetsManager::unloadAssets(8);
    QXAssetsManager::unloadAssets(26);
}

bool HeroSelectLayer::init() {
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(26);
    QXAssetsManager::loadAssets(28);
    QXAssetsManager::loadAssets(8);

    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claiming every touch that reaches the layer, together with swallowing, keeps taps from
    // passing through to whatever lies beneath this screen.
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    // The lists must exist before initLeft and initRight run, since those append to _places and
    // _cards.
    _places = CommonUtiles::newArray();
    _pending = CommonUtiles::newArray();
    _cards = CommonUtiles::newArray();
    showExitBtn();
    showHelpBtn();
    updateMerShow();
    setTitle(Config::localString("zhongyitang").c_str());
    initLeft();
    initRight();

    // The load buttons, one beside each place.
    _loadBtns = CommonUtiles::newArray();
    engine::Node* column = engine::Node::create();
    column->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    column->setPosition(CommonUtiles::pointMake(0.361f, 0.38f, 0x30, _contentNode->getContentSize()));
    _contentNode->addChild(column, 10000);
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("pb_btn_load.png");
    const engine::Size btn = frame ? frame->getOriginalSize() : engine::Size(64, 64);
    // 232 is two steps of 116, the same spacing initLeft uses for the places, so buttons and
    // places stay aligned row by row. Change both together.
    column->setContentSize(engine::Size(btn.width, btn.height + 232));
    for (int i = 0; i < kPlaces; ++i) {
        engine::Scale9Sprite* normal = engine::Scale9Sprite::createWithSpriteFrameName("pb_btn_load.png");
        // An empty sprite still gives a working button, so the tags and the order in _loadBtns
        // stay complete without the picture.
        if (!normal) normal = engine::Scale9Sprite::create();
        ControlButton* button = ControlButton::create(normal);
        if (engine::Scale9Sprite* off =
                engine::Scale9Sprite::createWithSpriteFrameName("pb_btn_load_dis.png"))
            button->setBackgroundSpriteForState(off, Control::State::DISABLED);
        button->setAdjustBackgroundImage(false);
        button->setZoomOnTouchDown(true);
        // The tag is the index of the place this button loads; controlBtnPressed hands it to
        // placeAt.
        button->setTag(i);
        button->addTargetWithActionForControlEvents(this, &HeroSelectLayer::controlBtnPressed,
                                                    Control::EventType::TOUCH_UP_INSIDE);
        // Counts down from the top. With a button 64 high the column is 296 high and the centres
        // lie at 264, 148 and 32.
        button->setPosition(btn.width / 2, btn.height + 232 - btn.height / 2 - 116 * i);
        column->addChild(button);
        _loadBtns->addObject(button);
    }
    // Needs the buttons, the type buttons and the cards in place. With no card selected yet it
    // switches every load button off.
    updateControlBtn();

    // Wraps a handler that takes a hero tag. The event's user data must point to an int; an event
    // without data is ignored.
    auto listen = [this](const char* name, void (HeroSelectLayer::*handler)(int)) {
        auto* listener =
            engine::EventListenerCustom::create(name, [this, handler](engine::EventCustom* event) {
                if (const int* hero = static_cast<const int*>(event->getUserData())) (this->*handler)(*hero);
            });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen("hero unlock notification", &HeroSelectLayer::unlockNotification);
    listen("hero upgrade notification", &HeroSelectLayer::updateUpgradeHero);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("UpdateMerShowNotification",
                                            [this](engine::EventCustom*) { updateMerShow(); }),
        this);

    // The first visit plays the line-up step of the interface tutorial.
    setOnEnterTransitionDidFinishCallback([this]() {
        // Checked after the enter transition, when the layer already has a parent to put the
        // dialog in.
        if (!StoryDialogManager::getInstance()->needToPlayOfTutorial(1)) return;
        // The dialog is added from an action rather than directly inside the enter callback. It
        // goes into the parent, so it lies over this whole layer instead of being part of it.
        runAction(engine::CallFunc::create([this]() {
            StoryDialog* story = StoryDialog::createWithId(StoryDialogManager::getIdOfTutorial(1));
            if (story && getParent()) getParent()->addChild(story, 10000);
        }));
    });
    return true;
}

void HeroSelectLayer::exit(engine::Ref* sender, int controlEvent) {
    BaseInterfaceLayer::exit(sender, controlEvent);
}

int HeroSelectLayer::shownLineUp() const {
    // Button tags count from 0 while isselect values count from 1: tag 0 gives 1 and tag 1 gives
    // 2. Before any type button is chosen the answer is 1.
    return _curTypeBtn && _curTypeBtn->getTag() != 0 ? 2 : 1;
}

EquipHeadUnit* HeroSelectLayer::placeAt(int i) const {
    return at<EquipHeadUnit>(_places, i);
}

// ---- the left panel ----

void HeroSelectLayer::initLeft() {
    _leftPanel = FrameSprite::create("hs_bg0.png");
    _leftPanel->setPosition(CommonUtiles::pointMake(0.181f, 0.429f, 0x30, _contentNode->getContentSize()));
    _contentNode->addChild(_leftPanel);
    const engine::Size panel = _leftPanel->getContentSize();

    engine::Sprite* mask = FrameSprite::create("hs_leftMask0.png");
    mask->setPosition(panel.width / 2, panel.height / 2 - 1);
    _leftPanel->addChild(mask, 10000);

    for (int type = 0; type < 2; ++type) {
        _typeBtns[type] = btnWithType(type);
        // The tag doubles as the type: shownLineUp and updateTypeBtn read it back, so it has to
        // match the type given to btnWithType.
        _typeBtns[type]->setTag(type);
        _typeBtns[type]->setAnchorPoint(engine::Vec2(0.5f, 0));
        _typeBtns[type]->setPosition(type == 0 ? engine::Vec2(92, 405) : engine::Vec2(236, 405));
    }
    engine::Menu* menu = engine::Menu::create(_typeBtns[0], _typeBtns[1], nullptr);
    // With the menu at the origin, the button positions above are plain panel coordinates.
    menu->setPosition(0, 0);
    _leftPanel->addChild(menu);
    // Must be set before updateTypeBtn and updateLeft, which both work from the current button.
    _curTypeBtn = _typeBtns[0];
    updateTypeBtn();

    engine::Sprite* divider = FrameSprite::create("hs_leftMask1.png");
    divider->setPosition(165, 404);
    _leftPanel->addChild(divider);

    engine::FontDefinition def;
    def._fontName = "Helvetica";
    def._fontSize = 28;
    def._fontFillColor = engine::Color3B(122, 227, 255);
    def = Config::setStrokeDefine(Config::setShadowDefine(def));
    engine::Label* title = engine::Label::createWithFontDefinition(Config::localString("Launch Hero"), def);
    title->setPosition(163, 497);
    _leftPanel->addChild(title, 10000);

    for (int i = 0; i < kPlaces; ++i) {
        // A tag of -1 stands for an empty place throughout this class. The places are created
        // empty and updateLeft fills them at the end.
        EquipHeadUnit* place = EquipHeadUnit::create(-1);
        if (!place) continue;
        place->setAnchorPoint(engine::Vec2(0, 0));
        // Places run downwards at y 300, 184 and 68, so index 0 is the top one, as with the load
        // buttons.
        place->setPosition(20, 300 - 116.0f * i);
        place->setTargetWithAction(this, &HeroSelectLayer::heroHeadPressed);
        _leftPanel->addChild(place);
        _places->addObject(place);
    }
    updateLeft();
}

engine::MenuItemSprite* HeroSelectLayer::btnWithType(int type) {
    // Both states use the same picture; the chosen type is marked by the separate highlight that
    // updateTypeBtn lays on top.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        FrameSprite::create("hs_typeBtn.png"), FrameSprite::create("hs_typeBtn.png"),
        [this](engine::Ref* sender) { typeBtnPressed(sender); });
    item->setAnchorPoint(engine::Vec2(0.5f, 0));
    engine::Node* face = nodeWithType(type);
    face->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(face, 1);
    return item;
}

engine::Node* HeroSelectLayer::nodeWithType(int type) {
    engine::Sprite* flag = FrameSprite::create(type == 0 ? "hs_attackFlag.png" : "hs_defenseFlag.png");
    engine::Label* text = engine::Label::createWithSystemFont(
        Config::localString(type == 0 ? "attack hero" : "defence hero"), "Helvetica", 24);
    text->enableShadow();
    const engine::Size f = flag->getContentSize(), t = text->getContentSize();
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The node is as wide as flag and text together, so that centring it centres the pair.
    node->setContentSize(engine::Size(f.width + t.width, f.height));
    flag->setPosition(f.width / 2, f.height / 2);
    // The text moves 2 units towards the flag. With a flag 30 wide and a text 80 wide, its centre
    // is at 68 and it spans 28 to 108.
    text->setPosition(f.width + t.width / 2 - 2, flag->getPositionY());
    node->addChild(flag);
    node->addChild(text);
    return node;
}

void HeroSelectLayer::updateTypeBtn() {
    if (!_typeSelBg) {
        _typeSelBg = FrameSprite::create("hs_typeBtn_s.png");
        // The extra reference keeps the highlight alive while removeFromParent below takes it off
        // one button before it goes onto the next.
        _typeSelBg->retain();
        _typeSelBg->setAnchorPoint(engine::Vec2(0.5f, 0.11f));
    }
    _typeSelBg->removeFromParent();
    // The old face shows the previous type and would otherwise pile up under the new one.
    _typeSelBg->removeAllChildren();
    if (!_curTypeBtn) return;
    engine::Node* face = nodeWithType(_curTypeBtn->getTag());
    face->setPosition(_typeSelBg->getContentSize().width / 2, _typeSelBg->getContentSize().height / 2);
    _typeSelBg->addChild(face);
    // The position is the middle of the button's bottom edge. With the anchor at 0.11, about a
    // ninth of the highlight's height hangs below that edge.
    _typeSelBg->setPosition(_curTypeBtn->getContentSize().width / 2, 0);
    // Order 2 puts the highlight over the button's own face, which has order 1. That is why the
    // highlight carries a face of its own.
    _curTypeBtn->addChild(_typeSelBg, 2);
}

void HeroSelectLayer::updateLeft() {
    // The places are filled from the top in the order of the list, with the rest set to -1. Two
    // heroes give places 0 and 1 a tag and empty place 2. loadButtonStates relies on this when it
    // compares a place index with a count.
    engine::Array* heroes = GameData::shareData()->getHerosBySelect(shownLineUp());
    const int k = heroes ? static_cast<int>(heroes->count()) : 0;
    for (int i = 0; i < kPlaces; ++i) {
        EquipHeadUnit* place = placeAt(i);
        if (!place) continue;
        auto* row = i < k ? dynamic_cast<engine::Dictionary*>(heroes->getObjectAtIndex(i)) : nullptr;
        place->updateWithType(row ? row->valueForKey("tag")->intValue() : -1);
    }
}

// ---- the right panel ----

void HeroSelectLayer::initRight() {
    _rightPanel = FrameSprite::create("hs_rightMask.png");
    _rightPanel->setPosition(CommonUtiles::pointMake(0.677f, 0.429f, 0x30, _contentNode->getContentSize()));
    _contentNode->addChild(_rightPanel);
    engine::Sprite* dark = engine::Sprite::create("image/darkBg.png");
    if (!dark) dark = engine::Sprite::createPlaceholder("image/darkBg.png", engine::Size(520, 460));
    dark->setScale(1.15f, 1.096f);
    dark->setPosition(CommonUtiles::pointMake(0.502f, 0.523f, 0x30, _rightPanel->getContentSize()));
    _rightPanel->addChild(dark, -1);

    GameData* data = GameData::shareData();
    // This card is never added to the screen; it only supplies the size for the grid, with a fixed
    // size as fallback.
    HSRightUnit* measure = HSRightUnit::create(0);
    const engine::Size card = measure ? measure->getContentSize() : engine::Size(185, 240);
    engine::Array* table = data->herosInfo();
    const int n = table ? static_cast<int>(table->count()) : 0;
    // Rounds up to full rows of three: 7 heroes need 3 rows.
    const int rows = (n + 2) / 3;
    // One card height plus 249 for each further row and 30 of margin. Three rows of cards 240 high
    // give 498 + 240 + 30 = 768. The rows are counted from herosInfo while the cards come from the
    // configured order, so the two lists have to be kept in step.
    const float height = (rows - 1) * 249.0f + card.height + 5 + 25;
    const float width = card.width + 398;
    _scrollView = engine::extension::ScrollView::create(engine::Size(width, 412));
    _scrollView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    _scrollView->setPosition(9, 57);
    _scrollView->setContentSize(engine::Size(width, height));
    // Lines the top of the content up with the top of the 412 high window: a height of 768 gives
    // -356. Without it the list would open away from its first row.
    _scrollView->setContentOffset(engine::Vec2(0, 412 - height));
    _rightPanel->addChild(_scrollView);

    // Owned heroes first, each group in the configured order.
    std::vector<int> owned, locked;
    const Json::Value& order =
        Config::jsonForKey("ui_config/HeroSelectLayerUIInfo.json", "hero_order", nullptr);
    // If the setting is not an array, the loop does not run and the grid stays empty. Entries that
    // are not whole numbers are skipped.
    for (Json::ArrayIndex i = 0; order.isArray() && i < order.size(); ++i) {
        if (!order[i].isIntegral()) continue;
        const int hero = order[i].asInt();
        // A hero without a saved row counts as locked, just like one whose unlock value is not 1.
        engine::Dictionary* row = data->getHeroDataByTag(hero);
        (row && row->valueForKey("unlock")->intValue() == 1 ? owned : locked).push_back(hero);
    }
    // From here on the vector holds both groups, the locked heroes following the owned ones.
    owned.insert(owned.end(), locked.begin(), locked.end());
    int j = 0;
    for (int hero : owned) {
        HSRightUnit* unit = HSRightUnit::create(hero);
        if (!unit) continue;
        // Fills left to right, then down. With height 768 and cards 240 high the top row is at y
        // 518, so card 4 lands in column 1, row 1, at (193, 269).
        unit->setPosition((j % 3) * 190.0f + 3, (height - card.height - 5) - (j / 3) * 249.0f - 5);
        unit->setTargetWithAction(this, &HeroSelectLayer::rightUnitPressed);
        unit->setPropertyTargetAndMethod(this, &HeroSelectLayer::showHeroPropertyLayer);
        _cards->addObject(unit);
        _scrollView->addChild(unit);
        // Advances only for cards that were created, so a failed one leaves no gap in the grid.
        ++j;
    }
}

// ---- selection and placement ----

void HeroSelectLayer::rightUnitPressed(engine::Ref* sender) {
    auto* card = dynamic_cast<HSRightUnit*>(sender);
    if (!card) return;
    // Clearing the old highlight first also covers a second tap on the same card, which ends up
    // highlighted again.
    if (_selectedCard) _selectedCard->showActiveBg(false);
    if (card->isUnlocked()) {
        _selectedCard = card;
        card->showActiveBg(true);
    } else {
        // Tapping a locked card drops the earlier selection too, so the load buttons go off along
        // with it.
        _selectedCard = nullptr;
        card->runRejectAnimate();
    }
    updateControlBtn();
}

void HeroSelectLayer::updateControlBtn() {
    GameData* data = GameData::shareData();
    LineUpState state;
    state.shown = shownLineUp();
    if (_selectedCard) {
        state.selected = true;
        state.owned = _selectedCard->isUnlocked();
        // Read afresh from the save, whereas the next value is what the card itself holds;
        // loadButtonStates uses both.
        state.select = selectOf(_selectedCard->getHeroTag());
        state.cardSelect = _selectedCard->getSelect();
    }
    engine::Array* attack = data->getHerosBySelect(1);
    engine::Array* defence = data->getHerosBySelect(2);
    state.attackCount = attack ? static_cast<int>(attack->count()) : 0;
    state.defenceCount = defence ? static_cast<int>(defence->count()) : 0;
    const std::array<bool, kPlaces> states = loadButtonStates(state);
    for (int i = 0; i < kPlaces; ++i)
        if (auto* button = at<ControlButton>(_loadBtns, i)) button->setEnabled(states[i]);
}

void HeroSelectLayer::controlBtnPressed(engine::Ref* sender, Control::EventType) {
    Config::playBtnSound();
    auto* button = dynamic_cast<engine::Node*>(sender);
    EquipHeadUnit* place = button ? placeAt(button->getTag()) : nullptr;
    // Without a place or a selection there is nothing to load, and nothing has been written yet.
    if (!place || !_selectedCard) return;
    GameData* data = GameData::shareData();
    const int hero = _selectedCard->getHeroTag();
    // Must be read before the save is changed, because the displaced hero inherits this value.
    const int old = selectOf(hero);
    const int shown = shownLineUp();

    const int displaced = place->getHeroTag();
    // The displaced hero takes the line-up the new hero leaves. If a defender replaces an
    // attacker, the attacker gets 2 and both counts stay the same; if the new hero was in no
    // line-up, the displaced one gets 0.
    if (displaced != -1) data->updateHeroData(displaced, "isselect", CommonUtiles::formatString("%d", old));
    data->updateHeroData(hero, "isselect", CommonUtiles::formatString("%d", shown));
    if (displaced != -1)
        if (HSRightUnit* card = rightUnitWithHeroTag(displaced)) _pending->addObject(card);
    place->setBtnTag(hero);
    // Queued rather than redrawn now, so the place does not show the new hero before the copy
    // arrives.
    _pending->addObject(place);

    // A copy of the card flies to the place; the place and the displaced hero's card are
    // rebuilt when it lands.
    HSRightUnit* copy = HSRightUnit::create(hero);
    if (copy) {
        copy->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The card sits in the scrolled content, so its position goes through world space to the
        // content node. The card's position marks its lower left corner while the copy is placed
        // by its centre, hence the added anchor offset: (92.5, 120) for a card of 185 by 240.
        const engine::Vec2 from =
            _contentNode->convertToNodeSpace(
                _selectedCard->getParent()->convertToWorldSpace(_selectedCard->getPosition())) +
            copy->getAnchorPointInPoints();
        copy->setPosition(from);
        _contentNode->addChild(copy, 10000);
        engine::Node* overlay = place->getActiveNode();
        // Aims at the place's active node if there is one, otherwise at the place's own origin.
        const engine::Vec2 target = _contentNode->convertToNodeSpace(
            place->convertToWorldSpace(overlay ? overlay->getPosition() : engine::Vec2::ZERO));
        // Flies at 2000 units a second for at most one second: 600 units take 0.3 s, anything
        // beyond 2000 takes 1 s.
        const float travel = std::min(1.0f, from.distance(target) / 2000.0f);
        // The copy grows, waits, flies, waits, shrinks and removes itself; only then does the
        // callback redraw the queued widgets. For a flight of 600 units this takes 1.3 s in all.
        copy->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::ScaleTo::create(0.2f, 1.1f * copy->getScale()), 0.3f),
            engine::DelayTime::create(0.2f), engine::MoveTo::create(travel, target),
            engine::DelayTime::create(0.2f),
            engine::EaseIn::create(engine::ScaleTo::create(0.4f, 0.3f), 0.3f), engine::RemoveSelf::create(),
            engine::CallFunc::create([this]() { afterChangeAnimateCall(); }), nullptr));
    } else {
        // With no copy to wait for, the queued widgets are redrawn immediately.
        afterChangeAnimateCall();
    }
    // Has to follow the save and come before updateControlBtn, which reads the line-up from this
    // card. The hero is then in the shown line-up, so all load buttons go off until another choice
    // is made.
    _selectedCard->updateWithType(hero);
    updateControlBtn();
}

void HeroSelectLayer::afterChangeAnimateCall() {
    // All flights share this list. The first to land redraws everything queued so far, and a later
    // one may find the list empty and do nothing.
    for (engine::Ref* obj : *_pending) {
        if (auto* place = dynamic_cast<EquipHeadUnit*>(obj))
            place->updateWithType(place->getHeroTag());
        else if (auto* card = dynamic_cast<HSRightUnit*>(obj))
            card->updateWithType(card->getHeroTag());
    }
    _pending->removeAllObjects();
}

void HeroSelectLayer::typeBtnPressed(engine::Ref* sender) {
    Config::playBtnSound();
    auto* button = dynamic_cast<engine::MenuItemSprite*>(sender);
    // Pressing the type already shown changes nothing and brings up no toast.
    if (!button || button == _curTypeBtn) return;
    // Set first because the three updates below take the line-up from it. The selected card stays
    // selected, so its load buttons must be worked out again for the other line-up.
    _curTypeBtn = button;
    updateTypeBtn();
    updateLeft();
    updateControlBtn();
    ToastView::createText(Config::localString(button->getTag() == 0 ? "hero_select_layer_alert_attack_hero"
                                                                    : "hero_select_layer_alert_defence_hero"),
                          3.5f);
}

// ---- the upgrade popup and the events ----

void HeroSelectLayer::heroHeadPressed(engine::Ref* sender) {
    Config::playBtnSound();
    // An empty place passes on -1, which showHeroUpLayer turns away.
    if (auto* place = dynamic_cast<EquipHeadUnit*>(sender)) showHeroUpLayer(place->getHeroTag());
}

void HeroSelectLayer::showHeroPropertyLayer(engine::Ref* sender) {
    if (auto* card = dynamic_cast<HSRightUnit*>(sender)) showHeroUpLayer(card->getHeroTag());
}

void HeroSelectLayer::showHeroUpLayer(int hero) {
    if (hero == -1) return;
    HeroUpLayer* popup = HeroUpLayer::create(hero);
    if (!popup) return;
    popup->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    popup->setScale(Config::ratio());
    addChild(popup, 10000);
}

HSRightUnit* HeroSelectLayer::rightUnitWithHeroTag(int hero) const {
    // Linear search over the grid; the result is null when the hero has no card, which callers
    // have to check.
    for (engine::Ref* obj : *_cards)
        if (auto* card = dynamic_cast<HSRightUnit*>(obj); card && card->getHeroTag() == hero) return card;
    return nullptr;
}

void HeroSelectLayer::updateUpgradeHero(int hero) {
    for (int i = 0; i < kPlaces; ++i) {
        EquipHeadUnit* place = placeAt(i);
        // Only the shown line-up has places, so a hero of the other one is refreshed on its card
        // alone. A hero fills at most one place, so the search can stop at the first match.
        if (place && place->getHeroTag() == hero) {
            place->updateWithType(hero);
            break;
        }
    }
    if (HSRightUnit* card = rightUnitWithHeroTag(hero)) card->updateWithType(hero);
}

void HeroSelectLayer::unlockNotification(int hero) {
    // Redraws the card where it stands; the order of owned before locked is worked out only in
    // initRight. The load buttons need no update, since a locked card cannot be the selected one.
    if (HSRightUnit* card = rightUnitWithHeroTag(hero)) card->updateWithType(hero);
}

// ---- help ----

void HeroSelectLayer::help() {
    // Loaded before the pictures are created, as they are looked up by frame name.
    QXAssetsManager::loadAssets(24);
    auto* overlay = engine::createAndInit<InterfaceHelpLayer>();
    if (!overlay) return;
    // The overlay has to be in the tree before the loop converts points into its space.
    addChild(overlay, 10000);
    const bool zh = QXAssetsManager::getCurrentLanguage() == kLanguageZh;
    const struct {
        const char* frame;
        engine::Node* panel;
        engine::Vec2 point, anchorZh, anchorOther;
    } pictures[] = {
        {"hs_help0.png", _leftPanel, {168, 431}, {0.482f, 0.194f}, {0.27f, 0.18f}},
        {"hs_help1.png", _leftPanel, {65, 229}, {0.061f, 0.329f}, {0.06f, 0.35f}},
        {"hs_help2.png", _rightPanel, {500, 245}, {0.72f, 0.092f}, {0.69f, 0.12f}},
    };
    for (const auto& p : pictures) {
        engine::Sprite* picture = FrameSprite::create(p.frame);
        picture->setScale(Config::ratio());
        picture->setAnchorPoint(zh ? p.anchorZh : p.anchorOther);
        // The point is given in panel coordinates, and the picture is laid so that its anchor
        // falls on it. hs_help0.png therefore points at (168, 431) of the left panel in either
        // language, though its anchor differs.
        picture->setPosition(overlay->convertToNodeSpace(p.panel->convertToWorldSpace(p.point)));
        overlay->addChild(picture);
    }
}
