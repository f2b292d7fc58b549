// WaveCell: one wave of the prototype wave editor, built from "csb/editor_wave_cell.csb": its
// title ("wave_text"), a clipped list of enemies ("container_enemy") and four fields for the
// wave's values (bound, not read). A tap on an enemy removes it.
#pragma once

#include <vector>

#include "foundation/ui/CSBInterface.h"
#include "ui/UILayout.h"

class EnemyUnit;
namespace engine {
class TextFieldTTF;
namespace ui {
class ListView;
class Text;
} // namespace ui
} // namespace engine

class WaveCell : public engine::ui::Layout, public CSBInterface {
  public:
    static WaveCell* create();
    // The cell built from its layout, or null when the layout cannot be loaded.
    static WaveCell* csCreate();
    bool init() override;
    void construct() override;

    // The title "第 n 波".
    void setWaveTag(int n);
    // Appends `unit` (nothing for null); a tap on it removes it again.
    void addUnit(EnemyUnit* unit);
    void addType(int type);
    void removeUnit(EnemyUnit* unit);
    void refreshShow();
    std::vector<EnemyUnit*> getAllUnits() const;

    engine::ui::Text* getTitle() const { return _title; }
    engine::ui::ListView* getEnemyList() const { return _enemies; }

  private:
    engine::ui::Text* _title = nullptr;
    engine::ui::ListView* _enemies = nullptr;
    engine::TextFieldTTF* _way = nullptr;
    engine::TextFieldTTF* _gold = nullptr;
    engine::TextFieldTTF* _property = nullptr;
    engine::TextFieldTTF* _time = nullptr;
};
