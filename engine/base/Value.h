// Value: a variant for property-list data (none, bool, int, unsigned, float, double, string,
// vector, string-keyed map, int-keyed map), with lenient conversions between scalar kinds.
// The maps iterate in insertion order (the order of the file they were read from).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Value;
template <class K> class OrderedValueMap;

using ValueVector = std::vector<Value>;
using ValueMap = OrderedValueMap<std::string>;
using ValueMapIntKey = OrderedValueMap<int>;

class Value {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, UNSIGNED, FLOAT, DOUBLE, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    Value(bool v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(const char* v); // null gives an empty string
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Scalar conversions: numbers convert between kinds (float -> int truncates), strings go
    // through atoi/atof, bools are 1/0; containers and none give 0 / false / "".
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // Strings: false for "", "0", "false"; numbers: non-zero.
    bool asBool() const;
    // Numbers in their shortest exact text ("3", "3.5"), or the literal text they were read
    // with (see keepLiteralText); bools "true"/"false".
    std::string asString() const;

    // For a number read from a file: asString gives `text`, the file's own spelling ("3.50",
    // "007"), so converting to text agrees with the legacy containers' reading of the same
    // file. The number itself is unchanged; no effect on other kinds.
    Value& keepLiteralText(std::string text);

    // Container access. The const forms give an empty container when the kind differs. The
    // mutable forms turn a none value into an empty container of that kind; on any other
    // kind they log and give a scratch container whose changes are dropped.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    // Same kind and same content.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void clear();

  private:
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    Type _type = Type::NONE;
    union {
        bool b;
        int i;
        unsigned int u;
        float f;
        double d;
    } _scalar{};
    std::string _str;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
    std::unique_ptr<ValueMapIntKey> _intMap;
};

// An associative container that keeps insertion order. Lookups are hashed; erase is linear.
// Iterators (over std::pair<K, Value>) are invalidated by insertion and erasure, as with
// std::vector. Do not change kv.first through an iterator.
template <class K> class OrderedValueMap {
  public:
    using key_type = K;
    using mapped_type = Value;
    using value_type = std::pair<K, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    OrderedValueMap() = default;
    OrderedValueMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init)
            insert(kv);
    }

    // Inserts a none value at the end when the key is missing.
    Value& operator[](const K& key) {
        auto it = _index.find(key);
        if (it != _index.end()) return _items[it->second].second;
        _index.emplace(key, _items.size());
        _items.emplace_back(key, Value());
        return _items.back().second;
    }

    // The value at key; a missing key gives a none value (a scratch one for the mutable form,
    // whose changes are dropped) rather than an exception.
    const Value& at(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? Value::Null : _items[it->second].second;
    }
    Value& at(const K& key) {
        auto it = _index.find(key);
        if (it != _index.end()) return _items[it->second].second;
        static thread_local Value scratch;
        scratch = Value();
        return scratch;
    }

    iterator find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? _items.end() : _items.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? _items.end() : _items.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    size_type count(const K& key) const { return _index.count(key); }
    bool contains(const K& key) const { return _index.count(key) != 0; }

    // Inserts at the end unless the key exists (then nothing changes), like std::map.
    std::pair<iterator, bool> insert(const value_type& kv) { return emplace(kv.first, kv.second); }
    std::pair<iterator, bool> insert(value_type&& kv) {
        return emplace(std::move(kv.first), std::move(kv.second));
    }
    template <class KK, class VV> std::pair<iterator, bool> emplace(KK&& key, VV&& value) {
        K k(std::forward<KK>(key));
        auto it = _index.find(k);
        if (it != _index.end()) return {_items.begin() + static_cast<std::ptrdiff_t>(it->second), false};
        _index.emplace(k, _items.size());
        _items.emplace_back(std::move(k), Value(std::forward<VV>(value)));
        return {_items.end() - 1, true};
    }

    size_type erase(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return 0;
        eraseAt(it->second);
        return 1;
    }
    iterator erase(const_iterator pos) {
        std::size_t i = static_cast<std::size_t>(pos - _items.cbegin());
        if (i >= _items.size()) return _items.end();
        eraseAt(i);
        return _items.begin() + static_cast<std::ptrdiff_t>(i);
    }

    void clear() {
        _items.clear();
        _index.clear();
    }
    void reserve(size_type n) {
        _items.reserve(n);
        _index.reserve(n);
    }
    size_type size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    const_iterator cbegin() const { return _items.cbegin(); }
    const_iterator cend() const { return _items.cend(); }

    // Equal when both hold the same keys in the same order with equal values.
    bool operator==(const OrderedValueMap& o) const { return _items == o._items; }
    bool operator!=(const OrderedValueMap& o) const { return !(*this == o); }

  private:
    void eraseAt(std::size_t i) {
        _index.erase(_items[i].first);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t j = i; j < _items.size(); ++j)
            _index[_items[j].first] = j;
    }

    std::vector<value_type> _items;
    std::unordered_map<K, std::size_t> _index;
};

} // namespace engine
