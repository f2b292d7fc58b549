// GameData: the static content tables and their lookups, the formula-based stat dictionaries,
// the start-up work (first-run copy, starting heroes and stories, version migration) and the
// development refresh of the content files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/BuildSettings.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"
#include "foundation/SaveCodec.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

using CU = CommonUtiles;

namespace {

// A null entry reads as 0, so a failed table lookup can be passed straight in.
float floatOf(engine::Dictionary* entry, const char* key) {
    return entry ? entry->valueForKey(key)->floatValue() : 0.0f;
}

// A stat dictionary of "%f" formula values for (key, formula) pairs.
engine::Dictionary* formulaStats(const std::vector<std::pair<const char*, const char*>>& stats,
                                 engine::Dictionary* entry, int id, int level) {
    auto* out = engine::Dictionary::create();
    // Each key names both the base value read from the entry and the result in the output. An
    // unknown id therefore still yields every key, computed from base 0.
    for (const auto& [key, formula] : stats) {
        const float value = Config::resultFromFormula(formula, id, floatOf(entry, key), level);
        out->setObject(engine::String::create(CU::formatString("%f", value)), key);
    }
    return out;
}

} // namespace

// `slot` refers to the cache member itself, so the first call fills it and later calls return the
// same array until releaseTables sets it back to null.
engine::Array* GameData::loadTable(engine::Array*& slot, const char* file) {
    if (!slot) {
        engine::Array* loaded = CU::createArrayFromFile(file);
        bool valid = true;
        // One entry that is not a dictionary rejects the whole table. An empty array is then
        // cached in its place, so the file is not read again on each lookup.
        for (engine::Ref* entry : *loaded) {
            if (!dynamic_cast<engine::Dictionary*>(entry)) valid = false;
        }
        slot = valid ? loaded : engine::Array::create();
        // This reference belongs to the cache member and is given back in releaseTables.
        slot->retain();
    }
    return slot;
}

void GameData::releaseTables() {
    ENGINE_SAFE_RELEASE_NULL(_enemyTable);
    ENGINE_SAFE_RELEASE_NULL(_towerTable);
    ENGINE_SAFE_RELEASE_NULL(_heroTable);
    ENGINE_SAFE_RELEASE_NULL(_mapTable);
    ENGINE_SAFE_RELEASE_NULL(_cityMapTable);
    ENGINE_SAFE_RELEASE_NULL(_proTable);
}

engine::Array* GameData::enemysInfo() {
    return loadTable(_enemyTable, "data/enemyInfo.plist");
}
engine::Array* GameData::herosInfo() {
    return loadTable(_heroTable, "data/heroInfo.plist");
}
engine::Array* GameData::towersInfo() {
    return loadTable(_towerTable, "data/towerInfo.plist");
}
engine::Array* GameData::mapsInfo() {
    return loadTable(_mapTable, "data/mapInfo.plist");
}
engine::Array* GameData::prosInfo() {
    return loadTable(_proTable, "data/proInfo.plist");
}
engine::Array* GameData::cMapsInfo() {
    return loadTable(_cityMapTable, "data/cityMapInfo.plist");
}

engine::Dictionary* GameData::getInfo(engine::Array* array, int tag) {
    if (!array) return nullptr;
    for (engine::Ref* obj : *array) {
        auto* entry = dynamic_cast<engine::Dictionary*>(obj);
        // loadTable has already checked the entries of the main tables, but the nested "battles"
        // arrays from getCMapInfo arrive here unchecked.
        if (!entry) return nullptr;
        if (entry->valueForKey("tag")->intValue() == tag) return entry;
    }
    return nullptr;
}

engine::Dictionary* GameData::getEnemyInfoByTag(int tag) {
    return getInfo(enemysInfo(), tag);
}
engine::Dictionary* GameData::getHeroInfoByTag(int tag) {
    return getInfo(herosInfo(), tag);
}
engine::Dictionary* GameData::getTowerInfoByTag(int tag) {
    return getInfo(towersInfo(), tag);
}
engine::Dictionary* GameData::getMapInfoByTag(int tag) {
    return getInfo(mapsInfo(), tag);
}
engine::Dictionary* GameData::getProInfoByTag(int tag) {
    return getInfo(prosInfo(), tag);
}

int GameData::getProTypeByTag(int kind) {
    engine::Dictionary* info = getProInfoByTag(kind);
    return info ? info->valueForKey("type")->intValue() : -1;
}

int GameData::getProGradeByTag(int kind) {
    engine::Dictionary* info = getProInfoByTag(kind);
    return info ? info->valueForKey("grade")->intValue() : -1;
}

int GameData::getProOwnerByTag(int kind) {
    engine::Dictionary* info = getProInfoByTag(kind);
    if (!info) return -1;
    // The length is tested before the number is read, so an owner of "0" means hero 0 while an
    // empty text means any hero.
    const engine::String* owner = info->valueForKey("owner");
    return owner->length() == 0 ? -1 : owner->intValue();
}

engine::Dictionary* GameData::getCityInfo(int city) {
    // Cities are matched on "city" and not on "tag", so getInfo cannot serve here. An entry of
    // another type is skipped instead of ending the scan.
    for (engine::Ref* obj : *cMapsInfo()) {
        auto* entry = dynamic_cast<engine::Dictionary*>(obj);
        if (entry && entry->valueForKey("city")->intValue() == city) return entry;
    }
    return nullptr;
}

engine::Dictionary* GameData::getCMapInfo(int city, int tag) {
    engine::Dictionary* entry = getCityInfo(city);
    if (!entry) return nullptr;
    // If "battles" does not hold an array the cast gives null, which getInfo answers with null.
    return getInfo(dynamic_cast<engine::Array*>(entry->objectForKey("battles")), tag);
}

engine::Dictionary* GameData::calHeroData(int hero, int lv) {
    // Stored levels start at 0 and the formulas get lv + 1, so a new hero with lv 0 is computed at
    // level 1.
    return formulaStats(
        {{"attack", "heroAttack"}, {"movespeed", "heroMoveSpeed"}, {"attackspeed", "heroAttackSpeed"}},
        getHeroInfoByTag(hero), hero, lv + 1);
}

engine::Dictionary* GameData::calProData(int kind, int plv, int pgrade) {
    engine::Dictionary* info = getProInfoByTag(kind);
    // Each grade counts as three levels on top of plv, starting from 1: plv 2 with pgrade 1 gives
    // 2 + 3 + 1 = 6, and a fresh item with both at 0 gives 1.
    engine::Dictionary* out = formulaStats({{"attack", "proAttack"},
                                            {"movespeed", "proMoveSpeed"},
                                            {"crit", "proCrip"},
                                            {"attackspeed", "proAttackSpeed"}},
                                           info, kind, plv + 3 * pgrade + 1);
    // An unknown kind keeps its four stats, computed from base 0, but gets no "ownerdata".
    if (info) {
        // A copy: merging stats must never change the cached item table.
        if (auto* ownerdata = dynamic_cast<engine::Dictionary*>(info->objectForKey("ownerdata")))
            out->setObject(ownerdata->deepCopy(), "ownerdata");
    }
    return out;
}

engine::Dictionary* GameData::calTowerData(int id, int /*lv*/) {
    // The tower kind's own values copied as "%f" text (0 when absent); the level is not used.
    engine::Dictionary* entry = getTowerInfoByTag(id);
    // No formula is applied here. An unknown tower still gets all three keys, each as "0.000000".
    auto* out = engine::Dictionary::create();
    for (const char* key : {"attack", "attackrange", "attackspeed"})
        out->setObject(engine::String::create(CU::formatString("%f", floatOf(entry, key))), key);
    return out;
}

// ---- start-up ----

namespace {

// A hook stays installed until another one, or null, is set.
GameData::FirstRunStepHook gFirstRunStepHook = nullptr;

void firstRunStep(const char* step) {
    if (gFirstRunStepHook) gFirstRunStepHook(step);
}

} // namespace

std::string GameData::s_firstRunPath;

void GameData::setFirstRunStepHook(FirstRunStepHook hook) {
    gFirstRunStepHook = hook;
}

// Clearing _dbTried together with the pointer is what allows the next getDb to open a file again,
// possibly under another path.
void GameData::closeDb() {
    ENGINE_SAFE_RELEASE_NULL(_db);
    _dbTried = false;
}

// Works in a fixed order: clear leftovers, copy the bundled database to the temporary name, point
// the connection at it, write the starting rows through the ordinary update methods, close,
// rename. Every failure after the clearing goes through `fail`, which undoes the file work and
// returns false.
bool GameData::runFirstStart(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    // The whole first-run save is made under a temporary name and renamed into place only when
    // every starting row is committed, so a start cut short at any point leaves no save (and the
    // next start runs the first run again) or the whole one. Leftovers of an earlier attempt,
    // and a journal beside the missing save, belong to no save.
    const std::string part = path + ".part";
    // For userData.db these are userData.db.part, its -journal and -rekey files, and
    // userData.db-journal. SQLite takes a journal with a matching name for an interrupted
    // transaction and would play it back into the new file.
    for (const std::string& stale : {part, part + "-journal", part + "-rekey", path + "-journal"})
        files->removeFile(stale);
    // The flag is kept in UserDefault, apart from the database, so it can outlast a deleted save.
    // It is cleared before the bundled copy is opened.
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
    GameData* current = instanceIfAny();
    auto fail = [&](const std::string& why) {
        engine::log(engine::LogLevel::Error, "save",
                    "first start: " + why + "; no save is left, the next start tries again");
        // The instance is looked up again because shareData may have created it after `current`
        // was read. The connection is closed before its file is removed.
        if (GameData* open = instanceIfAny()) open->closeDb();
        s_firstRunPath.clear();
        files->removeFile(part);
        files->removeFile(part + "-journal");
        return false;
    };
    if (!CU::moveDataFrom("data/userData.db", part.c_str()))
        return fail("the initial database data/userData.db cannot be copied to " + part);
    firstRunStep("copied");

    // An open connection has to go first, otherwise getDb would hand back the old one instead of
    // opening the temporary file named by s_firstRunPath.
    if (current) current->closeDb();
    s_firstRunPath = part;
    GameData* data = shareData();
    PersistProxy* db = data->getDb();
    if (!db) return fail("the copy " + part + " does not open");
    firstRunStep("opened");

    {
        // One transaction: the starting rows are there all together or not at all.
        Transaction rows(data);
        // The updates below report no failures, so success is judged only by the begin and the
        // commit. If no transaction began they still run, but on the temporary file, which `fail`
        // deletes.
        bool ok = rows.isOpen();
        // Heroes 25, 4 and 11 start unlocked. Hero 25 gets isselect 1 and the other two get 2, the
        // value getHerosBySelect filters on. updateHeroData creates a hero's row if it is not
        // there yet.
        data->updateHeroData(25, "unlock", "1");
        data->updateHeroData(4, "unlock", "1");
        data->updateHeroData(11, "unlock", "1");
        data->updateHeroData(25, "isselect", "1");
        data->updateHeroData(4, "isselect", "2");
        data->updateHeroData(11, "isselect", "2");
        firstRunStep("line-up");
        if (StoryRecordsHook* stories = FoundationHooks::stories()) stories->storyDataInit();
        firstRunStep("stories");
        // The short circuit skips the commit when no transaction was begun.
        ok = ok && rows.commit();
        if (!ok) {
            // Must come before `fail`: an open Transaction holds its own reference to the
            // connection, which would otherwise outlive closeDb while the file is being deleted.
            rows.rollback();
            return fail("the starting rows cannot be written to " + part);
        }
    }
    firstRunStep("committed");

    // The Transaction has ended with its block, so nothing there holds the connection any more.
    // Closing and clearing the path before the rename makes the next getDb open the save under its
    // final name.
    data->closeDb();
    s_firstRunPath.clear();
    // When the rename fails, the finished copy is deleted as well, and the next start begins from
    // nothing.
    if (!renameSaveFileIntoPlace(part, path))
        return fail("the finished copy cannot be renamed to " + path + ": " + std::strerror(errno));
    firstRunStep("renamed");
    return true;
}

void GameData::gameDataInit() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "userData.db";
    // A zero-byte file holds no save (left by something else): the first run replaces it.
    std::error_code ec;
    // file_size reports a missing file through `ec` and not by returning 0, so both tests are
    // needed. The call on the left sets `ec` before the right side reads it.
    if (std::filesystem::file_size(path, ec) == 0 || ec) {
        if (!runFirstStart(path)) {
            // Set before anything can ask for the connection, because an open that created an
            // empty file here would leave something in the place of the save. The migration is
            // skipped, as there is no save to migrate.
            s_firstRunCopyFailed = true;
            return;
        }
    }
    GameData* data = shareData();
    // A missing or zero record becomes 1; a value set earlier is kept.
    if (data->getIntForKey("6", 0) == 0) data->setIntForKey(1, "6");
    // A save without the record counts as version 0 and goes through every step below.
    const int version = data->getIntForKey("game_version", 0);
    if (version < 6) {
        if (data->getIntForKey("1", 0) == 1) {
            for (engine::Ref* obj : *data->getUnlockMaps()) {
                auto* row = dynamic_cast<engine::Dictionary*>(obj);
                if (!row) continue;
                const int tag = row->valueForKey("tag")->intValue();
                for (int j = 0; j < 3; ++j) {
                    const std::string column = CU::formatString("dlv%d", j);
                    // Only a value of exactly 1 is raised to 5. The columns are dlv0, dlv1 and
                    // dlv2, and other values stay as they are.
                    if (row->valueForKey(column)->intValue() == 1) data->updateMapData(tag, column, "5");
                }
            }
            auto owned = [data](int hero) {
                engine::Dictionary* row = data->getHeroDataByTag(hero);
                return row && row->valueForKey("unlock")->intValue() == 1;
            };
            // getHeroDataByTag inserts a default row for a hero that has none, so asking also
            // writes. The chain stops at the first hero not owned, and the later ones are then not
            // looked up.
            if (owned(16) && owned(17) && owned(18)) {
                if (AchievementRecordsHook* records = FoundationHooks::achievements())
                    records->setAchieveState(0, 1);
            }
        }
        // Versions 4 and 5 skip this step but still take the others.
        if (version < 4) {
            if (StoryRecordsHook* stories = FoundationHooks::stories()) stories->storyDataInit();
        }
        // Written last, so a migration cut short runs again at the next start. The map step bears
        // repeating, since a column already raised to 5 no longer equals 1.
        data->setIntForKey(6, "game_version");
    }
}

// ---- development refresh ----

bool GameData::isRefreshableFileName(const std::string& name) {
    // Two dots in a row are refused anywhere in the name, so "a..b" fails as well as "../a".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name != "userData.db";
}

void GameData::loadDataFromNet() {
    // The reply to this name is a list of file names separated by spaces, and httpRequestCompleted
    // requests each of them.
    sendFileRequest("verifyInfo");
}

void GameData::sendFileRequest(const std::string& fileName) {
    if (!isRefreshableFileName(fileName)) return;
    auto* request = engine::HttpRequest::create();
    request->setUrl("http://" + developmentDataServer() + ":80/gameInfo/" + fileName);
    request->setRequestType(engine::HttpRequest::Type::GET);
    // The tag carries the file name through to the reply, where it tells the list from a content
    // file and becomes the name written to.
    request->setTag(fileName);
    // The callback captures a bare `this`, so the object holds a reference to itself until the
    // reply has been handled.
    retain();
    request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        httpRequestCompleted(client, response);
        // Balances the retain above. It has to be the last step, because it may drop the last
        // reference and delete the object.
        release();
    });
    engine::HttpClient::getInstance()->send(request);
}

void GameData::httpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed request is dropped without a retry, and the file already on disk stays as it was.
    if (!response || !response->isSucceed() || !response->getHttpRequest()) return;
    const std::string tag = response->getHttpRequest()->getTag();
    const std::string body = response->getResponseDataString();
    if (tag == "verifyInfo") {
        releaseTables();
        std::vector<std::string> names;
        CU::splitString(body, " ", names);
        for (const std::string& name : names)
            sendFileRequest(name);
        return;
    }
    // Checked again at this point because the tag is about to become part of a path.
    if (!isRefreshableFileName(tag)) return;
    const std::string target = engine::FileUtils::getInstance()->getWritablePath() + tag;
    // The size is passed along with the bytes, so a body containing zero bytes is not cut at the
    // first one.
    CU::moveData(reinterpret_cast<const unsigned char*>(body.data()), body.size(), target.c_str());
}
