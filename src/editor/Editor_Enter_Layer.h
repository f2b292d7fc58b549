// Editor_Enter_Layer: the first level editor, a developer tool built into the game. One
// full-screen layer shows one of six views, chosen by `enterEditor::ViewId` before the layer is
// built: 1 the choice of chapter map and battle, 2 the editor's menu, 3 the monster ids, 4 the
// level's base values, 5 the waves and their enemies, 6 the barriers on the level's tiled map.
// Every view change builds a new scene holding a new layer, so each view starts from the level
// file on disk and edits that were not saved are dropped.
//
// It works in a 960 x 640 design space: a design point (x, y) stands at (x·xScale, y·yScale);
// pictures and texts of the simple views are scaled by minScale. A touch leaves a pressed code
// (`gamekey[0]`); its end moves it to the action code (`gamekey[1]`). The simple views carry
// their actions out in the next frame, the wave and barrier views at once. The level itself and
// its file are EditorLevelData's. Nothing in the game leads here but a code of the credits
// screen that no touch sets; the desktop program opens it for development.
//
// Topic files: Editor_Enter_Layer.cpp (frame and views 1-4), Editor_Enter_LayerFile.cpp (the
// level file and the banners), Editor_Enter_LayerWave.cpp (view 5), Editor_Enter_LayerBarrier.cpp
// (view 6).
#pragma once

#include <string>
#include <vector>

#include "editor/EditorCodes.h"
#include "editor/EditorLevelData.h"
#include "scene/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Scene;
class Sprite;
class TextFieldTTF;
class TMXTiledMap;
} // namespace engine

// The first editor's globals, alive for the whole run (apart from the second editor's `jw`).
namespace enterEditor {
// The view to build next (1-6); 0 at start.
extern int ViewId;
// The chapter map tag and the battle index (0-4) being edited.
extern int SceneNumber;
extern int LevelNumber;
// Frame width / 960, frame height / 640 and the smaller of the two; computed again whenever a
// layer is built.
extern float xScale;
extern float yScale;
extern float minScale;
} // namespace enterEditor

class Editor_Enter_Layer : public engine::Layer {
  public:
    enum View {
        kChoiceView = 1,
        kMenuView = 2,
        kMonsterView = 3,
        kBaseView = 4,
        kWaveView = 5,
        kBarrierView = 6
    };
    enum Code {
        kListScroll = 1000,
        kRowTouch = 1001,
        kTitleTouch = 1002,
        kAddWave = 2000,
        kWaveBack = 2001,
        kWaveSave = 2002,
        kEnemyPalette = 3000,
        kBarrierBack = 5588,
        kBarrierSave = 5589,
        kBarrierPalette = 7000,
        kNewBarrier = 7001,
        kMapSwipe = 8000,
        kPlacedBarrier = 10000,
    };
    static constexpr int kEnemyTypes = 18;
    static constexpr int kBarrierTypes = 67;

    static void setViewId(int viewId);
    // A new scene holding a new layer on the view of ViewId.
    static engine::Scene* myCreate();
    static Editor_Enter_Layer* create();
    static void splitString(const std::string& text, const std::string& delimiters,
                            std::vector<std::string>& out) {
        EditorLevelData::splitString(text, delimiters, out);
    }

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The views' touch-began handlers (points in layer space).
    void touch_enter(const engine::Vec2& p);
    void touch_chooise(const engine::Vec2& p);
    void touch_Monster_initialise(const engine::Vec2& p);
    void touch_level_initialise(const engine::Vec2& p);
    void touch_order_monster(const engine::Vec2& p);
    void touch_scene_editor(const engine::Vec2& p);

    // The level of SceneNumber x 5 + LevelNumber, read again from disk.
    void readFile();
    // Writes the level (refilling the waves from the wave view's fields first); shows the
    // save banner when the write succeeded. False when refused or failed.
    bool writeFile();
    void addSaveTitle();
    void addreadTitle();

    // The wave view.
    void addWave();
    void addOneSprite();
    // The barrier view.
    void readTileMap_town_info();

    // For inspection.
    int getView() const { return _view; }
    int getGamekey(int slot) const { return gamekey[slot]; }
    EditorLevelData& getLevel() { return _level; }
    engine::LayerColor* getCursorBox() const { return _cursorBox; }
    // Choice view: scene and level fields, back and next buttons.
    engine::TextFieldTTF* getSceneField() const { return _sceneField; }
    engine::TextFieldTTF* getLevelField() const { return _levelField; }
    // The view's buttons in the order of its table (choice: back, next; menu: 0-4; base values:
    // save, back; wave: back, save, add-wave; barrier: recycle bin, back, save).
    const std::vector<engine::Sprite*>& getButtons() const { return _buttons; }
    // Base values: the five fields; wave view: the fields of each list.
    const std::vector<engine::TextFieldTTF*>& getBaseFields() const { return _baseFields; }
    const std::vector<engine::TextFieldTTF*>& getIntervalFields() const { return _intervalFields; }
    const std::vector<engine::TextFieldTTF*>& getStrengthFields() const { return _strengthFields; }
    const std::vector<engine::TextFieldTTF*>& getGoldFields() const { return _goldFields; }
    const std::vector<engine::TextFieldTTF*>& getRouteFields() const { return _routeFields; }
    const std::vector<engine::Label*>& getTitles() const { return _titles; }
    const std::vector<engine::Node*>& getBars() const { return _bars; }
    const std::vector<std::vector<engine::Sprite*>>& getTiles() const { return _tiles; }
    const std::vector<engine::Sprite*>& getPaletteTiles() const { return _paletteTiles; }
    const std::vector<std::string>& getRowOffsets() const { return _rowOffsets; }
    float getListOffset() const { return _listOffset; }
    // The barrier view.
    bool isPaletteShown() const { return _paletteShown; }
    engine::TMXTiledMap* getTiledMap() const { return _tiledMap; }
    engine::Node* getPaletteHolder() const { return _paletteHolder; }
    const std::vector<engine::Sprite*>& getPalettePictures() const { return _palettePictures; }
    const std::vector<engine::Sprite*>& getPlacedBarriers() const { return _placedBarriers; }
    const std::vector<engine::Label*>& getPlaceLabels() const { return _placeLabels; }
    engine::Sprite* getDragPicture() const { return _dragPicture; }

  private:
    engine::Vec2 design(float x, float y) const;
    void openView(int viewId);
    engine::Label* addText(const std::string& text, float size, const engine::Color3B& colour, float x,
                           float y, float scale);
    engine::Sprite* addButton(const std::string& text, float x, float y);
    engine::TextFieldTTF* addField(const std::string& placeholder, const std::string& text, float x, float y);
    engine::LayerColor* addBox(float w, float h, float x, float y);
    bool hitButton(const engine::Sprite* button, const engine::Vec2& p) const;
    void highlight();

    void buildChoiceView();
    void buildMenuView();
    void buildMonsterView();
    void buildBaseView();
    void doChoiceAction(int code);
    void doMenuAction(int code);
    void doBaseAction(int code);

    // Editor_Enter_LayerWave.cpp
    void buildWaveView();
    void addWaveRow(int index, float y);
    engine::Sprite* makeWaveTile(int type, float x, float y, const char* textFormat);
    void waveTouchMoved(const engine::Vec2& p);
    void waveTouchEnded(int code, const engine::Vec2& p);
    void deleteEnemy(int row, int index);
    void deleteWave(int index);
    void fillWavesFromFields();

    // Editor_Enter_LayerBarrier.cpp
    void buildBarrierView();
    engine::Sprite* makeBarrier(int id, float scale, int textSize, const engine::Color3B& colour);
    void barrierTouchMoved(const engine::Vec2& p);
    void barrierTouchEnded(int code, const engine::Vec2& p);
    void showPalette(bool shown);

    // Editor_Enter_LayerFile.cpp
    void showBanner(const std::string& text);
    void reportRead();

    EditorCodes gamekey;
    int _view = 0;
    EditorLevelData _level;
    engine::LayerColor* _cursorBox = nullptr;
    std::vector<engine::Sprite*> _buttons;
    engine::TextFieldTTF* _sceneField = nullptr;
    engine::TextFieldTTF* _levelField = nullptr;
    std::vector<engine::TextFieldTTF*> _baseFields;

    // Wave view.
    std::vector<engine::Sprite*> _paletteTiles;
    float _paletteStartX = 0, _paletteLastX = 0;
    int _selectedPaletteType = -1;
    float _listOffset = 0, _listLastY = 0;
    float _rowStartX = 0, _rowLastX = 0;
    std::vector<std::string> _rowOffsets;
    std::vector<engine::Label*> _titles;
    std::vector<engine::Node*> _bars;
    std::vector<std::vector<engine::Sprite*>> _tiles;
    std::vector<engine::TextFieldTTF*> _intervalFields, _strengthFields, _goldFields, _routeFields;
    int _selectedRow = -1, _selectedEnemy = -1, _selectedTitle = -1;
    engine::Node* _rowsArea = nullptr;
    engine::Node* _titlesArea = nullptr;
    engine::Node* _fieldsArea = nullptr;

    // Barrier view.
    bool _paletteShown = true;
    engine::TMXTiledMap* _tiledMap = nullptr;
    engine::LayerColor* _strip = nullptr;
    engine::Node* _paletteHolder = nullptr;
    std::vector<engine::Sprite*> _palettePictures;
    engine::Sprite* _dragPicture = nullptr;
    std::vector<engine::Sprite*> _placedBarriers;
    std::vector<engine::Label*> _placeLabels;
    engine::Sprite* _draggedBarrier = nullptr;
    float _barrierLastX = 0, _touchBeganY = 0;
    int _selectedBarrierId = -1;
};
