// Hero: what the skills of all types share: putting the control state back, prompts, the touch
// window's listener, looped sounds, skill and cast-effect animations.
#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/heroes/Hero.h"

// When the previous state is itself kSkill there is nothing to go back to, and the hero stays in
// its present state.
void Hero::putStateBack() {
    if (_control.previousControlState != HeroControl::kSkill) switchState(_control.previousControlState);
}

int Hero::playSkillSound(const std::string& name, bool loop) {
    return QXAudioManager::getInstance()->playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

// The id is taken by reference and set to -1, the mark for no sound, so a second call does nothing
// and cannot stop a sound that later gets the same id.
void Hero::stopSkillSound(int& id) {
    if (id == -1) return;
    QXAudioManager::getInstance()->stopEffect(id);
    id = -1;
}

// Only `began` is required: it is called without a check, and calling an empty std::function
// throws. The other three may be empty. Each call adds one more listener.
void Hero::listenForTouches(std::function<bool(engine::Touch*, engine::Event*)> began,
                            std::function<void(engine::Touch*, engine::Event*)> moved,
                            std::function<void(engine::Touch*, engine::Event*)> ended,
                            std::function<void(engine::Touch*, engine::Event*)> cancelled) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // A touch that `began` accepts is kept from the listeners behind this one; a refused touch
    // passes on to them.
    listener->setSwallowTouches(true);
    // Without a running battle the hero claims no touch.
    listener->onTouchBegan = [began](engine::Touch* touch, engine::Event* event) {
        return activeGameLayer() && began(touch, event);
    };
    if (moved) listener->onTouchMoved = moved;
    if (ended) listener->onTouchEnded = ended;
    if (cancelled) listener->onTouchCancelled = cancelled;
    // Tying the listener to this node makes its turn follow the drawing order and ends it together
    // with the node.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The parent's space is the one the hero's own position is given in, so the result can be compared
// with getPosition() directly.
engine::Vec2 Hero::touchOnParent(engine::Touch* touch) {
    return getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
}

engine::Vec2 Hero::snappedTouch(engine::Touch* touch) {
    const engine::Vec2 point = touchOnParent(touch);
    BattleContext* battle = activeGameLayer();
    return battle ? battle->getCenterOfSegmentWithPt(point, nullptr) : point;
}

void Hero::showLocationPrompt(const char* key) {
    showSkillAlert(Config::localString(key).c_str());
}

// Left (2) and right (3) share one animation. Down serves direction 1 and also any value out of
// range.
engine::Animate* Hero::directionAnimate(engine::Animate* up, engine::Animate* down, engine::Animate* right) {
    switch (direction) {
    case 0:
        return up;
    case 2:
    case 3:
        return right;
    default:
        return down;
    }
}

// `format` needs exactly one %s, filled with the direction letter followed by `kind`: "a_%s_" with
// kind "x" gives "a_ux_", "a_dx_" and "a_rx_". The slots and letters must stay in the same order,
// and neither the three slot pointers nor `kind` may be null.
void Hero::makeSkillAnimations(const char* format, int count, float delay, engine::Animate** up,
                               engine::Animate** down, engine::Animate** right, const char* kind) {
    engine::Animate** slots[3] = {up, down, right};
    const char* letters[3] = {"u", "d", "r"};
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = std::string(letters[i]) + kind;
        keep(*slots[i], frameAnimate(CommonUtiles::formatString(format, suffix.c_str()), count, delay));
    }
}

void Hero::showFirstFrame(engine::Animate* animation) {
    // front() on an empty frame list is undefined, hence the last of the three checks.
    if (!roleSprite || !animation || animation->getAnimation()->getFrames().empty()) return;
    roleSprite->setSpriteFrame(animation->getAnimation()->getFrames().front()->getSpriteFrame());
}

void Hero::playSkillAnimation(engine::Animate* animation, float duration, const std::function<void()>& then,
                              bool plain) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (animation) {
        // This changes the animation object itself, so a later play with duration 0 keeps the
        // length set here.
        if (duration > 0.0f) animation->setDuration(duration);
        steps.push_back(animation);
    }
    steps.push_back(engine::CallFunc::create(then));
    engine::ActionInterval* sequence = engine::Sequence::create(steps);
    // The casts give both branches one pointer type, which the conditional operator needs.
    engine::Action* action = plain ? static_cast<engine::Action*>(sequence)
                                   : static_cast<engine::Action*>(engine::Speed::create(sequence, speed));
    action->setTag(kSkillTag);
    showWithAction(action);
}

// Without a role sprite the result is null and `then` is not called, so a caller must not count on
// the callback. The effect is a child of the role sprite: `position` is in that sprite's space and
// the effect moves with it.
engine::Sprite* Hero::playCastEffect(const std::string& stem, int count, float delay,
                                     const std::function<void()>& then, const engine::Vec2& position, int z) {
    if (!roleSprite) return nullptr;
    engine::Sprite* sprite = effectSprite(stem + "0.png");
    sprite->setPosition(position);
    roleSprite->addChild(sprite, z);
    // `then` comes before RemoveSelf, so the effect is still on the role sprite during the
    // callback. Afterwards the returned pointer must not be used unless the caller has retained
    // it.
    sprite->runAction(engine::Sequence::create(frameAnimate(stem, count, delay),
                                               engine::CallFunc::create(then), engine::RemoveSelf::create(),
                                               nullptr));
    return sprite;
}

// Given in the role sprite's own space, so it fits playCastEffect() as a position: a sprite of 80
// by 100 gives (40, 50).
engine::Vec2 Hero::roleCentre() {
    if (!roleSprite) return engine::Vec2::ZERO;
    const engine::Size size = roleSprite->getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

void Hero::addSheets(std::initializer_list<const char*> plists) {
    for (const char* plist : plists)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}
