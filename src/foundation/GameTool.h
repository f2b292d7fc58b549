// GameTool: static services around items and heroes: giving the player a new item, the
// honour-gain badge, item type names and background frames, honour prices, hero force values,
// the exclusive-bonus record, the five-element relation tables and the towers' element texts.
// Also the shared enumerations EquipType, EquipGrade and CityType. No state besides lazily
// built lookup maps. Engine thread only.
#pragma once

#include <map>
#include <string>

#include "foundation/BaseProperty.h"

namespace engine {
class Dictionary;
class Layer;
class Node;
}  // namespace engine

// The item table's "type".
enum EquipType { kEquipWeapon = 0, kEquipAdorn = 1, kEquipArmor = 2, kEquipHorse = 3 };
// The item table's "grade", 4 the highest.
enum EquipGrade { kEquipGrade0 = 0, kEquipGrade1 = 1, kEquipGrade2 = 2, kEquipGrade3 = 3, kEquipGrade4 = 4 };
// The three cities.
enum CityType { kCityLiangShan = 0, kCityDaMingFu = 1, kCityXiangYang = 2 };

// The bonus an exclusive item gives its owner hero (fractions, 0.1 = 10 %).
struct Property {
    float attack = 0, attackspeed = 0, attackrange = 0, crip = 0, movespeed = 0, hp = 0, skillcd = 0,
          deadlyattack = 0;
};

class ProModel;
namespace engine {
struct Size;
}

class GameTool {
public:
    // Gives the player a new item of the kind and returns its store place. With `random` and a
    // grade other than 4 the non-zero table stats get rolls. Reported to the achievements.
    static int addNewProToStore(int kind, bool random);
    // The honour-gain badge: the honour icon ("sprite") and a green " +n" label ("label").
    static engine::Node* generateMerGetNode(int n);
    // Localised "weapon", "adorn", "armor" or "horse"; "" for other types.
    static std::string storeNameOfType(int type);
    // "pb_proBg_%d.png" of the kind's grade.
    static std::string getProBgFileNameByProId(int kind);
    // Honour price by grade: 150, 720, 3600, 12500, 37500; 200 for any other grade.
    static int getProBuyPrice(int grade, int type);
    // The kind's "owner" as an integer; -1 when the kind has no entry.
    static int getOwner(int kind);
    // ((attack + attackRange) x attackSpeed + moveSpeed) x (1 + crip), truncated.
    static int getForceValueOfHero(int hero);
    // The first owned hero (table order) with the greatest force above 0; 25 when none.
    static int getStrongestHero();
    // Sum of the force values of all owned heroes.
    static int getUserForceValue();
    // Overwrites the fields whose keys the dictionary holds with non-empty values.
    static void PropertyInit(Property& property, engine::Dictionary* dic);
    // The exclusive-bonus text: one localised phrase per positive field, joined by ",".
    static std::string ZSDescriptStr(const Property& property);

    // Element -> the element it restrains / generates.
    static const std::map<int, int>& getWuXingBadList();
    static const std::map<int, int>& getWuXingWellList();
    // The element `element` generates; 0 for a value that is no element.
    static int getInterpromotingWx(int element);
    static bool isWuXingRestriction(int a, int b);
    static bool isWuXingInterpromoting(int a, int b);
    // Localised element text of a tower type (1, 2, 3, 4, 6); "" for others.
    static std::string getTowerWxDescription(int towerType);
    // A layer whose one-by-one listener claims and swallows every touch.
    static engine::Layer* createSwallowTouchLayer();

    // The item information panel: the title block (named "label_name": name and "+level", the
    // owner line of an exclusive item, the grade label when asked) over one PropertyFlag per
    // non-zero stat, stacked downwards. Defined in GameToolDescription.cpp.
    static engine::Node* generalProInfoNode(const ProModel& model, bool showGrade, const engine::Size& size);
};
