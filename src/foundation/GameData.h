// GameData: the player-data singleton. It owns the one connection to the enciphered save
// database (userData.db in the writable path), reads and writes the save tables (key-value
// records, honour, free draws, chapter maps and city challenges with their scores, heroes,
// item slots, store places, hero packages, collection pieces, the daily reward, tower rows),
// caches the static content tables and the parsed JSON columns, keeps the current battle
// selection in memory, and does the first-run copy and the version migration.
//
// Shared rules: statements are SQL text with every value written as a proper literal; a getter
// by id inserts the table's default row when none exists and reads it again; the id -1 means
// none (null, nothing touched); write failures are not reported. Without a connection (the
// file could not be opened) reads give null, "" or empty arrays and writes change nothing.
// Engine thread only.
#pragma once

#include <string>
#include <vector>

#include <json/json.h>

#include "base/Ref.h"

namespace engine {
class Array;
class Dictionary;
class HttpClient;
class HttpResponse;
} // namespace engine

class PersistProxy;

class GameData : public engine::Ref {
  public:
    // Store capacity per item type.
    static constexpr int kStoreCapacityPerType = 96;

    // One write transaction on the save connection for the life of the object: BEGIN IMMEDIATE
    // when it is made, COMMIT by commit(), ROLLBACK when it ends without one (the parsed JSON
    // columns are then read again from the file). Made while another transaction is open it
    // leaves that one in charge and does nothing; without a connection it does nothing and
    // commit() is false. So a group of writes lands in the file whole or not at all.
    class Transaction {
      public:
        explicit Transaction(GameData* data);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // True when this object began the transaction (false when nested or without a save).
        bool isOpen() const { return _open; }
        // Commits the writes made since the start; true when they are in the file (nested: true,
        // the outer transaction decides). A failed commit rolls back.
        bool commit();
        // Drops the writes made since the start.
        void rollback();

      private:
        GameData* _data;
        PersistProxy* _db = nullptr; // retained while open
        bool _open = false;
        bool _nested = false;
    };

    static GameData* shareData();
    static GameData* getInstance() { return shareData(); }
    // Deletes the singleton (closing the database). Tests use it to start clean.
    static void destroyInstance();

    ~GameData() override;
    bool init();

    // The connection; opened on first use from the writable path. Null (with one logged error)
    // when the save cannot be opened or read or lacks the game's tables; that file is left as
    // it is.
    PersistProxy* getDb();
    // Deletes the save file and the key-value store's file and ends the process (exit code 0).
    void resetData();

    // ---- key-value records (game_data) ----
    std::string getValueForKey(const std::string& key);
    // VALUE FIRST, KEY SECOND. Writes only when the text differs.
    void setValueForKey(const std::string& value, const std::string& key);
    int getIntForKey(const std::string& key, int defaultValue);
    void setIntForKey(int value, const std::string& key);

    // ---- honour ----
    int getMer();
    void setMer(int n);
    void costMer(int n);
    void earnMer(int n);

    // ---- free lottery draws ----
    int getFreeRaffleHeroCount();
    int getFreeRaffleProCount();
    void setFreeRaffleHeroCount(int n);
    void setFreeRaffleProCount(int n);
    int addFreeRaffleHeroCount(int n);
    int addFreeRaffleProCount(int n);
    int reduceFreeRaffleHeroCount(int n);
    int reduceFreeRaffleProCount(int n);

    // ---- battle selection in memory ----
    int getCurLv() const { return _curLv; }
    void setCurLv(int lv) { _curLv = lv; }
    int getGameMode() const { return _gameMode; }
    void setGameMode(int mode) { _gameMode = mode; }
    int getQiFuStone() const { return 3; }
    void setQiFuStone(int) {}

    // ---- row and JSON helpers ----
    // The row's "exten" text ("" for a null row).
    std::string getExten(engine::Dictionary* row);
    // Merges `source` into `target`: shared numeric entries are summed ("%f"), shared
    // dictionaries merged entry by entry by the same rule, other shared entries keep the
    // target's; new keys are taken from the source. Returns the target.
    engine::Dictionary* comCalData(engine::Dictionary* target, engine::Dictionary* source);

    // ---- chapter maps (mapData) ----
    engine::Dictionary* getMapDataByTag(int tag);
    void updateMapData(int tag, const std::string& column, const std::string& valueSql);
    engine::Array* getUnlockMaps();
    engine::Dictionary* getSelectMap();
    void setSelectMap(int tag);
    // The selected map's tag; 0 (the first chapter) while none is selected.
    int getSelectMapTag();
    int getCurDLv();
    void setCurDLv(int difficulty);
    int getCurDlvMaxLv();
    void setCurDlvMapLv(int n);
    Json::Value& getMapExten(int tag);
    void setMapExten(const std::string& text, int tag);
    // Best score of a battle, -1 when none.
    int getBattleScore(int mapTag, int battle, int difficulty);
    void setBattleScore(int mapTag, int battle, int difficulty, int score);

    // ---- city challenges (cMapData) ----
    engine::Dictionary* getCMapData(int city, int tag);
    void updateCMapData(int city, int tag, const std::string& column, const std::string& valueSql);
    void selSelectCMap(int city, int tag);
    engine::Dictionary* getSelectCMap();
    Json::Value& getCMapExten(int city, int tag);
    void setCMapExten(const std::string& text, int city, int tag);

    // ---- heroes (heroData) ----
    engine::Dictionary* getHeroDataByTag(int hero);
    // Sets one column (creating the row) and tells the achievement records about "unlock",
    // "lv" and "slv".
    void updateHeroData(int hero, const std::string& column, const std::string& valueSql);
    engine::Array* getHerosBySelect(int n);
    engine::Array* getUnlockHeros();
    engine::Array* herosData();
    Json::Value& getHeroExten(int hero);
    void setHeroExten(const std::string& text, int hero);
    engine::Dictionary* getHeroProData(int hero);
    engine::Dictionary* getHeroDateWithProData(int hero);
    engine::Dictionary* getHeroProOwnerData(int hero);

    // ---- item slots (proTable) ----
    engine::Dictionary* getProDataBySlotTag(int slot);
    std::vector<int> getProSlotsByProTag(int kind);
    int getEmptyProSlotTag();
    // A ready-made list "col=value,..." of column assignments.
    void updateProSlot(int slot, const std::string& assignments);
    Json::Value& getProExten(int slot);
    void setProExten(const std::string& text, int slot);
    void addProToStore(int kind, int place);

    // ---- store places (proStore) ----
    engine::Array* storeData();
    int getEmptyStoreTagByType(int type);
    int getProSlotInStoreByTag(int place);
    engine::Dictionary* getProDataInStoreByTag(int place);
    engine::Array* getProsInStoreOfAll();
    engine::Array* getProsInStoreByType(int type);
    int getStoryEmptyCountOfType(int type);
    bool getStoreIsFullOfType(int type);
    void refProSlotToStore(int slot, int place);
    void updateProDataInProStore(int place, const std::string& column, const std::string& valueSql);
    // Empties the place (its item slot row is kept).
    void removeProFromStore(int place);

    // ---- hero packages (heroPro) ----
    int getProSlotInHeroPackageByTag(int hero, int position);
    engine::Dictionary* getProDataInHeroProByTag(int hero, int position);
    engine::Array* getHeroProsByTag(int hero);
    void refProSlotToHeroPackage(int slot, int hero, int position);
    void removeProFromHeroPro(int hero, int position);

    // ---- item lists from the item table ----
    engine::Array* getGradePros(int grade);
    engine::Array* getTypePros(int type);

    // ---- collection pieces and the daily reward ----
    engine::Dictionary* getCollectionDataByTag(int item);
    int getCollectionCountByTag(int item);
    void updateCollectionData(int item, const std::string& column, const std::string& valueSql);
    void addCollection(int item);
    void removeCollection(int item);
    engine::Dictionary* getDailyRewardData();
    void setDailyRewardData(unsigned long timestamp, int times);

    // ---- tower rows ----
    engine::Dictionary* getTowerDataByTag(int tag);
    void updateTowerData(int tag, const std::string& column, const std::string& valueSql);
    Json::Value& getTowerExten(int tag);
    void setTowerExten(const std::string& text, int tag);

    // ---- content tables ----
    engine::Array* enemysInfo();
    engine::Array* herosInfo();
    engine::Array* towersInfo();
    engine::Array* mapsInfo();
    engine::Array* prosInfo();
    engine::Array* cMapsInfo();
    // The first entry whose "tag" reads as `tag`; the scan ends at a null entry.
    static engine::Dictionary* getInfo(engine::Array* array, int tag);
    engine::Dictionary* getEnemyInfoByTag(int tag);
    engine::Dictionary* getHeroInfoByTag(int tag);
    engine::Dictionary* getTowerInfoByTag(int tag);
    engine::Dictionary* getMapInfoByTag(int tag);
    engine::Dictionary* getProInfoByTag(int tag);
    // -1 when the kind is not in the item table.
    int getProTypeByTag(int kind);
    int getProGradeByTag(int kind);
    engine::Dictionary* getCityInfo(int city);
    engine::Dictionary* getCMapInfo(int city, int tag);
    // The item kind's owner hero; -1 (any hero) when the entry is absent or empty.
    int getProOwnerByTag(int kind);

    // Formula-based stat dictionaries (values "%f"; the formulas give 0).
    engine::Dictionary* calHeroData(int hero, int lv);
    engine::Dictionary* calProData(int kind, int plv, int pgrade);
    // "attack", "attackrange" and "attackspeed" of the tower kind as "%f" text (0 when absent);
    // the level is not used.
    engine::Dictionary* calTowerData(int id, int lv);

    // ---- start-up ----
    // First-run copy of "data/userData.db", starting heroes and stories, and the migration. A
    // missing or zero-byte save is a first run; the first-run save is whole or absent after a
    // crash at any point.
    static void gameDataInit();
    // Called after each step of a first start: "copied", "opened" (enciphered), "line-up",
    // "stories", "committed", "renamed". Tests use it to stop a first start at a known point.
    using FirstRunStepHook = void (*)(const char* step);
    static void setFirstRunStepHook(FirstRunStepHook hook);
    // Development refresh of the content files from the development data server.
    void loadDataFromNet();
    void sendFileRequest(const std::string& fileName);
    void httpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // True for a name the refresh may request and write: non-empty, no "/", "\\" or "..",
    // and not the save file.
    static bool isRefreshableFileName(const std::string& name);

  private:
    GameData() = default;

    static GameData* instanceIfAny();
    // Builds the first-run save at `path` (see gameDataInit); false when it could not be made.
    static bool runFirstStart(const std::string& path);
    // Closes the connection; the next getDb opens it again.
    void closeDb();
    // True when the save holds every table the game reads; else logs which are missing.
    static bool hasSaveTables(PersistProxy* db, const std::string& path);

    engine::Array* query(const std::string& sql);
    void exec(const std::string& sql);
    // The first row of `select`; when none, runs `insert` and selects again.
    engine::Dictionary* rowWithDefault(const std::string& select, const std::string& insert);
    engine::Dictionary* firstRow(const std::string& select);
    // The cached exten of a row (parsed on first use) under cache member `member` / `id`.
    Json::Value& cachedExten(const char* member, const std::string& id, engine::Dictionary* row);
    // Forgets every parsed JSON column, so the next read parses the file's text again.
    void dropExtenCache();
    engine::Array* loadTable(engine::Array*& slot, const char* file);
    void releaseTables();
    int nextTag(const char* table);
    int getIntValue(const std::string& key);

    Json::Value _extenCache{Json::objectValue};
    engine::Array* _enemyTable = nullptr;
    engine::Array* _towerTable = nullptr;
    engine::Array* _heroTable = nullptr;
    engine::Array* _mapTable = nullptr;
    engine::Array* _cityMapTable = nullptr;
    engine::Array* _proTable = nullptr;
    engine::Array* _gradePros = nullptr;
    engine::Array* _typePros = nullptr;
    int _curLv = 0;
    int _gameMode = 0;
    PersistProxy* _db = nullptr;
    bool _dbTried = false;
    // Set when this run's first-run copy failed: no open may then create the save file, so the
    // next start runs the first run again. Cleared by destroyInstance.
    static bool s_firstRunCopyFailed;
    // While a first start builds its save: the temporary file the connection opens instead.
    static std::string s_firstRunPath;
};
