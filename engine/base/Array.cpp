// Array: retained members in order, null-safe and range-safe access.
#include "base/Array.h"

#include <algorithm>
#include <string>

#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/String.h"
#include "files/Plist.h"

namespace engine {

namespace {
// Keeps an ordered list of object pointers in which each slot owns one retain, so an object added
// twice is retained twice. Changes retain what comes in, update the list, take a new stamp through
// touch(), and only then release what went out, because a release may run code that looks at this
// array again. Stamps come from one counter shared by all arrays. Bad arguments to changing calls
// are logged and leave the array as it was, while reads quietly give null or -1.
const char* kTag = "Array";
// Source of the arrays' stamps; engine thread only, like the arrays themselves.
uint64_t gNextStamp = 0;
} // namespace

Array::Array() {
    // Taking a stamp at construction means two empty arrays already differ, and since the counter
    // is raised before use, the first stamp is 1.
    touch();
}

void Array::touch() {
    _stamp = ++gNextStamp;
}

Array::~Array() {
    removeAllObjects();
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(ssize_t capacity) {
    auto* a = create();
    a->initWithCapacity(capacity);
    return a;
}

Array* Array::createWithArray(Array* other) {
    auto* a = create();
    // Only the pointers are taken over, so both arrays share their members; deepCopy is the way to
    // separate ones.
    a->addObjectsFromArray(other);
    return a;
}

Array* Array::createWithContentsOfFile(const std::string& fileName) {
    return arrayFromFile(fileName);
}

bool Array::initWithCapacity(ssize_t capacity) {
    // Only a hint; a silly value is not worth an allocation failure.
    if (capacity > 0 && capacity < (1 << 20)) _data.reserve(static_cast<size_t>(capacity));
    return true;
}

void Array::addObject(Ref* object) {
    if (!object) {
        log(LogLevel::Warning, kTag, "addObject: null object ignored");
        return;
    }
    object->retain();
    _data.push_back(object);
    touch();
}

void Array::addObjectsFromArray(Array* other) {
    if (!other || other == this) {
        if (other == this) {
            // Appending to the vector while iterating over it could reallocate it and invalidate
            // the loop, so a snapshot is walked instead: [a, b] becomes [a, b, a, b].
            std::vector<Ref*> copy = _data;
            for (Ref* r : copy)
                addObject(r);
        }
        return;
    }
    for (Ref* r : other->_data)
        addObject(r);
}

void Array::insertObject(Ref* object, ssize_t index) {
    if (!object) {
        log(LogLevel::Warning, kTag, "insertObject: null object ignored");
        return;
    }
    if (index < 0 || index > count()) {
        log(LogLevel::Warning, kTag, "insertObject: index " + std::to_string(index) + " out of range");
        return;
    }
    object->retain();
    _data.insert(_data.begin() + index, object);
    touch();
}

void Array::removeObjectAtIndex(ssize_t index) {
    if (index < 0 || index >= count()) {
        log(LogLevel::Warning, kTag, "removeObjectAtIndex: index " + std::to_string(index) + " out of range");
        return;
    }
    Ref* r = _data[static_cast<size_t>(index)];
    _data.erase(_data.begin() + index);
    touch();
    r->release(); // after the erase: the release may run code that reads this array
}

void Array::removeObject(Ref* object) {
    ssize_t i = getIndexOfObject(object);
    // An absent or null object gives -1 and is skipped without the out-of-range warning.
    if (i >= 0) removeObjectAtIndex(i);
}

void Array::removeLastObject() {
    if (!_data.empty()) removeObjectAtIndex(count() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The list is emptied before any release, so code run by a release sees an empty array and
    // cannot reach members that are going away.
    old.swap(_data);
    if (!old.empty()) touch();
    for (Ref* r : old)
        r->release();
}

void Array::exchangeObjectAtIndex(ssize_t index1, ssize_t index2) {
    if (index1 < 0 || index2 < 0 || index1 >= count() || index2 >= count()) {
        log(LogLevel::Warning, kTag, "exchangeObjectAtIndex: index out of range");
        return;
    }
    // Both pointers stay in the array, so no retain or release is needed. Equal indexes change
    // nothing but still give a new stamp.
    std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
    touch();
}

void Array::replaceObjectAtIndex(ssize_t index, Ref* object) {
    if (!object || index < 0 || index >= count()) {
        log(LogLevel::Warning, kTag, "replaceObjectAtIndex: null object or index out of range");
        return;
    }
    // The new object is retained before the old one is released. If both are the same object and
    // this array holds its last reference, the opposite order would destroy it.
    object->retain();
    Ref* old = _data[static_cast<size_t>(index)];
    _data[static_cast<size_t>(index)] = object;
    touch();
    old->release();
}

bool Array::containsObject(const Ref* object) const {
    return getIndexOfObject(object) >= 0;
}

ssize_t Array::getIndexOfObject(const Ref* object) const {
    if (!object) return -1;
    // Compares addresses, not contents: a different String with the same text is not found. The
    // search is linear and stops at the first match.
    auto it = std::find(_data.begin(), _data.end(), object);
    return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
}

Ref* Array::getObjectAtIndex(ssize_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    // The pointer is returned without a retain, so a caller that needs it beyond its stay in the
    // array must retain it.
    return _data[static_cast<size_t>(index)];
}

Ref* Array::getLastObject() const {
    return _data.empty() ? nullptr : _data.back();
}

Ref* Array::getRandomObject() const {
    if (_data.empty()) return nullptr;
    // Scale a [0,1] draw to an index; the single value 1.0 maps to the last member.
    double r = RandomSource::getInstance()->nextFloat01();
    // With 4 members a draw of 0.6 gives 2.4 and so index 2, while 1.0 gives 4 and is pulled back
    // to 3.
    auto idx = static_cast<size_t>(r * static_cast<double>(_data.size()));
    if (idx >= _data.size()) idx = _data.size() - 1;
    return _data[idx];
}

Array* Array::deepCopy() const {
    auto* a = create();
    a->initWithCapacity(count());
    for (Ref* r : _data)
        a->addObject(deepCopyObject(r));
    return a;
}

Ref* deepCopyObject(Ref* r) {
    // A null argument fails all three casts and comes back as null.
    if (auto* s = dynamic_cast<String*>(r)) return s->clone();
    if (auto* a = dynamic_cast<Array*>(r)) return a->deepCopy();
    if (auto* d = dynamic_cast<Dictionary*>(r)) return d->deepCopy();
    return r;
}

} // namespace engine
