// Tower: five-element links, timed buffs and the icon row above the tower.
#include <string>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/Tower.h"
#include "battle/TowerBuffType.h"

// ---- links ----------------------------------------------------------------------------------------

void Tower::updateWxEffect() {
    BattleContext* battle = activeGameLayer();
    const int source = getSrcWxTowerType(kind);
    if (!battle || source == -1) return;
    Tower* found = nullptr;
    const float limit = wxEffectRange * wxEffectRange;
    for (engine::Ref* r : *battle->getTowers()) {
        auto* t = dynamic_cast<Tower*>(r);
        // Squared distances are compared, and a tower exactly wxEffectRange away still counts. The
        // first match in list order wins, not the nearest.
        if (t && t->kind == source && getPosition().distanceSquared(t->getPosition()) <= limit) {
            found = t;
            break;
        }
    }
    // The order matters: wuxingPropertyBeEnabled compares the new source with the stored
    // srcWuxingTower, so storing it first would hide the change and leave the icon as it was. With
    // no match, found is null and the link is dropped.
    wuxingPropertyBeEnabled(found);
    setSrcWuxingTower(found);
}

void Tower::makeWuxingEffect() {
    BattleContext* battle = activeGameLayer();
    const int linked = getDstWxTowerType(kind);
    if (!battle || linked == -1) return;
    const float limit = wxEffectRange * wxEffectRange;
    for (engine::Ref* r : *battle->getTowers()) {
        auto* t = dynamic_cast<Tower*>(r);
        if (t && t->kind == linked && getPosition().distanceSquared(t->getPosition()) <= limit) {
            // Each matching tower in range is linked, and one that already has another source is
            // moved over to this one. Its icon stays, since updateWxEffectShow returns early when
            // one is there.
            t->wuxingPropertyBeEnabled(this);
            t->setSrcWuxingTower(this);
        }
    }
}

void Tower::updateWxEffectOnEnter() {
    updateWxEffect();
    makeWuxingEffect();
}

void Tower::updateWxEffectOnExit() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    // A copy: a tower that drops its link searches the list again.
    engine::RefPtr<engine::Array> towers(engine::Array::createWithArray(battle->getTowers()));
    // Towers linked to another source ignore the call. The search it starts goes by the battle's
    // list, so this tower must already be off that list or it could be chosen again.
    for (engine::Ref* r : *towers)
        if (auto* t = dynamic_cast<Tower*>(r); t && t != this) t->isSrcWxTowerDestroy(this);
}

bool Tower::isSrcWxTowerDestroy(Tower* tower) {
    if (!tower || srcWuxingTower != tower) return false;
    wuxingPropertyBeEnabled(nullptr);
    setSrcWuxingTower(nullptr);
    updateWxEffect();
    return true;
}

void Tower::wuxingPropertyBeEnabled(Tower* source) {
    if (source != srcWuxingTower) updateWxEffectShow(source != nullptr);
}

void Tower::updateWxEffectShow(bool show) {
    engine::Node* row = getBuffNode();
    if (show) {
        if (row->getChildByName(kWxIconName)) return;
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(getWxFlagSpriteFrameName());
        if (!icon) return;
        icon->setScale(1.2f);
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        row->addChild(icon, 0, kWxIconName);
        runFlashAction(icon);
    } else {
        row->removeChildByName(kWxIconName, true);
    }
    updateBuffshow();
}

bool Tower::isWxActived() const {
    // Read from the element values, which the overrides of wuxingPropertyBeEnabled set to 1 or 0,
    // not from srcWuxingTower.
    return hurtProperty.wuXing.getWuxing() != 0;
}

// ---- buffs ----------------------------------------------------------------------------------------

void Tower::externAttackShow(float value, float time, int type) {
    buffs.show(value, time, type);
}

void Tower::externAttackHide(int type) {
    buffs.hide(type);
    // The flag's icon stays while any attack-group bit is still on.
    if (!buffs.has(kTowerBuffAttackMask)) getBuffNode()->removeChildByName(kQizhiIconName, true);
}

void Tower::extenAttackSpeedShow(float value, float time, int type) {
    buffs.show(value, time, type);
}

void Tower::extenAttackSpeedHide(int type) {
    buffs.hide(type);
}

void Tower::extenQizhiEffectShow(float attack, float speed, float time) {
    engine::Node* row = getBuffNode();
    // Repeated pulses find the icon in place, so they neither add a second one nor stack another
    // flash; qizhiShow below still runs and can refresh the time.
    if (!row->getChildByName(kQizhiIconName)) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("extern_state_qizhi.png")) {
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            row->addChild(icon, 0, kQizhiIconName);
            runFlashAction(icon);
        }
        updateBuffshow();
    }
    buffs.qizhiShow(attack, speed, time);
}

void Tower::extenQizhiEffectHide() {
    buffs.qizhiHide();
    getBuffNode()->removeChildByName(kQizhiIconName, true);
    updateBuffshow();
}

void Tower::effectLogic(float dt) {
    if (!activeGameLayer() || buffs.bits() == 0) return;
    // The list of what ended is separate from the table, so the hide calls may change the table
    // during the loop. age has already cleared the bits; clearing them again changes nothing, and
    // the flag's icon is taken down here.
    for (const TowerBuffTable::Expiry& e : buffs.age(dt)) {
        switch (e.kind) {
        case TowerBuffTable::Expiry::kQizhi:
            extenQizhiEffectHide();
            break;
        case TowerBuffTable::Expiry::kAttack:
            externAttackHide(e.type);
            break;
        case TowerBuffTable::Expiry::kSpeed:
            extenAttackSpeedHide(e.type);
            break;
        }
    }
}

// ---- icon row -------------------------------------------------------------------------------------

void Tower::moneySkillShow() {
    engine::Node* row = getBuffNode();
    if (row->getChildByName(kCoinIconName)) return;
    // The frames must be in the cache before a sprite can be made from one by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/towerMoney-animation.plist");
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("towerMoney-0.png");
    if (!coin) return;
    row->addChild(coin, 0, kCoinIconName);
    if (engine::Animate* spin = engine::Animate::create(FrameAnimationHelper::animation("towerMoney-", 6, 0.15f)))
        coin->runAction(engine::RepeatForever::create(spin));
    updateBuffshow();
}

void Tower::moneySkillHide() {
    getBuffNode()->removeChildByName(kCoinIconName, true);
    updateBuffshow();
}

engine::Node* Tower::getBuffNode() {
    if (!buffNode) {
        buffNode = engine::Node::create();
        buffNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size size = getContentSize();
        // The top edge of the tower at its anchor's x: an anchor x of 0.5 and a size of 80 by 60
        // give (40, 60).
        buffNode->setPosition(engine::Vec2(getAnchorPoint().x * size.width, size.height));
        addChild(buffNode);
    }
    return buffNode;
}

void Tower::updateDisplayCallback() {
    if (!displaySprite) return;
    // The sprite's height above its anchor point: 100 high with the anchor at 27 puts the row at
    // 73.
    getBuffNode()->setPosition(
        engine::Vec2(0.0f, displaySprite->getContentSize().height - displaySprite->getAnchorPointInPoints().y));
}

// Places the icons side by side in child order, each centre half its own width past the previous
// icon's edge. Widths 20 and 30 make a row 50 wide, with centres at 10 and 10 + 10 + 15 = 35. The
// row's anchor x of 0.5 keeps it centred as it grows.
void Tower::updateBuffshow() {
    engine::Node* row = getBuffNode();
    float width = 0;
    for (engine::Node* c : row->getChildren())
        width += c->getContentSize().width;
    row->setContentSize(engine::Size(width, 0));
    engine::Node* previous = nullptr;
    for (engine::Node* c : row->getChildren()) {
        const float w = c->getContentSize().width;
        if (!previous)
            c->setPosition(engine::Vec2(w / 2.0f, 0.0f));
        else
            c->setPosition(engine::Vec2(previous->getPositionX() + previous->getContentSize().width / 2.0f + w / 2.0f,
                                        previous->getPositionY()));
        previous = c;
    }
}

void Tower::runFlashAction(engine::Node* node) {
    if (!node) return;
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.7f, 50), engine::FadeTo::create(0.7f, 255))));
}
