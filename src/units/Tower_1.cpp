// Tower_1: lightning strikes.
#include "units/Tower_1.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/Lighting.h"

// Strikes one enemy with an instant lightning bolt and loops an idle animation between strikes.
// The per-frame logic runs the timer, chooses the target and starts the attack animation, while
// attackAnimationDown draws the bolt and deals the damage. The link to a source tower sets the
// metal value, which in turn decides whether the critical multiplier is doubled.
bool Tower_1::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    hurtProperty.wuXing.jin = 1.0f;
    updateDisplay();
    return displayShown();
}

void Tower_1::updateDisplay() {
    if (!showFrame(CommonUtiles::formatString("t1-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.27f))) return;
    // Depends on attackLv, so it is worked out again at each display update: level 2 gives 0.3 +
    // 0.2 = 0.5.
    hurtProperty.crip = getCrip();
    getBuffNode()->setPositionY(getBuffNode()->getPositionY() - 5.0f);
}

void Tower_1::runIdleLoop() {
    // The tag shows that the loop is already running; without this test each waiting frame would
    // stack another one.
    if (!displaySprite || displaySprite->getActionByTag(kIdleActionTag)) return;
    if (engine::Animate* idle = levelAnimation("t1-l%d-", 6, 0.1f)) {
        auto* loop = engine::RepeatForever::create(idle);
        loop->setTag(kIdleActionTag);
        displaySprite->runAction(loop);
    }
}

void Tower_1::towerLogic(float dt) {
    if (!activeGameLayer()) return;
    // The timer runs on while the tower is inactive.
    attackTime += dt;
    if (attackTime < attackInterval() || !active) {
        runIdleLoop();
        return;
    }
    Enemy* chosen = chooseTarget(false);
    // The timer is not reset here, so the tower strikes in the first active frame that offers a
    // target.
    if (!chosen) {
        runIdleLoop();
        return;
    }
    setTarget(chosen);
    attackTime = 0.0f;
    if (displaySprite) displaySprite->stopActionByTag(kIdleActionTag);
    runAttack(levelAnimation("t1-lk%d-", 4, 0.1f));
}

void Tower_1::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    if (!target || !battle) return;
    // Keeps the enemy alive through all the calls below, even if the first hit kills it.
    engine::RefPtr<Enemy> struck(target);
    fired = true;
    QXAudioManager::getInstance()->playEffect("t1Attack", false, 1.0f, 0.0f, 0.35f);
    if (engine::Node* map = getParent()) {
        if (Lighting* bolt = Lighting::create(getPosition() + engine::Vec2(0, 65), struck->getCenter())) {
            bolt->setAutoRemove(true);
            bolt->setFollowPt(true);
            bolt->setTo(struck.get());
            // The gap from the enemy's position to its centre, so the bolt's end stays on the
            // centre as the enemy moves.
            bolt->setToOffset(struck->getCenter() - struck->getPosition());
            bolt->setLifeTime(0.25f);
            map->addChild(bolt, 10000);
        }
    }
    struck->hurtEffect();
    // Linked, the strike's critical multiplier is doubled.
    HurtProperty strike = hurtProperty;
    // Only the copy is changed; doubling hurtProperty itself would compound from strike to strike.
    if (isWxActived()) strike.cripMultiple *= 2.0f;
    const float damage = getDamage();
    struck->beAttacked(damage, -1, strike);
    struck->wuXingHurt(damage, hurtProperty.wuXing, -1);
}

void Tower_1::wuxingPropertyBeEnabled(Tower* source) {
    Tower::wuxingPropertyBeEnabled(source);
    hurtProperty.wuXing.jin = source ? 1.0f : 0.0f;
}
