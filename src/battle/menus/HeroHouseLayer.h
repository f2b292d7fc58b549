// HeroHouseLayer: the picker of a hero house: the lined-up defence heroes (padded with empty
// slots to three; heroes already in another house and empty slots are disabled) while the house
// is empty, and a sell button that pays nothing. A choice puts the hero into the house; any tap
// elsewhere closes the picker, and so does the end of the battle.
#pragma once

#include <vector>

#include "scene/Layer.h"

namespace engine {
class EventListenerCustom;
namespace ui {
class Button;
}
} // namespace engine

class HeroHouse;
class TowerShowItem;

class HeroHouseLayer : public engine::LayerColor {
  public:
    static constexpr const char* kContainerName = "container";

    static HeroHouseLayer* createWithHeroHouse(HeroHouse* house);
    bool init() override;
    virtual bool initWithHeroHouse(HeroHouse* house);
    void onEnter() override;
    void onExit() override;
    // Lays the container's children out left to right and sizes the picker to them.
    void updateLayout();
    void gameOver(engine::Ref* sender);
    // The tutorial's first house: the finger on the first hero.
    void tutorialCallHero();

    HeroHouse* getHeroHouse() const { return _house; }
    const std::vector<TowerShowItem*>& getHeroItems() const { return _items; }
    engine::ui::Button* getSellButton() const { return _sellButton; }
    engine::Node* getContainer() const { return _container; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  protected:
    HeroHouseLayer() = default;
    void close();

    HeroHouse* _house = nullptr; // not retained: the map holds it
    engine::Node* _container = nullptr;
    std::vector<TowerShowItem*> _items; // in the container
    engine::ui::Button* _sellButton = nullptr;
    engine::EventListenerCustom* _gameOverListener = nullptr;
};
