// BuffPro: the pickup's picture, its drop, its timer and who takes it.
#include "units/BuffPro.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "battle/BattleParts.h"
#include "battle/GameLayer.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/heroes/Hero.h"

namespace {

// Runs a pickup from its drop to its end through one scheduled step, logic, registered under this
// key. The step ages the pickup and measures its distance to the battle's controlled hero. When
// the hero is near enough, the step is unscheduled before beGetted hands out the effect, so it
// cannot be taken twice. A speed buff goes to the hero and the pickup removes itself, while honour
// passes the node to the battle. A pickup left lying is removed by an action on its picture, which
// has to be stopped if the hero arrives during the blinking.
const char* const kLogicKey = "buff_logic";

// A speed pickup: its background with the icon bobbing on it.
engine::Node* speedPicture(const char* background, const char* icon) {
    engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName(background);
    engine::Sprite* top = engine::Sprite::createWithSpriteFrameName(icon);
    // Both pictures are needed. The null travels up through initShows and initWithType, so create
    // returns null as well.
    if (!bg || !top) return nullptr;
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.352f));
    top->setAnchorPoint(engine::Vec2(0.5f, 0.367f));
    top->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
    // The two moves cancel out, 20 points down and 20 up in 1.05 s, so the icon does not drift
    // however long it bobs.
    top->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -20)),
                                 engine::MoveBy::create(0.55f, engine::Vec2(0, 20)))));
    bg->addChild(top);
    return bg;
}

engine::Node* anchored(engine::Sprite* sprite, const engine::Vec2& anchor) {
    // A missing sprite passes through as null, which initShows takes as a failure.
    if (sprite) sprite->setAnchorPoint(anchor);
    return sprite;
}

} // namespace

BuffPro* BuffPro::create(BuffType type) {
    auto* pickup = new BuffPro();
    if (!pickup->initWithType(type)) {
        delete pickup;
        return nullptr;
    }
    pickup->autorelease();
    return pickup;
}

void BuffPro::drop(int kind, engine::Node* parent, const engine::Vec2& position, int z) {
    // Only the kinds of BuffType (another number is no BuffType at all).
    const bool known = kind == kBuffTypeMoveSpeed || kind == kBuffTypeAttackSpeed ||
                       kind == kBuffTypeHornor || kind == kBuffTypeGold || kind == kBuffTypeBlessingStone;
    // The values are bits, but a combination is not a kind: 3 is refused here, before the cast.
    if (!parent || !known) return;
    BuffPro* pickup = create(static_cast<BuffType>(kind));
    if (!pickup) return;
    pickup->setPosition(position);
    parent->addChild(pickup, z);
    pickup->showDropAnimation();
}

void BuffPro::install() {
    BattleParts::setPickupDropper(&BuffPro::drop);
}

bool BuffPro::initWithType(BuffType kind) {
    if (!Node::init()) return false;
    type = kind;
    age = 0.0f;
    showTime = kShowTime;
    expired = false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The picture must exist before logic is scheduled, since logic uses it without a check.
    if (!initShows(kind)) return false;
    schedule([this](float dt) { logic(dt); }, kLogicKey);
    return true;
}

bool BuffPro::initShows(BuffType kind) {
    picture = getSpriteWithType(kind);
    if (!picture) return false;
    const engine::Size size = picture->getContentSize();
    setContentSize(size);
    // The picture's anchor, not its middle, lands on the pickup's centre. With a height of 100 and
    // an anchor of 0.38, that point is at 50 and the picture's lower edge at 12, so it is drawn 12
    // points higher than a centred one.
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);
    return true;
}

engine::Node* BuffPro::getSpriteWithType(BuffType kind) {
    switch (kind) {
    case kBuffTypeMoveSpeed:
        return speedPicture("pickup_fastMoveBg.png", "pickup_fastMove.png");
    case kBuffTypeAttackSpeed:
        return speedPicture("pickup_fastAttackBg.png", "pickup_fastAttack.png");
    case kBuffTypeHornor:
        return anchored(engine::Sprite::createWithSpriteFrameName("pickup_hornor.png"),
                        engine::Vec2(0.5f, 0.38f));
    case kBuffTypeGold:
        return engine::Sprite::createWithSpriteFrameName("pickup_gold.png");
    case kBuffTypeBlessingStone:
        return anchored(engine::Sprite::create("image/blessingStone.png"), engine::Vec2(0.475f, 0.41f));
    }
    return nullptr;
}

void BuffPro::showDropAnimation() {
    // The jump has no net offset, so the pickup lands where drop placed it and the distance test
    // in logic stays true to that place.
    runAction(engine::JumpBy::create(0.2f, engine::Vec2::ZERO, 20, 1));
}

void BuffPro::showGetEffect() {
    engine::Node* parent = getParent();
    // The burst is added to the parent so that it outlives the pickup. It therefore has to be
    // shown while the pickup is still attached; without a parent nothing happens.
    engine::ParticleSystemQuad* burst =
        parent ? QXParticleManager::getInstance()->getParticleNode("buff-pickup.plist") : nullptr;
    if (!burst) return;
    burst->setAutoRemoveOnFinish(true);
    burst->setScale(2.0f);
    burst->setBlendAdditive(true);
    burst->setPosition(getPosition());
    parent->addChild(burst, GameLayer::kFlagZOrder);
}

void BuffPro::logic(float dt) {
    age += dt;
    // age stays above showTime from now on, so expired keeps the blink from being started again on
    // each step.
    if (!expired && age > showTime) {
        // It blinks for half a second, then goes; it can still be taken meanwhile.
        expired = true;
        picture->runAction(engine::Sequence::create(
            engine::Blink::create(0.5f, 3), engine::CallFunc::create([this] { removeFromParent(); })));
    }
    BattleContext* battle = GameLayer::activeGameLayer();
    engine::Node* hero = battle ? battle->currentHero() : nullptr;
    // Squared distances again, with the limit outside: exactly 50 points away is not yet taken.
    // The positions are compared as they stand, so hero and pickup must share one coordinate
    // space.
    if (!hero || hero->getPosition().distanceSquared(getPosition()) >= kTakeDistance * kTakeDistance) return;
    // Cancels a running blink together with the removal at its end, which would otherwise take
    // away an honour pickup during its flight to the counter. The blink may have stopped on a
    // hidden phase, hence the setVisible.
    picture->stopAllActions();
    picture->setVisible(true);
    unschedule(kLogicKey);
    beGetted(dynamic_cast<Hero*>(hero));
}

void BuffPro::beGetted(Hero* hero) {
    BattleContext* battle = GameLayer::activeGameLayer();
    // removeFromParent may drop the last reference held by the scene, so the pickup is kept alive
    // until the method ends.
    engine::RefPtr<BuffPro> keep(this);
    switch (type) {
    case kBuffTypeMoveSpeed:
    case kBuffTypeAttackSpeed:
        // hero is null when the controlled node is not a Hero. No buff is given then, but the
        // pickup is still used up.
        if (hero) hero->getBuff(type, kBuffValue, kBuffTime);
        if (battle) battle->showBuffGainAt(getPosition(), type, kBuffValue);
        removeFromParent();
        break;
    case kBuffTypeHornor:
        // The battle grants the honour; its HUD takes the pickup for the flight to its counter.
        if (battle) battle->getHornorPro(this);
        break;
    default:
        break;
    }
}

engine::Animation* BuffPro::getAnimation(BuffType) {
    engine::Animation* animation = FrameAnimationHelper::animation("gift", 6, 0.12f);
    if (animation) animation->setRestoreOriginalFrame(true);
    return animation;
}
