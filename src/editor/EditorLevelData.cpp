// EditorLevelData: reading, checking and writing the first editor's level file.
#include "editor/EditorLevelData.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"

namespace {

// Keeps one level of the first editor in memory between reading and writing. read() resets to
// defaults, picks a source file, checks its shape and lets fill() copy it into plain fields;
// buildRoot() later turns the model back into dictionaries for write(). The map values live both
// in fields and in the "map" dictionary, and the dictionary is what gets written. Waves live in
// five parallel vectors that must keep the same length and order. The status of the last read
// decides whether write() may run.
const char* const kTag = "editor";

using engine::Array;
using engine::Dictionary;

// True when `dict` holds nothing but texts (or nothing) at `keys`.
bool textsAt(const Dictionary* dict, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        engine::Ref* value = dict->objectForKey(key);
        if (value && !dynamic_cast<engine::String*>(value)) return false;
    }
    return true;
}

// True when `value` is absent or a list of dictionaries with texts at `keys`.
bool recordsAt(engine::Ref* value, std::initializer_list<const char*> keys) {
    if (!value) return true;
    auto* list = dynamic_cast<Array*>(value);
    if (!list) return false;
    for (engine::Ref* entry : *list) {
        // One entry of another kind rejects the whole list; fill() relies on this when it casts
        // wave entries without checking.
        auto* record = dynamic_cast<Dictionary*>(entry);
        if (!record || !textsAt(record, keys)) return false;
    }
    return true;
}

// The text at `key`, or `fallback` when there is none.
std::string textOr(const Dictionary* dict, const char* key, const char* fallback) {
    // An absent key and a value of another kind both give the fallback, but an empty text is
    // returned as "".
    auto* value = dynamic_cast<engine::String*>(dict->objectForKey(key));
    return value ? value->str() : fallback;
}

engine::String* text(const std::string& s) {
    return engine::String::create(s);
}

} // namespace

// Creates the empty containers, so that setMapValues() and buildRoot() have a map to work on even
// before a read.
EditorLevelData::EditorLevelData() {
    reset();
}

// Defined here because the header only declares Dictionary and Array, and releasing the references
// needs their full types.
EditorLevelData::~EditorLevelData() = default;

std::string EditorLevelData::fileName(int levelIndex) {
    return CommonUtiles::formatString("levelData%d%s", levelIndex, ".plist");
}

std::string EditorLevelData::writablePath(int levelIndex) {
    return CommonUtiles::formatString(
        "%slevelData%d%s", engine::FileUtils::getInstance()->getWritablePath().c_str(), levelIndex, ".plist");
}

void EditorLevelData::splitString(const std::string& text, const std::string& delimiters,
                                  std::vector<std::string>& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Skips a whole run of delimiters at once. For "1,,2" the first pass takes "1" and stops
        // at 1; this search then moves to 3, and the second pass takes "2" up to the end of the
        // text.
        pos = text.find_first_not_of(delimiters, pos);
        // Only delimiters were left, as after the "2" in "1,2,".
        if (pos == std::string::npos) break;
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end;
    }
}

bool EditorLevelData::isWellFormed(const Dictionary* root) {
    if (!root) return false;
    if (engine::Ref* map = root->objectForKey("map")) {
        auto* dict = dynamic_cast<Dictionary*>(map);
        if (!dict || !textsAt(dict, {"hp", "gold", "barrier_gold_scale", "barrier_hp_scale", "enemy_scale"}))
            return false;
    }
    return recordsAt(root->objectForKey("wave"), {"enemys", "duration", "scale", "goldscale", "wayindex"}) &&
           recordsAt(root->objectForKey("barrier"), {"id", "pos_x", "pos_y"});
}

// Returns the model to a new level's values. _waves becomes null rather than an empty list, so
// getWaves() is null until a file with waves is read. The status and the level index are left to
// read().
void EditorLevelData::reset() {
    hp = 10;
    gold = 500;
    barrierGoldScale = barrierHpScale = enemyScale = 1;
    durations.clear();
    scales.clear();
    goldScales.clear();
    ways.clear();
    enemyLists.clear();
    _sourcePath.clear();
    _root = Dictionary::create();
    _map = Dictionary::create();
    _waves = nullptr;
    _barriers = Array::create();
}

EditorLevelData::Status EditorLevelData::read(int scene, int level) {
    reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::logDebug(kTag, "文件写入路径: %s", files->getWritablePath().c_str());
    // Set before the range check, so it also changes for a refused level. Chapter map 2, battle 3
    // gives 2 * 5 + 3 = 13.
    _levelIndex = scene * kBattlesPerMap + level;
    if (!inRange(scene, level)) {
        engine::log(engine::LogLevel::Warning, kTag,
                    CommonUtiles::formatString("场景 %d 关卡 %d 超出范围, 不读不写", scene, level));
        return _status = Status::OutOfRange;
    }
    // The file's dictionary; null when it does not parse (or has no dictionary at its root).
    auto parse = [files](const std::string& path, bool* ok) {
        return engine::plist::parseDictionary(files->getStringFromFile(path), ok);
    };
    Dictionary* found = nullptr;
    bool ok = true;
    const std::string writable = writablePath(_levelIndex);
    if (files->isFileExist(writable)) {
        Dictionary* dict = parse(writable, &ok);
        // An empty dictionary is passed over, as the battle does.
        if (!ok || dict->count() > 0) {
            found = dict;
            _sourcePath = writable;
        }
    } else {
        engine::logDebug(kTag, "写入目录 文件不存在  %s ", writable.c_str());
    }
    if (!found) {
        const std::string mirror =
            CommonUtiles::formatString("levelData/levelData%d%s", _levelIndex, ".plist");
        std::string path = files->fullPathForFilename(mirror);
        if (path.empty()) path = files->fullPathForFilename("data/" + mirror);
        if (path.empty()) {
            engine::logDebug(kTag, "本地目录 文件也不存在  %s", mirror.c_str());
        } else {
            found = parse(path, &ok);
            _sourcePath = path;
        }
    }
    if (!found) return _status = Status::New;
    // Checked before _root is replaced: on rejection the defaults from reset() stay in place, and
    // fill() runs only on a root whose kinds are known.
    if (!ok || !isWellFormed(found)) {
        engine::log(engine::LogLevel::Warning, kTag,
                    "关卡文件格式错误, 用默认数值打开, 不保存: " + _sourcePath);
        return _status = Status::Malformed;
    }
    _root = found;
    fill();
    return _status = Status::Read;
}

// Copies the accepted root into the model. Parts the file lacks keep what reset() put there, so
// this must follow a reset and a passed isWellFormed().
void EditorLevelData::fill() {
    // Takes over the file's own list, so edits to its records keep keys the editor does not know
    // and reach buildRoot().
    if (auto* barriers = dynamic_cast<Array*>(_root->objectForKey("barrier"))) _barriers = barriers;
    if (auto* map = dynamic_cast<Dictionary*>(_root->objectForKey("map"))) {
        _map = map;
        hp = map->valueForKey("hp")->floatValue();
        gold = map->valueForKey("gold")->floatValue();
        // No factor, or an empty one, pays the full gold; an explicit 0 pays none.
        const std::string& barrierGold = map->valueForKey("barrier_gold_scale")->str();
        barrierGoldScale = barrierGold.empty() ? 1.0f : map->valueForKey("barrier_gold_scale")->floatValue();
        barrierHpScale = map->valueForKey("barrier_hp_scale")->floatValue();
        // A strength factor of 0 is read as 1, here and for the enemies below, unlike the gold
        // factor above, where an explicit 0 is kept.
        if (barrierHpScale == 0) barrierHpScale = 1;
        enemyScale = map->valueForKey("enemy_scale")->floatValue();
        if (enemyScale == 0) enemyScale = 1;
    }
    _waves = dynamic_cast<Array*>(_root->objectForKey("wave"));
    if (!_waves) return;
    for (engine::Ref* entry : *_waves) {
        // The unchecked cast relies on isWellFormed() having found a dictionary in each entry.
        auto* wave = static_cast<Dictionary*>(entry);
        durations.push_back(textOr(wave, "duration", "1"));
        scales.push_back(textOr(wave, "scale", "1"));
        goldScales.push_back(textOr(wave, "goldscale", "1"));
        ways.push_back(textOr(wave, "wayindex", "0"));
        // Added even when the wave has no "enemys" text, so that this vector stays in step with
        // the four above.
        enemyLists.emplace_back();
        if (auto* enemys = dynamic_cast<engine::String*>(wave->objectForKey("enemys"))) {
            splitString(enemys->str(), ",", enemyLists.back());
            engine::logDebug(kTag, "读取 兵排序数据 多少波 :%d", static_cast<int>(enemyLists.size()));
        }
    }
}

// Updates the fields and the dictionary together, because buildRoot() writes _map and not the
// fields: assigning `hp` alone would not reach the file. "%f" writes six decimals, so 500 is
// stored as "500.000000". Other keys in the map are not touched.
void EditorLevelData::setMapValues(float hpValue, float goldValue, float barrierGold, float barrierHp,
                                   float enemy) {
    hp = hpValue;
    gold = goldValue;
    barrierGoldScale = barrierGold;
    barrierHpScale = barrierHp;
    enemyScale = enemy;
    _map->setObject(text(CommonUtiles::formatString("%f", hp)), "hp");
    _map->setObject(text(CommonUtiles::formatString("%f", gold)), "gold");
    _map->setObject(text(CommonUtiles::formatString("%f", barrierGoldScale)), "barrier_gold_scale");
    _map->setObject(text(CommonUtiles::formatString("%f", barrierHpScale)), "barrier_hp_scale");
    _map->setObject(text(CommonUtiles::formatString("%f", enemyScale)), "enemy_scale");
}

void EditorLevelData::addWave() {
    // Gives "1.000000", the same form setMapValues() writes.
    const std::string one = CommonUtiles::formatString("%f", 1.0);
    durations.push_back(one);
    scales.push_back(one);
    goldScales.push_back(one);
    ways.push_back("0");
    enemyLists.emplace_back();
}

// An index outside the waves is ignored. The same position is erased from all five vectors;
// leaving one out would shift its values to the wrong waves.
void EditorLevelData::removeWave(int index) {
    if (index < 0 || index >= waveCount()) return;
    durations.erase(durations.begin() + index);
    scales.erase(scales.begin() + index);
    goldScales.erase(goldScales.begin() + index);
    ways.erase(ways.begin() + index);
    enemyLists.erase(enemyLists.begin() + index);
}

// Builds a new root with exactly four keys: the edited map and barriers, the waves rebuilt from
// the vectors, and an empty "tower" list.
Dictionary* EditorLevelData::buildRoot() const {
    Dictionary* root = Dictionary::create();
    root->setObject(_map.get(), "map");
    Array* waves = Array::create();
    // enemyLists sets the wave count and the other vectors are indexed without a check, so they
    // must be at least as long.
    for (std::size_t i = 0; i < enemyLists.size(); ++i) {
        // The first type gets no comma: "1", "1", "4" becomes "1,1,4", which splitString() takes
        // apart again on the next read.
        std::string enemys;
        for (const std::string& type : enemyLists[i])
            enemys += (enemys.empty() ? "" : ",") + type;
        Dictionary* wave = Dictionary::create();
        wave->setObject(text(enemys), "enemys");
        wave->setObject(text(durations[i]), "duration");
        wave->setObject(text(scales[i]), "scale");
        wave->setObject(text(goldScales[i]), "goldscale");
        wave->setObject(text(ways[i]), "wayindex");
        waves->addObject(wave);
    }
    root->setObject(waves, "wave");
    root->setObject(_barriers.get(), "barrier");
    root->setObject(Array::create(), "tower");
    return root;
}

// Needs a read() first: an object that was never read counts as New with index 0 and would write
// "levelData0.plist".
bool EditorLevelData::write() const {
    if (!canWrite()) {
        engine::log(engine::LogLevel::Warning, kTag,
                    "关卡文件没有正确读入, 不保存: " + writablePath(_levelIndex));
        return false;
    }
    // The target is the writable copy even when the level was read from a content copy, so the
    // content copy is left as it is and the next read finds the writable one first.
    return engine::writeDictionaryToFile(buildRoot(), writablePath(_levelIndex));
}
