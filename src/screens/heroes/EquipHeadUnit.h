// EquipHeadUnit: one hero head widget, used for the line-up places and the equipment screen's
// hero list: the round head background, the hero's head and four main stats, and a selection
// overlay. An empty place (-1) shows the background only. Taps follow the table button rule
// (more than five drag moves drop the press) and call the action without a sound.
#pragma once

#include "foundation/HeroModel.h"
#include "foundation/ui/TableControlBtn.h"

namespace engine {
class Sprite;
}

class EquipHeadUnit : public TableControlBtn {
  public:
    EquipHeadUnit() = default;
    static EquipHeadUnit* create(int hero);
    bool init() override;

    // Rebuilds the content for a hero; -1 leaves it empty.
    virtual void updateWithType(int hero);
    // Shows or hides the selection overlay.
    virtual void showActive(bool shown);

    void touchDown(engine::Ref* sender, EventType event) override;
    void dragInside(engine::Ref* sender, EventType event) override;
    void upInside(engine::Ref* sender, EventType event) override;

    int getHeroTag() const { return getBtnTag(); }
    engine::Node* getContentNode() const { return _contentNode; }
    engine::Sprite* getHeadBg() const { return _headBg; }
    const HeroModel& getModel() const { return _model; }

  protected:
    engine::Node* _contentNode = nullptr;
    engine::Sprite* _headBg = nullptr;
    HeroModel _model;
};
