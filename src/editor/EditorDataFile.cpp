// EditorDataFile: loading, checking and saving the second editor's file.
#include "editor/EditorDataFile.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"

namespace {

// Stands between one level's property list on disk and the editor screens. load() checks range,
// existence, syntax and shape in that order and records the outcome in _state, from which
// problem(), canSave() and save() decide. After any load that does not end in Loaded the root is
// an empty dictionary, so lookups through textAt() and texts() simply yield fallbacks. load() has
// to run before root() is used, because the root is null until then.
const char* const kTag = "editor";

using engine::Array;
using engine::Dictionary;

// Null is refused as well, since the cast yields null for it; an empty list passes.
bool isTexts(const engine::Ref* value) {
    auto* list = dynamic_cast<const Array*>(value);
    if (!list) return false;
    for (const engine::Ref* entry : *list)
        if (!dynamic_cast<const engine::String*>(entry)) return false;
    return true;
}

// Checks one level deeper than isTexts: the outer list may be empty, but each entry must itself be
// a list of texts.
bool isListOfTexts(const engine::Ref* value) {
    auto* list = dynamic_cast<const Array*>(value);
    if (!list) return false;
    for (const engine::Ref* entry : *list)
        if (!isTexts(entry)) return false;
    return true;
}

// Absent, or of the kind `check` accepts.
template <class Check> bool optional(const Dictionary* dict, const std::string& key, Check check) {
    const engine::Ref* value = dict->objectForKey(key);
    return !value || check(value);
}

} // namespace

// Scene 2, level 3 gives 2 * 5 + 3 = 13, so "Test2levelData13.plist". Levels of 5 and up would run
// into the next scene's numbers, which is why load() checks the range.
std::string EditorDataFile::fileName(int scene, int level) {
    return CommonUtiles::formatString("Test2levelData%d%s", scene * kLevelsPerScene + level, ".plist");
}

std::string EditorDataFile::path(int scene, int level) {
    return CommonUtiles::formatString("%sTest2levelData%d%s",
                                      engine::FileUtils::getInstance()->getWritablePath().c_str(),
                                      scene * kLevelsPerScene + level, ".plist");
}

bool EditorDataFile::isWellFormed(const Dictionary* root) {
    if (!root) return false;
    for (const char* key : {"DataSpeed", "DataValue", "DataMoney", "homeValueMoney"})
        if (!optional(root, key, isTexts)) return false;
    if (const engine::Ref* value = root->objectForKey("wavedata")) {
        auto* waves = dynamic_cast<const Dictionary*>(value);
        if (!waves) return false;
        for (const engine::DictElement& element : *waves) {
            const std::string& key = element.getStrKey();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: "scene0level1" matches, "myscene" does not. Keys that are neither such
            // lists nor one of the four named below are accepted unchecked.
            const bool lists = key.rfind("scene", 0) == 0;
            if (lists && !isListOfTexts(element.getObject())) return false;
            if (!lists && (key == "timelag" || key == "timeRaio" || key == "moneylag" || key == "wayindex") &&
                !isTexts(element.getObject()))
                return false;
        }
    }
    if (const engine::Ref* value = root->objectForKey("DataPreset")) {
        auto* preset = dynamic_cast<const Dictionary*>(value);
        if (!preset || !optional(preset, "DataPresetTown", isListOfTexts) ||
            !optional(preset, "DataPresetBarrier", isListOfTexts))
            return false;
    }
    return true;
}

EditorDataFile::State EditorDataFile::load(int scene, int level) {
    _scene = scene;
    _level = level;
    _path = path(scene, level);
    // Set before the first early return, so root() is not null whatever the outcome.
    _root = Dictionary::create();
    if (!inRange(scene, level)) {
        engine::log(engine::LogLevel::Warning, kTag,
                    CommonUtiles::formatString("场景 %d 关卡 %d 超出范围, 不读不写", scene + 1, level + 1));
        return _state = State::OutOfRange;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A missing file is no error: canSave() accepts this state, so the first save can create the
    // file.
    if (!files->isFileExist(_path)) return _state = State::Missing;
    bool ok = false;
    Dictionary* dict = engine::plist::parseDictionary(files->getStringFromFile(_path), &ok);
    if (!ok || !isWellFormed(dict)) {
        engine::log(engine::LogLevel::Warning, kTag, "编辑文件格式错误, 用默认数值打开, 不保存: " + _path);
        return _state = State::Malformed;
    }
    // Reached only after both checks, so a root with unexpected kinds is never handed to a screen.
    _root = dict;
    return _state = State::Loaded;
}

std::string EditorDataFile::problem() const {
    // The other two states give "", which includes Missing: a new level needs no message.
    if (_state == State::Malformed)
        return "文件格式错误, 用默认数值打开, 不保存: " + fileName(_scene, _level);
    if (_state == State::OutOfRange)
        return CommonUtiles::formatString("场景 %d 关卡 %d 超出范围, 不读不写", _scene + 1, _level + 1);
    return "";
}

bool EditorDataFile::save() const {
    // After a refused load the root is empty, and writing it would replace the user's file with
    // little more than defaults.
    if (!canSave()) {
        engine::log(engine::LogLevel::Warning, kTag, "编辑文件没有正确读入, 不保存: " + _path);
        return false;
    }
    return engine::writeDictionaryToFile(_root.get(), _path);
}

std::string EditorDataFile::textAt(const engine::Ref* list, int index, const std::string& fallback) {
    auto* array = dynamic_cast<const Array*>(list);
    // A negative index and an entry that is not a text also give the fallback. A text that is
    // present but empty is returned as it is.
    if (!array || index < 0 || index >= array->count()) return fallback;
    auto* text = dynamic_cast<const engine::String*>(array->getObjectAtIndex(index));
    return text ? text->str() : fallback;
}

// Entries that are not texts are skipped, so the result can be shorter than the list and its
// positions may differ from the list's.
std::vector<std::string> EditorDataFile::texts(const engine::Ref* list) {
    std::vector<std::string> out;
    if (auto* array = dynamic_cast<const Array*>(list))
        for (const engine::Ref* entry : *array)
            if (auto* text = dynamic_cast<const engine::String*>(entry)) out.push_back(text->str());
    return out;
}

// The reverse of texts(): one string object per text, in the same order.
Array* EditorDataFile::textList(const std::vector<std::string>& texts) {
    Array* list = Array::create();
    for (const std::string& text : texts)
        list->addObject(engine::String::create(text));
    return list;
}
