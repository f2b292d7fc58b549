// ProChangeView: the market's frame, tabs and table, the purchase confirmation and the purchase
// written through GameData.
#include "screens/heroes/ProChangeView.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/NotificationCenter.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/PopUpFrame.h"
#include "screens/heroes/ProChangeTableCell.h"
#include "ui/ControlButton.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
using engine::extension::Control;

// Builds the market pop-up, splits the item kinds of one grade into a list per item type, and
// feeds the table from the list chosen by the table view's tag, so changing tabs means changing
// that tag and reloading. A tap travels from the table cell to the tile under the finger and on to
// a confirmation box. That tile is held as pending until the box answers; the first button of the
// buy box then leads to buyPending, which checks again before it writes.
engine::Label* honourLabel(const std::string& text) {
    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 28;
    def._fontFillColor = Config::fontColor0();
    def = Config::setStrokeDefine(Config::setShadowDefine(def));
    return engine::Label::createWithFontDefinition(text, def);
}

// An unknown kind gives an empty name, so the message around it can still be built.
std::string kindName(int kind) {
    engine::Dictionary* info = GameData::shareData()->getProInfoByTag(kind);
    return info ? Config::localString(info->valueForKey("name")->getCString()) : "";
}
} // namespace

// ---- rules ----

int ProChangeView::gradeOfCity(int city) {
    switch (city) {
    case kCityDaMingFu:
        return kEquipGrade1;
    case kCityXiangYang:
        return kEquipGrade2;
    default:
        return kEquipGrade0;
    }
}

// Filters twice, first by type and then by grade within that result; both numbers are passed as
// decimal text because the filter takes a string value.
engine::Array* ProChangeView::listOfGradeAndType(int grade, int type) {
    engine::Array* ofType = CommonUtiles::arrayWithKeyValue(GameData::shareData()->prosInfo(), "type",
                                                            CommonUtiles::formatString("%d", type));
    return CommonUtiles::arrayWithKeyValue(ofType, "grade", CommonUtiles::formatString("%d", grade));
}

// Writes just the entries that exist, so the caller must preset both kinds to -1. With 5 entries,
// row 2 sets first from entry 4 and leaves second alone, since 2 x 2 + 1 = 5 is not below 5.
void ProChangeView::proTagFromInfoByIndex(engine::Array* list, int row, std::pair<int, int>& kinds) {
    if (!list || row < 0) return;
    auto tagAt = [list](int i) {
        auto* entry = dynamic_cast<engine::Dictionary*>(list->getObjectAtIndex(i));
        // An entry that is not a dictionary counts as no kind, and -1 makes the cell leave that
        // tile out.
        return entry ? entry->valueForKey("tag")->intValue() : -1;
    };
    const int count = static_cast<int>(list->count());
    if (2 * row < count) kinds.first = tagAt(2 * row);
    if (2 * row + 1 < count) kinds.second = tagAt(2 * row + 1);
}

// ---- build ----

ProChangeView* ProChangeView::createWithType(int city) {
    auto* view = new ProChangeView();
    view->_merLabel = nullptr;
    return engine::finishCreate(view, view->initWithCity(city));
}

ProChangeView::~ProChangeView() {
    // Detaches the table first, so that it cannot call back into a view that is being destroyed.
    if (_tableView) {
        _tableView->setDelegate(nullptr);
        _tableView->setDataSource(nullptr);
    }
    // Balances the retain in initWithCity. The slots are still null when init failed before the
    // lists were made, which the null-checking release allows for.
    for (engine::Array*& list : _lists)
        ENGINE_SAFE_RELEASE_NULL(list);
    // Still set when the market goes away while a confirmation box is open.
    ENGINE_SAFE_RELEASE_NULL(_pendingUnit);
}

bool ProChangeView::init() {
    if (!Node::init()) return false;
    _alertOpen = false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    PopUpFrame::addFrame(this, "pb_popup_box_mask.png");
    const engine::Size size = getContentSize();
    PopUpFrame::addBackdrop(this);
    PopUpFrame::addDarkPanel(this, engine::Vec2(481, 302), 1.386f, 1.086f);

    initButtons();

    engine::Label* caption = honourLabel(Config::localString("honor") + ":");
    // The caption ends at the middle of the frame and the amount in updateMerShow starts there, so
    // the two meet whatever the width of the translated word or the number.
    caption->setAnchorPoint(engine::Vec2(1, 0.5f));
    caption->setPosition(size.width / 2, 102);
    addChild(caption, 10000);
    updateMerShow();

    // Modal: nothing behind the market reacts.
    PopUpFrame::swallowTouches(this);
    return true;
}

bool ProChangeView::initWithCity(int city) {
    // init makes the tabs and the honour label, neither of which needs the item lists; those
    // follow once the grade is known.
    if (!init()) return false;
    QXAssetsManager::loadAssets(13);
    _grade = gradeOfCity(city);
    GameData::shareData()->getGradePros(_grade);
    for (int type = 0; type < kTabCount; ++type) {
        _lists[type] = listOfGradeAndType(_grade, type);
        // The view keeps the lists for its whole life, because the table asks for them again on
        // each reload and each new row.
        _lists[type]->retain();
    }
    // Comes after the loop: building the table reloads it, and that reads the lists through
    // arrayForTag.
    tableViewWithInfos(_lists[0]);
    return _tableView != nullptr;
}

void ProChangeView::initButtons() {
    auto* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 10000);
    // The order has to match arrayForTag, since the index becomes the tab's tag and the tag
    // selects the list: 1 is adorn, 2 armor, 3 horse.
    static const char* const keys[kTabCount] = {"weapon", "adorn", "armor", "horse"};
    for (int i = 0; i < kTabCount; ++i) {
        engine::MenuItemSprite* tab = buttonWithLabel(Config::localString(keys[i]));
        // A tab that could not be made leaves its place in _tabs null, which is why the first tab
        // is tested before use below.
        if (!tab) continue;
        tab->setTag(i);
        // Tabs stand 147 apart, at x 260, 407, 554 and 701.
        tab->setPosition(260 + 147.0f * i, 527);
        menu->addChild(tab);
        _tabs[i] = tab;
    }
    _selectedTab = _tabs[0];
    // The selected tab is the disabled one, so it cannot be tapped again until another tab takes
    // over.
    if (_selectedTab) _selectedTab->setEnabled(false);

    engine::extension::ControlButton* closeBtn = PopUpFrame::closeButton();
    closeBtn->addTargetWithActionForControlEvents(this, &ProChangeView::viewExit,
                                                  Control::EventType::TOUCH_UP_INSIDE);
    closeBtn->setPosition(834, 566);
    addChild(closeBtn, 10000);
}

engine::MenuItemSprite* ProChangeView::buttonWithLabel(const std::string& text) {
    // The pressed and the disabled state use the same frame, so the selected tab, being disabled,
    // keeps its pressed look.
    engine::MenuItemSprite* tab = engine::MenuItemSprite::create(
        FrameSprite::create("pb_btn_0.png"), FrameSprite::create("pb_btn_0_s.png"),
        FrameSprite::create("pb_btn_0_s.png"), [this](engine::Ref* sender) { tableBtnPressed(sender); });
    if (!tab) return nullptr;
    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 28;
    def._fontFillColor = Config::fontColor0();
    def = Config::setStrokeDefine(def);
    engine::Label* label = engine::Label::createWithFontDefinition(text, def);
    const engine::Size size = tab->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    tab->addChild(label);
    return tab;
}

void ProChangeView::tableViewWithInfos(engine::Array*) {
    _tableView = VNTableView::create(this, engine::Size(680, 400));
    // A null table is reported by initWithCity as a failed init.
    if (!_tableView) return;
    _tableView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::extension::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setPosition(140, 88);
    _tableView->setDelegate(this);
    _tableView->setCascadeOpacityEnabled(true);
    // The tag must be in place before reloadData, because the row count and the cells are looked
    // up by it; 0 matches the tab that initButtons marks as selected.
    _tableView->setTag(0);
    addChild(_tableView);
    _tableView->reloadData();
}

engine::Array* ProChangeView::arrayForTag(int tag) const {
    switch (tag) {
    case 1:
        return _lists[kEquipAdorn];
    case 2:
        return _lists[kEquipArmor];
    case 3:
        return _lists[kEquipHorse];
    // Tag 0 lands here, and so does a tag outside the tab range, so the lookup always stays inside
    // _lists.
    default:
        return _lists[kEquipWeapon];
    }
}

engine::MenuItemSprite* ProChangeView::getTab(int tag) const {
    return tag >= 0 && tag < kTabCount ? _tabs[tag] : nullptr;
}

void ProChangeView::tableBtnPressed(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!tab || !_tableView) return;
    // The old tab is enabled before the new one is disabled; if both were the same tab, it would
    // still end up disabled.
    if (_selectedTab) _selectedTab->setEnabled(true);
    // Tag first, then reload: the reload reads the tag to find its list, and the other way round
    // it would show the previous tab's kinds.
    _tableView->setTag(tab->getTag());
    _tableView->reloadData();
    _selectedTab = tab;
    tab->setEnabled(false);
}

// ---- table ----

ssize_t ProChangeView::numberOfCellsInTableView(engine::extension::TableView* table) {
    engine::Array* list = arrayForTag(table->getTag());
    // An odd count gets an extra row for its last kind: 5 kinds give 5 / 2 + 5 % 2 = 3 rows. A
    // missing list gives an empty table.
    return list ? rowsForCount(static_cast<int>(list->count())) : 0;
}

engine::Size ProChangeView::tableCellSizeForIndex(engine::extension::TableView*, ssize_t) {
    // One fixed size for each row; at 203 high, slightly less than two rows fit the 400 high
    // table.
    return engine::Size(316, 203);
}

engine::extension::TableViewCell* ProChangeView::tableCellAtIndex(engine::extension::TableView* table,
                                                                  ssize_t idx) {
    auto* cell = dynamic_cast<ProChangeTableCell*>(table->dequeueCell());
    if (!cell) cell = ProChangeTableCell::create();
    if (!cell) return nullptr;
    // A reused cell still holds the tiles of its earlier row. Starting from -1 makes an odd last
    // row drop the right tile instead of showing an old kind there.
    std::pair<int, int> kinds(-1, -1);
    proTagFromInfoByIndex(arrayForTag(table->getTag()), static_cast<int>(idx), kinds);
    cell->setLeft(kinds.first);
    cell->setRigth(kinds.second);
    return cell;
}

// Clears each tile in the row instead of remembering which one was lit, so callers need no state
// of their own and may call it repeatedly.
void ProChangeView::clearHighlights(engine::extension::TableViewCell* cell) {
    auto* row = dynamic_cast<VNTableViewCell*>(cell);
    if (!row) return;
    for (int i = 0; i < row->getUnitCount(); ++i)
        if (auto* tile = dynamic_cast<ChangeUnit*>(row->getUnitForIndex(i))) tile->showActiveBg(false);
}

void ProChangeView::tableCellHighlight(engine::extension::TableView*, engine::extension::TableViewCell* cell,
                                       engine::Touch* touch) {
    // Clearing first leaves at most one tile of the row lit. A touch that hits no tile lights
    // none.
    clearHighlights(cell);
    auto* row = dynamic_cast<VNTableViewCell*>(cell);
    if (auto* tile = row ? dynamic_cast<ChangeUnit*>(row->getUnitForTouch(touch)) : nullptr)
        tile->showActiveBg(true);
}

void ProChangeView::tableCellUnhighlight(engine::extension::TableView*,
                                         engine::extension::TableViewCell* cell, engine::Touch*) {
    clearHighlights(cell);
}

void ProChangeView::tableCellWillRecycle(engine::extension::TableView*,
                                         engine::extension::TableViewCell* cell) {
    // The cell will be bound to other kinds later, and an outline left on would appear on a tile
    // nobody touched.
    clearHighlights(cell);
}

void ProChangeView::tableCellTouched(engine::extension::TableView*, engine::extension::TableViewCell* cell,
                                     engine::Touch* touch) {
    // The outline goes before the tap is handled, so it does not stay on behind the confirmation
    // box.
    clearHighlights(cell);
    auto* row = dynamic_cast<VNTableViewCell*>(cell);
    if (auto* tile = row ? dynamic_cast<ChangeUnit*>(row->getUnitForTouch(touch)) : nullptr)
        changeUnitPressed(tile);
}

// ---- buying ----

void ProChangeView::changeUnitPressed(ChangeUnit* unit) {
    // One box at a time: taps are ignored until alertBoxEventsCallBack clears the flag.
    if (_alertOpen || !unit) return;
    GameData* data = GameData::shareData();
    // Store places are looked up per item type, so the kind is first turned into its type; -1
    // means that type has no free place.
    const int place = data->getEmptyStoreTagByType(data->getProTypeByTag(unit->getType()));
    const int price = unit->getPrice();
    std::string text;
    std::vector<std::string> labels{Config::localString("alert_sure")};
    int tag;
    // Storage is tested before honour, so a player short of both is told about storage.
    if (place == -1) {
        text = Config::localString("market_alert_buy_not_enough_storage");
        labels.push_back(Config::localString("alert_cancel"));
        tag = kAlertNoStorePlace;
    } else if (data->getMer() >= price) {
        text = CommonUtiles::fillTemplate(Config::localString("market_alert_buy_confirm"),
                                          {std::to_string(price), kindName(unit->getType())});
        labels.push_back(Config::localString("alert_cancel"));
        tag = kAlertBuy;
    } else {
        text = CommonUtiles::fillTemplate(Config::localString("market_alert_buy_not_enough_honor"),
                                          {std::to_string(price)});
        // This box has just the one button, whose index is 0 like the confirming button of the buy
        // box; the tag is what tells the answers apart.
        tag = kAlertShortOfHonour;
    }
    CusAlertBox* box =
        CusAlertBox::createWithLabels(Config::localString("alert_title").c_str(), text.c_str(), labels);
    // Leaves before any state changes, so a box that could not be made does not lock the market.
    if (!box) return;
    box->setTag(tag);
    box->setDelegate(this);
    _alertOpen = true;
    // Retained because a table reload or a reused row may drop the tile while the box is open. The
    // new tile is retained before the old one is released, which keeps it alive even if both are
    // the same tile.
    unit->retain();
    ENGINE_SAFE_RELEASE(_pendingUnit);
    _pendingUnit = unit;
    box->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(box, 10000);
}

void ProChangeView::alertBoxEventsCallBack(CusAlertBox* box, int index, const char*) {
    _alertOpen = false;
    // Index 0 alone is not enough, since the boxes about storage and honour have a button with
    // that index too. The purchase runs before the release below because it reads kind and price
    // from the pending tile.
    if (box && box->getTag() == kAlertBuy && index == 0) buyPending();
    ENGINE_SAFE_RELEASE_NULL(_pendingUnit);
}

void ProChangeView::buyPending() {
    if (!_pendingUnit) return;
    GameData* data = GameData::shareData();
    const int kind = _pendingUnit->getType();
    const int price = _pendingUnit->getPrice();
    // Everything that can refuse the purchase is settled before the first write.
    if (!data->getProInfoByTag(kind)) {
        engine::log(engine::LogLevel::Warning, "market",
                    "no item kind " + std::to_string(kind) + " in the item table");
        return;
    }
    // Honour and storage are checked again because they were last read when the box was opened.
    // Honour equal to the price is enough: 300 buys an item costing 300.
    if (data->getMer() < price) return;
    if (data->getEmptyStoreTagByType(data->getProTypeByTag(kind)) == -1) return;

    // The sound is optional; with no audio hook the purchase goes on silently.
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect("buy", false, 1, 0, 1);
    data->costMer(price);
    GameTool::addNewProToStore(kind, false);
    // Follows costMer, so the label shows the balance after the price is taken.
    updateMerShow();
    ToastView::createText(
        CommonUtiles::fillTemplate(Config::localString("market_alert_buy_success"), {kindName(kind)}), 2);
}

void ProChangeView::updateMerShow() {
    // The first call, from init, makes the label; later calls just change its text, so no second
    // label is stacked on it.
    if (!_merLabel) {
        _merLabel = honourLabel("");
        _merLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        _merLabel->setPosition(getContentSize().width / 2, 102);
        addChild(_merLabel, 10000);
    }
    _merLabel->setString(CommonUtiles::formatString("%d", GameData::shareData()->getMer()));
}

void ProChangeView::viewExit(engine::Ref*, Control::EventType) {
    // Removal may free this view, so no member is used after it; the notification goes through the
    // shared center and needs nothing from here.
    removeFromParent();
    engine::NotificationCenter::getInstance()->postNotification("PopBoxViewExitNotification");
}
