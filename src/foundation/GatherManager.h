// GatherManager: the player's collection pieces (counts in the save table CollectionTable),
// the collection sets of "data/gather_info.plist", and which piece drops on a campaign map or
// from an enemy kind ("data/gather_pro_info.plist"). Engine thread only.
#pragma once

namespace engine {
class Dictionary;
}

class GatherManager {
public:
    static GatherManager* getInstance();
    // Test-only: drops the singleton and the piece index.
    static void destroyInstance();

    virtual ~GatherManager();

    // The set's entry, or null.
    engine::Dictionary* getCollectionInfoById(int id);
    // The whole set table; never null.
    engine::Dictionary* collectionInfos() { return _sets; }

    // Pieces held; the row (id, 0) is created when missing.
    int getGatherCount(int piece);
    void updateGatherCount(int piece, int count);
    void addGather(int piece, int n);
    // Removes n pieces; takes the count to 0 when n is more than held.
    void costGather(int piece, int n);

    // The piece's entry (with "tag"), or null.
    static engine::Dictionary* getGatherInfo(int piece);
    // The piece that the map lists / that the enemy kind names; -1 when no entry names it.
    static int getGatherIdOfMap(int map);
    static int getGatherIdOfEnemy(int enemy);

private:
    GatherManager();

    engine::Dictionary* _sets = nullptr;
};
