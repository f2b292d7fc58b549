// InterfaceHelpLayer: the black veil, the swallowing listener and the fades.
#include "screens/heroes/InterfaceHelpLayer.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"

bool InterfaceHelpLayer::init() {
    if (!Layer::init()) return false;
    // Fading the overlay fades the pictures the screen puts on it.
    setCascadeOpacityEnabled(true);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 155)));

    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    _listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                           engine::RemoveSelf::create(), nullptr));
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

void InterfaceHelpLayer::onEnter() {
    Layer::onEnter();
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeSeconds));
}
