// GameTool: item creation, prices, force values, exclusive bonuses and the element tables.
#include "foundation/GameTool.h"

#include <algorithm>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/HeroModel.h"
#include "foundation/ProModel.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Layer.h"

using CU = CommonUtiles;

int GameTool::addNewProToStore(int kind, bool random) {
    GameData* data = GameData::getInstance();
    // The place is looked up for the item's own type and must be known before the item is added.
    // It is also the return value, whereas the extra data below is addressed by slot, a different
    // index.
    const int place = data->getEmptyStoreTagByType(data->getProTypeByTag(kind));
    data->addProToStore(kind, place);
    ProModel model;
    model.loadDefaultData(kind);
    // The slot belongs to the place just filled, so this lookup has to follow addProToStore.
    const int slot = data->getProSlotInStoreByTag(place);
    Json::Value& doc = data->getProExten(slot);
    if (random && data->getProGradeByTag(kind) != 4) {
        // JsonCpp accepts string keys only on an object or null. A document that is already an
        // object keeps its other members; just the four groups below are replaced.
        if (!doc.isObject()) doc = Json::Value(Json::objectValue);
        // The rolls start from the kind's default stats loaded into the model above, one group at
        // a time.
        doc["base"] = randomBase(model.baseProperty).toJson();
        doc["exten"] = randomExten(model.extenProperty).toJson();
        doc["tower"] = randomTower(model.towerProperty).toJson();
        doc["wuxing"] = randomWuXing(model.wuxingProperty).toJson();
    }
    // Saved in both cases, so an item without rolls has its document written too.
    data->setProExten(Config::toString(doc), slot);
    AchievementData::getInstance()->addProRecord(kind);
    return place;
}

engine::Node* GameTool::generateMerGetNode(int n) {
    auto* node = engine::Node::create();
    // Lets an opacity set on the badge reach the icon and the label, so the badge can fade as one.
    node->setCascadeOpacityEnabled(true);
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("pb_flag_mer.png");
    // Without the frame an empty sprite takes its place, which keeps the size and position calls
    // below valid.
    if (!icon) icon = engine::Sprite::create();
    auto* label = engine::Label::createWithSystemFont(CU::formatString(" +%d", n), "Helvetica", 26);
    label->setColor(engine::Color3B(0, 255, 0));
    const engine::Size a = icon->getContentSize();
    const engine::Size b = label->getContentSize();
    const float height = std::max(a.height, b.height);
    // The node spans both parts side by side and is as high as the taller one. An icon of 30 x 32
    // and a label of 50 x 30 give 80 x 32, with the label starting at x 30 and both centred on y
    // 16. The blank at the start of the label text is the gap between them.
    node->setContentSize(engine::Size(a.width + b.width, height));
    icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    icon->setPosition(0.0f, height / 2);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(a.width, height / 2);
    node->addChild(icon, 0, std::string("sprite"));
    node->addChild(label, 0, std::string("label"));
    return node;
}

std::string GameTool::storeNameOfType(int type) {
    static const char* const kKeys[] = {"weapon", "adorn", "armor", "horse"};
    // Keeps the index inside the four keys, whose order follows EquipType.
    if (type < 0 || type > 3) return "";
    return Config::localString(kKeys[type]);
}

std::string GameTool::getProBgFileNameByProId(int kind) {
    return CU::formatString("pb_proBg_%d.png", GameData::getInstance()->getProGradeByTag(kind));
}

int GameTool::getProBuyPrice(int grade, int) {
    // The price depends on the grade alone; the second argument is ignored.
    switch (grade) {
        case 0: return 150;
        case 1: return 720;
        case 2: return 3600;
        case 3: return 12500;
        case 4: return 37500;
        default: return 200;
    }
}

int GameTool::getOwner(int kind) {
    // Absent kinds and absent or empty "owner" entries both mean any hero (-1).
    return GameData::getInstance()->getProOwnerByTag(kind);
}

int GameTool::getForceValueOfHero(int hero) {
    HeroModel model(hero);
    // Crip works as a fraction on top of the whole sum. Attack 100, range 50, attack speed 1.5,
    // move speed 30 and crip 0.5 give (150 x 1.5 + 30) x 1.5 = 382.5, returned as 382.
    const float force =
        ((model.attack() + model.attackRange()) * model.attackSpeed() + model.moveSpeed()) * (1.0f + model.crip());
    return static_cast<int>(force);
}

namespace {

// Tags of the owned heroes in table order.
std::vector<int> ownedHeroes() {
    std::vector<int> tags;
    // Entries that are not dictionaries are skipped, so the result can be shorter than the array.
    for (engine::Ref* obj : *GameData::getInstance()->getUnlockHeros())
        if (auto* row = dynamic_cast<engine::Dictionary*>(obj)) tags.push_back(row->valueForKey("tag")->intValue());
    return tags;
}

// A localised template filled without printf: "%%" gives "%", the first "%d" the number, and
// any other conversion is kept as written (the templates are content, not code).
std::string fillPercent(const std::string& format, int number) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no partner and is copied as it is. For number 12, "+%d%%"
        // becomes "+12%", and in "%d/%d" only the first is filled, giving "12/%d".
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                // Steps over the second "%" so that it cannot start a new conversion: "%%d" comes
                // out as the plain text "%d".
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !filled) {
                out += std::to_string(number);
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace

int GameTool::getStrongestHero() {
    int best = 25;
    int bestForce = 0;
    for (int hero : ownedHeroes()) {
        const int force = getForceValueOfHero(hero);
        // The strict comparison lets the earlier hero win a tie: forces 300, 450, 450 select the
        // second. A force of 0 never replaces the default.
        if (force > bestForce) {
            bestForce = force;
            best = hero;
        }
    }
    return best;
}

int GameTool::getUserForceValue() {
    int sum = 0;
    // Each force is truncated before it is added, so two heroes at 382.5 count 764, not 765.
    for (int hero : ownedHeroes()) sum += getForceValueOfHero(hero);
    return sum;
}

void GameTool::PropertyInit(Property& property, engine::Dictionary* dic) {
    if (!dic) return;
    // Pairs each dictionary key with the member it fills, so one loop serves all fields. A new
    // bonus needs its entry here to be read.
    const std::pair<const char*, float Property::*> fields[] = {
        {"attack", &Property::attack},   {"movespeed", &Property::movespeed},   {"attackspeed", &Property::attackspeed},
        {"crip", &Property::crip},       {"attackrange", &Property::attackrange}, {"hp", &Property::hp},
        {"skillcd", &Property::skillcd}, {"deadlyattack", &Property::deadlyattack}};
    for (const auto& [key, field] : fields) {
        auto* text = dynamic_cast<engine::String*>(dic->objectForKey(key));
        // Missing keys, empty texts and values that are not strings leave the field as it was, so
        // the caller's earlier values persist. A text of "0" does overwrite.
        if (text && text->length() > 0) property.*field = text->floatValue();
    }
}

std::string GameTool::ZSDescriptStr(const Property& property) {
    // The texts are localisation keys, looked up whole with their "%d%%" included. The number is
    // filled into the localised phrase afterwards.
    const std::pair<const char*, float> parts[] = {
        {"attack %d%%", property.attack},       {"movespeed %d%%", property.movespeed},
        {"attackspeed %d%%", property.attackspeed}, {"crip %d%%", property.crip},
        {"attackrange %d%%", property.attackrange}, {"hp %d%%", property.hp},
        {"skillcd d%d%%", property.skillcd}};
    std::string text;
    for (const auto& [key, value] : parts) {
        // Zero, negative and NaN values all fail this test and get no phrase.
        if (!(value > 0)) continue;
        if (!text.empty()) text += ",";
        // The fraction becomes a whole percentage, cut off rather than rounded: 0.25 shows 25 and
        // 0.125 shows 12.
        text += fillPercent(Config::localString(key), static_cast<int>(value * 100));
    }
    return text;
}

const std::map<int, int>& GameTool::getWuXingBadList() {
    // The pairs form one closed cycle, Jin, Mu, Tu, Shui, Huo and back to Jin, so each element
    // restrains one other and is restrained by one. The target lies two steps ahead in the cycle
    // of getWuXingWellList; a change to one table has to respect the other.
    static const std::map<int, int> bad = {{kWuXingJin, kWuXingMu},
                                           {kWuXingMu, kWuXingTu},
                                           {kWuXingShui, kWuXingHuo},
                                           {kWuXingHuo, kWuXingJin},
                                           {kWuXingTu, kWuXingShui}};
    return bad;
}

const std::map<int, int>& GameTool::getWuXingWellList() {
    // Also a closed cycle: Jin, Shui, Mu, Huo, Tu and back to Jin. The map is built on the first
    // call and lives until the program ends, so the returned reference stays valid.
    static const std::map<int, int> well = {{kWuXingJin, kWuXingShui},
                                            {kWuXingMu, kWuXingHuo},
                                            {kWuXingShui, kWuXingMu},
                                            {kWuXingHuo, kWuXingTu},
                                            {kWuXingTu, kWuXingJin}};
    return well;
}

int GameTool::getInterpromotingWx(int element) {
    const auto& well = getWuXingWellList();
    auto it = well.find(element);
    return it == well.end() ? 0 : it->second;
}

bool GameTool::isWuXingRestriction(int a, int b) {
    const auto& bad = getWuXingBadList();
    auto it = bad.find(a);
    // The order of the arguments matters: Jin against Mu is true, Mu against Jin is false because
    // Mu maps to Tu. A value outside the table restrains nothing.
    return it != bad.end() && it->second == b;
}

bool GameTool::isWuXingInterpromoting(int a, int b) {
    const auto& well = getWuXingWellList();
    auto it = well.find(a);
    // Testing for the entry matters: comparing the result of getInterpromotingWx with b would
    // report a match for a non-element a and b equal to 0.
    return it != well.end() && it->second == b;
}

std::string GameTool::getTowerWxDescription(int towerType) {
    static const std::map<int, std::string> keys = {{1, "jin_elemental_description"},
                                                    {2, "shui_elemental_description"},
                                                    {3, "tu_elemental_description"},
                                                    {4, "huo_elemental_description"},
                                                    {6, "mu_elemental_description"}};
    // Type 5 has no key and gives the empty text, like a type outside the range.
    auto it = keys.find(towerType);
    return it == keys.end() ? std::string() : Config::localString(it->second);
}

engine::Layer* GameTool::createSwallowTouchLayer() {
    engine::Layer* layer = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A touch is swallowed only once it is claimed, and returning true is what claims it. Without
    // this handler touches would pass through to what lies below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The listener takes its rank from the layer's position in the scene, so the layer must be
    // placed above whatever it is meant to block.
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}
