// ProInfoView: the read-only card of one item: the layout's background with the grade flag, the
// item's button, its name with the enhance level and, for an exclusive item, its owner on a line
// of its own, and its stats. Bound to an owned slot (with its rolls and level) or to a kind (a
// fresh item). With touch enabled it swallows every touch and closes itself when one ends.
#pragma once

#include "foundation/ProModel.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}
class ProButton;

class ProInfoView : public engine::Node {
  public:
    ProInfoView() = default;
    // An unbound card (kind -1); null when its layout cannot be loaded.
    static ProInfoView* create();
    static ProInfoView* createWithSlotId(int slot);
    bool init() override;

    void updateWithSlotId(int slot);
    void updateWithType(int kind);
    // Redraws the card from the model.
    void refresh();
    void setTouchEnable(bool enabled);
    bool isTouchEnable() const { return _touchEnabled; }

    const ProModel& getModel() const { return model; }
    ProButton* getProButton() const { return _proButton; }
    engine::Sprite* getGradeFlag() const { return _gradeFlag; }
    engine::Node* getInfoContainer() const { return _infoContainer; }

  protected:
    ProModel model;
    ProButton* _proButton = nullptr;
    engine::Sprite* _gradeFlag = nullptr;
    engine::Node* _infoContainer = nullptr;
    bool _touchEnabled = false;
};
