// SmithLayer: the frame, the tabs and modes, the enhance and sell slots with their info panels,
// their confirmations and writes, the enhance show and the help pictures.
#include "screens/heroes/SmithLayer.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/ProModel.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "foundation/ui/StuckView.h"
#include "input/EventDispatcher.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Scene.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "ui/ExtScrollView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// A null row and a missing key both give the fallback, so a row without "storetag" reads as place
// -1, the value storedRowOf turns away.
int intOf(engine::Dictionary* row, const char* key, int fallback = -1) {
    return row && row->objectForKey(key) ? row->valueForKey(key)->intValue() : fallback;
}

// The audio hook is optional: with none installed the screen runs silent.
void playEffect(const char* name) {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1, 0, 1);
}

// A frame name the cache does not know leaves the sprite with the picture it had, so a mode switch
// cannot blank the background.
void setFrame(engine::Sprite* sprite, const std::string& frame) {
    if (sprite && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        sprite->setSpriteFrame(frame);
}

// Puts the stats of an item panel into an info view: lower than the view, they stand at its top
// and the view does not scroll; taller, the view shows their top.
void placeInfo(engine::extension::ScrollView* view, float width, engine::Node* stats, engine::Node* next,
               float nextX) {
    // 140 is the height of both info views. Stats 100 high get y 40 in a content of 140, so their
    // top edge is at 140. Stats 200 high make the content 200 and the offset -60, which brings the
    // part from 60 to 200 into view. The second panel, when there is one, is lifted by the same
    // amount as the first, so the two stay level.
    const float height = stats->getContentSize().height;
    view->setContentSize(engine::Size(width, std::max(140.0f, height)));
    if (height < 140) {
        stats->setPosition(0, 140 - height);
        if (next) next->setPosition(nextX, 140 - height);
        view->setContentOffset(engine::Vec2::ZERO);
    } else {
        view->setContentOffset(engine::Vec2(0, 140 - height));
    }
}
} // namespace

// ---- build ----

engine::Scene* SmithLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    // A layer that fails to build leaves an empty scene; the caller still gets a scene object.
    if (SmithLayer* layer = create()) scene->addChild(layer);
    return scene;
}

SmithLayer* SmithLayer::create() {
    return engine::createAndInit<SmithLayer>();
}

// The grid and the compose slots point back at this layer as their delegate without owning it. The
// pointers are cleared here, before the base destructor runs, so a grid or slot that something
// else still retains cannot call into a destroyed layer.
SmithLayer::~SmithLayer() {
    if (_storehouse) _storehouse->delegate = nullptr;
    if (_composeSlots)
        for (engine::Ref* obj : *_composeSlots)
            if (auto* slot = dynamic_cast<ProButton*>(obj)) slot->delegate = nullptr;
    ENGINE_SAFE_RELEASE_NULL(_composeSlots);
}

// The order matters. Assets are loaded before sprites and buttons ask for their frames, the mode
// nodes, the load buttons and the grid exist before updateShow, and updateShow comes last because
// it touches all of them.
bool SmithLayer::init() {
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(10);
    QXAssetsManager::loadAssets(12);
    setTitle(Config::localString("lianwufang").c_str());
    showHelpBtn();
    showExitBtn();
    updateMerShow();

    _composeSlots = CommonUtiles::newArray();
    _bg = FrameSprite::create("smith_enhanceBg.png");
    _bg->setPosition(480, 270);
    _contentNode->addChild(_bg);

    initComposeNode();
    initEnhanceNode();
    initSellNode();
    initLoadButtons();

    // Without the grid the screen cannot work: the mode switch and storedRowOf use it unchecked,
    // so a failed creation fails the whole init.
    _storehouse = Storehouse::createWithWideNum(4, engine::Size(355, 388), engine::Size(355, 88), -1);
    if (!_storehouse) return false;
    _storehouse->setPosition(548, 45);
    _storehouse->delegate = this;
    _bg->addChild(_storehouse);

    initTabs();
    // Fills the enhance slot from the grid's selection, if it has one, and sets the mode that the
    // tab disabled in initTabs stands for.
    updateShow(kSmithShowEnhance);

    // The story waits for the end of the scene transition, and is then added through an action
    // instead of directly inside the callback. It goes to the layer's parent, above the layer
    // itself, so nothing plays if the layer has no parent by then.
    setOnEnterTransitionDidFinishCallback([this]() {
        if (!StoryDialogManager::getInstance()->needToPlayOfTutorial(2)) return;
        runAction(engine::CallFunc::create([this]() {
            StoryDialog* story = StoryDialog::createWithId(StoryDialogManager::getIdOfTutorial(2));
            if (story && getParent()) getParent()->addChild(story, 10000);
        }));
    });
    // Leaving while a show runs: input comes back and the busy guard goes, whatever was cut off.
    setOnExitCallback([this]() {
        // The stroke sequence is what normally ends the show, and it may never reach its finish
        // step once the layer is off the stage. The flag makes sure input is turned back on here
        // only when this layer had turned it off.
        if (_enhanceShowRunning) {
            _enhanceShowRunning = false;
            getEventDispatcher()->setEnabled(true);
        }
        if (_composeShowRunning) {
            _composeShowRunning = false;
            StuckView::getInstance()->unload();
        }
    });
    return true;
}

engine::ui::Button* SmithLayer::actionButton(const std::string& title,
                                             void (SmithLayer::*action)(engine::Ref*)) {
    auto* button =
        engine::ui::Button::create("pb_btn_0.png", "pb_btn_0_s.png", "", engine::ui::TextureResType::PLIST);
    button->setTitleFontName(Config::fontName());
    button->setTitleFontSize(26);
    button->setTitleText(title);
    // The sound answers the press and the action waits for the release, so a touch that is
    // cancelled makes the sound but runs nothing.
    button->addTouchEventListener([this, action](engine::Ref* sender, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type == TouchType::ENDED) (this->*action)(sender);
    });
    return button;
}

// The left slot holds the chosen item and the right one previews its kind. Both lie at z-order 1,
// above the info view that infoView later adds at 0.
void SmithLayer::initEnhanceNode() {
    _enhanceNode = engine::Node::create();
    _bg->addChild(_enhanceNode);
    _enhanceSlot = ProButton::create();
    _enhancePreview = ProButton::create();
    if (!_enhanceSlot || !_enhancePreview) return;
    _enhanceSlot->showBg(false);
    _enhanceSlot->setPosition(128, 372);
    _enhanceNode->addChild(_enhanceSlot, 1);
    _enhancePreview->showBg(false);
    _enhancePreview->setPosition(397, 372);
    _enhanceNode->addChild(_enhancePreview, 1);

    _enhanceBtn = actionButton(Config::localString("smith_enhance"), &SmithLayer::enhance);
    _enhanceBtn->setPosition(engine::Vec2(262, 67));
    _enhanceNode->addChild(_enhanceBtn);

    _costLabel =
        engine::Label::createWithSystemFont(Config::localString("smith_mer_cost"), Config::fontName(), 26);
    _costLabel->setColor(engine::Color3B(255, 233, 198));
    _costLabel->setPosition(262, 122);
    // Hidden until updateEnhanceInfo has an item whose cost it can show.
    _costLabel->setVisible(false);
    _enhanceNode->addChild(_costLabel);

    // The help pointers are second names for nodes the tree already holds; help() reads their
    // positions and nothing here owns them.
    _helpEnhanceSlot = _enhanceSlot;
    _helpEnhancePreview = _enhancePreview;
    _helpCostLabel = _costLabel;
}

// Same layout as the enhance node but with one slot in the middle, since a sale has no result to
// preview.
void SmithLayer::initSellNode() {
    _sellNode = engine::Node::create();
    _bg->addChild(_sellNode);
    _sellSlot = ProButton::create();
    if (_sellSlot) {
        _sellSlot->showBg(false);
        _sellSlot->setPosition(262, 372);
        _sellNode->addChild(_sellSlot, 1);
    }
    _sellBtn = actionButton(Config::localString("smith_sell"), &SmithLayer::sell);
    _sellBtn->setPosition(engine::Vec2(262, 67));
    _sellNode->addChild(_sellBtn);

    _gainLabel =
        engine::Label::createWithSystemFont(Config::localString("smith_mer_get"), Config::fontName(), 26);
    _gainLabel->setColor(engine::Color3B(129, 255, 0));
    _gainLabel->setPosition(262, 122);
    _gainLabel->setVisible(false);
    _sellNode->addChild(_gainLabel);
}

// Both buttons share one handler, which tells them apart by the sender. updateShow reveals them
// for compose only, because the other two slots follow the grid's selection by themselves.
void SmithLayer::initLoadButtons() {
    auto make = [this](const char* frame, const char* disabled, const engine::Vec2& at) {
        auto* button = engine::ui::Button::create(frame, "", disabled, engine::ui::TextureResType::PLIST);
        // No pressed frame is given above, so the press is shown by the button's own press
        // animation.
        button->setPressedActionEnabled(true);
        button->setPosition(at);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) loadBtnPressed(sender);
        });
        _bg->addChild(button);
        return button;
    };
    _loadBtn = make("pb_btn_load.png", "pb_btn_load_dis.png", engine::Vec2(503, 403));
    _unloadBtn = make("pb_btn_unload.png", "pb_btn_unload_dis.png", engine::Vec2(503, 73));
    _helpLoadBtn = _loadBtn;
    _helpUnloadBtn = _unloadBtn;
}

// The normal and selected pictures are fully transparent, so a tab's frame shows only through its
// disabled picture. Disabling a tab is therefore what marks it as the current one, and it also
// keeps it from being pressed again.
void SmithLayer::initTabs() {
    auto make = [this](const char* frame, int tag, const engine::Vec2& at, const char* key, bool boxed,
                       const engine::Vec2& labelAt) {
        engine::Sprite* normal = FrameSprite::create(frame);
        engine::Sprite* selected = FrameSprite::create(frame);
        normal->setOpacity(0);
        selected->setOpacity(0);
        engine::MenuItemSprite* tab =
            engine::MenuItemSprite::create(normal, selected, FrameSprite::create(frame),
                                           [this](engine::Ref* sender) { showTypeBtnPressed(sender); });
        // The tag is the mode itself; showTypeBtnPressed hands it straight to updateShow.
        tab->setTag(tag);
        tab->setPosition(at);
        // A boxed label wraps at a width of 100 and grows in height, while the others stay on one
        // line.
        engine::Label* label =
            boxed ? engine::Label::createWithSystemFont(Config::localString(key), Config::fontName(), 26,
                                                        engine::Size(100, 0), engine::TextHAlignment::CENTER)
                  : engine::Label::createWithSystemFont(Config::localString(key), Config::fontName(), 26);
        label->setColor(Config::fontColor2());
        label->setPosition(labelAt);
        tab->addChild(label);
        return tab;
    };
    _composeTab = make("smith_showBtn0_s.png", kSmithShowCompose, engine::Vec2(61, 484), "smith_compose",
                       true, engine::Vec2(64, 53));
    _enhanceTab = make("smith_showBtn1_s.png", kSmithShowEnhance, engine::Vec2(174, 497), "smith_enhance",
                       false, engine::Vec2(64, 28));
    _sellTab = make("smith_showBtn1_s.png", kSmithShowSell, engine::Vec2(287, 497), "smith_sell", false,
                    engine::Vec2(64, 28));
    // Must match the mode init passes to updateShow, because updateShow does not touch the tabs.
    _enhanceTab->setEnabled(false);
    auto* menu = engine::Menu::create(_composeTab, _enhanceTab, _sellTab);
    menu->setPosition(engine::Vec2::ZERO);
    _bg->addChild(menu);
}

engine::MenuItemSprite* SmithLayer::getTab(int mode) const {
    switch (mode) {
    case kSmithShowCompose:
        return _composeTab;
    case kSmithShowEnhance:
        return _enhanceTab;
    case kSmithShowSell:
        return _sellTab;
    default:
        return nullptr;
    }
}

// ---- modes ----

void SmithLayer::showTypeBtnPressed(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!tab) return;
    Config::playBtnSound();
    // Takes the highlight off the grid's selected cell before the new mode sets up its slots.
    _storehouse->showActiveBg(false, _storehouse->getSelectedIndex());
    // Exactly the pressed tab ends up disabled, which draws its frame and frees the tab that was
    // current before.
    for (engine::MenuItemSprite* t : {_composeTab, _enhanceTab, _sellTab})
        t->setEnabled(t != tab);
    // help() has no pictures for the sell mode, so its button goes away there.
    if (_helpBtn) _helpBtn->setVisible(tab->getTag() != kSmithShowSell);
    updateShow(tab->getTag());
}

// Each known mode shows its own node and background and clears what the other modes had loaded.
// Enhance and sell take the grid's selection at once; compose starts with both single slots empty
// and is filled through the load button. Leaving for enhance or sell puts the compose slots back
// into the grid, so no item stays held in a hidden slot.
void SmithLayer::updateShow(int mode) {
    switch (mode) {
    case kSmithShowEnhance:
        _enhanceNode->setVisible(true);
        _composeNode->setVisible(false);
        _sellNode->setVisible(false);
        setFrame(_bg, "smith_enhanceBg.png");
        _loadBtn->setVisible(false);
        _unloadBtn->setVisible(false);
        enhanceLoad(true);
        sellLoad(false);
        unloadAllComposePros();
        break;
    case kSmithShowCompose:
        _composeNode->setVisible(true);
        _enhanceNode->setVisible(false);
        _sellNode->setVisible(false);
        setFrame(_bg, "smith_composeBg.png");
        _loadBtn->setVisible(true);
        _unloadBtn->setVisible(true);
        sellLoad(false);
        enhanceLoad(false);
        updateComposeBtns();
        break;
    case kSmithShowSell:
        _sellNode->setVisible(true);
        _composeNode->setVisible(false);
        _enhanceNode->setVisible(false);
        setFrame(_bg, "smith_sell_bg.png");
        _loadBtn->setVisible(false);
        _unloadBtn->setVisible(false);
        enhanceLoad(false);
        sellLoad(true);
        unloadAllComposePros();
        break;
    default:
        break;
    }
    // Written after the slots are set up. A value outside the three modes changes nothing on
    // screen but is still stored, and storehousePressed then ignores grid presses.
    _mode = mode;
}

// In enhance and sell a press on the grid replaces the slot's item right away. In compose it only
// refreshes the buttons, because moving the item takes a separate press on the load button.
void SmithLayer::storehousePressed(Storehouse*, ProButton*) {
    switch (_mode) {
    case kSmithShowEnhance:
        enhanceLoad(true);
        break;
    case kSmithShowCompose:
        updateComposeBtns();
        break;
    case kSmithShowSell:
        sellLoad(true);
        break;
    default:
        break;
    }
}

void SmithLayer::loadBtnPressed(engine::Ref* sender) {
    // Any sender other than the load button counts as unload.
    const bool load = sender == _loadBtn;
    if (_mode == kSmithShowEnhance)
        enhanceLoad(load);
    else
        composeLoad(load);
}

engine::extension::ScrollView* SmithLayer::infoView(engine::Node* owner, int tag, const engine::Vec2& at,
                                                    const engine::Size& view, const engine::Size& content) {
    // The view is found again by its tag on later calls, so position, view size and first content
    // size count only when it is made; placeInfo resizes the content for each item.
    auto* scroll = dynamic_cast<engine::extension::ScrollView*>(owner->getChildByTag(tag));
    if (!scroll) {
        scroll = engine::extension::ScrollView::create(view);
        scroll->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        scroll->setClippingToBounds(true);
        scroll->setPosition(at);
        scroll->setContentSize(content);
        owner->addChild(scroll, 0, tag);
    }
    // The panels sit in the scroll view's container, so that is what gets emptied. This happens
    // even when the caller then finds no item, which is how old stats disappear.
    scroll->getContainer()->removeAllChildren();
    return scroll;
}

// The callback keeps its own copy of the function, since the answer comes long after this call has
// returned. An empty function makes the box a plain message: enhance() uses that when the honour
// is too low, and either button then does nothing further.
void SmithLayer::confirm(const std::string& text, const std::function<void()>& confirmed) {
    CusAlertBox* box = CusAlertBox::create(Config::localString("alert_title").c_str(), text.c_str(),
                                           Config::localString("alert_sure").c_str(),
                                           Config::localString("alert_cancel").c_str(), nullptr);
    if (!box) return;
    box->setCallback([confirmed](CusAlertBox*, int index, const std::string) {
        if (index == 0 && confirmed) confirmed();
    });
    box->setScale(Config::ratio());
    box->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(box, 10000);
}

// ---- enhance ----

void SmithLayer::loadSlot(ProButton* slot, bool load) {
    if (!slot) return;
    // The slot is emptied before anything else, so a load with no row selected ends with an empty
    // slot instead of the previous item.
    slot->setStorePro(-1);
    if (!load) {
        slot->setTag(-1);
    } else if (engine::Dictionary* row = _storehouse ? _storehouse->getSelectProData() : nullptr) {
        // Two different numbers are kept: "storetag" is the item's place in the saved store and
        // fills the slot, while the node tag remembers the index in the grid. storedRowOf goes
        // from that index back to the row.
        slot->setStorePro(intOf(row, "storetag"));
        slot->setTag(_storehouse->getSelectedIndex());
    }
}

// Guards the writes against a grid row that no longer agrees with the save. For a row with
// "storetag" 7 and "tag" 31, the store must still report 31 at place 7; any other answer, a
// missing row or a missing place gives null, and both confirmed actions then stop before changing
// anything.
engine::Dictionary* SmithLayer::storedRowOf(ProButton* slot) const {
    engine::Dictionary* row = _storehouse->getBtnDataByTag(slot->getTag());
    const int place = intOf(row, "storetag");
    if (!row || place == -1 || GameData::shareData()->getProSlotInStoreByTag(place) != intOf(row, "tag")) {
        engine::log(engine::LogLevel::Warning, "smith", "the item of the slot is no longer in the store");
        return nullptr;
    }
    return row;
}

void SmithLayer::enhanceLoad(bool load) {
    if (!_enhanceSlot) return;
    // The slot comes first, because the info panel and the button are both worked out from what it
    // holds.
    loadSlot(_enhanceSlot, load);
    updateEnhanceInfo();
    updateEnhanceBtn();
}

void SmithLayer::updateEnhanceRightPro() {
    // Only the kind is copied. An empty slot passes on its -1, so the preview is reset together
    // with it.
    if (_enhancePreview && _enhanceSlot) _enhancePreview->updateWithType(_enhanceSlot->ptype);
}

void SmithLayer::updateEnhanceInfo() {
    engine::extension::ScrollView* view = infoView(_enhanceNode, kEnhanceInfoTag, engine::Vec2(45, 172),
                                                   engine::Size(440, 140), engine::Size(430, 140));
    updateEnhanceRightPro();
    if (!_enhanceSlot || _enhanceSlot->ptype == -1) {
        _costLabel->setVisible(false);
        return;
    }
    // The model is built afresh from the slot's id on each call, so calling this again after an
    // enhance shows the new level.
    ProModel model(_enhanceSlot->getSlotId());
    engine::Node* stats = GameTool::generalProInfoNode(model, false, engine::Size(190, 140));
    view->addChild(stats);
    _costLabel->setVisible(true);
    // The fraction of the cost is cut off, 120.8 becoming 120. enhance() makes the same cast, so
    // the label, the question and the charge agree.
    _costLabel->setString(CommonUtiles::fillTemplate(Config::localString("smith_enhance_mer_cost"),
                                                     {std::to_string(static_cast<int>(model.upCost()))}));
    // Raises the level on this local model only, to draw the stats of the next level; the save is
    // untouched. If maxLv were 10, an item at 9 would get a second panel for 10, while one at 10
    // would reach 11 and get none.
    model.plv += 1;
    engine::Node* next = nullptr;
    if (ProModel::maxLv >= model.plv) {
        next = GameTool::generalProInfoNode(model, false, engine::Size(190, 140));
        next->setPosition(205, 0);
        view->addChild(next);
    }
    placeInfo(view, 430, stats, next, 200);
}

// Three states: no item and highest level both disable the button and grey its title, with
// different texts, and a lower level enables it in white.
void SmithLayer::updateEnhanceBtn() {
    if (!_enhanceBtn) return;
    if (!_enhanceSlot || _enhanceSlot->ptype == -1) {
        _enhanceBtn->setTitleColor(engine::Color3B::GRAY);
        _enhanceBtn->setTitleText(Config::localString("enhance"));
        _enhanceBtn->setEnabled(false);
        return;
    }
    ProModel model(_enhanceSlot->getSlotId());
    // The same limit as in updateEnhanceInfo: the button is enabled exactly when a next-level
    // panel is shown.
    const bool below = model.plv < ProModel::maxLv;
    _enhanceBtn->setEnabled(below);
    _enhanceBtn->setTitleText(Config::localString(below ? "enhance" : "max lv"));
    _enhanceBtn->setTitleColor(below ? engine::Color3B::WHITE : engine::Color3B::GRAY);
}

void SmithLayer::enhance(engine::Ref*) {
    if (!_enhanceSlot || _enhanceSlot->ptype == -1) return;
    ProModel model(_enhanceSlot->getSlotId());
    // Cost and level are fixed now and travel with the question, so the player pays the amount
    // that was displayed even if the slot is refreshed meanwhile.
    const int cost = static_cast<int>(model.upCost());
    const int level = model.plv;
    // The balance is compared with the cost that is shown and charged (the whole honour).
    if (GameData::shareData()->getMer() >= cost)
        confirm(CommonUtiles::fillTemplate(Config::localString("smith_layer_alert_confirm_enhance_pro"),
                                           {std::to_string(cost)}),
                [this, cost, level]() { enhanceConfirmed(cost, level); });
    else
        confirm(Config::localString("smith_layer_alert_no_enough_honor"), nullptr);
}

void SmithLayer::enhanceConfirmed(int cost, int level) {
    GameData* data = GameData::shareData();
    // The grid row, its store place holding that very item, and the balance are settled before
    // anything is written.
    engine::Dictionary* row = storedRowOf(_enhanceSlot);
    // The balance is tested a second time because it was last read when the box opened and may
    // have dropped since.
    if (!row || data->getMer() < cost) return;
    const int place = intOf(row, "storetag");
    // The new level comes from the one the player agreed to: a level of 4 is saved as the text
    // "5".
    const std::string next = CommonUtiles::formatString("%d", level + 1);
    data->updateProDataInProStore(place, "plv", next);
    data->costMer(cost);
    // The grid keeps its own row for the item, so the new level is set there too; otherwise grid
    // and save would disagree.
    row->setObject(engine::String::create(next), "plv");
    updateMerShow();
    // The save is already complete at this point. The show only delays the refresh of the slot's
    // panel and button, so cutting it short loses nothing.
    showEnhanceEffect();
}

// Input stops before the first stroke, so the item cannot be swapped or enhanced again while its
// old stats are still shown. The flag is what lets the exit callback undo this.
void SmithLayer::showEnhanceEffect() {
    getEventDispatcher()->setEnabled(false);
    _enhanceShowRunning = true;
    engine::Sprite* strokes = FrameSprite::create("smith_enhance_effect0.png");
    const engine::Size size = _bg->getContentSize();
    strokes->setPosition(size.width / 2, size.height / 2 + 20);
    _bg->addChild(strokes);
    // One stroke is the hammer sound with one run of the animation; repeating the pair three times
    // keeps sound and picture together.
    auto* stroke = engine::Sequence::create(
        engine::CallFunc::create([]() { playEffect("iron"); }),
        engine::Animate::create(FrameAnimationHelper::animation("smith_enhance_effect", 4, 0.15f)));
    // The finish step must stand before RemoveSelf: removing the sprite stops its actions, and a
    // step placed after it would not run, leaving input off.
    strokes->runAction(engine::Sequence::create(engine::Repeat::create(stroke, 3),
                                                engine::CallFunc::create([this]() { finishEnhanceEffect(); }),
                                                engine::RemoveSelf::create()));
}

void SmithLayer::finishEnhanceEffect() {
    // The flag is cleared along with turning input on, so the exit callback does not do it a
    // second time.
    _enhanceShowRunning = false;
    getEventDispatcher()->setEnabled(true);
    // Panel and button are rebuilt from the saved item: new stats, the next cost, and a disabled
    // button if this was the last level.
    updateEnhanceInfo();
    updateEnhanceBtn();
    playEffect("proUpGrade");
    // The burst is decoration; when the particle cannot be had, the enhance is finished all the
    // same.
    if (engine::ParticleSystemQuad* particle =
            QXParticleManager::getInstance()->getParticleNode("particle/equipment-upgrade.plist")) {
        particle->setAutoRemoveOnFinish(true);
        particle->setScale(2);
        // The particle and the slot have the same parent, so the slot's position can be used
        // without conversion.
        particle->setPosition(_enhanceSlot->getPosition());
        _enhanceNode->addChild(particle, 1);
    }
}

// ---- sell ----

void SmithLayer::sellLoad(bool load) {
    // Does nothing without a slot. Otherwise the slot is set first, since updateSell reads the
    // item from it.
    if (!_sellSlot) return;
    loadSlot(_sellSlot, load);
    updateSell();
}

void SmithLayer::updateSell() {
    // Fetching the view also empties it, so the stats of a sold or unloaded item are gone before
    // the early return below.
    engine::extension::ScrollView* view = infoView(_sellNode, kSellInfoTag, engine::Vec2(160, 160),
                                                   engine::Size(240, 140), engine::Size(240, 140));
    if (!_sellSlot || _sellSlot->ptype == -1) {
        _gainLabel->setVisible(false);
        _sellBtn->setEnabled(false);
        return;
    }
    _sellBtn->setEnabled(true);
    _gainLabel->setVisible(true);
    ProModel model(_sellSlot->getSlotId());
    engine::Node* stats = GameTool::generalProInfoNode(model, true, engine::Size(190, 140));
    view->addChild(stats);
    // There is no second panel here, so null and 0 stand in for its node and position.
    placeInfo(view, 220, stats, nullptr, 0);
    _gainLabel->setString(CommonUtiles::fillTemplate(Config::localString("smith_sell_mer_get"),
                                                     {std::to_string(model.sellGet())}));
}

void SmithLayer::sell(engine::Ref*) {
    if (!_sellSlot || _sellSlot->ptype == -1) return;
    const ProModel model(_sellSlot->getSlotId());
    // The amount is worked out once and handed on, so what the question names is what gets paid.
    const int gain = model.sellGet();
    confirm(CommonUtiles::fillTemplate(Config::localString("smith_layer_alert_confirm_sell_pro"),
                                       {std::to_string(gain)}),
            [this, gain]() { sellConfirmed(gain); });
}

void SmithLayer::sellConfirmed(int gain) {
    GameData* data = GameData::shareData();
    // Checked before any honour is given: if the item has left its place, nothing is paid and
    // nothing is removed.
    if (!storedRowOf(_sellSlot)) return;
    playEffect("sell");
    data->earnMer(gain);
    // Clears the item's cell in the grid. It has to come before sellLoad(false), which resets the
    // slot's tag to -1 and with it the index needed here.
    _storehouse->setDataWithTag(_sellSlot->getTag(), nullptr, true);
    updateMerShow();
    // Leaves the slot empty and the sell button disabled until another item is pressed in the
    // grid.
    sellLoad(false);
}

// ---- help ----

void SmithLayer::help() {
    // Sell has no help pictures, so the call ends before any assets are loaded.
    if (_mode != kSmithShowEnhance && _mode != kSmithShowCompose) return;
    QXAssetsManager::loadAssets(22);
    _storehouse->redisplay();
    auto* overlay = engine::createAndInit<InterfaceHelpLayer>();
    if (!overlay) return;
    const bool zh = QXAssetsManager::getCurrentLanguage() == kLanguageZh;
    // A node's position is relative to its parent, so the parent converts it to world space. The
    // targets sit under different parents, and this gives them one common system.
    auto placeOf = [](engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    };
    // The anchor is the point of the picture that lands on the target: {0.5, 0.63} puts the spot
    // halfway across and 63% up on the slot. There are two because the Chinese pictures and those
    // for other languages need different anchors.
    struct Picture {
        std::string frame;
        engine::Vec2 at, anchorZh, anchorOther;
    };
    std::vector<Picture> pictures;
    if (_mode == kSmithShowEnhance)
        pictures = {
            {"smith_enhance_help0.png", placeOf(_helpEnhanceSlot), {0.5f, 0.63f}, {0.53f, 0.67f}},
            {"smith_enhance_help1.png", placeOf(_helpEnhancePreview), {0.5f, 0.644f}, {0.52f, 0.67f}},
            {"smith_enhance_help2.png",
             _bg->convertToWorldSpace(engine::Vec2(595, 390)),
             {0.139f, 0.299f},
             {0.14f, 0.3f}},
            {"smith_enhance_help3.png", placeOf(_helpCostLabel), {0.472f, 0.224f}, {0.48f, 0.2f}},
        };
    else
        pictures = {
            {"smith_compose_help0.png", placeOf(_helpComposeSlot), {0.532f, 0.306f}, {0.53f, 0.33f}},
            {"smith_compose_help2.png", placeOf(_helpLoadBtn), {0.305f, 0.331f}, {0.28f, 0.3f}},
            {"smith_compose_help3.png", placeOf(_helpUnloadBtn), {0.145f, 0.5f}, {0.15f, 0.45f}},
        };
    for (const Picture& p : pictures) {
        engine::Sprite* picture = FrameSprite::create(p.frame);
        picture->setScale(Config::ratio());
        picture->setAnchorPoint(zh ? p.anchorZh : p.anchorOther);
        // Goes from world space to the overlay's own space, since the pictures become its
        // children.
        picture->setPosition(overlay->convertToNodeSpace(p.at));
        overlay->addChild(picture);
    }
    addChild(overlay, 10000);
}
