// Hero_17: the roadblock.
#include "units/heroes/Hero_17.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/QXAudioManager.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Baffle.h"
#include "units/heroes/HeroSkillTable.h"

bool Hero_17::init() {
    if (!initAsType(17)) return false;
    // Four frames fill one attack interval: 0.8 s gives 0.2 s a frame.
    makeSkillAnimate("rxw-%s-", 4, getAttackFre() * 0.25f);
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

void Hero_17::skillBegin() {
    putStateBack();
    // Opens the tap window; the motion state for the cast is set later, in cast(), once a point
    // has been chosen.
    waiting = true;
    showLocationPrompt();
    // Without a tap the window closes by itself and no roadblock is made.
    scheduleOnce([this](float) { end(); }, HeroSkillTable::row(17).window, "skill_window");
}

bool Hero_17::onTouchBegan(engine::Touch*, engine::Event*) {
    // Refusing the touch outside the window or during a pause leaves it to other listeners, and no
    // end event follows for it.
    return waiting && !gameIsPaused();
}

void Hero_17::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The point has to be stored before cast(), because roadblock() reads it only when the
    // animation calls back. The end() after it cancels the window timer but not the running cast.
    point = snappedTouch(touch);
    cast();
    end();
}

void Hero_17::end() {
    unschedule("skill_window");
    waiting = false;
    hideSkillAlert();
}

void Hero_17::cast() {
    setMotionState(HeroControl::kSkillAnimation);
    playSkillAnimation(
        getSkillAnimate(), 0.0f, [this] { roadblock(); }, true);
    hideSkillAlert();
}

void Hero_17::roadblock() {
    putStateBack();
    stand();
    engine::Node* parent = getParent();
    if (!parent) return;
    // The sound belongs to the roadblock, not to the hero: the handle stays in a local and no
    // member keeps it.
    const int sound = playSkillSound("rxwSkill", true);
    const float time = HeroSkillTable::skillTime(17, skillLevel());
    engine::Sprite* block = effectSprite("rxw-s-0.png");
    block->setAnchorPoint(engine::Vec2(0.5f, 0.36f));
    block->setPosition(point);
    // The depth comes from the sprite's lower edge. With the anchor at 0.36, a sprite 100 points
    // high reaches 36 below the point, so the anchor must be set before this line.
    parent->addChild(block, footZOrderAt(point.y - block->getAnchorPointInPoints().y));
    block->runAction(frameLoop("rxw-s-", 13, 0.1f));
    // The callback captures only the handle, not the hero, so it can still run after the hero has
    // gone. A handle of -1 means that there is nothing to stop.
    block->runAction(engine::Sequence::create(engine::DelayTime::create(time),
                                              engine::CallFunc::create([sound] {
                                                  if (sound != -1)
                                                      QXAudioManager::getInstance()->stopEffect(sound);
                                              }),
                                              engine::RemoveSelf::create(), nullptr));
    // The sprite is only the picture; this separate node does the holding. Both get the same time,
    // 7 s at level 4, so that they go together.
    if (Baffle* baffle = Baffle::create()) {
        baffle->setLiveTime(time);
        baffle->setAreaType(Baffle::kCircle);
        baffle->setRadian(HeroSkillTable::row(17).radius);
        baffle->setPosition(point);
        parent->addChild(baffle);
    }
}

void Hero_17::onExit() {
    // The prompt would otherwise stay if the hero left while waiting for a tap.
    hideSkillAlert();
    Hero::onExit();
}
