// CusTransitionFade and FadeTransitionFreeDuration: the two halves of the game's scene change.
#include "foundation/ui/CusTransitionFade.h"

#include "base/Log.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "scene/Scene.h"

bool CusTransition::init() {
    if (!Layer::init()) return false;
    // Together with onTouchBegan returning true, this keeps touches from the screen beneath while
    // the change is running.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

CusTransition::~CusTransition() {
    // Gives back the reference taken in loadOutScene.
    ENGINE_SAFE_RELEASE(_outScene);
}

void CusTransition::onExit() {
    Layer::onExit();
    if (getParent()) {
        // Keep the cover alive to the end of the frame: its parent may hold the last reference.
        retain();
        removeFromParent();
        // Pays back the retain above, but only when the pool is drained, because this method is
        // still running on the object.
        autorelease();
    }
}

bool CusTransition::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// Runs the factory only while no scene is held, so a repeated call keeps the first scene. A
// factory that returns null leaves _outScene null, which runTransition treats as a failed change.
void CusTransition::loadOutScene() {
    if (_outScene || !_factory) return;
    engine::Scene* scene = _factory();
    ENGINE_SAFE_RETAIN(scene);
    _outScene = scene;
}

CusTransitionFade* CusTransitionFade::create(float duration, const SceneFactory& factory,
                                             const engine::Color3B& color, int mode) {
    auto* t = engine::createAndInit<CusTransitionFade>();
    if (!t) return nullptr;
    t->_duration = duration;
    t->_factory = factory;
    t->_color = color;
    t->_enterDuration = -1.0f;
    t->_mode = mode;
    // Without a running scene the cover is returned unattached, and its fade waits until it is
    // added to one.
    if (auto* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(t, 10);
    return t;
}

void CusTransitionFade::onEnter() {
    CusTransition::onEnter();
    // Entering again with a cover in place must not start a second fade and a second scene change.
    if (_cover) return;
    _cover = engine::LayerColor::create(engine::Color4B(_color, 0));
    addChild(_cover);
    const float fadeIn = _enterDuration >= 0 ? _enterDuration : _duration;
    // The next scene is built only once the colour is opaque, so a slow factory stalls behind the
    // cover. loadOutScene has to precede runTransition, which needs its result.
    _cover->runAction(engine::Sequence::create(
        engine::FadeIn::create(fadeIn), engine::CallFunc::create([this] { loadOutScene(); }),
        engine::CallFunc::create([this] { runTransition(); }), nullptr));
}

void CusTransitionFade::runTransition() {
    // With a duration of 1.0 and a fade-in of 0.3, 0.7 seconds remain for uncovering. With the
    // fade-in at -1, each half takes the full duration, 2.0 seconds in all.
    const float d = _enterDuration >= 0 ? _duration - _enterDuration : _duration;
    if (!_outScene) {
        // The factory built no scene: uncover the old screen again rather than leave it
        // covered and swallowing every touch.
        engine::log(engine::LogLevel::Warning, "ui", "fade change: the next scene could not be built");
        if (_cover) {
            _cover->runAction(engine::Sequence::create(
                engine::FadeOut::create(d), engine::CallFunc::create([this] { removeFromParent(); }),
                nullptr));
        } else {
            removeFromParent();
        }
        return;
    }
    FadeTransitionFreeDuration* t = FadeTransitionFreeDuration::create(d, _outScene, _color);
    if (!t) return;
    // The cover has already faded in, so the transition starts at full colour and spends all its
    // time fading out.
    t->setEnterDuration(0);
    if (_mode == kTransScenePush)
        engine::Director::getInstance()->pushScene(t);
    else
        engine::Director::getInstance()->replaceScene(t);
}

FadeTransitionFreeDuration* FadeTransitionFreeDuration::create(float duration, engine::Scene* scene,
                                                               const engine::Color3B& color) {
    auto* t = new FadeTransitionFreeDuration();
    if (!t->initWithDuration(duration, scene, color)) {
        delete t;
        return nullptr;
    }
    t->_enterDuration = -1.0f;
    t->autorelease();
    return t;
}

void FadeTransitionFreeDuration::onEnter() {
    // Exactly -1 selects the engine's own fade; 0 is a real value and means no fade-in time.
    if (_enterDuration == -1.0f) {
        TransitionFade::onEnter();
        return;
    }
    // Calls the base above TransitionFade on purpose: TransitionFade::onEnter would start its own
    // half-and-half fade beside the one built here.
    TransitionScene::onEnter();
    auto* layer = engine::LayerColor::create(engine::Color4B(_fadeColor, 0));
    addChild(layer, 2, kSceneFade);
    // The new scene stays hidden until hideOutShowIn swaps the two scenes under the opaque colour.
    _inScene->setVisible(false);
    // A duration of 1.0 with 0.25 of fading in leaves 0.75 for fading out; a fade-in longer than
    // the duration leaves 0, not a negative time.
    const float out = std::max(0.0f, _duration - _enterDuration);
    layer->runAction(engine::Sequence::create(
        engine::FadeIn::create(_enterDuration), engine::CallFunc::create([this] { hideOutShowIn(); }),
        engine::FadeOut::create(out), engine::CallFunc::create([this] { finish(); }), nullptr));
}
