// EditorMonsterOrderLayer: the second editor's wave order editor. Each wave is a row of monster
// icons in spawn order with a ratio and an interval field. Monsters come from the palette of
// the 17 types along the bottom: a tap appends one to the last wave, a drag upwards onto a
// wave's label appends one to that wave. A tap on a monster in a row removes it, a tap on a
// wave's label deletes the wave, "加波数" adds one; rows scroll sideways and the list up and
// down. "返回" saves the level's "wavedata" and returns to the base values.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorDataFile.h"
#include "editor/EditorScreenLayer.h"

class EditorMonster;
namespace engine {
class Label;
class TextFieldTTF;
} // namespace engine

class EditorMonsterOrderLayer : public EditorScreenLayer {
  public:
    enum Code {
        kAddWave = 0,
        kBack = 2,
        kPalette = 100,
        kPaletteDrag = 101,
        kListDrag = 200,
        kDeleteWave = 333,
        kRowTouch = 500,
    };
    static constexpr int kMonsterTypes = 17;

    // One wave's nodes; the offset is the row's sideways scroll in pixels, as text.
    struct Row {
        std::vector<EditorMonster*> monsters;
        engine::Label* label = nullptr;
        engine::Node* layer = nullptr;
        std::string offset;
        engine::TextFieldTTF* ratio = nullptr;
        engine::Node* ratioMark = nullptr;
        engine::TextFieldTTF* interval = nullptr;
        engine::Node* intervalMark = nullptr;
    };

    // Must be called before myCreate().
    static void setNumber(int scene, int level);
    static engine::Scene* myCreate();
    static EditorMonsterOrderLayer* create();
    ~EditorMonsterOrderLayer() override;
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void addWave();
    void deleteWave(int index);
    void readLevelWaveData();
    bool writeLevelWaveData();

    const std::vector<Row>& getRows() const { return _rows; }
    const std::vector<EditorMonster*>& getPalette() const { return _palette; }
    float getPaletteOffset() const { return _paletteOffset; }
    float getListOffset() const { return _listOffset; }
    EditorMonster* getDragged() const { return _dragged; }
    engine::Sprite* getBackButton() const { return _back; }
    engine::Sprite* getAddButton() const { return _add; }
    const EditorDataFile& getFile() const { return _file; }

  private:
    void buildRow(int n, const std::string& ratio, const std::string& interval);
    // Appends a new kind-2 monster of `type` to wave `row`, sliding from `from` into its place.
    void appendMonster(int row, int type, const engine::Vec2& from);
    int labelAt(const engine::Vec2& p) const;

    EditorDataFile _file;
    std::vector<EditorMonster*> _palette;
    float _paletteOffset = 0;
    float _lastX = 0, _lastY = 0;
    engine::Vec2 _touchStart;
    int _paletteIndex = -1;
    EditorMonster* _dragged = nullptr;
    std::vector<Row> _rows;
    float _listOffset = 0;
    int _selectedRow = -1, _selectedMonster = -1;
    float _startX = 0, _travelled = 0, _rowOffset = 0;
    engine::Sprite* _back = nullptr;
    engine::Sprite* _add = nullptr;
};
