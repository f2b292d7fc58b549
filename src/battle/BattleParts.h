// BattleParts: registry of what the battle scene is assembled from but does not build itself:
// the unit factory and the makers of the HUD, the tutorial overlay, the tap menus and the
// pickups that dying enemies drop. The start-up registers the real ones; tests register
// doubles. A part that is not registered (or a maker that gives null) is left out of the
// battle: no HUD, no tutorial, no menu opens, no pickup drops.
#pragma once

#include <functional>

#include "base/Geometry.h"

namespace engine {
class Node;
}

class BattleBuildMenu;
class BattleHud;
class BattleTutorial;
class BattleUnitFactory;
class TowerPlace;

class BattleParts {
  public:
    // The HUD of a new battle (autoreleased).
    using HudMaker = std::function<BattleHud*()>;
    // The tutorial overlay for battle level 0-4 (autoreleased).
    using TutorialMaker = std::function<BattleTutorial*(int battleLv)>;
    // The tower build menu (autoreleased; the battle retains it).
    using BuildMenuMaker = std::function<BattleBuildMenu*()>;
    // The upgrade-and-sell menu of a built place (autoreleased).
    using UpgradeMenuMaker = std::function<engine::Node*(TowerPlace* place)>;
    // The hero-house menu of a place's house (autoreleased).
    using HeroHouseMenuMaker = std::function<engine::Node*(TowerPlace* place)>;
    // Drops a pickup of a BuffType kind (1 move speed, 2 attack speed, 4 honour) where an enemy
    // died: made, added to `parent` at z order `z`, placed at `position`, playing its drop.
    using PickupDropper = std::function<void(int kind, engine::Node* parent, const engine::Vec2& position, int z)>;

    // Not owned.
    static BattleUnitFactory* unitFactory();
    static void setUnitFactory(BattleUnitFactory* factory);

    static const HudMaker& hudMaker();
    static void setHudMaker(HudMaker maker);
    static const TutorialMaker& tutorialMaker();
    static void setTutorialMaker(TutorialMaker maker);
    static const BuildMenuMaker& buildMenuMaker();
    static void setBuildMenuMaker(BuildMenuMaker maker);
    static const UpgradeMenuMaker& upgradeMenuMaker();
    static void setUpgradeMenuMaker(UpgradeMenuMaker maker);
    static const HeroHouseMenuMaker& heroHouseMenuMaker();
    static void setHeroHouseMenuMaker(HeroHouseMenuMaker maker);
    static const PickupDropper& pickupDropper();
    static void setPickupDropper(PickupDropper dropper);

    // Forgets every registration.
    static void reset();
};
