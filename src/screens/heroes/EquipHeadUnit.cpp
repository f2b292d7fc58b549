// EquipHeadUnit: the head, stats and overlay of one hero head widget.
#include "screens/heroes/EquipHeadUnit.h"

#include <json/json.h>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/HeroStatFlags.h"

// Shows one hero's head and stats as a pressable widget. The background and the overlay are built
// once, while updateWithType refills the content node between them, so it can be called again
// whenever the hero or his equipment changes. The touch methods arm a press, drop it on a long
// drag and run the action on release.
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

    _headBg = FrameSprite::create("headBg.png");
    _headBg->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _headBg->setPosition(45, 46);
    addChild(_headBg);
    _contentNode = engine::Node::create();
    addChild(_contentNode, 1);
    engine::Sprite* overlay = FrameSprite::create("headBg_s.png");
    overlay->setPosition(_headBg->getPosition());
    addChild(overlay, 2);
    // The base class keeps the overlay; showActive fetches it from there.
    setActiveNode(overlay);
    return true;
}

void EquipHeadUnit::updateWithType(int hero) {
    setBtnTag(hero);
    _contentNode->removeAllChildren();
    // An empty place stops after the clearing, so _model keeps the values of the hero loaded last.
    if (hero == -1) return;
    _model.load(hero);
    const Json::Value& head = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(), "head", nullptr);
    engine::Sprite* picture = FrameSprite::create(head.isString() ? head.asString() : "");
    picture->setPosition(_headBg->getPosition());
    _contentNode->addChild(picture);

    HeroStatFlags::add(_contentNode, _model, {{90, 64}, {193, 28}, {90, 28}, {193, 64}},
                       engine::Color3B(129, 255, 0));
}

void EquipHeadUnit::showActive(bool shown) {
    if (engine::Node* overlay = getActiveNode()) overlay->setVisible(shown);
}

void EquipHeadUnit::touchDown(engine::Ref*, EventType) {
    _armed = true;
    _dragCount = 0;
}

void EquipHeadUnit::dragInside(engine::Ref*, EventType) {
    // Five moves still count as a tap; the sixth disarms the press, and only a new touchDown arms
    // it again.
    if (++_dragCount > 5) {
        _armed = false;
        _dragCount = 0;
    }
}

void EquipHeadUnit::upInside(engine::Ref*, EventType) {
    if (_armed && _target && _action) _action(this);
    _armed = false;
}
