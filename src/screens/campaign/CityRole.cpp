// CityRole: the walker's pictures, its walk and pauses, its shadow and its speech bubble.
#include "screens/campaign/CityRole.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "foundation/CityChatManager.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/heroes/Hero.h"

using CU = CommonUtiles;

namespace {

// The last number of a comma list of frame counts ("4,4,6" -> 6).
int lastCount(const Json::Value& list) {
    // An empty list gives 0, and atoi also gives 0 for text that is no number; framesAnimate turns
    // a count of 0 into no animation.
    std::vector<std::string> pieces;
    CU::splitString(jsonString(list), ",", pieces);
    return pieces.empty() ? 0 : std::atoi(pieces.back().c_str());
}

// A once-played animation of the named frames that restores the first frame when stopped;
// null when none of the frames exists.
engine::Animate* framesAnimate(const std::string& prefix, int count, float delay) {
    if (count <= 0) return nullptr;
    engine::Animation* animation = FrameAnimationHelper::animation(prefix, count, delay);
    if (!animation || animation->getFrames().empty()) return nullptr;
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

} // namespace

CityRole* CityRole::createWithType(int type, int roleType) {
    auto* role = new CityRole();
    return engine::finishCreate(role, role->initWithType(type, roleType));
}

CityRole::~CityRole() {
    // The three setters retained these objects, so their references are given back here.
    ENGINE_SAFE_RELEASE_NULL(_walkAnimate);
    ENGINE_SAFE_RELEASE_NULL(_attackAnimate);
    ENGINE_SAFE_RELEASE_NULL(_attribute);
    // The node's own teardown takes its listener off the dispatcher; the shadow stays with
    // the parent, which owns it.
    ENGINE_SAFE_RELEASE_NULL(_listener);
    ENGINE_SAFE_RELEASE_NULL(_shadow);
    // _roleType picks the same branch as in loadDataWithType: an enemy is known by its sheet file,
    // a hero by its type.
    if (_roleType == kRoleEnemy)
        QXAssetsManager::unloadAssetsFromPlist(_sheetFile);
    else
        Hero::unloadHeroImage(_type);
}

bool CityRole::initWithType(int type, int roleType) {
    if (!Node::init()) return false;
    // Both fields must be set before loadDataWithType, which uses _roleType to choose the
    // configuration file and the way the pictures are loaded.
    _type = type;
    _roleType = roleType;
    loadDataWithType(type);
    _listener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts is not passed on to listeners behind the walker.
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // The member holds its own reference, which the destructor releases.
    _listener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    scheduleUpdate();
    return true;
}

// Retaining the new object before releasing the old one keeps it alive when both are the same.
// Null is accepted and clears the animation; the other two setters work alike.
void CityRole::setRightAnimate(engine::Animate* animate) {
    ENGINE_SAFE_RETAIN(animate);
    ENGINE_SAFE_RELEASE(_walkAnimate);
    _walkAnimate = animate;
}

void CityRole::setRightAtkAnimate(engine::Animate* animate) {
    ENGINE_SAFE_RETAIN(animate);
    ENGINE_SAFE_RELEASE(_attackAnimate);
    _attackAnimate = animate;
}

void CityRole::setAttribute(engine::Dictionary* attribute) {
    ENGINE_SAFE_RETAIN(attribute);
    ENGINE_SAFE_RELEASE(_attribute);
    _attribute = attribute;
}

// Serves both the first load and updateShow, so it replaces every animation and the picture, and
// relies on _roleType being set already.
void CityRole::loadDataWithType(int type) {
    _moveSpeed = 80;
    const bool enemy = _roleType == kRoleEnemy;
    const std::string key = CU::formatString("%d", type);
    const Json::Value& entry =
        Config::jsonForKey(enemy ? "ui_config/EnemyAnimationInfo.json" : "ui_config/HeroAnimationInfo.json",
                           key.c_str(), "animation", nullptr);
    if (enemy) {
        // The city reads the enemy sheet under its own key, the battle's key when that is absent.
        _sheetFile = jsonString(jsonMember(entry, "pvffile"));
        if (_sheetFile.empty()) _sheetFile = jsonString(jsonMember(entry, "pvrfile"));
        if (!_sheetFile.empty()) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_sheetFile);
    } else {
        Hero::loadHeroImage(type);
        _sheetFile.clear();
    }
    const std::string prefix = jsonString(jsonMember(entry, "prefix"));
    const float frameTime = static_cast<float>(jsonDouble(jsonMember(entry, "movefre")));
    // This rectangle is in the picture's own coordinates; collisionRect() converts it to the
    // node's.
    _collisionRect = engine::RectFromString(jsonString(jsonMember(entry, "collisionrect")));
    setRightAnimate(framesAnimate(prefix + "-r-", lastCount(jsonMember(entry, "walkcount")), frameTime));

    engine::Animate* attack = nullptr;
    if (!enemy) {
        // One attack lasts 1 / attack speed seconds; a hero without a positive attack speed
        // does not attack in the city.
        engine::Dictionary* row = GameData::shareData()->getHeroDateWithProData(type);
        // A hero without a data row gets speed 0 and so no attack animation.
        const float speed = row ? row->valueForKey("attackspeed")->floatValue() : 0.0f;
        const int count = lastCount(jsonMember(entry, "attackcount"));
        // The swing's duration is shared out over its frames: attack speed 2 and 5 frames give 0.5
        // / 5 = 0.1 seconds a frame.
        if (speed > 0 && count > 0)
            attack = framesAnimate(prefix + "-rk-", count, (1.0f / speed) / float(count));
    }
    // Set even when null, so that a reload drops the attack of the previous type.
    setRightAtkAnimate(attack);

    // The first walking frame doubles as the standing picture. It may be missing, which is why the
    // other methods test _showSprite before using it.
    _showSprite = engine::Sprite::createWithSpriteFrameName(prefix + "-r-0.png");
    if (_showSprite) {
        _showSprite->setAnchorPoint(engine::PointFromString(jsonString(jsonMember(entry, "anchorpoint"))));
        _showSprite->setScale(0.8f);
        addChild(_showSprite);
    }
}

// The walking animation goes away with the old picture, but a move in progress runs on this node
// and carries on. The next walkTo that moves finds no tagged animation on the new picture and
// starts one.
void CityRole::updateShow(int type) {
    _type = type;
    if (_showSprite) _showSprite->removeFromParent();
    _showSprite = nullptr;
    loadDataWithType(type);
}

// Takes effect at once and is also the height of every later walk target.
void CityRole::setPointY(float y) {
    _pointY = y;
    setPosition(getPositionX(), y);
}

// Scales the random draw to the walking range: limits 100 and 500 with a draw of 0.25 give 100 +
// 400 * 0.25 = 200.
float CityRole::randomX() const {
    return _minX + (_maxX - _minX) * CU::myRand_0_1();
}

// Starts the endless walk: walkTo moves or pauses, its end calls walkEnd, and that calls walkTo
// with a new target. The limits and the height should be set before this call, since the starting
// point uses them.
void CityRole::beginWalk() {
    setPosition(randomX(), _pointY);
    // Drops an earlier move together with its closing callback, which would otherwise start a
    // second chain of walks beside the new one.
    stopAllActions();
    if (_showSprite) {
        // This also cancels a swing still playing, whose callback would call walkEnd.
        _showSprite->stopAllActions();
        if (_walkAnimate) {
            engine::Action* walk = engine::RepeatForever::create(_walkAnimate);
            // The tag lets walkTo stop this animation for a pause and see whether it is still
            // running.
            walk->setTag(kWalkAnimationTag);
            _showSprite->runAction(walk);
        }
    }
    walkTo(engine::Vec2(randomX(), _pointY));
}

void CityRole::walkTo(const engine::Vec2& target) {
    // About one call in five pauses. Without a swing, walkEnd calls walkTo again within the same
    // call, so draws repeat until one is 0.2 or more.
    if (CU::myRand_0_1() < 0.2f) {
        // A pause: a hero swings once, an enemy (or a hero that cannot attack) walks on.
        if (_showSprite) _showSprite->stopActionByTag(kWalkAnimationTag);
        if (_roleType == kRoleHero && _attackAnimate && _showSprite) {
            // The walking animation has been stopped, so the two do not fight over the picture's
            // frame; the next target is chosen only after the swing.
            _showSprite->runAction(
                engine::Sequence::create(_attackAnimate, engine::CallFunc::create([this] { walkEnd(); })));
        } else {
            walkEnd();
        }
        return;
    }
    // Restarts the animation after a pause, but leaves a running one alone so that consecutive
    // walks do not jump back to the first frame.
    if (_showSprite && _walkAnimate && !_showSprite->getActionByTag(kWalkAnimationTag)) {
        engine::Action* walk = engine::RepeatForever::create(_walkAnimate);
        walk->setTag(kWalkAnimationTag);
        _showSprite->runAction(walk);
    }
    stopActionByTag(kMoveTag);
    // The picture is unflipped only for a target strictly to the right: from x 300, a target at
    // 100 or at 300 itself flips it.
    if (_showSprite) _showSprite->setFlippedX(!(target.x > getPositionX()));
    // A walk of no length still lasts into the next frame: the next walk is then started by
    // the next frame's step, not again within this one.
    const float seconds = std::max(std::fabs(target.x - getPositionX()) / _moveSpeed, 0.001f);
    // Duration follows distance, so the pace stays even: from x 100 to x 300 at speed 80 takes 200
    // / 80 = 2.5 seconds.
    engine::Action* move = engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                                    engine::CallFunc::create([this] { walkEnd(); }));
    move->setTag(kMoveTag);
    runAction(move);
}

void CityRole::walkEnd() {
    walkTo(engine::Vec2(randomX(), _pointY));
}

// The shadow is a child of the parent, not of this node, so its position has to be copied each
// frame.
void CityRole::update(float) {
    if (_shadow) _shadow->setPosition(getPosition());
}

// A sibling does not inherit visibility either, so the shadow is switched along with the walker.
void CityRole::setVisible(bool visible) {
    Node::setVisible(visible);
    if (_shadow) _shadow->setVisible(visible);
}

void CityRole::onEnter() {
    Node::onEnter();
}

void CityRole::onExit() {
    Node::onExit();
}

void CityRole::showShadow() {
    // Call it once the walker has been added to its parent; before that, or when a shadow exists,
    // nothing happens.
    if (_shadow || !getParent()) return;
    _shadow = engine::Sprite::create("animation/flyShadow.png");
    if (!_shadow)
        _shadow = engine::Sprite::createPlaceholder("animation/flyShadow.png", engine::Size(48, 16));
    // A reference besides the parent's keeps the pointer valid for update and setVisible.
    _shadow->retain();
    _shadow->setPosition(getPosition());
    _shadow->setVisible(isVisible());
    // One step below the walker's order at this moment: a walker at 5 gets its shadow at 4.
    getParent()->addChild(_shadow, getLocalZOrder() - 1);
}

// The transform brings in the picture's position, anchor and 0.8 scale, so a box 100 wide becomes
// 80 wide in this node's space.
engine::Rect CityRole::collisionRect() const {
    if (!_showSprite) return engine::Rect(engine::Vec2::ZERO, getContentSize());
    return engine::RectApplyAffineTransform(_collisionRect, _showSprite->getNodeToParentTransform());
}

bool CityRole::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Refusing the touch leaves it to other listeners; a walker under a hidden ancestor must not
    // catch it.
    if (!isRunning() || !isVisibleWithAncestors()) return false;
    return collisionRect().containsPoint(convertTouchToNodeSpace(touch));
}

void CityRole::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The release is tested against the whole picture, not the collision box that accepted the
    // touch. A finger that has slid off the picture brings up no bubble.
    if (_showSprite && _showSprite->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch)))
        showTalk();
}

void CityRole::showTalk() {
    CityChatManager* chat = CityChatManager::getInstnace();
    const std::string id = CU::formatString("%d", _type);
    const Json::Value& lines =
        _roleType == kRoleEnemy ? chat->getValueWithEnemyId(id) : chat->getValueWithHeroId(id);
    // An id without lines says nothing.
    if (!lines.isArray() || lines.empty()) return;
    // The remainder keeps the index inside the list: a draw of 7 with 3 lines picks index 1. The
    // test for an empty list above prevents a division by zero.
    const Json::Value& line = lines[static_cast<Json::ArrayIndex>(CU::myRand() % lines.size())];
    updateDialog(jsonString(line).c_str());
}

// The bubble is built on the first call and reused afterwards. Its picture has tag 0 and stays,
// while the text has tag 1 and is replaced each time.
void CityRole::updateDialog(const char* text) {
    engine::Sprite* picture = nullptr;
    if (!_talkBubble) {
        _talkBubble = engine::Node::create();
        addChild(_talkBubble, 1);
        picture = engine::Sprite::createWithSpriteFrameName("city_dialogBg.png");
        if (!picture)
            picture = engine::Sprite::createPlaceholder("city_dialogBg.png", engine::Size(300, 115));
        _talkBubble->addChild(picture, -1, 0);
    } else {
        _talkBubble->removeChildByTag(1);
        picture = dynamic_cast<engine::Sprite*>(_talkBubble->getChildByTag(0));
    }
    // The fixed width of 270 with height 0 wraps the text and lets the label grow as tall as it
    // needs.
    engine::Label* label =
        engine::Label::createWithSystemFont(text ? text : "", "Helvetica", 20, engine::Size(270, 0),
                                            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // Anchored at its top left corner, a longer text grows downwards from the same top edge.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setTextColor(engine::Color4B(83, 40, 15, 255));
    _talkBubble->addChild(label, 0, 1);

    // Near the right edge of the picture, or facing left with room on the left, the bubble
    // opens to the left.
    const float width = picture ? picture->getContentSize().width : 0;
    const float x = getPositionX();
    const float parentWidth = getParent() ? getParent()->getContentSize().width : 0;
    // With a parent 1000 wide and a picture 300 wide, x 800 opens left because only 200 remain. At
    // x 500 the facing decides, and at x 200 it opens right even when facing left.
    const bool left = parentWidth - x < width || (x >= width && _showSprite && _showSprite->isFlippedX());
    if (picture) {
        picture->setFlippedX(left);
        // The anchors mirror each other (1 - 0.856 = 0.144), so the same spot of the drawing stays
        // on the bubble's origin when flipped.
        picture->setAnchorPoint(left ? engine::Vec2(0.856f, 0.005f) : engine::Vec2(0.144f, 0.005f));
    }
    // The text starts just inside the picture's left edge: a picture 300 wide begins at -256.8
    // when opened left and at -43.2 when opened right.
    label->setPosition(left ? engine::Vec2(-240, 101) : engine::Vec2(-28, 101));
    const float anchorY = _showSprite ? _showSprite->getAnchorPointInPoints().y : 0;
    // Puts the bubble at the top of the collision box, measured from the picture's anchor: y 10,
    // height 120 and an anchor 20 up give 110.
    _talkBubble->setPosition(0, _collisionRect.origin.y + _collisionRect.size.height - anchorY);
    // Hide leaves the bubble attached but invisible, so a reused one has to be shown again.
    _talkBubble->setVisible(true);
    _talkBubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds), engine::Hide::create()));
}
