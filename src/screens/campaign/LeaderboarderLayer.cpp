// LeaderboarderLayer: layout, tabs, table rows, my rank, the loading bar and the KTPlay answers.
#include "screens/campaign/LeaderboarderLayer.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Label.h"
#include "screens/campaign/LbTableCell.h"
#include "screens/campaign/LbTableCellReader.h"
#include "ui/UIButton.h"

using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Shows one KTPlay board as a scrolling table with the player's own row beside it. KTPlayCache
// holds the data: the layer registers as its delegate, and the table callbacks and showMyRank()
// look up the cached board again on each call instead of keeping a copy. A tab press goes through
// lbBtnPressed() to showType() or to a new request, and arriving pages and logins come back
// through the two KTPlay callbacks. _type selects the board for all of this, so it has to be set
// before a reload.
constexpr float kCellWidth = 563;
constexpr float kCellHeight = 76;

// Gives the fallback when the dictionary is null, the key is absent or the value is not a String;
// a stored empty string comes back empty.
std::string textOf(engine::Dictionary* dic, const char* key, const char* fallback = "") {
    auto* value = dic ? dynamic_cast<engine::String*>(dic->objectForKey(key)) : nullptr;
    return value ? value->getStdString() : std::string(fallback);
}

} // namespace

LeaderboarderLayer* LeaderboarderLayer::createWithShowType(LeaderboardType type) {
    auto* layer = new LeaderboarderLayer();
    return engine::finishCreate(layer, layer->initWithType(type));
}

LeaderboarderLayer::~LeaderboarderLayer() {
    // The cache was given this pointer in initWithType(); if it stayed registered, a late answer
    // would call a deleted layer.
    KTPlayCache::getInstance()->removeKTDelegate(this);
}

bool LeaderboarderLayer::initWithType(LeaderboardType type) {
    // Set first, because the request and the cache lookups below read it.
    _type = type;
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(6);
    KTPlayCache* kt = KTPlayCache::getInstance();
    // Registered before the first request, so its answer cannot be missed. The callback copes with
    // an answer that comes before the table exists.
    kt->addKTDelegate(this);
    QXAssetsManager::loadAssets(28);

    // The reader is passed along because cell_myrank inside this layout has to be built as an
    // LbTableCell for the cast below to find it.
    _layout =
        CSBLoader::loadCSBWithReader(kLayout, "LbTableCellReader", &LbTableCellReader::getInstance, nullptr);
    if (!_layout) return false;
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->ignoreAnchorPointForPosition(false);
    _layout->setPosition(Config::screenCenter());
    // One scale for both axes avoids distortion, and the smaller ratio keeps the layout within the
    // screen.
    _layout->setScale(std::min(Config::ratio_X(), Config::ratio_y()));
    addChild(_layout, 0, 0);

    _worldBtn = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_world"));
    _friendBtn = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_friend"));
    _loginBtn = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_login"));
    _myRankCell = dynamic_cast<LbTableCell*>(_layout->findChildByNameRecursive("cell_myrank"));
    for (engine::ui::Button* tab : {_worldBtn, _friendBtn}) {
        if (!tab) continue;
        // The sound plays as the touch begins, but the action waits for ENDED, so sliding off the
        // button cancels the press.
        tab->addTouchEventListener([this](engine::Ref* sender, TouchType touch) {
            if (touch == TouchType::BEGAN) Config::playBtnSound();
            if (touch == TouchType::ENDED) lbBtnPressed(sender);
        });
    }
    if (_loginBtn) {
        _loginBtn->addTouchEventListener([](engine::Ref*, TouchType touch) {
            if (touch == TouchType::BEGAN) Config::playBtnSound();
            if (touch == TouchType::ENDED) KTPlayCache::getInstance()->showLoginView(true);
        });
    }
    showExitBtn();
    setExitBtnTouchCallback([this](engine::Ref* sender, TouchType touch) {
        if (touch == TouchType::BEGAN) Config::playBtnSound();
        if (touch == TouchType::ENDED) exit(sender, 32);
    });
    setTitle(Config::localString("leaderboard").c_str());

    // Null means there is no page to show yet, so the bar stays up until one arrives. The bar is
    // added to _layout, which therefore has to be loaded by now.
    if (!kt->getLeaderboard(kBoard, _type, 0, 50, true)) showLoadingBar();
    // At a height of 284 and 76 a row, about 3.7 rows are visible at once.
    _tableView = engine::extension::TableView::create(this, engine::Size(570, 284));
    if (!_tableView) return false;
    _tableView->setDelegate(this);
    _tableView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::extension::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setPosition(202, 118);
    _layout->addChild(_tableView);
    _tableView->reloadData();
    showMyRank();
    return true;
}

engine::Dictionary* LeaderboarderLayer::cachedBoard() const {
    // Asks for the same range as the first request in initWithType(), but with false, so that
    // drawing rows does not start requests.
    return KTPlayCache::getInstance()->getLeaderboard(kBoard, _type, 0, 50, false);
}

engine::Size LeaderboarderLayer::tableCellSizeForIndex(engine::extension::TableView*, ssize_t) {
    return engine::Size(kCellWidth, kCellHeight);
}

engine::Size LeaderboarderLayer::cellSizeForTable(engine::extension::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

ssize_t LeaderboarderLayer::numberOfCellsInTableView(engine::extension::TableView*) {
    auto* users =
        dynamic_cast<engine::Array*>(cachedBoard() ? cachedBoard()->objectForKey("users") : nullptr);
    // Without a board or a user list the table is simply empty until a page arrives and reloads
    // it.
    return users ? users->count() : 0;
}

engine::extension::TableViewCell* LeaderboarderLayer::tableCellAtIndex(engine::extension::TableView* table,
                                                                       ssize_t idx) {
    // A row that scrolled out of view is reused first, then one is loaded from the layout, and a
    // bare one is the last resort; updateCell() skips the children a row lacks.
    auto* cell = dynamic_cast<LbTableCell*>(table->dequeueCell());
    if (!cell) cell = LbTableCell::csCreate();
    if (!cell) cell = LbTableCell::create();
    auto* users =
        dynamic_cast<engine::Array*>(cachedBoard() ? cachedBoard()->objectForKey("users") : nullptr);
    auto* row = users ? dynamic_cast<engine::Dictionary*>(users->getObjectAtIndex(idx)) : nullptr;
    if (row) {
        // Has to come before setHeadUrl(), which remembers the rank set here for its download.
        cell->updateCell(row->valueForKey("rank")->intValue(), row->valueForKey("nickname")->getCString(),
                         row->valueForKey("heromark")->intValue(), row->valueForKey("score")->intValue());
        const std::string url = textOf(row, "url");
        if (!url.empty()) cell->setHeadUrl(url);
    }
    return cell;
}

void LeaderboarderLayer::lbBtnPressed(engine::Ref* sender) {
    LeaderboardType type;
    // The null test matters: a tab missing from the layout is null too, and a null sender would
    // otherwise match it.
    if (sender && sender == _worldBtn)
        type = kLeaderboardWorld;
    else if (sender && sender == _friendBtn)
        type = kLeaderboardFriends;
    else
        return;
    // Pressing the tab already shown requests its page again, while the other tab switches the
    // view.
    if (type == _type)
        KTPlayCache::getInstance()->loadLeaderboard(kBoard, type, 0, 10);
    else
        showType(type);
}

void LeaderboarderLayer::loginBtnPressed(engine::Ref*) {
    KTPlayCache::getInstance()->showLoginView(true);
}

void LeaderboarderLayer::showType(LeaderboardType type) {
    // The tab of the shown view is disabled and the other one enabled.
    if (_worldBtn) _worldBtn->setEnabled(type != kLeaderboardWorld);
    if (_friendBtn) _friendBtn->setEnabled(type == kLeaderboardWorld);
    KTPlayCache* kt = KTPlayCache::getInstance();
    // Without a login there are no friends to wait for, so the bar is hidden and showMyRank()
    // offers the login button.
    if (type == kLeaderboardFriends && !kt->isLoginedIn()) {
        hideLoadingBar();
    } else if (kt->getLeaderboard(kBoard, type, 0, 50, false)) {
        hideLoadingBar();
    } else {
        showLoadingBar();
    }
    // Must precede the two calls below, which both reach the cache through _type.
    _type = type;
    if (_tableView) _tableView->reloadData();
    showMyRank();
}

void LeaderboarderLayer::showMyRank() {
    KTPlayCache* kt = KTPlayCache::getInstance();
    if (!kt->isLoginedIn()) {
        if (_myRankCell) _myRankCell->setVisible(false);
        if (_loginBtn) _loginBtn->setVisible(true);
        return;
    }
    engine::Dictionary* board = cachedBoard();
    // atoi() turns text that does not start with a number into 0, so without a board the row gets
    // rank 0, an empty name, hero -1 and score 0.
    const std::string rank = board ? textOf(board, "myrank") : "?";
    const std::string nickname = board ? textOf(board, "nickname", "?") : "";
    const std::string score = board ? textOf(board, "myscore") : "?";
    const std::string hero = board ? textOf(board, "heromark") : "-1";
    const std::string url = board ? textOf(board, "myurl") : "";
    if (_myRankCell) {
        _myRankCell->updateCell(std::atoi(rank.c_str()), nickname.c_str(), std::atoi(hero.c_str()),
                                std::atoi(score.c_str()));
        if (!url.empty()) _myRankCell->setHeadUrl(url);
        _myRankCell->setVisible(true);
    }
    if (_loginBtn) _loginBtn->setVisible(false);
}

void LeaderboarderLayer::showLoadingBar() {
    if (!_loadingBar) {
        // Built on first use and afterwards only shown or hidden.
        _loadingBar = engine::Node::create();
        _loadingBar->setContentSize(engine::Size(563, 72));
        _loadingBar->setPosition(198, 215);
        engine::Label* label =
            engine::Label::createWithSystemFont(Config::localString("In Loading..."), "Helvetica", 22);
        label->setPosition(563 / 2.0f, 72 / 2.0f);
        // Half a second down to opacity 125 and half a second back to 255 make an endless pulse of
        // one second.
        label->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 125), engine::FadeTo::create(0.5f, 255))));
        _loadingBar->addChild(label);
        _layout->addChild(_loadingBar);
    }
    _loadingBar->setVisible(true);
}

void LeaderboarderLayer::hideLoadingBar() {
    if (_loadingBar) _loadingBar->setVisible(false);
}

void LeaderboarderLayer::loadLeaderboardCallback(KTLeaderboardPaginatorC*, LeaderboardType) {
    // The arguments are not used: the table and the own rank are read again from the cache for the
    // current _type.
    if (_tableView) _tableView->reloadData();
    showMyRank();
    hideLoadingBar();
}

void LeaderboarderLayer::loginCallback(KTUserC*) {
    KTPlayCache* kt = KTPlayCache::getInstance();
    if (_type == kLeaderboardFriends) {
        if (!kt->getLeaderboard(kBoard, _type, 1, 10, false)) showLoadingBar();
    } else {
        kt->loadLeaderboard(kBoard, _type, 0, 10);
    }
    // Replaces the login button with the player's row at once, before a new page has arrived.
    showMyRank();
}
