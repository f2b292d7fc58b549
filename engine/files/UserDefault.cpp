// UserDefault: the persistent key-value store, written through on every set.
//
// File form (UTF-8 XML):  <store><entry key="any text">value text</entry>...</store>
// Keys are attributes so that any text (spaces included) can be a key. A carriage return in a
// value is written as the character reference "&#13;": XML readers turn a raw one into "\n".
#include "files/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <pugixml.hpp>

#include "base/Log.h"
#include "base/StringForms.h"
#include "files/FileUtils.h"

namespace engine {

// Keeps text values by key in a map and mirrors the whole map to an XML file. The first
// getInstance builds the one instance and loads the file. Setters turn their value into text and
// go through put, which updates the map and calls persist to rewrite the file. Typed getters parse
// the stored text again on each call, so a value may be written as one type and read as another if
// its text fits. In memory mode load and persist return early, and only the map is used.
const char* UserDefault::kFileName = "UserDefault.xml";

namespace {

const char* kTag = "UserDefault";
UserDefault* g_instance = nullptr;
// Copied into each instance when it is constructed, so a change does not affect an instance that
// already exists.
bool g_inMemory = false;

bool parseWhole(const std::string& s, long long& out) {
    // strtoll on "" converts nothing and leaves end at the terminator, so the check below would
    // accept it as 0.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be used: "12" passes, while "12abc" and "1.5" leave end on a leftover
    // character and fail. errno catches values beyond long long, which strtoll would otherwise
    // clamp.
    return errno == 0 && end && *end == '\0';
}

bool parseWhole(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        g_instance = new UserDefault();
        g_instance->load();
    }
    return g_instance;
}

// Pointers obtained from getInstance earlier are invalid after this.
void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void UserDefault::setInMemoryForTests(bool inMemory) {
    g_inMemory = inMemory;
    // The old instance was built for the former mode; dropping it makes the next getInstance
    // construct one with the new flag.
    destroyInstance();
}

UserDefault::UserDefault() : _inMemory(g_inMemory) {}

void UserDefault::load() {
    if (_inMemory) return;
    auto* fu = FileUtils::getInstance();
    _path = fu->getWritablePath() + kFileName;
    // No file yet is the normal first run: the map stays empty and _path is already set for the
    // first write.
    if (!fu->isFileExist(_path)) return;
    std::string text = fu->getStringFromFile(_path);
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of white space; without it a stored value of "  " would
    // load as an empty string.
    auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node root = doc.child("store");
    // Well-formed XML whose root is not <store> is treated just like text that fails to parse.
    if (!res || !root) {
        // Keep the damaged file for inspection and start afresh rather than fail.
        std::string aside = _path + ".corrupt";
        log(LogLevel::Error, kTag, "store file is corrupt; moved to \"" + aside + "\", starting empty");
        // An earlier aside file is removed first, so only the latest damaged one is kept. If the
        // rename still fails, the store file is deleted so that the next load does not meet it
        // again.
        fu->removeFile(aside);
        if (!fu->renameFile(_path, aside)) fu->removeFile(_path);
        return;
    }
    for (pugi::xml_node e = root.child("entry"); e; e = e.next_sibling("entry")) {
        pugi::xml_attribute k = e.attribute("key");
        if (!k) continue;
        // When a key occurs twice in the file, the later entry wins. An entry without text loads
        // as an empty string, and the key still exists.
        _values[k.value()] = e.text().get();
    }
}

// Writes the entire map each time, not just the changed entry, so the cost of a set grows with the
// size of the store.
bool UserDefault::persist() {
    if (_inMemory) return true;
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("store");
    for (const auto& kv : _values) {
        auto e = root.append_child("entry");
        e.append_attribute("key") = kv.first.c_str();
        e.text().set(kv.second.c_str());
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // The writer leaves carriage returns in text raw; only values hold them (keys, being
    // attributes, are written with references already).
    std::string text;
    // This runs on the finished text, because a reference placed in the value beforehand would
    // have its "&" escaped by the writer and come back as the literal characters "&#13;".
    for (char c : out.str()) {
        if (c == '\r')
            text += "&#13;";
        else
            text += c;
    }
    auto* fu = FileUtils::getInstance();
    // The folder may have been removed since the store was opened.
    auto slash = _path.find_last_of('/');
    // For "/data/app/UserDefault.xml" this creates "/data/app".
    if (slash != std::string::npos) fu->createDirectory(_path.substr(0, slash));
    return fu->writeStringToFile(text, _path);
}

bool UserDefault::put(const char* key, std::string text) {
    if (!key) {
        log(LogLevel::Warning, kTag, "set with a null key ignored");
        return false;
    }
    auto it = _values.find(key);
    // Skipping equal text saves a full rewrite. _lastWriteOk must also hold: after a failed write
    // the map is ahead of the file, so setting the same value again has to retry.
    if (it != _values.end() && it->second == text && _lastWriteOk) return true; // already on disk
    _values[key] = std::move(text);
    // The map keeps the new value even when this fails, and the next successful persist writes it
    // too, since it covers all entries.
    _lastWriteOk = persist();
    if (!_lastWriteOk) log(LogLevel::Error, kTag, std::string("could not save key \"") + key + "\"");
    return _lastWriteOk;
}

bool UserDefault::hasKey(const char* key) const {
    return key && _values.count(key) != 0;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    if (!key) return defaultValue;
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Accepts "1" and "0" besides the words, so a value stored by setIntegerForKey can be read as
    // a bool. Other text, such as "2" or "TRUE", gives the default.
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    if (!key) return defaultValue;
    auto it = _values.find(key);
    long long v = 0;
    // Parsing into long long first lets the range be checked before narrowing: "3000000000" gives
    // the default instead of a wrapped int. The end() test must come first, as the others
    // dereference the iterator.
    if (it == _values.end() || !parseWhole(it->second, v) || v < INT_MIN || v > INT_MAX) return defaultValue;
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    if (!key) return defaultValue;
    auto it = _values.find(key);
    double v = 0;
    if (it == _values.end() || !parseWhole(it->second, v)) return defaultValue;
    return static_cast<float>(v);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    if (!key) return defaultValue;
    auto it = _values.find(key);
    double v = 0;
    if (it == _values.end() || !parseWhole(it->second, v)) return defaultValue;
    return v;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    if (!key) return defaultValue;
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    put(key, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    put(key, std::to_string(value));
}
void UserDefault::setFloatForKey(const char* key, float value) {
    put(key, shortestNumberText(value));
}
void UserDefault::setDoubleForKey(const char* key, double value) {
    put(key, shortestNumberText(value));
}
bool UserDefault::setStringForKey(const char* key, const std::string& value) {
    // persist hands values over as C strings, which end at the first NUL, so "ab\0cd" would reach
    // the file as "ab".
    if (value.find('\0') != std::string::npos) {
        log(LogLevel::Error, kTag,
            std::string("value of key \"") + (key ? key : "") + "\" holds a NUL character, not stored");
        return false;
    }
    return put(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (_values.erase(key) == 0) return;
    _lastWriteOk = persist();
}

// The path is copied before destroyInstance frees its owner. Without an instance it is built the
// same way load does, which avoids loading a file only to delete it. In memory mode it stays empty
// and no file is touched.
void UserDefault::deleteStoreFile() {
    std::string path;
    if (g_instance) {
        path = g_instance->_path;
    } else if (!g_inMemory) {
        path = FileUtils::getInstance()->getWritablePath() + kFileName;
    }
    if (!path.empty()) FileUtils::getInstance()->removeFile(path);
    destroyInstance();
}

} // namespace engine
