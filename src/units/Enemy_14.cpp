// Enemy_14: flying, with a shadow on the ground.
#include "units/Enemy_14.h"

#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"

// Sets up a flying enemy whose shadow is a child of the map, not of the enemy, so it has to be
// moved and shown or hidden separately. It follows on each scheduled tick, and onEnter and onExit
// switch its visibility.
bool Enemy_14::init() {
    flying = 1;
    if (!initAsType(14)) return false;
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    if (map) {
        shadow = engine::Sprite::create("animation/flyShadow.png");
        if (shadow) {
            shadow->setVisible(false);
            shadow->setOpacity(85);
            map->addChild(shadow.get(), kShadowZOrder);
        }
    }
    // Scheduled even without a shadow, because the tick also restores the z order.
    schedule([this](float dt) { updateShadow(dt); }, "fly_shadow");
    return true;
}

void Enemy_14::updateShadow(float) {
    if (!activeGameLayer()) return;
    setLocalZOrder(10000);
    if (shadow) shadow->setPosition(getPosition());
}

void Enemy_14::onEnter() {
    Enemy::onEnter();
    if (shadow) shadow->setVisible(true);
}

void Enemy_14::onExit() {
    Enemy::onExit();
    if (shadow) shadow->setVisible(false);
}
