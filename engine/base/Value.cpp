// Value: storage, copying and the lenient conversions.
#include "base/Value.h"

#include <climits>
#include <cmath>

#include "base/Log.h"
#include "base/String.h"
#include "base/StringForms.h"

namespace engine {

// Implements a tagged variant in which _type decides what is read: scalars share a union, while
// text and containers have members of their own. Copying and moving go through copyFrom and
// moveFrom, and both assignments build the new content in a temporary before clearing the old. The
// scalar getters switch on _type, pass text to the lenient string conversions, and give zero,
// false or empty text for kinds they cannot convert. Mutable container access can change the value
// itself, because a none value becomes an empty container on first use.
const Value Value::Null;

namespace {

// Float to int the way a C cast would, but defined for NaN and out-of-range values.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    // Limits are tested before the cast, because casting a double outside the int range is
    // undefined behaviour.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int clampToUint(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(UINT_MAX)) return UINT_MAX;
    // Negatives go through int so that they wrap as an int would: -1.5 truncates to -1 and gives
    // 4294967295. Casting -1.5 straight to unsigned would be undefined.
    if (v < 0) return static_cast<unsigned int>(clampToInt(v));
    return static_cast<unsigned int>(v);
}

void wrongKind(const char* what) {
    log(LogLevel::Warning, "Value", std::string(what) + " requested from a value of another kind");
}

} // namespace

Value::Value() = default;
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _scalar.b = v;
}
Value::Value(int v) : _type(Type::INTEGER) {
    _scalar.i = v;
}
Value::Value(unsigned int v) : _type(Type::UNSIGNED) {
    _scalar.u = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _scalar.f = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _scalar.d = v;
}
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _str(v) {}
Value::Value(std::string&& v) : _type(Type::STRING), _str(std::move(v)) {}
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v)
    : _type(Type::INT_KEY_MAP), _intMap(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v)
    : _type(Type::INT_KEY_MAP), _intMap(std::make_unique<ValueMapIntKey>(std::move(v))) {}
Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(std::move(other));
}
// Defaulted here, where the map types are complete: unique_ptr needs the full type to delete what
// it holds, and the class body has only a forward declaration of it.
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own containers.
        Value tmp(other);
        clear();
        moveFrom(std::move(tmp));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Takes the content out before clear(), since other may be an element of this value's own
        // container. Clearing first would destroy the element that is about to be moved in.
        Value tmp(std::move(other));
        clear();
        moveFrom(std::move(tmp));
    }
    return *this;
}

void Value::copyFrom(const Value& o) {
    _type = o._type;
    _scalar = o._scalar;
    _str = o._str;
    // Containers are copied in full, nested values included, so later changes to one copy do not
    // show in the other.
    _vec = o._vec ? std::make_unique<ValueVector>(*o._vec) : nullptr;
    _map = o._map ? std::make_unique<ValueMap>(*o._map) : nullptr;
    _intMap = o._intMap ? std::make_unique<ValueMapIntKey>(*o._intMap) : nullptr;
}

void Value::moveFrom(Value&& o) noexcept {
    _type = o._type;
    _scalar = o._scalar;
    _str = std::move(o._str);
    _vec = std::move(o._vec);
    _map = std::move(o._map);
    _intMap = std::move(o._intMap);
    // The container pointers of o are now null, so its type must become none; a leftover VECTOR
    // type would make asValueVector dereference null.
    o._type = Type::NONE;
    // A moved-from std::string has unspecified content, so it is emptied explicitly.
    o._str.clear();
}

void Value::clear() {
    _type = Type::NONE;
    _scalar = {};
    // This also drops the literal spelling kept for a number.
    _str.clear();
    _vec.reset();
    _map.reset();
    _intMap.reset();
}

int Value::asInt() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _scalar.b ? 1 : 0;
    case Type::INTEGER:
        return _scalar.i;
    case Type::UNSIGNED:
        // Wraps rather than clamps: 4294967295 gives -1, whereas the float and double cases stop
        // at INT_MAX.
        return static_cast<int>(_scalar.u);
    case Type::FLOAT:
        return clampToInt(_scalar.f);
    case Type::DOUBLE:
        return clampToInt(_scalar.d);
    case Type::STRING:
        return stringToIntLenient(_str);
    default:
        return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _scalar.b ? 1u : 0u;
    case Type::INTEGER:
        return static_cast<unsigned int>(_scalar.i);
    case Type::UNSIGNED:
        return _scalar.u;
    case Type::FLOAT:
        return clampToUint(_scalar.f);
    case Type::DOUBLE:
        return clampToUint(_scalar.d);
    case Type::STRING:
        return stringToUintLenient(_str);
    default:
        return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _scalar.b ? 1.0 : 0.0;
    case Type::INTEGER:
        return _scalar.i;
    case Type::UNSIGNED:
        return _scalar.u;
    case Type::FLOAT:
        return _scalar.f;
    case Type::DOUBLE:
        return _scalar.d;
    case Type::STRING:
        return stringToDoubleLenient(_str);
    default:
        return 0.0;
    }
}

float Value::asFloat() const {
    if (_type == Type::FLOAT) return _scalar.f;
    // Other kinds pass through double and are rounded once here: the integer 16777217 becomes
    // 16777216.
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _scalar.b;
    case Type::INTEGER:
        return _scalar.i != 0;
    case Type::UNSIGNED:
        return _scalar.u != 0;
    case Type::FLOAT:
        // NaN counts as true, because it compares unequal to zero.
        return _scalar.f != 0.0f;
    case Type::DOUBLE:
        return _scalar.d != 0.0;
    case Type::STRING:
        return stringToBoolLenient(_str);
    default:
        return false;
    }
}

namespace {
bool isNumberKind(Value::Type t) {
    return t == Value::Type::INTEGER || t == Value::Type::UNSIGNED || t == Value::Type::FLOAT ||
           t == Value::Type::DOUBLE;
}
} // namespace

Value& Value::keepLiteralText(std::string text) {
    // Numbers never use _str otherwise; it holds the literal spelling.
    if (isNumberKind(_type)) _str = std::move(text);
    return *this;
}

std::string Value::asString() const {
    // A kept spelling wins over the number: 3.5 read from "3.50" prints as "3.50". An empty
    // spelling counts as none, and the number is formatted instead.
    if (isNumberKind(_type) && !_str.empty()) return _str;
    switch (_type) {
    case Type::BOOLEAN:
        return _scalar.b ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(_scalar.i);
    case Type::UNSIGNED:
        return std::to_string(_scalar.u);
    case Type::FLOAT:
        return shortestNumberText(_scalar.f);
    case Type::DOUBLE:
        return shortestNumberText(_scalar.d);
    case Type::STRING:
        return _str;
    default:
        return "";
    }
}

namespace {
template <class C> C& scratch() {
    static thread_local C s;
    // Emptied on each request so that dropped changes do not reappear. There is one object per
    // thread and container type, so a later request also empties what an earlier reference points
    // to.
    s = C();
    return s;
}
template <class C> const C& emptyOf() {
    // Static because the getters return a reference that must outlive the call.
    static const C e;
    return e;
}
} // namespace

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_vec : emptyOf<ValueVector>();
}
const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_map : emptyOf<ValueMap>();
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_intMap : emptyOf<ValueMapIntKey>();
}

ValueVector& Value::asValueVector() {
    // Assigning a whole Value sets the type and the pointer together, so the next line can
    // dereference _vec.
    if (_type == Type::NONE) *this = Value(ValueVector());
    if (_type == Type::VECTOR) return *_vec;
    wrongKind("vector");
    return scratch<ValueVector>();
}

ValueMap& Value::asValueMap() {
    if (_type == Type::NONE) *this = Value(ValueMap());
    if (_type == Type::MAP) return *_map;
    wrongKind("map");
    return scratch<ValueMap>();
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (_type == Type::NONE) *this = Value(ValueMapIntKey());
    if (_type == Type::INT_KEY_MAP) return *_intMap;
    wrongKind("int-key map");
    return scratch<ValueMapIntKey>();
}

bool Value::operator==(const Value& o) const {
    // Kinds are not converted, so Value(1) and Value(1.0) differ. Past this test both sides have
    // the same kind, which the container cases rely on when they dereference both pointers.
    if (_type != o._type) return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::BOOLEAN:
        return _scalar.b == o._scalar.b;
    case Type::INTEGER:
        // Numbers compare by value alone; a kept literal spelling is ignored, so 7 read from "007"
        // equals a plain 7.
        return _scalar.i == o._scalar.i;
    case Type::UNSIGNED:
        return _scalar.u == o._scalar.u;
    case Type::FLOAT:
        return _scalar.f == o._scalar.f;
    case Type::DOUBLE:
        return _scalar.d == o._scalar.d;
    case Type::STRING:
        return _str == o._str;
    case Type::VECTOR:
        // Compares the contents, not the pointers, and so calls this operator again for nested
        // values.
        return *_vec == *o._vec;
    case Type::MAP:
        return *_map == *o._map;
    case Type::INT_KEY_MAP:
        return *_intMap == *o._intMap;
    }
    return false;
}

} // namespace engine
