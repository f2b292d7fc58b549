// TableControlBtn: a push button for use inside scrolling tables. Its listener does not swallow,
// so the table under it still scrolls, and a press is dropped once the finger has dragged more
// than five moves, gone outside, or been cancelled. A tap calls a member action of a target.
#pragma once

#include <functional>

#include "ui/ControlButton.h"

namespace engine {
class Array;
}

class TableControlBtn : public engine::extension::ControlButton {
  public:
    TableControlBtn() = default;
    using EventType = engine::extension::Control::EventType;
    using Action = std::function<void(engine::Ref*)>;

    static TableControlBtn* create();
    bool init() override;
    ~TableControlBtn() override;

    // What a tap calls: `action` on `target` with the button as sender (target not retained).
    template <class T> void setTargetWithAction(T* target, void (T::*action)(engine::Ref*)) {
        _target = target;
        if (target && action)
            _action = [target, action](engine::Ref* sender) { (target->*action)(sender); };
        else
            _action = nullptr;
    }
    void setTargetWithAction(engine::Ref* target, const Action& action) {
        _target = target;
        _action = action;
    }

    // Outlines the highlight node (on) or gives it its normal look back (off); nothing without one.
    void showActive(bool on);

    virtual void touchDown(engine::Ref* sender, EventType event);
    virtual void dragInside(engine::Ref* sender, EventType event);
    virtual void dragOutside(engine::Ref* sender, EventType event);
    virtual void upInside(engine::Ref* sender, EventType event);
    virtual void upOutSide(engine::Ref* sender, EventType event);
    virtual void touchCancell(engine::Ref* sender, EventType event);

    void setActiveNode(engine::Node* node) { _activeNode = node; }
    engine::Node* getActiveNode() const { return _activeNode; }
    bool isArmed() const { return _armed; }
    int getDragCount() const { return _dragCount; }
    // The extra integer tag derived widgets use for their hero tag (-1 at construction).
    void setBtnTag(int tag) { _btnTag = tag; }
    int getBtnTag() const { return _btnTag; }
    engine::Array* getArray() const { return _array; }

  protected:
    void disarm();

    engine::Ref* _target = nullptr;
    Action _action;
    engine::Array* _array = nullptr;
    engine::Node* _activeNode = nullptr;
    bool _armed = false;
    int _btnTag = -1;
    int _dragCount = 0;
};
