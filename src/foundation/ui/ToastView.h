// ToastView: the one-line transient message near the bottom of the screen. At most one toast is
// shown at a time: making a new one removes the one on screen first.
#pragma once

#include <string>

#include "scene/Node.h"

class ToastView : public engine::Node {
  public:
    ToastView() = default;
    // Removes the toast on screen, if any, and returns a new empty one (anchor at its middle),
    // remembered as the current toast. Autoreleased.
    static ToastView* create();
    // create() then showText().
    static ToastView* createText(const std::string& text, float seconds);
    // Removes the current toast, if any, and forgets it.
    static void clear();
    // The toast currently remembered (null when none); for inspection.
    static ToastView* current();

    bool init() override;
    ~ToastView() override;

    // Fills the toast with the text on a dark pill and puts it on the running scene for the
    // given time. An empty text leaves the toast empty and unshown.
    void showText(const std::string& text, float seconds);

  protected:
};
