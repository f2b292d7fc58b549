// MapEditorLayer: the prototype map editor, which nothing builds. It would show a level's tiled
// map at half size with tower and barrier widgets read from a file of its own
// ("dddx<index>.plist"), let a drag of more than 10 pixels move the widget under the finger,
// and carry a bar of the eight tower kinds. The map name it asks for ("map_<index>") has no
// extension and finds nothing, so the map stays empty.
#pragma once

#include "base/Ref.h"
#include "editor/BaseEditorLayer.h"

namespace engine {
class Array;
class TMXTiledMap;
namespace ui {
class Layout;
class Widget;
} // namespace ui
} // namespace engine
class BarrierInfo;
class TowerInfo;

class MapEditorLayer : public BaseEditorLayer {
  public:
    MapEditorLayer() = default;
    ~MapEditorLayer() override;
    bool init() override;
    // The chapter map tag and battle index whose map and file load (level = tag x 5 + index).
    void setLevel(int mapTag, int battleIndex);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void loadMap();
    void loadData();
    void initTowerBar();
    void initBarrierBar();
    // The first tower and the first barrier widget under the touch, in the map's coordinates.
    void setSelectItemForTouch(engine::Touch* touch);
    // The selected tower, else the selected barrier.
    engine::ui::Widget* getSelectedItem() const;

    engine::TMXTiledMap* getTiledMap() const { return _map; }
    engine::Array* getTowers() const { return _towers.get(); }
    engine::Array* getBarriers() const { return _barriers.get(); }
    engine::ui::Layout* getTowerBar() const { return _towerBar; }
    bool isMoved() const { return _moved; }

  private:
    engine::Node* itemParent();

    bool _moved = false;
    TowerInfo* _selectedTower = nullptr;
    BarrierInfo* _selectedBarrier = nullptr;
    engine::ui::Layout* _towerBar = nullptr;
    engine::ui::Layout* _barrierBar = nullptr;
    engine::RefPtr<engine::Array> _towers;
    engine::RefPtr<engine::Array> _barriers;
    engine::TMXTiledMap* _map = nullptr;
    int _mapTag = 0;
    int _battleIndex = 0;
};
