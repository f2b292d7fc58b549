// BaseInterfaceLayer: the parts of the screen base and their placement.
#include "foundation/ui/BaseInterfaceLayer.h"

#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/ui/PropertyFlag.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "ui/UIButton.h"

namespace {
// Serves both as the left and right inset of the title plate and as the room kept on each side of
// the title text.
constexpr float kTitleInset = 80.0f;
constexpr int kTouchUpInside = 32;
using TouchType = engine::ui::Widget::TouchEventType;

// Falls back to a button without a picture, so callers can use the result without a null check.
engine::ui::Button* frameButton(const std::string& frame) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    return button ? button : engine::ui::Button::create();
}
} // namespace

BaseInterfaceLayer* BaseInterfaceLayer::create() {
    return engine::createAndInit<BaseInterfaceLayer>();
}

// Sets up the bare layer only, without the background and the content node that init builds.
bool BaseInterfaceLayer::initPlain() {
    return Layer::init();
}

bool BaseInterfaceLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size size = getContentSize();
    engine::Sprite* bg = engine::Sprite::create("image/bg.jpg");
    if (!bg) bg = engine::Sprite::createPlaceholder("image/bg.jpg", engine::Size(960, 640));
    const engine::Size picture = bg->getContentSize();
    // Width and height are scaled separately so that the picture fills the layer: 960 x 640 on a
    // 1920 x 1080 layer gets 2 and 1.6875. The check keeps an empty picture from dividing by zero.
    if (picture.width > 0 && picture.height > 0)
        bg->setScale(size.width / picture.width, size.height / picture.height);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);
    _background = bg;

    // Children are laid out in a fixed 960 x 640 space. The node scales that space by
    // Config::ratio() around the middle of the layer, so a ratio of 2 covers 1920 x 1280.
    _contentNode = engine::Node::create();
    _contentNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _contentNode->setContentSize(engine::Size(960, 640));
    _contentNode->setScale(Config::ratio());
    _contentNode->setPosition(size.width / 2, size.height / 2);
    addChild(_contentNode);
    return true;
}

void BaseInterfaceLayer::setBackgroundNode(engine::Node* node) {
    if (_background) _background->removeFromParent();
    _background = node;
    // Order -1 keeps the new node behind the content node, although it is added later. With null
    // the old background is just removed.
    if (node) addChild(node, -1);
}

void BaseInterfaceLayer::exit(engine::Ref*, int) {
    engine::Director::getInstance()->popScene();
}

// Builds the plate at the first call and returns the same one afterwards. A missing frame gives an
// empty plate, so callers need no null check.
engine::Scale9Sprite* BaseInterfaceLayer::getTitleBg() {
    if (_titleBg) return _titleBg;
    _titleBg = engine::Scale9Sprite::createWithSpriteFrameName("pb_title_bg.png");
    if (!_titleBg) _titleBg = engine::Scale9Sprite::create();
    _titleBg->setScale(Config::ratio());
    _titleBg->setInsetLeft(kTitleInset);
    _titleBg->setInsetRight(kTitleInset);
    const engine::Size size = getContentSize();
    _titleBg->setPosition(0.5f * size.width, 0.9f * size.height);
    addChild(_titleBg);
    return _titleBg;
}

void BaseInterfaceLayer::setTitle(const char* text) {
    const std::string title = text ? text : "";
    engine::Scale9Sprite* plate = getTitleBg();
    if (_titleLabel) {
        _titleLabel->setString(title);
    } else {
        engine::FontDefinition def;
        def._fontName = Config::fontName();
        def._fontSize = 42;
        def._fontFillColor = Config::fontColor0();
        def = Config::setStrokeDefine(Config::setShadowDefine(def));
        _titleLabel = engine::Label::createWithFontDefinition(title, def);
        plate->addChild(_titleLabel, 1);
    }
    // Measured from the frame's original width, not the present one, so the plate shrinks again
    // when a short title follows a long one.
    const float frameWidth = plate->getOriginalSize().width;
    // With a frame 400 wide, a label of 300 needs 2 x 80 + 300 = 460 and widens the plate, while a
    // label of 100 needs 260 and leaves it at 400.
    const float width = std::max(frameWidth, 2 * kTitleInset + _titleLabel->getContentSize().width);
    plate->setPreferredSize(engine::Size(width, plate->getContentSize().height));
    // Must follow the resize, because the middle moves with the plate's width.
    _titleLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    // The help button and the mer display are placed by the plate's right edge, so both are
    // adjusted after each change of width.
    if (_helpBtn) showHelpBtn();
    if (_merShow) keepMerShowClearOfTitle();
}

void BaseInterfaceLayer::showHelpBtn() {
    engine::Scale9Sprite* plate = getTitleBg();
    if (!_helpBtn) {
        _helpBtn = frameButton("pb_helpBtn.png");
        _helpBtn->setPressedActionEnabled(true);
        _helpBtn->setZoomScale(0.1f);
        _helpBtn->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) help();
        });
        plate->addChild(_helpBtn, 2);
    }
    // Runs on every call, so that setTitle can move an existing button: on a plate 460 wide it
    // goes to x = 418.
    _helpBtn->setPosition(plate->getContentSize().width - 42, 48);
}

void BaseInterfaceLayer::showExitBtn() {
    if (_exitBtn) return;
    _exitBtn = frameButton("pb_btn_back.png");
    const float scale = Config::ratio();
    _exitBtn->setScale(scale);
    // The anchor offset times the scale puts the button's left edge at x = 0. With a middle
    // anchor, width 80 and scale 2, x is 40 x 2 = 80, half the scaled width.
    _exitBtn->setPosition(_exitBtn->getAnchorPointInPoints().x * scale,
                          getContentSize().height - _exitBtn->getContentSize().height * scale);
    // Needs _exitBtn to be set already, since setAsLSInterface does nothing without a button.
    setAsLSInterface(true);
    addChild(_exitBtn, 100);
}

void BaseInterfaceLayer::setExitBtnTouchCallback(const engine::ui::Widget::ccWidgetTouchCallback& callback) {
    // Without a button the callback is dropped, so showExitBtn has to be called first.
    if (_exitBtn) _exitBtn->addTouchEventListener(callback);
}

void BaseInterfaceLayer::setAsLSInterface(bool doorSound) {
    if (!_exitBtn) return;
    setExitBtnTouchCallback([this, doorSound](engine::Ref* sender, TouchType type) {
        if (type == TouchType::BEGAN) {
            // The sound plays on the press and the screen closes on the release. Without an audio
            // hook the door sound is simply left out.
            if (!doorSound)
                Config::playBtnSound();
            else if (auto* audio = FoundationHooks::audio())
                audio->playEffect("door-close", false, 1.0f, 0.0f, 1.0f);
        }
        if (type == TouchType::ENDED) exit(sender, kTouchUpInside);
    });
}

void BaseInterfaceLayer::updateMerShow() {
    // The display is built at the first call; later calls only refresh its value.
    if (!_merShow) {
        _merShow = PropertyFlag::createWithKey("mer", 10000, false);
        _merShow->setScale(Config::ratio() * 1.4f);
        const engine::Size size = getContentSize();
        _merShow->setPosition(0.67f * size.width, 0.92f * size.height);
        // Belongs inside the one-time block, or every refresh would append another ": ".
        _merShow->setTitleStr((_merShow->getTitleStr() + ": ").c_str());
        _merShow->getTitleLabel()->setColor(Config::fontColor0());
        _merShow->getValueLabel()->setColor(Config::fontColor0());
        addChild(_merShow, 100);
        // Covers a title set before the display exists; setTitle covers the opposite order.
        if (_titleBg) keepMerShowClearOfTitle();
    }
    _merShow->setValue(static_cast<float>(GameData::getInstance()->getMer()));
}

void BaseInterfaceLayer::keepMerShowClearOfTitle() {
    if (!_titleBg || !_merShow) return;
    const engine::Size plate = _titleBg->getContentSize();
    // The plate's top right corner goes through world space because the plate has its own scale,
    // while the display is placed in layer coordinates.
    const engine::Vec2 corner =
        convertToNodeSpace(_titleBg->convertToWorldSpace(engine::Vec2(plate.width, plate.height)));
    // Moves the display to the right only. On a layer 960 wide it starts at about 643, so a corner
    // at 700 moves it to 700, and a shorter title later does not bring it back.
    if (corner.x > _merShow->getPositionX()) _merShow->setPositionX(corner.x);
}
