// Reference-counted dictionary of Ref values, keyed by strings or by integers (one kind per
// dictionary, fixed by the first key set). Iteration follows insertion order; replacing the
// value of an existing key keeps its position. Values are retained while held.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Array;
class String;

// One entry, as seen when iterating a Dictionary.
class DictElement {
  public:
    DictElement(std::string key, intptr_t intKey, Ref* object)
        : _strKey(std::move(key)), _intKey(intKey), _object(object) {}
    const std::string& getStrKey() const { return _strKey; }
    intptr_t getIntKey() const { return _intKey; }
    Ref* getObject() const { return _object; }

  private:
    friend class Dictionary;
    std::string _strKey;
    intptr_t _intKey = 0;
    Ref* _object = nullptr;
};

class Dictionary : public Ref {
  public:
    enum class KeyKind { None, String, Int };
    using iterator = std::list<DictElement>::const_iterator;

    Dictionary() = default;
    ~Dictionary() override;

    static Dictionary* create();
    // Shallow copy: same keys, same (shared, retained) values, same order.
    static Dictionary* createWithDictionary(Dictionary* other);
    // Reads a property-list file (dictionary root); every scalar becomes a String holding the
    // element's literal text. Missing or malformed -> empty dictionary.
    static Dictionary* createWithContentsOfFile(const std::string& fileName);

    bool init() { return true; }

    // Sets or replaces. Null objects are rejected with a log; a key of the other kind than the
    // dictionary already uses is rejected with a log.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);

    // Null when missing.
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    // The String at key; an empty String when missing or not a String, never null.
    const String* valueForKey(const std::string& key) const;
    const String* valueForKey(intptr_t key) const;

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    // Also forgets the key kind, so the emptied dictionary may take either kind again.
    void removeAllObjects();

    unsigned int count() const { return static_cast<unsigned int>(_elements.size()); }
    KeyKind keyKind() const { return _kind; }

    // All keys as Strings, in order (integer keys as their decimal text); autoreleased.
    Array* allKeys() const;
    std::vector<std::string> allKeyStrings() const;
    std::vector<intptr_t> allIntKeys() const;

    // Deep copy: Strings, Arrays and Dictionaries are copied, other values shared.
    Dictionary* deepCopy() const;

    // Writes this dictionary as a property list to an absolute path; true on success.
    bool writeToFile(const std::string& fullPath) const;

    iterator begin() const { return _elements.begin(); }
    iterator end() const { return _elements.end(); }

  private:
    bool acceptKind(KeyKind kind);
    std::list<DictElement> _elements;
    std::unordered_map<std::string, std::list<DictElement>::iterator> _byString;
    std::unordered_map<intptr_t, std::list<DictElement>::iterator> _byInt;
    KeyKind _kind = KeyKind::None;
};

} // namespace engine
