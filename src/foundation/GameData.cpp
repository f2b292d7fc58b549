// GameData: the singleton, the connection, the shared row helpers, key-value records, honour
// and the free lottery draws.
#include "foundation/GameData.h"

#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/PersistProxy.h"
#include "foundation/SqlLiteral.h"

namespace {

// Gives the game one shared object for reading and writing the save database. Reads and writes go
// through getDb, which makes a single attempt to open the file; without a database, queries return
// empty arrays and writes are dropped, so callers continue without saved data. Settings, honour
// and free-draw counts are all text rows in game_data, reached through getValueForKey and
// setValueForKey. Transaction groups several writes, and its rollback also clears the cache of
// parsed "exten" columns so that memory does not keep undone changes.
GameData* gInstance = nullptr;

// Text that reads entirely as a number (what comCalData sums).
bool isNumericText(const std::string& s, double* value) {
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod leaves end at the start when it finds no number. Trailing spaces are then skipped, so
    // "12 " is accepted and "12a" is not.
    if (end == begin) return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0') return false;
    if (value) *value = v;
    return true;
}

} // namespace

// While this is set, getDb opens nothing and does not count the call as its one attempt, so an
// open is still possible once it is cleared.
bool GameData::s_firstRunCopyFailed = false;

GameData* GameData::shareData() {
    if (!gInstance) {
        // The pointer is assigned before init runs, so a call to shareData from inside init gets
        // this object instead of creating a second one.
        gInstance = new GameData();
        gInstance->init();
    }
    return gInstance;
}

void GameData::destroyInstance() {
    // This drops only the registry's reference; an object retained elsewhere lives on while the
    // next shareData creates a new one.
    if (gInstance) gInstance->release();
    gInstance = nullptr;
    s_firstRunCopyFailed = false;
}

GameData::~GameData() {
    releaseTables();
    ENGINE_SAFE_RELEASE_NULL(_gradePros);
    ENGINE_SAFE_RELEASE_NULL(_typePros);
    ENGINE_SAFE_RELEASE_NULL(_db);
}

bool GameData::init() {
    getDb();
    dropExtenCache();
    return true;
}

// Replacing the groups destroys their contents, so references obtained from cachedExten must not
// be kept across this call.
void GameData::dropExtenCache() {
    for (const char* member : {"mapExten", "cMapExten", "proExten", "TowerExten", "heroExten"})
        _extenCache[member] = Json::Value(Json::objectValue);
}

// ---- write transactions ----

GameData::Transaction::Transaction(GameData* data) : _data(data) {
    PersistProxy* db = data ? data->getDb() : nullptr;
    if (!db) return;
    // SQLite reports autocommit as 0 inside an open transaction and does not allow a second BEGIN.
    // An inner Transaction therefore joins the outer one and leaves the real commit or rollback to
    // it.
    if (sqlite3_get_autocommit(db->getConnection()) == 0) {
        _nested = true;
        return;
    }
    // IMMEDIATE takes the write lock now, so a conflict with another writer shows up here and not
    // halfway through the changes.
    if (db->excute("BEGIN IMMEDIATE") != 0) {
        engine::log(engine::LogLevel::Error, "save", "a write transaction could not begin");
        return;
    }
    _db = db;
    _db->retain();
    _open = true;
}

// Leaving the scope without a successful commit undoes the writes, which covers early returns.
GameData::Transaction::~Transaction() {
    if (_open) rollback();
}

bool GameData::Transaction::commit() {
    // True here only means that the inner part is finished; the outer transaction can still roll
    // everything back.
    if (_nested) return true;
    if (!_open) return false;
    // A failed COMMIT can leave the transaction open. _open is still true at this point, which
    // rollback needs in order to act.
    if (_db->excute("COMMIT") != 0) {
        engine::log(engine::LogLevel::Error, "save", "a write transaction could not be committed");
        rollback();
        return false;
    }
    _open = false;
    ENGINE_SAFE_RELEASE_NULL(_db);
    return true;
}

void GameData::Transaction::rollback() {
    if (!_open) return;
    // Cleared first, so the destructor does not roll back a second time.
    _open = false;
    _db->excute("ROLLBACK");
    ENGINE_SAFE_RELEASE_NULL(_db);
    // The parsed columns may hold writes the file no longer has.
    if (_data) _data->dropExtenCache();
}

// Unlike shareData this never creates the object, so the result may be null.
GameData* GameData::instanceIfAny() {
    return gInstance;
}

PersistProxy* GameData::getDb() {
    if (!_db && !_dbTried && !s_firstRunCopyFailed) {
        // Marked before the attempt, so a failed open or a file lacking tables is final for this
        // object: later calls return null without trying again.
        _dbTried = true;
        const std::string path = s_firstRunPath.empty()
                                     ? engine::FileUtils::getInstance()->getWritablePath() + "userData.db"
                                     : s_firstRunPath;
        PersistProxy* db = PersistProxy::createWithFile(path);
        // Only a database with all required tables is retained and used, so no later query meets a
        // half-built save.
        if (db && hasSaveTables(db, path)) {
            _db = db;
            _db->retain();
        }
    }
    return _db;
}

bool GameData::hasSaveTables(PersistProxy* db, const std::string& path) {
    static const char* const kTables[] = {"game_data",   "mapData",          "cMapData",       "heroData",
                                          "proTable",    "proStore",         "heroPro",        "CollectionTable",
                                          "daily_reward_table", "towerData", "achievementTable", "record_table",
                                          "story_dialog"};
    std::string missing;
    engine::Array* rows = db->query("select name from sqlite_master where type='table'");
    for (const char* table : kTables) {
        bool found = false;
        for (engine::Ref* obj : *rows) {
            auto* row = dynamic_cast<engine::Dictionary*>(obj);
            if (row && row->valueForKey("name")->getStdString() == table) found = true;
        }
        // Collects all the absent names for one log message, for example "mapData, proStore".
        if (!found) missing += (missing.empty() ? "" : ", ") + std::string(table);
    }
    if (missing.empty()) return true;
    engine::log(engine::LogLevel::Error, "save",
                "save database " + path + " lacks the tables " + missing +
                    "; the file is left as it is and the game runs without saved data");
    return false;
}

void GameData::resetData() {
    engine::FileUtils::getInstance()->removeFile(engine::FileUtils::getInstance()->getWritablePath() +
                                                 "userData.db");
    engine::UserDefault::deleteStoreFile();
    // The process ends so that no live object goes on using the deleted save. std::exit does not
    // unwind the stack, so destructors of the callers' local objects do not run.
    std::exit(0);
}

engine::Array* GameData::query(const std::string& sql) {
    PersistProxy* db = getDb();
    // An empty array, not null, lets callers loop over the result without checking for a database.
    return db ? db->query(sql) : engine::Array::create();
}

void GameData::exec(const std::string& sql) {
    if (PersistProxy* db = getDb()) db->excute(sql);
}

engine::Dictionary* GameData::firstRow(const std::string& select) {
    return dynamic_cast<engine::Dictionary*>(query(select)->getObjectAtIndex(0));
}

// Reads, inserts when nothing was found, then reads again so that the row includes values the
// database filled in. The insert must create a row that the select matches, otherwise the result
// is still null.
engine::Dictionary* GameData::rowWithDefault(const std::string& select, const std::string& insert) {
    if (!getDb()) return nullptr;
    engine::Dictionary* row = firstRow(select);
    if (row) return row;
    exec(insert);
    return firstRow(select);
}

int GameData::nextTag(const char* table) {
    // Tags run 0, 1, 2 ... in creation order: a new row takes the row count, or the next free
    // number past the largest tag when earlier rows left gaps.
    const std::string t = table;
    engine::Dictionary* row = firstRow("select count(*) as n, ifnull(max(tag), -1) as m from " + t);
    if (!row) return 0;
    const int n = row->valueForKey("n")->intValue();
    const int m = row->valueForKey("m")->intValue();
    // Tags 0, 1, 2 give n = 3 and m = 2, so 3. Tags 0 and 5 give n = 2 and m = 5, so 6. An empty
    // table gives n = 0 and m = -1, so 0. The result is above the largest tag in each case.
    return n > m ? n : m + 1;
}

Json::Value& GameData::cachedExten(const char* member, const std::string& id, engine::Dictionary* row) {
    Json::Value& group = _extenCache[member];
    // A member name used for the first time yields a null value, which is turned into an object
    // before it is searched.
    if (!group.isObject()) group = Json::Value(Json::objectValue);
    // On a hit the row is ignored, even if its text is newer. The reference points into the cache,
    // so edits made through it are seen by later callers but reach the file only when the column
    // is written.
    if (group.isMember(id)) return group[id];
    Json::Value parsed;
    Config::parse(getExten(row), parsed);
    Json::Value& slot = group[id];
    slot = parsed;
    return slot;
}

std::string GameData::getExten(engine::Dictionary* row) {
    return row ? row->valueForKey("exten")->getStdString() : std::string();
}

// Adds source into target in place and returns target. With "10" and "5" under the same key the
// result is the text "15.000000"; a key found only in source is taken over. Where the two values
// are neither both numeric texts nor both dictionaries, target keeps its own.
engine::Dictionary* GameData::comCalData(engine::Dictionary* target, engine::Dictionary* source) {
    if (!target || !source) return target;
    for (const std::string& key : source->allKeyStrings()) {
        engine::Ref* incoming = source->objectForKey(key);
        engine::Ref* present = target->objectForKey(key);
        if (!present) {
            target->setObject(incoming, key);
            continue;
        }
        auto* a = dynamic_cast<engine::String*>(present);
        auto* b = dynamic_cast<engine::String*>(incoming);
        double x = 0, y = 0;
        if (a && b && isNumericText(a->getStdString(), &x) && isNumericText(b->getStdString(), &y)) {
            target->setObject(engine::String::create(CommonUtiles::formatString("%f", x + y)), key);
            continue;
        }
        auto* da = dynamic_cast<engine::Dictionary*>(present);
        auto* db = dynamic_cast<engine::Dictionary*>(incoming);
        if (da && db) {
            // Merge into a copy, so that a dictionary shared with a content table is never changed.
            engine::Dictionary* merged = engine::Dictionary::createWithDictionary(da);
            // Nested dictionaries follow the same rules at every depth.
            comCalData(merged, db);
            target->setObject(merged, key);
        }
    }
    return target;
}

// ---- key-value records ----

std::string GameData::getValueForKey(const std::string& key) {
    // Reading an unknown key inserts it with an empty value, so even a read can write to the save.
    engine::Dictionary* row =
        rowWithDefault("select value from game_data where key=" + sqlText(key),
                       "insert into game_data (key,value) values (" + sqlText(key) + ",'')");
    return row ? row->valueForKey("value")->getStdString() : std::string();
}

void GameData::setValueForKey(const std::string& value, const std::string& key) {
    // This read skips needless writes and also makes sure the row exists, which the UPDATE below
    // depends on because it cannot create one.
    if (getValueForKey(key) == value) return;
    exec("update game_data set value=" + sqlText(value) + " where key=" + sqlText(key));
}

int GameData::getIntForKey(const std::string& key, int defaultValue) {
    const std::string value = getValueForKey(key);
    // The default replaces only an empty value; a stored "0" is returned as 0.
    return value.empty() ? defaultValue : engine::stringToIntLenient(value);
}

void GameData::setIntForKey(int value, const std::string& key) {
    setValueForKey(CommonUtiles::formatString("%d", value), key);
}

int GameData::getIntValue(const std::string& key) {
    return engine::stringToIntLenient(getValueForKey(key));
}

// ---- honour ----

int GameData::getMer() {
    return getIntValue("game_mer");
}
void GameData::setMer(int n) {
    setValueForKey(CommonUtiles::formatString("%d", n), "game_mer");
}
void GameData::costMer(int n) {
    setMer(getMer() - n);
}
void GameData::earnMer(int n) {
    setMer(getMer() + n);
}

// ---- free draws ----

int GameData::getFreeRaffleHeroCount() {
    return getIntValue("qx_free_raffle_hero_count");
}
int GameData::getFreeRaffleProCount() {
    return getIntForKey("qx_free_raffle_pro_count", 0);
}
void GameData::setFreeRaffleHeroCount(int n) {
    setIntForKey(n, "qx_free_raffle_hero_count");
}
void GameData::setFreeRaffleProCount(int n) {
    setIntForKey(n, "qx_free_raffle_pro_count");
}

// Returns the new total, not the amount added, so the caller need not read it again.
int GameData::addFreeRaffleHeroCount(int n) {
    const int v = getFreeRaffleHeroCount() + n;
    setFreeRaffleHeroCount(v);
    return v;
}

int GameData::addFreeRaffleProCount(int n) {
    const int v = getFreeRaffleProCount() + n;
    setFreeRaffleProCount(v);
    return v;
}

// Adds the negated amount: with 3 stored, reducing by 1 stores and returns 2. No lower limit is
// applied.
int GameData::reduceFreeRaffleHeroCount(int n) {
    return addFreeRaffleHeroCount(-n);
}
int GameData::reduceFreeRaffleProCount(int n) {
    return addFreeRaffleProCount(-n);
}
