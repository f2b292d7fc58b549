// Tower_0: arrow volleys.
#include "units/Tower_0.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "units/Bullet.h"
#include "units/Enemy.h"

// Shoots a volley of homing arrows at several enemies at once. Setup fails when the base setup
// fails or no frame is shown for the level. The per-frame logic belongs to the base class except
// during one tutorial step, and the attack step gathers the targets first and then launches an
// arrow at each.
bool Tower_0::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    updateDisplay();
    return displayShown();
}

void Tower_0::updateDisplay() {
    showFrame(CommonUtiles::formatString("t0-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.27f), true);
}

void Tower_0::towerLogic(float dt) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    if (battle->shouldShowTutorialIndex() == 9) {
        // With no enemy in reach the step falls through to the normal logic below.
        if (Enemy* e = getClosedEnemy()) {
            battle->tutorialAttackEnemy(e);
            return;
        }
    }
    Tower::towerLogic(dt);
}

Enemy* Tower_0::getClosedEnemyWithoutSelected(const std::vector<Enemy*>& taken) {
    return nearestEnemy(
        [&](Enemy* e) {
            return e->isOnField() && canFindTarget(e) && std::find(taken.begin(), taken.end(), e) == taken.end();
        },
        true);
}

void Tower_0::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    if (!target || !battle || !getParent()) return;
    // Holds the tower until the volley is done, even if a call below drops the last other
    // reference.
    engine::RefPtr<Tower_0> keep(this);
    // Serves both as the list of targets and as the list of enemies already taken. At attackLv 2
    // it ends with up to 3 enemies, fewer when the range runs out of them.
    std::vector<Enemy*> volley{target};
    for (int i = 0; i < attackLv; ++i) {
        Enemy* more = getClosedEnemyWithoutSelected(volley);
        if (!more) break;
        volley.push_back(more);
    }
    QXAudioManager::getInstance()->playEffect("t0Attack");
    const std::string file = CommonUtiles::formatString("animation/array-%d.png", displayLevel());
    for (Enemy* e : volley) {
        Bullet* arrow = Bullet::createWithFileName(file);
        if (!arrow) continue;
        arrow->setHurtProperty(hurtProperty);
        arrow->setRotationOff(180.0f);
        arrow->setPosition(getPosition() + engine::Vec2(0, 20));
        arrow->setScale(0.5f);
        arrow->runAction(engine::ScaleTo::create(0.1f, 1.0f));
        arrow->setHurtValue(getDamage());
        arrow->setHurtFrom(-1);
        arrow->setTrackedTarget(e);
        arrow->setTrackSpeed(1800.0f);
        getParent()->addChild(arrow, 10000);
    }
    // Makes the next attack start from a fresh choice of target.
    setTarget(nullptr);
}
