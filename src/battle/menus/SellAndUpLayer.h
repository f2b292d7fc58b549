// SellAndUpLayer: the popup of a built tower place: an upgrade button labelled with its cost
// and a sell button labelled with what the tower pays back; while it is open the tower's range
// rings show and a panel under the buttons lists the tower's active five-element link and flag
// buff. Either button acts and closes the popup; a tap elsewhere that does not drag closes it
// too. A place holding a hero house gets zero labels and no upgrade. The battle adds it under
// the name "sell_and_up_layer" at its own centre.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
} // namespace engine

class BattleTower;
class GameLayer;
class TowerPlace;

class SellAndUpLayer : public engine::LayerColor {
  public:
    enum ButtonTag { kTagSell = 0, kTagUpgrade = 1 };
    // Touch-move events after which a touch counts as a drag.
    static constexpr int kDragMoves = 10;

    static SellAndUpLayer* createWithTowerPlace(TowerPlace* place);
    virtual bool initWithTowerPlace(TowerPlace* place);
    ~SellAndUpLayer() override;
    void onEnter() override;
    void onExit() override;

    void buttonPressed(engine::Ref* sender);
    void updateShow(float dt);
    void showActiveBuffAlert();
    void gameOver(engine::Ref* sender);
    static GameLayer* activeGameLayer();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The tutorial's upgrades: gold set to 280 and the finger on the upgrade button, whose taps
    // upgrade (paying without a check) until the tower reaches level 2.
    void tutorialUpGrade0();
    void tutorialUpGrade1();

    engine::MenuItemSprite* getUpgradeButton() const { return _upgradeButton; }
    engine::MenuItemSprite* getSellButton() const { return _sellButton; }
    engine::Label* getUpgradeLabel() const { return _upgradeLabel; }
    engine::Label* getSellLabel() const { return _sellLabel; }
    engine::Node* getBuffPanel() const { return _buffPanel; }
    bool isMoved() const { return _moved; }

  protected:
    SellAndUpLayer() = default;
    // The tower on the place (build type 0), or null.
    BattleTower* tower() const;
    void setUpgradeEnabled(bool enabled);
    void refreshLabels();

    bool _moved = false;
    int _moveCount = 0;
    engine::MenuItemSprite* _upgradeButton = nullptr;
    engine::Label* _upgradeLabel = nullptr;
    engine::Label* _sellLabel = nullptr;
    TowerPlace* _place = nullptr; // not retained
    engine::MenuItemSprite* _sellButton = nullptr;
    engine::Node* _buffPanel = nullptr;
};
