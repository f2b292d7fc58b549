// Registry of the battle's parts.
#include "battle/BattleParts.h"

namespace {
BattleUnitFactory* gFactory = nullptr;
BattleParts::HudMaker gHud;
BattleParts::TutorialMaker gTutorial;
BattleParts::BuildMenuMaker gBuildMenu;
BattleParts::UpgradeMenuMaker gUpgradeMenu;
BattleParts::HeroHouseMenuMaker gHeroHouseMenu;
BattleParts::PickupDropper gPickupDropper;
} // namespace

BattleUnitFactory* BattleParts::unitFactory() {
    return gFactory;
}
void BattleParts::setUnitFactory(BattleUnitFactory* factory) {
    gFactory = factory;
}
const BattleParts::HudMaker& BattleParts::hudMaker() {
    return gHud;
}
void BattleParts::setHudMaker(HudMaker maker) {
    gHud = std::move(maker);
}
const BattleParts::TutorialMaker& BattleParts::tutorialMaker() {
    return gTutorial;
}
void BattleParts::setTutorialMaker(TutorialMaker maker) {
    gTutorial = std::move(maker);
}
const BattleParts::BuildMenuMaker& BattleParts::buildMenuMaker() {
    return gBuildMenu;
}
void BattleParts::setBuildMenuMaker(BuildMenuMaker maker) {
    gBuildMenu = std::move(maker);
}
const BattleParts::UpgradeMenuMaker& BattleParts::upgradeMenuMaker() {
    return gUpgradeMenu;
}
void BattleParts::setUpgradeMenuMaker(UpgradeMenuMaker maker) {
    gUpgradeMenu = std::move(maker);
}
const BattleParts::HeroHouseMenuMaker& BattleParts::heroHouseMenuMaker() {
    return gHeroHouseMenu;
}
void BattleParts::setHeroHouseMenuMaker(HeroHouseMenuMaker maker) {
    gHeroHouseMenu = std::move(maker);
}
const BattleParts::PickupDropper& BattleParts::pickupDropper() {
    return gPickupDropper;
}
void BattleParts::setPickupDropper(PickupDropper dropper) {
    gPickupDropper = std::move(dropper);
}
void BattleParts::reset() {
    gFactory = nullptr;
    gHud = nullptr;
    gTutorial = nullptr;
    gBuildMenu = nullptr;
    gUpgradeMenu = nullptr;
    gHeroHouseMenu = nullptr;
    gPickupDropper = nullptr;
}
