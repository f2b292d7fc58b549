// Config: localised text, content-file caches, JSON reader/writer, random draws, sounds.
#include "foundation/Config.h"

#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"

// Serves content data, localised text, random item draws and sound requests through static
// functions. JSON and property-list files are located with getFilePath, parsed on first use and
// kept in ConfigJson and ConfigDic, so later lookups only walk the cached tree. JSON text goes
// through parse, which shares one error string between all callers. The item draws filter lists
// obtained from GameData, and sounds go to whatever audio hook FoundationHooks holds at that
// moment.
engine::Size Config::DesignSize;
float Config::maxinumScale = 1.0f;
namespace {
// The JSON cache is built in static storage and never destroyed, so that its documents stay
// reachable until the process ends (nothing is allocated for it while it is empty, which
// matters where the library is unloaded again).
using JsonCache = std::map<std::string, Json::Value*>;
// A plain byte array need not be aligned for a map, so alignas is required before an object is
// constructed in it.
alignas(JsonCache) unsigned char gJsonCacheStorage[sizeof(JsonCache)];
} // namespace
std::map<std::string, Json::Value*>& Config::ConfigJson = *new (gJsonCacheStorage) JsonCache();
engine::Dictionary* Config::ConfigDic = nullptr;

namespace {

// One string serves every parse, including those GameData starts, so a caller has to read it right
// after the parse it is interested in.
std::string gLastParseError;

// Functions that return a reference need a null value that outlives the call, hence the static.
const Json::Value& nullJson() {
    static const Json::Value value;
    return value;
}

// A content file's JSON; one that does not parse is logged with the file and the cause.
bool parseContentFile(const std::string& path, Json::Value& doc) {
    if (Config::parse(engine::FileUtils::getInstance()->getStringFromFile(path), doc)) return true;
    engine::log(engine::LogLevel::Warning, "config", "\"" + path + "\" is not valid JSON: " + gLastParseError);
    return false;
}

} // namespace

std::string Config::getFilePath(const std::string& name) {
    return engine::FileUtils::getInstance()->fullPathForFilename(name);
}

bool Config::parse(const char* text, Json::Value& value) {
    return parse(std::string(text ? text : ""), value);
}

bool Config::parse(const std::string& text, Json::Value& value) {
    return jsonParse(text, value, &gLastParseError);
}

std::string Config::getParseErrorMessage() {
    return gLastParseError;
}

std::string Config::toString(const Json::Value& value) {
    return jsonCompact(value);
}

std::string Config::localString(const std::string& key) {
    static const std::string kCacheName = "localString.json";
    auto it = ConfigJson.find(kCacheName);
    // Only a document that parsed is cached. After a failure the key is returned and the next call
    // tries the file again.
    if (it == ConfigJson.end()) {
        const std::string path = getFilePath("data/LocalString.json");
        auto doc = std::make_unique<Json::Value>();
        if (path.empty() || !parseContentFile(path, *doc)) return key;
        it = ConfigJson.emplace(kCacheName, doc.release()).first;
    }
    const Json::Value& member = jsonMember(*it->second, key);
    // A member that exists but cannot be read as text, such as an object, also falls back to the
    // key.
    if (member.isNull() || !jsonIsStringLike(member)) return key;
    return jsonString(member, key);
}

const Json::Value& Config::jsonForKey(const char* name, ...) {
    if (!name) return nullJson();
    auto it = ConfigJson.find(name);
    if (it == ConfigJson.end()) {
        std::string file = name;
        // Only a final ".json" counts: "items" becomes "items.json" and "items.v2" becomes
        // "items.v2.json". The cache key stays the name as passed, so "items" and "items.json"
        // hold two separate documents.
        const size_t dot = file.rfind('.');
        if (dot == std::string::npos || file.substr(dot) != ".json") file += ".json";
        auto doc = std::make_unique<Json::Value>();
        const std::string path = getFilePath(file);
        // A missing or unparsable file is still cached with whatever document results, so it is
        // tried and logged once per name, unlike in localString.
        if (!path.empty()) parseContentFile(path, *doc);
        it = ConfigJson.emplace(name, doc.release()).first;
    }
    const Json::Value* current = it->second;
    va_list args;
    va_start(args, name);
    // The argument list is read only while the current value is an object. With the keys "a", "b",
    // null and a number under "a", the number is returned and "b" is never read.
    while (current->isObject()) {
        const char* key = va_arg(args, const char*);
        if (!key) break;
        current = &jsonMember(*current, key);
    }
    va_end(args);
    return *current;
}

engine::Ref* Config::valueForKey(const char* name, ...) {
    if (!name) return nullptr;
    if (!ConfigDic) {
        ConfigDic = engine::Dictionary::create();
        // This reference keeps the cache alive between calls; resetCachesForTests gives it back.
        ConfigDic->retain();
    }
    engine::Ref* current = ConfigDic->objectForKey(name);
    if (!current) {
        std::string file = name;
        if (file.find(".plist") == std::string::npos) file += ".plist";
        const std::string path = getFilePath(file);
        if (path.empty()) return nullptr;
        bool ok = false;
        engine::Dictionary* root =
            engine::plist::parseDictionary(engine::FileUtils::getInstance()->getStringFromFile(path), &ok, path);
        // Nothing is stored on failure, so a later call looks for the file again.
        if (!ok || !root) return nullptr;
        ConfigDic->setObject(root, name);
        current = root;
    }
    va_list args;
    va_start(args, name);
    for (;;) {
        const char* key = va_arg(args, const char*);
        if (!key) break;
        auto* dic = dynamic_cast<engine::Dictionary*>(current);
        // A key is left but there is nothing to look it up in, so the result is null. jsonForKey
        // differs here: it returns the value it had reached.
        if (!dic) {
            current = nullptr;
            break;
        }
        current = dic->objectForKey(key);
        if (!current) break;
    }
    va_end(args);
    return current;
}

float Config::genRandom0_1() {
    // The division is done in double; the cast to float then rounds, so several of the highest
    // draws give exactly 1.0f.
    return static_cast<float>(static_cast<double>(CommonUtiles::myRand()) / 4294967295.0);
}

int Config::getRandomProType(int grade) {
    // Grade 4 returns before drawing and so does not advance the random sequence.
    if (grade == 4) return 0;
    const float r = genRandom0_1();
    // The limits are cumulative: a draw of 0.65 fails the first two tests and passes r < 0.8,
    // giving 2. The last 0.2 of the range, including 1.0, falls through to 1.
    if (r < 0.3f) return 0;
    if (r < 0.6f) return 3;
    if (r < 0.8f) return 2;
    return 1;
}

namespace {

engine::Array* kindsOf(int grade, int type) {
    engine::Array* list = GameData::shareData()->getGradePros(grade);
    // Type -1 means no filter. Otherwise the number is compared as text, because the table's
    // values are strings.
    if (type != -1)
        list = CommonUtiles::arrayWithKeyValue(list, "type", CommonUtiles::formatString("%d", type));
    return list;
}

int tagOf(engine::Ref* entry) {
    auto* dic = dynamic_cast<engine::Dictionary*>(entry);
    return dic ? dic->valueForKey("tag")->intValue() : -1;
}

} // namespace

int Config::getRandomProInAll(int grade, int type) {
    engine::Array* list = kindsOf(grade, type);
    if (!list || list->count() == 0) return -1;
    return tagOf(list->getRandomObject());
}

int Config::getRandomPro(int grade, int type) {
    engine::Array* list = kindsOf(grade, type);
    // Unwanted kinds are removed before the draw instead of redrawing after a bad pick, so one
    // draw is enough and an empty selection is noticed. Entries that are not dictionaries have tag
    // -1 and drop out too.
    auto* allowed = engine::Array::create();
    if (list) {
        for (engine::Ref* entry : *list) {
            const int tag = tagOf(entry);
            if (tag != 24 && tag != 25 && tag != -1) allowed->addObject(entry);
        }
    }
    if (allowed->count() == 0) return -1;
    return tagOf(allowed->getRandomObject());
}

void Config::playBtnSound() {
    if (auto* a = FoundationHooks::audio()) a->playBtnSound();
}

void Config::playDisableBtnSound() {
    if (auto* a = FoundationHooks::audio()) a->playDisableBtnSound();
}

void Config::playEquipSound(int type) {
    static const char* kNames[] = {"equip-weapon", "equip-misc", "equip-armor", "equip-horse"};
    // The range check must come before kNames is indexed.
    if (type < 0 || type > 3) return;
    if (auto* a = FoundationHooks::audio()) a->playEffect(kNames[type], false, 1.0f, 0.0f, 1.0f);
}

namespace {
// Tracks are numbered from 1 while the public functions count from 0, so playBackgroundMusic0
// starts track 1.
void playTrack(int track) {
    if (auto* a = FoundationHooks::audio()) a->playBackgroundMusic(track, true);
}
} // namespace

void Config::playBackgroundMusic0() {
    playTrack(1);
}
void Config::playBackgroundMusic1() {
    playTrack(2);
}
void Config::playBackgroundMusic2() {
    playTrack(3);
}
void Config::playBackgroundMusic3() {
    playTrack(4);
}
void Config::playBackgroundMusic4() {
    playTrack(5);
}

float Config::resultFromFormula(const std::string&, int, float, int) {
    return 0.0f;
}
float Config::resultFromFormula(const std::string&, int, const std::string&, float, int) {
    return 0.0f;
}

// References from jsonForKey and cached objects from valueForKey must not be used after this.
// Clearing ConfigDic to null makes the next valueForKey build a new dictionary.
void Config::resetCachesForTests() {
    for (auto& kv : ConfigJson)
        delete kv.second;
    ConfigJson.clear();
    if (ConfigDic) {
        ConfigDic->release();
        ConfigDic = nullptr;
    }
}
