// The string protocol of the host bridges: the library sends a map of strings to Java as one
// compact JSON object (members in key order, string values, a trailing newline; an empty map
// is "null"), and Java answers with one JSON object whose string, boolean and null members
// become map entries. Reading never throws and never ends the process: a text that is not an
// object gives an empty map, and members of any other type are skipped.
#pragma once

#include <map>
#include <string>

using StringMap = std::map<std::string, std::string>;

class JniJson {
  public:
    static std::string writeMap(const StringMap& map);
    static StringMap readMap(const std::string& text);
};
