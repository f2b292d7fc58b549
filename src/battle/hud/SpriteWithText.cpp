// SpriteWithText: the counter plate and its layout.
#include "battle/hud/SpriteWithText.h"

#include "battle/hud/SpriteWithTextReader.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Sprite.h"
#include "ui/UIText.h"

namespace {
// Provides a counter whose text and icon come from a layout file or are put in by hand. csbCreate
// loads the layout, construct looks up the named children, and the setters later replace them;
// both pointers may be null, so each use checks them.
const engine::Vec2 kDefaultTextPosition(92, 54);
const engine::Color4B kTextColour(255, 233, 198, 255);
} // namespace

SpriteWithText* SpriteWithText::create() {
    return engine::createAndInit<SpriteWithText>();
}

SpriteWithText* SpriteWithText::csbCreate() {
    engine::Node* node = CSBLoader::loadCSBWithReader(kLayout, "SpriteWithTextReader",
                                                      &SpriteWithTextReader::getInstance, nullptr);
    // The cast also gives null when the layout's root is of another type.
    return dynamic_cast<SpriteWithText*>(node);
}

bool SpriteWithText::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(engine::Vec2::ZERO);
    return true;
}

void SpriteWithText::construct() {
    // A child that is missing or of another type leaves its pointer null, and updateText then does
    // nothing.
    _text = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text"));
    _flag = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("flag"));
    if (auto* bg = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("bg")))
        bg->setSpriteFrame(kPlateFrame);
}

void SpriteWithText::updateText(const char* text) {
    if (_text) _text->setString(text ? text : "");
}

void SpriteWithText::setFlag(engine::Sprite* flag) {
    // The old icon is detached before the pointer changes, so at most one icon set here is shown.
    if (_flag) _flag->removeFromParent();
    _flag = flag;
    if (!flag) return;
    flag->setAnchorPoint(engine::Vec2::ZERO);
    flag->setPosition(engine::Vec2::ZERO);
    addChild(flag);
}

void SpriteWithText::setText(engine::ui::Text* text) {
    // The position is read before the old text is removed, since removal may free it. After
    // setText(nullptr) the place is forgotten, and the next text goes to (92, 54).
    const engine::Vec2 at = _text ? _text->getPosition() : kDefaultTextPosition;
    if (_text) _text->removeFromParent();
    _text = text;
    if (!text) return;
    text->setPosition(at);
    text->setTextColor(kTextColour);
    addChild(text);
}
