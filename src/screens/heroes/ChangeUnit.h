// ChangeUnit: the market's tile of one item kind: a frame, the kind's grade background and
// picture, its name (with the owner hero of an exclusive kind), its honour price on a title plate
// and its default stats. Rebinding to another kind replaces exactly those item nodes.
#pragma once

#include "foundation/ProModel.h"
#include "scene/Node.h"

namespace engine {
class Array;
class Sprite;
} // namespace engine

class ChangeUnit : public engine::Node {
  public:
    ChangeUnit() = default;
    ~ChangeUnit() override;
    static ChangeUnit* createWithType(int kind);
    bool initWithType(int kind);
    // Binds another kind; nothing when it already shows that one.
    void updateWithType(int kind);

    virtual int getType() const { return _type; }
    // Only stores the kind; nothing is redrawn.
    virtual void setType(int kind) { _type = kind; }

    // Outlines the frame (true) or gives it its normal look back.
    void showActiveBg(bool active);
    // Adds held time until it passes 0.1 s, then sets the held flag.
    void touchHander(float seconds);

    int getPrice() const { return _price; }
    bool isHeld() const { return _held; }
    float getHeldTime() const { return _heldTime; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Array* getItemNodes() const { return _itemNodes; }
    const ProModel& getModel() const { return model; }

  protected:
    int _type = -1;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _titleBg = nullptr;
    float _heldTime = 0;
    int _price = 0;
    bool _held = false;
    engine::Array* _itemNodes = nullptr;
    ProModel model;
};
