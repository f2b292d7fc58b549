// Reference-counted ordered array of Ref objects. Members are retained while held; null is
// never stored, and out-of-range reads give null instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Array : public Ref {
  public:
    using iterator = std::vector<Ref*>::iterator;
    using const_iterator = std::vector<Ref*>::const_iterator;

    Array();
    ~Array() override;

    // Autoreleased factories.
    static Array* create();
    // The capacity is only a hint.
    static Array* createWithCapacity(ssize_t capacity);
    // A new array holding (and retaining) the members of `other` (null gives an empty array).
    static Array* createWithArray(Array* other);
    // Reads a property-list file (array root); scalars become Strings. Missing -> empty array.
    static Array* createWithContentsOfFile(const std::string& fileName);

    bool init() { return true; }
    bool initWithCapacity(ssize_t capacity);

    // Appends; null is rejected with a log and leaves the array unchanged.
    void addObject(Ref* object);
    void addObjectsFromArray(Array* other);
    // Inserts before index (index == count appends); out of range or null is rejected with a log.
    void insertObject(Ref* object, ssize_t index);
    void removeObjectAtIndex(ssize_t index);
    // Removes the first occurrence of object.
    void removeObject(Ref* object);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(ssize_t index1, ssize_t index2);
    void replaceObjectAtIndex(ssize_t index, Ref* object);

    bool containsObject(const Ref* object) const;
    // -1 when absent.
    ssize_t getIndexOfObject(const Ref* object) const;
    ssize_t count() const { return static_cast<ssize_t>(_data.size()); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    // Null when the index is out of range.
    Ref* getObjectAtIndex(ssize_t index) const;
    Ref* objectAtIndex(ssize_t index) const { return getObjectAtIndex(index); }
    Ref* getLastObject() const;
    // A uniformly drawn member through the engine random source; null when empty.
    Ref* getRandomObject() const;

    // A stamp that changes with every change of the members and their order, unique across
    // arrays (a new array never shows the stamp of an earlier one): a cache of a list compares
    // it to know whether the list is still the one it was built from.
    uint64_t getStamp() const { return _stamp; }

    // Deep copy: Strings, Arrays and Dictionaries are copied, other members shared.
    Array* deepCopy() const;

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

  private:
    void touch();
    std::vector<Ref*> _data;
    uint64_t _stamp = 0;
};

// A deep copy of a String, Array or Dictionary (autoreleased); any other object is returned
// as it is (shared).
Ref* deepCopyObject(Ref* object);

} // namespace engine
