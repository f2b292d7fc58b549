// EquipLayer: the three columns, the load and unload rules, the exchange between a package
// position and the storehouse (written through GameData), the selections and the help pictures.
#include "screens/heroes/EquipLayer.h"

#include <algorithm>

#include <json/json.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/ProModel.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/ToastView.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "screens/heroes/EquipHeadUnit.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"

namespace {
using engine::extension::Control;
using engine::extension::ControlButton;
// Runs the equipment screen: heroes on the left, the chosen hero's package positions in the
// middle, the storehouse on the right. The columns are built in that order because each reads the
// selection made in the one before. A new selection refreshes what depends on it and calls
// updateControlBtn, which turns the answer of controlsFor into button pictures and into the
// callbacks _loadAction and _unloadAction. Loading and unloading both end in changePro, which
// swaps the items in the game data and then redraws the parts concerned.
constexpr float kToastSeconds = 2.0f;

engine::Label* columnLabel(const std::string& text) {
    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 28;
    def._fontFillColor = Config::fontColor2();
    def = Config::setStrokeDefine(Config::setShadowDefine(def));
    return engine::Label::createWithFontDefinition(text, def);
}

engine::Vec2 fractionOf(engine::Node* node, float x, float y) {
    return CommonUtiles::pointMake(x, y, CommonUtiles::kPointFractionX | CommonUtiles::kPointFractionY,
                                   node->getContentSize());
}

void toast(const std::string& key) {
    ToastView* view = ToastView::create();
    if (view) view->showText(Config::localString(key), kToastSeconds);
}

ControlButton* pushButton(const char* normal, const char* disabled) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(normal);
    // A missing frame is replaced by an empty sprite, so the button is still created with a
    // background object.
    ControlButton* button = ControlButton::create(background ? background : engine::Scale9Sprite::create());
    if (engine::Scale9Sprite* off = engine::Scale9Sprite::createWithSpriteFrameName(disabled))
        button->setBackgroundSpriteForState(off, Control::State::DISABLED);
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(true);
    return button;
}

// A missing row reads as -1, the value used throughout this screen for no slot, no kind and no
// hero.
int intOf(engine::Dictionary* row, const char* key, int fallback = -1) {
    return row ? row->valueForKey(key)->intValue() : fallback;
}
} // namespace

// ---- rules ----

EquipLayer::Controls EquipLayer::controlsFor(bool packageSelected, int storeKind, int storeOwner, int hero,
                                             bool packageHasItem, bool storeHasRoom) {
    Controls c;
    // An owner of -1 means that any hero may wear the item. An item owned by hero 3 is wearable
    // for hero 3 and not for hero 5.
    const bool wearable = storeOwner == -1 || storeOwner == hero;
    if (packageSelected && storeKind != -1 && wearable) {
        c.load = Action::Load;
        c.loadFrame = "pb_btn_load.png";
    } else {
        c.load = Action::Toast;
        c.loadFrame = "loadEquip_dis.png";
        // Tells the two failures apart: something is selected but belongs to another hero, or
        // there is no complete selection yet.
        c.loadToast = packageSelected && storeKind != -1 ? "equip_layer_alert_not_owner"
                                                         : "equip_layer_alert_select_equip";
    }
    // Unloading does not look at who may wear the selected store item; it needs something to take
    // off and a free place in the store.
    if (packageHasItem && storeHasRoom) {
        c.unload = Action::Unload;
        c.unloadFrame = "pb_btn_unload.png";
    } else {
        c.unload = Action::Toast;
        c.unloadFrame = "pb_btn_unload_dis.png";
        // Past the first test the position does hold an item, so the store must be full. The text
        // then depends on the selected store item: wearable, or nothing selected, reports the full
        // store; an item of another hero reports the owner.
        c.unloadToast = !packageHasItem ? "equip_layer_alert_select_equip"
                        : wearable      ? "equip_layer_alert_store_full"
                                        : "equip_layer_alert_not_owner";
    }
    return c;
}

// Maps a package position to the equipment type that fits it. Several positions share the
// adornment type, so two different positions can give the same result; proBtnPressed relies on
// that. Position 0 and unlisted values count as the weapon.
int EquipLayer::convertHeroProTagToType(int position) {
    switch (position) {
    case 1:
        return kEquipHorse;
    case 2:
        return kEquipArmor;
    case 3:
    case 4:
    case 5:
        return kEquipAdorn;
    default:
        return kEquipWeapon;
    }
}

int EquipLayer::getProOwner(int kind) {
    return GameData::shareData()->getProOwnerByTag(kind);
}

engine::Node* EquipLayer::genInfoNode(int slot, bool) {
    ProModel model;
    model.loadData(slot);
    // An empty slot gives an empty node instead of null, because showProInfo measures and adds the
    // result without a check.
    if (model.ptype == -1) return engine::Node::create();
    return GameTool::generalProInfoNode(model, false, engine::Size(190, 140));
}

// ---- build ----

engine::Scene* EquipLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (EquipLayer* layer = create()) scene->addChild(layer);
    return scene;
}

EquipLayer* EquipLayer::create() {
    return engine::createAndInit<EquipLayer>();
}

EquipLayer::~EquipLayer() {
    // The child nodes are still alive at this point, as the base class is destroyed after this
    // body. Clearing their delegates keeps them from calling into a layer that is already partly
    // gone.
    if (_storehouse) _storehouse->delegate = nullptr;
    if (_packageBtns)
        for (engine::Ref* obj : *_packageBtns)
            if (auto* button = dynamic_cast<ProButton*>(obj)) button->delegate = nullptr;
    ENGINE_SAFE_RELEASE(_packageBtns);
    ENGINE_SAFE_RELEASE(_spare);
    ENGINE_SAFE_RELEASE(_heroUnits);
    QXAssetsManager::unloadAssets(14);
}

bool EquipLayer::init() {
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(14);
    QXAssetsManager::loadAssets(28);
    setTitle(Config::localString("zhuangbeiku").c_str());
    showExitBtn();
    showHelpBtn();
    updateMerShow();

    initLeft();
    initMiddle();
    initRight();

    _loadBtn = pushButton("pb_btn_load.png", "pb_btn_load_dis.png");
    _loadBtn->setPosition(fractionOf(_contentNode, 0.67f, 0.46f));
    _loadBtn->addTargetWithActionForControlEvents(this, &EquipLayer::loadBtnPressed,
                                                  Control::EventType::TOUCH_UP_INSIDE);
    _contentNode->addChild(_loadBtn);
    _loadAction = [this]() { load(); };
    _unloadBtn = pushButton("pb_btn_unload.png", "pb_btn_unload_dis.png");
    _unloadBtn->setPosition(fractionOf(_contentNode, 0.67f, 0.61f));
    _unloadBtn->addTargetWithActionForControlEvents(this, &EquipLayer::unloadBtnPressed,
                                                    Control::EventType::TOUCH_UP_INSIDE);
    _contentNode->addChild(_unloadBtn);
    _unloadAction = [this]() { unload(); };
    // Needs both buttons and all three columns. It replaces the two actions set above with the
    // ones that the starting selections allow.
    updateControlBtn();
    return true;
}

void EquipLayer::initLeft() {
    GameData* data = GameData::shareData();
    engine::Array* owned = CommonUtiles::arrayWithKeyValue(data->herosData(), "unlock", "1");
    std::vector<int> heroes;
    // Collects the heroes with isselect "1", then those with "2"; the loop below appends the
    // remaining unlocked ones. With heroes 1, 2, 3 and 4 unlocked, 3 marked "1" and 1 marked "2",
    // the list reads 3, 1, 2, 4.
    for (const char* select : {"1", "2"})
        for (engine::Ref* obj : *CommonUtiles::arrayWithKeyValue(owned, "isselect", select))
            heroes.push_back(intOf(dynamic_cast<engine::Dictionary*>(obj), "tag"));
    for (engine::Ref* obj : *owned) {
        const int hero = intOf(dynamic_cast<engine::Dictionary*>(obj), "tag");
        // The search keeps a hero who was added by the selection pass from appearing twice.
        if (std::find(heroes.begin(), heroes.end(), hero) == heroes.end()) heroes.push_back(hero);
    }

    _leftBg = FrameSprite::create("equip_bg0.png");
    _leftBg->setPosition(fractionOf(_contentNode, 0.18f, 0.42f));
    _contentNode->addChild(_leftBg);
    engine::Sprite* frame = FrameSprite::create("equip_mask0.png");
    frame->setPosition(_leftBg->getPosition());
    _contentNode->addChild(frame);
    engine::Label* title = columnLabel(Config::localString("equip_layer_label_hero"));
    title->setPosition(fractionOf(frame, 0.5f, 0.956f));
    frame->addChild(title);

    // This widget is never added to the screen; it only supplies the size for the layout, with the
    // widget's preferred size as the fallback.
    EquipHeadUnit* measure = EquipHeadUnit::create(1);
    const engine::Size unit = measure ? measure->getContentSize() : engine::Size(290, 92);
    engine::Array* unlocked = data->getUnlockHeros();
    const int n = unlocked ? static_cast<int>(unlocked->count()) : 0;
    // Adds a gap of 15 between units but none after the last; the max keeps an empty list at 0
    // instead of -15. Three units of 92 need 276 + 30 = 306.
    const float height = n * unit.height + std::max(0, n - 1) * 15.0f;
    _heroList = engine::extension::ScrollView::create(engine::Size(289, 370));
    _heroList->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    _heroList->setPosition(29, 96);
    _heroList->setContentSize(engine::Size(unit.width, height));
    // Aligns the top of the content with the top of the 370 high view. A height of 520 gives an
    // offset of -150, so the list opens at its first hero and not at its last.
    _heroList->setContentOffset(engine::Vec2(0, 370 - height));
    _leftBg->addChild(_heroList);
    _heroUnits = CommonUtiles::newArray();
    // The count comes from one query and the tags from another, so the loop stops at the shorter
    // of the two.
    for (int i = 0; i < n && i < static_cast<int>(heroes.size()); ++i) {
        EquipHeadUnit* widget = EquipHeadUnit::create(heroes[static_cast<std::size_t>(i)]);
        if (!widget) continue;
        // y grows upwards, so the first hero gets the highest place. With three units of 92 and a
        // height of 306 the positions are 214, 107 and 0.
        widget->setPosition(0, height - unit.height - i * (unit.height + 15));
        widget->setTargetWithAction(this, &EquipLayer::tabelControlBtnPressed);
        _heroList->addChild(widget);
        _heroUnits->addObject(widget);
        // The first widget that could be created becomes the selected hero; initMiddle depends on
        // this choice.
        if (!_selectedHero) {
            _selectedHero = widget;
            widget->showActive(true);
        }
    }

    _nameLabel = columnLabel("");
    _nameLabel->setPosition(fractionOf(frame, 0.5f, 0.06f));
    frame->addChild(_nameLabel);
    updateLeftNameLabel();
}

int EquipLayer::selectedHero() const {
    return _selectedHero ? _selectedHero->getHeroTag() : -1;
}

void EquipLayer::updateLeftNameLabel() {
    const Json::Value& name =
        Config::jsonForKey("ui_config/HeroUIInfo.json",
                           CommonUtiles::formatString("%d", selectedHero()).c_str(), "name", nullptr);
    // With no hero selected the key looked up is "-1"; a result that is not a string leaves the
    // label blank.
    _nameLabel->setString(name.isString() ? Config::localString(name.asString()) : "");
}

void EquipLayer::initMiddle() {
    engine::Sprite* bg = FrameSprite::create("equip_bg1.png");
    bg->setPosition(fractionOf(_contentNode, 0.502f, 0.42f));
    _contentNode->addChild(bg);
    _middleFrame = FrameSprite::create("equip_mask1.png");
    _middleFrame->setPosition(bg->getPosition());
    _contentNode->addChild(_middleFrame);
    engine::Label* title = columnLabel(Config::localString("equip_layer_label_equip"));
    title->setPosition(fractionOf(_middleFrame, 0.5f, 0.958f));
    _middleFrame->addChild(title);

    // The index is the package position and must agree with convertHeroProTagToType: 1 is the
    // horse, 2 the armour, 3 and 4 are adornments. The coordinates below follow the same order.
    static const char* const keys[kPackagePositions] = {"weapon", "horse", "armor", "adorn", "adorn"};
    static const engine::Vec2 places[kPackagePositions] = {
        {86.7f, 427}, {205.9f, 427}, {146.3f, 338.6f}, {205.9f, 250.2f}, {86.7f, 250.2f}};
    _packageBtns = CommonUtiles::newArray();
    for (int i = 0; i < kPackagePositions; ++i) {
        ProButton* button = btnForKey(keys[i]);
        if (!button) continue;
        button->delegate = this;
        button->setPosition(places[i]);
        button->setHeroProTag(i);
        bg->addChild(button);
        _packageBtns->addObject(button);
    }
    _weaponBtn = getPackageButton(0);
    _selectedProBtn = _weaponBtn;
    if (_selectedProBtn) _selectedProBtn->showActiveBg(true);
    // The buttons get their slots first, because the info panel reads the slot from the selected
    // button.
    updateMiddle();
    updateMiddleProInfo();
}

ProButton* EquipLayer::btnForKey(const std::string& key) {
    // A key that is none of the three named here gets the horse frame.
    const std::string frame = key == "adorn"    ? "equip_adorn.png"
                              : key == "armor"  ? "equip_armor.png"
                              : key == "weapon" ? "equip_weapon.png"
                                                : "equip_horse.png";
    // Created with -1, the button starts without an item; updateMiddle gives it a slot later.
    ProButton* button = ProButton::createWithType(-1);
    if (!button) return nullptr;
    button->setForceDefaultBg(true);
    if (engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(frame))
        button->setBackgroundSpriteForState(background, Control::State::NORMAL);
    return button;
}

ProButton* EquipLayer::getPackageButton(int position) const {
    return _packageBtns ? dynamic_cast<ProButton*>(_packageBtns->getObjectAtIndex(position)) : nullptr;
}

void EquipLayer::updateMiddle() {
    GameData* data = GameData::shareData();
    const int hero = selectedHero();
    for (int i = 0; i < kPackagePositions; ++i) {
        ProButton* button = getPackageButton(i);
        if (!button) continue;
        // A position without a row passes -1, the same value changePro uses when a position is
        // left empty.
        button->updateWithSlotId(intOf(data->getProDataInHeroProByTag(hero, i), "tag"));
        button->setHeroTag(hero);
    }
}

void EquipLayer::initRight() {
    _rightBg = FrameSprite::create("equip_bg1.png");
    _rightBg->setPosition(fractionOf(_contentNode, 0.83f, 0.42f));
    _contentNode->addChild(_rightBg);
    _rightFrame = FrameSprite::create("equip_mask1.png");
    _rightFrame->setPosition(_rightBg->getPosition());
    _contentNode->addChild(_rightFrame);
    _storeTitle = columnLabel(Config::localString("equip_layer_label_weapon"));
    _storeTitle->setPosition(fractionOf(_rightFrame, 0.5f, 0.958f));
    _rightFrame->addChild(_storeTitle);

    _spare = CommonUtiles::newArray();
    _storehouse = Storehouse::createWithWideNum(2, engine::Size(224, 295), engine::Size(224, 88), -1);
    if (_storehouse) {
        _storehouse->delegate = this;
        _storehouse->setRowSpacing(120);
        _storehouse->redisplay();
        _storehouse->setPosition(38, 174);
        _rightBg->addChild(_storehouse);
    }
    // The weapon title set above is only a start; this call derives both the title and the listed
    // type from the selected package button.
    updateRight();
    updateRightProInfo();
}

int EquipLayer::getTypeWithHeroProBtn() const {
    return _selectedProBtn ? convertHeroProTagToType(_selectedProBtn->getHeroProTag()) : kEquipWeapon;
}

std::string EquipLayer::getTitleWithHeroProBtn() const {
    switch (_selectedProBtn ? getTypeWithHeroProBtn() : kEquipWeapon) {
    case kEquipAdorn:
        return Config::localString("equip_layer_label_adorn");
    case kEquipArmor:
        return Config::localString("equip_layer_label_armor");
    case kEquipHorse:
        return Config::localString("equip_layer_label_horse");
    default:
        return Config::localString("equip_layer_label_weapon");
    }
}

void EquipLayer::updateRight() {
    if (_storehouse) {
        _storehouse->showType(getTypeWithHeroProBtn());
        _storehouse->redisplay();
    }
    _storeTitle->setString(getTitleWithHeroProBtn());
}

// Serves the middle and the right column alike. The panel is passed as a reference to the pointer,
// so the first call creates it and stores it in the caller's member, and later calls only change
// its contents.
void EquipLayer::showProInfo(engine::extension::ScrollView*& panel, engine::Node* frame, int slot) {
    if (!panel) {
        panel = engine::extension::ScrollView::create(engine::Size(220, 135));
        panel->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        panel->setContentSize(engine::Size(220, 135));
        panel->setAnchorPoint(engine::Vec2(0, 1));
        panel->ignoreAnchorPointForPosition(false);
        panel->setPosition(38, 153);
        frame->addChild(panel);
    }
    panel->getContainer()->removeAllChildren();
    panel->setContentOffset(engine::Vec2::ZERO);
    engine::Node* info = genInfoNode(slot, false);
    const engine::Size size = info->getContentSize();
    // The content is at least as high as the 135 high view. An info node of 100 by 200 gives a
    // height of 200, an x of (220 - 100) / 2 = 60 and a final offset of 135 - 200 = -65, which
    // brings its top into view. A node wider than 220 starts at x 0.
    const float height = std::max(135.0f, size.height);
    panel->setContentSize(engine::Size(220, height));
    info->setPosition(std::max(0.0f, (220 - size.width) / 2), 0);
    panel->addChild(info);
    panel->setContentOffset(engine::Vec2(0, 135 - height));
}

void EquipLayer::updateMiddleProInfo() {
    showProInfo(_middleInfo, _middleFrame, _selectedProBtn ? _selectedProBtn->getSlotId() : -1);
}

void EquipLayer::updateRightProInfo() {
    engine::Dictionary* row = _storehouse ? _storehouse->getSelectProData() : nullptr;
    showProInfo(_rightInfo, _rightFrame, intOf(row, "tag"));
}

// ---- load and unload ----

void EquipLayer::setButtonFrame(ControlButton* button, const std::string& frame) {
    // If the frame is not found, the button keeps the background it has.
    if (engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(frame))
        button->setBackgroundSpriteForState(background, Control::State::NORMAL);
}

void EquipLayer::updateControlBtn() {
    engine::Dictionary* row = _storehouse ? _storehouse->getSelectProData() : nullptr;
    const int kind = intOf(row, "ptype");
    // No owner is looked up when there is no kind. The -1 then reads as wearable, but controlsFor
    // still refuses to load, as it tests the kind as well.
    const int owner = kind == -1 ? -1 : getProOwner(kind);
    const bool packageHasItem = _selectedProBtn && _selectedProBtn->ptype != -1;
    const bool room = _storehouse && _storehouse->getEmptyTag() != -1;
    const Controls c =
        controlsFor(_selectedProBtn != nullptr, kind, owner, selectedHero(), packageHasItem, room);

    setButtonFrame(_loadBtn, c.loadFrame);
    // A button that cannot act is not blocked: pressing it shows a toast with the reason. The key
    // is copied into the callback because c is gone by the time of the press.
    if (c.load == Action::Load)
        _loadAction = [this]() { load(); };
    else
        _loadAction = [key = c.loadToast]() { toast(key); };
    setButtonFrame(_unloadBtn, c.unloadFrame);
    // The greyed look comes from the frame alone; the button has to stay enabled for its toast to
    // appear.
    _unloadBtn->setEnabled(true);
    if (c.unload == Action::Unload)
        _unloadAction = [this]() { unload(); };
    else
        _unloadAction = [key = c.unloadToast]() { toast(key); };
}

void EquipLayer::load() {
    changePro();
    updateControlBtn();
}

void EquipLayer::unload() {
    // Tests for a free place again at the moment of the call, since the action was chosen earlier,
    // in updateControlBtn.
    if (!_storehouse || _storehouse->getEmptyTag() == -1) return;
    changePro();
    updateControlBtn();
}

// Exchanges the item worn at the selected position with the selected store item. With no store
// item selected, nothing comes in and the worn item moves to a free place, which is a plain
// unload. If a wearable item is selected, the unload button swaps the two just as the load button
// does.
void EquipLayer::changePro() {
    if (!_selectedProBtn || !_storehouse) return;
    GameData* data = GameData::shareData();
    const int position = _selectedProBtn->getHeroProTag();
    const int hero = selectedHero();
    const int equipped = data->getProSlotInHeroPackageByTag(hero, position);

    int index = _storehouse->getSelectedIndex();
    engine::Dictionary* row = _storehouse->getBtnDataByTag(index);
    int incoming = -1;
    bool refuse = false;
    if (row) {
        incoming = intOf(row, "tag");
        const int kind = intOf(row, "ptype");
        const int owner = kind == -1 ? -1 : getProOwner(kind);
        // An item of another hero must stay in the store. With owner 2 and hero 5 the exchange is
        // refused, and the worn item goes to a free index instead of the selected one.
        refuse = kind != -1 && owner != -1 && owner != hero;
    }
    engine::Dictionary* equippedRow = data->getProDataBySlotTag(equipped);

    // The worn item takes the selected index (and its store place), or the first free index when
    // nothing is selected or the selected item may not be worn by this hero.
    if (index == -1 || refuse) index = _storehouse->getEmptyTag();
    // Without a target index the method leaves before anything is written, so the worn item is not
    // lost.
    if (index == -1) return;
    // The incoming tag was read above because this call puts the worn item's row at that index.
    _storehouse->setDataWithTag(index, equippedRow, true);
    _storehouse->updateBtnShow(index);
    if (refuse)
        incoming = -1;
    else
        _storehouse->runShineAction(index);

    // After a refusal, or with nothing selected, incoming is -1 and the position is recorded as
    // empty.
    data->refProSlotToHeroPackage(incoming, hero, position);
    _selectedProBtn->updateWithSlotId(incoming);
    _selectedProBtn->runShineAction();
    // Tested only after the button has received its new slot, so the particles appear for an item
    // put on and not for one taken off.
    if (_selectedProBtn->ptype != -1) _selectedProBtn->showLoadParticle();
    // Loads the hero again, because the four stats on his widget were read before the exchange.
    if (_selectedHero) _selectedHero->updateWithType(hero);
    updateMiddleProInfo();
    updateRightProInfo();
    Config::playEquipSound(convertHeroProTagToType(position));
}

void EquipLayer::loadBtnPressed(engine::Ref*, Control::EventType) {
    if (_loadAction) _loadAction();
    Config::playBtnSound();
}

void EquipLayer::unloadBtnPressed(engine::Ref*, Control::EventType) {
    if (_unloadAction) _unloadAction();
    Config::playBtnSound();
}

// ---- selections ----

void EquipLayer::selectPackageButton(ProButton* button) {
    // Switching off comes before switching on, so passing the button that is already selected
    // leaves it highlighted.
    if (_selectedProBtn) _selectedProBtn->showActiveBg(false);
    _selectedProBtn = button;
    if (button) button->showActiveBg(true);
}

void EquipLayer::proBtnPressed(ProButton* button) {
    // A second press on the selected position acts as the unload button, toast included; on an
    // empty position it does nothing.
    if (button == _selectedProBtn) {
        if (button->ptype != -1 && _unloadAction) _unloadAction();
        return;
    }
    // Compares equipment types, not positions. Going from position 3 to 4 stays with adornments
    // and keeps the store selection; going from 0 to 1 changes the type and drops it.
    const bool typeChanges = !_selectedProBtn || convertHeroProTagToType(_selectedProBtn->getHeroProTag()) !=
                                                     convertHeroProTagToType(button->getHeroProTag());
    if (typeChanges && _storehouse) {
        // The selection is cleared while the storehouse still lists the old type; updateRight
        // changes the list further down.
        _storehouse->showActiveBg(false, _storehouse->getSelectedIndex());
        updateRightProInfo();
    }
    selectPackageButton(button);
    // Has to follow selectPackageButton, since the type to list is taken from the newly selected
    // button.
    if (typeChanges) updateRight();
    updateMiddleProInfo();
    updateControlBtn();
}

void EquipLayer::storehousePressed(Storehouse* storehouse, ProButton* button) {
    const int index = button->getTag();
    // Pressing the same index twice in a row, 3 and then 3 again, acts as the load button if that
    // index holds an item. A press on another index only moves the selection.
    if (index == _lastPressedIndex && storehouse->getBtnDataByTag(index) && _loadAction) _loadAction();
    _lastPressedIndex = index;
    updateControlBtn();
    updateRightProInfo();
}

void EquipLayer::tabelControlBtnPressed(engine::Ref* sender) {
    Config::playBtnSound();
    auto* widget = dynamic_cast<EquipHeadUnit*>(sender);
    if (!widget) return;
    // Pressing the hero already selected leaves the package and store selections untouched.
    if (widget == _selectedHero) {
        widget->showActive(true);
        return;
    }
    if (_selectedHero) _selectedHero->showActive(false);
    _selectedHero = widget;
    widget->showActive(true);
    updateLeftNameLabel();
    updateMiddle();
    // Must be read before the selection jumps back to the weapon, or the answer would be true
    // whenever a weapon button exists. It saves rebuilding the store list when weapons are listed
    // already.
    const bool wasWeapon = getTypeWithHeroProBtn() == kEquipWeapon;
    selectPackageButton(_weaponBtn);
    updateMiddleProInfo();
    if (!wasWeapon) updateRight();
    updateControlBtn();
}

// ---- help ----

void EquipLayer::help() {
    auto* overlay = engine::createAndInit<InterfaceHelpLayer>();
    if (!overlay) return;
    // Added to the layer before the pictures are placed, because the conversion into its own
    // coordinates at the end depends on its parents.
    addChild(overlay, 10000);
    QXAssetsManager::loadAssets(23);
    const bool zh = QXAssetsManager::getCurrentLanguage() == kLanguageZh;
    auto worldOf = [](engine::Node* node, const engine::Vec2& point) {
        return node->convertToWorldSpace(point);
    };
    // A node's position is given in its parent's coordinates, so the parent does the conversion;
    // worldOf takes a point inside the node itself.
    auto placeOf = [](engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    };
    const struct {
        const char* frame;
        engine::Vec2 at, anchorZh, anchorOther;
    } pictures[] = {
        {"equip_help0.png", worldOf(_leftBg, {75, 420}), {0.284f, 0.795f}, {0.28f, 0.79f}},
        {"equip_help1.png", placeOf(_weaponBtn), {0.545f, 0.77f}, {0.54f, 0.78f}},
        {"equip_help2.png", placeOf(_unloadBtn), {0.5f, 0.277f}, {0.5f, 0.28f}},
        {"equip_help3.png", placeOf(_loadBtn), {0.5f, 0.688f}, {0.5f, 0.69f}},
        {"equip_help4.png", worldOf(_rightBg, {81, 425}), {0.16f, 0.724f}, {0.16f, 0.74f}},
    };
    for (const auto& p : pictures) {
        engine::Sprite* picture = FrameSprite::create(p.frame);
        picture->setScale(Config::ratio());
        // The anchor is the spot of the picture that lands on the target, and it differs by
        // language. With (0.5, 0.277), a picture of 200 by 100 puts its point (100, 27.7) on the
        // unload button.
        picture->setAnchorPoint(zh ? p.anchorZh : p.anchorOther);
        picture->setPosition(overlay->convertToNodeSpace(p.at));
        overlay->addChild(picture, 10000);
    }
}
