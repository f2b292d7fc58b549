// HelpLayer: tabs, lazily built page sets and cards, star rows, swiping and page dots.
#include "screens/campaign/HelpLayer.h"

#include <algorithm>
#include <cmath>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/PageNumNode.h"
#include "foundation/ui/RQScrollLabel.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"

using CU = CommonUtiles;
using ControlEvent = engine::extension::Control::EventType;

namespace {

// Drives a tabbed book of pages that is swiped sideways. The disabled tab button is the selection:
// its tag names the tab, and getSeletPages turns that into a scroll view, built with its pages on
// first use and kept in _pageSets. A tab press moves the selection before the pages and dots are
// refreshed, since both read it. The scroll views take no touches themselves; the layer's handlers
// shift the content offset, and the release snaps it to a whole page. Each offset stays in its
// scroll view, so a tab reopens where it was left.
const char* const kTabTitles[3] = {"help_layer_title_towers", "help_layer_title_enemys",
                                   "help_layer_title_operations"};

// A card's entry: towers by index in their table, enemies by index in the "enemys" list.
const Json::Value& cardEntry(int tab, int index) {
    if (tab == HelpLayer::kTowers) {
        const std::string key = CU::formatString("%d", index);
        return Config::jsonForKey("ui_config/TowerUIInfo.json", key.c_str(), nullptr);
    }
    return jsonElement(Config::jsonForKey("ui_config/EnemyUIInfo.json", "enemys", nullptr), index);
}

} // namespace

HelpLayer* HelpLayer::create() {
    return engine::createAndInit<HelpLayer>();
}

engine::Scene* HelpLayer::scene() {
    HelpLayer* book = create();
    if (!book) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(book);
    return scene;
}

HelpLayer::~HelpLayer() {
    QXAssetsManager::unloadAssets(21);
    // The operation pictures were loaded by their path under image/; this drops the names
    // without it, which leaves those textures in the cache.
    for (int i = 0; i < 2; ++i)
        engine::TextureCache::getInstance()->removeTextureForKey(CU::formatString("hl_operate_%d.png", i));
    ENGINE_SAFE_RELEASE_NULL(_pageCache);
}

bool HelpLayer::init() {
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(21);
    QXAssetsManager::loadAssets(30);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    showExitBtn();
    setAsLSInterface(false);
    _pageCache = engine::Dictionary::create();
    _pageCache->retain();
    // The buttons come first because they set the selected tab; the next two calls read it, and
    // getPage also needs the cache made above.
    initBtns();
    updatePageShow();
    updatePageNumNode();
    return true;
}

engine::extension::ControlButton* HelpLayer::typeBtnWithStr(const std::string& title) {
    engine::Scale9Sprite* normal = engine::Scale9Sprite::createWithSpriteFrameName("hl_typeBtn.png");
    if (!normal) normal = engine::Scale9Sprite::create();
    engine::Label* label = engine::Label::createWithSystemFont(title, Config::fontName(), 30);
    engine::extension::ControlButton* button = engine::extension::ControlButton::create(label, normal);
    // The disabled background doubles as the selected look, because updateSelTypeBtn disables the
    // chosen tab.
    if (engine::Scale9Sprite* disabled = engine::Scale9Sprite::createWithSpriteFrameName("hl_typeBtn_s.png"))
        button->setBackgroundSpriteForState(disabled, engine::extension::Control::State::DISABLED);
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->addTargetWithActionForControlEvents(
        this,
        [this](engine::Ref* sender, ControlEvent event) { typeBtnPressed(sender, static_cast<int>(event)); },
        ControlEvent::TOUCH_UP_INSIDE);
    return button;
}

void HelpLayer::initBtns() {
    for (int i = 0; i < 3; ++i) {
        engine::extension::ControlButton* button = typeBtnWithStr(Config::localString(kTabTitles[i]));
        // getSelectedTab reads this tag back as the tab index, so it has to match the Tab values
        // and the slots of _pageSets.
        button->setTag(i);
        button->setPosition(228 + 255 * i, 592);
        getContentNode()->addChild(button);
        _tabs[i] = button;
    }
    _selectedTab = _tabs[0];
    _selectedTab->setEnabled(false);
}

engine::extension::ControlButton* HelpLayer::getTabButton(int tab) const {
    return tab >= 0 && tab < 3 ? _tabs[tab] : nullptr;
}

int HelpLayer::getSelectedTab() const {
    return _selectedTab ? _selectedTab->getTag() : 0;
}

void HelpLayer::typeBtnPressed(engine::Ref* sender, int) {
    Config::playBtnSound();
    updateSelTypeBtn(dynamic_cast<engine::extension::ControlButton*>(sender));
}

void HelpLayer::updateSelTypeBtn(engine::extension::ControlButton* button) {
    // The null test also covers typeBtnPressed, whose cast gives null for a sender that is not a
    // control button. Below, the old tab is enabled before the pointer moves on, which keeps one
    // tab disabled at a time.
    if (!button || button == _selectedTab) return;
    if (_selectedTab) _selectedTab->setEnabled(true);
    _selectedTab = button;
    _selectedTab->setEnabled(false);
    updatePageShow();
    updatePageNumNode();
}

void HelpLayer::updatePageShow() {
    for (engine::extension::ScrollView* set : _pageSets)
        if (set) set->setVisible(false);
    getSeletPages()->setVisible(true);
}

engine::extension::ScrollView* HelpLayer::getSeletPages() {
    return getPagesWithType(getSelectedTab());
}

// The counts follow from three cards a page: nine towers fill three pages, seventeen enemies need
// six with two cards on the last. A change to the index limits in getElementBg has to be matched
// here.
int HelpLayer::getPageCount(int tab) {
    return tab == kEnemies ? 6 : tab == kOperations ? 2 : 3;
}

engine::extension::ScrollView* HelpLayer::getPagesWithType(int tab) {
    if (tab < 0 || tab > 2) tab = 0;
    if (_pageSets[tab]) return _pageSets[tab];
    auto* set = engine::extension::ScrollView::create(engine::Size(kPageWidth, kPageHeight));
    // The layer's own handlers do the swiping; with both active, one move could shift the offset
    // twice.
    set->setTouchEnabled(false);
    set->setDirection(engine::extension::ScrollView::Direction::HORIZONTAL);
    set->setPosition(0, 50);
    const int count = getPageCount(tab);
    // All pages of the tab are built now, in the rising order getPage relies on. They stand side
    // by side, so page p shows at offset -960 * p, and the six enemy pages make the content 5760
    // wide.
    for (int p = 0; p < count; ++p) {
        engine::Node* page = getPage(tab, p);
        page->setPosition(p * kPageWidth, 0);
        set->getContainer()->addChild(page);
    }
    set->setContentSize(engine::Size(kPageWidth * count, kPageHeight));
    getContentNode()->addChild(set);
    _pageSets[tab] = set;
    return set;
}

// Pages are appended to their tab's array and found again by position, so index and slot agree
// only while new pages are requested in the order 0, 1, 2. Asking an empty cache for page 2 would
// store that page in slot 0.
engine::Node* HelpLayer::getPage(int tab, int page) {
    auto* pages = dynamic_cast<engine::Array*>(_pageCache->objectForKey(static_cast<intptr_t>(tab)));
    if (!pages) {
        pages = engine::Array::create();
        _pageCache->setObject(pages, static_cast<intptr_t>(tab));
    }
    if (page < pages->count()) return static_cast<engine::Node*>(pages->getObjectAtIndex(page));
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(kPageWidth, kPageHeight));
    if (tab == kTowers || tab == kEnemies) {
        for (int i = 0; i < 3; ++i) {
            // Enemy page 5 asks for cards 15, 16 and 17; the last one gives null and its place
            // stays empty.
            if (engine::Node* card = getPageElement(tab, 3 * page + i)) {
                card->setPosition(167 + 312 * i, kPageHeight / 2);
                node->addChild(card);
            }
        }
    } else {
        const std::string file = CU::formatString("image/hl_operate_%d.png", page);
        engine::Sprite* picture = engine::Sprite::create(file);
        if (!picture)
            picture = engine::Sprite::createPlaceholder(file, engine::Size(kPageWidth, kPageHeight));
        const engine::Size size = picture->getContentSize();
        // The smaller ratio fits the whole picture into the page undistorted: 1200 by 486 gives
        // min(0.8, 1) = 0.8. The size test avoids a division by zero.
        if (size.width > 0 && size.height > 0)
            picture->setScale(std::min(kPageWidth / size.width, kPageHeight / size.height));
        picture->setPosition(kPageWidth / 2, kPageHeight / 2);
        node->addChild(picture);
    }
    pages->addObject(node);
    return node;
}

engine::Node* HelpLayer::getPageElement(int tab, int index) {
    return getElementBg(tab, index);
}

engine::Node* HelpLayer::getElementBg(int tab, int index) {
    // Bounds the index before cardEntry uses it to read the config.
    if ((tab == kTowers && index > 8) || (tab == kEnemies && index > 16) ||
        (tab != kTowers && tab != kEnemies) || index < 0)
        return nullptr;
    const Json::Value& entry = cardEntry(tab, index);
    engine::Sprite* card = engine::Sprite::createWithFrameOrFile("hl_elementBg.png");
    if (!card) card = engine::Sprite::createPlaceholder("hl_elementBg.png", engine::Size(300, 450));
    const engine::Size size = card->getContentSize();

    // Each key serves twice: "hp" finds the localized label, and "hp_star" the rating in the
    // entry.
    static const char* const kTowerStats[3] = {"attack", "attackspeed", "attackrange"};
    static const char* const kEnemyStats[3] = {"hp", "defense", "movespeed"};
    const char* const* stats = tab == kTowers ? kTowerStats : kEnemyStats;
    const float labelY[3] = {412, 349, 286};
    const float starY[3] = {384, 320, 252};
    for (int i = 0; i < 3; ++i) {
        engine::Label* label =
            engine::Label::createWithSystemFont(Config::localString(stats[i]), Config::fontName(), 22);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(182, labelY[i]);
        card->addChild(label);
        const std::string starKey = std::string(stats[i]) + "_star";
        engine::Node* stars = getStars(static_cast<float>(jsonDouble(jsonMember(entry, starKey))));
        stars->setPosition(180, starY[i]);
        card->addChild(stars);
    }

    // The name is a localization key, not display text: it gives the title, and with "_intro"
    // added the introduction.
    const std::string name = jsonString(jsonMember(entry, "name"));
    engine::Label* title =
        engine::Label::createWithSystemFont(Config::localString(name), Config::fontName(), 26);
    title->setTextColor(engine::Color4B(Config::fontColor2()));
    title->enableOutline(engine::Color4B(Config::fontColor2()), 1);
    title->setPosition(0.5f * size.width, 0.96f * size.height);
    card->addChild(title);

    // A portrait only when its frame is loaded.
    if (engine::Sprite* portrait =
            engine::Sprite::createWithSpriteFrameName(jsonString(jsonMember(entry, "frontimage")))) {
        portrait->setPosition(96, 330);
        portrait->setScale(1.23f);
        card->addChild(portrait);
    }
    if (RQScrollLabel* intro =
            RQScrollLabel::create(Config::localString(name + "_intro"), Config::fontName(), 21,
                                  engine::TextHAlignment::LEFT, engine::Size(231, 130))) {
        intro->setAnchorPoint(engine::Vec2(0.5f, 1));
        intro->setPosition(size.width / 2, 175);
        card->addChild(intro);
    }
    return card;
}

// Splits the rating into whole stars and a rest: 3.5 gives three full stars and a fourth cut to
// half its width. Zero and negative ratings add no star, as whole is 0 and the rest does not pass
// the threshold, which also drops tiny float remainders.
engine::Node* HelpLayer::getStars(float rating) {
    const int whole = rating > 0 ? static_cast<int>(rating) : 0;
    engine::SpriteBatchNode* row = engine::SpriteBatchNode::create("star.png", std::max(whole, 1));
    // Without the star picture the row stays empty.
    if (!row) return engine::Node::create();
    float x = 0;
    for (int i = 0; i < whole; ++i) {
        engine::Sprite* star = engine::Sprite::createWithTexture(row->getTexture());
        star->setAnchorPoint(engine::Vec2(0, 0.5f));
        star->setPosition(x, 0);
        row->addChild(star);
        x += star->getContentSize().width;
    }
    const float part = rating - static_cast<float>(whole);
    if (part > 0.000001f) {
        engine::Sprite* star = engine::Sprite::createWithTexture(row->getTexture());
        const engine::Size full = star->getContentSize();
        star->setTextureRect(engine::Rect(0, 0, part * full.width, full.height));
        star->setAnchorPoint(engine::Vec2(0, 0.5f));
        star->setPosition(x, 0);
        row->addChild(star);
    }
    return row;
}

void HelpLayer::adjudgScrollView() {
    engine::extension::ScrollView* set = getSeletPages();
    // An earlier snap may still be running; it is stopped first so that it cannot pull against the
    // new one.
    set->stopAllActions();
    set->unscheduleAllCallbacks();
    if (engine::Node* container = set->getContainer()) container->stopAllActions();
    // Adding half a page and truncating rounds to the nearest page: offset -1400 gives 1.96 and so
    // page 1, -1500 gives 2.06 and so page 2. Drags past either end are held to the first or last
    // page.
    const float v = -set->getContentOffset().x / kPageWidth + 0.5f;
    int page = v > 0 ? static_cast<int>(std::trunc(v)) : 0;
    page = std::min(page, getPageCount(getSelectedTab()) - 1);
    set->setContentOffset(engine::Vec2(-page * set->getViewSize().width, 0), true);
    if (_pageDots) _pageDots->setSelectPage(page);
}

void HelpLayer::updatePageNumNode() {
    const int count = getPageCount(getSelectedTab());
    if (!_pageDots) {
        _pageDots = PageNumNode::create("hl_pageBg.png", "hl_pageSel.png", count);
        _pageDots->setPosition(getContentNode()->getContentSize().width / 2, 34);
        getContentNode()->addChild(_pageDots);
    }
    // Going back to page 0 before the total changes keeps the selection in range when the new tab
    // is shorter, as from enemy page 5 to the two operation pages. The last call then restores the
    // page from the tab's offset: 1920 / 960 = 2.
    _pageDots->setSelectPage(0);
    _pageDots->setTotal(count);
    _pageDots->setSelectPage(static_cast<int>(-getSeletPages()->getContentOffset().x / kPageWidth));
}

bool HelpLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::extension::ScrollView* set = getSeletPages();
    const engine::Vec2 p = getContentNode()->convertTouchToNodeSpace(touch);
    if (!engine::Rect(set->getPosition(), set->getViewSize()).containsPoint(p)) return false;
    // The flag is cleared here and not on release, so isDragging stays true until the next
    // accepted touch.
    _dragging = false;
    return true;
}

void HelpLayer::dragPages(engine::Touch* touch) {
    engine::Node* content = getContentNode();
    // Both points are converted before subtracting, so the move is in content units even when the
    // node is scaled on screen.
    const float dx = content->convertToNodeSpace(touch->getLocation()).x -
                     content->convertToNodeSpace(touch->getPreviousLocation()).x;
    engine::extension::ScrollView* set = getSeletPages();
    set->setContentOffset(engine::Vec2(set->getContentOffset().x + dx, 0), false);
}

void HelpLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* content = getContentNode();
    if (!_dragging) {
        // Measured from the touch's start, so slow small steps add up: 30 units are not yet a
        // swipe, 31 are. Once set, the flag holds even if the finger comes back.
        const float moved = content->convertToNodeSpace(touch->getLocation()).x -
                            content->convertToNodeSpace(touch->getStartLocation()).x;
        if (std::fabs(moved) > kDragThreshold) _dragging = true;
    }
    if (_dragging) dragPages(touch);
}

void HelpLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A tap leaves the offset alone. After a swipe the last step is applied before the snap, so
    // the page is chosen from where the finger lifted.
    if (!_dragging) return;
    dragPages(touch);
    adjudgScrollView();
}

void HelpLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    // Runs without testing _dragging: an interrupted swipe must not rest between pages, and on a
    // whole page the target is the present offset.
    adjudgScrollView();
}

void HelpLayer::exit(engine::Ref* sender, int controlEvent) {
    BaseInterfaceLayer::exit(sender, controlEvent);
}

engine::Node* HelpLayer::getGold(int amount) {
    engine::Node* node = engine::Node::create();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("hl_cost.png");
    if (!icon) icon = engine::Sprite::createPlaceholder("hl_cost.png", engine::Size(32, 32));
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    node->addChild(icon);
    engine::Label* label =
        engine::Label::createWithSystemFont(CU::formatString("%d", amount), Config::fontName(), 22);
    label->setTextColor(engine::Color4B(129, 255, 0, 255));
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(icon->getContentSize().width + 4, 0);
    node->addChild(label);
    return node;
}
