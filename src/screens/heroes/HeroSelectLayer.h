// HeroSelectLayer: the hero line-up screen. The left panel shows one of the two line-ups
// (attack or defence, three places each) with its type buttons; the right panel a grid of every
// hero as a card, owned heroes first. Selecting an owned card enables the load buttons of the
// places it may take; loading flies a copy of the card to the place and writes the line-up
// (isselect) of the placed and of the displaced hero. Places and cards open the hero upgrade
// popup. The screen keeps the line-ups' invariants itself: at most three heroes each, a line-up
// with heroes never emptied, only owned heroes placed.
#pragma once

#include <array>

#include "foundation/ui/BaseInterfaceLayer.h"
#include "foundation/ui/CusAlertBox.h"
#include "ui/Control.h"

namespace engine {
class Array;
class MenuItemSprite;
class Scene;
class Sprite;
namespace extension {
class ScrollView;
}
} // namespace engine
class EquipHeadUnit;
class HSRightUnit;

class HeroSelectLayer : public BaseInterfaceLayer, public CusAlertBoxProtocol {
  public:
    static constexpr int kPlaces = 3;

    // What the load-button rule reads.
    struct LineUpState {
        bool selected = false; // a card is selected
        bool owned = false;    // its hero is owned
        int select = 0;        // the hero's isselect, read from the save now
        int cardSelect = 0;    // the isselect the card showed when last built
        int shown = 1;         // the line-up shown: 1 attack, 2 defence
        int attackCount = 0;   // heroes in line-up 1
        int defenceCount = 0;  // heroes in line-up 2
    };
    // Enabled load buttons: all when the selected owned hero is not in the shown line-up, except
    // that the last member of a line-up may only trade places with a hero of the other line-up.
    static std::array<bool, kPlaces> loadButtonStates(const LineUpState& state);

    HeroSelectLayer() = default;
    ~HeroSelectLayer() override;
    static engine::Scene* scene();
    static HeroSelectLayer* create();
    bool init() override;

    void initLeft();
    void initRight();
    void updateLeft();
    void updateControlBtn();
    void updateTypeBtn();
    engine::MenuItemSprite* btnWithType(int type);
    static engine::Node* nodeWithType(int type);

    void rightUnitPressed(engine::Ref* card);
    void controlBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);
    void typeBtnPressed(engine::Ref* sender);
    void heroHeadPressed(engine::Ref* place);
    void showHeroPropertyLayer(engine::Ref* card);
    void showHeroUpLayer(int hero);
    HSRightUnit* rightUnitWithHeroTag(int hero) const;
    void updateUpgradeHero(int hero);
    void unlockNotification(int hero);
    void afterChangeAnimateCall();
    void exitNotification(engine::Ref*) {}

    void help() override;
    void exit(engine::Ref* sender, int controlEvent) override;

    // The line-up shown: 1 attack, 2 defence.
    int shownLineUp() const;
    engine::Array* getPlaces() const { return _places; }
    engine::Array* getLoadButtons() const { return _loadBtns; }
    engine::Array* getCards() const { return _cards; }
    engine::Array* getPending() const { return _pending; }
    HSRightUnit* getSelectedCard() const { return _selectedCard; }
    engine::MenuItemSprite* getCurrentTypeBtn() const { return _curTypeBtn; }
    engine::MenuItemSprite* getTypeBtn(int type) const { return _typeBtns[type]; }
    engine::extension::ScrollView* getScrollView() const { return _scrollView; }
    engine::Sprite* getLeftPanel() const { return _leftPanel; }
    engine::Sprite* getRightPanel() const { return _rightPanel; }

  protected:
    EquipHeadUnit* placeAt(int i) const;

    engine::MenuItemSprite* _curTypeBtn = nullptr;
    engine::MenuItemSprite* _typeBtns[2] = {nullptr, nullptr};
    engine::Sprite* _typeSelBg = nullptr; // retained: moves between the type buttons
    HSRightUnit* _selectedCard = nullptr;
    engine::Array* _places = nullptr;
    engine::Array* _loadBtns = nullptr;
    engine::Array* _cards = nullptr;
    engine::Array* _pending = nullptr;
    engine::Sprite* _leftPanel = nullptr;
    engine::Sprite* _rightPanel = nullptr;
    engine::extension::ScrollView* _scrollView = nullptr;
};
