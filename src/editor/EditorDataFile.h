// EditorDataFile: the second level editor's file of one level, "Test2levelData<index>.plist" in
// the writable directory (index = scene x 5 + level, both from 0). Four screens each own some
// of its root keys: they load the whole root when they are built, replace only their own keys
// and write the whole root back, so the other screens' keys survive every save. Nothing in the
// game reads it; jw::Configuration converts it into the battle's level-file keys.
//
// A file that does not parse, or that holds another kind than the editor expects at its root
// or at one of the keys it reads (lists of texts, the "wavedata" and "DataPreset"
// dictionaries, their lists of lists of texts), is not used: the screen starts from its
// defaults and every save is refused, so the file stays byte for byte. A scene below 0 or a
// level outside 0-4 reads and writes nothing.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Array;
class Dictionary;
} // namespace engine

class EditorDataFile {
  public:
    enum class State { Missing, Loaded, Malformed, OutOfRange };
    static constexpr int kLevelsPerScene = 5;

    static bool inRange(int scene, int level) { return scene >= 0 && level >= 0 && level < kLevelsPerScene; }
    // "Test2levelData<index>.plist" and its full path in the writable directory.
    static std::string fileName(int scene, int level);
    static std::string path(int scene, int level);
    static bool isWellFormed(const engine::Dictionary* root);

    // Loads the level's file; root() is then its dictionary, or an empty one (missing,
    // malformed or out of range).
    State load(int scene, int level);
    State state() const { return _state; }
    bool exists() const { return _state == State::Loaded || _state == State::Malformed; }
    bool canSave() const { return _state == State::Loaded || _state == State::Missing; }
    engine::Dictionary* root() const { return _root.get(); }
    const std::string& getPath() const { return _path; }
    // The banner text that tells why the file is not used ("" when it is).
    std::string problem() const;
    // Writes the root back to its path; false when refused or when the write failed.
    bool save() const;

    // Entry `index` of a list of texts, or `fallback` when the list is shorter (or absent).
    static std::string textAt(const engine::Ref* list, int index, const std::string& fallback);
    static std::vector<std::string> texts(const engine::Ref* list);
    static engine::Array* textList(const std::vector<std::string>& texts);

  private:
    State _state = State::Missing;
    int _scene = 0, _level = 0;
    std::string _path;
    engine::RefPtr<engine::Dictionary> _root;
};
