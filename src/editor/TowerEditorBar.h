// TowerEditorBar: a 960 x 100 bar of the prototype map editor with an inner layout holding the
// tower widgets of kinds 0-7 at level 0 side by side. Nothing builds it.
#pragma once

#include <vector>

#include "ui/UILayout.h"

class TowerInfo;

class TowerEditorBar : public engine::ui::Layout {
  public:
    TowerEditorBar() = default;
    bool init() override;
    engine::ui::Layout* getInner() const { return _inner; }
    // Widget i of `bar` at (w / 2 + i·w, h / 2), w and h the widget's size.
    static std::vector<TowerInfo*> addTowers(engine::Node* bar);

  private:
    engine::ui::Layout* _inner = nullptr;
};
