// EquipHeadUnit: the head, stats and overlay of one hero head widget.
#include "screens/heroes/EquipHeadUnit.h"

#include <json/json.h>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/ui/PropertyFlag.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

namespace {
engine::Sprite* frameSprite(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::createPlaceholder(name);
}
} // namespace

EquipHeadUnit* EquipHeadUnit::create(int hero) {
    auto* unit = engine::createAndInit<EquipHeadUnit>();
    if (!unit) return nullptr;
    unit->updateWithType(hero);
    unit->showActive(false);
    return unit;
}

bool EquipHeadUnit::init() {
    if (!TableControlBtn::init()) return false;
    setAdjustBackgroundImage(false);
    setPreferredSize(engine::Size(290, 92));
    setAnchorPoint(engine::Vec2(0, 0));

    _headBg = frameSprite("headBg.png");
    _headBg->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _headBg->setPosition(45, 46);
    addChild(_headBg);
    _contentNode = engine::Node::create();
    addChild(_contentNode, 1);
    engine::Sprite* overlay = frameSprite("headBg_s.png");
    overlay->setPosition(_headBg->getPosition());
    addChild(overlay, 2);
    setActiveNode(overlay);
    return true;
}

void EquipHeadUnit::updateWithType(int hero) {
    setBtnTag(hero);
    _contentNode->removeAllChildren();
    if (hero == -1) return;
    _model.load(hero);
    const Json::Value& head = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(), "head", nullptr);
    engine::Sprite* picture = frameSprite(head.isString() ? head.asString() : "");
    picture->setPosition(_headBg->getPosition());
    _contentNode->addChild(picture);

    struct Stat {
        const char* key;
        float value;
        float x, y;
    } stats[] = {{"attack", _model.attack(), 90, 64},
                 {"movespeed", _model.moveSpeed(), 193, 64},
                 {"attackrange", _model.attackRange(), 90, 28},
                 {"attackspeed", _model.attackSpeed(), 193, 28}};
    for (const Stat& s : stats) {
        PropertyFlag* flag = PropertyFlag::createWithKey(s.key, s.value, false);
        if (!flag) continue;
        flag->showTitleLabel(false);
        flag->getValueLabel()->setColor(engine::Color3B(129, 255, 0));
        if (s.key == stats[0].key && _model.farAttack) flag->showFarAttack();
        flag->setPosition(s.x, s.y);
        _contentNode->addChild(flag);
    }
}

void EquipHeadUnit::showActive(bool shown) {
    if (engine::Node* overlay = getActiveNode()) overlay->setVisible(shown);
}

void EquipHeadUnit::touchDown(engine::Ref*, EventType) {
    _armed = true;
    _dragCount = 0;
}

void EquipHeadUnit::dragInside(engine::Ref*, EventType) {
    if (++_dragCount > 5) {
        _armed = false;
        _dragCount = 0;
    }
}

void EquipHeadUnit::upInside(engine::Ref*, EventType) {
    if (_armed && _target && _action) _action(this);
    _armed = false;
}
