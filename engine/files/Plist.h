// Property-list (XML) reading and writing. Two readers: into Value (typed scalars; numbers
// also keep their element's text for asString) and into the legacy containers (Dictionary /
// Array / String), where every scalar keeps the literal text of its element and booleans read
// as "true" / "false". Both readings thus give the same texts. Missing or malformed input gives
// an empty result, never null. Writers emit UTF-8 with proper escaping, keys in map order.
#pragma once

#include <string>

#include "base/Value.h"

namespace engine {

class Array;
class Dictionary;
class Ref;

namespace plist {

// Parses an XML property-list document: a <plist> root holding known elements only (a
// misspelt element or another format is refused, not read as text). `ok` (optional) reports
// whether the text parsed and had a root of the expected kind; a refusal is logged with its
// cause and `source`, the file the text came from ("" when it came from elsewhere).
Value parseValue(const std::string& xml, bool* ok = nullptr, const std::string& source = "");
ValueMap parseValueMap(const std::string& xml, bool* ok = nullptr, const std::string& source = "");
ValueVector parseValueVector(const std::string& xml, bool* ok = nullptr, const std::string& source = "");
// Legacy containers, retained by nobody: autoreleased, never null.
Dictionary* parseDictionary(const std::string& xml, bool* ok = nullptr, const std::string& source = "");
Array* parseArray(const std::string& xml, bool* ok = nullptr, const std::string& source = "");

// Serialises to a complete document.
std::string serialize(const Value& root);
// Dictionaries, Arrays and Strings (as <string>); other Ref kinds are skipped with a log.
std::string serialize(const Ref* root);

} // namespace plist

// Reads a file named relative to the search paths (or absolute). Never null: missing or
// malformed files give an empty, autoreleased container.
Dictionary* dictionaryFromFile(const std::string& name);
Array* arrayFromFile(const std::string& name);
// Writes to an absolute path; true on success.
bool writeDictionaryToFile(const Dictionary* dict, const std::string& fullPath);
bool writeArrayToFile(const Array* array, const std::string& fullPath);

} // namespace engine
