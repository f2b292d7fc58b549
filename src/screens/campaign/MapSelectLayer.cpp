// MapSelectLayer: building the map, chapters, gates, roads and corner buttons; scrolling;
// the unlock animation and the attention wobble; the ways out of the map.
#include "screens/campaign/MapSelectLayer.h"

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
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/NestBtn.h"
#include "foundation/ui/ToastView.h"
#include "input/NotificationCenter.h"
#include "input/Touch.h"
#include "platform/KTPlayCache.h"
#include "platform/PlatformHelper.h"
#include "platform/vnSDKDelegate.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "screens/campaign/BattlePopBox.h"
#include "screens/campaign/BattleSelectLayer.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/ChapterWalk.h"
#include "screens/campaign/MapCloudLayer.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/NestLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

// Builds the campaign's world map from a layout, a plist and the save data, and leads from it to
// the battles, cities, stories and services. During init, ChapterWalk turns the plist entries and
// saved rows into locked, gate, road and pending states, and the touch handlers capture these as
// they are built. Entering the screen centres the map on a chapter; once the transition ends, the
// road animation runs if one is pending, then the wobble repeats. Every scroll goes through
// boundMapPosition, which clamps the map and updates the static offset. Handlers find their target
// through the tag of the node that was touched.
float MapSelectLayer::s_offset = 0;

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using ControlEvent = engine::extension::Control::EventType;

constexpr float kDragThreshold = 10.0f;
// The map and clouds are added at the default order, so the corner buttons stay above them, and a
// story, shop or tutorial finger at 10000 covers the corner buttons too.
constexpr int kCornerZ = 9999;
constexpr int kPopUpZ = 10000;
const char* const kWobbleKey = "select_btn_wobble";
const char* const kPopBoxExit = "PopBoxViewExitNotification";
const char* const kMapFont = "fonts/font_BM_1.fnt";

// These tags tie the corner table in initUp to the switch in hudBtnPressed; a new button needs an
// entry in both.
enum HudTag { kHudShop = 0, kHudCity = 1, kHudSocial = 2, kHudRank = 3 };

void playEffect(const char* name) {
    // The audio hook may be null, in which case the effect is skipped silently.
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

// A null dictionary or an absent key gives an empty string, so callers can read optional plist
// fields without checking first.
std::string text(engine::Dictionary* dict, const char* key) {
    const engine::String* value = dict ? dict->valueForKey(key) : nullptr;
    return value ? value->getCString() : "";
}

// An absent dictionary or key reads as 0, which cannot be told apart from a stored 0. A chapter
// without a data row therefore enters the walk with unlock 0 and dlv0 0.
int number(engine::Dictionary* dict, const char* key) {
    const engine::String* value = dict ? dict->valueForKey(key) : nullptr;
    return value ? value->intValue() : 0;
}

// Falls back to a plain button when the frame cannot be used, so the callers go on to set tag,
// position and handler without a null check.
engine::ui::Button* frameButton(const std::string& frame) {
    engine::ui::Button* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    return button ? button : engine::ui::Button::create();
}

// The pulsing glow of an open chapter or gate, at the button's centre.
void addGlow(engine::Node* button) {
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("ms_enter_shine.png");
    if (!glow) return;
    // Child positions count from the button's lower left corner, so half the content size is the
    // centre. A 100 by 80 button puts the glow at (50, 40).
    glow->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    glow->setOpacity(0);
    // One pulse takes two seconds, up to opacity 125 and back to 0. It begins at 0, as set above,
    // so the first pulse does not start with a jump.
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(1.0f, 125), engine::FadeTo::create(1.0f, 0), nullptr)));
    button->addChild(glow);
}

// Builds the UserDefault key from the chapter's place in the list, for example map_unlock_3.
// Changing the format or reordering the chapters detaches the flags already stored on a device.
std::string mapUnlockKey(int index) {
    return CommonUtiles::formatString("map_unlock_%d", index);
}

} // namespace

engine::Scene* MapSelectLayer::scene() {
    return engine::Scene::createHolding(create());
}

MapSelectLayer* MapSelectLayer::create() {
    return engine::createAndInit<MapSelectLayer>();
}

MapSelectLayer::~MapSelectLayer() {
    // Takes back the registration made in init, so the notification centre keeps no pointer to a
    // destroyed layer.
    engine::NotificationCenter::getInstance()->removeObserver(this, kPopBoxExit);
    ENGINE_SAFE_RELEASE(_config);
}

bool MapSelectLayer::init() {
    if (!initPlain()) return false;
    _pendingIndex = 0;
    _pendingBar = nullptr;
    _pendingButton = _pendingTitle = nullptr;
    engine::NotificationCenter::getInstance()->addObserver(this, &MapSelectLayer::popBoxExit, kPopBoxExit);
    QXAssetsManager::loadAssets(3);
    _openCityCount = 0;

    const std::string configPath = engine::FileUtils::getInstance()->fullPathForFilename("ui_config/mapConfig.plist");
    // An unreadable file is replaced by an empty dictionary, so the loaders below find no lists
    // and the map still opens, without chapters.
    _config = configPath.empty() ? nullptr : engine::Dictionary::createWithContentsOfFile(configPath);
    if (!_config) {
        engine::log(engine::LogLevel::Warning, "campaign", "world map: ui_config/mapConfig.plist is unreadable");
        _config = engine::Dictionary::create();
    }
    // The dictionary comes from a create call and is not owned yet; this retain keeps it for the
    // life of the layer, and the destructor releases it.
    _config->retain();

    _map = CSBLoader::loadCSBWithReader("csb/qx_mapselect_layer.csb", nullptr);
    // Without the map layout init fails. The retained configuration is still released, because the
    // destructor does that.
    if (!_map) return false;
    _map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The position must refer to the anchor point, as boundedPosition measures the map's edges
    // from the anchor. If the anchor were ignored, the clamp would be off by the anchor's
    // distance.
    _map->ignoreAnchorPointForPosition(false);
    _map->setScale(Config::ratio_y());
    addChild(_map);

    initUp();
    // Has to run before initButtom, which prints the count of open cities that loadBtns stores.
    loadBtns();
    loadHashBattleBtns();
    initButtom();

    showExitBtn();
    setAsLSInterface(false);

    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Taken before the first clamp, so the offset is measured from the x the layout gave the map.
    _initialMapX = _map->getPositionX();
    // The offset is static and still holds the value of an earlier map screen, so it is cleared
    // before the clouds are created.
    s_offset = 0;
    if (MapCloudLayer* clouds = MapCloudLayer::create()) addChild(clouds);
    // Only a wish: the clamp turns it into the nearest allowed place and sets the first offset.
    // Entering the screen then moves the map on to its target chapter.
    boundMapPosition(engine::Vec2(1400, 0));

    PlatformHelper::reportForceScore();
    return true;
}

// ---- building ----------------------------------------------------------------------------

void MapSelectLayer::initUp() {
    struct Corner {
        CornerCaptionBtn* button;
        int tag;
        float x, y;
    };
    const Corner corners[] = {{NestBtn::create(), kHudCity, 870, 560},
                              {ShopBtn::create(), kHudShop, 755, 560},
                              {RankBtn::create(), kHudRank, 640, 560},
                              {KTBtn::create(), kHudSocial, 525, 560}};
    const bool ktplay = KTPlayCache::getInstance()->isEnable();
    // Counts the buttons that were created, so a null one leaves no gap in the stagger. With all
    // four present the delays are 0, 0.1, 0.2 and 0.3 seconds; a hidden button still takes its
    // turn.
    int row = 0;
    for (const Corner& c : corners) {
        if (!c.button) continue;
        c.button->setTag(c.tag);
        c.button->setPosition(c.x * Config::ratio_X(), c.y * Config::ratio_y());
        c.button->addTargetWithActionForControlEvents(this, &MapSelectLayer::hudBtnPressed,
                                                      ControlEvent::TOUCH_UP_INSIDE);
        // The leaderboard button shows if either service can serve it, while the social button
        // depends on KTPlay alone.
        if (c.tag == kHudRank) c.button->setVisible(ktplay || PlatformHelper::isSupportLocalLeadboard());
        if (c.tag == kHudSocial) c.button->setVisible(ktplay);
        // Starts at nothing so that the elastic action below can let the button spring up to full
        // size.
        c.button->setScale(0);
        c.button->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * row),
            engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f), nullptr));
        addChild(c.button, kCornerZ);
        ++row;
    }
}

engine::Node* MapSelectLayer::addTitle(engine::Node* button, const std::string& nameKey, bool enabled,
                                       const std::function<void(engine::Ref*, int)>& handler) {
    engine::ui::Button* title = engine::ui::Button::create();
    title->setEnabled(enabled);
    title->setZoomScale(0);
    // The title shares the button's handler, and that handler reads the tag from whichever node
    // was touched, so both must carry the same one.
    title->setTag(button->getTag());
    title->setTitleFontName(kMapFont);
    title->setTitleText(Config::localString(nameKey));
    title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The left edge of the title lies a third of the button's width right of its position: for a
    // button 90 wide at x 500 the text starts at 530.
    title->setPosition(button->getPosition() + engine::Vec2(button->getContentSize().width / 3, 0));
    title->addTouchEventListener([handler](engine::Ref* sender, TouchType type) { handler(sender, int(type)); });
    // Added to the map and not to the button, so the title scrolls along but takes no part in the
    // button's scaling and wobble. Its order 1 keeps it below the chapter buttons at 2.
    _map->addChild(title, 1);
    return title;
}

void MapSelectLayer::loadBtns() {
    auto* levels = dynamic_cast<engine::Array*>(_config->objectForKey("level"));
    if (!levels) {
        engine::log(engine::LogLevel::Warning, "campaign", "world map: the map configuration has no chapter list");
        return;
    }
    GameData* data = GameData::shareData();
    // These three lists run in parallel. An entry that is not a dictionary is skipped before any
    // of them grows, so one index means the same chapter in all of them and in the walk's result.
    std::vector<engine::Dictionary*> entries;
    std::vector<ChapterWalk::Entry> plan;
    std::vector<ChapterWalk::Row> rows;
    for (engine::Ref* object : *levels) {
        auto* entry = dynamic_cast<engine::Dictionary*>(object);
        if (!entry) continue;
        entries.push_back(entry);
        ChapterWalk::Entry e;
        e.tag = number(entry, "tag");
        e.type = number(entry, "type");
        e.hasCity = dynamic_cast<engine::Dictionary*>(entry->objectForKey("city")) != nullptr;
        plan.push_back(e);
        engine::Dictionary* row = data->getMapDataByTag(e.tag);
        rows.push_back({number(row, "unlock"), number(row, "dlv0")});
    }
    // The check for played animations is handed over as a function, so the walk can ask for the
    // saved flag by index.
    const ChapterWalk walk = ChapterWalk::walk(plan, rows, &MapSelectLayer::isMapUnlockEffectPlayed);
    _openCityCount = walk.openCityCount;
    const int selectedTag = data->getSelectMapTag();

    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::Dictionary* entry = entries[i];
        const ChapterWalk::Chapter& chapter = walk.chapters[i];
        const engine::Vec2 position = engine::PointFromString(text(entry, "position"));

        if (engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("ms_dian.png")) {
            marker->setPosition(position);
            _map->addChild(marker, 1);
        }

        // Copied into the handler by value: what a touch does is settled when the map is built,
        // and a chapter that opens later needs a new map screen.
        const bool locked = chapter.locked;
        auto chapterTouch = [this, locked](engine::Ref* sender, int type) {
            if (type == int(TouchType::BEGAN)) {
                if (locked)
                    Config::playDisableBtnSound();
                else
                    Config::playBtnSound();
            } else if (type == int(TouchType::ENDED)) {
                if (!locked) {
                    battleBtnPressed(sender);
                } else {
                    ToastView::createText(Config::localString("map_select_layer_alert_lockmap"), 2.0f);
                    // The locked chapter shakes its head as well as showing the message; the
                    // sender may be the button or the title, so the node that was touched is the
                    // one that moves.
                    CommonUtiles::runRejectEffect(dynamic_cast<engine::Node*>(sender), nullptr);
                }
            }
        };
        engine::ui::Button* button = frameButton(locked ? "ms_battle_enter_gray.png" : "ms_battle_enter.png");
        button->setZoomScale(0);
        button->setTag(plan[i].tag);
        // Stands the button on its marker: half its height plus 5 puts the lower edge 5 above the
        // marker's centre. A button 80 high is raised by 45.
        button->setPosition(position + engine::Vec2(0, button->getContentSize().height / 2 + 5));
        button->addTouchEventListener([chapterTouch](engine::Ref* sender, TouchType type) { chapterTouch(sender, int(type)); });
        _map->addChild(button, 2);
        // Compares the place in the list with the saved selection, whereas battleBtnPressed saves
        // the button's tag. The tags in the plist therefore have to follow the list order, counted
        // from 0.
        if (static_cast<int>(i) == selectedTag) _selectedButton = button;
        engine::Node* title = addTitle(button, text(entry, "name"), !locked, chapterTouch);
        if (!locked) {
            // Only an open chapter grows under the finger; a locked one keeps the zoom of 0 set
            // above.
            button->setZoomScale(0.1f);
            addGlow(button);
        }

        if (auto* city = dynamic_cast<engine::Dictionary*>(entry->objectForKey("city"))) {
            const bool open = chapter.gateOpen;
            const int cityType = number(city, "type");
            auto cityTouch = [this, open, cityType](engine::Ref* sender, int type) {
                if (type == int(TouchType::BEGAN)) {
                    if (open)
                        Config::playBtnSound();
                    else
                        Config::playDisableBtnSound();
                } else if (type == int(TouchType::ENDED)) {
                    if (open) {
                        cityBtnPressed(sender);
                        return;
                    }
                    // A closed gate of type 1 answers with a story, the other types with a short
                    // message. Both then wobble.
                    if (cityType == 1)
                        playStoryWithMainTheme(552);
                    else
                        ToastView::createText(Config::localString("map_select_layer_alert_lockcity"), 2.0f);
                    CommonUtiles::runRejectEffect(dynamic_cast<engine::Node*>(sender), nullptr);
                }
            };
            engine::ui::Button* gate = frameButton(open ? "ms_city_enter.png" : "ms_city_enter_gray.png");
            gate->setZoomScale(0);
            // A gate's tag is its city type and not a list index; cityBtnPressed passes it
            // straight on to cityScene.
            gate->setTag(cityType);
            gate->setPosition(engine::PointFromString(text(city, "position")));
            gate->addTouchEventListener([cityTouch](engine::Ref* sender, TouchType type) { cityTouch(sender, int(type)); });
            _map->addChild(gate, 1);
            addTitle(gate, text(city, "name"), open, cityTouch);
            if (open) {
                gate->setZoomScale(0.1f);
                addGlow(gate);
            }
        }

        // Everything below needs a road, so a chapter without one can never become the pending
        // one, and the pending bar and button are always set together.
        if (!chapter.hasRoad) continue;
        // Road pictures are numbered from the second chapter on: the chapter at index 1 uses
        // ms_way_segment0.png, the one at index 4 ms_way_segment3.png.
        const std::string road = CommonUtiles::formatString("ms_way_segment%d.png", static_cast<int>(i) - 1);
        engine::Sprite* roadSprite = engine::Sprite::createWithSpriteFrameName(road);
        // ProgressTimer is given a sprite in either case; the placeholder carries the wanted frame
        // name and a size of 200 by 28.
        if (!roadSprite) roadSprite = engine::Sprite::createPlaceholder(road, engine::Size(200, 28));
        engine::ProgressTimer* bar = engine::ProgressTimer::create(roadSprite);
        bar->setType(engine::ProgressTimer::Type::BAR);
        bar->setPercentage(100);
        bar->setPosition(engine::PointFromString(text(entry, "seg_pos")));
        // Default order 0 puts the road under the markers, titles and gates at 1 and the chapter
        // buttons at 2.
        _map->addChild(bar);
        showWayType(bar, number(entry, "seg_type"));
        // The pending road starts empty and its chapter button stays disabled until
        // showUnlockEffect has filled the road and enabled the button. The pointers kept here are
        // what that animation and focusAtSelectMap work on.
        if (static_cast<int>(i) == walk.pending) {
            bar->setPercentage(0);
            button->setEnabled(false);
            _pendingIndex = static_cast<int>(i);
            _pendingBar = bar;
            _pendingButton = button;
            _pendingTitle = title;
        }
    }
}

void MapSelectLayer::loadHashBattleBtns() {
    auto* hidden = dynamic_cast<engine::Array*>(_config->objectForKey("hash_level"));
    // The list is optional, so its absence is passed over without a log entry.
    if (!hidden) return;
    auto touch = [this](engine::Ref* sender, int type) {
        if (type == int(TouchType::BEGAN)) {
            Config::playDisableBtnSound();
        } else if (type == int(TouchType::ENDED)) {
            hashBattleBtnPressed(sender);
            // The spot wobbles after every tap, also when hashBattleBtnPressed has started a
            // story.
            CommonUtiles::runRejectEffect(dynamic_cast<engine::Node*>(sender), nullptr);
        }
    };
    for (engine::Ref* object : *hidden) {
        auto* entry = dynamic_cast<engine::Dictionary*>(object);
        if (!entry) continue;
        const engine::Vec2 position = engine::PointFromString(text(entry, "position"));
        if (engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("ms_dian.png")) {
            marker->setPosition(position);
            _map->addChild(marker, 1);
        }
        engine::ui::Button* button = frameButton("ms_battle_enter_gray.png");
        button->setZoomScale(0);
        button->setTag(number(entry, "tag"));
        button->setPosition(position + engine::Vec2(0, button->getContentSize().height / 2 + 5));
        button->addTouchEventListener([touch](engine::Ref* sender, TouchType type) { touch(sender, int(type)); });
        _map->addChild(button, 2);
        // The title is enabled although the spot looks locked, unlike a locked chapter's title, so
        // a tap on the name reacts just like a tap on the button.
        addTitle(button, text(entry, "name"), true, touch);
    }
}

void MapSelectLayer::initButtom() {
    _bottom = CSBLoader::loadCSBWithReader("csb/qx_mapselect_bottom.csb", nullptr);
    // A missing bar is logged and left null; the rest of the map works without it.
    if (!_bottom) {
        engine::log(engine::LogLevel::Warning, "campaign", "world map: csb/qx_mapselect_bottom.csb is unreadable");
        return;
    }
    _bottom->setScale(Config::ratio());
    _bottom->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    _bottom->ignoreAnchorPointForPosition(false);
    _bottom->setPosition(Config::ScreenSize().width / 2, 0);
    addChild(_bottom);
    for (engine::Node* child : _bottom->getChildren())
        if (auto* label = dynamic_cast<engine::ui::Text*>(child)) label->enableOutline(engine::Color4B::WHITE, 1);
    GameData* data = GameData::shareData();
    engine::Array* heroes = data->getUnlockHeros();
    const std::pair<const char*, std::string> values[] = {
        {"text_hero_count", CommonUtiles::formatString("%ld", static_cast<long>(heroes ? heroes->count() : 0))},
        {"text_power", CommonUtiles::formatString("%d", GameTool::getUserForceValue())},
        {"text_mer", CommonUtiles::formatString("%d", data->getMer())},
        {"text_city_count", CommonUtiles::formatString("%d", _openCityCount)},
    };
    // Labels are looked up by name at any depth, and a name the layout lacks is skipped, so the
    // layout may drop a value without a change here.
    for (const auto& [name, value] : values)
        if (auto* label = dynamic_cast<engine::ui::Text*>(_bottom->findChildByNameRecursive(name)))
            label->setString(value);
}

// ---- entering --------------------------------------------------------------------------

void MapSelectLayer::onEnter() {
    BaseInterfaceLayer::onEnter();
    const bool tutorial = TutorialManager::getInstance()->isTutorialEnable();
    QXAudioManager::getInstance()->playBackgroundMusic(
        tutorial ? QXAudioManager::kMusicMain : QXAudioManager::kMusicWorldMap, true);
    // With no button given, the target is the pending chapter before the selected one, so the
    // unlock animation plays in view. In the tutorial, showTutorial moves the map once more.
    focusAtSelectMap(nullptr);
    if (tutorial) showTutorial(0);
}

void MapSelectLayer::onEnterTransitionDidFinish() {
    BaseInterfaceLayer::onEnterTransitionDidFinish();
    // Waits for the transition to finish, so the animation does not run while the screen is still
    // fading in.
    showUnlockEffect();
    KTPlayCache::getInstance()->showIntersitialNotification("wordlmapad");
}

// ---- scrolling ---------------------------------------------------------------------------

engine::Vec2 MapSelectLayer::boundedPosition(const engine::Vec2& p, const engine::Vec2& anchor,
                                             const engine::Size& content, float sx, float sy,
                                             const engine::Size& screen) {
    // The upper limit puts the map's left edge at the screen's left edge, the lower limit its
    // right edge at the right. With content 2000 wide, anchor 1000, scale 1 and a screen of 960, x
    // stays between -40 and 1000.
    float x = std::min(p.x, anchor.x * sx);
    const float minX = screen.width - (content.width - anchor.x) * sx;
    // Checked last, so the lower limit wins if the map is narrower than the screen and the two
    // limits cross; the right edges then line up.
    if (x <= minX) x = minX;
    float y = std::min(p.y, anchor.y * sy);
    const float minY = screen.height - (content.height - anchor.y) * sy;
    if (y <= minY) y = minY;
    return engine::Vec2(x, y);
}

void MapSelectLayer::boundMapPosition(const engine::Vec2& p) {
    if (!_map) return;
    const engine::Vec2 placed = boundedPosition(p, _map->getAnchorPointInPoints(), _map->getContentSize(),
                                                _map->getScaleX(), _map->getScaleY(), getContentSize());
    _map->setPosition(placed);
    // Uses the clamped position and not the wish, so the offset stands still when the map has
    // reached an edge.
    s_offset = placed.x - _initialMapX;
}

void MapSelectLayer::moveMapBy(const engine::Vec2& delta) {
    // Adds to the place the map really has. Movement beyond an edge is dropped and not stored up,
    // so dragging back takes effect at once.
    boundMapPosition(_map->getPosition() + delta);
}

bool MapSelectLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    _dragging = false;
    // Clearing the velocity also stops a running glide: its next step moves by 0, falls below the
    // limit and unschedules itself.
    _velocityX = _velocityY = 0;
    _touchStart = _touchPrevious = touch->getLocation();
    // Claims the touch; without true the engine would send no move, end or cancel for it.
    return true;
}

void MapSelectLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    if (_dragging) {
        // Moves by the step since the last event, and that step doubles as the glide's starting
        // speed after the release.
        const engine::Vec2 delta = location - _touchPrevious;
        _velocityX = delta.x;
        _velocityY = delta.y;
        moveMapBy(delta);
    } else if (std::fabs(location.x - _touchStart.x) > kDragThreshold) {
        // This move only starts the drag and does not shift the map, which avoids a jump by the
        // threshold. From x 100, a move to 108 does nothing, 112 starts the drag and 118 moves the
        // map by 6.
        _dragging = true;
        unschedule(&MapSelectLayer::deaccelerateScrolling);
    }
    // Updated before the drag begins too; otherwise the first real step would include the whole
    // way from the starting point.
    _touchPrevious = location;
}

void MapSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_dragging) {
        // Applies what is left since the last move event, then starts the glide with the speed of
        // that event. A touch that never became a drag does neither.
        moveMapBy(touch->getLocation() - _touchPrevious);
        schedule(&MapSelectLayer::deaccelerateScrolling);
    }
    _dragging = false;
}

void MapSelectLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    // Scheduled even without a drag; the velocity is then still 0 from onTouchBegan, so the first
    // step ends it.
    schedule(&MapSelectLayer::deaccelerateScrolling);
    _dragging = false;
}

void MapSelectLayer::deaccelerateScrolling(float) {
    if (_dragging) {
        unschedule(&MapSelectLayer::deaccelerateScrolling);
        return;
    }
    _velocityX *= 0.95f;
    _velocityY *= 0.95f;
    moveMapBy(engine::Vec2(_velocityX, _velocityY));
    // Only the horizontal speed decides the end. A release at 20 px a step falls below 1 after 59
    // steps, since 20 times 0.95 to the 59th is about 0.97.
    if (std::fabs(_velocityX) < 1.0f) unschedule(&MapSelectLayer::deaccelerateScrolling);
}

void MapSelectLayer::focusAtSelectMap(engine::Node* button) {
    engine::Node* target = button ? button : _pendingButton ? _pendingButton : _selectedButton;
    if (!target || !target->getParent()) return;
    // The button's position is relative to the map, so its parent has to convert it before it can
    // be compared with the screen's centre. A button at world x 1500 on a 960 wide screen moves
    // the map by -1020.
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    moveMapBy(centre - world);
}

void MapSelectLayer::showWayType(engine::ProgressTimer* bar, int type) {
    if (!bar) return;
    static const engine::Vec2 kMidpoints[] = {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}};
    static const engine::Vec2 kRates[] = {{0, 1}, {0, 1}, {1, 0}, {1, 0}};
    // Guards the table lookups, as the type comes from the plist and could lie outside the four
    // entries.
    const bool known = type >= 0 && type <= 3;
    bar->setMidpoint(known ? kMidpoints[type] : engine::Vec2(0, 0));
    bar->setBarChangeRate(known ? kRates[type] : engine::Vec2(0, 0));
}

// ---- unlock animation, wobble, tutorial ----------------------------------------------------

bool MapSelectLayer::isMapUnlockEffectPlayed(int index) {
    return engine::UserDefault::getInstance()->getBoolForKey(mapUnlockKey(index).c_str(), false);
}

void MapSelectLayer::unlockEffectPlayed() {
    engine::UserDefault::getInstance()->setBoolForKey(mapUnlockKey(_pendingIndex).c_str(), true);
}

bool MapSelectLayer::shouldShowUnlockEffect() {
    // Reads the saved flag anew, so coming back to the same map object after the animation goes
    // straight to the wobble.
    return _pendingBar && !isMapUnlockEffectPlayed(_pendingIndex);
}

void MapSelectLayer::showUnlockEffect() {
    if (!shouldShowUnlockEffect()) {
        showShakeEffecOfSelectBtn();
        return;
    }
    auto afterFill = [this] {
        if (!_pendingButton) {
            showShakeEffecOfSelectBtn();
            return;
        }
        // Saved once the road is full and before the button moves. Leaving during the road's one
        // second lets the whole animation play again next time; leaving later does not.
        unlockEffectPlayed();
        engine::Node* button = _pendingButton;
        // The button swells to four times its size in 0.5 s, is enabled at the peak, rests 0.3 s
        // and shrinks in 0.5 s. The map shake follows about 2.3 s after the road began to fill,
        // and the wobble starts when the shake is over.
        button->runAction(engine::Sequence::create(
            engine::EaseExponentialIn::create(engine::ScaleTo::create(0.5f, 4.0f)),
            engine::CallFunc::create([button] {
                playEffect("arms");
                if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) widget->setEnabled(true);
                if (auto* particle = engine::ParticleSystemQuad::create("chapter-unlock.plist")) {
                    particle->setAutoRemoveOnFinish(true);
                    particle->setPosition(button->getPosition());
                    // Added to the button's parent, so the position has the same origin as the
                    // button's own and the burst is not enlarged with the button.
                    button->getParent()->addChild(particle, 10000);
                }
            }),
            engine::DelayTime::create(0.3f), engine::EaseExponentialIn::create(engine::ScaleTo::create(0.5f, 1.0f)),
            engine::CallFunc::create([this] {
                playEffect("flag-drop");
                CommonUtiles::runShackEffect(
                    _map, engine::CallFunc::create([this] { showShakeEffecOfSelectBtn(); }));
            }),
            nullptr));
    };
    _pendingBar->runAction(engine::Sequence::create(engine::ProgressFromTo::create(1.0f, 0, 100),
                                                    engine::CallFunc::create(afterFill), nullptr));
}

void MapSelectLayer::showShakeEffecOfSelectBtn() {
    const uint32_t r = CommonUtiles::myRand();
    if (_selectedButton) CommonUtiles::runRejectEffect(_selectedButton, nullptr);
    // Calls itself again after 2, 3 or 4 seconds: a random 7 gives 7 % 3 + 2 = 3. It keeps going
    // without a selected button, and the key names this timer among the layer's others.
    scheduleOnce([this](float) { showShakeEffecOfSelectBtn(); }, static_cast<float>(r % 3 + 2), kWobbleKey);
}

void MapSelectLayer::showTutorial(int) {
    engine::Node* first = _map ? _map->getChildByTag(0) : nullptr;
    if (!first) return;
    // Has to come before the finger is placed, because it moves the map and with it the chapter's
    // position on the screen.
    focusAtSelectMap(first);
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([this, first](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED) return;
        battleBtnPressed(first);
        TutorialManager::touchFingerNode(nullptr);
    });
    // The finger belongs to this layer and not to the map, so the chapter's position goes from map
    // to world and then to layer coordinates.
    finger->setPosition(convertToNodeSpace(first->getParent()->convertToWorldSpace(first->getPosition())));
    addChild(finger, kPopUpZ);
}

// ---- the ways out ----------------------------------------------------------------------------

void MapSelectLayer::battleBtnPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    GameData* data = GameData::shareData();
    // The selection is saved first, so that the difficulty check below and the battle screen work
    // with the chapter just tapped.
    data->setSelectMap(node->getTag());
    data->getMapDataByTag(node->getTag());
    if (data->getCurDlvMaxLv() < 5) {
        CusTransitionFade::create(0.5f, [] { return BattleSelectLayer::scene(); }, engine::Color3B::BLACK,
                                  kTransSceneReplace);
        return;
    }
    // The flag is set only if the box really appeared; a failed box leaves the map as it was.
    if (BattlePopBox::showOn(this, this)) _popUpOpen = true;
}

void MapSelectLayer::battleBoxEventsCallBack(BattlePopBox* box, int event) {
    switch (event) {
        case BattlePopBox::kEasy:
        case BattlePopBox::kNormal:
        case BattlePopBox::kHard:
            // The event number itself is passed on as the difficulty, so the box's first three
            // event values must stay in step with the difficulties.
            BattleSelectLayer::openAtDifficulty(event);
            box->removeFromParent();
            _popUpOpen = false;
            break;
        // The box is still on screen while it hides, so the flag stays set here; popBoxExit clears
        // it when the exit notification arrives.
        case BattlePopBox::kExit: box->hideWithAnimation(); break;
        case BattlePopBox::kLeft:
            box->removeFromParent();
            _popUpOpen = false;
            break;
        default: break;
    }
}

engine::Scene* MapSelectLayer::cityScene(int city) {
    engine::Scene* scene = NestLayer::sceneWithCity(city);
    if (!scene) return nullptr;
    // Expects the city layer as the scene's first child; with another node there, the cast gives
    // null and the name plate is left out.
    if (auto* nest = dynamic_cast<NestLayer*>(scene->getChildren().at(0))) nest->showCityFlag();
    return scene;
}

void MapSelectLayer::cityBtnPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int city = node->getTag();
    // The handler takes a copy of the number and not the node, so it does not depend on the gate
    // while the scenes change.
    CusTransitionFade::create(1.5f, [city] { return cityScene(city); }, engine::Color3B::BLACK, kTransSceneReplace);
}

void MapSelectLayer::playStoryWithMainTheme(int storyId) {
    QXAudioManager* audio = QXAudioManager::getInstance();
    audio->playBackgroundMusic(QXAudioManager::kMusicMain, true);
    StoryDialog* story = StoryDialog::createWithId(storyId);
    if (!story) return;
    addChild(story, kPopUpZ);
    story->setCallback([](StoryDialog*, int result) {
        if (result == 0) {
            QXAudioManager* music = QXAudioManager::getInstance();
            // Runs only for result 0; any other result leaves the main track playing.
            music->playBackgroundMusic(music->lastBackgroundMusic(), true);
        }
    });
}

void MapSelectLayer::hashBattleBtnPressed(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Only the hidden spot with tag 0 has a story; the others do nothing here and just wobble in
    // the touch handler.
    if (node && node->getTag() == 0) playStoryWithMainTheme(551);
}

void MapSelectLayer::hudBtnPressed(engine::Ref* sender, ControlEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    Config::playBtnSound();
    vnSDKDelegate* channel = vnSDKDelegate::getInstance();
    // Being offline blocks the two online buttons only when isZh_hans is true. In any other
    // language they open regardless, and the service itself has to deal with the missing network.
    const bool reachable = channel->isNetworkEnable() || !channel->isZh_hans();
    switch (node->getTag()) {
        case kHudShop:
            if (engine::Node* shop = CampaignHooks::shopView()) {
                // The shop sets the flag itself, and popBoxExit resets it on the exit
                // notification.
                _popUpOpen = true;
                shop->setScale(Config::ratio());
                shop->setPosition(Config::screenCenter());
                addChild(shop, kPopUpZ);
            }
            break;
        case kHudCity:
            CusTransitionFade::create(0.5f, [] { return cityScene(0); }, engine::Color3B::BLACK, kTransSceneReplace);
            break;
        case kHudSocial:
            if (reachable)
                KTPlayCache::getInstance()->showKTView();
            else
                ToastView::createText(Config::localString("alert_connect_to_network"), 2.0f);
            break;
        case kHudRank:
            if (reachable)
                PlatformHelper::showLeaderboard();
            else
                ToastView::createText(Config::localString("alert_connect_to_network"), 2.0f);
            break;
        default: break;
    }
}

void MapSelectLayer::exit(engine::Ref*, int) {
    engine::Scene* menu = MenuLayer::scene();
    // If the menu cannot be built, the player stays on the map.
    if (!menu) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, menu, engine::Color3B::BLACK));
}

void MapSelectLayer::popBoxExit(engine::Ref*) {
    // Registered in init for the pop-up exit notification; it clears the one flag shared by the
    // difficulty box and the shop.
    _popUpOpen = false;
}

float MapSelectLayer::forceValue() {
    return static_cast<float>(GameTool::getUserForceValue());
}

void MapSelectLayer::controlButtonClicked(engine::Ref* sender, ControlEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    engine::Director* director = engine::Director::getInstance();
    auto push = [director](engine::Scene* scene) {
        if (scene) director->pushScene(scene);
    };
    switch (node->getTag()) {
        case 1: push(BattleSelectLayer::scene()); break;
        case 3: push(CampaignHooks::call(CampaignHooks::get().createSmithScene)); break;
        case 4: push(CampaignHooks::call(CampaignHooks::get().createEquipScene)); break;
        case 5:
            if (engine::Node* shop = CampaignHooks::shopView()) {
                shop->setScale(Config::ratio());
                shop->setPosition(Config::screenCenter());
                addChild(shop, kPopUpZ);
                CommonUtiles::runFadeEffect(shop, 0, 255, 0.2f);
            }
            break;
        case 6: push(CampaignHooks::call(CampaignHooks::get().createHeroSelectScene)); break;
        case 100: GameData::shareData()->loadDataFromNet(); break;
        default: break;
    }
}
