// VictoryLayer: the reward view of a campaign victory: three boxes, each opened once by a tap,
// each giving honour or a new item drawn from the map's weight table; the continue button
// leads on once every offered box is open.
#include <algorithm>
#include <cstdlib>

#include "actions/Actions.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/GameLayer.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/RewardBox.h"
#include "battle/screens/RewardBoxReader.h"
#include "battle/screens/VictoryLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/ToastView.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/UIButton.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using CU = CommonUtiles;

constexpr int kBoxes = 3;
// The box index is this character of the box's name ("reward0" .. "reward2").
constexpr std::size_t kIndexCharacter = 6;
// Grades run from 0 to this value. The draw hands an item back as grade + 1, so an item reward
// carries 1 to 5 in its first field.
constexpr int kHighestGrade = 4;
const char* const kRewardFile = "data/victory_chest_reward.json";

// Gives the layout name of a box, for example 2 becomes "reward2". rewardBoxPressed reads the
// digit back out of that name, so this format and kIndexCharacter must change together.
std::string boxName(int index) {
    return CU::formatString("reward%d", index);
}

// The click sound plays as the touch begins, but the action waits for ENDED; other touch events do
// nothing. A null widget is skipped, so callers may pass the result of a failed lookup.
void onRelease(engine::ui::Widget* widget, const std::function<void()>& action) {
    if (!widget) return;
    widget->addTouchEventListener([action](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type == TouchType::ENDED) action();
    });
}

} // namespace

// ---- the view -------------------------------------------------------------------------------------

void VictoryLayer::loadRewardView() {
    if (_curView) _curView->removeFromParent();
    _curView = nullptr;
    _openedCount = 0;
    engine::Node* view = CSBLoader::loadCSBWithReader("csb/qx_victory_reward_layer.csb", "RewardBoxReader",
                                                      &RewardBoxReader::getInstance, nullptr);
    if (!view) {
        // Without the boxes there is nothing to open: on to the battle selection.
        CusTransitionFade::create(
            0.5f, [] { return BattleNeighbours::battleSelectScene(); }, engine::Color3B::BLACK,
            kTransSceneReplace);
        return;
    }
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(view);
    _curView = view;

    auto* free = dynamic_cast<engine::ui::Button*>(viewChild("btn_free"));
    if (free) {
        free->setPressedActionEnabled(true);
        free->setTitleText(Config::localString("game_over_free_chest"));
        if (engine::Label* title = free->getTitleRenderer())
            title->enableShadow(engine::Color4B::BLACK, engine::Size(1, -1));
        onRelease(free, [this] { freeBtnPressed(); });
        // Set up completely but left hidden; nothing in this method shows it again.
        free->setVisible(false);
    }
    for (int i = 0; i < kBoxes; ++i) {
        if (auto* box = dynamic_cast<RewardBox*>(viewChild(boxName(i)))) {
            box->setPressedCallback([this](RewardBox* pressed) { rewardBoxPressed(pressed); });
            box->setIsLock(false);
        }
    }
    // With gambling disabled only two boxes are offered. The third is hidden and also locked,
    // because updateGoBtn looks at the lock and not at visibility: left unlocked, an unseen box
    // would keep the continue button disabled. The second box takes over the third's position.
    if (vnSDKDelegate::getInstance()->isGamblingDisabled()) {
        if (free) free->setVisible(false);
        auto* third = dynamic_cast<RewardBox*>(viewChild(boxName(2)));
        engine::Node* second = viewChild(boxName(1));
        if (third) {
            third->setVisible(false);
            third->setIsLock(true);
            if (second) second->setPosition(third->getPosition());
        }
    }
    if (auto* resume = dynamic_cast<engine::ui::Button*>(viewChild("btn_resume"))) {
        resume->setPressedActionEnabled(true);
        resume->setTitleText(Config::localString("game_over_next"));
        if (engine::Label* title = resume->getTitleRenderer())
            title->enableOutline(engine::Color4B(255, 233, 198, 255), 1);
        onRelease(resume, [] {
            CusTransitionFade::create(
                0.5f, [] { return BattleNeighbours::battleSelectScene(); }, engine::Color3B::BLACK,
                kTransSceneReplace);
        });
    }
    updateGoBtn();
    _rewardViewLoaded = true;
    // On a tutorial map the chest is recorded as received as soon as the view is up, before a box
    // has been opened. The key holds the current level, so level 3 sets "tutorial_3_chest_getted"
    // to 1.
    if (GameLayer::isTutorialMap()) {
        GameData* data = GameData::shareData();
        data->setIntForKey(1, CU::formatString("tutorial_%d_chest_getted", data->getCurLv()));
    }
}

// Works out the continue button from the boxes themselves, not from _openedCount. A box holds it
// back only while it is both openable and unlocked, so opened, locked and absent boxes do not
// count. Call this after any change to those two flags.
void VictoryLayer::updateGoBtn() {
    auto* resume = dynamic_cast<engine::ui::Widget*>(viewChild("btn_resume"));
    if (!resume) return;
    bool waiting = false;
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = dynamic_cast<RewardBox*>(viewChild(boxName(i)));
        if (box && box->isOpenable() && !box->isLocked()) waiting = true;
    }
    resume->setEnabled(!waiting);
}

// ---- opening a box --------------------------------------------------------------------------------

void VictoryLayer::rewardBoxPressed(RewardBox* box) {
    if (!box) return;
    const std::string& name = box->getName();
    // Guards the character access below: "reward1" has 7 characters, so index 6 exists and '1' -
    // '0' gives 1. A shorter name is ignored.
    if (name.size() <= kIndexCharacter) return;
    const int index = name[kIndexCharacter] - '0';
    // A locked box only plays its refusal and keeps its openable flag, so it can still be opened
    // once it has been unlocked.
    if (box->isLocked()) {
        box->showRejectEffect();
        QXAudioManager::getInstance()->playEffect("chest-locked");
        return;
    }
    box->setOpenable(false);
    rewardBoxOpened(index);
}

// Clearing the openable flag before the effect starts takes the box out of the waiting set; the
// reward itself is drawn and given only when the effect calls back.
void VictoryLayer::rewardBoxOpened(int index) {
    auto* box = dynamic_cast<RewardBox*>(viewChild(boxName(index)));
    if (!box) return;
    box->setIsLock(false);
    box->setOpenable(false);
    // The callback holds a counted reference, so the layer outlives the effect even if it leaves
    // the scene meanwhile; a plain this could dangle by the time grantReward runs.
    engine::RefPtr<VictoryLayer> keep(this);
    box->showOpenEffect([keep, index](RewardBox* opened) { keep->grantReward(opened, index); });
}

// Reads the drawn pair by its first field: above 0 is an item whose kind is the second field, 0 is
// honour, and below 0 is nothing. Even an empty result reaches the count and updateGoBtn at the
// end, so a failed draw does not leave the player stuck here.
void VictoryLayer::grantReward(RewardBox* box, int index) {
    const RewardData reward = getRewardDataWithRewardLv(index);
    GameData* data = GameData::shareData();
    engine::Node* shown = nullptr;
    std::string toast;
    std::function<void()> showCard;
    if (reward.first > 0) {
        const int kind = reward.second;
        // The item enters the store here, before any animation, so the gift does not depend on the
        // card being shown.
        const int place = GameTool::addNewProToStore(kind, true);
        engine::Dictionary* info = data->getProInfoByTag(kind);
        const std::string name = info ? info->valueForKey("name")->getStdString() : "";
        toast = Config::localString(name);
        shown = engine::Sprite::create(CU::formatString("image/pro/%s.png", name.c_str()));
        // The card shows the item in the store place it was given.
        showCard = [place] {
            // The slot is looked up when the card is about to appear, not when the item was given.
            // A negative place or slot, or no running scene, means no card. The lambda captures
            // only the place, so it needs neither the box nor this layer.
            const int slot = place >= 0 ? GameData::shareData()->getProSlotInStoreByTag(place) : -1;
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            engine::Node* card = slot >= 0 ? BattleNeighbours::itemCard(slot) : nullptr;
            if (!card || !running) return;
            card->setScale(Config::ratio());
            card->setPosition(Config::screenCenter());
            running->addChild(card, GameLayer::kTopZOrder);
        };
    } else if (reward.first == 0) {
        // Honour is paid at twice the drawn amount: a draw of 375 shows and earns 750.
        const int amount = reward.second * 2;
        toast = CU::formatString(Config::localString("get_honor_alert").c_str(), amount);
        data->earnMer(amount);
        shown = GameTool::generateMerGetNode(amount);
    }
    if (shown && box) {
        const engine::Size size = box->getContentSize();
        // Lets the fade reach the children of the shown node; without it only the node's own
        // opacity would change.
        shown->setCascadeOpacityEnabled(true);
        shown->setPosition(size.width / 2, size.height / 2);
        box->addChild(shown, 10);
        // The picture rises by one box height in 0.5 s, fades in 0.2 s, then the card opens and
        // the picture removes itself. With no picture or no box to carry it, the branch below
        // opens the card at once.
        shown->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, size.height)),
                                                  engine::FadeOut::create(0.2f),
                                                  engine::CallFunc::create([showCard] {
                                                      if (showCard) showCard();
                                                  }),
                                                  engine::RemoveSelf::create()));
    } else if (showCard) {
        showCard();
    }
    if (!toast.empty()) ToastView::createText(toast, 2.0f);
    ++_openedCount;
    updateGoBtn();
}

// ---- the draw -------------------------------------------------------------------------------------

VictoryLayer::RewardData VictoryLayer::getRewardDataWithRewardLv(int index) {
    GameData* data = GameData::shareData();
    return getRewardDataWithRewardLv(Config::jsonForKey(kRewardFile, nullptr), data->getSelectMapTag(),
                                     data->getCurDLv(), getScore(), index, GameLayer::isTutorialMap());
}

// Takes its inputs as parameters, so apart from the random numbers and the Config item tables the
// result depends only on them. The spread is drawn first, then the box's weight table decides
// between honour and an item grade; the spread matters only for honour.
VictoryLayer::RewardData VictoryLayer::getRewardDataWithRewardLv(const Json::Value& document, int mapTag,
                                                                 int difficulty, int stars, int box,
                                                                 bool tutorial) {
    const float base = static_cast<float>(jsonDouble(jsonMember(document, "base_mer")));
    const float mapF = static_cast<float>(jsonDouble(jsonMember(document, "map_ratio"))) * mapTag;
    const float difF = static_cast<float>(jsonDouble(jsonMember(document, "difficult_ratio"))) * difficulty;
    const float floating = static_cast<float>(jsonDouble(jsonMember(document, "floating")));

    // More stars favour a low draw, which means more honour.
    float u = CU::myRand_0_1();
    // Keeps the smallest of as many draws as there are stars: 3 stars take three draws, while 0 or
    // 1 star takes one.
    for (int i = 1; i < stars; ++i)
        u = std::min(u, CU::myRand_0_1());
    // Maps u from 0..1 onto +floating..-floating. With floating 0.5, u = 0.25 gives 0.5 - 0.25 =
    // +0.25, and u = 0.5 gives no change.
    const float spread = floating - 2 * floating * u;

    const Json::Value& weights =
        jsonMember(jsonMember(jsonMember(document, "probability"), CU::formatString("%d", mapTag)),
                   CU::formatString("preset_%d", box));
    const float v = CU::myRand_0_1();
    std::string key;
    if (weights.isObject()) {
        // Adds up the weights until the sum passes v. With weights 0.5, 0.3 and 0.2, v = 0.6 skips
        // the first (0.5) and takes the second (0.8). If the sum never passes v, or there is no
        // table for this map and box, the key stays empty and ends up as grade 0 below, which is
        // an item and not honour.
        float sum = 0;
        for (const std::string& name : weights.getMemberNames()) {
            sum += static_cast<float>(jsonDouble(weights[name]));
            if (sum > v) {
                key = name;
                break;
            }
        }
    }
    if (key.find("mer") != std::string::npos) {
        // Each step drops its fraction before the next. Base 100 with difF 1 gives 200, mapF 0.5
        // makes it 300, and a spread of 0.25 makes it 375.
        const int step1 = static_cast<int>(base * (difF + 1));
        const int step2 = static_cast<int>(static_cast<float>(step1) * (mapF + 1));
        return {0, static_cast<int>(static_cast<float>(step2) * (spread + 1))};
    }
    // The grade is the one character after the last "_" (none found: grade 0).
    const std::size_t underscore = key.find_last_of('_');
    const std::string digit =
        key.empty() ? "" : key.substr(underscore == std::string::npos ? 0 : underscore + 1, 1);
    int grade = std::atoi(digit.c_str());
    // On a tutorial map a grade 2 draw is lowered to grade 0; other grades stay as drawn.
    if (tutorial && grade == 2) grade = 0;
    // A grade outside 0-4, or one without a kind to draw, gives nothing.
    if (grade < 0 || grade > kHighestGrade) return {-1, 0};
    const int kind = Config::getRandomPro(grade, Config::getRandomProType(grade));
    if (kind < 0) return {-1, 0};
    // Shifted by one so that a grade 0 item is not taken for honour, whose first field is 0: grade
    // 3 with kind 12 returns {4, 12}.
    return {grade + 1, kind};
}

// ---- the free box ---------------------------------------------------------------------------------

void VictoryLayer::unlockRewardBox(RewardBox* box) {
    if (!box) return;
    if (auto* resume = dynamic_cast<engine::ui::Widget*>(viewChild("btn_resume"))) resume->setEnabled(false);
    // The box is made unopenable while the effect runs and then gets its former flag back, so a
    // box that was already opened does not become openable again. updateGoBtn must follow the
    // restore, as it decides from the new flags whether the continue button comes back.
    const bool openable = box->isOpenable();
    box->setOpenable(false);
    engine::RefPtr<VictoryLayer> keep(this);
    box->showUnlockEffect([keep, box, openable] {
        box->setIsLock(false);
        box->setOpenable(openable);
        keep->updateGoBtn();
    });
}

void VictoryLayer::unlockRewardBox(int index) {
    unlockRewardBox(dynamic_cast<RewardBox*>(viewChild(boxName(index))));
}

void VictoryLayer::freeBtnPressed() {
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    if (!ads->isVideoReady()) {
        ToastView::createText(Config::localString("no_video_alert"), 2.0f);
        return;
    }
    QXAudioManager::getInstance()->puaseMusic(true);
    // Keeps the player from leaving while the video runs. On completion the button's state is
    // settled after box 1's unlock effect; any other state settles it straight away through
    // updateGoBtn.
    if (auto* resume = dynamic_cast<engine::ui::Widget*>(viewChild("btn_resume"))) resume->setEnabled(false);
    engine::RefPtr<VictoryLayer> keep(this);
    ads->showVideo([keep](vnAdsManagerCC::State state, const StringMap&) {
        if (state == vnAdsManagerCC::kCompleted) {
            if (auto* free = dynamic_cast<engine::ui::Widget*>(keep->viewChild("btn_free")))
                free->setEnabled(false);
            keep->unlockRewardBox(1);
        } else {
            keep->updateGoBtn();
        }
        QXAudioManager::getInstance()->puaseMusic(false);
    });
}
