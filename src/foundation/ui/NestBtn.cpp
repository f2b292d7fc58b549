// Corner buttons: icon background, caption plate sized to the caption.
#include "foundation/ui/NestBtn.h"

#include "foundation/Config.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"

// Builds push buttons from a scaled icon and a stretchable plate carrying a localised caption. The
// plate is a child of the button and the caption a child of the plate, so they move together. The
// plate's size is settled last, once the caption has been measured. An icon or plate frame that
// cannot be found is replaced by an empty sprite, so setup continues.
bool CornerCaptionBtn::initWithIconAndCaption(const char* iconFrame, const char* captionKey,
                                              bool centreOnFrame) {
    engine::Scale9Sprite* icon = engine::Scale9Sprite::createWithSpriteFrameName(iconFrame);
    if (!icon) icon = engine::Scale9Sprite::create();
    icon->setScale(Config::ratio() * 0.64f);
    if (!initWithBackgroundSprite(icon)) return false;
    setAdjustBackgroundImage(false);
    setZoomOnTouchDown(true);
    const engine::Size iconSize = icon->getContentSize();
    // The button takes the icon's scaled size: a 100 x 100 icon at ratio 1 gives 64 x 64.
    setPreferredSize(engine::Size(iconSize.width * icon->getScaleX(), iconSize.height * icon->getScaleY()));

    engine::Scale9Sprite* plate = engine::Scale9Sprite::createWithSpriteFrameName("pb_titleBg_1.png");
    if (!plate) plate = engine::Scale9Sprite::create();
    plate->setScale(Config::ratio());
    plate->setInsetTop(12);
    plate->setInsetBottom(12);
    plate->setInsetLeft(7);
    plate->setInsetRight(7);
    plate->setPosition(0.5f * getContentSize().width, 33);
    addChild(plate, 1);
    _plate = plate;

    auto* caption = engine::Label::createWithSystemFont(Config::localString(captionKey), "Helvetica", 20);
    caption->enableOutline(engine::Color4B(255, 255, 255, 255), 1);
    const engine::Size frame = plate->getOriginalSize();
    if (centreOnFrame) caption->setPosition(frame.width / 2, frame.height / 2);
    plate->addChild(caption, 1);
    _caption = caption;

    const engine::Size c = caption->getContentSize();
    // The 12 and 7 repeat the insets set above and must change with them. For a 100 x 40 frame and
    // a 90 x 24 caption, the height is max(36, 48) = 48 and the width max(70, 104) = 104.
    const float height = std::max(0.9f * frame.height, 2 * 12.0f + c.height);
    const float width = std::max(0.7f * frame.width, 2 * 7.0f + c.width);
    plate->setPreferredSize(engine::Size(width, height));
    caption->setPosition(width / 2, height / 2);
    return true;
}

bool CommBtn::init() {
    if (!ControlButton::init()) return false;
    setAdjustBackgroundImage(false);
    setZoomOnTouchDown(true);
    return true;
}
