// Enemy_7: the stealth cycle.
#include "units/Enemy_7.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "units/EnemyStatus.h"
#include "units/Tower.h"

// Starts the enemy hidden and cycles it between hidden and shown, with a fading state between
// them. logic polls the towers through isRevealed and starts a fade; the callback at the fade's
// end sets the new state and the status bit. The bit therefore lags: the enemy stays hidden while
// fading in, and not hidden while fading out.
bool Enemy_7::init() {
    if (!initAsType(7)) return false;
    if (roleSprite) roleSprite->setOpacity(kHiddenOpacity);
    hideState = kHidden;
    status.setBit(kEnemyStatusHidden);
    return true;
}

bool Enemy_7::isRevealed() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return false;
    for (engine::Ref* r : *battle->getTowers()) {
        auto* tower = dynamic_cast<Tower*>(r);
        if (tower && tower->breakHidden() && tower->isInAttackRange(this)) return true;
    }
    return false;
}

void Enemy_7::logic(float dt) {
    Enemy::logic(dt);
    BattleContext* battle = activeGameLayer();
    // Time spent fading is not counted, so the next test comes over a second after a fade ends.
    if (!battle || hideState == kFading) return;
    checkTime += dt;
    if (checkTime <= 1.0f) return;
    // The excess is dropped: with steps of 0.4 the test runs at 1.2 and counting restarts from 0.
    checkTime = 0.0f;
    if (!roleSprite) return;
    if (hideState == kHidden && isRevealed()) {
        hideState = kFading;
        roleSprite->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255), engine::CallFunc::create([this] {
            hideState = kShown;
            status.clearBit(kEnemyStatusHidden);
        })));
    } else if (hideState == kShown && !isRevealed()) {
        // The selection is dropped as the fade starts, before the hidden bit is set.
        if (battle->getSelectedTarget() == this) {
            battle->setSelectedTarget(nullptr);
            battle->hideSelectSprite();
        }
        hideState = kFading;
        roleSprite->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, kHiddenOpacity),
                                                       engine::CallFunc::create([this] {
                                                           hideState = kHidden;
                                                           status.setBit(kEnemyStatusHidden);
                                                       })));
    }
}
