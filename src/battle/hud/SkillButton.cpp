// SkillButton: the button, its mask and its cooling.
#include "battle/hud/SkillButton.h"

#include "actions/Actions.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
// Builds a menu button under a radial mask and uses the mask's percentage as the cooling state. A
// tap goes to prepareShoot, which calls the callback and then shoot; shoot runs the mask down, and
// progressComplete hides it. setEnable and inPause act on the same mask and menu, so the three
// have to agree on who may switch the menu on.
const engine::Color3B kMaskTint(127, 127, 127);

// A second sprite showing what `image` shows (a node has one parent: the item needs two).
engine::Sprite* copyOf(engine::Sprite* image) {
    // Tries the sprite frame first, then the texture with its rectangle, and last a placeholder of
    // the same name and size, so the copy matches the image's source.
    engine::Sprite* copy = nullptr;
    if (engine::SpriteFrame* frame = image->getSpriteFrame())
        copy = engine::Sprite::createWithSpriteFrame(frame);
    if (!copy && image->getTexture())
        copy = engine::Sprite::createWithTexture(image->getTexture(), image->getTextureRect());
    if (!copy) copy = engine::Sprite::createPlaceholder(image->getPlaceholderName(), image->getContentSize());
    return copy;
}
} // namespace

SkillButton* SkillButton::create(engine::Sprite* image, engine::Sprite* mask, float coolDown,
                                 const Callback& callback) {
    auto* button = new SkillButton();
    // The base is initialised here because initWithSprite does not do it. On failure the button is
    // deleted by hand, as finishCreateWith has not received it yet.
    if (!button->Node::init()) {
        delete button;
        return nullptr;
    }
    button->_callback = callback;
    button->_coolDown = coolDown;
    return engine::finishCreateWith(button,
                                    [image, mask](SkillButton* b) { return b->initWithSprite(image, mask); });
}

bool SkillButton::initWithSprite(engine::Sprite* image, engine::Sprite* mask) {
    // Null sprites become empty ones, so the code below can use both unchecked; an empty image
    // also sets the button's size.
    if (!image) image = engine::Sprite::create();
    if (!mask) mask = engine::Sprite::create();
    setContentSize(image->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    auto* item = engine::MenuItemSprite::create(image, copyOf(image),
                                                [this](engine::Ref* sender) { prepareShoot(sender); });
    if (!item) return false;
    item->setPosition(centre);
    _menu = engine::Menu::create(item);
    if (!_menu) return false;
    _menu->setPosition(engine::Vec2::ZERO);
    addChild(_menu, 0, kMenuTag);
    mask->setColor(kMaskTint);
    _mask = engine::ProgressTimer::create(mask);
    if (!_mask) return false;
    _mask->setType(engine::ProgressTimer::Type::RADIAL);
    _mask->setReverseDirection(true);
    _mask->setPosition(centre);
    _mask->setVisible(false);
    addChild(_mask, 1);
    return true;
}

void SkillButton::prepareShoot(engine::Ref*) {
    // Any percentage above 0 blocks the tap, whether it comes from a running cooling or from the
    // full mask of setEnable(false).
    if (_mask->getPercentage() > 0) return;
    // The callback comes before shoot, so a cool-down it sets already applies to this cooling.
    if (_callback) _callback(this);
    shoot();
}

void SkillButton::shoot() {
    _mask->setVisible(true);
    // Drops a cooling still under way, so two actions never drive the percentage together. With a
    // cool-down of 8 s, the mask stands at 75 % after 2 s.
    _mask->stopAllActions();
    _mask->runAction(engine::Sequence::create(
        engine::ProgressFromTo::create(_coolDown, 100, 0),
        engine::CallFuncN::create([this](engine::Node* timer) { progressComplete(timer); })));
}

void SkillButton::progressComplete(engine::Node*) {
    _mask->setVisible(false);
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag))) menu->setEnabled(true);
}

void SkillButton::setEnable(bool enable) {
    _mask->setVisible(!enable);
    // Also cancels the pending progressComplete, which would otherwise switch the menu back on
    // after a disable.
    _mask->stopAllActions();
    _mask->setPercentage(enable ? 0 : 100);
    _menu->setEnabled(enable);
    _enabled = enable;
}

void SkillButton::inPause(bool pause) {
    // A disabled button stays off when the pause ends; only an enabled one gets its menu back and
    // continues its cooling where it stopped.
    if (!_enabled || pause) {
        _menu->setEnabled(false);
        _mask->pause();
    } else {
        _menu->setEnabled(true);
        _mask->resume();
    }
}
