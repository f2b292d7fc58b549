// Dictionary: insertion-ordered entries with hashed lookup by string or integer key.
#include "base/Dictionary.h"

#include <string>

#include "base/Array.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/Plist.h"

namespace engine {

namespace {
// Holds the entries in a linked list that gives their order, and finds them through hash maps of
// list iterators, one map for string keys and one for integer keys. List iterators stay valid
// while other entries come and go, so the maps need no repair after an insert or erase. Setting a
// value first passes acceptKind, which fixes the key kind and with it the map in use. Each stored
// value carries one retain, given back when it is replaced, removed or cleared.
const char* kTag = "Dictionary";
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary* Dictionary::createWithDictionary(Dictionary* other) {
    auto* d = create();
    if (!other) return d;
    for (const auto& e : *other) {
        // The source's kind picks the overload, so integer keys stay integers instead of turning
        // into their decimal text.
        if (other->_kind == KeyKind::Int)
            d->setObject(e.getObject(), e.getIntKey());
        else
            d->setObject(e.getObject(), e.getStrKey());
    }
    return d;
}

Dictionary* Dictionary::createWithContentsOfFile(const std::string& fileName) {
    return dictionaryFromFile(fileName);
}

// The first key settles the kind until removeAllObjects; removing entries one by one down to none
// does not reset it.
bool Dictionary::acceptKind(KeyKind kind) {
    if (_kind == KeyKind::None) _kind = kind;
    if (_kind != kind) {
        log(LogLevel::Error, kTag,
            kind == KeyKind::Int ? "integer key used on a string-keyed dictionary"
                                 : "string key used on an integer-keyed dictionary");
        return false;
    }
    return true;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        log(LogLevel::Warning, kTag, "setObject: null object for key \"" + key + "\" ignored");
        return;
    }
    if (!acceptKind(KeyKind::String)) return;
    // Retain before the old value is released, so that setting the object already stored under
    // this key cannot destroy it.
    object->retain();
    auto it = _byString.find(key);
    if (it != _byString.end()) {
        Ref* old = it->second->_object;
        it->second->_object = object;
        old->release();
        return;
    }
    _elements.emplace_back(key, 0, object);
    _byString.emplace(key, std::prev(_elements.end()));
}

void Dictionary::setObject(Ref* object, intptr_t key) {
    if (!object) {
        log(LogLevel::Warning, kTag, "setObject: null object for key " + std::to_string(key) + " ignored");
        return;
    }
    if (!acceptKind(KeyKind::Int)) return;
    object->retain();
    auto it = _byInt.find(key);
    if (it != _byInt.end()) {
        Ref* old = it->second->_object;
        it->second->_object = object;
        old->release();
        return;
    }
    // The decimal text is stored beside the number, so key 42 also reads as "42" in allKeys and
    // allKeyStrings.
    _elements.emplace_back(std::to_string(key), key, object);
    _byInt.emplace(key, std::prev(_elements.end()));
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    if (_kind != KeyKind::String) return nullptr;
    auto it = _byString.find(key);
    return it == _byString.end() ? nullptr : it->second->_object;
}

Ref* Dictionary::objectForKey(intptr_t key) const {
    if (_kind != KeyKind::Int) return nullptr;
    auto it = _byInt.find(key);
    return it == _byInt.end() ? nullptr : it->second->_object;
}

const String* Dictionary::valueForKey(const std::string& key) const {
    // The cast gives null both for a missing key and for a value of another type, so both end in
    // the empty String.
    if (auto* s = dynamic_cast<String*>(objectForKey(key))) return s;
    return String::create("");
}

const String* Dictionary::valueForKey(intptr_t key) const {
    if (auto* s = dynamic_cast<String*>(objectForKey(key))) return s;
    return String::create("");
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = _byString.find(key);
    if (it == _byString.end()) return;
    Ref* old = it->second->_object;
    // Erase the list entry while the map still holds its iterator, then the map entry; the release
    // comes last, when both agree again.
    _elements.erase(it->second);
    _byString.erase(it);
    old->release();
}

void Dictionary::removeObjectForKey(intptr_t key) {
    auto it = _byInt.find(key);
    if (it == _byInt.end()) return;
    Ref* old = it->second->_object;
    _elements.erase(it->second);
    _byInt.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    // Detach first: a value's destructor may look at this dictionary.
    std::list<DictElement> old;
    old.swap(_elements);
    _byString.clear();
    _byInt.clear();
    _kind = KeyKind::None;
    for (auto& e : old)
        e._object->release();
}

Array* Dictionary::allKeys() const {
    auto* keys = Array::createWithCapacity(count());
    for (const auto& e : _elements)
        keys->addObject(String::create(e._strKey));
    return keys;
}

std::vector<std::string> Dictionary::allKeyStrings() const {
    std::vector<std::string> out;
    out.reserve(_elements.size());
    for (const auto& e : _elements)
        out.push_back(e._strKey);
    return out;
}

std::vector<intptr_t> Dictionary::allIntKeys() const {
    std::vector<intptr_t> out;
    // Entries with string keys carry a placeholder 0 in _intKey, so they are not reported as
    // integers.
    if (_kind != KeyKind::Int) return out;
    out.reserve(_elements.size());
    for (const auto& e : _elements)
        out.push_back(e._intKey);
    return out;
}

Dictionary* Dictionary::deepCopy() const {
    auto* d = create();
    for (const auto& e : _elements) {
        Ref* copy = deepCopyObject(e._object);
        if (_kind == KeyKind::Int)
            d->setObject(copy, e._intKey);
        else
            d->setObject(copy, e._strKey);
    }
    return d;
}

bool Dictionary::writeToFile(const std::string& fullPath) const {
    return writeDictionaryToFile(this, fullPath);
}

} // namespace engine
