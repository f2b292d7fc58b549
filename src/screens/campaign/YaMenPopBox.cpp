// YaMenPopBox: layout, pages, paging by drag and arrows, the challenge start and the reward.
#include "screens/campaign/YaMenPopBox.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/PageNumNode.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/NotificationCenter.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/YaMenPage.h"
#include "ui/ExtScrollView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using CU = CommonUtiles;
using ControlEvent = engine::extension::Control::EventType;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Tags of the two menu items, by which btnPressed tells them apart.
constexpr int kChallengeTag = 0;
constexpr int kRewardTag = 1;
// Tag of the text inside a button. It may equal kChallengeTag because it is looked up among a
// button's children, not among the menu's items.
constexpr int kLabelTag = 0;

// A missing frame becomes a placeholder of the given size, so the scaling and centring below,
// which read content sizes, keep working.
engine::Sprite* frameOrPlaceholder(const std::string& frame, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame, size);
}

} // namespace

YaMenPopBox* YaMenPopBox::create(int city) {
    auto* box = new YaMenPopBox();
    return engine::finishCreate(box, box->initWithCity(city));
}

// Balances the retain in initWithCity. The pointer is still null when init failed before the list
// was made, and the macro accepts that.
YaMenPopBox::~YaMenPopBox() {
    ENGINE_SAFE_RELEASE_NULL(_challenges);
}

// The order of the steps matters: the layout gives the box its size, the challenge list gives the
// number of pages and dots, and updateBtns and updateArrows at the end need the dots, both buttons
// and both arrows to exist.
bool YaMenPopBox::initWithCity(int city) {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(15);
    _city = city;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan, which accepts every touch, swallowing keeps touches from
    // reaching whatever lies under the box.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // Scene graph priority serves nodes drawn in front first, so the box's own buttons and arrows
    // get a touch before this listener does.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    engine::Node* layout = CSBLoader::loadCSBWithReader("csb/qx_battlePopBox_bg.csb", nullptr);
    if (!layout) return false;
    const engine::Size size = layout->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor respected, the position below is the layout's centre, which puts it in the
    // middle of the box.
    layout->ignoreAnchorPointForPosition(false);
    layout->setPosition(size.width / 2, size.height / 2);
    addChild(layout);
    if (auto* exitBtn = dynamic_cast<engine::ui::Button*>(layout->findChildByNameRecursive("btn_exit"))) {
        exitBtn->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            // The sound answers the press, while closing waits for the release on the button. A
            // touch that is cancelled therefore leaves the box open.
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) viewExit(sender, ControlEvent::TOUCH_UP_INSIDE);
        });
    }

    const engine::Size screen = Config::ScreenSize();
    // Backdrop of twice the screen's size, centred on the box and drawn behind the layout, so it
    // reaches a full screen beyond the box's centre in each direction. On a 960 x 640 screen the
    // 640 x 400 placeholder is scaled by 3 and 3.2.
    engine::Sprite* backing = frameOrPlaceholder("viewBg.png", engine::Size(640, 400));
    backing->setScale(2 * screen.width / backing->getContentSize().width,
                      2 * screen.height / backing->getContentSize().height);
    backing->setPosition(size.width / 2, size.height / 2);
    addChild(backing, -1);

    // The box keeps its own retained array and copies the city's entries into it. A city without
    // info or without "battles" leaves it empty, and n is then 0.
    _challenges = engine::Array::create();
    _challenges->retain();
    if (auto* battles = dynamic_cast<engine::Array*>(
            GameData::shareData()->getCityInfo(city)
                ? GameData::shareData()->getCityInfo(city)->objectForKey("battles")
                : nullptr))
        _challenges->addObjectsFromArray(battles);
    const int n = static_cast<int>(_challenges->count());

    // The same title in every city.
    engine::FontDefinition definition;
    definition._fontName = "Helvetica";
    definition._fontSize = 34;
    definition._fontFillColor = engine::Color3B::WHITE;
    definition._alignment = engine::TextHAlignment::CENTER;
    _title = engine::Label::createWithFontDefinition(Config::localString("yamen_title_liangshan"),
                                                     Config::setStrokeDefine(definition));
    _title->setPosition(0.5f * size.width, 0.83f * size.height);
    addChild(_title, 10000);

    _pageView = engine::extension::ScrollView::create(engine::Size(kPageWidth, YaMenPage::kHeight));
    // The scroll view's own touch handling is off because the box moves the pages itself, from
    // drags that may start anywhere on the screen.
    _pageView->setTouchEnabled(false);
    _pageView->setDirection(engine::extension::ScrollView::Direction::HORIZONTAL);
    _pageView->setPosition(148, 242);
    addChild(_pageView);
    // The index i serves as the page's challenge tag and as its place in the row: page 2 starts at
    // x = 1320.
    for (int i = 0; i < n; ++i) {
        if (YaMenPage* page = YaMenPage::createWithTag(city, i)) {
            page->setPosition(i * kPageWidth, 0);
            _pageView->getContainer()->addChild(page);
        }
    }
    _pageView->setContentSize(engine::Size(kPageWidth * n, YaMenPage::kHeight));

    // The dots hold the current page. The box has no page field of its own: moveToPage sets the
    // selection and getCurrentPage reads it back.
    _pageDots = PageNumNode::create("pb_pageNum_bg.png", "pb_pageNum_sel.png", n);
    _pageDots->setPosition(0.5f * size.width, 140);
    addChild(_pageDots, 10000);

    // Both arrows use one picture, mirrored for the left one. The tag gives ctrBtnPressed the
    // direction: 1 steps forward, 0 steps back.
    auto arrow = [this](bool mirrored, const engine::Vec2& at, int tag) {
        engine::Sprite* image = frameOrPlaceholder("ym_arrowFlag.png", engine::Size(64, 96));
        image->setFlippedX(mirrored);
        auto* item =
            engine::MenuItemSprite::create(image, nullptr, [this](engine::Ref* s) { ctrBtnPressed(s); });
        item->setPosition(at);
        item->setScale(0.5f);
        item->setTag(tag);
        return item;
    };
    _leftArrow = arrow(true, engine::Vec2(99, 322), 0);
    _rightArrow = arrow(false, engine::Vec2(863, 322), 1);
    engine::Menu* arrows = engine::Menu::create(_leftArrow, _rightArrow);
    // With the menu at the origin, the items' positions are plain box coordinates.
    arrows->setPosition(engine::Vec2::ZERO);
    addChild(arrows, 1);

    // Must run before updateBtns, which uses _rewardBtn without a null check.
    initBtns();
    updateBtns();
    updateArrows();
    return true;
}

// Builds both buttons with one lambda, and btnPressed receives the taps of both. The label is a
// child of its item under kLabelTag, so updateBtns can change the reward button's text later.
void YaMenPopBox::initBtns() {
    auto button = [this](const engine::Vec2& at, int tag, const std::string& text, bool disabledLook) {
        engine::Sprite* normal = frameOrPlaceholder("pb_btn_0.png", engine::Size(160, 60));
        engine::Sprite* selected = frameOrPlaceholder("pb_btn_0_s.png", normal->getContentSize());
        engine::Sprite* disabled =
            disabledLook ? frameOrPlaceholder("pb_btn_0.png", normal->getContentSize()) : nullptr;
        auto* item = engine::MenuItemSprite::create(normal, selected, disabled,
                                                    [this](engine::Ref* s) { btnPressed(s); });
        item->setPosition(at);
        item->setTag(tag);
        engine::Label* label = engine::Label::createWithSystemFont(text, "Helvetica", 27);
        label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(label, 1, kLabelTag);
        return item;
    };
    _challengeBtn = button(engine::Vec2(295, 201), kChallengeTag,
                           Config::localString("yamen_button_title_challenge"), false);
    _rewardBtn = button(engine::Vec2(662, 201), kRewardTag, Config::localString("reached"), true);
    engine::Sprite* chest = frameOrPlaceholder("ym_box.png", engine::Size(64, 64));
    chest->setScale(0.5f);
    chest->setPosition(0, _rewardBtn->getContentSize().height / 2);
    _rewardBtn->addChild(chest, 2);
    engine::Menu* menu = engine::Menu::create(_challengeBtn, _rewardBtn);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 1);
}

// Before the dots exist the page counts as 0.
int YaMenPopBox::getCurrentPage() const {
    return _pageDots ? _pageDots->getSelectPage() : 0;
}

// In city 0 this is the selected page; in every other city it is 0, whatever page is shown.
int YaMenPopBox::currentPageId() const {
    return _city != 0 ? 0 : getCurrentPage();
}

// Reads the state afresh from the save and caches it in _rewardState for btnPressed. State 1 can
// be collected, 2 has been collected, and any other value, including the 0 of a missing row,
// counts as not reached. Call it after each change of page or of the saved reward.
void YaMenPopBox::updateBtns() {
    engine::Dictionary* row = GameData::shareData()->getCMapData(_city, getCurrentPage());
    _rewardState = row ? row->valueForKey("reward")->intValue() : 0;
    auto* label = dynamic_cast<engine::Label*>(_rewardBtn->getChildByTag(kLabelTag));
    // The button stays enabled either way, so a tap on a grey one still answers.
    _rewardBtn->setEnabled(true);
    if (_rewardState == 1) {
        CU::convertToNormalR(_rewardBtn);
        if (label) label->setString(Config::localString("reached"));
    } else {
        CU::convertToGreyR(_rewardBtn);
        if (label) label->setString(Config::localString(_rewardState == 2 ? "received" : "not reached"));
    }
}

// The arrows vanish at the ends, which also keeps moveToNextPage in range. With three pages, page
// 0 shows the right arrow, page 1 both and page 2 the left one; with an empty list both are
// hidden.
void YaMenPopBox::updateArrows() {
    const int page = getCurrentPage();
    const int n = static_cast<int>(_challenges->count());
    _leftArrow->setVisible(page > 0);
    _rightArrow->setVisible(page < n - 1);
}

// Does not check the range: callers must pass an existing page, or 0 for an empty list.
void YaMenPopBox::moveToPage(int page) {
    // An earlier glide may still be running on the view or its container; it is stopped first so
    // that it cannot pull against the new one.
    _pageView->stopAllActions();
    _pageView->unscheduleAllCallbacks();
    if (engine::Node* container = _pageView->getContainer()) container->stopAllActions();
    // The offset is negative because the content moves left as the page number grows: page 2 lies
    // at -1320.
    _pageView->setContentOffset(engine::Vec2(-page * _pageView->getViewSize().width, 0), true);
    // The selection has to change before the two updates, since both ask getCurrentPage which page
    // to show.
    _pageDots->setSelectPage(page);
    updateBtns();
    updateArrows();
}

void YaMenPopBox::moveToNextPage(int step) {
    moveToPage(getCurrentPage() + step);
}

void YaMenPopBox::adjudgScrollView() {
    const float v = -_pageView->getContentOffset().x / kPageWidth + 0.5f;
    int page = v > 0 ? static_cast<int>(std::trunc(v)) : 0;
    const int n = static_cast<int>(_challenges->count());
    // The upper limit is applied before the lower one, so an empty list, where n - 1 is -1, still
    // ends at page 0.
    if (page > n - 1) page = n - 1;
    if (page < 0) page = 0;
    moveToPage(page);
}

void YaMenPopBox::ctrBtnPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    moveToNextPage(node->getTag() == 1 ? 1 : -1);
}

// Handles both buttons. The challenge branch returns early; the rest deals with the reward, using
// the state cached by the last updateBtns.
void YaMenPopBox::btnPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    Config::playBtnSound();
    GameData* data = GameData::shareData();
    const int page = getCurrentPage();
    if (node->getTag() == kChallengeTag) {
        // Pages count by index; the challenge itself is named by its entry's tag.
        auto* entry = dynamic_cast<engine::Dictionary*>(_challenges->getObjectAtIndex(page));
        if (!entry) return;
        // The mode and the selected challenge are stored before the transition starts, because the
        // scene factory below is called without arguments.
        data->setGameMode(1);
        data->selSelectCMap(_city, entry->valueForKey("tag")->intValue());
        CusTransitionFade::create(
            0.0f, [] { return CampaignHooks::call(CampaignHooks::get().createBattleLoadingScene); },
            engine::Color3B::BLACK, kTransScenePush);
        return;
    }
    if (_rewardState == 1) {
        const std::string cityKey = CU::formatString("%d", _city);
        const std::string pageKey = CU::formatString("%d", page);
        const Json::Value& mer = Config::jsonForKey("data/challenge_reward.json", cityKey.c_str(),
                                                    pageKey.c_str(), "mer", nullptr);
        // Without a configured amount nothing is paid and the state stays 1, so the reward is not
        // used up.
        if (mer.isNull()) return;
        const int honour = jsonInt(mer);
        ToastView::createText(
            CU::fillTemplate(Config::localString("get_honor_alert"), {std::to_string(honour)}), 2.0f);
        data->earnMer(honour);
        // Storing "2" and then calling updateBtns moves _rewardState to 2, so the next tap shows
        // the "claimed" message instead of paying again.
        data->updateCMapData(_city, page, "reward", "2");
        updateBtns();
        QXAudioManager::getInstance()->playEffect("buy");
        getEventDispatcher()->dispatchCustomEvent("UpdateMerShowNotification");
    } else if (_rewardState == 2) {
        ToastView::createText(Config::localString("yamen_alert_claimed"), 2.0f);
    } else {
        ToastView::createText(Config::localString("yamen_alert_can_not_claim"), 2.0f);
    }
}

// Removing the box from its parent runs onExit, which sends the exit notification; nothing here
// should use the box after that call.
void YaMenPopBox::viewExit(engine::Ref*, ControlEvent) {
    removeFromParent();
}

// Null arguments are tolerated: a null selector name, a foreign target or another name gives no
// handler.
engine::extension::Control::Handler YaMenPopBox::onResolveControlSelector(engine::Ref* target,
                                                                          const char* selectorName) {
    if (target == this && selectorName && std::string(selectorName) == "viewExit")
        return [this](engine::Ref* sender, ControlEvent event) { viewExit(sender, event); };
    return nullptr;
}

void YaMenPopBox::onEnter() {
    Node::onEnter();
}

// Posting here rather than in viewExit covers every way of leaving the scene graph, not just the
// exit button.
void YaMenPopBox::onExit() {
    Node::onExit();
    engine::NotificationCenter::getInstance()->postNotification(kExitNotification);
}

bool YaMenPopBox::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    _touchInPages = engine::Rect(_pageView->getPosition(), _pageView->getViewSize()).containsPoint(p);
    return true;
}

// Both touch points are converted to box coordinates before subtracting, so the pages follow the
// finger even when the box is scaled. The vertical offset is held at 0.
void YaMenPopBox::dragPages(engine::Touch* touch) {
    const float dx =
        convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getPreviousLocation()).x;
    _pageView->setContentOffset(engine::Vec2(_pageView->getContentOffset().x + dx, 0), false);
}

void YaMenPopBox::onTouchMoved(engine::Touch* touch, engine::Event*) {
    dragPages(touch);
}

// The last step of the drag is applied before snapping. A plain tap also ends here and simply
// returns to the page already shown.
void YaMenPopBox::onTouchEnded(engine::Touch* touch, engine::Event*) {
    dragPages(touch);
    adjudgScrollView();
}

// A cancelled touch must snap as well, or the pages would rest between two positions.
void YaMenPopBox::onTouchCancelled(engine::Touch*, engine::Event*) {
    adjudgScrollView();
}
