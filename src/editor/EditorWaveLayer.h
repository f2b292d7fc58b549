// EditorWaveLayer: the prototype wave editor, built from "csb/editor_wave_layer.csb": a list of
// waves ("container_wave") and a button ("btn_add") that appends a wave of ten random enemies
// (types 0-14). Nothing opens it.
#pragma once

#include "foundation/ui/CSBInterface.h"
#include "scene/Layer.h"

namespace engine {
class Scene;
namespace ui {
class ListView;
}
} // namespace engine

class EditorWaveLayer : public CSBInterface, public engine::Layer {
  public:
    static constexpr int kRandomEnemies = 10;
    static constexpr int kRandomTypes = 15;

    // A new scene holding csCreate(0, 1).
    static engine::Scene* scene();
    static EditorWaveLayer* create();
    // The layer built from its layout and scaled to the screen, or null when the layout cannot
    // be loaded.
    static EditorWaveLayer* csCreate(int mapTag, int battleIndex);
    void construct() override;
    // What "btn_add" does when a touch on it ends.
    void addRandomWave();

    engine::ui::ListView* getWaveList() const { return _waves; }
    int getMapTag() const { return _mapTag; }
    int getBattleIndex() const { return _battleIndex; }

  private:
    engine::ui::ListView* _waves = nullptr;
    int _mapTag = 0;
    int _battleIndex = 0;
};
