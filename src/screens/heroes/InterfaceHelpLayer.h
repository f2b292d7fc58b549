// InterfaceHelpLayer: the dimmed overlay on which a full-screen menu shows its help pictures.
// While it exists it claims and swallows every touch; the first completed tap fades it out
// (pictures included) and removes it. The opening screen adds it at z 10000 and puts its own
// pictures on it.
#pragma once

#include "scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class InterfaceHelpLayer : public engine::Layer {
  public:
    using Selector = void (engine::Ref::*)(engine::Ref*);

    static constexpr float kFadeSeconds = 0.2f;

    InterfaceHelpLayer() = default;
    bool init() override;
    void onEnter() override;

    // Kept for a caller that wants to be told; the overlay never calls it.
    void setDelegate(engine::Ref* target, Selector selector) {
        _target = target;
        _selector = selector;
    }
    engine::Ref* getDelegateTarget() const { return _target; }

    engine::EventListenerTouchOneByOne* getHelpListener() const { return _listener; }

  protected:
    engine::Ref* _target = nullptr;
    Selector _selector = nullptr;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
