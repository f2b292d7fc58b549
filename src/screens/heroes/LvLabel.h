// LvLabel: a name and a value side by side ("Lv: " and "12"), the value in green, laid out
// again whenever either changes. Anchored at its left middle.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Label;
}

class LvLabel : public engine::Node {
  public:
    LvLabel() = default;
    static LvLabel* create();
    bool init() override;

    void setName(const std::string& text);
    void setValue(const std::string& text);
    void setLv(int lv);
    void updateShow();

    engine::Label* getNameLabel() const { return _nameLabel; }
    engine::Label* getValueLabel() const { return _valueLabel; }

  protected:
    engine::Label* _nameLabel = nullptr;
    engine::Label* _valueLabel = nullptr;
};
