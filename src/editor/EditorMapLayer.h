// EditorMapLayer: the second editor's map editor. It shows the level's tiled map at half size
// with its routes and numbered tower places; preset towers of 8 types and barriers of 41 types
// come from two palettes that slide in from the bottom on an upward swipe (a second swipe swaps
// them, a downward one hides them); placed pieces are dragged, and dropped on the recycle bin
// that slides in from the top to remove them. The level field sets the current tower's level.
// "保存数据" saves "DataPreset" (towers on their places, barriers in map coordinates) and
// returns to the base values. For 0.6 s after a palette moves, touches are refused.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorDataFile.h"
#include "editor/EditorScreenLayer.h"

class EditorBarrier;
class EditorTower;
namespace engine {
class Array;
class Label;
class TextFieldTTF;
class TMXTiledMap;
} // namespace engine

// The anchor given to a tower of each type taken from the palette.
extern const engine::Vec2 anPoint[8];

class EditorMapLayer : public EditorScreenLayer {
  public:
    enum Code {
        kPlacedTower = 777,
        kBinTower = 778,
        kPlacedBarrier = 880,
        kLevelInput = 888,
        kSave = 987,
        kSwipeDown = 2222,
        kSwipeUp = 2223,
        kPaletteLock = 2224,
        kBarrierPalette = 5555,
        kNewBarrier = 5556,
    };
    enum Palette { kNoPalette = 0, kTowerPalette = 1, kBarrierPaletteShown = 2 };
    static constexpr int kTowerTypes = 8;
    static constexpr int kBarrierTypes = 41;
    static constexpr float kLockSeconds = 0.6f;

    // A tower place of the map: its object's name and x, y, width, height (map coordinates).
    struct Place {
        std::string name;
        float x = 0, y = 0, width = 0, height = 0;
    };

    // Must be called before myEditorMapLayerCreate().
    static void setNumber(int scene, int level);
    static engine::Scene* myEditorMapLayerCreate();
    static EditorMapLayer* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void readTownMapAlready();
    void readFile();
    bool saveFile();
    void handleUp();
    void handleDown();
    // The type of the first palette tower under `p`, or -1.
    int isHitTowr(const engine::Vec2& p) const;
    bool isHitBarrier(const engine::Vec2&) const { return false; }

    engine::TMXTiledMap* getTiledMap() const { return _tiledMap; }
    const std::vector<Place>& getPlaces() const { return _places; }
    const std::vector<engine::Label*>& getRouteLabels() const { return _routeLabels; }
    int getShownPalette() const { return _shown; }
    float getTimer() const { return _timer; }
    const std::vector<EditorTower*>& getTowerPalette() const { return _towerPalette; }
    const std::vector<EditorBarrier*>& getBarrierPalette() const { return _barrierPalette; }
    const std::vector<EditorTower*>& getPlacedTowers() const { return _placedTowers; }
    const std::vector<EditorBarrier*>& getPlacedBarriers() const { return _placedBarriers; }
    int getCurrentTower() const { return _currentTower; }
    engine::TextFieldTTF* getLevelField() const { return _levelField; }
    engine::Sprite* getLevelImage() const { return _levelImage; }
    engine::Sprite* getSaveImage() const { return _saveImage; }
    engine::Sprite* getBinImage() const { return _binImage; }
    const EditorDataFile& getFile() const { return _file; }

  private:
    void moveParts(const std::vector<engine::Node*>& parts, float dy);
    std::vector<engine::Node*> towerParts() const;
    std::vector<engine::Node*> barrierParts() const;
    const Place* placeNamed(const std::string& name) const;

    EditorDataFile _file;
    engine::TMXTiledMap* _tiledMap = nullptr;
    std::vector<Place> _places;
    std::vector<engine::Label*> _routeLabels;
    int _shown = kNoPalette;
    int _next = kTowerPalette;
    float _timer = kLockSeconds;
    std::vector<EditorTower*> _towerPalette;
    engine::Node* _towerBand = nullptr;
    engine::Sprite* _levelImage = nullptr;
    engine::TextFieldTTF* _levelField = nullptr;
    engine::Sprite* _saveImage = nullptr;
    engine::Label* _saveLabel = nullptr;
    std::vector<EditorBarrier*> _barrierPalette;
    engine::Node* _barrierBand = nullptr;
    float _barrierOffset = 0, _lastX = 0, _delta = 0;
    int _paletteIndex = -1;
    std::vector<EditorTower*> _placedTowers;
    std::vector<EditorBarrier*> _placedBarriers;
    int _currentTower = -1;
    int _touchedBarrier = -1;
    EditorTower* _newTower = nullptr;
    EditorBarrier* _newBarrier = nullptr;
    float _swipeStartY = 0;
    engine::Sprite* _binImage = nullptr;
    engine::Label* _binLabel = nullptr;
    std::string _lastLevelText;
    // Preset towers on no place of the map, kept to be written back as read.
    engine::RefPtr<engine::Array> _unplaced;
    // A tower taken from the palette whose touch ended while the palette was still moving.
    bool _releaseWaiting = false;
};
