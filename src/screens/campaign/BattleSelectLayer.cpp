// BattleSelectLayer: map, roads and flags, the entry animation, flag choice and info panel,
// difficulty, start, and the chapter chest with its reward.
#include "screens/campaign/BattleSelectLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Animation.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Scene.h"
#include "screens/campaign/BattleInfoNode.h"
#include "screens/campaign/BattlePopBox.h"
#include "screens/campaign/BattleSelBtn.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/ControlButton.h"
#include "ui/UIButton.h"

namespace {

using ControlEvent = engine::extension::Control::EventType;
using ControlState = engine::extension::Control::State;
using TouchType = engine::ui::Widget::TouchEventType;

// The info panel lies one step below the difficulty button, story dialogs, the reward card and the
// tutorial finger, which all use kTopZ.
constexpr int kPanelZ = 9999;
constexpr int kTopZ = 10000;

void playEffect(const char* name) {
    // Without an installed audio hook the effect is skipped silently.
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

// The placeholder stands in for a missing frame, so callers can position and add the result
// without a null check.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
}

// Like frameSprite, but an unknown frame gives an empty nine-slice. The flag buttons and the
// waving animation rely on getting an object back.
engine::Scale9Sprite* ninePatch(const std::string& frame) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Scale9Sprite::create();
}

// A missing or non-string position becomes the origin, so an incomplete map entry puts the item in
// the map image's corner instead of stopping the load.
engine::Vec2 pointAt(const Json::Value& value) {
    return value.isString() ? engine::PointFromString(value.asString()) : engine::Vec2();
}

// The chest frames "bs_box<first>.png" .. "bs_box<first + count - 1>.png".
engine::Animate* chestFrames(int first, int count, float delay) {
    // The helper takes the count before the first index: chestFrames(4, 2, 0.1f) plays bs_box4 and
    // bs_box5. The result is null when there is no animation, and callers then leave the step out.
    engine::Animation* animation = FrameAnimationHelper::animation("bs_box", count, delay, first);
    return animation ? engine::Animate::create(animation) : nullptr;
}

float screenWidth() {
    return Config::ScreenSize().width;
}
float screenHeight() {
    return Config::ScreenSize().height;
}

} // namespace

// Turns the number of battles won into what is drawn. With five battles, progress 2 gives roads 0
// and 1 with road 1 as the filling bar, won flags 0 and 1, and the fight flag on battle 2.
// Progress 0 gives no roads and only the fight flag, with newestFlag at -1. Progress 5 gives four
// plain roads, five won flags and no fight flag.
BattleSelectLayer::WayPlan BattleSelectLayer::wayPlan(int progress) {
    WayPlan plan;
    // Clamping keeps an out-of-range progress from asking for roads or flags beyond the last
    // battle.
    const int p = std::clamp(progress, 0, kBattles);
    // There is one road fewer than there are battles, as roads join neighbouring ones, so a
    // finished map stops at kBattles - 1.
    const int n = p < kBattles ? p : kBattles - 1;
    plan.roads = n;
    plan.lastRoadIsBar = p < kBattles && n > 0;
    plan.wonFlags = p == kBattles ? kBattles : n;
    plan.fightFlag = p < kBattles;
    plan.nextTag = n;
    plan.newestFlag = plan.wonFlags - 1;
    return plan;
}

// The reward flag counts only once every battle is won; before that the chest is locked whatever
// rewardTaken says.
int BattleSelectLayer::chestState(int progress, int rewardTaken) {
    if (progress < kBattles) return kChestLocked;
    return rewardTaken == 1 ? kChestOpened : kChestClaimable;
}

engine::Scene* BattleSelectLayer::scene() {
    return engine::Scene::createHolding(create());
}

BattleSelectLayer* BattleSelectLayer::create() {
    return engine::createAndInit<BattleSelectLayer>();
}

BattleSelectLayer::~BattleSelectLayer() = default;

// Builds the whole screen from the map and difficulty currently stored in GameData. Nothing here
// is refreshed later for another difficulty: openAtDifficulty creates a new scene instead. The
// unlock animation waits for onEnterTransitionDidFinish.
bool BattleSelectLayer::init() {
    if (!Layer::init()) return false;
    QXAssetsManager::loadAssets(4);
    QXAssetsManager::loadAssets(5);
    _infoNode = nullptr;
    _wavingFlag = nullptr;
    const engine::Size size = getContentSize();

    engine::Sprite* bg = engine::Sprite::create("image/ml_bg.jpg");
    if (!bg) bg = engine::Sprite::createPlaceholder("image/ml_bg.jpg", engine::Size(960, 640));
    // Tints the background down to 100/255, about 39 percent brightness, behind the map image.
    bg->setColor(engine::Color3B(100, 100, 100));
    // Width and height are scaled separately so the picture follows the screen's proportions; the
    // other items use the single Config::ratio() and keep theirs.
    bg->setScale(Config::ratio_X(), Config::ratio_y());
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);

    auto* back = engine::extension::ControlButton::create(ninePatch("smith_back.png"));
    back->setAdjustBackgroundImage(false);
    back->setScale(Config::ratio());
    back->setPosition(CommonUtiles::pointMake(0.06f, 0.94f, CommonUtiles::kPointFractionX | CommonUtiles::kPointFractionY,
                                              size));
    back->addTargetWithActionForControlEvents(this, &BattleSelectLayer::layerExit, ControlEvent::TOUCH_UP_INSIDE);
    addChild(back);

    loadBattleMap();
    showDSBtn();

    // Claims each touch that no control above the layer has taken and closes the info panel when
    // it ends, so tapping empty ground dismisses the panel. Swallowing keeps the touch from
    // reaching anything underneath.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { hideInfoNode(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Has to follow loadBattleMap, because the tutorial finger is placed on a flag that
    // loadBattleMap creates.
    if (TutorialManager::getInstance()->isTutorialEnable()) showTutorial(0);
    return true;
}

// ---- map, roads and flags --------------------------------------------------------------------

void BattleSelectLayer::loadBattleMap() {
    // Leaves _mapImage null when the configuration has no usable entry. The screen then shows only
    // the background, the back button and the difficulty button, and the methods that work on the
    // map or the chest test for that null first.
    const int map = GameData::shareData()->getSelectMapTag();
    Json::Value all;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("ui_config/battle.json");
    if (!text.empty() && Config::parse(text, all) && all.isObject())
        _mapConfig = all.get(CommonUtiles::formatString("%d", map), Json::Value());
    if (!_mapConfig.isObject() || !_mapConfig["prefix"].isString()) {
        engine::log(engine::LogLevel::Warning, "campaign",
                    CommonUtiles::formatString("battle selection: ui_config/battle.json has no entry for map %d", map));
        // Resets whatever was read, so a partly valid entry is not kept.
        _mapConfig = Json::Value();
        return;
    }
    const std::string prefix = _mapConfig["prefix"].asString();
    const std::string file = CommonUtiles::formatString("image/battle_select/%sBattle.png", prefix.c_str());
    _mapImage = engine::Sprite::create(file);
    if (!_mapImage) _mapImage = engine::Sprite::createPlaceholder(file, engine::Size(600, 540));
    _mapImage->setScale(Config::ratio());
    _mapImage->setPosition(0.67f * screenWidth(), 0.5f * screenHeight());
    addChild(_mapImage);
    // Roads and flags are added before the chest, and as children of the map image they share its
    // scale and the coordinates of the configuration.
    showWay();

    // The chest sprite and its invisible touch button use the same point; both are children of the
    // map image.
    const engine::Vec2 boxPos = pointAt(_mapConfig["box_pos"]);
    const bool flipped = _mapConfig["box_flipx"].isString() && _mapConfig["box_flipx"].asString() == "1";
    engine::Sprite* chest = frameSprite("bs_box0.png");
    // The names "box", "effect" and "btn_chest" are how getChest, the reward steps and the
    // particle effect find these nodes again, so they must stay in step with those lookups.
    chest->setName("box");
    chest->setPosition(boxPos);
    chest->setFlippedX(flipped);
    _mapImage->addChild(chest);
    // The first wiggle comes after 3 seconds. The remainder of the division by 5 is 0 to 4, so the
    // pause handed on is 3 to 7 seconds.
    chest->runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::CallFunc::create([this] {
            showBoxIdleAnimation(3.0f + static_cast<float>(CommonUtiles::myRand() % 5u));
        }),
        nullptr));

    engine::ui::Button* area = engine::ui::Button::create();
    // Without this the button would take its size from its own, absent, image and not from the
    // chest's content size set next.
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(chest->getContentSize());
    area->setName("btn_chest");
    area->setPosition(boxPos);
    area->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) chestTapped();
    });
    _mapImage->addChild(area);

    engine::Node* glow = engine::Node::create();
    glow->setName("effect");
    // Lets the opacity of this container act on its children, so the halo is switched with a
    // single setOpacity on the node.
    glow->setCascadeOpacityEnabled(true);
    // The offset depends on the flip because mirroring the sprite moves its picture but not its
    // child nodes.
    glow->setPosition(flipped ? engine::Vec2(64, 14) : engine::Vec2(42, 17));
    // A negative z order draws the glow behind the chest's own picture.
    chest->addChild(glow, -1);
    engine::Sprite* halo = frameSprite("bs_guang0.png");
    halo->setPosition(0, 3);
    glow->addChild(halo);
    for (float start : {-15.0f, 15.0f}) {
        engine::Sprite* ray = frameSprite("bs_guang1.png");
        ray->setBlendFunc(engine::BlendFunc::ONE_ONE);
        ray->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        ray->setOpacity(0);
        ray->setRotation(start);
        // Swings the ray between its start angle and the opposite one, one second each way; the
        // two rays start at -15 and 15 degrees and so move against each other.
        ray->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(1.0f, -start), engine::RotateTo::create(1.0f, start), nullptr)));
        glow->addChild(ray);
    }
    glow->setOpacity(0);

    GameData* data = GameData::shareData();
    const int progress = data->getCurDlvMaxLv();
    engine::Dictionary* row = data->getSelectMap();
    // The taken flag is looked up only on a finished map. It is stored per difficulty, for example
    // "dlv1_reward" for normal, and getBattleRewards writes it as "1". A missing row counts as not
    // taken.
    const int taken = progress == kBattles && row
                          ? row->valueForKey(CommonUtiles::formatString("dlv%d_reward", data->getCurDLv()))->intValue()
                          : 0;
    _chestState = chestState(progress, taken);
    if (_chestState == kChestOpened) {
        // Frame 5 is also where the opening animation ends, so a chest opened on an earlier visit
        // looks the same as one just opened.
        chest->setSpriteFrame("bs_box5.png");
        showBoxOpenParticle();
    } else if (_chestState == kChestClaimable) {
        glow->setOpacity(255);
    }
}

engine::Sprite* BattleSelectLayer::getChest() const {
    // Null when the map failed to load; callers must check.
    return _mapImage ? dynamic_cast<engine::Sprite*>(_mapImage->getChildByName("box")) : nullptr;
}

// Draws the plan from wayPlan and sets up _roadBar, _newestFlag and _fightFlag for the unlock
// animation. Each of the three stays null when the plan has no such item, and the animation steps
// branch on that.
void BattleSelectLayer::showWay() {
    const WayPlan plan = wayPlan(GameData::shareData()->getCurDlvMaxLv());
    const std::string prefix = _mapConfig["prefix"].asString();
    const Json::Value& roads = _mapConfig["road"];
    const Json::Value& positions = _mapConfig["position"];
    // Read once and used for both the bar and the newest flag, so the two start in matching
    // states.
    const bool due = shouldShowUnlockAnimation();
    for (int i = 0; i < plan.roads; ++i) {
        const Json::Value& road = roads.isArray() ? roads[i] : Json::Value::null;
        const std::string file = CommonUtiles::formatString("image/battle_select/%s_road%d.png", prefix.c_str(), i);
        engine::Sprite* image = engine::Sprite::create(file);
        if (!image) image = engine::Sprite::createPlaceholder(file);
        const engine::Vec2 at = pointAt(road["pos"]);
        // Only the road leading to the battle to fight next becomes a progress bar; the roads
        // before it are plain pictures.
        if (i == plan.roads - 1 && plan.lastRoadIsBar) {
            _roadBar = engine::ProgressTimer::create(image);
            _roadBar->setType(engine::ProgressTimer::Type::BAR);
            _roadBar->setPosition(at);
            // The fill direction may be given in the configuration as a number or as text.
            wayShowType(_roadBar, road["showtype"].isNumeric() ? road["showtype"].asInt()
                                                              : std::atoi(road["showtype"].asCString()));
            // An animation still to be played starts from an empty road; one already played shows
            // the road full at once.
            _roadBar->setPercentage(due ? 0 : 100);
            _mapImage->addChild(_roadBar);
        } else {
            image->setPosition(at);
            _mapImage->addChild(image);
        }
    }
    // Runs from the oldest win to the latest, so _newestFlag ends up on the last flag won.
    for (int i = 0; i < plan.wonFlags; ++i) {
        engine::extension::ControlButton* flag = controlWithBgFile(qizhiFileWithLv(i));
        // The tag is the battle index. buttonPressed stores it as the chosen level and
        // showTutorial looks for tag 0.
        flag->setTag(i);
        flag->setPosition(pointAt(positions.isArray() ? positions[i] : Json::Value::null));
        flag->setAnchorPoint(engine::Vec2(0.526f, 0.13f));
        _mapImage->addChild(flag);
        _newestFlag = flag;
    }
    if (plan.fightFlag) {
        _fightFlag = controlWithBgFile("bs_fightFlag.png");
        _fightFlag->setAnchorPoint(engine::Vec2(0.575f, -0.071f));
        // Stays hidden until finishUnlock pops it up, also when the unlock animation has been
        // played before.
        _fightFlag->setVisible(false);
        _fightFlag->setTag(plan.nextTag);
        _fightFlag->setPosition(pointAt(positions.isArray() ? positions[plan.nextTag] : Json::Value::null));
        _mapImage->addChild(_fightFlag);
    }
    // Hidden so it is not seen standing in place before showUnlockAnimation lifts it and lets it
    // fall.
    if (due && _newestFlag) _newestFlag->setVisible(false);
}

void BattleSelectLayer::wayShowType(engine::ProgressTimer* bar, int type) {
    MapSelectLayer::showWayType(bar, type);
}

std::string BattleSelectLayer::qizhiFileWithLv(int) {
    // The same picture for every battle; it is also frame 0 of the waving animation, which
    // stopQizhiAnimation returns to.
    return "bs_qizhi0.png";
}

engine::extension::ControlButton* BattleSelectLayer::controlWithBgFile(const std::string& frame) {
    engine::Scale9Sprite* bg = ninePatch(frame);
    auto* button = engine::extension::ControlButton::create(bg);
    button->setAdjustBackgroundImage(false);
    // Keeps the button at the frame's own size, since automatic adjustment to the background is
    // off.
    button->setPreferredSize(bg->getOriginalSize());
    // Both events go to buttonPressed: touch down for the sound and the pressed look, release
    // inside for the choice.
    button->addTargetWithActionForControlEvents(this, &BattleSelectLayer::buttonPressed,
                                                engine::extension::operator|(ControlEvent::TOUCH_DOWN,
                                                                             ControlEvent::TOUCH_UP_INSIDE));
    return button;
}

// ---- entry -------------------------------------------------------------------------------------

void BattleSelectLayer::onEnter() {
    Layer::onEnter();
}

// Waits until the scene transition is over, then plays the story of the last battle won, if one is
// due, before the unlock animation. Either way showUnlockAnimation brings up the fight flag, so a
// path that skipped it would leave that flag hidden.
void BattleSelectLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    GameData* data = GameData::shareData();
    QXAudioManager* audio = QXAudioManager::getInstance();
    const int progress = data->getCurDlvMaxLv();
    // Progress counts wins while battles are numbered from 0, so the latest win is progress - 1.
    // With no wins the -1 is never used, as the next condition tests progress first.
    const int story = progress > 0 ? StoryDialogManager::getIdOfBattle(data->getSelectMapTag(), progress - 1) : -1;
    if (progress > 0 && StoryDialogManager::getInstance()->needToPlay(story)) {
        audio->playBackgroundMusic(QXAudioManager::kMusicMain, true);
        if (StoryDialog* dialog = StoryDialog::createWithId(story)) {
            addChild(dialog, kTopZ);
            dialog->setCallback([this](StoryDialog*, int result) {
                // Only result 0 goes on to the world map music and the unlock animation; other
                // results are ignored.
                if (result != 0) return;
                QXAudioManager::getInstance()->playBackgroundMusic(QXAudioManager::kMusicWorldMap, true);
                showUnlockAnimation();
            });
            // The dialog's callback takes over from here. If the dialog could not be created,
            // control falls through to the plain start below.
            return;
        }
    }
    audio->playBackgroundMusic(
        TutorialManager::getInstance()->isTutorialEnable() ? QXAudioManager::kMusicMain : QXAudioManager::kMusicWorldMap,
        true);
    showUnlockAnimation();
}

// Map 3, difficulty 1 and progress 2 give "battle_3_1_2_unlock". As progress is part of the key,
// every further win has a key not yet set and its animation becomes due.
std::string BattleSelectLayer::unlockKey() const {
    GameData* data = GameData::shareData();
    return CommonUtiles::formatString("battle_%d_%d_%d_unlock", data->getSelectMapTag(), data->getCurDLv(),
                                      data->getCurDlvMaxLv());
}

bool BattleSelectLayer::shouldShowUnlockAnimation() {
    return !engine::UserDefault::getInstance()->getBoolForKey(unlockKey().c_str(), false);
}

void BattleSelectLayer::unlockAnimationPlayed() {
    engine::UserDefault::getInstance()->setBoolForKey(unlockKey().c_str(), true);
}

// Chains the entry steps: the newest flag falls, dropEffects runs on landing, fillRoad fills the
// road and finishUnlock shows the fight flag. Steps without their node are passed over, and a
// played animation goes straight to finishUnlock.
void BattleSelectLayer::showUnlockAnimation() {
    if (!_mapImage || !shouldShowUnlockAnimation()) {
        finishUnlock();
        return;
    }
    // With no wins there is neither a flag to drop nor a road bar, so fillRoad passes directly to
    // finishUnlock.
    if (!_newestFlag) {
        fillRoad();
        return;
    }
    // The resting place must be read before the flag is lifted by a screen height, as it is the
    // target of the fall.
    const engine::Vec2 place = _newestFlag->getPosition();
    _newestFlag->setPosition(place.x, place.y + screenHeight());
    _newestFlag->setVisible(true);
    _newestFlag->runAction(engine::Sequence::create(
        engine::DelayTime::create(0), engine::EaseIn::create(engine::MoveTo::create(0.3f, place), 0.7f),
        engine::CallFunc::create([this] { dropEffects(); }), engine::CallFunc::create([this] { fillRoad(); }),
        nullptr));
}

// Runs when the flag lands, and only here is the animation recorded as played. Leaving the screen
// before the landing therefore shows it again on the next visit.
void BattleSelectLayer::dropEffects() {
    playEffect("flag-drop");
    for (const char* name : {"flag-drop-1.plist", "flag-drop-2.plist"}) {
        engine::ParticleSystemQuad* particle = QXParticleManager::getInstance()->getParticleNode(name);
        if (!particle) continue;
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(_newestFlag->getPosition());
        // Added to the flag's parent, so the flag's position can be used without conversion.
        _newestFlag->getParent()->addChild(particle);
    }
    CommonUtiles::runShackEffect(_mapImage, nullptr);
    unlockAnimationPlayed();
}

// A finished map has no road bar and goes on at once; otherwise the fight flag waits for the
// one-second fill.
void BattleSelectLayer::fillRoad() {
    if (!_roadBar) {
        finishUnlock();
        return;
    }
    _roadBar->runAction(engine::Sequence::create(engine::ProgressFromTo::create(1.0f, 0, 100),
                                                 engine::CallFunc::create([this] { finishUnlock(); }), nullptr));
}

void BattleSelectLayer::finishUnlock() {
    // Also covers the path on which the fill did not run, so the road ends up full in each case.
    if (_roadBar) _roadBar->setPercentage(100);
    // A map with every battle won has no fight flag, and the entry ends here.
    if (!_fightFlag) return;
    playEffect("arms");
    // Starts from scale zero so the flag springs up to full size; the floating begins only after
    // that, because both change the scale.
    _fightFlag->setScale(0);
    _fightFlag->setVisible(true);
    _fightFlag->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.0f)),
                                                   engine::CallFunc::create([this] { runFigthFlagAnimation(); }),
                                                   nullptr));
}

void BattleSelectLayer::runFigthFlagAnimation() {
    // The resting point is taken once and the moves go to absolute positions, so the flag swings 5
    // units either side of it without drifting.
    const engine::Vec2 p = _fightFlag->getPosition();
    _fightFlag->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(p.x, p.y - 5)), engine::MoveTo::create(1.0f, engine::Vec2(p.x, p.y + 5)),
        nullptr)));
    // Runs alongside the movement as a separate action, pulsing between 0.9 and 1.1 of full size.
    _fightFlag->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.9f), engine::ScaleTo::create(1.0f, 1.1f), nullptr)));
}

// ---- choosing a battle ---------------------------------------------------------------------

void BattleSelectLayer::buttonPressed(engine::Ref* sender, ControlEvent event) {
    auto* flag = dynamic_cast<engine::extension::ControlButton*>(sender);
    if (!flag) return;
    if (event == ControlEvent::TOUCH_DOWN) {
        Config::playBtnSound();
        // Sends the waving frames to the highlighted face while the finger is down; releasing on a
        // won flag sends them back to the normal face.
        _wavingState = ControlState::HIGH_LIGHTED;
        return;
    }
    if (event != ControlEvent::TOUCH_UP_INSIDE) return;
    GameData* data = GameData::shareData();
    // The fight flag has its own floating motion and does not wave, so choosing it only stops the
    // flag that was waving.
    if (flag == _fightFlag) {
        stopQizhiAnimation();
    } else {
        _wavingState = ControlState::NORMAL;
        // Tapping the flag that already waves must not restart it. The level is compared too,
        // because _wavingFlag still points to the old flag after the fight flag was chosen; that
        // old flag then has to start again.
        if (!(flag == _wavingFlag && flag->getTag() == data->getCurLv())) {
            stopQizhiAnimation();
            _wavingFlag = flag;
            runQizhiAnimation();
        }
    }
    // While the difficulty box is open a tap does not change the chosen battle.
    if (_popUpOpen) return;
    // The new level is stored before the panel is created or refreshed. Tapping the current battle
    // again opens the panel only if it was closed.
    if (data->getCurLv() != flag->getTag()) {
        data->setCurLv(flag->getTag());
        showInfoNode();
    } else if (!_infoNode) {
        showInfoNode();
    }
}

// The first tick advances before it draws, so the frames come as 1, 2, 3, 4, 0 and repeat every
// half second.
void BattleSelectLayer::runQizhiAnimation() {
    if (!_wavingFlag) return;
    _wavingFrame = 0;
    schedule(&BattleSelectLayer::qizhiAnimation, 0.1f);
}

void BattleSelectLayer::qizhiAnimation(float) {
    if (!_wavingFlag) return;
    _wavingFrame = _wavingFrame >= 4 ? 0 : _wavingFrame + 1;
    engine::Scale9Sprite* normal = _wavingFlag->getBackgroundSpriteForState(ControlState::NORMAL);
    engine::Scale9Sprite* frame = ninePatch(CommonUtiles::formatString("bs_qizhi%d.png", _wavingFrame));
    if (normal) {
        // Each tick installs a new sprite, which would otherwise lose the scale and anchor of the
        // one on the button and make the flag jump.
        frame->setScale(normal->getScaleX(), normal->getScaleY());
        frame->setAnchorPoint(normal->getAnchorPoint());
    }
    _wavingFlag->setBackgroundSpriteForState(frame, _wavingState);
}

// Puts the still frame back and ends the timer. _wavingFlag is kept, so it names the last flag
// that waved and not necessarily one waving now.
void BattleSelectLayer::stopQizhiAnimation() {
    if (!_wavingFlag) return;
    engine::Scale9Sprite* normal = _wavingFlag->getBackgroundSpriteForState(ControlState::NORMAL);
    engine::Scale9Sprite* frame = ninePatch("bs_qizhi0.png");
    if (normal) {
        frame->setScale(normal->getScaleX(), normal->getScaleY());
        frame->setAnchorPoint(normal->getAnchorPoint());
    }
    _wavingFlag->setBackgroundSpriteForState(frame, ControlState::NORMAL);
    unschedule(&BattleSelectLayer::qizhiAnimation);
}

// ---- info panel -------------------------------------------------------------------------------

void BattleSelectLayer::showInfoNode() {
    // The panel travels between a point beyond the left edge, at -0.29 of the screen width, and
    // its place at 0.22. An open panel first slides out, is refreshed there and slides back in; a
    // new one starts at the outer point.
    const engine::Vec2 out(-0.29f * screenWidth(), 0.5f * screenHeight());
    const engine::Vec2 in(0.22f * screenWidth(), 0.5f * screenHeight());
    std::vector<engine::FiniteTimeAction*> steps;
    if (_infoNode) {
        steps.push_back(engine::EaseOut::create(engine::MoveTo::create(0.2f, out), 0.3f));
        // The contents change while the panel is off the screen, so the player does not see the
        // old battle turn into the new one.
        steps.push_back(engine::CallFunc::create([this] { infoNodeMoveOutDone(); }));
        steps.push_back(engine::DelayTime::create(0.2f));
    } else {
        _infoNode = BattleInfoNode::create();
        if (!_infoNode) return;
        _infoNode->setScale(Config::ratio());
        _infoNode->setDelegate(this);
        _infoNode->setPosition(out);
        addChild(_infoNode, kPanelZ);
    }
    steps.push_back(engine::CallFunc::create([] { playEffect("slide"); }));
    steps.push_back(engine::EaseElasticOut::create(engine::MoveTo::create(0.2f, in), 1.0f));
    // The last step uses its own copy of the pointer, because hideInfoNode may clear _infoNode.
    // The step runs as an action of the panel itself, so the panel exists whenever it is reached.
    BattleInfoNode* panel = _infoNode;
    steps.push_back(engine::CallFunc::create([panel] {
        if (TutorialManager::getInstance()->isTutorialEnable()) panel->showTutorial();
    }));
    _infoNode->runAction(engine::Sequence::create(steps));
}

void BattleSelectLayer::infoNodeMoveOutDone() {
    if (_infoNode) _infoNode->updateShow();
}

// Clears _infoNode at once, so the next choice builds a new panel while this one is still sliding
// out. The leaving panel removes itself at the end.
void BattleSelectLayer::hideInfoNode() {
    if (!_infoNode) return;
    BattleInfoNode* panel = _infoNode;
    _infoNode = nullptr;
    // Cancels a slide in progress; its remaining steps would otherwise pull the panel back in
    // against the move out.
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(0.2f, engine::Vec2(-0.29f * screenWidth(), 0.5f * screenHeight())),
                                0.3f),
        engine::RemoveSelf::create(), nullptr));
}

// ---- difficulty ---------------------------------------------------------------------------------

void BattleSelectLayer::showDSBtn() {
    // Creates the button once; it shows the difficulty that was current when the screen was built.
    if (_difficultyBtn) return;
    _difficultyBtn = BattleSelBtn::create(GameData::shareData()->getCurDLv());
    if (!_difficultyBtn) return;
    const float ratio = Config::ratio();
    _difficultyBtn->setScale(ratio * 0.7f);
    const engine::Size s = _difficultyBtn->getContentSize();
    // Uses the scaled size, so the button's right and lower edges keep a margin of 20 scaled units
    // from the screen corner.
    _difficultyBtn->setPosition(screenWidth() - s.width * _difficultyBtn->getScaleX() / 2 - 20 * ratio,
                                s.height * _difficultyBtn->getScaleY() / 2 + 20 * ratio);
    _difficultyBtn->addTargetWithActionForControlEvents(
        this, &BattleSelectLayer::showDSBox,
        engine::extension::operator|(ControlEvent::TOUCH_DOWN, ControlEvent::TOUCH_UP_INSIDE));
    addChild(_difficultyBtn, kTopZ);
}

void BattleSelectLayer::showDSBox(engine::Ref*, ControlEvent event) {
    if (event == ControlEvent::TOUCH_DOWN) {
        Config::playBtnSound();
        return;
    }
    if (event != ControlEvent::TOUCH_UP_INSIDE) return;
    playEffect("arms");
    if (_popUpOpen) return;
    // Set only when the box was really created. A flag set without a box would block battle choice
    // and start for good, as only the box's kLeft report clears it.
    if (BattlePopBox::showOn(this, this)) _popUpOpen = true;
}

// Stores the difficulty first, because the new scene reads it while building its roads, flags,
// chest and difficulty button. The open box goes away with the old scene.
void BattleSelectLayer::openAtDifficulty(int difficulty) {
    GameData::shareData()->setCurDLv(difficulty);
    CusTransitionFade::create(0.5f, [] { return BattleSelectLayer::scene(); }, engine::Color3B::BLACK,
                              kTransSceneReplace);
}

void BattleSelectLayer::battleBoxEventsCallBack(BattlePopBox* box, int event) {
    switch (event) {
        case BattlePopBox::kEasy:
        case BattlePopBox::kNormal:
        // The first three event values equal the difficulty numbers, so the event is passed on as
        // the difficulty.
        case BattlePopBox::kHard: openAtDifficulty(event); break;
        // Only starts the move out. Removal waits for kLeft, so the box stays on screen until its
        // animation has ended.
        case BattlePopBox::kExit: box->hideWithAnimation(); break;
        case BattlePopBox::kLeft:
            box->removeFromParent();
            _popUpOpen = false;
            break;
        default: break;
    }
}

// ---- start ----------------------------------------------------------------------------------------

void BattleSelectLayer::battleInfoCall(BattleInfoNode* panel, int event) {
    // Start is ignored while the difficulty box is open. Otherwise the panel slides out for 0.2
    // seconds, the screen darkens for one second and the loading scene replaces this one.
    if (event != BattleInfoNode::kStart || _popUpOpen) return;
    playEffect("battle-start");
    GameData::shareData()->setGameMode(0);
    // A caller may pass no panel; the open one is then used, and if there is none either the fade
    // starts straight away on the layer.
    if (!panel) panel = _infoNode;
    auto moveOut = engine::EaseOut::create(
        engine::MoveTo::create(0.2f, engine::Vec2(-0.29f * screenWidth(), 0.5f * screenHeight())), 0.3f);
    if (!CampaignHooks::get().createBattleLoadingScene) {
        // No loading screen to go to: the selection is stored and the screen stays.
        if (panel) panel->runAction(moveOut);
        return;
    }
    auto onward = engine::CallFunc::create([this] {
        layerFadeOut([] {
            // No fade time of its own, since layerFadeOut has already turned the screen black.
            CusTransitionFade::create(0, [] { return CampaignHooks::call(CampaignHooks::get().createBattleLoadingScene); },
                                      engine::Color3B::BLACK, kTransSceneReplace);
        });
    });
    if (panel)
        panel->runAction(engine::Sequence::create(moveOut, onward, nullptr));
    else
        runAction(onward);
}

void BattleSelectLayer::layerFadeOut(const std::function<void()>& done) {
    // As a sibling of this layer the cover does not have to compete with the children at kPanelZ
    // and kTopZ. Without a parent it goes into the layer itself.
    engine::Node* parent = getParent() ? getParent() : this;
    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    parent->addChild(cover);
    // The callback runs after the cover has become fully opaque, so the scene change behind it is
    // not seen.
    cover->runAction(engine::Sequence::create(engine::FadeTo::create(1.0f, 255), engine::CallFunc::create(done),
                                              nullptr));
}

// Registered for release inside only, so the event needs no check.
void BattleSelectLayer::layerExit(engine::Ref*, ControlEvent) {
    Config::playBtnSound();
    CusTransitionFade::create(0.5f, [] { return MapSelectLayer::scene(); }, engine::Color3B::BLACK,
                              kTransSceneReplace);
}

// ---- chest -----------------------------------------------------------------------------------------

void BattleSelectLayer::showBoxIdleAnimation(float delay) {
    engine::Sprite* chest = getChest();
    if (!chest || _chestState == kChestOpened) return;
    engine::Animation* animation = FrameAnimationHelper::animation("bs_box", 2, 0.2f, 0);
    std::vector<engine::FiniteTimeAction*> steps;
    if (animation) {
        // Two frames of 0.2 seconds, played twice, take 0.8 seconds; afterwards the chest returns
        // to the frame it had before.
        animation->setLoops(2);
        animation->setRestoreOriginalFrame(true);
        steps.push_back(engine::Animate::create(animation));
    }
    // Added even without an animation, so the self-repeating call still has a pause between
    // rounds.
    steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::CallFunc::create(
        [this] { showBoxIdleAnimation(3.0f + static_cast<float>(CommonUtiles::myRand() % 5u)); }));
    chest->runAction(engine::Sequence::create(steps));
}

// Only a claimable chest opens. A locked one answers with a sound and a message, and an opened one
// does nothing.
void BattleSelectLayer::chestTapped() {
    switch (_chestState) {
        case kChestClaimable: showRewardsAnimation(); break;
        case kChestLocked:
            playEffect("chest-locked");
            ToastView::createText(Config::localString("battle_select_alert"), 2.0f);
            break;
        default: break;
    }
}

// Opens the lid in two parts with the reward drawn in between: frames 0 to 3, then
// getBattleRewards, then frames 4 and 5 with the particles. A failed draw can thus still close the
// lid again.
void BattleSelectLayer::showRewardsAnimation() {
    engine::Sprite* chest = getChest();
    if (!chest) return;
    // Ends the idle loop, whose frames would otherwise mix with those of the opening.
    chest->stopAllActions();
    if (engine::Node* glow = chest->getChildByName("effect")) glow->setOpacity(255);
    // Taken out of the claimable state while the lid opens, so a second tap cannot start a second
    // draw; it gets the locked message.
    _chestState = kChestLocked;
    std::vector<engine::FiniteTimeAction*> steps;
    if (engine::Animate* opening = chestFrames(0, 4, 0.1f)) steps.push_back(opening);
    steps.push_back(engine::CallFunc::create([this, chest] {
        // When no reward could be given, the chest closes and becomes claimable again, so the
        // player can try once more. On success getBattleRewards has already set the opened state.
        if (!getBattleRewards()) {
            chest->setSpriteFrame("bs_box0.png");
            _chestState = kChestClaimable;
            return;
        }
        std::vector<engine::FiniteTimeAction*> rest;
        if (engine::Animate* open = chestFrames(4, 2, 0.1f)) rest.push_back(open);
        rest.push_back(engine::CallFunc::create([this] { showBoxOpenParticle(); }));
        chest->runAction(engine::Sequence::create(rest));
    }));
    chest->runAction(engine::Sequence::create(steps));
}

// Normal difficulty from the second map on gives an item; every other combination gives honour.
// Returns the kind of reward with the item tag or the amount, and changes no stored progress
// itself.
std::pair<int, int> BattleSelectLayer::getBattleRewardData() {
    GameData* data = GameData::shareData();
    const int d = data->getCurDLv();
    const int m = data->getSelectMapTag();
    if (d == 1 && m > 1) {
        int kind = Config::getRandomPro(4, Config::getRandomProType(4));
        // If slots with the drawn item already exist, one more draw is made and its result is kept
        // whatever it is, so a duplicate remains possible. A negative result means nothing was
        // drawn and is passed on.
        if (kind >= 0 && !data->getProSlotsByProTag(kind).empty()) kind = Config::getRandomPro(4, Config::getRandomProType(4));
        return {kRewardItem, kind};
    }
    auto number = [](const char* key) {
        const Json::Value& v = Config::jsonForKey("data/battle_chest_reward.json", key, nullptr);
        // A missing or non-numeric entry counts as 0: a missing ratio leaves the amount unchanged,
        // while a missing base makes it 0.
        return v.isNumeric() ? v.asFloat() : 0.0f;
    };
    const float a = std::trunc(number("base_mer"));
    // The fraction is dropped after each step, not just at the end. With a base of 10, a map ratio
    // of 0.25, map 1, a difficulty ratio of 0.5 and difficulty 2, the steps are 10, then 12.5 cut
    // to 12, then 24; cutting only at the end would give 25.
    const float b = std::trunc(a * (number("map_ratio") * m + 1));
    const float h = std::trunc(b * (number("difficult_ratio") * d + 1));
    return {kRewardHonour, static_cast<int>(h)};
}

// Hands out the reward, shows it and records it. Returns false only when no item could be drawn,
// and does so before anything is stored, so showRewardsAnimation can safely offer the chest again.
bool BattleSelectLayer::getBattleRewards() {
    engine::Sprite* chest = getChest();
    GameData* data = GameData::shareData();
    const auto [kind, value] = getBattleRewardData();
    std::string message;
    engine::Node* token = nullptr;
    if (kind == kRewardItem) {
        if (value < 0) {
            engine::log(engine::LogLevel::Warning, "campaign", "chapter chest: the item table offers no item to draw");
            return false;
        }
        // The returned place identifies the slot shown on the card below, whereas value is the
        // item's tag.
        const int place = GameTool::addNewProToStore(value, false);
        engine::Dictionary* info = data->getProInfoByTag(value);
        // The name serves both as the icon's file name and as the key of its localised text; it is
        // empty when the item has no info.
        const std::string name = info ? info->valueForKey("name")->getCString() : "";
        const std::string icon = CommonUtiles::formatString("image/pro/%s.png", name.c_str());
        token = engine::Sprite::create(icon);
        if (!token) token = engine::Sprite::createPlaceholder(icon);
        message = CommonUtiles::formatString(Config::localString("get_pro_alert").c_str(), Config::localString(name).c_str());
        // The card is optional: without one the floating icon and the message still appear.
        if (engine::Node* card = CampaignHooks::proInfoView(data->getProSlotInStoreByTag(place))) {
            card->setPosition(Config::screenCenter());
            card->setScale(Config::ratio());
            addChild(card, kTopZ);
        }
    } else {
        message = CommonUtiles::formatString(Config::localString("get_honor_alert").c_str(), value);
        data->earnMer(value);
        token = GameTool::generateMerGetNode(value);
        playEffect("buy");
    }
    // The icon or honour amount rises 50 units out of the chest, fades and removes itself.
    if (chest && token) {
        token->setPosition(chest->getContentSize().width / 2, chest->getContentSize().height / 2);
        chest->addChild(token, 3);
        token->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 50)),
                                                  engine::FadeOut::create(0.2f), engine::RemoveSelf::create(), nullptr));
    }
    // An opened chest no longer needs its touch area.
    if (auto* area = dynamic_cast<engine::ui::Widget*>(_mapImage ? _mapImage->getChildByName("btn_chest") : nullptr))
        area->setEnabled(false);
    _chestState = kChestOpened;
    // Writes the same key that loadBattleMap reads, so the chest appears opened on later visits
    // and cannot pay out twice for this map and difficulty.
    data->updateMapData(data->getSelectMapTag(), CommonUtiles::formatString("dlv%d_reward", data->getCurDLv()), "1");
    ToastView::createText(message, 2.0f);
    return true;
}

// Used after an opening and also by loadBattleMap for a chest already opened. The particles sit at
// the glow's position, which already allows for a flipped chest.
void BattleSelectLayer::showBoxOpenParticle() {
    engine::Sprite* chest = getChest();
    if (!chest) return;
    auto* particle = engine::ParticleSystemQuad::create("particle/chapter-chest-open.plist");
    if (!particle) return;
    particle->setName("particle_effect");
    if (engine::Node* glow = chest->getChildByName("effect")) particle->setPosition(glow->getPosition());
    chest->addChild(particle, 2);
}

// ---- tutorial and the unused helpers ------------------------------------------------------------

void BattleSelectLayer::showTutorial(int) {
    // Tag 0 is the first battle: the fight flag while nothing is won, the first won flag later.
    // Without a map there is nothing to point at.
    engine::Node* flag = _mapImage ? _mapImage->getChildByTag(0) : nullptr;
    if (!flag) return;
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([this, flag](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED) return;
        // The finger lies over the flag and receives the touch in its place, so it stores the
        // level and opens the panel itself, without going through buttonPressed.
        GameData::shareData()->setCurLv(flag->getTag());
        showInfoNode();
    });
    // The flag's position is in the coordinates of the scaled map image, while the finger is a
    // child of the layer, so it is converted by way of world coordinates.
    finger->setPosition(convertToNodeSpace(_mapImage->convertToWorldSpace(flag->getPosition())));
    addChild(finger, kTopZ);
}

// Plays the stories after storyId one by one up to the map's last battle. If the last id is 10 and
// the call starts with 8, stories 9 and 10 are shown and the call with 10 returns. An unknown id
// or a dialog that cannot be created ends the chain too.
void BattleSelectLayer::storyOverCallback(int storyId) {
    const int last = StoryDialogManager::getIdOfBattle(GameData::shareData()->getSelectMapTag(), kBattles - 1);
    if (storyId >= last || !StoryDialogManager::getInstance()->getStoryInfoById(storyId)) return;
    StoryDialog* dialog = StoryDialog::createWithId(storyId + 1);
    if (!dialog) return;
    addChild(dialog, kTopZ);
    dialog->setCallback([this, storyId](StoryDialog*, int) {
        // The next round is started by a timer 0.2 seconds later and not from inside the finished
        // dialog's callback.
        scheduleOnce([this, storyId](float) { storyOverCallback(storyId + 1); }, 0.2f, "show_story_dialog");
    });
}

// Returns nodes every 10 units of x along the line from the left point to the right one, whichever
// order they are given in. From (0, 0) to (25, 50) the slope is 2 and the points are (0, 0), (10,
// 20) and (20, 40); the end point is included only if a step lands on it.
engine::Array* BattleSelectLayer::genWayPoints(const engine::Vec2& a, const engine::Vec2& b) {
    engine::Array* points = engine::Array::create();
    const engine::Vec2 from = a.x <= b.x ? a : b;
    const engine::Vec2 to = a.x <= b.x ? b : a;
    // Equal x values would divide by zero; the slope is then 0 and the loop yields just the
    // starting point.
    const float slope = to.x != from.x ? (to.y - from.y) / (to.x - from.x) : 0.0f;
    for (float x = from.x; x <= to.x; x += 10.0f) {
        engine::Node* point = engine::Node::create();
        point->setPosition(x, from.y + (x - from.x) * slope);
        points->addObject(point);
    }
    return points;
}
