// BattleNeighbours: the registered factories of the screens around the battle.
#include "battle/screens/BattleNeighbours.h"

namespace {
// The four factories are shared by the whole program and start empty; an empty std::function tests
// false, which the getters below rely on.
BattleNeighbours::CitySceneFactory gCity;
BattleNeighbours::SceneFactory gBattleSelect;
BattleNeighbours::SceneFactory gHelp;
BattleNeighbours::ItemCardFactory gItemCard;
} // namespace

// A later call replaces the earlier factory, and an empty one unsets it.
void BattleNeighbours::setCityScene(CitySceneFactory factory) {
    gCity = std::move(factory);
}
void BattleNeighbours::setBattleSelectScene(SceneFactory factory) {
    gBattleSelect = std::move(factory);
}
void BattleNeighbours::setHelpScene(SceneFactory factory) {
    gHelp = std::move(factory);
}
void BattleNeighbours::setItemCard(ItemCardFactory factory) {
    gItemCard = std::move(factory);
}

// The test must come before the call, since calling an empty std::function throws. The result is
// not kept here, so each call runs the factory again.
engine::Scene* BattleNeighbours::cityScene(int city, bool interstitial, CityOpening opening) {
    return gCity ? gCity(city, interstitial, opening) : nullptr;
}
engine::Scene* BattleNeighbours::battleSelectScene() {
    return gBattleSelect ? gBattleSelect() : nullptr;
}
engine::Scene* BattleNeighbours::helpScene() {
    return gHelp ? gHelp() : nullptr;
}
engine::Node* BattleNeighbours::itemCard(int slot) {
    return gItemCard ? gItemCard(slot) : nullptr;
}

// Assigning nullptr also destroys whatever the factories captured.
void BattleNeighbours::reset() {
    gCity = nullptr;
    gBattleSelect = nullptr;
    gHelp = nullptr;
    gItemCard = nullptr;
}
