// MenuList: plate construction, the unfold and fold steps, item presses and the light sweep.
#include "screens/campaign/MenuList.h"

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/QXAssetsManager.h"
#include "platform/vnSDKDelegate.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {

// Builds three plates nested in one another, start holding about and about holding more, so moving
// the start plate carries the rest. Touch is handled apart from the plates, by one menu on the
// start plate whose transparent items have fixed places. moveShow and moveHide run timed actions
// that end in moveShowCallBack and moveHideCallBack; these report through notify, and _step
// decides when the menu may take presses. The light sweep runs on its own timer from init on and
// keeps restarting itself.
constexpr float kListWidth = 312.0f;
constexpr float kListHeight = 660.0f;
// These numbers are at once the index in _plates, the item tag reported on a press and the value
// _step has when that plate is made visible.
constexpr int kPlateStart = 0, kPlateAbout = 1, kPlateMore = 2;

engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
}

// A plate's caption: system font, the light text colour and a white outline of width 1.
engine::Label* caption(const char* key, float size) {
    engine::Label* label = engine::Label::createWithSystemFont(Config::localString(key), Config::fontName(), size);
    label->setColor(Config::fontColor0());
    label->enableOutline(engine::Color4B::WHITE, 1);
    return label;
}

void playMenuEffect() {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect("menu", false, 1.0f, 0.0f, 1.0f);
}

bool hasMoreGames() {
    return vnSDKDelegate::getInstance()->isSupportMoreGame();
}

} // namespace

MenuList* MenuList::create() {
    return engine::createAndInit<MenuList>();
}

MenuList::~MenuList() {
    ENGINE_SAFE_RELEASE(_plates);
    ENGINE_SAFE_RELEASE(_items);
}

bool MenuList::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Size(kListWidth, kListHeight));
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _plates = engine::Array::create();
    _plates->retain();
    _items = engine::Array::create();
    _items->retain();

    engine::Sprite* start = frameSprite("ml_startBtn.png");
    start->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    start->setName("spt_start");
    // The anchor is the top edge, so one plate height above the list's top leaves the plate's
    // lower edge at that top: a 300 high plate starts at y 960 and covers 960 down to 660.
    start->setPosition(156, kListHeight + start->getContentSize().height);
    addChild(start);
    engine::Label* startLabel = caption("menu_layer_start", 48);
    startLabel->setPosition(156, 84);
    start->addChild(startLabel);
    engine::Sprite* logo = frameSprite("pb_logo.png");
    logo->setPosition(156, 208);
    if (QXAssetsManager::getCurrentLanguage() != kLanguageZh) {
        logo->setScale(1.1f);
        logo->setPositionY(logo->getPositionY() + 10);
    }
    start->addChild(logo, 2);

    engine::Sprite* about = frameSprite("ml_about.png");
    about->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    about->setName("spt_about");
    about->setPosition(156, 160);
    // A z order below zero draws the child behind its parent, so a folded plate is tucked behind
    // the one it hangs from.
    start->addChild(about, -1);
    engine::Label* aboutLabel = caption("menu_layer_about", 35);
    aboutLabel->setPosition(158, 50);
    about->addChild(aboutLabel);

    engine::Sprite* more = frameSprite("ml_moreBtn.png");
    more->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    more->setPosition(148, 153);
    about->addChild(more, -1);
    engine::Label* moreLabel = caption("menu_layer_moregame", 35);
    moreLabel->setPosition(157, 111);
    more->addChild(moreLabel);

    _plates->addObject(start);
    _plates->addObject(about);
    _plates->addObject(more);
    // initMenuItems looks up the start plate through _plates, so the plates have to be added
    // first, in the order of the kPlate constants.
    initMenuItems();

    _startLight = frameSprite("ml_light.png");
    _startLight->setBlendFunc(engine::BlendFunc::ADDITIVE);
    _startLight->setVisible(false);
    _startLight->setOpacity(204);
    // The mask is the clip's stencil: the light shows only where the mask's alpha is above 0.9, so
    // the sweep keeps to the plate's shape.
    _startClip = engine::ClippingNode::create(frameSprite("ml_startBtn_mask.png"));
    _startClip->setAlphaThreshold(0.9f);
    _startClip->setPosition(159, 86);
    _startClip->addChild(_startLight);
    start->addChild(_startClip);

    _aboutLight = frameSprite("ml_light.png");
    _aboutLight->setBlendFunc(engine::BlendFunc::ADDITIVE);
    _aboutLight->setVisible(false);
    _aboutLight->setOpacity(178);
    _aboutClip = engine::ClippingNode::create(frameSprite("ml_btn_mask.png"));
    _aboutClip->setAlphaThreshold(0.9f);
    _aboutClip->setPosition(156, 52);
    _aboutClip->addChild(_aboutLight);
    about->addChild(_aboutClip);

    runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                       engine::CallFunc::create([this] { showShineEffect(); }), nullptr));
    return true;
}

void MenuList::initMenuItems() {
    engine::Node* start = getPlate(kPlateStart);
    const char* highlights[] = {"ml_start_s_add.png", "ml_btn_s_add.png", "ml_btn_s_add.png"};
    const engine::Vec2 places[] = {engine::Vec2(156, -250), engine::Vec2(155, -413), engine::Vec2(155, -544)};
    std::vector<engine::MenuItem*> items;
    for (int tag = 0; tag < 3; ++tag) {
        engine::Sprite* normal = frameSprite(highlights[tag]);
        // At opacity 0 the normal picture still gives the item its size for touches; what the
        // player sees is the pressed copy, as a highlight.
        normal->setOpacity(0);
        engine::Sprite* pressed = frameSprite(highlights[tag]);
        auto* item = engine::MenuItemSprite::create(normal, pressed,
                                                    [this](engine::Ref* sender) { btnPressed(sender); });
        item->setTag(tag);
        item->setPosition(places[tag]);
        _items->addObject(item);
        items.push_back(item);
    }
    if (!hasMoreGames()) items[2]->setEnabled(false);
    _menu = engine::Menu::createWithArray(items);
    _menu->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    _menu->setPosition(0, start->getContentSize().height);
    _menu->setEnabled(false);
    start->addChild(_menu, 1);
}

engine::Node* MenuList::getPlate(int index) const {
    return dynamic_cast<engine::Node*>(_plates->getObjectAtIndex(index));
}

void MenuList::notify(int kind, int value) {
    if (_callback) _callback(kind, value);
}

void MenuList::setEnable(bool enable) {
    if (_menu) _menu->setEnabled(enable);
}

// The drop and the timer run side by side. The timer fires at 0.45 seconds, before the 0.6 second
// bounce is over, so the next plate sets off while this one is still settling.
void MenuList::moveShow() {
    _step = 0;
    engine::Node* start = getPlate(kPlateStart);
    start->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(0.6f, engine::Vec2(156, kListHeight))));
    start->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.45f),
        engine::CallFuncN::create([this](engine::Node* node) { moveShowCallBack(node); }), nullptr));
    playMenuEffect();
}

// Counts its own calls in _step. With more games, moveShow's timer calls it at 0.45 s and _step
// becomes 1, starting both lower plates; about lands at 0.85 s and _step becomes 2, showing the
// more plate; that plate lands at 0.45 + 0.3 + 0.25 = 1.0 s, and with _step at the limit of 2 the
// list reports kShown and takes presses.
void MenuList::moveShowCallBack(engine::Node*) {
    const int limit = hasMoreGames() ? 2 : 1;
    if (_step >= limit) {
        notify(kShown, -1);
        setEnable(true);
        return;
    }
    ++_step;
    getPlate(_step)->setVisible(true);
    if (_step != 1) return;
    auto again = [this] { return engine::CallFuncN::create([this](engine::Node* node) { moveShowCallBack(node); }); };
    engine::Node* about = getPlate(kPlateAbout);
    about->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::MoveTo::create(0.4f, engine::Vec2(144, 20))), again(), nullptr));
    engine::Node* more = getPlate(kPlateMore);
    more->setVisible(false);
    more->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                             engine::MoveTo::create(0.25f, engine::Vec2(148, 21)), again(), nullptr));
}

void MenuList::moveHide() {
    setEnable(false);
    _step = 0;
    const engine::Vec2 folded[] = {engine::Vec2(148, 995), engine::Vec2(156, 161), engine::Vec2(148, 153)};
    for (int i = 0; i < 3; ++i)
        getPlate(i)->runAction(engine::MoveTo::create(0.2f - 0.05f * i, folded[i]));
    // The longest move is the start plate's 0.2 seconds, the others taking 0.15 and 0.1, so 0.21
    // reports just after the last one has arrived.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.21f),
        engine::CallFuncN::create([this](engine::Node* node) { moveHideCallBack(node); }), nullptr));
    playMenuEffect();
}

// The plates are touched after the report, so the callback must leave the list alive until this
// method returns.
void MenuList::moveHideCallBack(engine::Node*) {
    notify(kHidden, -1);
    getPlate(kPlateAbout)->setVisible(false);
    getPlate(kPlateMore)->setVisible(false);
}

void MenuList::btnPressed(engine::Ref* sender) {
    Config::playBtnSound();
    auto* node = dynamic_cast<engine::Node*>(sender);
    notify(kItemPressed, node ? node->getTag() : -1);
}

// Place comes first because MoveBy is relative: without it a second pass would start from x 150,
// where the first ended. A new sequence is built per call, as the two lights need one of their
// own.
engine::FiniteTimeAction* MenuList::sweep() {
    return engine::Sequence::create(engine::Place::create(engine::Vec2(-150, 0)), engine::Show::create(),
                                    engine::MoveBy::create(1.4f, engine::Vec2(300, 0)), engine::Hide::create(),
                                    nullptr);
}

void MenuList::showShineEffect() {
    _startLight->runAction(engine::Sequence::create(
        sweep(), engine::CallFunc::create([this] {
            _aboutLight->runAction(engine::Sequence::create(
                sweep(), engine::CallFunc::create([this] {
                    // The low two bits give 0 to 3, so the pause is 3 to 6 seconds: a random 14
                    // gives 14 & 3 = 2 and a wait of 5.
                    const float wait = 3.0f + static_cast<float>(CommonUtiles::myRand() & 3u);
                    runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                       engine::CallFunc::create([this] { showShineEffect(); }),
                                                       nullptr));
                }),
                nullptr));
        }),
        nullptr));
}
