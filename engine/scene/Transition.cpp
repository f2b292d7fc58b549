// Transition scenes: the generic enter/exit steps, fade through a colour, cross-fade and
// shrink-and-grow. Their timing is driven by actions run on the transition itself.
#include "scene/Transition.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace engine {

namespace {
// Tag of the actions a transition runs on the scenes it holds (stopped if it is cut short).
constexpr int kTransitionActionTag = 0x7A11517;

// Anchor point and opacity are left alone, so a transition that changes those has to restore them
// itself in its onExit().
void resetLook(Node* scene) {
    if (!scene) return;
    scene->setPosition(Vec2(0, 0));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
}

// Runs `finish` on the transition after `duration` seconds of scaled time.
void runFinishAfter(TransitionScene* t, float duration) {
    // The closure captures a bare pointer and takes no reference to the transition. The sequence
    // runs on the transition, not on a held scene, so its end does not depend on the scenes' own
    // actions.
    t->runAction(
        Sequence::create(DelayTime::create(duration), CallFunc::create([t] { t->finish(); }), nullptr));
}
} // namespace

// ---- TransitionScene -----------------------------------------------------------------------

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    // These balance the retains in initWithDuration(). Both pointers are still null when that
    // method returned false, so null must be accepted here.
    ENGINE_SAFE_RELEASE_NULL(_inScene);
    ENGINE_SAFE_RELEASE_NULL(_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log(LogLevel::Warning, "transition", "a transition needs an incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Scene* out = Director::getInstance()->getRunningScene();
    // With no scene running, a blank one takes the outgoing role, so the later steps can use
    // _outScene without null checks.
    if (!out) out = Scene::create();
    // One scene in both roles would end up invisible, since finish() shows the incoming scene and
    // then hides the outgoing one.
    if (out == scene) {
        log(LogLevel::Warning, "transition", "incoming and outgoing scene are the same");
        return false;
    }
    _duration = duration < 0.0f ? 0.0f : duration;
    _inScene = scene;
    // Both references last until the destructor, so the hooks and finish() can use the scenes even
    // after other holders let go.
    _inScene->retain();
    _outScene = out;
    _outScene->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The outgoing scene is only told that its exit has begun. Its onExit() waits for the
    // transition's own exit, so it stays running while both scenes are drawn.
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // A transition cut short still has its tagged actions on the scenes; left alone, they would go
    // on changing scale or opacity afterwards.
    _outScene->stopActionByTag(kTransitionActionTag);
    _inScene->stopActionByTag(kTransitionActionTag);
    // Undoes the hiding done by finish() or hideOutShowIn(). After a push the outgoing scene
    // remains on the stack and must be visible when it is shown again.
    _outScene->setVisible(true);
    if (_outScene->isRunning()) _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

// The held scenes are not children of the transition, so they are visited explicitly. The one
// visited later is drawn on top, and the transition's own children come last, which puts the fade
// layer above both scenes.
void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (_isInSceneOnTop) {
        _outScene->visit(renderer, parentTransform);
        _inScene->visit(renderer, parentTransform);
    } else {
        _inScene->visit(renderer, parentTransform);
        _outScene->visit(renderer, parentTransform);
    }
    Scene::visit(renderer, parentTransform);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::finish() {
    if (_finishing) return;
    _finishing = true;
    _inScene->setVisible(true);
    resetLook(_inScene);
    _outScene->setVisible(false);
    resetLook(_outScene);
    Director::getInstance()->finishTransition(this);
}

// ---- TransitionFade ------------------------------------------------------------------------

TransitionFade::TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    return finishCreate(t, t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    // The class qualifier is required: an unqualified call would reach the two-argument override
    // above, which calls this method again without end.
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _fadeColor = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    LayerColor* layer = LayerColor::create(Color4B(_fadeColor, 0));
    if (!layer) return;
    // The incoming scene draws on top by default, so it would cover the outgoing one during the
    // first half if it were not hidden until the swap.
    _inScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    // With a duration of 1 s, the layer fades in until 0.5 s, the scenes swap behind it, and it
    // fades out until 1 s, when finish() runs.
    const float half = _duration / 2.0f;
    layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); }),
                                      nullptr));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    // With cleanup: a fade cut short still has its layer's sequence running, and the action
    // manager would otherwise keep the layer alive with it.
    removeChildByTag(kSceneFade, true);
}

// ---- TransitionCrossFade ---------------------------------------------------------------------

TransitionCrossFade::TransitionCrossFade() {
    _isInSceneOnTop = false;
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* t = new TransitionCrossFade();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

bool TransitionCrossFade::initWithDuration(float duration, Scene* scene) {
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    // Let the outgoing scene's opacity reach every node below it.
    std::vector<Node*> pending{_outScene};
    // Walks the tree with an explicit stack, recording each node before its children;
    // restoreOutScene() relies on that order. The old flag is read before it is overwritten, and
    // the RefPtr keeps a node alive even if it leaves the tree during the fade.
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        _savedCascade.emplace_back(RefPtr<Node>(n), n->isCascadeOpacityEnabled());
        n->setCascadeOpacityEnabled(true);
        for (Node* c : n->getChildren())
            pending.push_back(c);
    }
    _outScene->setOpacity(255);
    if (Action* fade = FadeOut::create(_duration)) {
        fade->setTag(kTransitionActionTag);
        _outScene->runAction(fade);
    }
    // The end is timed separately from the fade, so the transition finishes even when no fade
    // action was created.
    runFinishAfter(this, _duration);
}

void TransitionCrossFade::restoreOutScene() {
    _outScene->stopActionByTag(kTransitionActionTag);
    // Set while the cascade flags are still on, so that full opacity reaches the nodes the fade
    // had dimmed. The fade is stopped first so that it cannot lower the value again.
    _outScene->setOpacity(255);
    // Children first, so a parent's restored flag does not push its opacity down again.
    for (auto it = _savedCascade.rbegin(); it != _savedCascade.rend(); ++it)
        it->first->setCascadeOpacityEnabled(it->second);
    // With the list empty, a repeated call leaves the cascade flags as they are.
    _savedCascade.clear();
}

void TransitionCrossFade::onExit() {
    // Unlike the other exits, this one works before the base step, so the outgoing scene has its
    // flags and opacity back when its own onExit() runs.
    restoreOutScene();
    TransitionScene::onExit();
}

// ---- TransitionShrinkGrow --------------------------------------------------------------------

TransitionShrinkGrow* TransitionShrinkGrow::create(float duration, Scene* scene) {
    auto* t = new TransitionShrinkGrow();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

void TransitionShrinkGrow::onEnter() {
    TransitionScene::onEnter();
    // Saved before the anchors are moved below, because resetLook() does not put them back.
    _savedInAnchor = _inScene->getAnchorPoint();
    _savedOutAnchor = _outScene->getAnchorPoint();
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    // In a window 960 wide, the incoming scene grows around x = 640 and the outgoing one shrinks
    // around x = 320.
    _inScene->setAnchorPoint(Vec2(2.0f / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Vec2(1.0f / 3.0f, 0.5f));
    if (Action* grow = EaseOut::create(ScaleTo::create(_duration, 1.0f), 2.0f)) {
        grow->setTag(kTransitionActionTag);
        _inScene->runAction(grow);
    }
    if (Action* shrink = EaseOut::create(ScaleTo::create(_duration, 0.01f), 2.0f)) {
        shrink->setTag(kTransitionActionTag);
        _outScene->runAction(shrink);
    }
    runFinishAfter(this, _duration);
}

void TransitionShrinkGrow::onExit() {
    TransitionScene::onExit();
    // The base exit has already stopped the scaling actions, so nothing overwrites these values.
    // Setting the scale here also covers a transition that ended before finish() could reset it.
    _inScene->setAnchorPoint(_savedInAnchor);
    _outScene->setAnchorPoint(_savedOutAnchor);
    _inScene->setScale(1.0f);
    _outScene->setScale(1.0f);
}

} // namespace engine
