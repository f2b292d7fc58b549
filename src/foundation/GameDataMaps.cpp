// GameData: chapter maps (mapData), city challenges (cMapData) and battle scores.
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/SqlLiteral.h"

using CU = CommonUtiles;

namespace {

// Steps into (creating) the member `key` of an object or null value; null for any other kind,
// which a lookup reads as missing.
Json::Value* memberCreating(Json::Value* v, const std::string& key) {
    // JsonCpp turns a null value into an object when it is indexed by a string key, so nulls may
    // pass and grow. An array, string or number ends the walk here instead of failing in the
    // lookup.
    if (!v || !(v->isObject() || v->isNull())) return nullptr;
    return &(*v)[key];
}

} // namespace

engine::Dictionary* GameData::getMapDataByTag(int tag) {
    if (tag == -1) return nullptr;
    // The insert describes a fresh chapter: locked, unselected, all level and reward columns 0,
    // exten an empty JSON object. Its values must stay in step with the column list.
    return rowWithDefault(
        CU::formatString("select * from mapData where tag=%d", tag),
        CU::formatString("insert into mapData (tag,unlock,dlv0,dlv1,dlv2,isselect,curlv,curdlv,"
                         "maxlv,dlv0_reward,dlv1_reward,dlv2_reward,exten) values "
                         "(%d,0,0,0,0,0,0,0,0,0,0,0,'{}')",
                         tag));
}

void GameData::updateMapData(int tag, const std::string& column, const std::string& valueSql) {
    // The column name goes into the statement as an identifier, not as a quoted value, so a name
    // that fails this check drops the update without any report.
    if (!isSqlIdentifier(column)) return;
    exec(CU::formatString("update mapData set %s=%s where tag=%d", column.c_str(), sqlValue(valueSql).c_str(),
                          tag));
}

engine::Array* GameData::getUnlockMaps() {
    return query("select * from mapData where unlock=1");
}

engine::Dictionary* GameData::getSelectMap() {
    return firstRow("select * from mapData where isselect=1");
}

void GameData::setSelectMap(int tag) {
    engine::Dictionary* row = getMapDataByTag(tag);
    // Choosing the map that is already selected writes nothing. Tag -1 yields no row, so the
    // present selection survives it.
    if (!row || row->valueForKey("isselect")->intValue() == 1) return;
    // The clearing has to come first; run second, it would also wipe the new mark. getSelectMap
    // takes a single row and relies on one map at most being marked.
    exec("update mapData set isselect=0");
    exec(CU::formatString("update mapData set isselect=1 where tag=%d", tag));
}

int GameData::getSelectMapTag() {
    engine::Dictionary* row = getSelectMap();
    // 0 also stands for "nothing selected", so a caller cannot tell that from a selected map whose
    // tag is 0.
    return row ? row->valueForKey("tag")->intValue() : 0;
}

int GameData::getCurDLv() {
    engine::Dictionary* row = getSelectMap();
    return row ? row->valueForKey("curdlv")->intValue() : 0;
}

void GameData::setCurDLv(int difficulty) {
    exec(CU::formatString("update mapData set curdlv=%d where isselect=1", difficulty));
}

int GameData::getCurDlvMaxLv() {
    engine::Dictionary* row = getSelectMap();
    if (!row) return 0;
    const int d = row->valueForKey("curdlv")->intValue();
    // The current difficulty picks the column: with curdlv 1 the result is the value of dlv1. The
    // maxlv column plays no part.
    return row->valueForKey(CU::formatString("dlv%d", d))->intValue();
}

void GameData::setCurDlvMapLv(int n) {
    engine::Dictionary* row = getSelectMap();
    if (!row) return;
    const int d = row->valueForKey("curdlv")->intValue();
    // The table has only the columns dlv0 to dlv2, so another difficulty must not reach the
    // statement. The level n replaces the stored one even when it is lower.
    if (d < 0 || d > 2) return;
    exec(CU::formatString("update mapData set dlv%d=%d where isselect=1", d, n));
}

Json::Value& GameData::getMapExten(int tag) {
    const std::string id = CU::formatString("%d", tag);
    const Json::Value& group = _extenCache["mapExten"];
    // A document already in the cache is returned without touching the table; the row is fetched
    // only on the first request for a tag.
    if (group.isObject() && group.isMember(id)) return cachedExten("mapExten", id, nullptr);
    return cachedExten("mapExten", id, getMapDataByTag(tag));
}

void GameData::setMapExten(const std::string& text, int tag) {
    // Writes the table only. setBattleScore edits the cached document before it calls this, which
    // keeps the two in step.
    exec(CU::formatString("update mapData set exten=%s where tag=%d", sqlText(text).c_str(), tag));
}

int GameData::getBattleScore(int mapTag, int battle, int difficulty) {
    // Scores sit under battle, battle number, difficulty, "score". With
    // {"battle":{"2":{"0":{"score":"57"}}}}, battle 2 at difficulty 0 gives 57. Looking up a
    // missing score leaves null members in the cached document; they read as -1 and are saved with
    // the next setBattleScore on that map.
    Json::Value* v = &getMapExten(mapTag);
    for (const std::string& key : {std::string("battle"), CU::formatString("%d", battle),
                                   CU::formatString("%d", difficulty), std::string("score")}) {
        v = memberCreating(v, key);
        if (!v) return -1;
    }
    if (v->isString()) return v->asString().empty() ? -1 : engine::stringToIntLenient(v->asString());
    if (v->isNumeric()) return jsonInt(*v);
    return -1;
}

void GameData::setBattleScore(int mapTag, int battle, int difficulty, int score) {
    Json::Value& doc = getMapExten(mapTag);
    Json::Value* v = &doc;
    for (const std::string& key :
         {std::string("battle"), CU::formatString("%d", battle), CU::formatString("%d", difficulty)}) {
        // A value of the wrong kind on the path is replaced by an empty object, and its old
        // content is lost. Nulls need no replacing, as the indexing below converts them.
        if (!(v->isObject() || v->isNull())) *v = Json::Value(Json::objectValue);
        v = &(*v)[key];
    }
    if (!(v->isObject() || v->isNull())) *v = Json::Value(Json::objectValue);
    (*v)["score"] = CU::formatString("%d", score);
    // The whole document is written back, so the scores of the map's other battles are kept.
    setMapExten(Config::toString(doc), mapTag);
}

// ---- city challenges ----

engine::Dictionary* GameData::getCMapData(int city, int tag) {
    if (city == -1 || tag == -1) return nullptr;
    // A row is identified by city and tag together. The starting score of -1 matches what
    // getBattleScore returns for a battle without a score.
    return rowWithDefault(
        CU::formatString("select * from cMapData where city=%d and tag=%d", city, tag),
        CU::formatString(
            "insert into cMapData (city,tag,isselect,score,reward,exten) values (%d,%d,0,-1,0,'{}')", city,
            tag));
}

void GameData::updateCMapData(int city, int tag, const std::string& column, const std::string& valueSql) {
    if (!isSqlIdentifier(column)) return;
    exec(CU::formatString("update cMapData set %s=%s where city=%d and tag=%d", column.c_str(),
                          sqlValue(valueSql).c_str(), city, tag));
}

void GameData::selSelectCMap(int city, int tag) {
    // One challenge at most stays selected across all cities. If the pair has no row, the second
    // statement marks nothing and no challenge is selected.
    exec("update cMapData set isselect=0");
    exec(CU::formatString("update cMapData set isselect=1 where city=%d and tag=%d", city, tag));
}

engine::Dictionary* GameData::getSelectCMap() {
    return firstRow("select * from cMapData where isselect=1");
}

Json::Value& GameData::getCMapExten(int city, int tag) {
    Json::Value& group = _extenCache["cMapExten"];
    // The cache is nested by city, then tag. Each level is made an object before the member test
    // and the insertion that follow.
    if (!group.isObject()) group = Json::Value(Json::objectValue);
    Json::Value& byCity = group[CU::formatString("%d", city)];
    if (!byCity.isObject()) byCity = Json::Value(Json::objectValue);
    const std::string id = CU::formatString("%d", tag);
    if (byCity.isMember(id)) return byCity[id];
    Json::Value parsed;
    Config::parse(getExten(getCMapData(city, tag)), parsed);
    // The parsed result is stored even if it is null, so the next call finds the member and does
    // not read the row again. The returned reference is the cache entry itself: edits show up in
    // later calls, but reach the table only through setCMapExten.
    Json::Value& slot = byCity[id];
    slot = parsed;
    return slot;
}

void GameData::setCMapExten(const std::string& text, int city, int tag) {
    exec(CU::formatString("update cMapData set exten=%s where city=%d and tag=%d", sqlText(text).c_str(),
                          city, tag));
}
