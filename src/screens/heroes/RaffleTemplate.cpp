// RaffleTemplate: the ring of cells, the spin as a chain of one-shot timers, the prize show and
// the cards of touched item cells.
#include "screens/heroes/RaffleTemplate.h"

#include <json/json.h>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/RaffleUnit.h"

namespace {
// Stays silent when no audio hook is installed, so the spin and the prize show run the same
// without sound.
void playEffect(const char* name) {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1, 0, 1);
}
} // namespace

// ---- rules ----

RaffleTemplate::Step RaffleTemplate::spinStep(int lit, int stop, int target, int laps, int cells) {
    // Tested before the light moves, so the target cell stays lit for its own delay before the
    // stop is reported. An empty ring also counts as stopped, which keeps the modulo below from
    // dividing by zero.
    if ((laps < 1 && lit == target) || cells <= 0) return Step{lit, laps, 0, true};
    const int next = (lit + 1) % cells;
    // A lap is used up when the light comes back to the cell the spin started from. With 12 cells,
    // stop 0, target 5 and 4 laps, the count reaches 0 after 48 moves, 5 more moves reach the
    // target, and the call after that reports the stop.
    if (next == stop) --laps;
    float delay = 0.06f;
    if (laps == 2) {
        delay = 0.1f;
    } else if (laps == 1) {
        delay = 0.15f;
    } else if (laps < 1) {
        // Cells still to go, counted forwards round the ring. For target 1 and next 11 of 12 the
        // difference is -10, which wraps to 2 and gives the slow 0.3 s; on the target itself it is
        // 0 and the delay is 0.15 s.
        int d = target - next;
        if (d < 0) d += cells;
        delay = d >= 1 && d <= 3 ? 0.3f : 0.15f;
    }
    return Step{next, laps, delay, false};
}

// Cells 0 to 3 climb the left edge from (13, 18) to (13, 195), 4 to 6 follow the top to (190,
// 195), 7 to 9 come down the right edge to (190, 18), and 10 and 11 return along the bottom at x
// 131 and 72.
engine::Vec2 RaffleTemplate::cellPosition(int i) {
    if (i <= 3) return engine::Vec2(13, 18 + 59.0f * i);
    if (i <= 6) return engine::Vec2(13 + 59.0f * (i - 3), 195);
    if (i <= 9) return engine::Vec2(190, 195 - 59.0f * (i - 6));
    return engine::Vec2(190 - 59.0f * (i - 9), 18);
}

// ---- build ----

RaffleTemplate* RaffleTemplate::create(int type, engine::Array* entries) {
    auto* board = engine::createAndInit<RaffleTemplate>();
    if (board) board->load(type, entries);
    return board;
}

RaffleTemplate::~RaffleTemplate() {
    releaseCells();
}

// Balances the retain taken in load() and clears the pointer, so getCellCount() reads 0 until a
// new ring is built.
void RaffleTemplate::releaseCells() {
    ENGINE_SAFE_RELEASE_NULL(_cells);
}

bool RaffleTemplate::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _stop = 0;

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!CommonUtiles::isNodeActive(this)) return false;
        // The card of an earlier touch goes first, whether or not the new touch hits a cell.
        if (_touchedUnit) _touchedUnit->removeInfoView();
        _touchedUnit = getTouchUnit(convertTouchToNodeSpace(touch));
        // A touch that hits no cell is not claimed, so it goes on to the listeners behind the
        // board.
        if (!_touchedUnit) return false;
        _touchedUnit->showInfoView();
        Config::playBtnSound();
        return true;
    };
    // Shared by the ended and the cancelled touch: a cancelled one gets no ended call, and its
    // card would otherwise stay on the scene.
    auto drop = [this](engine::Touch*, engine::Event*) {
        if (_touchedUnit) _touchedUnit->removeInfoView();
    };
    listener->onTouchEnded = drop;
    listener->onTouchCancelled = drop;
    listener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The card is a child of the running scene, not of its cell, so it would not leave together
    // with the board.
    setOnExitCallback([this]() {
        if (_touchedUnit) _touchedUnit->removeInfoView();
    });
    return true;
}

void RaffleTemplate::load(int type, engine::Array* entries) {
    // The touched cell is about to be removed with the other children and is not retained here, so
    // its card is taken down while the pointer still holds and the pointer is then cleared.
    if (_touchedUnit) _touchedUnit->removeInfoView();
    _touchedUnit = nullptr;
    removeAllChildren();
    releaseCells();
    _type = type;

    engine::Sprite* background = FrameSprite::create(
        type == RaffleUnit::kTypeHero ? "shop_raffle_hero_bg.png" : "shop_raffle_pro_bg.png");
    // The board takes its size from the background; the centre picture and the prize are placed by
    // that size, so this comes before resetCenterShow().
    setContentSize(background->getContentSize());
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(background);
    resetCenterShow();

    _cells = engine::Array::create();
    _cells->retain();
    for (int i = 0; i < kCells; ++i) {
        auto* entry = entries ? dynamic_cast<engine::Dictionary*>(entries->getObjectAtIndex(i)) : nullptr;
        // The first missing entry ends the ring, and spinStep() then works with the shorter length
        // from getCellCount().
        if (!entry) break;
        RaffleUnit* cell = RaffleUnit::create(type, entry->valueForKey("tag")->intValue());
        if (!cell) continue;
        cell->setPosition(cellPosition(i));
        addChild(cell);
        _cells->addObject(cell);
    }
    const int count = getCellCount();
    // Both indices survive a reload, so the next spin starts where the last one stopped; an index
    // past the end of the new ring falls back to cell 0.
    if (_stop >= count) _stop = 0;
    if (_lit >= count) _lit = 0;
}

RaffleUnit* RaffleTemplate::getCell(int i) const {
    return _cells ? dynamic_cast<RaffleUnit*>(_cells->getObjectAtIndex(i)) : nullptr;
}

void RaffleTemplate::resetCenterShow() {
    // A hero prize carries this name too, so the same call clears either the resting picture or
    // the prize that replaced it.
    removeChildByName("sprite_center");
    engine::Sprite* centre = FrameSprite::create(
        _type == RaffleUnit::kTypeHero ? "shop_raffle_hero_wenhao.png" : "shop_raffle_pro_box.png");
    centre->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(centre, 2, std::string("sprite_center"));
}

RaffleUnit* RaffleTemplate::getTouchUnit(const engine::Vec2& point) const {
    if (!_cells) return nullptr;
    // Cell boxes are in the board's space, so the point has to be converted first, as the touch
    // listener does. The first hit in ring order wins.
    for (engine::Ref* obj : *_cells)
        if (auto* cell = dynamic_cast<RaffleUnit*>(obj); cell && cell->getBoundingBox().containsPoint(point))
            return cell;
    return nullptr;
}

RaffleUnit* RaffleTemplate::getUnit() const {
    return getCell(_lit);
}

int RaffleTemplate::getId() const {
    RaffleUnit* cell = getUnit();
    return cell ? cell->getId() : -1;
}

// ---- spin ----

int RaffleTemplate::getCellCount() const {
    return _cells ? static_cast<int>(_cells->count()) : 0;
}

int RaffleTemplate::indexOfId(int id) const {
    for (int i = 0; i < getCellCount(); ++i)
        if (getCell(i) && getCell(i)->getId() == id) return i;
    return -1;
}

bool RaffleTemplate::runToId(int id, const Completion& completion, int laps) {
    // Looked up before any state changes: on a failure the previous completion, laps and light
    // stay as they were.
    const int target = indexOfId(id);
    if (target == -1) return false;
    _laps = laps;
    _completion = completion;
    // The light has to start on the stop cell, because spinStep() counts laps by the returns to
    // it.
    _lit = _stop;
    _target = target;
    _spinning = true;
    scheduleOnce([this](float dt) { step(dt); }, 0.06f, kSpinKey);
    return true;
}

void RaffleTemplate::step(float) {
    // Drops the timer that has just fired, so the key is free for the one scheduled at the end of
    // this step.
    unschedule(kSpinKey);
    const Step next = spinStep(_lit, _stop, _target, _laps, getCellCount());
    if (next.stopped) {
        _spinning = false;
        // The stop cell moves before anyone is told, so a spin started from the delegate or the
        // completion begins at this prize.
        _stop = _target;
        showGetEffect();
        if (_delegate) _delegate(this, kEventStopped);
        // Moved out and cleared before the call, so it runs once, and a completion that starts
        // another spin does not have its new callback wiped.
        Completion done = std::move(_completion);
        _completion = nullptr;
        if (done) done(this);
        return;
    }
    playEffect("blip");
    if (RaffleUnit* cell = getCell(_lit)) {
        cell->showActive(false);
        cell->setLocalZOrder(0);
    }
    _lit = next.lit;
    _laps = next.laps;
    if (RaffleUnit* cell = getCell(_lit)) {
        cell->showActive(true);
        // Raised above the neighbouring cells while lit; the cell left behind went back to 0
        // above.
        cell->setLocalZOrder(1);
    }
    scheduleOnce([this](float dt) { step(dt); }, next.delay, kSpinKey);
}

// ---- prize ----

void RaffleTemplate::showGetEffect() {
    RaffleUnit* cell = getUnit();
    // The id is taken now and copied into the closures, which run later from actions.
    const int id = cell ? cell->getId() : -1;
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // The resting picture is back before the delegate hears that the prize has gone, so a delegate
    // that reloads the board meets a finished state.
    auto gone = [this]() {
        resetCenterShow();
        if (_delegate) _delegate(this, kEventGone);
    };
    if (_type == RaffleUnit::kTypeItem) {
        playEffect("chest-open");
        engine::Node* box = getChildByName("sprite_center");
        auto pop = [this, id, gone]() {
            engine::Node* box = getChildByName("sprite_center");
            engine::Sprite* item = ProButton::getSpriteWithType(id);
            item->setPosition(box ? box->getPosition() : engine::Vec2::ZERO);
            item->setScale(0);
            addChild(item, 2);
            // Shown comes 0.6 s after the item appears (three steps of 0.2 s). Gone follows 2.4 s
            // later: the 2 s wait, then the spawn, which lasts as long as its longer part, the 0.4
            // s fade.
            item->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, 1), engine::DelayTime::create(0.2f),
                engine::EaseIn::create(engine::MoveBy::create(0.2f, engine::Vec2(0, 20)), 0.3f),
                engine::CallFunc::create([this]() {
                    if (_delegate) _delegate(this, kEventShown);
                }),
                engine::DelayTime::create(2),
                engine::Spawn::create(engine::ScaleTo::create(0.2f, 4), engine::FadeOut::create(0.4f)),
                engine::CallFunc::create(gone), engine::RemoveSelf::create()));
        };
        // The item pops out between the two box animations. With no box it pops at once, so the
        // delegate still gets the shown and gone events that its grants wait for.
        if (box)
            box->runAction(engine::Sequence::create(
                engine::Animate::create(FrameAnimationHelper::animation("raffle_box_", 5, 0.1f, 0)),
                engine::CallFunc::create(pop),
                engine::Animate::create(FrameAnimationHelper::animation("raffle_box_", 3, 0.1f, 5))));
        else
            pop();
        return;
    }
    removeChildByName("sprite_center");
    const Json::Value& image = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", id).c_str(), "image", nullptr);
    // A hero without an image entry falls back to a name built from the id, such as "hero_7" for
    // 7.
    engine::Sprite* hero =
        FrameSprite::create(image.isString() ? image.asString() : "hero_" + std::to_string(id));
    hero->setPosition(centre);
    hero->setScale(0);
    // Taking the centre's name lets resetCenterShow() remove the hero in the gone step, which is
    // why this sequence needs no remove action of its own.
    addChild(hero, 2, std::string("sprite_center"));
    hero->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 0.7f), engine::CallFunc::create([this]() {
            if (_delegate) _delegate(this, kEventShown);
        }),
        engine::DelayTime::create(2),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 2), engine::FadeOut::create(0.4f)),
        engine::CallFunc::create(gone)));
}

void RaffleTemplate::showRerollParticle() {
    if (engine::ParticleSystemQuad* particle =
            QXParticleManager::getInstance()->getParticleNode("particle/shop-reroll.plist")) {
        // The effect node takes itself off the board once it has played out, so repeated refreshes
        // do not pile them up.
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(CommonUtiles::pointMake(0.485f, 0.516f, 0x30, getContentSize()));
        particle->setScale(1.28f);
        particle->setBlendFunc(engine::BlendFunc::ADDITIVE);
        addChild(particle, 10);
    }
    playEffect("reset");
}
