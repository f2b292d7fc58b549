// TutorialManager: tutorial flags and the finger widget.
#include "foundation/TutorialManager.h"

#include <vector>

#include "actions/ActionInterval.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXPlatformQueries.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

TutorialManager* gInstance = nullptr;
// One finger shared by all callers. It is held by its own retain rather than by the manager, so it
// survives being taken off a parent.
engine::ui::Widget* gFinger = nullptr;

engine::ui::Widget* buildFinger() {
    engine::ui::Widget* widget = engine::ui::Widget::create();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("finger0.png");
    // The placeholder stands in for a missing frame, since the size and the child below need a
    // sprite.
    if (!sprite) sprite = engine::Sprite::createPlaceholder("finger0.png");
    widget->setContentSize(sprite->getContentSize());
    sprite->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    // touchFingerNode finds the sprite again by this name to restart its animation.
    widget->addChild(sprite, 0, std::string("render"));
    widget->setScale(Config::ratio());
    // Positions given to the widget refer to the point 31.5% across and 81.6% up the picture, not
    // to its middle.
    widget->setAnchorPoint(engine::Vec2(0.315f, 0.816f));
    // Below the sprite: a listener node that claims and swallows every touch reaching it.
    engine::Node* guard = engine::Node::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; together with the swallow flag this keeps it from listeners
    // further down.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    guard->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, guard);
    widget->addChild(guard, -1);
    widget->setTouchEnabled(true);
    return widget;
}

}  // namespace

TutorialManager* TutorialManager::getInstance() {
    if (!gInstance) gInstance = new TutorialManager();
    return gInstance;
}

void TutorialManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
    // The finger is separate from the manager and needs its own clean-up: it leaves its parent,
    // which holds a reference too, before this file's reference is dropped.
    if (gFinger) {
        gFinger->removeFromParent();
        ENGINE_SAFE_RELEASE_NULL(gFinger);
    }
}

bool TutorialManager::isTutorialEnable() {
    // Any value but "1" counts as unfinished, so the tutorial is on before anything was stored and
    // again after endTutorial(false).
    return GameData::getInstance()->getValueForKey("interface_tutorial") != "1" && !QXPlatformQueries::sbVersion();
}

void TutorialManager::endTutorial(bool finished) {
    GameData::getInstance()->setValueForKey(finished ? "1" : "0", "interface_tutorial");
}

bool TutorialManager::isGameTutorialEnable() {
    // Unlike isTutorialEnable, this depends on the saved flag alone.
    return GameData::getInstance()->getValueForKey("gamelayer_tutorial") != "1";
}

void TutorialManager::endGameTutorial(bool finished) {
    GameData::getInstance()->setValueForKey(finished ? "1" : "0", "gamelayer_tutorial");
}

engine::ui::Widget* TutorialManager::touchFingerNode(const engine::ui::Widget::ccWidgetTouchCallback& callback) {
    if (!gFinger) {
        gFinger = buildFinger();
        gFinger->retain();
    }
    // A node can have one parent only, so the finger leaves the previous step's parent before the
    // caller adds it elsewhere.
    if (gFinger->getParent()) gFinger->removeFromParent();
    if (engine::Node* sprite = gFinger->getChildByName("render")) {
        // The old endless animation must stop first, or each call would put another one on the
        // same sprite.
        sprite->stopAllActions();
        std::vector<engine::SpriteFrame*> frames;
        // Missing frames are skipped. With both present a cycle lasts 0.6 seconds; with none the
        // sprite keeps its still picture.
        for (const char* name : {"finger0.png", "finger1.png"})
            if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) frames.push_back(frame);
        if (!frames.empty()) {
            auto* animation = engine::Animation::createWithSpriteFrames(frames, 0.3f);
            sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
    }
    gFinger->addTouchEventListener(callback);
    return gFinger;
}
