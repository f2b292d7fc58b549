// RaffleUnit: the cell's frames, its clipped portrait and its item card.
#include "screens/heroes/RaffleUnit.h"

#include <json/json.h>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "render/ClippingNode.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/ProInfoView.h"

namespace {
// A frame that is not in the cache leaves the sprite with the picture it already has.
void setFrame(engine::Sprite* sprite, const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) sprite->setSpriteFrame(frame);
}
} // namespace

RaffleUnit* RaffleUnit::create(int type, int id) {
    auto* unit = engine::createAndInit<RaffleUnit>();
    if (unit) unit->load(type, id);
    return unit;
}

RaffleUnit::~RaffleUnit() {
    // Gives back the reference taken in showInfoView() when the cell dies with its card still
    // held.
    ENGINE_SAFE_RELEASE_NULL(_infoView);
}

bool RaffleUnit::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _background = FrameSprite::create("pb_proBg.png");
    _background->setScale(0.8f);
    const engine::Size frame = _background->getContentSize();
    // The node itself is not scaled, only its sprites are, so its size is set to the scaled frame:
    // 100 wide becomes 80. The board hit-tests this box, and it has to match what is drawn.
    setContentSize(engine::Size(frame.width * 0.8f, frame.height * 0.8f));
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    _background->setPosition(centre);
    addChild(_background);
    _activeFrame = FrameSprite::create("pb_proBg_s.png");
    _activeFrame->setScale(0.8f);
    _activeFrame->setPosition(centre);
    _activeFrame->setVisible(false);
    // Order 1 keeps the lit frame above the portrait, which load() adds later at order 0.
    addChild(_activeFrame, 1);
    return true;
}

void RaffleUnit::load(int type, int id) {
    // A repeated load changes nothing, not even the owned background of a hero unlocked since. The
    // board gets round this by building new cells on its own load().
    if (type == _type && id == _id) return;
    _type = type;
    _id = id;
    if (_portrait) {
        _portrait->removeFromParent();
        _portrait = nullptr;
    }
    GameData* data = GameData::shareData();
    engine::Sprite* picture = nullptr;
    if (type == kTypeItem) {
        picture = ProButton::getSpriteWithType(id);
        setFrame(_background, GameTool::getProBgFileNameByProId(id));
    } else {
        const Json::Value& head = Config::jsonForKey(
            "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", id).c_str(), "head", nullptr);
        picture = FrameSprite::create(head.isString() ? head.asString() : "head_" + std::to_string(id));
        engine::Dictionary* row = data->getHeroDataByTag(id);
        // A hero with no row in the player's data counts as not owned.
        const bool owned = row && row->valueForKey("unlock")->intValue() == 1;
        setFrame(_background, owned ? "pb_proBg_1.png" : "pb_proBg.png");
    }
    _portrait = engine::ClippingNode::create(FrameSprite::create("pb_proBg_mask.png"));
    // Only mask pixels with an alpha above 0.99 let the picture through, so the soft edge of the
    // mask is cut off.
    _portrait->setAlphaThreshold(0.99f);
    _portrait->addChild(picture);
    _portrait->setScale(0.8f);
    _portrait->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_portrait);
}

void RaffleUnit::showActive(bool lit) {
    _activeFrame->setVisible(lit);
}

bool RaffleUnit::isActive() const {
    return _activeFrame->isVisible();
}

void RaffleUnit::showInfoView() {
    removeInfoView();
    // Hero cells stop here, after any earlier card has been removed.
    if (_type != kTypeItem) return;
    ProInfoView* card = ProInfoView::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!card || !scene) return;
    card->setName("info_view");
    card->updateWithType(_id);
    card->setScale(Config::ratio());
    card->setPosition(Config::screenCenter());
    scene->addChild(card);
    // The scene owns the card as its parent; this extra reference keeps _infoView valid even if
    // the scene drops the card first.
    card->retain();
    _infoView = card;
}

void RaffleUnit::removeInfoView() {
    if (!_infoView) return;
    // Detached before the release, since the release may give up the last reference. A second call
    // finds null and returns.
    _infoView->removeFromParent();
    ENGINE_SAFE_RELEASE_NULL(_infoView);
}
