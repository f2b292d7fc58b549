// EditorLevelData: the one level the first level editor holds while a view is open, read from
// and written back to the battle's level file "levelData<index>.plist" (index = chapter map x 5
// + battle). It keeps the root as read, the "map" dictionary (edited in place, so keys the
// editor does not know stay), the five map values, one text per wave for the spawn interval,
// strength, gold factor and routes, the enemy types of each wave, and the barrier records
// (edited in place, extra keys such as "place_id" kept).
//
// Reading takes the writable copy, unless it is missing or an empty dictionary, then the
// content copies "levelData/levelData<index>.plist" and "data/levelData/levelData<index>.plist";
// with none of them the level is new (castle points 10, gold 500, factors 1). A file that does
// not parse or holds another kind than a dictionary at its root or at a key the editor reads is
// not used: the level opens with those defaults and every save is refused, so the file stays
// byte for byte. A chapter map below 0 or a battle outside 0-4 reads and writes nothing.
// Writing replaces the writable copy atomically; a failed write leaves the old file whole.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Array;
class Dictionary;
} // namespace engine

class EditorLevelData {
  public:
    enum class Status { Read, New, Malformed, OutOfRange };
    static constexpr int kBattlesPerMap = 5;

    static bool inRange(int scene, int level) { return scene >= 0 && level >= 0 && level < kBattlesPerMap; }
    // "levelData<index>.plist".
    static std::string fileName(int levelIndex);
    // The writable copy's full path.
    static std::string writablePath(int levelIndex);
    // Appends every maximal run of `text` without any of the `delimiters` characters: empty
    // pieces are skipped.
    static void splitString(const std::string& text, const std::string& delimiters,
                            std::vector<std::string>& out);
    // Whether `root` has the kinds the editor reads: dictionaries at the root, "map", every
    // wave and barrier record; lists at "wave" and "barrier"; texts at their values.
    static bool isWellFormed(const engine::Dictionary* root);

    EditorLevelData();
    ~EditorLevelData();
    EditorLevelData(const EditorLevelData&) = delete;
    EditorLevelData& operator=(const EditorLevelData&) = delete;

    // Fills the model for chapter map `scene`, battle `level` (defaults first).
    Status read(int scene, int level);
    // Writes the whole level to the writable copy; false when refused or when the write failed.
    bool write() const;
    // A read that may be saved: not malformed and in range.
    bool canWrite() const { return _status == Status::Read || _status == Status::New; }

    Status getStatus() const { return _status; }
    int getLevelIndex() const { return _levelIndex; }
    // The full path of the file read ("" for a new level).
    const std::string& getSourcePath() const { return _sourcePath; }

    engine::Dictionary* getRoot() const { return _root.get(); }
    engine::Dictionary* getMap() const { return _map.get(); }
    // The "wave" list as read (not written back).
    engine::Array* getWaves() const { return _waves.get(); }
    engine::Array* getBarriers() const { return _barriers.get(); }
    // The root `write` would write.
    engine::Dictionary* buildRoot() const;

    // The base values' save: the five values, also put as "%f" texts into "map".
    void setMapValues(float hp, float gold, float barrierGold, float barrierHp, float enemy);
    // A new last wave: interval, strength and gold factor "%f" of 1, routes "0", no enemies.
    void addWave();
    void removeWave(int index);
    int waveCount() const { return static_cast<int>(enemyLists.size()); }

    float hp = 10, gold = 500, barrierGoldScale = 1, barrierHpScale = 1, enemyScale = 1;
    // One entry per wave, in wave order.
    std::vector<std::string> durations, scales, goldScales, ways;
    std::vector<std::vector<std::string>> enemyLists;

  private:
    void reset();
    void fill();

    Status _status = Status::New;
    int _levelIndex = 0;
    std::string _sourcePath;
    engine::RefPtr<engine::Dictionary> _root;
    engine::RefPtr<engine::Dictionary> _map;
    engine::RefPtr<engine::Array> _waves;
    engine::RefPtr<engine::Array> _barriers;
};
