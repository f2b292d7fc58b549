// GameLayerSkill: intro, drum, count-down, meteors and the end of the player skill.
#include "battle/hud/GameLayerSkill.h"

#include "actions/ActionManager.h"
#include "actions/Actions.h"
#include "battle/GameLayer.h"
#include "battle/GameSkillProtocol.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/Liuxing.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/QiaoGu.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Director.h"
#include "sched/Scheduler.h"
#include "ui/UIWidget.h"

namespace {
constexpr float kMeteorSpeed = 1500.0f; // px per second of fall
// Seconds between the last meteor's landing and skillEnd().
constexpr float kAfterMeteors = 0.6f;

// Gives null when no battle is running and also when the battle's tutorial layer is missing or of
// another type, so callers need only one null test.
GameTutorialLayer* tutorialLayer() {
    GameLayer* battle = GameLayer::currentLayer();
    return battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
}
} // namespace

GameLayerSkill* GameLayerSkill::create() {
    return engine::createAndInit<GameLayerSkill>();
}

bool GameLayerSkill::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    _delegate = nullptr;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true from onTouchBegan claims the touch, and swallowing keeps a claimed touch from
    // the listeners behind this layer. Both are needed to shield the paused battle.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _skillDuration = 0;
    _tutorial = false;
    _drumShown = false;
    return true;
}

// Entering the scene starts the whole chain, and each stage then starts the next through an action
// or the drum's end event. The button and the delegate should be set beforehand; the stages skip
// whichever is null. Entering a second time would play the intro again.
void GameLayerSkill::onEnter() {
    LayerColor::onEnter();
    skillComing();
}

void GameLayerSkill::skillComing() {
    QXAudioManager::getInstance()->playEffect("qxxd-1");
    const float ratio = Config::ratio();
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    engine::Sprite* deity = engine::Sprite::createWithSpriteFrameName("godComing.png");
    if (!deity) deity = engine::Sprite::createPlaceholder("godComing.png", engine::Size(400, 300));
    deity->setScale(ratio * 1.2f);
    deity->setPosition(centre);
    addChild(deity, 1);
    // The drum appears after 0.2 + 1.2 + 0.2 = 1.6 scaled seconds. The actions run on a child of
    // this layer, so the captured pointer is valid whenever the callback fires. The faded deity
    // stays a child until the layer goes.
    deity->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.2f, ratio * 0.82f), 0.12f),
        engine::DelayTime::create(1.2f),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, ratio * 2.5f), engine::FadeTo::create(0.2f, 0)),
        engine::CallFunc::create([this] { jiguBegin(); })));
    if (engine::ParticleSystemQuad* blast =
            QXParticleManager::getInstance()->getParticleNode("blast.plist")) {
        blast->setScale(ratio);
        blast->setPosition(centre);
        blast->setBlendAdditive(true);
        blast->setAutoRemoveOnFinish(true);
        addChild(blast);
    }
}

void GameLayerSkill::jiguBegin() {
    // Has to be set before tutorialQiGu() is called below: with the flag still false that method
    // would only mark the layer and return, and the count-down would not start.
    _drumShown = true;
    _drum = QiaoGu::create();
    if (_drum) {
        addChild(_drum);
        _drum->setScale(Config::ratio());
        _drum->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // Beats and the end of the drumming come back through qiaoGuEvent(); countDownOver()
        // relies on that end event to reach the meteors.
        _drum->setTarget(this, &GameLayerSkill::qiaoGuEvent);
    }
    // Actions run on scaled time, so the real seconds are multiplied by the scale: at scale 2 the
    // delay is 10 scaled seconds, which pass in 5 real ones. The scale is read once, here, and a
    // duration set earlier through setSkillDuration() is overwritten.
    _skillDuration = engine::Director::getInstance()->getScheduler()->getTimeScale() * kDrumSeconds;
    if (_tutorial)
        tutorialQiGu();
    else
        countDown();
}

void GameLayerSkill::countDown() {
    if (_skillBtn) {
        _skillBtn->resetWithReverseMode(true);
        // The button's own cool-down must be read before the drumming time replaces it;
        // countDownOver() puts it back.
        _savedCoolDown = _skillBtn->getCoolDown();
        _skillBtn->setInPause(false);
        _skillBtn->setCoolDown(_skillDuration);
        _skillBtn->updateTimerSet();
    }
    // The delay runs on the layer even when there is no button, so the skill still moves on.
    runAction(engine::Sequence::create(engine::DelayTime::create(_skillDuration),
                                       engine::CallFunc::create([this] { countDownOver(); })));
}

void GameLayerSkill::countDownOver() {
    if (_skillBtn) {
        _skillBtn->resetWithReverseMode(false);
        _skillBtn->setCoolDown(_savedCoolDown);
        _skillBtn->updateTimerSet();
        _skillBtn->intoCooling();
        _skillBtn->setInPause(true);
        // The button has just begun its normal cooling, but its timer is held here until
        // skillEnd() resumes it, so the meteors don't eat into the cool-down.
        engine::Director::getInstance()->getScheduler()->pauseTarget(_skillBtn);
    }
    // With a drum, the meteors wait for its end event; without one, nobody would send that event,
    // so they start directly.
    if (_drum)
        _drum->end();
    else
        skillBegin();
}

void GameLayerSkill::qiaoGuEvent(QiaoGu* drum, int event) {
    if (event == QiaoGu::kEventBeat) {
        ++_taps;
        QXAudioManager::getInstance()->playEffect("drum");
    } else if (event == QiaoGu::kEventEnd) {
        // The drum's own count replaces the tally kept from beat events; the tally stands only if
        // no drum is passed.
        _taps = drum ? drum->getBeatCount() : _taps;
        _drum = nullptr;
        skillBegin();
    }
}

// Draws outside the range land on its edges: 0.03 becomes 0.1, 0.95 becomes 0.9, and 0.5 is kept.
float GameLayerSkill::meteorColumn(float draw) {
    if (draw <= 0.1f) return 0.1f;
    if (draw >= 0.9f) return 0.9f;
    return draw;
}

// For example, 0.15 redrawn as 0.6 gives 0.6, but redrawn as 0.05 gives 0.2. A first draw of
// exactly 0.2 is not redrawn, and an empty function leaves just the lower limit.
float GameLayerSkill::meteorFall(float draw, const std::function<float()>& redraw) {
    if (draw < 0.2f && redraw) draw = redraw();
    return draw <= 0.2f ? 0.2f : draw;
}

void GameLayerSkill::skillBegin() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/liuxing-animation.plist");
    const engine::Size size = getContentSize();
    float waited = 0;
    for (int i = 0; i < kMeteors; ++i) {
        Liuxing* meteor = Liuxing::create();
        const float x = meteorColumn(CommonUtiles::myRand_0_1());
        const float fall = meteorFall(CommonUtiles::myRand_0_1(), [] { return CommonUtiles::myRand_0_1(); });
        const float distance = fall * size.height;
        // On a layer 1000 high, a fall of 0.6 is 600 px and takes 0.4 s.
        const float time = distance / kMeteorSpeed;
        if (meteor) {
            addChild(meteor);
            meteor->setScale(Config::ratio());
            meteor->setPosition(x * size.width, size.height + meteor->getAnchorPointInPoints().y);
            meteor->runAction(engine::Sequence::create(
                engine::DelayTime::create(waited), engine::MoveBy::create(time, engine::Vec2(0, -distance)),
                engine::CallFunc::create([meteor] { meteor->boom(); })));
        }
        // The sum of the falls so far is the next meteor's delay, so one starts as the previous
        // lands: falls of 0.4 s and 0.5 s start the third at 0.9 s. It grows even when a meteor
        // could not be created.
        waited += time;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(waited + kAfterMeteors),
                                       engine::CallFunc::create([this] { skillEnd(); })));
}

void GameLayerSkill::skillEnd() {
    // The delegate or removeFromParent() may drop the last reference to the layer; this one keeps
    // it alive until the method returns.
    engine::RefPtr<GameLayerSkill> keep(this);
    if (_delegate) _delegate->gameSkillEnd(this, _taps);
    if (_skillBtn) engine::Director::getInstance()->getScheduler()->resumeTarget(_skillBtn);
    removeFromParent();
}

void GameLayerSkill::tutorialQiGu() {
    if (!_drumShown) {
        _tutorial = true;
        return;
    }
    GameTutorialLayer* tutorial = tutorialLayer();
    // Without a tutorial layer or a drum there is nothing to tap, so the count-down starts at once
    // instead of waiting for ever.
    if (!tutorial || !_drum) {
        countDown();
        return;
    }
    // Must come before setCallback(), because it clears the overlay and with it the flag that a
    // callback is set.
    tutorial->updateTutorial(false);
    // The layer's actions wait for the finger; its touch listener keeps swallowing.
    getActionManager()->pauseTarget(this);
    tutorial->setCallback([this, tutorial](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED || !_drum) return;
        _drum->touch();
        if (_skillBtn) _skillBtn->intoCooling();
        // countDown() runs its delay on this layer, so the delay could not elapse while the
        // layer's actions are paused.
        getActionManager()->resumeTarget(this);
        countDown();
        tutorial->clear();
    });
    // The drum's position is relative to its parent, while the finger is placed by world point,
    // hence the conversion.
    tutorial->showAtFocusPt(_drum->getParent()->convertToWorldSpace(_drum->getPosition()), true);
}
