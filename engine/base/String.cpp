// String and the lenient text-to-number conversions.
#include "base/String.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Implements the text object and the free conversion functions that its numeric and boolean
// getters delegate to. Printf-style text from formatToString and createWithFormat goes through one
// formatter that measures first and then writes. Integer conversions parse to a long long and
// clamp while narrowing to their own type. The factories end in autorelease, which leaves the
// object's initial reference to the current pool, so a caller that keeps the object must retain
// it.
std::string vformat(const char* format, va_list ap) {
    if (!format) return {};
    // vsnprintf uses up the va_list it is given, so the measuring pass gets a copy and ap stays
    // usable for the writing pass.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One extra byte for the terminating NUL that vsnprintf writes; the returned string leaves it
    // out.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}

// Leading decimal integer as atoi reads it, saturated to the long long range so that huge
// inputs stay defined behaviour.
long long leadingInteger(const std::string& s) {
    return std::strtoll(s.c_str(), nullptr, 10);
}

} // namespace

int stringToIntLenient(const std::string& s) {
    long long v = leadingInteger(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int stringToUintLenient(const std::string& s) {
    // Same digits as intValue; a negative value wraps as the unsigned view of the int would.
    long long v = leadingInteger(s);
    if (v > static_cast<long long>(UINT_MAX)) return UINT_MAX;
    // Clamped to the int minimum before the wrap: "-1" gives 4294967295, and "-3000000000" gives
    // 2147483648.
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<unsigned int>(v);
}

double stringToDoubleLenient(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

bool stringToBoolLenient(const std::string& s) {
    return !(s.empty() || s == "0" || s == "false");
}

std::string formatToString(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string out = vformat(format, ap);
    va_end(ap);
    return out;
}

String* String::create(const std::string& s) {
    auto* obj = new String(s);
    obj->autorelease();
    return obj;
}

String* String::createWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(format, ap);
    va_end(ap);
    return create(text);
}

String* String::createWithData(const unsigned char* data, std::size_t length) {
    if (!data) return create("");
    return create(std::string(reinterpret_cast<const char*>(data), length));
}

int String::compare(const char* other) const {
    // strcmp stops at the first NUL, so text after an embedded one is not compared here, while
    // isEqual compares the full length.
    return std::strcmp(_string.c_str(), other ? other : "");
}

bool String::isEqual(const Ref* other) const {
    auto* s = dynamic_cast<const String*>(other);
    return s && s->_string == _string;
}

int String::intValue() const {
    return stringToIntLenient(_string);
}
unsigned int String::uintValue() const {
    return stringToUintLenient(_string);
}
float String::floatValue() const {
    return static_cast<float>(stringToDoubleLenient(_string));
}
double String::doubleValue() const {
    return stringToDoubleLenient(_string);
}
bool String::boolValue() const {
    return stringToBoolLenient(_string);
}

String* String::clone() const {
    return create(_string);
}

} // namespace engine
