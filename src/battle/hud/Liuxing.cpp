// Liuxing: the fall and the explosion frames.
#include "battle/hud/Liuxing.h"

#include "actions/Actions.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/SpriteFrameCache.h"

// Shows a meteor sprite in two phases. init starts an endless fall animation but does not move the
// sprite; boom replaces it with a short explosion, after which the sprite leaves its parent.
Liuxing* Liuxing::create() {
    return engine::createAndInit<Liuxing>();
}

bool Liuxing::init() {
    if (!Sprite::init()) return false;
    // A missing fall frame leaves an empty meteor that still falls and explodes on time.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("liuxing0_0.png"))
        setSpriteFrame(frame);
    setAnchorPoint(engine::Vec2(0.52f, 0.152f));
    if (engine::Animation* fall = FrameAnimationHelper::animation("liuxing0_", 8, 0.1f))
        runAction(engine::RepeatForever::create(engine::Animate::create(fall)));
    return true;
}

void Liuxing::boom() {
    // Ends the endless fall loop, which would otherwise keep changing the frame during the
    // explosion. Movement actions run on this sprite stop as well.
    stopAllActions();
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("liuxing1_0.png"))
        setSpriteFrame(frame);
    setAnchorPoint(engine::Vec2(0.52f, 0.233f));
    engine::Animation* blast = FrameAnimationHelper::animation("liuxing1_", 5, 0.1f);
    // Five frames of 0.1 s keep the meteor for half a second. Without the animation it leaves at
    // once, so it never stays behind in the scene.
    if (blast)
        runAction(engine::Sequence::create(engine::Animate::create(blast), engine::RemoveSelf::create()));
    else
        removeFromParent();
}
