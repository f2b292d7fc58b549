// GatherManager: collection counts, sets and the piece index.
#include "foundation/GatherManager.h"

#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"

using CU = CommonUtiles;

namespace {

// Created on the first getInstance call and deleted by destroyInstance. The piece lookups don't
// need it: they are static and use gIndex, which has its own lifetime.
GatherManager* gInstance = nullptr;

// The piece table with its two lookups, built once.
struct PieceIndex {
    // Doubles as the built mark: index() builds the tables only while this is null.
    engine::Dictionary* pieces = nullptr;
    // Keyed by the map number as text; the values are the same entry objects that pieces holds,
    // not copies.
    engine::Dictionary* byMap = nullptr;
    engine::Dictionary* byEnemy = nullptr;
};

PieceIndex gIndex;

void dropIndex() {
    ENGINE_SAFE_RELEASE_NULL(gIndex.pieces);
    ENGINE_SAFE_RELEASE_NULL(gIndex.byMap);
    ENGINE_SAFE_RELEASE_NULL(gIndex.byEnemy);
}

// Builds the tables on first use. An unreadable file leaves an empty piece table, so lookups then
// find nothing and the file isn't read again until dropIndex.
const PieceIndex& index() {
    if (gIndex.pieces) return gIndex;
    gIndex.pieces = engine::Dictionary::createWithContentsOfFile("data/gather_pro_info.plist");
    if (!gIndex.pieces) gIndex.pieces = engine::Dictionary::create();
    gIndex.pieces->retain();
    gIndex.byMap = engine::Dictionary::create();
    gIndex.byMap->retain();
    gIndex.byEnemy = engine::Dictionary::create();
    gIndex.byEnemy->retain();
    for (const std::string& key : gIndex.pieces->allKeyStrings()) {
        auto* entry = dynamic_cast<engine::Dictionary*>(gIndex.pieces->objectForKey(key));
        if (!entry) continue;
        // Stores the entry's own key inside it, because a lookup by map or enemy yields only the
        // entry and tagOf must get back to the piece number.
        entry->setObject(engine::String::create(key), "tag");
        // A "map" text of "3,7" files the entry under "3" and under "7". An entry with a "map"
        // text is not filed by enemy, even if it names one.
        if (auto* maps = dynamic_cast<engine::String*>(entry->objectForKey("map"))) {
            std::vector<std::string> parts;
            CU::splitString(maps->getStdString(), ",", parts);
            for (const std::string& map : parts) gIndex.byMap->setObject(entry, map);
        } else if (auto* enemy = dynamic_cast<engine::String*>(entry->objectForKey("enemy"))) {
            // The enemy text is used whole as one key, with no splitting at commas.
            gIndex.byEnemy->setObject(entry, enemy->getStdString());
        }
    }
    return gIndex;
}

// Accepts null, so callers can pass a failed lookup or cast straight in and get -1.
int tagOf(engine::Dictionary* entry) {
    if (!entry) return -1;
    auto* tag = dynamic_cast<engine::String*>(entry->objectForKey("tag"));
    return tag ? tag->intValue() : -1;
}

}  // namespace

GatherManager* GatherManager::getInstance() {
    if (!gInstance) gInstance = new GatherManager();
    return gInstance;
}

// Drops the index as well, so the next static lookup reads the piece file again.
void GatherManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
    dropIndex();
}

GatherManager::GatherManager() {
    _sets = engine::Dictionary::createWithContentsOfFile("data/gather_info.plist");
    // An empty table stands in for an unreadable file, which keeps _sets non-null for the lookups.
    if (!_sets) _sets = engine::Dictionary::create();
    _sets->retain();
}

GatherManager::~GatherManager() { ENGINE_SAFE_RELEASE_NULL(_sets); }

engine::Dictionary* GatherManager::getCollectionInfoById(int id) {
    return dynamic_cast<engine::Dictionary*>(_sets->objectForKey(CU::formatString("%d", id)));
}

int GatherManager::getGatherCount(int piece) { return GameData::getInstance()->getCollectionCountByTag(piece); }

// The count is written as decimal text and is not range-checked here.
void GatherManager::updateGatherCount(int piece, int count) {
    GameData::getInstance()->updateCollectionData(piece, "count", CU::formatString("%d", count));
}

void GatherManager::addGather(int piece, int n) { updateGatherCount(piece, getGatherCount(piece) + n); }

// Holding 5, a cost of 3 writes 2 and a cost of 8 writes 0. The caller isn't told of a shortfall,
// so one that needs the full price must check getGatherCount first.
void GatherManager::costGather(int piece, int n) {
    const int held = getGatherCount(piece);
    updateGatherCount(piece, n <= held ? held - n : 0);
}

// Hands out the index's own entry, so a change made to it shows up in later lookups.
engine::Dictionary* GatherManager::getGatherInfo(int piece) {
    return dynamic_cast<engine::Dictionary*>(index().pieces->objectForKey(CU::formatString("%d", piece)));
}

int GatherManager::getGatherIdOfMap(int map) {
    return tagOf(dynamic_cast<engine::Dictionary*>(index().byMap->objectForKey(CU::formatString("%d", map))));
}

int GatherManager::getGatherIdOfEnemy(int enemy) {
    return tagOf(dynamic_cast<engine::Dictionary*>(index().byEnemy->objectForKey(CU::formatString("%d", enemy))));
}
