// ChangeUnit: the tile's frame and the nodes that belong to the bound kind.
#include "screens/heroes/ChangeUnit.h"

#include <json/json.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/ui/PropertyFlag.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/heroes/FrameSprite.h"

// Builds one market tile and fills it for an item kind. The frame, the grade background and the
// title plate are laid down once at creation; the picture, name, price and stats depend on the
// kind and are also recorded in _itemNodes, so a rebind can remove that set and leave the fixed
// nodes alone. updateWithType therefore needs both the fixed nodes and the array to exist before
// its first call. Highlighting and held time work apart from the binding.
ChangeUnit* ChangeUnit::createWithType(int kind) {
    auto* unit = new ChangeUnit();
    unit->_type = -1;
    unit->_heldTime = 0;
    unit->model.init();
    return engine::finishCreate(unit, unit->initWithType(kind));
}

ChangeUnit::~ChangeUnit() {
    ENGINE_SAFE_RELEASE(_itemNodes);
}

bool ChangeUnit::initWithType(int kind) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);

    _background = FrameSprite::create("changeUnitBg.png");
    _background->setAnchorPoint(engine::Vec2(0, 0));
    _background->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    addChild(_background);
    setContentSize(_background->getContentSize());

    engine::Sprite* grade = FrameSprite::create("pb_proBg.png");
    grade->setPosition(52, 128);
    // The name is the only handle kept on this sprite: updateWithType finds it by "probg" and uses
    // the result without a null check.
    addChild(grade, 0, std::string("probg"));

    _titleBg = FrameSprite::create("pb_titleBg.png");
    _titleBg->setCascadeOpacityEnabled(true);
    _titleBg->setScale(0.8f);
    _titleBg->setPosition(52, 44);
    addChild(_titleBg);

    _itemNodes = engine::Array::create();
    // The tile holds its own reference, given back in the destructor. The array must be in place
    // before updateWithType, which walks it even on the first binding.
    _itemNodes->retain();
    updateWithType(kind);
    return true;
}

void ChangeUnit::updateWithType(int kind) {
    // Compares with the stored kind, not with what is drawn: after setType(5), a call with 5
    // returns here and the old nodes stay.
    if (kind == _type) return;
    _type = kind;
    model.loadDefaultData(kind);
    // Detaches the old nodes while the array still holds them; the array is emptied only after the
    // loop.
    for (engine::Ref* obj : *_itemNodes)
        if (auto* node = dynamic_cast<engine::Node*>(obj)) node->removeFromParent();
    _itemNodes->removeAllObjects();
    auto keep = [this](engine::Node* node) {
        addChild(node);
        _itemNodes->addObject(node);
    };

    auto* grade = static_cast<engine::Sprite*>(getChildByName("probg"));
    grade->setSpriteFrame(GameTool::getProBgFileNameByProId(kind));

    engine::Dictionary* info = GameData::shareData()->getProInfoByTag(kind);
    const std::string name = info ? info->valueForKey("name")->getCString() : "";
    const std::string file = "image/pro/" + name + ".png";
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) picture = engine::Sprite::createPlaceholder(file);
    picture->setPosition(grade->getPosition());
    keep(picture);

    std::string text = Config::localString(name);
    const int owner = GameData::shareData()->getProOwnerByTag(kind);
    // A kind with an owner is shown as "name(hero)". If the hero's name is missing from the
    // config, the brackets stay, empty.
    if (owner >= 0) {
        const Json::Value& hero = Config::jsonForKey(
            "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", owner).c_str(), "name", nullptr);
        const std::string heroName = hero.isString() ? Config::localString(hero.asString()) : "";
        text = CommonUtiles::formatString("%s(%s)", text.c_str(), heroName.c_str());
    }
    engine::FontDefinition def = Config::setStrokeDefine(engine::FontDefinition());
    def._fontName = "Helvetica";
    def._fontSize = 20;
    def._stroke._strokeSize = 2;
    def._fontFillColor = engine::Color3B(255, 233, 198);
    engine::Label* nameLabel = engine::Label::createWithFontDefinition(text, def);
    nameLabel->setPosition(210, 163);
    keep(nameLabel);

    _price = GameTool::getProBuyPrice(info ? info->valueForKey("grade")->intValue() : -1, -1);
    engine::Label* price =
        engine::Label::createWithSystemFont(CommonUtiles::formatString("%d", _price), "Helvetica", 20);
    price->setColor(engine::Color3B(255, 233, 198));
    price->setPosition(_titleBg->getPosition() + engine::Vec2(0, 6));
    keep(price);

    // The stats without their name line, scaled to 0.9 and stacked so that lines overlap by 5.
    engine::Node* stats = GameTool::generalProInfoNode(model, false, engine::Size(190, 140));
    if (!stats->getChildren().empty()) stats->removeChild(stats->getChildren().front());
    float height = 0;
    for (engine::Node* line : stats->getChildren()) {
        line->setScale(0.9f);
        if (auto* flag = dynamic_cast<PropertyFlag*>(line)) flag->setOffset(0);
        line->setAnchorPoint(engine::Vec2(0, 0));
        height += line->getContentSize().height * line->getScaleY();
    }
    stats->setContentSize(engine::Size(0, height));
    float y = height;
    bool first = true;
    for (engine::Node* line : stats->getChildren()) {
        const float scaled = line->getContentSize().height * line->getScaleY();
        y = first ? height - scaled : y - scaled + 5;
        first = false;
        line->setPosition(0, y);
    }
    // Anchored at its top left corner, the block keeps its upper edge at 152 however many lines it
    // has.
    stats->setAnchorPoint(engine::Vec2(0, 1));
    stats->setPosition(110, 152);
    keep(stats);
}

void ChangeUnit::showActiveBg(bool active) {
    if (active)
        CommonUtiles::setOutliveForJpg(_background, engine::Color4F(1, 1, 1, 1), 0.01f);
    else
        CommonUtiles::convertToNormal(_background);
}

void ChangeUnit::touchHander(float seconds) {
    // Once the flag is set, time is no longer added. With steps of 0.04 s the sum goes 0.04, 0.08,
    // 0.12, and the third call sets it.
    if (_held) return;
    _heldTime += seconds;
    if (_heldTime > 0.1f) _held = true;
}
