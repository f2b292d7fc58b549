// ProButton: building, the five ways of binding, the backgrounds, the overlay pulse, the two
// particles and the press rule.
#include "screens/heroes/ProButton.h"

#include "actions/ActionInterval.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXParticleManager.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "screens/heroes/ProButtonProtocal.h"

namespace {
using State = engine::extension::Control::State;
// A button that shows one item, its grade background and a pulsing overlay, and reports presses to
// a delegate. The binding methods lead to updateWithType, most of them by way of a slot id that
// reload resolves through GameData; -1 stands for an empty button. Both updateWithSlotId and
// updateWithType return early when nothing changes, so changed contents of the same slot need
// reload. Touch events arm or disarm the button, and only a release while it is armed reaches the
// delegate.
const char* const kEmptyBackground = "pb_proBg.png";
} // namespace

ProButton* ProButton::create() {
    return engine::createAndInit<ProButton>();
}

ProButton* ProButton::createWithType(int ptype) {
    auto* button = new ProButton();
    return engine::finishCreate(button, button->initWithType(ptype));
}

// The hero and the position are stored after the slot has been looked up from the arguments, so
// the lookup does not depend on the button's own tags.
ProButton* ProButton::createWithHeroPro(int hero, int position) {
    ProButton* button = create();
    if (!button) return nullptr;
    button->updateWithSlotId(GameData::shareData()->getProSlotInHeroPackageByTag(hero, position));
    button->setHeroProTag(position);
    button->setHeroTag(hero);
    return button;
}

ProButton* ProButton::createWithStoreTag(int place) {
    ProButton* button = create();
    if (button) button->setStorePro(place);
    return button;
}

bool ProButton::init() {
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(kEmptyBackground);
    if (!background || !initWithBackgroundSprite(background)) return false;
    _forceDefaultBg = false;
    _bgShown = true;
    setAdjustBackgroundImage(false);
    setZoomOnTouchDown(false);

    _activeBg = engine::Sprite::createWithSpriteFrameName("pb_proBg_s.png");
    // The overlay methods use _activeBg without a null test, so a placeholder of the button's size
    // is made when the frame is missing.
    if (!_activeBg) _activeBg = engine::Sprite::createPlaceholder("pb_proBg_s.png", getContentSize());
    _activeBg->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    _activeBg->setVisible(false);
    addChild(_activeBg, 1);

    using E = EventType;
    // Leaving the button, releasing outside and cancellation all share disarm; after any of them
    // the button needs a new touch down before it can report a press.
    addTargetWithActionForControlEvents(this, &ProButton::touchDown, E::TOUCH_DOWN);
    addTargetWithActionForControlEvents(this, &ProButton::dragInside, E::DRAG_INSIDE);
    addTargetWithActionForControlEvents(this, &ProButton::disarm, E::DRAG_OUTSIDE);
    addTargetWithActionForControlEvents(this, &ProButton::upInside, E::TOUCH_UP_INSIDE);
    addTargetWithActionForControlEvents(this, &ProButton::disarm, E::TOUCH_UP_OUTSIDE);
    addTargetWithActionForControlEvents(this, &ProButton::disarm, E::TOUCH_CANCEL);
    return true;
}

// Both children are tested because a layout can run before init has made the overlay, and an empty
// button has no item sprite. The item sits one point right of and below the centre.
void ProButton::needsLayout() {
    ControlButton::needsLayout();
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (_activeBg) _activeBg->setPosition(centre);
    if (_proSprite) _proSprite->setPosition(centre + engine::Vec2(1, -1));
}

bool ProButton::initWithType(int kind) {
    if (!init()) return false;
    updateWithType(kind);
    return true;
}

bool ProButton::initWithSlotId(int slot) {
    if (!init()) return false;
    updateWithSlotId(slot);
    return true;
}

// ---- binding ----

void ProButton::updateWithType(int kind) {
    if (kind == ptype) return;
    if (_proSprite) {
        _proSprite->removeFromParent();
        // Cleared at once because needsLayout tests this pointer and must not find the removed
        // sprite.
        _proSprite = nullptr;
    }
    if (!_forceDefaultBg) {
        setNormalBackground(gradeBackgroundName(kind));
        // The new background starts with its own opacity, so the remembered shown or hidden state
        // is applied to it again.
        showBg(_bgShown);
    }
    ptype = kind;
    // An empty button stops here, with its old sprite removed and no new one made.
    if (kind == -1) return;
    _proSprite = getSpriteWithType(kind);
    addChild(_proSprite, 1);
    needsLayout();
}

void ProButton::updateWithSlotId(int slot) {
    if (slot == _slotId) return;
    _slotId = slot;
    reload();
}

void ProButton::reload() {
    engine::Dictionary* row = GameData::shareData()->getProDataBySlotTag(_slotId);
    // A slot without a row empties the button.
    updateWithType(row ? row->valueForKey("ptype")->intValue() : -1);
}

void ProButton::setStorePro(int place) {
    // A button stands for either a store place or a hero position. Each setter resets the other's
    // tags to -1, so a reused button does not keep its former place.
    storeTag = place;
    setHeroTag(-1);
    setHeroProTag(-1);
    updateWithSlotId(GameData::shareData()->getProSlotInStoreByTag(place));
}

void ProButton::setHeroPro(int hero, int position) {
    storeTag = -1;
    setHeroTag(hero);
    setHeroProTag(position);
    updateWithSlotId(GameData::shareData()->getProSlotInHeroPackageByTag(hero, position));
}

// Takes both the slot and the type from the given row without asking GameData, and bypasses the
// same-slot test; null empties the button.
void ProButton::reloadWithDic(engine::Dictionary* row) {
    _slotId = row ? row->valueForKey("tag")->intValue() : -1;
    updateWithType(row ? row->valueForKey("ptype")->intValue() : -1);
}

// ---- appearance ----

std::string ProButton::gradeBackgroundName(int kind) const {
    // Works on the argument rather than on ptype, because updateWithType calls it before storing
    // the new kind. An item of grade 2 gives "pb_proBg_2.png".
    if (_forceDefaultBg || kind == -1) return kEmptyBackground;
    return CommonUtiles::formatString("pb_proBg_%d.png", GameData::shareData()->getProGradeByTag(kind));
}

void ProButton::setNormalBackground(const std::string& frame) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    // An unknown frame leaves the previous background in place.
    if (background) setBackgroundSpriteForState(background, State::NORMAL);
}

// While forced, updateWithType leaves the background alone but still stores ptype, so switching
// the force off picks the grade of the item bound by then.
void ProButton::setForceDefaultBg(bool forced) {
    _forceDefaultBg = forced;
    setNormalBackground(gradeBackgroundName(ptype));
    showBg(_bgShown);
}

void ProButton::showBg(bool shown) {
    _bgShown = shown;
    if (engine::Scale9Sprite* background = getBackgroundSpriteForState(State::NORMAL))
        background->setOpacity(shown ? 255 : 0);
}

void ProButton::showActiveBg(bool shown) {
    _activeBg->setVisible(shown);
    if (shown) runShineAction();
}

void ProButton::runShineAction() {
    // The running pulse is stopped first, so repeated calls do not stack several. The overlay
    // starts transparent and then takes 0.7 seconds each way, 1.4 for a full cycle.
    _activeBg->stopActionByTag(kShineActionTag);
    _activeBg->setOpacity(0);
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.7f), engine::FadeOut::create(0.7f), nullptr));
    pulse->setTag(kShineActionTag);
    _activeBg->runAction(pulse);
}

void ProButton::stopShineAction() {
    _activeBg->stopActionByTag(kShineActionTag);
    // The pulse can be stopped at any point of a fade, so full opacity is restored. Visibility is
    // not changed.
    _activeBg->setOpacity(255);
}

void ProButton::addParticle(const std::string& file) {
    engine::ParticleSystemQuad* particle = QXParticleManager::getInstance()->getParticleNode(file);
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setScale(1.8f);
    particle->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Drawn at z 2, above the item and the overlay, which are both at z 1.
    addChild(particle, 2);
}

void ProButton::showLoadParticle() {
    addParticle("particle/equip.plist");
}

void ProButton::showComposeLoadParticle(int grade) {
    static const char* const files[] = {"join-grey.plist", "join-green.plist", "join-blue.plist",
                                        "join-purple.plist", "join-yellow.plist"};
    // Grades 0 to 4 index the table directly; any other grade shows nothing.
    if (grade >= 0 && grade <= 4) addParticle(files[grade]);
}

// ---- names ----

engine::Sprite* ProButton::getSpriteWithType(int kind) {
    const std::string file = "image/pro/" + getProNameByType(kind) + ".png";
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::createPlaceholder(file, engine::Size(64, 64));
}

std::string ProButton::getProNameByType(int kind) {
    engine::Dictionary* info = GameData::shareData()->getProInfoByTag(kind);
    // A kind without an info row gives an empty name instead of dereferencing null.
    return info ? info->valueForKey("name")->getCString() : "";
}

std::string ProButton::getProLocalNameByType(int kind) {
    return Config::localString(getProNameByType(kind));
}

// ---- presses ----

void ProButton::touchDown(engine::Ref*, EventType) {
    _armed = true;
    _dragCount = 0;
    Config::playBtnSound();
}

void ProButton::dragInside(engine::Ref*, EventType) {
    ++_dragCount;
    // Five moves inside still count as a press. The sixth disarms the button, so dragging across
    // it, for instance to scroll a list, does not trigger it.
    if (_dragCount > 5) _armed = false;
}

void ProButton::disarm(engine::Ref*, EventType) {
    _armed = false;
}

void ProButton::upInside(engine::Ref*, EventType) {
    if (delegate && _armed) delegate->proBtnPressed(this);
    _armed = false;
}
