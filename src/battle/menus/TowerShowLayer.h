// TowerShowLayer: the tower build menu over the map: eight tower items (kinds 0-7) with their
// costs and the hero-house item. A tower item is usable while the gold covers its cost; the
// hero-house item while its 180 s cool-down has run out and fewer houses stand than defence
// heroes are lined up. Choosing builds on the place, takes the gold, gives a new tower the
// battle's active map effects and closes the menu; a tap anywhere else closes it too. The
// battle keeps one menu for the whole battle (GameLayer::getTowerBuildLayer) and adds it on
// each tap of a free place; the tutorial drives it through its tutorial operations.
#pragma once

#include <functional>

#include "battle/BattleBuildMenu.h"
#include "scene/Layer.h"
#include "ui/UIWidget.h"

namespace engine {
class Array;
class Sprite;
} // namespace engine

class TowerPlace;
class TowerShowItem;

class TowerShowLayer : public engine::Layer, public BattleBuildMenu {
  public:
    using Continuation = engine::ui::Widget::ccWidgetTouchCallback;
    static constexpr const char* kLayout = "csb/qx_tower_build_layer.csb";
    static constexpr int kTowerKinds = 8;
    // getTowerShowItemWithID's id of the hero-house item.
    static constexpr int kHeroHouseId = 8;

    static TowerShowLayer* create();
    bool init() override;
    ~TowerShowLayer() override;
    void onEnter() override;
    void onExit() override;

    // BattleBuildMenu
    engine::Node* asNode() override { return this; }
    // Stores the place and shows the place marker on it (made on the map on first use).
    void setTowerPlace(TowerPlace* place) override;
    void tutorialInit() override;

    void update(float dt) override;
    void updateTowerShow();
    void updateDefenseHeroShow();
    void showWithAnimation();
    void hideWithAnimation();
    void towerItemPressed(int kind);
    void heroHouseItemPressed();
    // 8: the hero-house item; 0-7: the tower item of that kind; else null.
    TowerShowItem* getTowerShowItemWithID(int id) const;
    void gameOver(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- tutorial operations -------------------------------------------------------------------
    // The arrow item for the finger; its build goes on with the battle's next step.
    void tutorialBuildTower0();
    void tutorialStaticEnemyBuildTower0();
    void tutorialBuildHeroHouse();
    // The item of `kind` for the finger; after the build `next` gets the finger's touch.
    void tutorialBuildTower(int kind, const Continuation& next);

    TowerPlace* getTowerPlace() const { return _place; }
    engine::Sprite* getPlaceMarker() const { return _placeMarker; }
    bool isMoved() const { return _moved; }

  protected:
    TowerShowLayer() = default;
    // Unlocks, activates and enables an item after topping the gold up to its cost, and points
    // the finger at it; the finger's tap builds it and runs `built`.
    void tutorialFingerOnItem(TowerShowItem* item, const std::function<void()>& built);

    bool _moved = false;
    TowerPlace* _place = nullptr;            // not retained: the map holds the places
    engine::Sprite* _placeMarker = nullptr;  // on the map while shown
    engine::Array* _towerItems = nullptr;    // retained
    TowerShowItem* _heroHouseItem = nullptr; // in the layout
};
