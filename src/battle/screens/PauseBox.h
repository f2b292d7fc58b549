// PauseBox: the pop-up of the battle's pause button: resume, restart, back to the city and the
// help book, and two sliders for the sound-effect and music volumes. Every choice, and the end
// of its own show and hide animations, goes as a numbered event to one member function of one
// target (the HUD), which decides what it does to the battle. A slider's value reaches the
// audio engine while it moves and is stored whenever the box leaves the scene.
#pragma once

#include <functional>

#include "scene/Node.h"
#include "ui/Control.h"

namespace engine {
namespace extension {
class ControlSlider;
}
} // namespace engine

class PauseBox : public engine::Node {
  public:
    // Events sent to the target.
    enum Event {
        kEventResume = 0, // resume or close pressed
        kEventRestart = 1,
        kEventHome = 2,
        kEventShown = 3,  // the show animation ended
        kEventHidden = 4, // the hide animation ended
        kEventHelp = 5,
    };
    // Slider types (also their tags).
    enum SliderType { kSliderSound = 0, kSliderMusic = 1 };

    PauseBox() = default;
    // Null when the layout cannot be loaded.
    static PauseBox* create();
    bool init() override;

    // Events go to target->method(box, event); no event is sent while no target is set. The
    // target is not retained.
    template <class T> void setTargetAndMethod(T* target, void (T::*method)(PauseBox*, int)) {
        if (target && method)
            _method = [target, method](PauseBox* box, int event) { (target->*method)(box, event); };
        else
            _method = nullptr;
    }

    // Plays "slide" and drops the box from above the screen to its centre; then event 3.
    void showWithAnimation();
    // Moves the box back above the screen; then event 4.
    void hideWithAnimation();

    void buttonPressed(engine::Ref* sender);
    void viewExit(engine::Ref* sender);
    void helpPressed(engine::Ref* sender);
    void enterCallBack(engine::Node* node);
    void hideCallBack(engine::Node* node);
    // One volume slider of the type (0 sound, 1 music), its tag the type.
    engine::extension::ControlSlider* sliderWithType(int type);
    // Applies a slider's value to the audio engine at once.
    void valueChanged(engine::Ref* sender, engine::extension::Control::EventType event);

    engine::Node* getLayout() const { return _layout; }

  protected:
    void sendEvent(int event);
    // Stores both sliders' values with the audio manager.
    void storeVolumes();

    std::function<void(PauseBox*, int)> _method;
    engine::Node* _layout = nullptr; // child
};
