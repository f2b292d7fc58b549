// BattleNeighbours: the screens the battle leads back to but cannot name, because they live in
// the modules above it: the city screen, the battle selection, the help book and the item card
// of a slot. The start-up registers their factories; tests register stand-ins. An unset
// factory gives null, and a null screen changes nothing (a fade towards it fades back).
#pragma once

#include <functional>

namespace engine {
class Node;
class Scene;
} // namespace engine

class BattleNeighbours {
  public:
    // What the new city screen opens once it is made.
    enum CityOpening {
        kCityPlain = 0,
        kCityChallengeBox = 1, // the city's challenge box (NestLayer::showYaMen)
        kCityFlag = 2,         // the city's name plate (NestLayer::showCityFlag)
    };
    // A new scene holding the city screen of `city` (0-2), its interstitial-on-enter mark set
    // as given, with `opening` opened on it; null when the screen cannot be made.
    using CitySceneFactory = std::function<engine::Scene*(int city, bool interstitial, CityOpening opening)>;
    // A new scene holding the screen, or null.
    using SceneFactory = std::function<engine::Scene*()>;
    // The item card of an item slot, touch-enabled so that it takes every touch and closes on
    // one (autoreleased), or null. The caller places and scales it.
    using ItemCardFactory = std::function<engine::Node*(int slot)>;

    static void setCityScene(CitySceneFactory factory);
    static void setBattleSelectScene(SceneFactory factory);
    static void setHelpScene(SceneFactory factory);
    static void setItemCard(ItemCardFactory factory);

    // The factories' results; null when the factory is not set.
    static engine::Scene* cityScene(int city, bool interstitial, CityOpening opening);
    static engine::Scene* battleSelectScene();
    static engine::Scene* helpScene();
    static engine::Node* itemCard(int slot);

    // Forgets every factory.
    static void reset();
};
