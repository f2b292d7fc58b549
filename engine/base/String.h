// Reference-counted immutable-by-convention text object, with the lenient numeric and
// boolean conversions that data files and database rows are read through.
#pragma once

#include <cstddef>
#include <string>

#include "base/Ref.h"

namespace engine {

class String : public Ref {
  public:
    String() = default;
    explicit String(std::string s) : _string(std::move(s)) {}

    // Autoreleased factories.
    static String* create(const std::string& s);
    // printf-style; the result has no length limit.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static String* createWithData(const unsigned char* data, std::size_t length);

    const char* getCString() const { return _string.c_str(); }
    const std::string& getStdString() const { return _string; }
    const std::string& str() const { return _string; }
    std::size_t length() const { return _string.size(); }

    // strcmp-style ordering against a C string (null compares as "").
    int compare(const char* other) const;
    // True when `other` is a String with the same text.
    bool isEqual(const Ref* other) const;

    // atoi semantics: leading whitespace, optional sign, leading digits; "12abc" -> 12, "abc" -> 0.
    int intValue() const;
    unsigned int uintValue() const;
    // atof semantics: leading number, "" -> 0.
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false"; true for any other text.
    bool boolValue() const;

    void setString(const std::string& s) { _string = s; }
    void append(const std::string& s) { _string += s; }

    // A new autoreleased String with the same text.
    String* clone() const;

  private:
    std::string _string;
};

// The conversion rules above as free functions, shared with Value.
int stringToIntLenient(const std::string& s);
unsigned int stringToUintLenient(const std::string& s);
double stringToDoubleLenient(const std::string& s);
bool stringToBoolLenient(const std::string& s);
// printf into a std::string, no length limit.
std::string formatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
