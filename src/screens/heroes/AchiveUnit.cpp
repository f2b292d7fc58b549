// AchiveUnit: the two row layouts, filled from the achievement and collection tables and the
// save's states and piece counts, the claim button and the piece taps.
#include "screens/heroes/AchiveUnit.h"

#include <json/json.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/ui/CSBLoader.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/ProButton.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// A null dictionary reads as 0, which looks the same as a stored 0; where absence matters, callers
// test the key with has first.
int intOf(engine::Dictionary* dic, const char* key) {
    return dic ? dic->valueForKey(key)->intValue() : 0;
}
bool has(engine::Dictionary* dic, const char* key) {
    return dic && dic->objectForKey(key);
}
std::string textOf(engine::Dictionary* dic, const char* key) {
    return has(dic, key) ? dic->valueForKey(key)->getCString() : "";
}

// The table is keyed by the hero's number written as text, so hero 12 is looked up under "12". The
// "name" found there is a localisation key, and anything but a string is treated as an empty key.
std::string heroName(int hero) {
    const Json::Value& name = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(), "name", nullptr);
    return Config::localString(name.isString() ? name.asString() : "");
}
} // namespace

// ---- rules ----

AchiveUnit::Reward AchiveUnit::achieveRewardOf(engine::Dictionary* reward) {
    // The first key found decides the kind, so an entry with both "honor" and "hero" pays honour
    // only. A null dictionary, or one with none of these keys, leaves kRewardNone.
    Reward r;
    if (has(reward, "honor")) {
        r.kind = kRewardHonor;
        r.value = intOf(reward, "honor");
    } else if (has(reward, "hero")) {
        r.kind = kRewardHero;
        r.value = intOf(reward, "hero");
    } else if (has(reward, "pro")) {
        r.kind = kRewardPro;
        r.value = intOf(reward, "pro");
        // The flag separates an item with no "prolv" from one whose level is 0, since level is 0
        // in both cases; loadAchive picks its text by the flag.
        if (has(reward, "prolv")) {
            r.level = intOf(reward, "prolv");
            r.hasLevel = true;
        }
    }
    return r;
}

// Sets recognise only these two keys: a "hero" or "pro" entry here yields kRewardNone. As with
// achievements, "honor" wins when both keys are present.
AchiveUnit::Reward AchiveUnit::gatherRewardOf(engine::Dictionary* reward) {
    Reward r;
    if (has(reward, "honor")) {
        r.kind = kRewardHonor;
        r.value = intOf(reward, "honor");
    } else if (has(reward, "pro_grade")) {
        r.kind = kRewardGrade;
        r.value = intOf(reward, "pro_grade");
    }
    return r;
}

// Only a reached achievement can be claimed, and only a taken one shows the mark. Any other value,
// including one the table does not know, falls to the disabled "not reached" state. The title is a
// localisation key, which loadAchive translates.
AchiveUnit::ButtonState AchiveUnit::buttonStateOf(int state) {
    switch (state) {
    case AchievementData::kAchieveReached:
        return ButtonState{true, "reached", false};
    case AchievementData::kAchieveRewardTaken:
        return ButtonState{false, "received", true};
    default:
        return ButtonState{false, "not reached", false};
    }
}

// ---- build ----

AchiveUnit* AchiveUnit::create(int type, int id) {
    auto* unit = new AchiveUnit();
    return engine::finishCreate(unit, unit->initWithType(type, id));
}

// Balances the retain made in layoutOfType. Both layouts may be held here, including the one that
// is not currently a child of the row.
AchiveUnit::~AchiveUnit() {
    ENGINE_SAFE_RELEASE_NULL(_gatherLayout);
    ENGINE_SAFE_RELEASE_NULL(_achiveLayout);
}

bool AchiveUnit::initWithType(int type, int id) {
    if (!TableViewCell::init()) return false;
    // The type must be kTypeNone before the reload, because reloadWithType attaches a layout only
    // when the type changes. The callbacks are cleared as well, so the owner has to set them after
    // create.
    _type = kTypeNone;
    _pressed = nullptr;
    _piece = nullptr;
    reloadWithType(type, id);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so a drag that starts on a row can still reach the list that scrolls
    // it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Only collection rows have pieces to tap, so achievement rows refuse the touch here and
        // get no move or end events. The bounds test uses the row's own space and the content size
        // copied from the layout.
        if (_type != kTypeGather || !CommonUtiles::isNodeActive(this)) return false;
        const engine::Vec2 p = convertTouchToNodeSpace(touch);
        const engine::Size size = getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return false;
        _moved = false;
        _touchStart = touch->getLocation();
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // The compared distance is squared, so 100 means 10 units: a move of (6, 8) gives exactly
        // 100 and still counts as a tap, while (8, 8) gives 128 and becomes a drag. Once set, the
        // flag holds until the next touch begins, so returning to the start does not make it a tap
        // again.
        if (!_moved && touch->getLocation().distanceSquared(_touchStart) > 100) _moved = true;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (_moved) return;
        Config::playBtnSound();
        const int piece = getGatherIdWithTouch(touch);
        // The callback gets the piece id, not the holder's index. A tap between the pieces gives
        // -1 and reports nothing, though the sound has already played.
        if (piece != -1 && _piece) _piece(piece);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

engine::Node* AchiveUnit::getLayout() const {
    return _type == kTypeAchive ? _achiveLayout : _type == kTypeGather ? _gatherLayout : nullptr;
}

// Loads each layout at most once per row and keeps it for reuse. Any type other than kTypeAchive
// selects the collection layout, so the caller must rule out kTypeNone first.
engine::Node* AchiveUnit::layoutOfType(int type) {
    // A reference to the member itself, so the assignment below fills the cache.
    engine::Node*& layout = type == kTypeAchive ? _achiveLayout : _gatherLayout;
    if (layout) return layout;
    layout = CSBLoader::loadCSBWithReader(
        type == kTypeAchive ? "csb/qx_achive_unit.csb" : "csb/qx_gather_unit.csb", nullptr);
    if (!layout) return nullptr;
    // The row needs its own reference because reloadWithType removes all children on a type
    // change, which would otherwise drop the layout while the member still points at it.
    layout->retain();
    auto* button = dynamic_cast<engine::ui::Button*>(
        layout->findChildByNameRecursive(type == kTypeAchive ? "btn_get" : "btn_change"));
    if (button) {
        // Connected once, when the layout is loaded; later switches between types reuse the same
        // button and must not connect it again.
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchType event) { claimTouched(sender, static_cast<int>(event)); });
        if (type == kTypeGather) button->setTitleText(Config::localString("achivement_layer_btn_change"));
    }
    return layout;
}

// The sound plays on press but the claim is reported on release, so a press that ends any other
// way claims nothing. The row grants nothing itself: it passes itself to the callback, whose owner
// can read getReward and getNeeds.
void AchiveUnit::claimTouched(engine::Ref*, int event) {
    if (event == static_cast<int>(TouchType::BEGAN)) {
        if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect("buy", false, 1, 0, 1);
    } else if (event == static_cast<int>(TouchType::ENDED)) {
        if (_pressed) _pressed(this);
    }
}

// Skips the work when the row already shows this entry. After a claim or a change in piece counts
// the type and id are the same, so reloadWithType has to be called directly to refresh the row.
void AchiveUnit::updateWithType(int type, int id) {
    if (type != _type || id != _id) reloadWithType(type, id);
}

void AchiveUnit::reloadWithType(int type, int id) {
    // Children are swapped only when the kind of row changes; a reused row of the same kind keeps
    // its layout and just gets new contents below.
    if (type != _type) {
        removeAllChildren();
        _button = nullptr;
        if (type == kTypeAchive || type == kTypeGather) {
            if (engine::Node* layout = layoutOfType(type)) {
                setContentSize(layout->getContentSize());
                addChild(layout);
                // Each layout has its own button, so the pointer must follow the layout now
                // attached; it stays null when the layout has no such button.
                _button = dynamic_cast<engine::ui::Button*>(
                    layout->findChildByNameRecursive(type == kTypeAchive ? "btn_get" : "btn_change"));
            }
        }
    }
    // Set before getLayout, which chooses the layout by _type. With kTypeNone, or a layout that
    // failed to load, there is nothing to fill.
    _type = type;
    _id = id;
    if (!getLayout()) return;
    if (type == kTypeAchive)
        loadAchive(id);
    else if (type == kTypeGather)
        loadGather(id);
}

// ---- achievement row ----

void AchiveUnit::loadAchive(int id) {
    engine::Node* layout = _achiveLayout;
    if (!layout) return;
    AchievementData* records = AchievementData::getInstance();
    engine::Dictionary* entry = records->getAchieveInfo(id);
    auto* title = dynamic_cast<engine::ui::Text*>(layout->findChildByNameRecursive("text_title"));
    auto* rewardText = dynamic_cast<engine::ui::Text*>(layout->findChildByNameRecursive("text_reward"));
    auto* contain = dynamic_cast<engine::ui::Text*>(layout->findChildByNameRecursive("text_contain"));
    engine::Node* mark = layout->findChildByNameRecursive("spt_flag_get");
    engine::Node* flagBg = layout->findChildByNameRecursive("achive_unit_flag_bg");

    // An unknown id gives a null entry, which textOf turns into empty text, so a reused row does
    // not keep the previous title.
    if (title) title->setString(textOf(entry, "title"));
    // The position is worked out from the title's size, so this must follow the title's new text.
    if (title && rewardText)
        rewardText->setPosition(CommonUtiles::pointMake(1, 0.5f, 48, title->getContentSize()));
    if (contain) {
        // Adapting to the text is turned off first so that the fixed 360 by 63 box holds and long
        // text is laid out inside it.
        contain->ignoreContentAdaptWithSize(false);
        contain->setContentSize(engine::Size(360, 63));
        contain->setString(textOf(entry, "info"));
    }

    const ButtonState state = buttonStateOf(records->getAchieveState(id));
    if (_button) {
        _button->setEnabled(state.enabled);
        _button->setTitleText(Config::localString(state.titleKey));
        // A title too wide for the picture's middle widens the button; otherwise it keeps the
        // picture's size.
        const engine::Size frame = _button->getNormalTextureSize();
        // Insets are the parts of the picture outside its stretchable middle. With a picture 100
        // wide and a middle of 60 they come to 40: a title 80 wide exceeds 60 and makes the button
        // 120, while one of 50 leaves it at 100.
        const float insets = frame.width - _button->getCapInsetsNormalRenderer().size.width;
        engine::Label* label = _button->getTitleRenderer();
        const float width = label ? label->getContentSize().width : 0;
        if (width > frame.width - insets)
            _button->setContentSize(engine::Size(width + insets, _button->getContentSize().height));
        else
            _button->setContentSize(frame);
    }
    if (mark) mark->setVisible(state.markShown);

    _reward =
        achieveRewardOf(dynamic_cast<engine::Dictionary*>(entry ? entry->objectForKey("reward") : nullptr));
    if (!flagBg) return;
    // The row is reused, so the previous reward's picture has to go before a new one is added. The
    // text starts empty for the same reason: a reward of no known kind clears the old line.
    flagBg->removeAllChildren();
    const engine::Vec2 centre(flagBg->getContentSize().width / 2, flagBg->getContentSize().height / 2);
    std::string text;
    GameData* data = GameData::shareData();
    if (_reward.kind == kRewardHonor) {
        engine::Sprite* flag = FrameSprite::create("archive_unit_flag.png");
        flag->setAnchorPoint(engine::Vec2(0.37f, 0.45f));
        flag->setOpacity(200);
        flag->setPosition(centre);
        flagBg->addChild(flag);
        text = CommonUtiles::fillTemplate(Config::localString("achivement_layer_title_reward_honor"),
                                          {std::to_string(_reward.value)});
    } else if (_reward.kind == kRewardHero) {
        const Json::Value& head =
            Config::jsonForKey("ui_config/HeroUIInfo.json",
                               CommonUtiles::formatString("%d", _reward.value).c_str(), "head", nullptr);
        engine::Sprite* face = FrameSprite::create(head.isString() ? head.asString() : "");
        face->setScale(0.8f);
        face->setPosition(centre);
        flagBg->addChild(face);
        text = CommonUtiles::fillTemplate(Config::localString("achivement_layer_title_reward_hero"),
                                          {heroName(_reward.value)});
    } else if (_reward.kind == kRewardPro) {
        engine::Sprite* picture = ProButton::getSpriteWithType(_reward.value);
        picture->setScale(0.8f);
        picture->setPosition(centre);
        flagBg->addChild(picture);
        // The name is read through textOf, so an item missing from the table shows an empty key's
        // text instead of failing.
        engine::Dictionary* info = data->getProInfoByTag(_reward.value);
        const std::string name = Config::localString(textOf(info, "name"));
        text =
            _reward.hasLevel
                ? CommonUtiles::fillTemplate(Config::localString("achivement_layer_title_reward_proWithLv"),
                                             {name, std::to_string(_reward.level)})
                : CommonUtiles::fillTemplate(Config::localString("achivement_layer_title_reward_pro"),
                                             {name});
    }
    if (rewardText) rewardText->setString(text);
}

// ---- collection row ----

void AchiveUnit::loadGather(int id) {
    engine::Node* layout = _gatherLayout;
    if (!layout) return;
    GatherManager* gather = GatherManager::getInstance();
    engine::Dictionary* set = gather->getCollectionInfoById(id);
    // Clears all four holders before filling, since the previous set may have had more pieces. Tag
    // -1 marks a holder as empty, and getGatherIdWithTouch skips it.
    for (int i = 3; i >= 0; --i) {
        if (engine::Node* holder =
                layout->findChildByNameRecursive(CommonUtiles::formatString("gather_%d", i))) {
            holder->setTag(-1);
            holder->removeAllChildren();
            holder->setVisible(false);
        }
    }
    _needs.clear();

    bool enough = true;
    auto* pros = dynamic_cast<engine::Array*>(set ? set->objectForKey("pros") : nullptr);
    int i = 0;
    if (pros) {
        for (engine::Ref* obj : *pros) {
            auto* need = dynamic_cast<engine::Dictionary*>(obj);
            // Skipping without advancing i keeps the shown pieces in consecutive holders, with no
            // gap for the bad entry.
            if (!need) continue;
            const int piece = intOf(need, "id");
            const int count = intOf(need, "count");
            const int held = gather->getGatherCount(piece);
            if (engine::Node* holder =
                    layout->findChildByNameRecursive(CommonUtiles::formatString("gather_%d", i))) {
                holder->setVisible(true);
                // The tag carries the piece id from here to getGatherIdWithTouch, which is how a
                // tap is turned back into a piece.
                holder->setTag(piece);
                const std::string file = CommonUtiles::formatString("image/gather/gather_%d.png", piece);
                engine::Sprite* picture = engine::Sprite::create(file);
                if (!picture) picture = engine::Sprite::createPlaceholder(file);
                picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
                holder->addChild(picture);
                engine::Label* label = engine::Label::createWithSystemFont(
                    CommonUtiles::formatString("%d/%d", held, count), "Helvetica", 20);
                label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                label->setPosition(picture->getContentSize().width / 2, 18);
                picture->addChild(label);
            }
            // Recorded outside the holder check, so a piece with no holder to show it is still
            // required. Holding 2 of 3 shows "2/3" and one such shortage disables the exchange,
            // whatever the other counts are.
            _needs.emplace_back(piece, count);
            if (held < count) enough = false;
            ++i;
        }
    }
    // The flag starts true, so a set with no usable pieces would count as complete; the second
    // test keeps its button disabled.
    if (_button) _button->setEnabled(enough && !_needs.empty());

    _reward = gatherRewardOf(dynamic_cast<engine::Dictionary*>(set ? set->objectForKey("reward") : nullptr));
    engine::Node* container = layout->findChildByNameRecursive("pro_container");
    if (!container) return;
    container->removeAllChildren();
    const engine::Vec2 centre(container->getContentSize().width / 2, container->getContentSize().height / 2);
    if (_reward.kind == kRewardHonor) {
        engine::Sprite* plate = FrameSprite::create("archive_mer.png");
        plate->setPosition(centre);
        container->addChild(plate);
        engine::Label* amount =
            engine::Label::createWithSystemFont(std::to_string(_reward.value), "Helvetica", 26);
        amount->setColor(engine::Color3B(255, 233, 198));
        amount->enableOutline(engine::Color4B::BLACK, 1);
        amount->setPosition(85, 19);
        plate->addChild(amount);
    } else if (_reward.kind == kRewardGrade) {
        static const char* const frames[] = {"archive_zhongpin.png", "archive_shangpin.png",
                                             "archive_xianpin.png"};
        // Grades 1 to 3 map to frames 0 to 2, so grade 2 shows the middle one. Any other grade
        // draws no badge, but _reward still holds it.
        if (_reward.value >= 1 && _reward.value <= 3) {
            engine::Sprite* badge = FrameSprite::create(frames[_reward.value - 1]);
            badge->setPosition(centre);
            container->addChild(badge);
        }
    }
}

// Relies on the tags set by loadGather. Holders are tried from 3 down to 0, so where two overlap
// the higher index wins.
int AchiveUnit::getGatherIdWithTouch(engine::Touch* touch) const {
    if (_type != kTypeGather || !_gatherLayout || !touch) return -1;
    for (int i = 3; i >= 0; --i) {
        engine::Node* holder =
            _gatherLayout->findChildByNameRecursive(CommonUtiles::formatString("gather_%d", i));
        if (!holder || holder->getTag() == -1 || !holder->getParent()) continue;
        // A bounding box is expressed in the parent's space, so the touch is converted with the
        // parent and not with the holder.
        if (holder->getBoundingBox().containsPoint(holder->getParent()->convertTouchToNodeSpace(touch)))
            return holder->getTag();
    }
    return -1;
}

// Both tables have three names, which is the reason for the 0 to 2 range. The search runs in the
// layout now shown, so the same index gives a different node for each kind of row.
engine::Node* AchiveUnit::getHelpNode(int index) const {
    engine::Node* layout = getLayout();
    if (!layout) return nullptr;
    static const char* const achive[] = {"text_reward", "text_contain", "btn_get"};
    static const char* const gather[] = {"gather_0", "pro_container", "btn_change"};
    if (index < 0 || index > 2) return nullptr;
    return layout->findChildByNameRecursive(_type == kTypeAchive ? achive[index] : gather[index]);
}

// Changes the button's look together with its touch state. It is independent of the achievement's
// state and the piece counts, and the next reload sets the enabled flag from those again.
void AchiveUnit::setEnable(bool enabled) {
    if (!_button) return;
    _button->setEnabled(enabled);
    if (enabled)
        CommonUtiles::convertToNormalR(_button);
    else
        CommonUtiles::convertToGreyR(_button);
}
