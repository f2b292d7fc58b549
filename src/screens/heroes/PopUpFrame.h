// PopUpFrame: the parts the hero and reward screens' pop-ups share: the touch guard that keeps
// everything behind a pop-up still, the dimmed backdrop twice the screen's size, the frame that
// gives the pop-up its size, the dark panel under the content and the round close button.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
namespace extension {
class ControlButton;
}
} // namespace engine

class PopUpFrame {
  public:
    // A listener on the pop-up that claims and swallows every touch.
    static void swallowTouches(engine::Node* popup);
    // The sprite frame at the pop-up's centre at z 10000; the pop-up takes its size.
    static engine::Sprite* addFrame(engine::Node* popup, const std::string& frame);
    // "viewBg.png" stretched to twice the screen, at the pop-up's centre, z -1.
    static engine::Sprite* addBackdrop(engine::Node* popup);
    // The picture "image/darkBg.png" at a point of the pop-up, scaled per axis.
    static engine::Sprite* addDarkPanel(engine::Node* popup, const engine::Vec2& at, float scaleX,
                                        float scaleY);
    // A button on "pb_close.png" that zooms while pressed (no target yet), named "btn_close".
    static engine::extension::ControlButton* closeButton();
};
