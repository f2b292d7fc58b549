// BattlePopBox: layout, difficulty buttons and locks, map text, motion and the tutorial finger.
#include "screens/campaign/BattlePopBox.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/RQScrollLabel.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "screens/campaign/BattleSelBtn.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
using ControlEvent = engine::extension::Control::EventType;

// Silent when no audio hook is installed.
void playEffect(const char* name) {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}
} // namespace

BattlePopBox* BattlePopBox::create() {
    return engine::createAndInit<BattlePopBox>();
}

// Returns null without a parent or when the box cannot be built. The delegate is set before the
// animation starts because the animation's callback reports kEntered to it.
BattlePopBox* BattlePopBox::showOn(engine::Node* parent, BattlePopBoxPorotocol* delegate) {
    BattlePopBox* box = create();
    if (!box || !parent) return nullptr;
    box->setScale(Config::ratio());
    box->setDelegate(delegate);
    parent->addChild(box, 10000);
    box->showWithAnimation();
    return box;
}

// Counts of 5 at easy and 4 at normal open normal but leave hard locked, as 4 is still too few.
// Difficulty 0 never enters the loop and is open even without a row; a null row counts as zero
// wins and locks the other two.
bool BattlePopBox::isDifficultyLocked(int difficulty, engine::Dictionary* mapRow) {
    // Each harder difficulty needs five wins at every easier one, so hard stays locked while
    // easy is unfinished even in a save whose normal column says otherwise.
    for (int easier = 0; easier < difficulty && easier < 2; ++easier) {
        const int won = mapRow ? mapRow->valueForKey(CommonUtiles::formatString("dlv%d", easier))->intValue() : 0;
        if (won <= 4) return true;
    }
    return false;
}

bool BattlePopBox::init() {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(4);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims every touch, wherever it lands, so the box is modal: nodes beneath it get none while
    // it is up. Its own buttons are children and come before it in scene graph order.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    _layout = CSBLoader::loadCSBWithReader("csb/qx_battlePopBox_bg.csb", nullptr);
    if (!_layout) return false;
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->ignoreAnchorPointForPosition(false);
    const engine::Size size = _layout->getContentSize();
    setContentSize(size);
    _layout->setPosition(size.width / 2, size.height / 2);
    addChild(_layout);

    if (auto* exitBtn = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_exit"))) {
        exitBtn->setPressedActionEnabled(true);
        exitBtn->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) viewExit(sender, ControlEvent::TOUCH_UP_INSIDE);
        });
    }

    engine::Dictionary* row = GameData::shareData()->getSelectMap();
    // -1 matches no button, so without a map row none is preselected.
    const int current = row ? row->valueForKey("curdlv")->intValue() : -1;
    for (int i = 0; i < 3; ++i) {
        BattleSelBtn* button = BattleSelBtn::create(i);
        if (!button) continue;
        // The tag is the difficulty. getDifficultyButton and showTutorial find the button by it,
        // and difBtnPressed reports it as the event number, so it must stay equal to the index.
        // The centres fall at x 266, 486 and 706.
        button->setTag(i);
        button->setPosition(266 + 220 * i, 232);
        addChild(button);
        // A locked button is greyed but still takes presses, through a handler that explains the
        // refusal. The choice is made once, here; wins recorded later show only in a new box.
        if (isDifficultyLocked(i, row)) {
            CommonUtiles::convertToGreyR(button);
            button->addTargetWithActionForControlEvents(this, &BattlePopBox::disBtnPressed, ControlEvent::TOUCH_UP_INSIDE);
        } else {
            button->addTargetWithActionForControlEvents(this, &BattlePopBox::difBtnPressed, ControlEvent::TOUCH_UP_INSIDE);
        }
        if (i == current) {
            button->select(true);
            // Remembered so that difBtnPressed can unmark it when another is chosen.
            _selected = button;
        }
    }
    showBattleDes();
    return true;
}

// Null for a tag without a child, or when the child is of another type.
BattleSelBtn* BattlePopBox::getDifficultyButton(int difficulty) const {
    return dynamic_cast<BattleSelBtn*>(getChildByTag(difficulty));
}

// Adds new labels on every call and removes none, so it is meant to run once per box, as init
// does. Both texts depend on the map alone: map 3 reads "battleTitle3" and "battleDescription3".
void BattlePopBox::showBattleDes() {
    const int tag = GameData::shareData()->getSelectMapTag();
    engine::Label* title = engine::Label::createWithSystemFont(
        Config::localString(CommonUtiles::formatString("battleTitle%d", tag)), Config::fontName(), 29);
    title->setColor(engine::Color3B::WHITE);
    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 29;
    def._fontFillColor = Config::fontColor0();
    title->setFontDefinition(Config::setStrokeDefine(Config::setShadowDefine(def)));
    title->setPosition(480, 531);
    addChild(title, 10000);

    RQScrollLabel* text = RQScrollLabel::create(
        Config::localString(CommonUtiles::formatString("battleDescription%d", tag)), Config::fontName(), 26,
        engine::TextHAlignment::LEFT, engine::Size(650, 128));
    if (!text) return;
    // Anchored at the top centre, so 455 is the upper edge: the 650 x 128 area spans x 155 to 805
    // and y 327 to 455.
    text->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    text->setTextColor(engine::Color3B::BLACK);
    text->setPosition(480, 455);
    addChild(text);
}

// Every event to the delegate passes through here; without one it is dropped.
void BattlePopBox::report(int event) {
    if (_delegate) _delegate->battleBoxEventsCallBack(this, event);
}

void BattlePopBox::showWithAnimation() {
    playEffect("slide");
    // The report and the tutorial finger wait in the callback, because the finger's place is
    // computed from where the box is at that moment.
    Config::showWithAnimation0(this, [this] { enterCallBack(); });
}

void BattlePopBox::enterCallBack() {
    report(kEntered);
    if (TutorialManager::getInstance()->isTutorialEnable()) showTutorial();
}

void BattlePopBox::hideWithAnimation() {
    Config::hideWithAnimation0(this, [this] { hideCallBack(); });
}

// Only reports; the box stays attached to its parent unless the delegate removes it.
void BattlePopBox::hideCallBack() {
    report(kLeft);
}

// Needs the box to be attached already, since the finger becomes a sibling of the box and not its
// child.
void BattlePopBox::showTutorial() {
    engine::Node* easy = getChildByTag(kEasy);
    if (!easy || !getParent()) return;
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([this](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED) return;
        // Reports the easy choice directly and not through difBtnPressed, so the marked button
        // does not change. endTutorial is not called here; the finger on the battle info panel
        // does that.
        report(kEasy);
        TutorialManager::touchFingerNode(nullptr);
    });
    // The button's position is in the box's space and the finger lives in the parent's, so it goes
    // through world coordinates, which also takes in the box's scale.
    finger->setPosition(getParent()->convertToNodeSpace(convertToWorldSpace(easy->getPosition())));
    getParent()->addChild(finger, 10000);
}

// With a delegate the box only asks to be closed and leaves the rest to it; without one it removes
// itself.
void BattlePopBox::viewExit(engine::Ref*, ControlEvent) {
    if (_delegate)
        report(kExit);
    else
        removeFromParent();
}

void BattlePopBox::difBtnPressed(engine::Ref* sender, ControlEvent) {
    auto* button = dynamic_cast<BattleSelBtn*>(sender);
    if (!button) return;
    Config::playBtnSound();
    // The old mark is cleared before the new one is set: pressing the button already chosen would
    // otherwise leave it unmarked. The report comes last, so the delegate sees the new selection.
    if (_selected) _selected->select(false);
    button->select(true);
    _selected = button;
    report(button->getTag());
}

// Refuses visibly and audibly, but neither changes the selection nor reports to the delegate.
void BattlePopBox::disBtnPressed(engine::Ref* sender, ControlEvent) {
    playEffect("button-disable");
    CommonUtiles::runRejectEffect(dynamic_cast<engine::Node*>(sender), nullptr);
    ToastView::createText(Config::localString("battle_pop_box_alert"), 2.0f);
}

engine::extension::Control::Handler BattlePopBox::onResolveControlSelector(engine::Ref* target,
                                                                            const char* selectorName) {
    // Only the name "viewExit" on this very box resolves; anything else gives null. The null test
    // must precede the comparison, since a std::string cannot be built from a null pointer.
    if (target == this && selectorName && std::string(selectorName) == "viewExit")
        return [this](engine::Ref* sender, ControlEvent event) { viewExit(sender, event); };
    return nullptr;
}
