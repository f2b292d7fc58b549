// NestLayer: the city layout and its buttons, walkers, arrival stories, tutorial, drag and taps.
#include "screens/campaign/NestLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/NestBtn.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/NotificationCenter.h"
#include "input/Touch.h"
#include "loaders/ActionTimeline.h"
#include "platform/KTPlayCache.h"
#include "platform/PlatformHelper.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/CityRole.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/PigeonLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/campaign/YaMenPopBox.h"
#include "ui/UIButton.h"

using CU = CommonUtiles;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Runs one city of the campaign: a wide layout that scrolls under the finger, with walking
// figures, buttons, stories and the tutorial. initWithCityType builds it once; onEnter re-casts
// the walkers and picks the music, and the end of the transition chooses between tutorial, first
// story and interstitial. Button taps and the tutorial finger meet in buttonPressed, which pushes
// scenes, opens pop-ups or starts stories. _popBoxShowing ties pop-ups to touch: while it is set,
// drags, exit and the KTPlay view are refused, until popBoxExit clears it.
constexpr const char* kPopBoxExit = "PopBoxViewExitNotification";
// The order matters: the index found here picks the answer of the same index in onTouchEnded, so
// role_tj gets iron and role_jigu the drum.
constexpr const char* kTapTargetNames[3] = {"role_tj", "role_xk", "role_jigu"};
constexpr int kStoryZ = 10000;
// The story that follows the first house story in the interface tutorial.
constexpr int kTutorialCityStory = 505;

void playEffect(const char* name) {
    QXAudioManager::getInstance()->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

const char* NestLayer::layoutFile(int city) {
    switch (city) {
    case 1:
        return "csb/qx_dmfLayer_bg.csb";
    case 2:
        return "csb/qx_xyLayer_bg.csb";
    default:
        return "csb/qx_lsLayer_bg.csb";
    }
}

// In unscaled layout units; init multiplies by the vertical ratio and clamps the result, so city 0
// at ratio 1.5 asks for -492.
float NestLayer::initialScrollX(int city) {
    return city == 1 ? -164.0f : city == 2 ? -188.0f : -328.0f;
}

float NestLayer::walkerMargin(int city) {
    return city == 1 || city == 2 ? 50.0f : 100.0f;
}

NestLayer* NestLayer::createWithCity(int city) {
    auto* layer = new NestLayer();
    return engine::finishCreate(layer, layer->initWithCityType(city));
}

engine::Scene* NestLayer::sceneWithCity(int city) {
    NestLayer* layer = createWithCity(city);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

NestLayer::~NestLayer() {
    ENGINE_SAFE_RELEASE_NULL(_roles);
    engine::NotificationCenter::getInstance()->removeObserver(this, kPopBoxExit);
    QXAssetsManager::unloadAssets(7);
}

// Order counts here: assets come before the layout and sprites that use them, the scale before the
// first clamp, which works on the scaled size, and the walkers after the layout, whose width sets
// their range. A missing layout fails the whole city; missing buttons, shop or pigeons are passed
// over.
bool NestLayer::initWithCityType(int city) {
    if (!BaseInterfaceLayer::init()) return false;
    showInterstitialOnEnter = false;
    setBackgroundNode(nullptr);
    _city = city;
    _roles = engine::Array::createWithCapacity(kWalkers);
    _roles->retain();
    QXAssetsManager::loadAssets(7);

    setSwallowsTouches(false);
    setTouchEnabled(true);
    engine::NotificationCenter::getInstance()->addObserver(this, &NestLayer::popBoxExit, kPopBoxExit);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("shop_view_exit_notification", [](engine::EventCustom*) {}),
        this);

    const char* file = layoutFile(city);
    engine::Node* root = CSBLoader::loadCSBWithReader(file, nullptr);
    if (!root) return false;
    if (engine::ActionTimeline* timeline = CSBLoader::loadTimeline(file)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    // The origin at the lower left corner is what boundBgPosition's limits are computed for.
    root->setAnchorPoint(engine::Vec2::ZERO);
    setBackgroundNode(root);
    for (int i = 0; i < 3; ++i)
        _tapTargets[i] = root->findChildByNameRecursive(kTapTargetNames[i]);

    for (int i = 0; i < 10; ++i) {
        auto* button = dynamic_cast<engine::ui::Button*>(
            root->findChildByNameRecursive(CU::formatString("city_btn_%d", i)));
        if (!button) continue;
        button->setPressedActionEnabled(true);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type != TouchType::ENDED) return;
            playEffect("door-open");
            buttonPressed(sender);
        });
        if (engine::Node* normal = button->getRendererNormal()) {
            engine::Scale9Sprite* plate = engine::Scale9Sprite::createWithSpriteFrameName("city_titleBg.png");
            if (plate) {
                plate->setContentSize(button->getContentSize());
                plate->setPosition(normal->getContentSize().width / 2, normal->getContentSize().height / 2);
                plate->setOpacity(125);
                normal->addChild(plate);
            }
        }
        if (engine::Label* title = button->getTitleRenderer())
            title->enableOutline(engine::Color4B::WHITE, 1);
    }
    // The glow belongs to the layout root, so it scrolls with the shop; it pulses from opacity 0
    // to 70 and back every 2 seconds.
    if (engine::Node* shop = root->getChildByTag(kShopTag)) {
        engine::Sprite* fire = engine::Sprite::createWithSpriteFrameName("fire.png");
        if (fire) {
            fire->setColor(engine::Color3B::YELLOW);
            fire->setPosition(shop->getPosition());
            fire->setScale(6.0f, 2.0f);
            fire->setOpacity(0);
            fire->setBlendFunc(engine::BlendFunc::ADDITIVE);
            fire->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(1.0f, 70), engine::FadeTo::create(1.0f, 0))));
            root->addChild(fire);
        }
    }
    root->setScale(Config::ratio_y());
    boundBgPosition(engine::Vec2(initialScrollX(city) * Config::ratio_y(), 0));

    KTBtn* kt = KTBtn::create();
    if (kt) {
        kt->setPosition(CU::pointMake(0.92f, 0.876f, 0x30, Config::ScreenSize()));
        kt->addTargetWithActionForControlEvents(
            this,
            [this](engine::Ref* sender, engine::extension::Control::EventType event) {
                showKTPlayView(sender, static_cast<int>(event));
            },
            engine::extension::Control::EventType::TOUCH_UP_INSIDE);
        kt->setVisible(KTPlayCache::getInstance()->isEnable());
        addChild(kt, 1);
        _ktBtn = kt;
    }
    showExitBtn();
    setAsLSInterface(false);

    // The walkers: 26 of them on six rows, re-cast on every entry.
    engine::Array* lineUp = GameData::shareData()->getHerosBySelect(1);
    auto* lead = lineUp ? dynamic_cast<engine::Dictionary*>(lineUp->getObjectAtIndex(0)) : nullptr;
    // A provisional look: the tag of the first hero in the line-up, or -1 without one.
    // updateCityRoles gives the walkers their real cast on entry.
    const int leadTag = lead ? lead->valueForKey("tag")->intValue() : -1;
    const float margin = walkerMargin(city);
    const float width = root->getContentSize().width;
    for (int i = 0; i < kWalkers; ++i) {
        const int row = i % 6;
        CityRole* role = CityRole::createWithType(leadTag, CityRole::kRoleHero);
        // A walker that cannot be made is left out, so _roles may hold fewer than kWalkers and
        // loops must go by its count.
        if (!role) continue;
        // Row r stands 15r higher, is 15r tighter on both sides and is drawn further back. For i =
        // 8 in city 0, row 2 gives y 30, a range from 130 to width - 130 and z 960.
        role->setPointY(row * 15.0f);
        role->setMinX(margin + row * 15.0f);
        role->setMaxX(width - margin - row * 15.0f);
        root->addChild(role, 980 - row * 10);
        role->setVisible(false);
        _roles->addObject(role);
        role->showShadow();
    }

    showCityFlag();
    if (PigeonLayer* pigeons = PigeonLayer::create()) addChild(pigeons);
    return true;
}

engine::Node* NestLayer::getCityButton(int tag) const {
    if (!_background) return nullptr;
    for (int i = 0; i < 10; ++i) {
        engine::Node* button = _background->findChildByNameRecursive(CU::formatString("city_btn_%d", i));
        if (button && button->getTag() == tag) return button;
    }
    return nullptr;
}

void NestLayer::onEnter() {
    BaseInterfaceLayer::onEnter();
    updateCityRoles();
    const bool tutorial = TutorialManager::getInstance()->isTutorialEnable();
    // Camp music is for city 0 outside the tutorial; the other cities, and city 0 during the
    // tutorial, get the main track.
    const int track = _city == 0 && !tutorial ? QXAudioManager::kMusicCamp : QXAudioManager::kMusicMain;
    QXAudioManager::getInstance()->playBackgroundMusic(track, true);
}

// When the dialog cannot be made the callback is not set, so whatever step it would have started
// does not follow. A null callback is for stories with no sequel.
StoryDialog* NestLayer::addStory(int id, const std::function<void(StoryDialog*, int)>& callback) {
    StoryDialog* dialog = StoryDialog::createWithId(id);
    if (!dialog) return nullptr;
    addChild(dialog, kStoryZ);
    dialog->setCallback(callback);
    return dialog;
}

// At most one thing happens per entry, in this order: tutorial, the city's first story,
// interstitial. The early returns keep an ad from covering a story, and its request stays set for
// a later entry.
void NestLayer::onEnterTransitionDidFinish() {
    BaseInterfaceLayer::onEnterTransitionDidFinish();
    StoryDialogManager* stories = StoryDialogManager::getInstance();
    QXAudioManager* audio = QXAudioManager::getInstance();
    if (TutorialManager::getInstance()->isTutorialEnable()) {
        audio->playBackgroundMusic(QXAudioManager::kMusicMain, true);
        const int first = StoryDialogManager::getIdOfCity(0);
        if (stories->needToPlay(first)) {
            // Goes through an action, so the dialog is added on a later step instead of inside the
            // transition's own callback.
            runAction(engine::CallFunc::create([this, first] {
                addStory(first, [this](StoryDialog*, int result) {
                    // The tutorial state is asked again because it can have changed while the
                    // story was on screen.
                    if (result == 0 && TutorialManager::getInstance()->isTutorialEnable()) showTutorial(0);
                });
            }));
        } else {
            // The first story is already played, so the house step is skipped and the tutorial
            // resumes with story 505.
            showTutorial(1);
        }
        return;
    }
    const int first = StoryDialogManager::getIdOfCity(_city);
    if (stories->needToPlay(first)) {
        audio->playBackgroundMusic(QXAudioManager::kMusicMain, true);
        runAction(engine::CallFunc::create([this, first] {
            addStory(first, [](StoryDialog*, int result) {
                QXAudioManager* music = QXAudioManager::getInstance();
                if (result == 0) music->playBackgroundMusic(music->lastBackgroundMusic(), true);
            });
        }));
        return;
    }
    // Without interstitials at the city the request waits for the next entry.
    if (showInterstitialOnEnter && PlatformHelper::isInterstitialAtPlaceEnable("liang_shan")) {
        showInterstitialOnEnter = false;
        vnAdsManagerCC::getInstance()->showInterstitialAds(nullptr);
    }
}

// Puts a tutorial finger over the target; a missing or detached target is quietly ignored, which
// is why showTutorial can pass lookups unchecked. The finger is a child of this layer and gets the
// target's world position once, so scroll the city before calling, not after.
void NestLayer::fingerOn(engine::Node* target, bool doorSound,
                         const std::function<void(engine::Node*)>& onTap) {
    if (!target || !target->getParent()) return;
    engine::ui::Widget* finger =
        TutorialManager::touchFingerNode([doorSound, onTap](engine::Ref* sender, TouchType type) {
            if (type == TouchType::BEGAN) {
                if (doorSound)
                    playEffect("door-open");
                else
                    Config::playBtnSound();
            }
            if (type == TouchType::ENDED) {
                // onTap may remove the finger from the layer, so this reference keeps it alive
                // until the handler is through.
                engine::RefPtr<engine::Ref> keep(sender);
                onTap(dynamic_cast<engine::Node*>(sender));
            }
        });
    if (!finger) return;
    finger->setScale(Config::ratio());
    finger->setPosition(target->getParent()->convertToWorldSpace(target->getPosition()));
    addChild(finger, kStoryZ);
}

// Steps 0 to 2 form a chain: the finger presses the house, and when that plays story 401 its end
// calls step 1; story 505 follows, and its end calls step 2, a finger on the exit button that
// leads to the map.
void NestLayer::showTutorial(int step) {
    // A finger on a city button presses it and goes.
    auto pressAndGo = [this](engine::Node* button) {
        return [this, button](engine::Node* finger) {
            engine::RefPtr<engine::Node> keep(button);
            buttonPressed(button);
            if (finger && finger->getParent()) finger->removeFromParent();
        };
    };
    switch (step) {
    case 0: {
        boundBgPosition(engine::Vec2(-100 * Config::ratio_y(), 0));
        engine::Node* house = _background ? _background->getChildByTag(kHouseTag) : nullptr;
        fingerOn(house, true, pressAndGo(house));
        break;
    }
    case 1:
        addStory(kTutorialCityStory, [this](StoryDialog*, int result) {
            if (result == 0) showTutorial(2);
        });
        break;
    case 2:
        fingerOn(getExitBtn(), false, [](engine::Node*) {
            CusTransitionFade::create(
                1.0f, [] { return MapSelectLayer::scene(); }, engine::Color3B::BLACK, kTransSceneReplace);
        });
        break;
    case 3: {
        engine::Node* shop = _background ? _background->getChildByTag(kShopTag) : nullptr;
        fingerOn(shop, false, pressAndGo(shop));
        break;
    }
    default:
        break;
    }
}

// The hook is copied into the transition's factory, so it stays valid after this call returns.
// Pushing keeps the city underneath, and onEnter runs again on the way back.
void NestLayer::pushScene(const std::function<engine::Scene*()>& factory) {
    // An empty hook makes no scene: the city stays without a transition.
    if (!factory) return;
    CusTransitionFade::create(
        0.5f, [factory] { return factory(); }, engine::Color3B::BLACK, kTransScenePush);
}

// Needs a non-null node. It does not set _popBoxShowing; callers that want touch blocked do so
// themselves.
void NestLayer::addPopUp(engine::Node* popUp) {
    addChild(popUp, kStoryZ);
    popUp->setScale(Config::ratio());
    popUp->setPosition(Config::screenCenter());
}

void NestLayer::buttonPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    CampaignHooks& hooks = CampaignHooks::get();
    switch (node->getTag()) {
    case kAchieveTag:
        pushScene(hooks.createAchiveScene);
        break;
    case kSmithTag:
        pushScene(hooks.createSmithScene);
        break;
    case kEquipTag:
        pushScene(hooks.createEquipScene);
        break;
    case kHeroSelectTag:
        pushScene(hooks.createHeroSelectScene);
        break;
    case kMarketTag: {
        engine::Node* market = CampaignHooks::marketView(_city);
        // The check comes before the flag is set: with no view there would be no exit notification
        // to clear it, and the city would stay blocked.
        if (!market) break;
        _popBoxShowing = true;
        addPopUp(market);
        market->setCascadeOpacityEnabled(true);
        market->setOpacity(0);
        market->runAction(
            engine::Sequence::create(engine::FadeTo::create(0.2f, 255), engine::CallFunc::create([this] {
                                         // Asked after the 0.2 second fade, so the tutorial story
                                         // opens over a market that is fully visible.
                                         const int story = StoryDialogManager::getIdOfTutorial(0);
                                         if (StoryDialogManager::getInstance()->needToPlay(story))
                                             addStory(story, nullptr);
                                     })));
        break;
    }
    case kShopTag: {
        engine::Node* shop = CampaignHooks::shopView();
        if (!shop) break;
        _popBoxShowing = true;
        addPopUp(shop);
        break;
    }
    case kChallengeTag:
        if (_city == 0) {
            // This way in leaves the pop-up flag alone.
            if (YaMenPopBox* box = YaMenPopBox::create(0)) {
                addPopUp(box);
                CU::runFadeEffect(box, 0, 255, 0.2f);
            }
        } else {
            addStory(StoryDialogManager::getIdOfHouseWithCity(_city, -1), nullptr);
        }
        break;
    case kHouseTag: {
        const int id = getShouldPlayedHouseStoryId();
        // Story 400 plays over the current music and leaves it alone afterwards. Other ids switch
        // to the main track: 401 keeps it and moves on to tutorial step 1, while 402, for example,
        // would end by going back to the manager's last track.
        if (id != 400) QXAudioManager::getInstance()->playBackgroundMusic(QXAudioManager::kMusicMain, true);
        addStory(id, [this](StoryDialog* dialog, int result) {
            if (result != 0) return;
            const int played = dialog->getStoryId();
            if (played == 401) {
                showTutorial(1);
            } else if (played != 400) {
                QXAudioManager* music = QXAudioManager::getInstance();
                music->playBackgroundMusic(music->lastBackgroundMusic(), true);
            }
        });
        break;
    }
    default:
        break;
    }
}

// Returns the first of the three house stories still to be played, so with house 0 done and house
// 1 not, house 1's id. When all three are done, index -1 supplies the id.
int NestLayer::getShouldPlayedHouseStoryId() {
    StoryDialogManager* stories = StoryDialogManager::getInstance();
    for (int house = 0; house < 3; ++house) {
        const int id = StoryDialogManager::getIdOfHouseWithCity(_city, house);
        if (stories->needToPlay(id)) return id;
    }
    return StoryDialogManager::getIdOfHouseWithCity(_city, -1);
}

void NestLayer::showYaMen() {
    if (_popBoxShowing) return;
    YaMenPopBox* box = YaMenPopBox::create(_city);
    if (!box) return;
    _popBoxShowing = true;
    addPopUp(box);
    CU::runFadeEffect(box, 0, 255, 0.2f);
}

void NestLayer::showCityFlag() {
    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName("ms_cityBtn.png");
    if (!flag) flag = engine::Sprite::createPlaceholder("ms_cityBtn.png", engine::Size(160, 50));
    flag->setScale(Config::ratio());
    flag->setAnchorPoint(engine::Vec2(1, 0));
    flag->setPosition(CU::pointMake(1, 0, 0x30, Config::ScreenSize()));
    flag->setOpacity(0);
    // The label is a child, so it fades with the flag only through cascading. After 1 + 3 + 1
    // seconds the flag is transparent but still a child of the layer.
    flag->setCascadeOpacityEnabled(true);
    addChild(flag, kStoryZ);
    static const char* kNames[3] = {"liangshan", "damingfu", "xiangyangcheng"};
    const std::string name = _city >= 0 && _city < 3 ? Config::localString(kNames[_city]) : std::string();
    if (engine::Label* label = engine::Label::createWithBMFont("fonts/font_BM_1.fnt", name)) {
        label->setPosition(flag->getContentSize().width / 2, flag->getContentSize().height / 2);
        flag->addChild(label);
    }
    flag->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f), engine::DelayTime::create(3.0f),
                                             engine::FadeOut::create(1.0f)));
    _cityFlag = flag;
}

// Shuffles a copy of the unlocked heroes, so GameData's own list keeps its order, and hands the
// rows out to the walkers from the front. With 4 heroes and 26 walkers, 4 are shown and 22 stay
// hidden; with more heroes than walkers, the shuffle affects who is seen.
void NestLayer::updateCityRoles() {
    GameData* data = GameData::shareData();
    engine::Array* heroes = engine::Array::create();
    if (engine::Array* owned = data->getUnlockHeros()) heroes->addObjectsFromArray(owned);
    const long n = heroes->count();
    // Makes n / 2 random moves, 2 for 5 heroes. The body runs only from 2 heroes up, so neither
    // remainder divides by zero, even with one row taken out.
    for (long i = 0; i < n / 2; ++i) {
        const long from = static_cast<long>(CU::myRand() % static_cast<uint32_t>(heroes->count()));
        engine::RefPtr<engine::Ref> row(heroes->getObjectAtIndex(from));
        heroes->removeObjectAtIndex(from);
        const long to = static_cast<long>(CU::myRand() % static_cast<uint32_t>(heroes->count()));
        heroes->insertObject(row.get(), to);
    }
    for (engine::Ref* role : *_roles)
        static_cast<CityRole*>(role)->setVisible(false);
    engine::Array* enemies = data->enemysInfo();
    for (long i = 0; i < n && i < _roles->count(); ++i) {
        auto* role = static_cast<CityRole*>(_roles->getObjectAtIndex(i));
        auto* row = dynamic_cast<engine::Dictionary*>(heroes->getObjectAtIndex(i));
        int roleType = CityRole::kRoleHero;
        if (_city != 0 && CU::myRand_0_1() < 0.3f && enemies && enemies->count() > 0) {
            const long kind = static_cast<long>(CU::myRand() % static_cast<uint32_t>(enemies->count()));
            // The random index serves as a tag; if the lookup finds no enemy for it, the walker
            // stays the hero of its slot.
            if (engine::Dictionary* enemy = data->getEnemyInfoByTag(static_cast<int>(kind))) {
                row = enemy;
                roleType = CityRole::kRoleEnemy;
            }
        }
        role->setRoleType(roleType);
        role->setVisible(true);
        role->updateShow(row ? row->valueForKey("tag")->intValue() : -1);
        role->beginWalk();
    }
}

// Keeps the screen covered by a layout at least as large: x lies between screen width minus scaled
// layout width and 0, and y likewise. With a 960 screen and a 1500 wide layout the range is -540
// to 0, so -600 becomes -540 and 20 becomes 0.
void NestLayer::boundBgPosition(const engine::Vec2& point) {
    if (!_background) return;
    const engine::Size screen = Config::ScreenSize();
    const engine::Size size = _background->getContentSize();
    float x = std::min(point.x, 0.0f);
    x = std::max(x, screen.width - size.width * _background->getScaleX());
    float y = std::min(point.y, 0.0f);
    y = std::max(y, screen.height - size.height * _background->getScaleY());
    _background->setPosition(x, y);
}

// A refused touch brings no move or end, so the layout cannot be dragged under a pop-up that has
// set the flag.
bool NestLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    _dragging = false;
    return !_popBoxShowing;
}

void NestLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (_dragging) {
        _velocity = touch->getLocation() - touch->getPreviousLocation();
        boundBgPosition(_background->getPosition() + _velocity);
    } else if (std::fabs(touch->getLocation().x - touch->getStartLocation().x) > 10) {
        // Needs more than 10 units sideways from the start point; a smaller or purely vertical
        // move still counts as a tap. The move that crosses the limit just starts the drag, and
        // scrolling begins with the next.
        _dragging = true;
    }
}

void NestLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_dragging) {
        boundBgPosition(_background->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
        // The glide starts from _velocity, the last step stored by onTouchMoved. _dragging is
        // cleared below before the first tick, otherwise the glide would stop itself at once.
        schedule(&NestLayer::deaccelerateScrolling);
    } else if (_background) {
        // A tap: the tap targets answer with their sounds.
        const engine::Vec2 p = _background->convertTouchToNodeSpace(touch);
        struct Answer {
            const char* effect;
            unsigned int times;
            float wait;
        };
        static const Answer kAnswers[3] = {{"iron", 2, 0.8f}, {"heroAttack8", 2, 0.8f}, {"drum", 4, 0.4f}};
        for (int i = 0; i < 3; ++i) {
            engine::Node* target = _tapTargets[i];
            if (!target || !target->getBoundingBox().containsPoint(p)) continue;
            const Answer a = kAnswers[i];
            // The three answers last equally long, 2 x 0.8 or 4 x 0.4 = 1.6 seconds. The loop does
            // not stop at a hit, so overlapping targets sound together.
            target->runAction(engine::Repeat::create(
                engine::Sequence::create(engine::CallFunc::create([a] { playEffect(a.effect); }),
                                         engine::DelayTime::create(a.wait)),
                a.times));
        }
    }
    _dragging = false;
}

void NestLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    _dragging = false;
}

void NestLayer::deaccelerateScrolling(float dt) {
    if (_dragging || !_background) {
        unschedule(&NestLayer::deaccelerateScrolling);
        return;
    }
    const float factor = std::max(0.0f, 1.0f - 3.0f * dt);
    _velocity = _velocity * factor;
    boundBgPosition(_background->getPosition() + _velocity);
    if (std::fabs(_velocity.x) < 1) unschedule(&NestLayer::deaccelerateScrolling);
}

void NestLayer::popBoxExit(engine::Ref*) {
    _popBoxShowing = false;
}

void NestLayer::showKTPlayView(engine::Ref*, int) {
    Config::playBtnSound();
    if (_popBoxShowing) return;
    vnSDKDelegate* channel = vnSDKDelegate::getInstance();
    if (channel->isZh_hans() && !channel->isNetworkEnable())
        ToastView::createText(Config::localString("alert_connect_to_network"), 2.0f);
    else
        KTPlayCache::getInstance()->showKTView();
}

void NestLayer::exit(engine::Ref*, int) {
    if (_popBoxShowing) return;
    // The map is built before the city is given up, so a map that cannot be made leaves the player
    // where they are.
    engine::Scene* map = MapSelectLayer::scene();
    if (!map) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, map, engine::Color3B::BLACK));
}
