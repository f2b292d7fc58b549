// HSRightUnit: the card's background, content and details button.
#include "screens/heroes/HSRightUnit.h"

#include <json/json.h>

#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/HeroStatFlags.h"
#include "ui/UIButton.h"

namespace {
using State = engine::extension::Control::State;
using TouchType = engine::ui::Widget::TouchEventType;

// Gives the decimal text of the hero id, so hero 12 becomes "12", the key used for this hero in
// the three ui_config files read below.
std::string heroKey(int hero) {
    return CommonUtiles::formatString("%d", hero);
}
} // namespace

// The card must be initialised before it is filled, because updateWithType writes to the
// background and content node that init makes.
HSRightUnit* HSRightUnit::create(int hero) {
    auto* card = engine::createAndInit<HSRightUnit>();
    if (card) card->updateWithType(hero);
    return card;
}

bool HSRightUnit::init() {
    if (!TableControlBtn::init()) return false;
    _bg = engine::Scale9Sprite::createWithSpriteFrameName("hs_rightUnitBg.png");
    // The background has no placeholder, so if its frame is missing init fails and no content is
    // built.
    if (!_bg) return false;
    setBackgroundSpriteForState(_bg, State::NORMAL);
    setAdjustBackgroundImage(false);
    setAnchorPoint(engine::Vec2(0, 0));

    // The highlight hangs on the background, not on the content node, so updateWithType does not
    // remove it when it rebuilds the card.
    engine::Sprite* highlight = FrameSprite::create("hs_rightUnitBg_s.png");
    highlight->setPosition(_bg->getContentSize().width / 2, _bg->getContentSize().height / 2);
    highlight->setVisible(false);
    _bg->addChild(highlight);
    setActiveNode(highlight);

    // What updateWithType adds goes under this node, so clearing its children empties the card in
    // one call. Positions inside it are 10 to the left of card coordinates.
    _contentNode = engine::Node::create();
    _contentNode->setPosition(10, 0);
    addChild(_contentNode, 1);
    return true;
}

// Can be called again to show another hero. The background is kept between calls, so both branches
// below must set its colour: an owned hero shown after a locked one would otherwise stay grey.
void HSRightUnit::updateWithType(int hero) {
    setBtnTag(hero);
    _model.load(hero);
    _contentNode->removeAllChildren();
    GameData* data = GameData::shareData();
    engine::Dictionary* row = data->getHeroDateWithProData(hero);
    const std::string key = heroKey(hero);

    // The front picture, anchored as the hero's battle sprite is; the placeholder hero otherwise.
    _frontSprite = nullptr;
    const Json::Value& front =
        Config::jsonForKey("ui_config/HeroFrontImage.json", key.c_str(), "frontimage", nullptr);
    if (front.isString()) {
        _frontSprite = engine::Sprite::createWithSpriteFrameName(front.asString());
        if (_frontSprite) {
            const Json::Value& anchor = Config::jsonForKey("ui_config/HeroAnimationInfo.json", key.c_str(),
                                                           "animation", "anchorpoint", nullptr);
            _frontSprite->setAnchorPoint(engine::PointFromString(anchor.isString() ? anchor.asString() : ""));
        }
    }
    // Reached both when the config names no picture and when the named frame is not loaded.
    if (!_frontSprite) {
        _frontSprite = FrameSprite::create("hs_testHero.png");
        _frontSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    }
    // This places the anchor point, not the middle, so the anchor chosen above decides how the
    // picture sits around (82, 35).
    _frontSprite->setPosition(82, 35);
    _contentNode->addChild(_frontSprite);

    // A hero without a data row counts as locked. Only the value 1 means owned, so row cannot be
    // null inside the owned branch.
    const int unlock = row ? row->valueForKey("unlock")->intValue() : 0;
    _unlock = unlock == 1;

    const Json::Value& name = Config::jsonForKey("ui_config/HeroUIInfo.json", key.c_str(), "name", nullptr);
    // The wrap width equals the font size, so a Chinese name runs downwards, one character to a
    // line.
    auto* nameLabel = engine::Label::createWithSystemFont(
        Config::localString(name.isString() ? name.asString() : ""), "Helvetica", 20, engine::Size(20, 0),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    nameLabel->setPosition(156, 72);
    nameLabel->setColor(engine::Color3B(255, 165, 0));
    nameLabel->setVisible(QXAssetsManager::getCurrentLanguage() == kLanguageZh);
    _contentNode->addChild(nameLabel);

    if (_unlock) {
        CommonUtiles::convertToNormalR(_bg);
        HeroStatFlags::add(_contentNode, _model, {{2.2f, 206}, {84.7f, 206}, {2.2f, 174}, {84.7f, 174}},
                           engine::Color3B(122, 227, 255));
        const int select = row->valueForKey("isselect")->intValue();
        if (select != 0) {
            engine::Node* badge = fightFlagWithSelect(select);
            // The content node stands 10 to the right of the card.
            badge->setPosition(CommonUtiles::pointMake(
                                   0.5f, 0.4f, CommonUtiles::kPointFractionX | CommonUtiles::kPointFractionY,
                                   getContentSize()) -
                               _contentNode->getPosition());
            _contentNode->addChild(badge);
        }
        _select = select;
    } else {
        CommonUtiles::convertToGrey(_frontSprite);
        CommonUtiles::convertToGreyR(_bg);
        CommonUtiles::convertToGrey(nameLabel);
        engine::Sprite* lock = FrameSprite::create("hs_lock.png");
        // Only x is a fraction here; 183 is in points. On a card 200 wide the lock gets x = 100 -
        // 10 = 90 inside the content node.
        lock->setPosition(
            CommonUtiles::pointMake(0.5f, 183, CommonUtiles::kPointFractionX, getContentSize()) -
            _contentNode->getPosition());
        // runRejectAnimate finds the lock by this name, so the two strings must stay the same.
        _contentNode->addChild(lock, 0, std::string("spt_lock"));
    }

    engine::ui::Button* button = btnWithLockNum(unlock);
    button->setPosition(engine::Vec2(92, 7));
    _contentNode->addChild(button);
}

// Zero would also get the defence mark, so updateWithType asks for a badge only when the value is
// not 0.
engine::Node* HSRightUnit::fightFlagWithSelect(int select) {
    engine::Sprite* badge = FrameSprite::create("hs_fightFlag.png");
    engine::Sprite* mark =
        FrameSprite::create(select == 1 ? "hs_fightAttackFlag.png" : "hs_fightDefenseFlag.png");
    mark->setPosition(select == 1 ? engine::Vec2(43, 48) : engine::Vec2(48, 48));
    badge->addChild(mark);
    return badge;
}

engine::ui::Button* HSRightUnit::btnWithLockNum(int unlock) {
    auto* button = engine::ui::Button::create("pb_btn_1.png", "", "", engine::ui::TextureResType::PLIST);
    if (!button) button = engine::ui::Button::create();
    button->setTitleText(Config::localString(unlock == 1 ? "property" : "unlock"));
    button->setTitleFontName("Helvetica");
    button->setTitleFontSize(26);
    const engine::Size frame = button->getNormalTextureSize();
    button->setScale9Enabled(true);
    // Keeps 21 on the left and 28 on the right unstretched, which together make the 49 used below.
    button->setCapInsets(engine::Rect(21, 0, frame.width - 49, frame.height));
    const float insets = 49;
    const float title = button->getTitleRenderer() ? button->getTitleRenderer()->getContentSize().width : 0;
    // Widens the button only for a title that does not fit. With a frame 120 wide there is room
    // for 71: a title of 60 changes nothing, one of 90 gives a width of 139.
    if (title > frame.width - insets) button->setContentSize(engine::Size(insets + title, frame.height));
    button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchType::ENDED) propertyBtnPressed(sender);
    });
    return button;
}

// The action receives the card, not the pressed button, so the receiver can read the hero from it.
// The target is held as a plain pointer and must outlive the card or be cleared.
void HSRightUnit::propertyBtnPressed(engine::Ref*) {
    Config::playBtnSound();
    if (_propertyTarget && _propertyAction) _propertyAction(this);
}

void HSRightUnit::showActiveBg(bool shown) {
    if (engine::Node* highlight = getActiveNode()) highlight->setVisible(shown);
}

void HSRightUnit::runRejectAnimate() {
    CommonUtiles::runRejectEffect(_contentNode->getChildByName("spt_lock"), nullptr);
}

void HSRightUnit::touchDown(engine::Ref*, EventType) {
    _armed = true;
    _dragCount = 0;
}

void HSRightUnit::dragInside(engine::Ref*, EventType) {
    // Counts move events, not distance: the fifth still leaves the tap valid, the sixth cancels it
    // until the next touchDown.
    if (++_dragCount > 5) _armed = false;
}

void HSRightUnit::upInside(engine::Ref*, EventType) {
    // The card is used again after the action returns, so the action must not destroy it at once.
    if (_armed && _target && _action) {
        _action(this);
        Config::playBtnSound();
    }
    _armed = false;
}
