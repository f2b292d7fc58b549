// LvLabel: the two labels and their layout.
#include "screens/heroes/LvLabel.h"

#include <algorithm>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Label.h"

// Keeps a name and a value label edge to edge as one node. Each text setter ends in updateShow,
// which measures both labels and resizes the node. setLv goes through setValue, so a number and a
// word replace each other in the same label.
LvLabel* LvLabel::create() {
    return engine::createAndInit<LvLabel>();
}

bool LvLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0.5f));
    _nameLabel = engine::Label::createWithSystemFont("", Config::fontName(), 20);
    _nameLabel->setColor(Config::fontColor0());
    _nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(_nameLabel);
    _valueLabel = engine::Label::createWithSystemFont("", Config::fontName(), 20);
    _valueLabel->setColor(engine::Color3B(129, 255, 0));
    _valueLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    addChild(_valueLabel);
    return true;
}

void LvLabel::setName(const std::string& text) {
    _nameLabel->setString(text);
    updateShow();
}

void LvLabel::setValue(const std::string& text) {
    _valueLabel->setString(text);
    updateShow();
}

void LvLabel::setLv(int lv) {
    setValue(CommonUtiles::formatString("%d", lv));
}

// The sizes are read after the text has changed. A name of 30 by 24 and a value of 20 by 22 give a
// node of 50 by 24, with the value's right edge at 50.
void LvLabel::updateShow() {
    const engine::Size name = _nameLabel->getContentSize(), value = _valueLabel->getContentSize();
    const engine::Size size(name.width + value.width, std::max(name.height, value.height));
    setContentSize(size);
    _nameLabel->setPosition(0, size.height / 2);
    _valueLabel->setPosition(size.width, size.height / 2);
}
