// MenuList: the main menu's hanging plates (start, about, more games) that unfold from above
// the top edge, each plate bouncing into place behind the one before, with a light sweeping
// over the start and about plates. It reports to one callback: (0, item tag) when an item is
// pressed (0 start, 1 about, 2 more games), (1, -1) when an unfolding has finished and (2, -1)
// when a folding has finished. The more-games plate shows only where the store channel has
// more games. Coordinates are in the list's parent's local space; content 312 x 660, anchor at
// the middle of the top edge.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {
class Array;
class ClippingNode;
class FiniteTimeAction;
class Menu;
class Sprite;
} // namespace engine

class MenuList : public engine::Node {
  public:
    using Callback = std::function<void(int kind, int value)>;
    using Selector = void (engine::Ref::*)(int, int);
    enum Kind { kItemPressed = 0, kShown = 1, kHidden = 2 };

    static MenuList* create();
    bool init() override;
    ~MenuList() override;

    void setCallback(const Callback& callback) { _callback = callback; }
    // Stored only; the list never calls it.
    void setTarget(engine::Ref* target, Selector selector) {
        _target = target;
        _selector = selector;
    }
    void setEnable(bool enable);

    void moveShow();
    void moveHide();
    void moveShowCallBack(engine::Node* node);
    void moveHideCallBack(engine::Node* node);
    void btnPressed(engine::Ref* sender);
    void showShineEffect();
    void initMenuItems();

    engine::Node* getPlate(int index) const;
    engine::Menu* getItemMenu() const { return _menu; }
    engine::Sprite* getStartLight() const { return _startLight; }
    engine::Sprite* getAboutLight() const { return _aboutLight; }
    int getUnfoldStep() const { return _step; }

  private:
    void notify(int kind, int value);
    // One pass of a light across its plate: shown at (-150, 0), moved by 300 in 1.4 s, hidden.
    static engine::FiniteTimeAction* sweep();

    engine::Ref* _target = nullptr;
    Selector _selector = nullptr;
    Callback _callback;
    engine::ClippingNode* _startClip = nullptr;
    engine::ClippingNode* _aboutClip = nullptr;
    engine::Sprite* _startLight = nullptr;
    engine::Sprite* _aboutLight = nullptr;
    engine::Array* _plates = nullptr;
    engine::Array* _items = nullptr;
    engine::Menu* _menu = nullptr;
    int _step = 0;
};
