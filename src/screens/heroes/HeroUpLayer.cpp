// HeroUpLayer: the popup's build from its layout, its two panels, the confirmation boxes and the
// upgrades written through GameData.
#include "screens/heroes/HeroUpLayer.h"

#include <json/json.h>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/PropertyFlag.h"
#include "foundation/ui/RQScrollLabel.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/HeroUpAlertView.h"
#include "screens/heroes/LvLabel.h"
#include "screens/heroes/PopUpFrame.h"
#include "screens/heroes/ShopView.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// Builds the popup once, then keeps its panels in step with the saved hero row. init loads _model,
// subscribes to the hero events, finds the widgets and only then fills the panels, so the update
// methods rely on the labels and the scroll view existing. A press on an upgrade button goes
// through requestUpgrade to a box, whose answer returns in alertBoxEventsCallBack and is routed by
// the box's tag. lvUp and unlock write the save and refresh through the event that heroChanged
// receives, while slvUp refreshes the panels itself. _alertOpen is the state that blocks a second
// request.
const Json::Value& heroInfo(int hero, const char* key) {
    return Config::jsonForKey("ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(),
                              key, nullptr);
}
// A value that is absent or not a string becomes empty text; asString would throw on a JSON object
// or array.
std::string heroText(int hero, const char* key) {
    const Json::Value& value = heroInfo(hero, key);
    return value.isString() ? value.asString() : "";
}

// Widens a nine-slice button to its title when the title does not fit between the cap insets.
void fitButtonToTitle(engine::ui::Button* button) {
    // The title fits when it is no wider than the stretchable centre. With a 100 wide frame and a
    // 60 wide centre the insets take 40, so a title of 80 makes the button 120 wide, while a title
    // of 50 leaves it alone. The height is kept, and a button without a title counts as width 0.
    const engine::Size frame = button->getNormalTextureSize();
    const engine::Rect centre = button->getCapInsetsNormalRenderer();
    const float insets = frame.width - centre.size.width;
    engine::Label* title = button->getTitleRenderer();
    const float width = title ? title->getContentSize().width : 0;
    if (width > frame.width - insets)
        button->setContentSize(engine::Size(insets + width, button->getContentSize().height));
}

// A missing row reads as 0 in every column, so a hero without saved data counts as locked, at
// level 0.
int intOf(engine::Dictionary* row, const char* key) {
    return row ? row->valueForKey(key)->intValue() : 0;
}
} // namespace

HeroUpLayer* HeroUpLayer::create(int hero) {
    return engine::createAndInit<HeroUpLayer>(hero);
}

// Returns false when the layout cannot be loaded or lacks one of the widgets the popup drives. The
// order matters: the model is loaded before updateRight reads it, and initLeft makes the labels
// that updateLeftShow writes to.
bool HeroUpLayer::init(int hero) {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(9);
    _alertOpen = false;
    _heroTag = hero;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _model.load(hero);

    PopUpFrame::swallowTouches(this);
    // Both events share one handler and differ only in the flag. The hero's tag travels as a
    // pointer in the event's user data; an event sent without one is passed on as hero -1.
    auto listen = [this](const char* name, bool unlocked) {
        auto* listener =
            engine::EventListenerCustom::create(name, [this, unlocked](engine::EventCustom* event) {
                const int* tag = static_cast<const int*>(event->getUserData());
                heroChanged(tag ? *tag : -1, unlocked);
            });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen("hero upgrade notification", false);
    listen("hero unlock notification", true);

    QXAssetsManager::loadAssets(27);
    QXAssetsManager::loadAssets(29);
    engine::Node* layout = CSBLoader::loadCSBWithReader("csb/qx_heroupgrade_bg.csb", nullptr);
    if (!layout) return false;
    auto button = [layout](const char* name) {
        return dynamic_cast<engine::ui::Button*>(layout->findChildByNameRecursive(name));
    };
    _lvUpBtn = button("btn_lv_up");
    _slvUpBtn = button("btn_slv_up");
    _unlockBtn = button("btn_unlock");
    _closeBtn = button("btn_close");
    _scrollNode = dynamic_cast<engine::ui::ScrollView*>(layout->findChildByNameRecursive("scroll_node"));
    // The casts give null for a wrong widget type as well as for a missing name, so this one test
    // covers both, and later code uses these pointers unchecked.
    if (!_lvUpBtn || !_slvUpBtn || !_unlockBtn || !_closeBtn || !_scrollNode) return false;
    bindButton(_lvUpBtn, &HeroUpLayer::lvUpBtnPressed);
    bindButton(_slvUpBtn, &HeroUpLayer::slvUpBtnPressed);
    bindButton(_unlockBtn, &HeroUpLayer::unlockBtnPressed);
    bindButton(_closeBtn, &HeroUpLayer::viewExit);
    _unlockBtn->setTitleText(Config::localString("unlock"));
    if (engine::Label* title = _unlockBtn->getTitleRenderer())
        title->enableOutline(engine::Color4B::WHITE, 1);
    fitButtonToTitle(_unlockBtn);

    addChild(layout, 10000);
    // The size must be set before the backdrop is added, because addBackdrop centres on the
    // popup's content size, and the alert boxes, the shop and the result panel are later centred
    // on it too.
    setContentSize(layout->getContentSize());
    PopUpFrame::addBackdrop(this);
    PopUpFrame::addDarkPanel(this, engine::Vec2(481, 302), 1.386f, 1.086f);

    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 34;
    def._fontFillColor = engine::Color3B::WHITE;
    def = Config::setStrokeDefine(Config::setShadowDefine(def));
    def._stroke._strokeColor = engine::Color3B::WHITE;
    def._stroke._strokeSize = 1;
    engine::Label* name =
        engine::Label::createWithFontDefinition(Config::localString(heroText(hero, "name")), def);
    name->setPosition(480, 529);
    addChild(name, 10000);

    initLeft();
    updateLeftShow();
    updateRight();
    initRightDescription();
    // Only the hiding is needed here: heroChanged hides the button when the hero is unlocked
    // later, and nothing shows it again.
    if (intOf(GameData::shareData()->getHeroDataByTag(hero), "unlock") == 1) _unlockBtn->setVisible(false);
    return true;
}

void HeroUpLayer::bindButton(engine::ui::Button* button, void (HeroUpLayer::*action)(engine::Ref*)) {
    button->setPressedActionEnabled(true);
    // The sound comes with the touch and the action with its release, so a press that is cancelled
    // by sliding off the button is heard but does nothing.
    button->addTouchEventListener([this, action](engine::Ref* sender, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type == TouchType::ENDED) (this->*action)(sender);
    });
}

// ---- the left panel: picture, levels, upgrade buttons ----

void HeroUpLayer::initLeft() {
    const std::string image = heroText(_heroTag, "image");
    // The frame is looked up first so that a hero whose picture is not in the cache gets the test
    // picture instead of a null sprite, which the next line would dereference.
    _heroSprite = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image)
                      ? engine::Sprite::createWithSpriteFrameName(image)
                      : FrameSprite::create("hu_testHero.png");
    _heroSprite->setPosition(256, 354);
    addChild(_heroSprite, 10000);
    _lvUpBtn->setTitleText(Config::localString("upgrade"));
    _slvUpBtn->setTitleText(Config::localString("upgrade"));

    _lvLabel = LvLabel::create();
    _lvLabel->setName(Config::localString("lv") + ": ");
    _lvLabel->setPosition(175, 224);
    addChild(_lvLabel, 10000);
    _slvLabel = LvLabel::create();
    _slvLabel->setName(Config::localString("skill lv") + ": ");
    _slvLabel->setPosition(175, 164);
    addChild(_slvLabel, 10000);
}

// Can be called again after any change, since it sets the whole state of both rows from GameData
// rather than from _model. It needs the labels from initLeft.
void HeroUpLayer::updateLeftShow() {
    GameData* data = GameData::shareData();
    engine::Dictionary* row = data->getHeroDataByTag(_heroTag);
    engine::Dictionary* info = data->getHeroInfoByTag(_heroTag);
    const int lv = intOf(row, "lv"), slv = intOf(row, "slv");
    const int maxlv = intOf(info, "maxlv"), maxslv = intOf(info, "maxslv");
    _lvLabel->setLv(lv);
    _slvLabel->setLv(slv);
    if (intOf(row, "unlock") == 1) {
        // Both buttons are first brought back to normal, because an earlier call may have greyed
        // them while the hero was locked. The checks below then switch off the ones at their
        // limit.
        for (engine::ui::Button* b : {_lvUpBtn, _slvUpBtn}) {
            CommonUtiles::convertToNormalR(b);
            b->setEnabled(true);
        }
        // At the limit the word replaces the number that setLv wrote above, so this has to come
        // after it. With maxlv 30, level 29 still shows 29 and an active button, while 30 shows
        // the maximum text and a disabled one.
        if (lv >= maxlv) {
            _lvUpBtn->setEnabled(false);
            _lvLabel->setValue(Config::localString("max"));
        }
        if (slv >= maxslv) {
            _slvUpBtn->setEnabled(false);
            _slvLabel->setValue(Config::localString("max"));
        }
    } else {
        for (engine::ui::Button* b : {_lvUpBtn, _slvUpBtn}) {
            CommonUtiles::convertToGreyR(b);
            b->setEnabled(false);
        }
    }
}

// ---- the right panel: stats, biography, skill ----

void HeroUpLayer::updateRight() {
    // The panel is rebuilt from nothing on each refresh, which removes the lock after an unlock
    // and keeps old stat flags from piling up under new ones.
    _scrollNode->removeAllChildren();
    engine::Dictionary* row = GameData::shareData()->getHeroDateWithProData(_heroTag);
    if (intOf(row, "unlock") == 1) {
        // Touch, direction and inner size are set again here because the locked branch may have
        // turned scrolling off earlier.
        _scrollNode->setTouchEnabled(true);
        _scrollNode->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        _scrollNode->setInnerContainerSize(engine::Size(418, 108));
        const struct {
            int type;
            float value;
        } stats[] = {{PropertyFlag::kAttack, _model.attack()},
                     {PropertyFlag::kAttackSpeed, _model.attackSpeed()},
                     {PropertyFlag::kAttackRange, _model.attackRange()},
                     {PropertyFlag::kMoveSpeed, _model.moveSpeed()},
                     {PropertyFlag::kCrip, _model.crip()},
                     {PropertyFlag::kIgnoreDefence, _model.ignoreDefence()}};
        int i = 0;
        for (const auto& s : stats) {
            PropertyFlag* flag = PropertyFlag::createWithType(s.type, s.value);
            // A stat without a flag is skipped before i is raised, so the next one takes its cell
            // and the grid has no gap.
            if (!flag) continue;
            flag->setAnchorPoint(engine::Vec2(0, 0));
            flag->setTitleStr(
                CommonUtiles::formatString("%s\xEF\xBC\x9A", flag->getTitleStr().c_str()).c_str());
            flag->getTitleLabel()->setColor(Config::fontColor0());
            flag->getValueLabel()->setColor(engine::Color3B(129, 255, 0));
            if (s.type == PropertyFlag::kAttack && _model.farAttack) flag->showFarAttack();
            // Two columns 209 wide and rows 36 high, filled from the top of the 108 high
            // container; six stats need three rows, exactly 108. The fourth flag has i = 3, so x
            // is 209 and its top edge lies at 108 - 36 = 72. The flag's own height is subtracted
            // because it is anchored at its bottom left.
            flag->setPosition((i % 2) * 209.0f, 108 - (i / 2) * 36.0f - flag->getContentSize().height);
            _scrollNode->addChild(flag);
            ++i;
        }
    } else {
        engine::Sprite* lock = FrameSprite::create("hs_lock.png");
        const engine::Size panel = _scrollNode->getContentSize();
        lock->setPosition(panel.width / 2, panel.height / 2);
        _scrollNode->addChild(lock, 10);
        // With no direction, an inner container as large as the view and touch disabled, the lock
        // stays still in the middle.
        _scrollNode->setDirection(engine::ui::ScrollView::Direction::NONE);
        _scrollNode->setInnerContainerSize(panel);
        _scrollNode->setTouchEnabled(false);
    }
}

engine::Node* HeroUpLayer::desTitleWithStr(const std::string& text) {
    engine::Sprite* plate = FrameSprite::create("pb_titleBg.png");
    auto* label = engine::Label::createWithSystemFont(text, Config::fontName(), 20);
    label->enableOutline(engine::Color4B::WHITE, 1);
    label->setPosition(55, 30);
    plate->addChild(label);
    return plate;
}

void HeroUpLayer::initRightDescription() {
    engine::Node* biography = desTitleWithStr(Config::localString("biography"));
    biography->setPosition(476, 344);
    addChild(biography);
    engine::Node* skill = desTitleWithStr(Config::localString("skill"));
    skill->setPosition(702, 344);
    addChild(skill);

    if (RQScrollLabel* intro =
            RQScrollLabel::create(Config::localString(heroText(_heroTag, "intro")), Config::fontName(), 20,
                                  engine::TextHAlignment::LEFT, engine::Size(211, 175))) {
        // Anchored at the top middle, so the text hangs down from y 324, just under its title
        // plate, whatever its height.
        intro->setAnchorPoint(engine::Vec2(0.5f, 1));
        intro->setPosition(477, 324);
        intro->setTextColor(Config::fontColor0());
        addChild(intro);
    }
    engine::Node* text = skillDes();
    text->setPosition(706, 324);
    addChild(text);
}

// Sets the skill text around its picture: the first part stands to the right of the picture and
// the rest runs below it at full width. Everything is placed from the bottom of the inner
// container upwards, so the total height must be known before any position is set.
engine::Node* HeroUpLayer::skillDes() {
    auto* view = engine::ui::ScrollView::create();
    view->setContentSize(engine::Size(211, 175));
    view->setBounceEnabled(true);
    view->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    view->setAnchorPoint(engine::Vec2(0.5f, 1));

    // The heading's key is the hero's name with "skill" appended, so a name "abc" looks up
    // "abcskill". The heading and the description form one string so that the split below can fall
    // anywhere in it.
    const std::string text =
        Config::localString(CommonUtiles::formatString("%sskill", heroText(_heroTag, "name").c_str())) + ":" +
        "\n" + Config::localString(heroText(_heroTag, "skillintro"));
    engine::Sprite* picture = FrameSprite::create(heroText(_heroTag, "skillimage"));
    picture->setScale(0.8f);
    picture->setAnchorPoint(engine::Vec2(0, 0));
    // getContentSize ignores the node's own scale, so the 0.8 is applied again by hand. A 100 by
    // 100 picture takes 80 by 80 and leaves a box 131 wide and 80 high for the text beside it.
    const float pw = picture->getContentSize().width * 0.8f, ph = picture->getContentSize().height * 0.8f;
    const engine::Size box(211 - pw, ph);
    // The clamp keeps the index within the text: a negative one would turn into a huge
    // std::size_t, and one past the end would make substr throw. At 0 all the text goes below the
    // picture; at the full size the lower label is empty.
    const int cut =
        std::max(0, std::min(static_cast<int>(text.size()),
                             CommonUtiles::getCullingStrEndIndex(text, box, Config::fontName(), 20)));
    auto* upper = engine::Label::createWithSystemFont(
        text.substr(0, static_cast<std::size_t>(cut)), Config::fontName(), 20, engine::Size(box.width + 2, 0),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
    auto* lower = engine::Label::createWithSystemFont(
        text.substr(static_cast<std::size_t>(cut)), Config::fontName(), 20, engine::Size(211, 0),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    for (engine::Label* label : {upper, lower}) {
        label->setColor(Config::fontColor0());
        label->setAnchorPoint(engine::Vec2(0, 0));
    }
    // With a picture 80 high and a lower text 60 high the container is 140 high: the picture and
    // the upper text have their bottom at 60, and the lower text fills 0 to 60.
    const float height = ph + lower->getContentSize().height;
    view->setInnerContainerSize(engine::Size(211, height));
    picture->setPosition(0, height - ph);
    upper->setPosition(211 - upper->getContentSize().width, picture->getPositionY());
    lower->setPosition(0, picture->getPositionY() - lower->getContentSize().height);
    view->addChild(picture);
    view->addChild(upper);
    view->addChild(lower);
    view->jumpToTop();
    return view;
}

// ---- requests, boxes and upgrades ----

CusAlertBox* HeroUpLayer::cusAlert(const std::string& message) {
    // Making this popup the delegate is what brings the answer back to alertBoxEventsCallBack. The
    // box is returned without a parent or a tag; openAlert adds both.
    CusAlertBox* box = CusAlertBox::create(Config::localString("alert_title").c_str(), message.c_str(),
                                           Config::localString("alert_sure").c_str(),
                                           Config::localString("alert_cancel").c_str(), nullptr);
    if (!box) return nullptr;
    box->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    box->setTextAlignment(engine::TextHAlignment::CENTER);
    box->setDelegate(this);
    return box;
}

void HeroUpLayer::openAlert(const std::string& message, int tag) {
    CusAlertBox* box = cusAlert(message);
    if (!box) return;
    box->setTag(tag);
    addChild(box, 10000);
    // Set only once a box is really on screen. If it could not be created the flag stays false, as
    // no callback would come to clear it.
    _alertOpen = true;
}

void HeroUpLayer::requestUpgrade(int cost, const char* confirmKey, int tag) {
    if (_alertOpen) return;
    // The cost is compared as a float and shown as an integer; a balance equal to it is enough.
    const std::string amount = std::to_string(cost);
    // With a cost of 300, a balance of 300 opens the confirmation and 299 opens the notice. The
    // notice carries a tag that the callback's switch does not handle, so its first button only
    // closes the request.
    if (static_cast<float>(cost) > static_cast<float>(GameData::shareData()->getMer()))
        openAlert(CommonUtiles::fillTemplate(Config::localString("alert_not_enough_honor"), {amount}),
                  kAlertShortOfHonour);
    else
        openAlert(CommonUtiles::fillTemplate(Config::localString(confirmKey), {amount}), tag);
}

void HeroUpLayer::lvUpBtnPressed(engine::Ref*) {
    requestUpgrade(_model.upLvCost(), "hero_upgrade_layer_alert_lv_confirm", kAlertLvUp);
}

void HeroUpLayer::slvUpBtnPressed(engine::Ref*) {
    requestUpgrade(_model.upSlvCost(), "hero_upgrade_layer_alert_skill_confirm", kAlertSlvUp);
}

void HeroUpLayer::alertBoxEventsCallBack(CusAlertBox* box, int index, const char*) {
    // Only button 0 confirms; any other index, or a null box, leaves the hero as it is.
    if (index == 0 && box) {
        switch (box->getTag()) {
        case kAlertLvUp:
            lvUp();
            break;
        case kAlertSlvUp:
            slvUp();
            break;
        case kAlertUnlock:
            unlock();
            break;
        default:
            break;
        }
    }
    // Reached for every answer, so cancelling also allows the next request. It is cleared after
    // the action, so requests stay blocked while an upgrade is being carried out.
    _alertOpen = false;
}

void HeroUpLayer::lvUp() {
    if (AudioShortcutsHook* audio = FoundationHooks::audio())
        audio->playEffect("tower-level", false, 1, 0, 1);
    GameData* data = GameData::shareData();
    // The cost is read before the level is raised, so the charge is the price at the old level.
    data->costMer(_model.upLvCost());
    _model.lv += 1;
    // The save must be written before the hero event goes out: heroChanged reloads _model from it
    // and would otherwise bring the old level back.
    data->updateHeroData(_heroTag, "lv", CommonUtiles::formatString("%d", _model.lv));
    int hero = _heroTag;
    getEventDispatcher()->dispatchCustomEvent("UpdateMerShowNotification");
    // This event also reaches this popup's own listener and refreshes both panels, so no direct
    // update calls follow. It carries the address of a local variable, so a listener has to copy
    // the tag during the call.
    getEventDispatcher()->dispatchCustomEvent("hero upgrade notification", &hero);
    // Made after the save is updated, since the panel describes the hero's current level. If it
    // cannot be created, the upgrade still stands.
    if (HeroUpAlertView* result = HeroUpAlertView::createWithHeroTag(_heroTag)) {
        result->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(result, 10000);
    }
}

void HeroUpLayer::slvUp() {
    if (AudioShortcutsHook* audio = FoundationHooks::audio())
        audio->playEffect("tower-level", false, 1, 0, 1);
    GameData* data = GameData::shareData();
    data->costMer(_model.upSlvCost());
    _model.slv += 1;
    data->updateHeroData(_heroTag, "slv", CommonUtiles::formatString("%d", _model.slv));
    getEventDispatcher()->dispatchCustomEvent("UpdateMerShowNotification");
    // No hero event is sent for a skill level, so the panels are refreshed directly; _model.slv
    // already holds the new value.
    updateLeftShow();
    updateRight();
    CommonUtiles::showShineEffect(nullptr);
}

// Changes only the save; hiding the button and redrawing the panels is left to heroChanged, which
// the event reaches with unlocked set.
void HeroUpLayer::unlock() {
    GameData::shareData()->updateHeroData(_heroTag, "unlock", "1");
    int hero = _heroTag;
    getEventDispatcher()->dispatchCustomEvent("hero unlock notification", &hero);
}

void HeroUpLayer::unlockBtnPressed(engine::Ref*) {
    ShopView* shop = ShopView::create();
    if (!shop) return;
    shop->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(shop, 10000);
    // Opened once in place, so that the lottery tutorial's finger finds the hero button there.
    shop->showRaffleView();
}

// Three cases: an event for the hero on show reloads the model and redraws; an upgrade of another
// hero is ignored; an unlock of another hero redraws without reloading or touching the unlock
// button.
void HeroUpLayer::heroChanged(int hero, bool unlocked) {
    if (hero == _heroTag) {
        _model.load(_heroTag);
        if (unlocked) _unlockBtn->setVisible(false);
    } else if (!unlocked) {
        return;
    }
    updateLeftShow();
    updateRight();
}

void HeroUpLayer::viewExit(engine::Ref*) {
    removeFromParent();
}
