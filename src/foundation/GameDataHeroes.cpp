// GameData: heroes, item slots, store places, hero packages, item lists, collection pieces,
// the daily reward and tower rows.
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/SqlLiteral.h"

using CU = CommonUtiles;

namespace {

// The range matches the columns p0slot to p5slot. The loops below that add up or list a hero's
// items cover positions 0 to 4 only.
bool isPackagePosition(int position) {
    return position >= 0 && position <= 5;
}

} // namespace

// ---- heroes ----

engine::Dictionary* GameData::getHeroDataByTag(int hero) {
    if (hero == -1) return nullptr;
    // A hero seen for the first time gets a locked, unselected row at level 0, with an empty JSON
    // object as its exten.
    return rowWithDefault(
        CU::formatString("select * from heroData where tag=%d", hero),
        CU::formatString(
            "insert into heroData (tag,lv,slv,unlock,isselect,grade,exten) values (%d,0,0,0,0,0,'{}')",
            hero));
}

void GameData::updateHeroData(int hero, const std::string& column, const std::string& valueSql) {
    // The column name goes into the statement unquoted, so it must be a plain identifier;
    // otherwise nothing is written.
    if (hero == -1 || !isSqlIdentifier(column)) return;
    // Called only to create a missing row, since an update on an absent tag would change nothing.
    getHeroDataByTag(hero);
    exec(CU::formatString("update heroData set %s=%s where tag=%d", column.c_str(),
                          sqlValue(valueSql).c_str(), hero));
    // The records are told after the write. "unlock" passes on the hero and not the value, while
    // "lv" and "slv" pass on the new value and not the hero.
    AchievementRecordsHook* records = FoundationHooks::achievements();
    if (!records) return;
    if (column == "unlock")
        records->addHeroRecord(hero);
    else if (column == "lv")
        records->addHeroLvRecord(engine::stringToIntLenient(valueSql));
    else if (column == "slv")
        records->addHeroSlvRecord(engine::stringToIntLenient(valueSql));
}

engine::Array* GameData::getHerosBySelect(int n) {
    return query(CU::formatString("select * from heroData where isselect=%d", n));
}

engine::Array* GameData::getUnlockHeros() {
    return query("select * from heroData where unlock=1");
}

// Like the two queries above, this inserts no default rows, so a hero that has no row yet is
// absent from the list.
engine::Array* GameData::herosData() {
    return query("select * from heroData");
}

Json::Value& GameData::getHeroExten(int hero) {
    const std::string id = CU::formatString("%d", hero);
    // On a non-const Json::Value, operator[] adds a null member at first use, so the group may
    // still be null here. A hit is answered from the cache without a query, which is why a null
    // row can be passed.
    const Json::Value& group = _extenCache["heroExten"];
    if (group.isObject() && group.isMember(id)) return cachedExten("heroExten", id, nullptr);
    return cachedExten("heroExten", id, getHeroDataByTag(hero));
}

// Only the column is written. If the hero's exten is already parsed, getHeroExten keeps returning
// that parsed value until the cache is dropped, whatever text is stored here.
void GameData::setHeroExten(const std::string& text, int hero) {
    updateHeroData(hero, "exten", sqlText(text));
}

engine::Dictionary* GameData::getHeroProData(int hero) {
    // Returned empty, not null, when the hero carries nothing.
    auto* sum = engine::Dictionary::create();
    for (int position = 0; position < 5; ++position) {
        engine::Dictionary* item = getProDataInHeroProByTag(hero, position);
        if (!item) continue;
        const int kind = item->valueForKey("ptype")->intValue();
        // A slot row can exist without an item, in which case its ptype is -1.
        if (kind == -1) continue;
        // calProData makes a new dictionary on each call, so the sum can take over its entries.
        // Nested "ownerdata" is added up too: bonuses of 3 and 4 under one key give "7.000000".
        comCalData(sum, calProData(kind, item->valueForKey("plv")->intValue(),
                                   item->valueForKey("pgrade")->intValue()));
    }
    return sum;
}

engine::Dictionary* GameData::getHeroDateWithProData(int hero) {
    engine::Dictionary* row = getHeroDataByTag(hero);
    if (!row) return nullptr;
    // The item stats carry no "lv" key, so the level read for calHeroData below is still the
    // hero's own. Shared numeric stats add up, and the result is not written back to heroData.
    comCalData(row, getHeroProData(hero));
    comCalData(row, calHeroData(hero, row->valueForKey("lv")->intValue()));
    return row;
}

engine::Dictionary* GameData::getHeroProOwnerData(int hero) {
    // Stays null until a bonus applies, so null means no item gives this hero one. getHeroProData
    // differs and returns an empty dictionary.
    engine::Dictionary* result = nullptr;
    for (int position = 0; position < 5; ++position) {
        engine::Dictionary* item = getProDataInHeroProByTag(hero, position);
        if (!item) continue;
        const int kind = item->valueForKey("ptype")->intValue();
        engine::Dictionary* info = getProInfoByTag(kind);
        if (!info) continue;
        auto* ownerdata = dynamic_cast<engine::Dictionary*>(info->objectForKey("ownerdata"));
        if (!ownerdata) continue;
        const int owner = getProOwnerByTag(kind);
        // An item owned by hero 4 counts for hero 4 only; owner -1 counts for every hero.
        if (owner != -1 && owner != hero) continue;
        if (!result) result = engine::Dictionary::create();
        // The merge takes new keys over from its source, so without the copy a nested entry of the
        // cached item table could be changed by the next merge.
        comCalData(result, ownerdata->deepCopy());
    }
    return result;
}

// ---- item slots ----

engine::Dictionary* GameData::getProDataBySlotTag(int slot) {
    if (slot == -1) return nullptr;
    // No default row is inserted here, so an unknown slot gives null and callers have to check.
    return firstRow(CU::formatString("select * from proTable where tag=%d", slot));
}

std::vector<int> GameData::getProSlotsByProTag(int kind) {
    std::vector<int> slots;
    // Kind -1 lists the free slots, as ptype -1 marks a slot without an item.
    for (engine::Ref* obj : *query(CU::formatString("select tag from proTable where ptype=%d", kind))) {
        if (auto* row = dynamic_cast<engine::Dictionary*>(obj))
            slots.push_back(row->valueForKey("tag")->intValue());
    }
    return slots;
}

int GameData::getEmptyProSlotTag() {
    // A free row is reused before a new one is added. The slot remains free until its ptype is
    // set, so two calls in a row return the same slot.
    if (engine::Dictionary* row = firstRow("select tag from proTable where ptype=-1"))
        return row->valueForKey("tag")->intValue();
    const int tag = nextTag("proTable");
    exec(CU::formatString("insert into proTable (tag,ptype,plv,pgrade,exten) values (%d,-1,0,0,'{}')", tag));
    return tag;
}

void GameData::updateProSlot(int slot, const std::string& assignments) {
    // The list is refused as a whole; no part of it is written if the check fails. An accepted
    // form is "ptype=7,plv=0,pgrade=0".
    if (!isSqlAssignmentList(assignments)) return;
    exec(CU::formatString("update proTable set %s where tag=%d", assignments.c_str(), slot));
}

Json::Value& GameData::getProExten(int slot) {
    const std::string id = CU::formatString("%d", slot);
    const Json::Value& group = _extenCache["proExten"];
    if (group.isObject() && group.isMember(id)) return cachedExten("proExten", id, nullptr);
    // The row may be null here, because reading a slot does not create one.
    return cachedExten("proExten", id, getProDataBySlotTag(slot));
}

void GameData::setProExten(const std::string& text, int slot) {
    // The slot's row must exist already, as an update does not create it.
    exec(CU::formatString("update proTable set exten=%s where tag=%d", sqlText(text).c_str(), slot));
}

void GameData::addProToStore(int kind, int place) {
    const int slot = getEmptyProSlotTag();
    // Setting ptype takes the slot out of the free ones, so the next getEmptyProSlotTag cannot
    // hand it out again.
    updateProSlot(slot, CU::formatString("ptype=%d,plv=0,pgrade=0", kind));
    // The place needs a row in proStore, such as one from getEmptyStoreTagByType; without it the
    // item is not linked to the store.
    refProSlotToStore(slot, place);
}

// ---- store places ----

engine::Array* GameData::storeData() {
    return query("select * from proStore");
}

// The type is ignored: all types share the same places. The place returned stays empty until
// refProSlotToStore fills it.
int GameData::getEmptyStoreTagByType(int) {
    if (engine::Dictionary* row = firstRow("select tag from proStore where pslot=-1"))
        return row->valueForKey("tag")->intValue();
    const int tag = nextTag("proStore");
    exec(CU::formatString("insert into proStore (tag,pslot) values (%d,-1)", tag));
    return tag;
}

int GameData::getProSlotInStoreByTag(int place) {
    if (place == -1) return -1;
    engine::Dictionary* row = firstRow(CU::formatString("select pslot from proStore where tag=%d", place));
    if (!row) return -1;
    const engine::String* pslot = row->valueForKey("pslot");
    // An empty pslot text counts as no item, the same as a stored -1.
    return pslot->length() == 0 ? -1 : pslot->intValue();
}

engine::Dictionary* GameData::getProDataInStoreByTag(int place) {
    // An empty or unknown place gives slot -1, which getProDataBySlotTag turns into null.
    engine::Dictionary* row = getProDataBySlotTag(getProSlotInStoreByTag(place));
    if (row) row->setObject(engine::String::create(CU::formatString("%d", place)), "storetag");
    return row;
}

engine::Array* GameData::getProsInStoreOfAll() {
    auto* all = engine::Array::createWithCapacity(40);
    for (engine::Ref* obj : *storeData()) {
        auto* place = dynamic_cast<engine::Dictionary*>(obj);
        if (!place) continue;
        const engine::String* pslot = place->valueForKey("pslot");
        if (pslot->length() == 0 || pslot->intValue() == -1) continue;
        engine::Dictionary* row = getProDataBySlotTag(pslot->intValue());
        // A place that points to a slot without a row is left out.
        if (!row) continue;
        // The row comes from proTable and does not know its place, so the place's tag is added for
        // callers that want to act on it.
        row->setObject(engine::String::create(place->valueForKey("tag")->getStdString()), "storetag");
        all->addObject(row);
    }
    return all;
}

engine::Array* GameData::getProsInStoreByType(int type) {
    engine::Array* all = getProsInStoreOfAll();
    // Here -1 stands for every type and not for none. Since it is handled first, a kind missing
    // from the item table, whose type reads as -1, never passes the filter below.
    if (type == -1) return all;
    auto* out = engine::Array::create();
    for (engine::Ref* obj : *all) {
        // The unchecked cast holds because getProsInStoreOfAll adds only dictionaries.
        auto* row = static_cast<engine::Dictionary*>(obj);
        if (getProTypeByTag(row->valueForKey("ptype")->intValue()) == type) out->addObject(row);
    }
    return out;
}

int GameData::getStoryEmptyCountOfType(int type) {
    // With 90 items of a type, 6 places are free. With 100 the difference is -4 and is reported as
    // 0, which lets getStoreIsFullOfType test for 0 alone.
    const int free = kStoreCapacityPerType - static_cast<int>(getProsInStoreByType(type)->count());
    return free < 0 ? 0 : free;
}

bool GameData::getStoreIsFullOfType(int type) {
    return getStoryEmptyCountOfType(type) == 0;
}

void GameData::refProSlotToStore(int slot, int place) {
    exec(CU::formatString("update proStore set pslot=%d where tag=%d", slot, place));
}

void GameData::updateProDataInProStore(int place, const std::string& column, const std::string& valueSql) {
    // The place only leads to the item: the column written belongs to the item's row in proTable,
    // not to proStore. An empty place writes nothing.
    const int slot = getProSlotInStoreByTag(place);
    if (slot == -1 || !isSqlIdentifier(column)) return;
    exec(CU::formatString("update proTable set %s=%s where tag=%d", column.c_str(),
                          sqlValue(valueSql).c_str(), slot));
}

void GameData::removeProFromStore(int place) {
    // The slot keeps its ptype, so getEmptyProSlotTag does not offer it as free.
    refProSlotToStore(-1, place);
}

// ---- hero packages ----

int GameData::getProSlotInHeroPackageByTag(int hero, int position) {
    if (hero == -1 || !isPackagePosition(position)) return -1;
    // A hero's first lookup inserts a package with all six positions at -1, that is, empty.
    engine::Dictionary* row = rowWithDefault(
        CU::formatString("select * from heroPro where tag=%d", hero),
        CU::formatString("insert into heroPro (tag,p0slot,p1slot,p2slot,p3slot,p4slot,p5slot) values "
                         "(%d,-1,-1,-1,-1,-1,-1)",
                         hero));
    if (!row) return -1;
    // Position 3 reads the column p3slot.
    const engine::String* slot = row->valueForKey(CU::formatString("p%dslot", position));
    return slot->length() == 0 ? -1 : slot->intValue();
}

engine::Dictionary* GameData::getProDataInHeroProByTag(int hero, int position) {
    return getProDataBySlotTag(getProSlotInHeroPackageByTag(hero, position));
}

engine::Array* GameData::getHeroProsByTag(int hero) {
    auto* out = engine::Array::create();
    for (int position = 0; position < 5; ++position) {
        engine::Dictionary* row = getProDataInHeroProByTag(hero, position);
        if (!row) continue;
        // Empty positions are skipped, so an index in the result is not the position; "packagetag"
        // carries it.
        row->setObject(engine::String::create(CU::formatString("%d", position)), "packagetag");
        out->addObject(row);
    }
    return out;
}

void GameData::refProSlotToHeroPackage(int slot, int hero, int position) {
    // The position becomes part of a column name, so one outside 0 to 5 must not reach the
    // statement.
    if (hero == -1 || !isPackagePosition(position)) return;
    getProSlotInHeroPackageByTag(hero, position); // makes sure the package row exists
    exec(CU::formatString("update heroPro set p%dslot=%d where tag=%d", position, slot, hero));
}

void GameData::removeProFromHeroPro(int hero, int position) {
    // Only the link is cleared; the item's row in proTable stays.
    refProSlotToHeroPackage(-1, hero, position);
}

// ---- item lists ----

engine::Array* GameData::getGradePros(int grade) {
    if (!_gradePros) {
        _gradePros = engine::Array::createWithCapacity(5);
        _gradePros->retain();
        // The index in the outer array is the grade itself, so the lists must be added in order
        // from 0 to 4.
        for (int g = 0; g < 5; ++g)
            _gradePros->addObject(CU::arrayWithKeyValue(prosInfo(), "grade", CU::formatString("%d", g)));
    }
    // This is the cached list and not a copy, so a caller that changes it changes what later calls
    // return.
    auto* list = dynamic_cast<engine::Array*>(_gradePros->getObjectAtIndex(grade));
    return list ? list : engine::Array::create();
}

engine::Array* GameData::getTypePros(int type) {
    if (!_typePros) {
        _typePros = engine::Array::createWithCapacity(4);
        _typePros->retain();
        // As with the grades, the index is the type, here from 0 to 3.
        for (int t = 0; t < 4; ++t)
            _typePros->addObject(CU::arrayWithKeyValue(prosInfo(), "type", CU::formatString("%d", t)));
    }
    auto* list = dynamic_cast<engine::Array*>(_typePros->getObjectAtIndex(type));
    return list ? list : engine::Array::create();
}

// ---- collection pieces and the daily reward ----

engine::Dictionary* GameData::getCollectionDataByTag(int item) {
    if (item == -1) return nullptr;
    return rowWithDefault(CU::formatString("select * from CollectionTable where tag=%d", item),
                          CU::formatString("insert into CollectionTable (tag,count) values (%d,0)", item));
}

int GameData::getCollectionCountByTag(int item) {
    engine::Dictionary* row = getCollectionDataByTag(item);
    return row ? row->valueForKey("count")->intValue() : 0;
}

void GameData::updateCollectionData(int item, const std::string& column, const std::string& valueSql) {
    if (item == -1 || !isSqlIdentifier(column)) return;
    // Creates the row with count 0 if needed, so that the update has something to change.
    getCollectionDataByTag(item);
    exec(CU::formatString("update CollectionTable set %s=%s where tag=%d", column.c_str(),
                          sqlValue(valueSql).c_str(), item));
}

void GameData::addCollection(int item) {
    // Reads the count and writes it back one higher, so 2 becomes 3. For item -1 the count reads
    // as 0 and the update is then refused.
    updateCollectionData(item, "count", CU::formatString("%d", getCollectionCountByTag(item) + 1));
}

void GameData::removeCollection(int item) {
    updateCollectionData(item, "count", CU::formatString("%d", getCollectionCountByTag(item)));
}

engine::Dictionary* GameData::getDailyRewardData() {
    // The select has no condition: the first row is the reward record, inserted with zeros when
    // the table is empty.
    return rowWithDefault("select * from daily_reward_table",
                          "insert into daily_reward_table ('timestamp','times') values (0,0)");
}

void GameData::setDailyRewardData(unsigned long timestamp, int times) {
    // Without a where clause this changes every row, and on an empty table none, so
    // getDailyRewardData must have created the row beforehand.
    exec(CU::formatString("update daily_reward_table set timestamp=%lu,times=%d", timestamp, times));
}

// ---- tower rows ----

engine::Dictionary* GameData::getTowerDataByTag(int tag) {
    if (tag == -1) return nullptr;
    // A new tower row starts locked, with all three stone columns at -1.
    return rowWithDefault(
        CU::formatString("select * from towerData where tag=%d", tag),
        CU::formatString(
            "insert into towerData (tag,unlock,stone0,stone1,stone2,exten) values (%d,0,-1,-1,-1,'{}')",
            tag));
}

void GameData::updateTowerData(int tag, const std::string& column, const std::string& valueSql) {
    if (tag == -1 || !isSqlIdentifier(column)) return;
    // Unlike updateHeroData this creates no row; one must exist already, for example through
    // getTowerDataByTag.
    exec(CU::formatString("update towerData set %s=%s where tag=%d", column.c_str(),
                          sqlValue(valueSql).c_str(), tag));
}

Json::Value& GameData::getTowerExten(int tag) {
    const std::string id = CU::formatString("%d", tag);
    const Json::Value& group = _extenCache["TowerExten"];
    if (group.isObject() && group.isMember(id)) return cachedExten("TowerExten", id, nullptr);
    // On a miss in the cache the lookup also inserts the tower's default row, so a first read can
    // write.
    return cachedExten("TowerExten", id, getTowerDataByTag(tag));
}

void GameData::setTowerExten(const std::string& text, int tag) {
    // As with the hero text, an exten that is already parsed stays in the cache unchanged.
    exec(CU::formatString("update towerData set exten=%s where tag=%d", sqlText(text).c_str(), tag));
}
