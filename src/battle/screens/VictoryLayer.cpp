// VictoryLayer: creation and the victory's writes, the score view (stars, best hero, damage,
// buttons, share), its animations and the rate-us prompt. The reward view is in
// VictoryLayerRewards.cpp.
#include "battle/screens/VictoryLayer.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/GameLayer.h"
#include "battle/screens/BattleNeighbours.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/ToastView.h"
#include "platform/PlatformHelper.h"
#include "platform/UmengManager.h"
#include "platform/vnSDKDelegate.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using CU = CommonUtiles;

// Builds the screen of a won battle and saves the win. init writes the victory inside one
// transaction, then loads the score view into _curView and fills it with buttons, totals, grade
// and best hero. The next button either changes the scene through btnPressed or slides _curView
// out, lets loadRewardView run and slides _curView back in, after which the rate-us prompt may
// open. viewChild looks names up in _curView, so its result depends on which view is current. The
// stars are worked out from the running battle on demand, not kept in the layer.
constexpr int kVictorySheets = 18;
constexpr int kPortraitSheets = 27;
constexpr int kBossBattle = 4;
// Shared by the clipped portrait and the mask laid over it, in the score view's coordinates; one
// constant keeps the two aligned.
const engine::Vec2 kPortraitAt(123, 147);
const engine::Vec2 kShareAt(357, 7);
const char* const kShareImage = "wx_shareImage.png";
// Filled with kRateVersion, giving "rate_us_6". Raising that number makes a new key, so players
// who have already rated can be asked again; the refusal key below carries no version and keeps
// its value.
const char* const kRatedKey = "rate_us_%d";
const int kRateVersion = 6;
const char* const kRefusedAtKey = "rate_us_cancel_at_victory_times";

// Falls back to a placeholder when the frame is unknown. Callers such as init and shareNode use
// the result without a null check, so this must keep returning a sprite.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
}

// True when either of the two selected lines holds a hero with this tag; entries that are not
// dictionaries are skipped.
bool heroLinedUp(int tag) {
    GameData* data = GameData::shareData();
    for (int line : {1, 2})
        for (engine::Ref* r : *data->getHerosBySelect(line))
            if (auto* row = dynamic_cast<engine::Dictionary*>(r);
                row && row->valueForKey("tag")->intValue() == tag)
                return true;
    return false;
}

// Sound on the press, the action on the release.
void onRelease(engine::ui::Widget* widget, const std::function<void(engine::Ref*)>& action) {
    if (!widget) return;
    widget->addTouchEventListener([action](engine::Ref* sender, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type == TouchType::ENDED) action(sender);
    });
}

} // namespace

// ---- creation and the victory's writes -------------------------------------------------------

VictoryLayer* VictoryLayer::create() {
    return engine::createAndInit<VictoryLayer>();
}

VictoryLayer::~VictoryLayer() = default;

bool VictoryLayer::init() {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(kVictorySheets);
    {
        // The block ends the transaction before any view is built. All writes of the victory
        // belong between its construction and commit; a write moved below would be saved
        // separately from the rest.
        GameData::Transaction victory(GameData::shareData());
        writeVictory(getScore());
        victory.commit();
    }
    // Registration follows the layer's time on stage: entering adds it as a share target and
    // leaving removes it. The callback captures the bare this pointer, so the two must stay
    // paired.
    setOnEnterCallback([this] {
        QXAudioManager::getInstance()->playEffect("battleWin");
        UmengManager::getInstance()->addTarget(
            this, [this](bool success, const std::string& error) { shareEnded(success, error); });
    });
    setOnExitCallback([this] { UmengManager::getInstance()->removeTarget(this); });

    _curView = CSBLoader::loadCSBWithReader("csb/qx_victory_layer.csb", nullptr);
    if (!_curView) return false;
    const engine::Size size = _curView->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _curView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _curView->setPosition(size.width / 2, size.height / 2);
    addChild(_curView);
    // A child of the layer at depth -1, not of _curView, so it stays in place behind while the
    // views slide out and in. It is scaled to twice the screen in both directions, and the size
    // check avoids a division by zero.
    engine::Sprite* backdrop = frameSprite("viewBg.png");
    const engine::Size screen = Config::ScreenSize();
    const engine::Size b = backdrop->getContentSize();
    if (b.width > 0 && b.height > 0)
        backdrop->setScale(2 * screen.width / b.width, 2 * screen.height / b.height);
    backdrop->setPosition(size.width / 2, size.height / 2);
    addChild(backdrop, -1);

    // These three work on _curView and the layer's size, so they come after both are set.
    initButton();
    showScore();
    showBestHero();
    return true;
}

// The victory count goes up first, so the rate-us check made later on this screen already includes
// this win.
void VictoryLayer::writeVictory(int stars) {
    PlatformHelper::increaseVictoryTime(1);
    updateGameData();
    updateBestScore(stars);
}

void VictoryLayer::updateGameData() {
    GameData* data = GameData::shareData();
    // Challenge battles keep their state in their own row and return early, so map progress,
    // stories and achievements below belong to the other modes.
    if (data->getGameMode() == 1) {
        // The challenge box pays a won challenge out (0 not won, 1 won, 2 claimed).
        engine::Dictionary* row = data->getSelectCMap();
        // Only 0 moves to 1. Winning a challenge again after its reward was claimed leaves the 2
        // in place, so it cannot be claimed twice.
        if (row && row->valueForKey("reward")->intValue() == 0)
            data->updateCMapData(row->valueForKey("city")->intValue(), row->valueForKey("tag")->intValue(),
                                 "reward", "1");
        return;
    }
    const int map = data->getSelectMapTag();
    const int battle = data->getCurLv();
    const int difficulty = data->getCurDLv();
    // Only a win at or beyond the furthest level advances it: with the furthest at 3, winning
    // battle 3 sets 4, while replaying battle 1 changes nothing.
    if (battle >= data->getCurDlvMaxLv()) data->setCurDlvMapLv(battle + 1);
    // The boss battle also opens the next map, so a win on map 2 unlocks map 3, and it records
    // this map for the difficulty and frees the city house story.
    if (battle == kBossBattle) {
        data->updateMapData(map + 1, "unlock", "1");
        AchievementData::getInstance()->addDifficultyRecord(difficulty, map);
        StoryDialogManager::getInstance()->setStoryOfCityHouseCanPlay(map, true);
    }
    StoryDialogManager::getInstance()->setStoryOfBattleCanPlay(map, battle, true);
    // These records need both the right map and the right hero in the line-up at the time of
    // saving; the difficulty and battle are stored with them.
    if (map == 2 && heroLinedUp(20)) AchievementData::getInstance()->addJYGRecord(difficulty, battle);
    if (map == 4 && heroLinedUp(0)) AchievementData::getInstance()->addYZLRecord(difficulty, battle);
}

void VictoryLayer::updateBestScore(int stars) {
    GameData* data = GameData::shareData();
    if (data->getGameMode() == 1) {
        engine::Dictionary* row = data->getSelectCMap();
        // The comparison is strict, so an equal or lower result causes no write: a stored 2
        // survives a win with 1 or 2 stars. The row takes its values as text, hence the
        // formatting.
        if (row && row->valueForKey("score")->intValue() < stars)
            data->updateCMapData(row->valueForKey("city")->intValue(), row->valueForKey("tag")->intValue(),
                                 "score", CU::formatString("%d", stars));
        return;
    }
    const int map = data->getSelectMapTag();
    const int battle = data->getCurLv();
    const int difficulty = data->getCurDLv();
    if (data->getBattleScore(map, battle, difficulty) < stars)
        data->setBattleScore(map, battle, difficulty, stars);
}

// ---- score --------------------------------------------------------------------------------------

int VictoryLayer::getScore() const {
    GameLayer* battle = GameLayer::currentLayer();
    // Reads the castle points as they are at the moment of the call. init uses it for the saved
    // score and showScore for the grade shown, so the battle's values must not change between the
    // two.
    return battle ? getScore(battle->getCastleHp(), battle->getMaxCastleHp()) : 0;
}

int VictoryLayer::getScore(int castleHp, int maxCastleHp) {
    // Guards the division; a castle without a maximum earns no stars.
    if (maxCastleHp <= 0) return 0;
    // The division is done in double and then narrowed to float, while the limits below are
    // doubles, and all the comparisons are strict. For example 19 of 20 gives 0.95 and 2 stars, 18
    // of 20 gives 0.9, which is not above the limit, and so 1 star, and 14 of 20 gives 0.7 and
    // none.
    const float r = static_cast<float>(static_cast<double>(castleHp) / maxCastleHp);
    if (r > 0.999999) return 3;
    if (static_cast<double>(r) > 0.9) return 2;
    if (static_cast<double>(r) > 0.7) return 1;
    return 0;
}

std::string VictoryLayer::getScoreString(int stars) {
    static const char* const kGrades[] = {"c", "b", "a", "s"};
    // Clamps the index into the four grades, so -1 reads as "c" and 5 as "s" instead of running
    // past the table.
    const int i = stars < 0 ? 0 : stars > 3 ? 3 : stars;
    return CU::formatString("pb_score_%s.png", kGrades[i]);
}

// ---- the score view -------------------------------------------------------------------------------

engine::Node* VictoryLayer::viewChild(const std::string& name) const {
    return _curView ? _curView->findChildByNameRecursive(name) : nullptr;
}

engine::ui::Button* VictoryLayer::btnWithLabelStr(const std::string& text) {
    // PLIST means that both names are sprite frames, not image files, so the sheet holding them
    // must be loaded before this is called.
    engine::ui::Button* button =
        engine::ui::Button::create("pb_btn_0.png", "pb_btn_0_s.png", "", engine::ui::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTitleFontName("Helvetica");
    button->setTitleFontSize(26);
    button->setTitleText(text);
    button->setTitleColor(engine::Color3B(255, 233, 198));
    if (engine::Label* title = button->getTitleRenderer())
        title->enableShadow(engine::Color4B::BLACK, engine::Size(1, -1));
    return button;
}

void VictoryLayer::showWithAnimate() {
    if (!_curView) return;
    _curView->setScale(0);
    _curView->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.1f, 1.0f), 0.7f));
    engine::Node* title = viewChild("spt_title");
    auto* particle = engine::ParticleSystemQuad::create("particle/hero-upgrade-title.plist");
    if (!title || !particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(convertToNodeSpace(title->getParent()->convertToWorldSpace(title->getPosition())));
    addChild(particle, 10);
}

void VictoryLayer::showScore() {
    GameLayer* battle = GameLayer::currentLayer();
    const struct {
        const char* name;
        int value;
    } texts[] = {{"text_hero_damage", battle ? battle->getTotalHeroDamage() : 0},
                 {"text_total_damage", battle ? battle->getTotalDamage() : 0},
                 {"text_get_mer", getMer()}};
    // A text that the layout lacks, or that is of another type, is skipped without affecting the
    // others.
    for (const auto& t : texts) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(viewChild(t.name))) {
            text->setString(CU::formatString("%d", t.value));
            text->setTextColor(engine::Color4B(Config::fontColor1(), 255));
        }
    }
    const int stars = getScore();
    if (auto* score = dynamic_cast<engine::Sprite*>(viewChild("sprite_score"))) {
        score->setSpriteFrame(getScoreString(stars));
        // The grade starts hidden at double size, appears after 0.8 seconds and shrinks to normal.
        // The layer's own jump below waits the same 0.8 seconds, so both land together; change the
        // two delays as a pair.
        score->setVisible(false);
        score->setScale(2.0f);
        score->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.8f), engine::Show::create(),
                                     engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
    }
    // The stamp: the whole screen jumps and springs back.
    const float ratio = Config::ratio();
    // The layer comes to rest at Config::ratio(), not at 1. With a ratio of 0.5 it jumps to 0.6
    // and springs back to 0.5, so a scale set elsewhere on the layer is overwritten here.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.8f), engine::CallFunc::create([this, ratio] { setScale(1.2f * ratio); }),
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.27f, ratio))));
}

void VictoryLayer::showBestHero() {
    if (!_curView) return;
    QXAssetsManager::loadAssets(kPortraitSheets);
    GameLayer* battle = GameLayer::currentLayer();
    // A negative number means there is no best hero; the portrait and stars are then left out, but
    // the mask is still placed.
    const int best = battle ? battle->getBestDamageHero() : -1;
    if (best >= 0) {
        const Json::Value& image = Config::jsonForKey("ui_config/HeroUIInfo.json",
                                                      CU::formatString("%d", best).c_str(), "image", nullptr);
        engine::Sprite* portrait = engine::Sprite::createWithSpriteFrameName(jsonString(image));
        // The background frame is the stencil: the portrait shows only where that frame's alpha
        // passes the threshold of 0.7.
        auto* clip = engine::ClippingNode::create(frameSprite("gv_hero_bg.png"));
        if (portrait && clip) {
            clip->setAlphaThreshold(0.7f);
            clip->addChild(portrait);
            clip->setPosition(kPortraitAt);
            _curView->addChild(clip);
        }
    }
    engine::Sprite* mask = frameSprite("gv_hero_mask.png");
    mask->setName("gv_hero_mask");
    // Added after the clipped portrait, so it draws over it; the stars are its children and use
    // its coordinates.
    mask->setPosition(kPortraitAt);
    _curView->addChild(mask);

    // Up to five stars for the best hero's share of the heroes' damage; a partial last star is
    // a bar filled from the left.
    const int total = battle ? battle->getTotalHeroDamage() : 1;
    // A best hero implies a battle, so the pointer is valid whenever it is used here, and the
    // total is checked before dividing. A hero with 300 of 1000 damage gets 5 * 300 / 1000 = 1.5.
    const float share = best >= 0 && total > 0 ? 5.0f * battle->getHeroDamage(best) / total : 0.0f;
    // Rounding up counts the started star too: 1.5 makes two stars, the first full and the second
    // filled to (1.5 - 1) * 100 = 50 percent. A share of exactly 2 makes two full stars, as it is
    // not below the count.
    const int stars = static_cast<int>(std::ceil(share));
    for (int i = 0; i < stars; ++i) {
        auto* star = engine::ProgressTimer::create(frameSprite("gv_hero_star.png"));
        if (!star) continue;
        const bool partial = i == stars - 1 && share < static_cast<float>(stars);
        if (partial) {
            star->setType(engine::ProgressTimer::Type::BAR);
            // The midpoint at the left edge and a change rate along x only make the bar grow from
            // left to right at full height.
            star->setMidpoint(engine::Vec2(0, 0.5f));
            star->setBarChangeRate(engine::Vec2(1, 0));
            star->setPercentage((share - static_cast<float>(i)) * 100.0f);
        } else {
            star->setPercentage(100.0f);
        }
        star->setPosition(16.5f * static_cast<float>(i) + 49.0f, 19.0f);
        mask->addChild(star);
    }
}

void VictoryLayer::initButton() {
    if (!_curView) return;
    GameData* data = GameData::shareData();
    const engine::Vec2 nextAt(_curView->getContentSize().width / 2, -73);
    engine::ui::Button* next = btnWithLabelStr(Config::localString("game_over_next"));
    if (next) {
        next->setPosition(nextAt);
        _curView->addChild(next);
        // The saved flag is looked up only on tutorial maps. For level 2 the key is
        // "tutorial_2_chest_getted"; a value of 1 means the reward view is skipped and the button
        // leads to the city.
        const bool chestTaken =
            GameLayer::isTutorialMap() &&
            data->getIntForKey(CU::formatString("tutorial_%d_chest_getted", data->getCurLv()), 0) == 1;
        // Challenge mode is tested first, so it goes to the challenge box whatever the chest flag
        // says.
        if (data->getGameMode() == 1) {
            next->setTag(kTagChallengeBox);
            onRelease(next, [this](engine::Ref* sender) { btnPressed(sender); });
        } else if (chestTaken) {
            next->setTag(kTagCity);
            onRelease(next, [this](engine::Ref* sender) { btnPressed(sender); });
        } else {
            // The score view slides away and the reward boxes slide in.
            onRelease(next, [this](engine::Ref*) {
                runHideAction([this] {
                    // Read after the slide, when the old view is above the screen. loadRewardView
                    // may change _curView, so the view present afterwards is put at this spot and
                    // enters from where the old one left.
                    const engine::Vec2 where = _curView ? _curView->getPosition() : engine::Vec2::ZERO;
                    loadRewardView();
                    if (_curView) _curView->setPosition(where);
                    runShowAction([this] {
                        if (canRateUs()) showRateUs();
                    });
                });
            });
        }
    }
    // The share button appears only when all four conditions hold; otherwise the rest of the view
    // is unchanged.
    if (UmengManager::getInstance()->isShareEnable() && QXAssetsManager::getCurrentLanguage() == 1 &&
        PlatformHelper::isWxShareEnable() && !PlatformHelper::isSBVersion()) {
        engine::ui::Button* share = engine::ui::Button::create("gv_shareBtn.png");
        if (share) {
            share->setPressedActionEnabled(true);
            share->setName("btn_share");
            share->setTag(kTagShare);
            share->setPosition(kShareAt);
            onRelease(share, [this](engine::Ref* sender) { btnPressed(sender); });
            engine::Node* row = shareNode(getMer());
            row->setPosition(share->getContentSize().width / 2, share->getContentSize().height / 2);
            share->addChild(row);
            _curView->addChild(share);
        }
    }
}

// Dispatches by tag, so a button bound to this handler must have its ButtonTag set first; unknown
// tags and senders that are not widgets do nothing.
void VictoryLayer::btnPressed(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    switch (button->getTag()) {
    case kTagCity: {
        // Worked out at the press and captured by value, so the scene builder does not depend on
        // the battle's state when the transition calls it.
        const bool interstitial = !GameLayer::isTutorialMap();
        CusTransitionFade::create(
            2.0f,
            [interstitial] {
                return BattleNeighbours::cityScene(0, interstitial, BattleNeighbours::kCityPlain);
            },
            engine::Color3B::WHITE, kTransSceneReplace);
        break;
    }
    case kTagBattleSelect:
        CusTransitionFade::create(
            0.5f, [] { return BattleNeighbours::battleSelectScene(); }, engine::Color3B::BLACK,
            kTransSceneReplace);
        break;
    case kTagShare: {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size screen = Config::ScreenSize();
        auto* picture =
            engine::RenderTexture::create(static_cast<int>(screen.width), static_cast<int>(screen.height),
                                          engine::Texture2D::PixelFormat::RGBA8888, 0x88F0);
        // Off while the share is under way, so a second press cannot start another; shareEnded
        // switches it on again if the share fails.
        button->setEnabled(false);
        if (!picture || !director->getRunningScene()) break;
        // Draws the whole running scene, not just this layer, into the texture. Drawing has to be
        // closed with end before the file is saved below.
        picture->begin();
        picture->visitNode(director->getRunningScene());
        picture->end();
        // The picture is complete on disk before the share starts.
        if (picture->saveToFile(kShareImage))
            UmengManager::getInstance()->shareImageToWx(
                engine::FileUtils::getInstance()->getWritablePath() + kShareImage, true);
        else
            button->setEnabled(true);
        break;
    }
    case kTagChallengeBox:
        CusTransitionFade::create(
            1.0f, [] { return BattleNeighbours::cityScene(0, true, BattleNeighbours::kCityChallengeBox); },
            engine::Color3B::WHITE, kTransSceneReplace);
        break;
    default:
        break;
    }
}

// Moves the view up by one screen height from where it stands, then calls done. Without a view
// nothing runs and done is not called.
void VictoryLayer::runHideAction(const std::function<void()>& done) {
    if (!_curView) return;
    _curView->runAction(engine::Sequence::create(
        engine::EaseElasticIn::create(
            engine::MoveBy::create(0.6f, engine::Vec2(0, Config::ScreenSize().height)), 1.0f),
        engine::CallFunc::create([done] {
            if (done) done();
        })));
}

void VictoryLayer::runShowAction(const std::function<void()>& done) {
    if (!_curView) return;
    QXAudioManager::getInstance()->playEffect("slide");
    // The target is the middle of the layer's size, which init took from the score view, so a
    // later view is centred by the same point provided that its anchor is in its middle.
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    _curView->runAction(
        engine::Sequence::create(engine::EaseElasticOut::create(engine::MoveTo::create(0.6f, centre), 1.0f),
                                 engine::CallFunc::create([done] {
                                     if (done) done();
                                 })));
}

engine::Node* VictoryLayer::shareNode(int honour) {
    engine::Node* row = engine::Node::create();
    engine::Sprite* icon = frameSprite("pb_weixin.png");
    const float middle = icon->getContentSize().height / 2;
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setPosition(0, middle);
    row->addChild(icon);
    // The running right edge: each label starts where the last one ended. With an icon 40 wide and
    // labels of 80, 50 and 60, x ends at 230, which becomes the row's width. A label that cannot
    // be made adds no gap.
    float x = icon->getContentSize().width;
    const struct {
        std::string text;
        bool green;
    } parts[] = {{Config::localString("game_over_share"), false},
                 {CU::formatString("+%d ", honour), true},
                 {Config::localString("honor"), false}};
    for (const auto& part : parts) {
        engine::Label* label = engine::Label::createWithSystemFont(part.text, "Helvetica", 28);
        if (!label) continue;
        if (part.green) label->setColor(Config::fontColor1());
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(x, middle);
        row->addChild(label);
        x += label->getContentSize().width;
    }
    row->setContentSize(engine::Size(x, icon->getContentSize().height));
    // With its real size set and the anchor in the middle, the row can be centred on the button by
    // position alone.
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return row;
}

// ---- share ----------------------------------------------------------------------------------------

void VictoryLayer::shareEnded(bool success, const std::string& error) {
    // Null when the current view has no share button, as the result may arrive after the score
    // view has gone; the honour is paid all the same.
    auto* share = dynamic_cast<engine::ui::Widget*>(viewChild("btn_share"));
    // After a success the button stays off, so this screen's button pays once; after a failure it
    // can be pressed again.
    if (share) share->setEnabled(!success);
    sendSuccuse(success, error.c_str());
    if (success)
        ToastView::createText(CU::formatString(Config::localString("get_honor_alert").c_str(), kShareHonour),
                              2.0f);
}

void VictoryLayer::sendSuccuse(bool success, const char*) {
    if (success) GameData::shareData()->earnMer(kShareHonour);
}

// ---- rate-us prompt -----------------------------------------------------------------------------

bool VictoryLayer::canRateUs(int mapTag, int difficulty, bool channelRates, int rated, int refusedAt,
                             int victories) {
    if (mapTag == 0 && difficulty == 0) return false;
    if (!channelRates) return false;
    if (rated == 1) return false;
    // Ten more victories must follow a refusal: refused at 5, the test 5 < victories - 9 first
    // holds at 15. The stored default of -10 passes from victory 0 on, so a player who never
    // refused does not wait.
    return refusedAt < victories - 9;
}

bool VictoryLayer::canRateUs() {
    GameData* data = GameData::shareData();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    return canRateUs(data->getSelectMapTag(), data->getCurDLv(),
                     vnSDKDelegate::getInstance()->isSupportRateUs(),
                     store->getIntegerForKey(CU::formatString(kRatedKey, kRateVersion).c_str(), 0),
                     store->getIntegerForKey(kRefusedAtKey, -10), PlatformHelper::victoryTimes());
}

void VictoryLayer::showRateUs() {
    CusAlertBox* box = CusAlertBox::create(
        Config::localString("rate_title").c_str(), Config::localString("rate_info").c_str(),
        Config::localString("rate_confirm").c_str(), Config::localString("rate_cancel").c_str(), nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!box || !running) return;
    // The box is a child of the running scene, not of this layer, so its callback holds a
    // reference that keeps the layer alive until the answer.
    engine::RefPtr<VictoryLayer> keep(this);
    box->setCallback([keep](CusAlertBox*, int index, const std::string) {
        // Index 0 is the confirm button; any other index counts as a refusal and starts the wait
        // again.
        if (index == 0)
            keep->rateUs();
        else
            keep->cancelRate();
    });
    box->setScale(Config::ratio());
    box->setPosition(Config::screenCenter());
    running->addChild(box, GameLayer::kTopZOrder);
}

void VictoryLayer::rateUs() {
    // Stored before the rating page is requested, so the prompt does not return whatever the
    // player does there.
    engine::UserDefault::getInstance()->setIntegerForKey(CU::formatString(kRatedKey, kRateVersion).c_str(),
                                                         1);
    vnSDKDelegate::getInstance()->rateUs();
}

void VictoryLayer::cancelRate() {
    // Saves the current victory count, from which canRateUs measures the wait.
    engine::UserDefault::getInstance()->setIntegerForKey(kRefusedAtKey, PlatformHelper::victoryTimes());
}
