// Scene transitions. A transition is a scene that holds the outgoing scene (the one running
// when it was made) and the incoming one, draws both while it runs, and at its end asks the
// director to swap it for the incoming scene on the stack: pushed, it leaves [old, new];
// replacing, it leaves [new].
//
// Hooks: the transition's enter runs its own base enter, then the outgoing scene's
// exit-transition-started and the incoming scene's enter. Its exit runs its own base exit,
// then the outgoing scene's exit and the incoming scene's enter-transition-finished.
#pragma once

#include <vector>

#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    // Holds `scene` as the incoming and the director's running scene as the outgoing one.
    virtual bool initWithDuration(float duration, Scene* scene);

    // The generic enter and exit steps; subclasses call them first.
    void onEnter() override;
    void onExit() override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    // Makes the incoming scene visible and hides the outgoing one.
    void hideOutShowIn();
    // Ends the transition: both scenes get back their plain look and the director swaps the
    // transition for the incoming scene at its next switch point. Later calls do nothing.
    void finish();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isFinishing() const { return _finishing; }
    // Whether the incoming scene draws above the outgoing one (false for the cross-fade, whose
    // outgoing scene fades out on top).
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

  protected:
    TransitionScene();
    // Whether the incoming scene draws above the outgoing one.
    bool _isInSceneOnTop = true;
    float _duration = 0.0f;
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    bool _finishing = false;
};

// Fades a full-screen colour layer in over half the duration, swaps the scenes, and fades it
// out over the other half. Subclasses may skip the layer setup by calling
// TransitionScene::onEnter() and add their own layer at z 2 with tag kSceneFade; the exit
// removes that layer.
class TransitionFade : public TransitionScene {
  public:
    static constexpr int kSceneFade = 0xFADEFADE;

    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;

    const Color3B& getFadeColor() const { return _fadeColor; }

  protected:
    TransitionFade();
    Color3B _fadeColor = Color3B::BLACK;
};

// The outgoing scene fades out on top of the incoming one. Opacity cascades through the whole
// outgoing tree while the transition runs; every node's own cascade flag is put back after.
class TransitionCrossFade : public TransitionScene {
  public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene) override;
    void onEnter() override;
    void onExit() override;

  protected:
    TransitionCrossFade();
    void restoreOutScene();
    std::vector<std::pair<RefPtr<Node>, bool>> _savedCascade;
};

// The outgoing scene shrinks towards (1/3, 0.5) while the incoming one grows from (2/3, 0.5),
// both eased out with rate 2.
class TransitionShrinkGrow : public TransitionScene {
  public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    void onEnter() override;
    void onExit() override;

  protected:
    TransitionShrinkGrow() = default;
    Vec2 _savedInAnchor, _savedOutAnchor;
};

} // namespace engine
