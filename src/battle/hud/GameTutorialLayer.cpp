// GameTutorialLayer: steps, dialogue box, finger, blocker, five-element table and the freeze
// of the battle.
#include "battle/hud/GameTutorialLayer.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleTower.h"
#include "battle/GameLayer.h"
#include "battle/hud/HeroUIInfo.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/TutorialManager.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"

namespace {
// Lets updateTutorial() find and stop the unblock timer of an earlier line.
constexpr int kTapUnblockTag = 0x7e7;
constexpr int kPortraitGroup = 27;
constexpr int kDialogGroup = 20;
const engine::Color3B kTextColour(83, 40, 15);
constexpr float kPortraitScale = 1.5f;

// A known frame gives its sprite, an unknown one a placeholder of the given size, and an empty
// name a plain sprite. Callers use the result without a null test.
engine::Sprite* frameSprite(const std::string& frame, const engine::Size& placeholder) {
    engine::Sprite* s = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (s) return s;
    return frame.empty() ? engine::Sprite::create() : engine::Sprite::createPlaceholder(frame, placeholder);
}
} // namespace

GameTutorialLayer* GameTutorialLayer::createWithBattleLv(int battleLv) {
    return engine::finishCreateWith(
        new GameTutorialLayer(), [battleLv](GameTutorialLayer* t) { return t->initWithBattleLv(battleLv); });
}

bool GameTutorialLayer::init() {
    if (!Layer::init()) return false;
    _dialogRoot = nullptr;
    _tapLabel = nullptr;
    _battleLv = 0;
    _lineIndex = 0;
    QXAssetsManager::loadAssets(kPortraitGroup);
    return true;
}

bool GameTutorialLayer::initWithBattleLv(int battleLv) {
    // init() resets the level and the line index, so it has to run before the level is stored.
    if (!init()) return false;
    _tapsBlocked = false;
    _battleLv = battleLv;
    _step = firstStepOfBattle(battleLv);
    // Reads _battleLv to choose the lines, so the level must already be set.
    initData();
    return true;
}

// The file is keyed by the level as text: battle 2 reads the entry "2". An entry that is not an
// array becomes an empty one, so getText() then returns "" and getRoleTag() the narrator.
void GameTutorialLayer::initData() {
    const std::string level = std::to_string(_battleLv);
    const Json::Value& lines = Config::jsonForKey(kLinesFile, level.c_str(), nullptr);
    _lines = lines.isArray() ? lines : Json::Value(Json::arrayValue);
    QXAssetsManager::loadAssets(kDialogGroup);
}

// The level is the index into the table, so battle 2 starts at step 15. It must agree with
// stepAfter(), whose stopping points are the steps just before the next battle's start.
int GameTutorialLayer::firstStepOfBattle(int battleLv) {
    static const int first[] = {0, 8, 15, 21, 30};
    return battleLv >= 0 && battleLv < 5 ? first[battleLv] : 0;
}

// A battle's last step returns itself, so advancing from 14 stays at 14 and does not run into
// battle 2's step 15. Battle 4, which starts at 30, has no such stop and keeps counting.
int GameTutorialLayer::stepAfter(int step) {
    return step == 7 || step == 14 || step == 20 || step == 29 ? step : step + 1;
}

// ---- dialogue ------------------------------------------------------------------------------------

std::string GameTutorialLayer::getText() const {
    // _lineIndex grows with every dialogue shown and has no upper limit, so it is checked before
    // each use.
    if (_lineIndex < 0 || _lineIndex >= static_cast<int>(_lines.size())) return "";
    const Json::Value& text = _lines[_lineIndex]["text"];
    return text.isString() ? text.asString() : "";
}

int GameTutorialLayer::getRoleTag() const {
    if (_lineIndex < 0 || _lineIndex >= static_cast<int>(_lines.size())) return kNarrator;
    const Json::Value& tag = _lines[_lineIndex]["roletag"];
    // The speaker may be stored as a number or as text: 3 and "3" both give 3. Text that is not a
    // number gives 0, not the narrator.
    if (tag.isIntegral()) return tag.asInt();
    if (tag.isString()) return std::atoi(tag.asCString());
    return kNarrator;
}

void GameTutorialLayer::updateTutorial(bool left) {
    clear();
    _tapsBlocked = true;
    // clear() removes children but not this layer's own actions, so the old timer must be stopped
    // here. Otherwise, with lines shown at 0 s and 0.5 s, taps would be allowed at 0.7 s instead
    // of 1.2 s.
    stopActionByTag(kTapUnblockTag);
    auto* unblock = engine::Sequence::create(engine::DelayTime::create(kTapBlockSeconds),
                                             engine::CallFunc::create([this] { _tapsBlocked = false; }));
    unblock->setTag(kTapUnblockTag);
    runAction(unblock);
    // The text and speaker are read before the call, which moves _lineIndex on; afterwards
    // getText() already refers to the following line.
    showDialogAtLeft(getText(), getRoleTag(), left);
}

// Builds the box from the outside in: clipping node, transparent holder, scaled container, then
// the background with its arrow, labels and portrait. It does not remove an earlier box, so a
// direct caller must call clear() first; updateTutorial() does that itself.
void GameTutorialLayer::showDialogAtLeft(const std::string& text, int roleTag, bool left) {
    const float ratio = Config::ratio();
    const engine::Size layer = getContentSize();
    _dialogRoot = engine::ClippingNode::create(engine::Node::create());
    // An inverted clipping node draws what lies outside its stencil. The stencil here is an empty
    // node, so the whole box is visible.
    _dialogRoot->setInverted(true);
    addChild(_dialogRoot);
    engine::LayerColor* holder = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    _dialogRoot->addChild(holder);
    engine::Node* container = engine::Node::create();
    container->setScale(ratio);
    holder->addChild(container);

    engine::Sprite* bg = frameSprite("tutorial_dialog_bg.png", engine::Size(420, 170));
    const engine::Size box = bg->getContentSize();
    engine::Sprite* arrow = frameSprite("tutorial_dialog_arror.png", engine::Size(30, 30));
    arrow->setPosition(left ? 386.0f : 328.0f, 27.0f);
    bg->addChild(arrow);

    _tapLabel =
        engine::Label::createWithSystemFont(Config::localString("tap screen to continue"), "Helvetica", 20);
    _tapLabel->setColor(kTextColour);
    _tapLabel->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f))));
    // Already blinking but hidden until setAsStuckWithCallback() lets a tap anywhere continue.
    _tapLabel->setVisible(false);
    _tapLabel->setPosition(box.width / 2, 27);
    bg->addChild(_tapLabel);

    engine::Sprite* portrait = frameSprite(HeroUIInfo::value(roleTag, "image"), engine::Size(160, 200));
    portrait->setFlippedX(left);
    portrait->setScale(kPortraitScale);
    bg->addChild(portrait);
    // The portrait is centred on the box's side edge, so half of its drawn width covers the box. A
    // portrait 160 wide covers 160 * 0.5 * 1.5 = 120, which leaves 300 of a box 420 wide for the
    // text.
    const float portraitHalf = portrait->getTextureRect().size.width * 0.5f * kPortraitScale;

    const std::string name = Config::localString(HeroUIInfo::value(roleTag, "name"));
    engine::Label* line = engine::Label::createWithSystemFont(
        CommonUtiles::formatString("%s\xEF\xBC\x9A%s", name.c_str(), text.c_str()), "Helvetica", 20,
        engine::Size(box.width - portraitHalf, 120));
    line->setAnchorPoint(engine::Vec2(0, 1));
    line->setColor(kTextColour);
    bg->addChild(line);

    // The container spans the box plus the portrait's outer half, and is as tall as the scaled
    // portrait: a 420 box with a 160 x 200 portrait gives 540 x 300.
    const engine::Size size(box.width + portrait->getContentSize().width * 0.5f * kPortraitScale,
                            portrait->getContentSize().height * kPortraitScale);
    container->setContentSize(size);
    container->addChild(bg);
    engine::Vec2 to;
    // On the right, the box fills the container's left end and the portrait sits on the box's
    // right edge. The container is anchored at its bottom right corner and slides in from beyond
    // the layer's right edge. The other branch mirrors this.
    if (!left) {
        portrait->setPosition(box.width, box.height / 2);
        bg->setAnchorPoint(engine::Vec2(0, 0.5f));
        bg->setPosition(0, size.height / 2);
        line->setPosition(18, 150);
        container->setAnchorPoint(engine::Vec2(1, 0));
        container->setPosition(layer.width + size.width, 0);
        to = engine::Vec2(layer.width, 0);
    } else {
        portrait->setPosition(0, box.height / 2);
        bg->setAnchorPoint(engine::Vec2(1, 0.5f));
        bg->setPosition(size.width, size.height / 2);
        // The text starts beside the portrait's inner half, overlapping it by 15: with a half of
        // 120 it begins at 105.
        line->setPosition(portraitHalf - kPortraitScale * 10, 150);
        container->setAnchorPoint(engine::Vec2(0, 0));
        container->setPosition(-size.width, 0);
        to = engine::Vec2::ZERO;
    }
    container->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(0.2f, to), 0.7f));
    // Moves on only after the box is built, so each call uses up one line.
    prepareNextDialog();
}

// ---- focus ---------------------------------------------------------------------------------------

void GameTutorialLayer::showStencilWithFocusPt(const engine::Vec2& worldPoint, engine::Node*, bool show) {
    if (!show) return;
    // The listener looks up the stored callback when touched, not when the finger is made, so
    // setCallback() may be called before or after the finger is shown.
    engine::ui::Widget* finger = TutorialManager::touchFingerNode(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // Both tests count: clear() resets just the flag and leaves the old function stored,
            // while setCallback() may store an empty function with the flag still set.
            if (!_callbackSet || !_callback) return;
            // A step run by the callback may set the next step's callback: the running one is
            // a copy, so that it outlives its replacement.
            const Callback run = _callback;
            run(sender, type);
        });
    if (!finger) return;
    // The finger becomes a child of this layer, so the world point is converted to the layer's own
    // space.
    finger->setPosition(convertToNodeSpace(worldPoint));
    addChild(finger);
}

void GameTutorialLayer::showAtFocusPt(const engine::Vec2& worldPoint, bool show) {
    showStencilWithFocusPt(worldPoint, nullptr, show);
}

// An empty callback does not lower the flag; clear() does that. Call this after updateTutorial(),
// which clears the overlay.
void GameTutorialLayer::setCallback(const Callback& callback) {
    _callback = callback;
    if (callback) _callbackSet = true;
}

// Keeps its own copy of the callback, separate from the one in setCallback(). Touches that come
// while taps are blocked are dropped, not delayed. The callback receives every touch event type,
// so it must pick out the end of a tap itself. Call it after updateTutorial(), which would remove
// the blocker.
void GameTutorialLayer::setAsStuckWithCallback(const Callback& callback) {
    engine::ui::Widget* blocker = engine::ui::Widget::create();
    blocker->setContentSize(getContentSize());
    blocker->setAnchorPoint(engine::Vec2::ZERO);
    blocker->setPosition(engine::Vec2::ZERO);
    blocker->setTouchEnabled(true);
    blocker->addTouchEventListener(
        [this, callback](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (callback && !_tapsBlocked) callback(sender, type);
        });
    addChild(blocker);
    if (_tapLabel) _tapLabel->setVisible(true);
}

// The box and the tap label are children held by plain pointers, so these are nulled as the
// children go. The line index, the tap block with its timer, and the stored function are kept.
void GameTutorialLayer::clear() {
    removeAllChildren();
    _dialogRoot = nullptr;
    _tapLabel = nullptr;
    _callbackSet = false;
}

void GameTutorialLayer::showWuxingAlert() {
    const engine::Size size = getContentSize();
    engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180));
    // The negative order puts the cover behind the dialogue box and the finger. The rows are its
    // children and disappear with it in clear().
    addChild(dark, -1);
    static const struct {
        const char* icon;
        // Passed to getTowerWxDescription() for the text beside the icon, so each pair must stay
        // together. The loop below counts to five and has to match the number of rows.
        int tower;
    } rows[] = {{"hud_tower_jin.png", 1},
                {"hud_tower_mu.png", 6},
                {"hud_tower_shui.png", 2},
                {"hud_tower_huo.png", 4},
                {"hud_tower_tu.png", 3}};
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* icon = frameSprite(rows[i].icon, engine::Size(48, 48));
        engine::Label* text = engine::Label::createWithSystemFont(
            GameTool::getTowerWxDescription(rows[i].tower), "Helvetica", 22);
        engine::Node* row = engine::Node::create();
        row->setScale(Config::ratio());
        const engine::Size iconSize = icon->getContentSize();
        // The row is exactly as wide as icon and text together, so the text, anchored at the row's
        // right end, begins where the icon stops.
        row->setContentSize(engine::Size(iconSize.width + text->getContentSize().width, iconSize.height));
        icon->setAnchorPoint(engine::Vec2(0, 0.5f));
        icon->setPosition(0, iconSize.height / 2);
        text->setAnchorPoint(engine::Vec2(1, 0.5f));
        text->setPosition(row->getContentSize().width, iconSize.height / 2);
        row->addChild(icon);
        row->addChild(text);
        row->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The rows go down from 0.8 to 0.4 of the height in steps of 0.1.
        row->setPosition(size.width * 0.2f, size.height * (0.8f - 0.1f * static_cast<float>(i)));
        dark->addChild(row);
    }
}

// ---- the battle ----------------------------------------------------------------------------------

void GameTutorialLayer::pauseGame() {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle) return;
    battle->setTouchActive(false);
    _inTutorial = true;
    activeTowers(false);
    // Found already paused, the state to return to is the one from before that pause.
    _savedState =
        battle->getGameState() == kGameStatePaused ? battle->getPreviousGameState() : battle->getGameState();
    // The state is saved before this call, so that resumeGame() returns to what the battle was
    // doing before this pause.
    battle->pauseGame();
}

// Expects an earlier pauseGame(): _savedState starts at 0, and that value would otherwise be put
// into the battle.
void GameTutorialLayer::resumeGame() {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle) return;
    battle->setTouchActive(false);
    battle->resumeGame();
    _inTutorial = false;
    activeTowers(true);
    // Set after battle->resumeGame(), so the saved state has the last word.
    battle->setGameState(_savedState);
}

void GameTutorialLayer::activeTowers(bool active) {
    GameLayer* battle = GameLayer::currentLayer();
    if (!battle || !battle->getTowers()) return;
    // Entries that are not a BattleTower are skipped.
    for (engine::Ref* r : *battle->getTowers())
        if (auto* tower = dynamic_cast<BattleTower*>(r)) tower->setActive(active);
}
