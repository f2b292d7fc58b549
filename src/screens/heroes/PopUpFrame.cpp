// PopUpFrame: the shared pop-up parts.
#include "screens/heroes/PopUpFrame.h"

#include "foundation/Config.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "screens/heroes/FrameSprite.h"
#include "ui/ControlButton.h"

// Builds pop-up parts and attaches them to the node it is given, keeping no state of its own.
// addBackdrop centres on the pop-up's current content size, so that size must be set first, by
// addFrame or by the caller. closeButton is the exception: it attaches nothing and leaves placing
// and binding to the caller.
void PopUpFrame::swallowTouches(engine::Node* popup) {
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    popup->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, popup);
}

engine::Sprite* PopUpFrame::addFrame(engine::Node* popup, const std::string& frame) {
    engine::Sprite* sprite = FrameSprite::create(frame);
    // The size is taken over first, because the centre on the next line is computed from it.
    popup->setContentSize(sprite->getContentSize());
    sprite->setPosition(popup->getContentSize().width / 2, popup->getContentSize().height / 2);
    popup->addChild(sprite, 10000);
    return sprite;
}

engine::Sprite* PopUpFrame::addBackdrop(engine::Node* popup) {
    engine::Sprite* backdrop = FrameSprite::create("viewBg.png");
    const engine::Size screen = Config::ScreenSize(), picture = backdrop->getContentSize();
    // A picture without a size keeps its scale instead of dividing by zero. For a screen 960 wide
    // and a picture 192 wide the horizontal scale is 10.
    if (picture.width > 0 && picture.height > 0)
        backdrop->setScale(2 * screen.width / picture.width, 2 * screen.height / picture.height);
    backdrop->setPosition(popup->getContentSize().width / 2, popup->getContentSize().height / 2);
    popup->addChild(backdrop, -1);
    return backdrop;
}

engine::Sprite* PopUpFrame::addDarkPanel(engine::Node* popup, const engine::Vec2& at, float scaleX,
                                         float scaleY) {
    engine::Sprite* panel = engine::Sprite::create("image/darkBg.png");
    // A placeholder stands in when the picture cannot be loaded, so the returned panel can be
    // positioned and scaled either way.
    if (!panel) panel = engine::Sprite::createPlaceholder("image/darkBg.png", engine::Size(520, 460));
    panel->setPosition(at);
    panel->setScale(scaleX, scaleY);
    popup->addChild(panel);
    return panel;
}

engine::extension::ControlButton* PopUpFrame::closeButton() {
    engine::Scale9Sprite* close = engine::Scale9Sprite::createWithSpriteFrameName("pb_close.png");
    auto* button = engine::extension::ControlButton::create(close ? close : engine::Scale9Sprite::create());
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(true);
    button->setName("btn_close");
    return button;
}
