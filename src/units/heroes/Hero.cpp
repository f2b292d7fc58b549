// Hero: creation by type, the model's data, the animations, the display and the lifecycle.
#include "units/heroes/Hero.h"

#include <json/json.h>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/StringForms.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/Enemy.h"
#include "units/RoleSprite.h"
#include "units/heroes/HeroTargeting.h"
#include "units/heroes/HeroTypes.h"

namespace {

// The frame counts of the three drawn directions (up, down, right) from a comma list whose last
// entry serves the remaining directions; false for an empty list.
bool frameCounts(const Json::Value& value, int counts[3]) {
    std::vector<std::string> parts;
    // A bare JSON number is turned into text first, so 6 and "6" read alike and both give 6, 6, 6.
    const std::string text = jsonIsStringLike(value) ? jsonString(value) : std::to_string(jsonInt(value));
    CommonUtiles::splitString(text, ",", parts);
    std::vector<int> numbers;
    // Empty parts are dropped, not counted as zero: "4,,5" becomes 4 and 5, giving up 4, down 5
    // and right 5.
    for (const std::string& p : parts)
        if (!p.empty()) numbers.push_back(std::atoi(p.c_str()));
    if (numbers.empty()) return false;
    for (int i = 0; i < 3; ++i)
        counts[i] = numbers[std::min<std::size_t>(i, numbers.size() - 1)];
    return true;
}

} // namespace

// ---- creation and sheets ---------------------------------------------------------------------------

Hero* Hero::create(int type) {
    // Types outside the table are refused before the factory is asked, so callers must be ready
    // for null.
    if (type < 0 || type >= heroTypeCount()) return nullptr;
    Hero* hero = makeHeroOfType(type);
    if (!hero) return nullptr;
    if (!hero->init()) {
        // The new hero starts with one reference, so this release destroys it; on success
        // autorelease takes over that reference.
        hero->release();
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

std::vector<std::string> Hero::heroImageSheets(int hero) {
    std::vector<std::string> sheets;
    const std::string key = CommonUtiles::formatString("%d", hero);
    // The names are a path of keys, from the hero's number down to the sheet list, and the null
    // pointer ends it.
    const Json::Value& files =
        Config::jsonForKey(kAnimationFile, key.c_str(), "animation", "pvrfile", nullptr);
    // Anything but a string leaves the list empty, so loading and unloading then do nothing.
    if (files.isString()) CommonUtiles::splitString(files.asString(), ",", sheets);
    return sheets;
}

void Hero::loadHeroImage(int hero) {
    for (const std::string& sheet : heroImageSheets(hero))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void Hero::unloadHeroImage(int hero) {
    for (const std::string& sheet : heroImageSheets(hero))
        QXAssetsManager::unloadAssetsFromPlist(sheet);
}

BattleContext* Hero::activeGameLayer() {
    return GameLayer::activeGameLayer();
}

bool Hero::gameIsPaused() {
    BattleContext* battle = activeGameLayer();
    // Having no battle counts as paused, so a caller need not test for one separately.
    return !battle || battle->gameIsStop();
}

Hero::~Hero() {
    // The slots that were never filled, such as the left ones when the right pictures serve both
    // sides, are null, and releaseAnimate accepts that.
    for (engine::Animate** a : {&leftWalk, &rightWalk, &upWalk, &downWalk, &leftAttack, &rightAttack,
                                &upAttack, &downAttack, &upIdle, &downIdle, &leftIdle, &rightIdle})
        releaseAnimate(*a);
    if (way) way->release();
    for (Enemy** e : {&target, &killTargetSlot, &attackTarget})
        if (*e) (*e)->release();
    // The circle is a child of the hero's parent, not of the hero, so it would stay on the map if
    // it were not removed here. The hero's own reference is dropped after that.
    if (footCircle) {
        footCircle->removeFromParentAndCleanup(true);
        footCircle->release();
    }
}

void Hero::releaseAnimate(engine::Animate*& a) {
    if (a) a->release();
    a = nullptr;
}

bool Hero::init() {
    if (!engine::Node::init()) return false;
    schedule([this](float dt) { logic(dt); }, "hero_logic");
    return true;
}

bool Hero::initAsType(int type) {
    // Naming Hero:: bypasses virtual dispatch, so a subclass can call initAsType from its own init
    // without looping.
    if (!Hero::init()) return false;
    heroType = type;
    return loadDataWithType(type);
}

// ---- data -------------------------------------------------------------------------------------------

bool Hero::loadDataWithType(int type) {
    heroType = type;
    heroModel.load(type);
    // These values are copied from the model once, after it is loaded. A later change to the model
    // does not reach hurtProperty by itself.
    hurtProperty.wuXing.jin = heroModel.jin();
    hurtProperty.wuXing.mu = heroModel.mu();
    hurtProperty.wuXing.shui = heroModel.shui();
    hurtProperty.wuXing.huo = heroModel.huo();
    hurtProperty.wuXing.tu = heroModel.tu();
    hurtProperty.ignoreDefence = heroModel.ignoreDefence();
    hurtProperty.deadlyAttack = heroModel.deadlyAttack();
    hurtProperty.crip = heroModel.crip();

    const std::string key = CommonUtiles::formatString("%d", type);
    const Json::Value& entry = Config::jsonForKey(kAnimationFile, key.c_str(), "animation", nullptr);
    // Without its entry or frame counts the hero cannot be drawn; the callers skip it.
    if (!entry.isObject()) return false;
    int walk[3], attackCounts[3], idle[3];
    if (!frameCounts(jsonMember(entry, "walkcount"), walk) ||
        !frameCounts(jsonMember(entry, "attackcount"), attackCounts) ||
        !frameCounts(jsonMember(entry, "idlecount"), idle))
        return false;
    const std::string prefix = jsonString(jsonMember(entry, "prefix"));
    // Seconds for each walk frame, 0.1 when the entry gives none.
    const float moveFre = static_cast<float>(jsonDouble(jsonMember(entry, "movefre"), 0.1));
    // The sheets must be in the frame cache before the animations and the sprite below look up
    // their frames.
    loadHeroImage(type);
    setCollisionRect(engine::RectFromString(jsonString(jsonMember(entry, "collisionrect"))));

    // The letters and the three setter tables share one index, so their order must stay the same:
    // up, down, right. Left gets no animation here; the getters fall back to the right one.
    const char* letters[3] = {"u", "d", "r"};
    void (Hero::*walkSetters[3])(engine::Animate*) = {&Hero::setUpWalk, &Hero::setDownWalk,
                                                      &Hero::setRightWalk};
    void (Hero::*attackSetters[3])(engine::Animate*) = {&Hero::setUpAttack, &Hero::setDownAttack,
                                                        &Hero::setRightAttack};
    void (Hero::*idleSetters[3])(engine::Animate*) = {&Hero::setUpIdle, &Hero::setDownIdle,
                                                      &Hero::setRightIdle};
    for (int i = 0; i < 3; ++i) {
        // For prefix p and direction u, the walk frames begin with p-u-, the attack frames with
        // p-uk- and the idle frames with p-ui-.
        const std::string stem = prefix + "-" + letters[i];
        (this->*walkSetters[i])(frameAnimate(stem + "-", walk[i], moveFre));
        // The whole attack lasts getAttackFre() however many frames it has: 1.2 s over 6 frames is
        // 0.2 s each. A count of zero would otherwise divide by zero.
        const float attackDelay =
            attackCounts[i] > 0 ? getAttackFre() / static_cast<float>(attackCounts[i]) : 0;
        (this->*attackSetters[i])(frameAnimate(stem + "k-", attackCounts[i], attackDelay));
        (this->*idleSetters[i])(frameAnimate(stem + "i-", idle[i], 0.1f));
    }

    // The first downward idle frame is the standing picture, and without it the hero fails to
    // load.
    RoleSprite* sprite = RoleSprite::createWithSpriteFrameName(prefix + "-di-0.png", this);
    if (!sprite) return false;
    roleSprite = sprite;
    addChild(sprite);
    ownAnchor = engine::PointFromString(jsonString(jsonMember(entry, "anchorpoint")));
    // The anchor has to be set before the buff row is placed, because the row's height is worked
    // out from it.
    sprite->setAnchorPoint(ownAnchor);

    buffRow = engine::Node::create();
    buffRow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // The row sits at the top edge of the collision box, measured from the anchor: with a lowest y
    // of 10, a height of 60 and an anchor 20 points up, it is at 10 + 60 - 20 = 50.
    buffRow->setPosition(0, collisionRect.getMinY() + collisionRect.size.height -
                                sprite->getAnchorPointInPoints().y);
    addChild(buffRow, 10000);
    return true;
}

engine::Animate* Hero::frameAnimate(const std::string& prefix, int count, float delay, int start) {
    engine::Animation* animation = FrameAnimationHelper::animation(prefix, count, delay, start);
    // When the animation ends, the picture returns to the frame it showed before.
    animation->setRestoreOriginalFrame(true);
    engine::Animate* animate = engine::Animate::create(animation);
    // Without frames the action still lasts its planned time, for example 6 * 0.2 = 1.2 s, so
    // whatever waits for its end keeps its timing. A negative count is taken as zero.
    if (animation->getFrames().empty()) animate->setDuration(static_cast<float>(std::max(0, count)) * delay);
    return animate;
}

engine::Action* Hero::frameLoop(const std::string& prefix, int count, float delay, int start) {
    engine::Animation* animation = FrameAnimationHelper::animation(prefix, count, delay, start);
    engine::Animate* animate = engine::Animate::create(animation);
    // At least one frame's time is used here, because an endless repeat needs an inner action with
    // some length.
    if (animation->getFrames().empty()) animate->setDuration(static_cast<float>(std::max(1, count)) * delay);
    return engine::RepeatForever::create(animate);
}

engine::Sprite* Hero::effectSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // An empty sprite replaces a frame that is not found, so callers such as showFootCircle use
    // the result without a null test.
    return sprite ? sprite : engine::Sprite::create();
}

// ---- stats ---------------------------------------------------------------------------------------

float Hero::getFindRange() {
    // The range depends on whether the hero is fighting at the moment, so it should be asked for
    // afresh and not stored.
    return HeroTargeting::findRange(heroModel.findRange(), getControlState() == HeroControl::kFight);
}

float Hero::moveSpeed() {
    float rate = speed;
    // The bit is a quick test and the map holds the amount, which is added to the factor, not
    // multiplied: 1.0 with a buff of 0.3 gives 1.3.
    if (buffBits & kBuffTypeMoveSpeed) {
        auto it = buffs.find(kBuffTypeMoveSpeed);
        if (it != buffs.end()) rate += it->second.value;
    }
    return rate;
}

float Hero::attackSpeed() {
    float rate = speed;
    // Starts from the same factor as moveSpeed, so setSpeed affects both, while each buff affects
    // just its own rate.
    if (buffBits & kBuffTypeAttackSpeed) {
        auto it = buffs.find(kBuffTypeAttackSpeed);
        if (it != buffs.end()) rate += it->second.value;
    }
    return rate;
}

bool Hero::isFarAttack() {
    return heroType == 7 || heroType == 22 || heroType == 23 || heroType == 24;
}

float Hero::getSkillCD() {
    return heroModel.skillcd;
}

// ---- animations and display -------------------------------------------------------------------------

engine::Animate* Hero::getWalkAnimate() {
    // Directions are 0 up, 1 down, 2 left and 3 right. Left uses the right animation when it has
    // none of its own, and an unknown value gives null.
    switch (direction) {
    case 0:
        return getUpWalk();
    case 1:
        return getDownWalk();
    case 2:
        return getLeftWalk() ? getLeftWalk() : getRightWalk();
    case 3:
        return getRightWalk();
    default:
        return nullptr;
    }
}

engine::Animate* Hero::getAttackAnimate() {
    switch (direction) {
    case 0:
        return getUpAttack();
    case 2:
        return getLeftAttack() ? getLeftAttack() : getRightAttack();
    case 3:
        return getRightAttack();
    // Down and unknown directions share this case, so an attack falls back to the downward
    // pictures where walking and idling give null.
    default:
        return getDownAttack();
    }
}

engine::Animate* Hero::getIdleAnimate() {
    switch (direction) {
    case 0:
        return getUpIdle();
    case 1:
        return getDownIdle();
    case 2:
        return getLeftIdle() ? getLeftIdle() : getRightIdle();
    case 3:
        return getRightIdle();
    default:
        return nullptr;
    }
}

bool Hero::setDirection(float radians) {
    return faceHeading(radians);
}

void Hero::showWithAction(engine::Action* action) {
    if (!action || !roleSprite) return;
    // An action whose tag is already running is dropped, so calling this every frame does not
    // restart the animation. Untagged actions get no such check.
    if (action->getTag() != engine::Action::INVALID_TAG && roleSprite->getActionByTag(action->getTag()))
        return;
    // The four role animations exclude one another; actions with other tags on the sprite carry
    // on.
    for (int tag : {kWalkTag, kAttackTag, kIdleTag, kSkillTag})
        roleSprite->stopActionByTag(tag);
    roleSprite->runAction(action);
}

void Hero::showIdleAnimate() {
    // Tested here as well as in showWithAction, so that no new loop is built when one is already
    // running.
    if (!roleSprite || roleSprite->getActionByTag(kIdleTag)) return;
    engine::Animate* idle = getIdleAnimate();
    if (!idle) return;
    engine::Action* loop = engine::RepeatForever::create(idle);
    // The tag must be set before the loop is shown, because both the duplicate check and
    // stopIdleAnimate find it that way.
    loop->setTag(kIdleTag);
    showWithAction(loop);
}

void Hero::stopIdleAnimate() {
    if (roleSprite) roleSprite->stopActionByTag(kIdleTag);
}

void Hero::stand() {
    // These two actions run on the hero node, while the walk and attack animations below run on
    // its sprite; both sets have to stop.
    stopActionByTag(kStepTag);
    stopActionByTag(kDeliverTag);
    if (roleSprite) {
        roleSprite->stopActionByTag(kWalkTag);
        roleSprite->stopActionByTag(kAttackTag);
    }
    // Opacity and visibility are put back in case a stopped action left the hero faded or hidden.
    setOpacity(255.0f);
    setVisible(true);
    _control.motionState = HeroControl::kIdle;
    showIdleAnimate();
}

void Hero::setOpacity(float opacity) {
    // The value must lie between 0 and 255 for the cast; a fraction is cut off, so 127.5 becomes
    // 127.
    const uint8_t byte = static_cast<uint8_t>(opacity);
    if (roleSprite) roleSprite->setOpacity(byte);
    if (footCircle) footCircle->setOpacity(byte);
}

void Hero::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    // The circle hangs on the hero's parent and does not inherit this setting, so it is passed on
    // by hand.
    if (footCircle) footCircle->setVisible(visible);
}

void Hero::removeFromParentAndCleanup(bool cleanup) {
    // The circle leaves the map with the hero, but the hero keeps its reference, so onEnter can
    // put the same circle back.
    if (footCircle) footCircle->removeFromParentAndCleanup(cleanup);
    engine::Node::removeFromParentAndCleanup(cleanup);
}

void Hero::showFootCircle() {
    // Built on first use and kept; hideFootCircle just makes it invisible.
    if (!footCircle) {
        engine::Sprite* ring = effectSprite("foot-h0.png");
        ring->setScale(1.8f);
        ring->runAction(frameLoop("foot-h", 8, 0.15f));
        footCircle = ring;
        // The hero holds its own reference, which its destructor gives back. With no parent yet,
        // the circle waits for onEnter to add it.
        footCircle->retain();
        if (getParent()) getParent()->addChild(footCircle, 20);
    }
    // The position is copied at each call, since the circle is not the hero's child.
    footCircle->setPosition(getPosition());
    footCircle->setVisible(true);
}

void Hero::hideFootCircle() {
    if (footCircle) footCircle->setVisible(false);
}

engine::Sprite* buffSprite(BuffType type) {
    // Any type other than move speed gets the attack speed icon.
    return Hero::effectSprite(type == kBuffTypeMoveSpeed ? "pb_flag_movespeed.png"
                                                         : "pb_flag_attackspeed.png");
}

void Hero::updateBuffShow() {
    if (!buffRow) return;
    float width = 0.0f, x = 0.0f, previous = 0.0f;
    bool first = true;
    for (engine::Node* icon : buffRow->getChildren()) {
        const float w = icon->getContentSize().width;
        width += w;
        // Icons are laid edge to edge by their centres: widths 20 and 30 give x = 10 and then 10 +
        // 10 + 15 = 35, with a total width of 50.
        x = first ? w / 2.0f : x + previous / 2.0f + w / 2.0f;
        icon->setPosition(x, 0);
        previous = w;
        first = false;
    }
    // The row is anchored at its middle, so the new width keeps the icons centred over the hero.
    buffRow->setContentSize(engine::Size(width, 0));
}

void Hero::showGetBuffEffect(bool on) {
    if (!on) {
        removeChildByName("buff_pickup");
        return;
    }
    // The child's name is the only handle on the effect; a second request while it is present is
    // ignored.
    if (getChildByName("buff_pickup")) return;
    engine::ParticleSystemQuad* particle =
        QXParticleManager::getInstance()->getParticleNode("buff-pickup.plist");
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setScale(2.0f);
    particle->setPosition(engine::Vec2::ZERO);
    addChild(particle, -1, "buff_pickup");
}

void Hero::showTeleportEffect() {
    if (engine::Node* parent = getParent()) {
        if (engine::ParticleSystemQuad* particle =
                QXParticleManager::getInstance()->getParticleNode("hero-teleport.plist")) {
            particle->setAutoRemoveOnFinish(true);
            particle->setScale(1.5f);
            particle->setPosition(getPosition());
            // The effect belongs to the parent, so it stays at this spot when the hero moves away.
            parent->addChild(particle, 10000);
        }
    }
    playSkillSound("hero-teleport");
}

void Hero::playAttackSound() {
    // Indexed by hero type; type 20 has a null entry and stays silent.
    static const char* const kSounds[26] = {
        "heroAttack9", "heroAttack4", "heroAttack7", "heroAttack3", "heroAttack1",  "heroAttack6",
        "heroAttack2", "heroAttack5", "heroAttack7", "heroAttack2", "heroAttack1",  "heroAttack2",
        "heroAttack9", "heroAttack2", "heroAttack2", "heroAttack2", "heroAttack3",  "heroAttack1",
        "heroAttack3", "heroAttack8", nullptr,       "heroAttack1", "heroAttack10", "heroAttack8",
        "heroAttack5", "heroAttack4"};
    if (heroType < 0 || heroType >= 26 || !kSounds[heroType]) return;
    playSkillSound(kSounds[heroType]);
    // Type 22 repeats its sound 0.1 s later.
    if (heroType == 22)
        scheduleOnce([this](float) { playSkillSound("heroAttack10"); }, 0.1f, "hero_attack_sound_2");
}

void Hero::showSkillAlert(const char* text) {
    if (BattleContext* battle = activeGameLayer()) {
        // The current alert is taken down first, so the new text replaces it.
        battle->hideHeroSkillAlert();
        battle->showHeroSkillAlert(text);
    }
}

void Hero::hideSkillAlert() {
    if (BattleContext* battle = activeGameLayer()) battle->hideHeroSkillAlert();
}

// ---- lifecycle -----------------------------------------------------------------------------------------

void Hero::onEnter() {
    engine::Node::onEnter();
    if (BattleContext* battle = activeGameLayer()) {
        // The hero's tower bonuses hold while it is on the stage; onExit withdraws them under the
        // same tests, so the two methods must be changed together.
        if (heroModel.towerAttack() > 0) battle->equipAttackEffect(heroModel.towerAttack(), kWholeBattle);
        if (heroModel.towerAttackSpeed() > 0)
            battle->equipAttackSpeedEffect(heroModel.towerAttackSpeed(), kWholeBattle);
    }
    // Covers a circle made before the hero had a parent, and one taken off with the hero earlier.
    if (footCircle && !footCircle->getParent() && getParent()) getParent()->addChild(footCircle, 20);
}

void Hero::onExit() {
    // The bonuses are withdrawn before the base class finishes the exit.
    if (BattleContext* battle = activeGameLayer()) {
        if (heroModel.towerAttack() > 0) battle->equipAttackHide();
        if (heroModel.towerAttackSpeed() > 0) battle->equipAttackSpeedHide();
    }
    engine::Node::onExit();
}

void Hero::cleanup() {
    engine::Node::cleanup();
}

void Hero::setSpeed(float factor) {
    if (factor == speed) return;
    speed = factor;
    // A step already under way changes pace without a restart. The cast gives null when no such
    // action runs or it is not a Speed action, and then nothing changes.
    if (auto* step = dynamic_cast<engine::Speed*>(getActionByTag(kStepTag))) step->setSpeed(factor);
    if (roleSprite)
        if (auto* walk = dynamic_cast<engine::Speed*>(roleSprite->getActionByTag(kWalkTag)))
            walk->setSpeed(factor);
}
