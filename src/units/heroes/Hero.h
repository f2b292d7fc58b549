// Hero: the heroes of the battle. The sprite-sheet statics below load and drop a hero's
// pictures (the "pvrfile" sheets of its "animation" entry in "ui_config/HeroAnimationInfo.json")
// without a battle, for screens that show heroes walking.
#pragma once

#include <string>
#include <vector>

class Hero {
  public:
    // The hero's sheet files, in the order the entry lists them (comma separated); empty for a
    // hero without an entry.
    static std::vector<std::string> heroImageSheets(int hero);
    // Adds the hero's sheets to the frame cache (each load is counted by the cache).
    static void loadHeroImage(int hero);
    // Takes one load of each of the hero's sheets back; a sheet's frames and texture go once no
    // load is left.
    static void unloadHeroImage(int hero);
};
