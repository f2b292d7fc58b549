// Property-list reading and writing on pugixml.
#include "files/Plist.h"

#include <climits>
#include <cstdlib>
#include <sstream>

#include <pugixml.hpp>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "files/FileUtils.h"

namespace engine {
namespace plist {

namespace {

// Converts between property-list XML and two object forms: Value trees, and Ref trees of
// Dictionary, Array and String. Reading runs in two passes: checkedRoot parses the text and vets
// the whole structure, then toValue or toRef converts it without further checks, so neither may be
// called on an unvetted node. Writing starts with startDocument, fills the tree through addValue
// or addRef, and ends in finish. Refused input is logged and gives an empty result, with the
// optional ok flag telling it from a list that is really empty. The file functions at the end add
// name lookup and atomic writing through FileUtils.
const char* kTag = "plist";
// Deeper nesting than any real file has; past it the document counts as malformed, which
// keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;

// How a log line names the input: the file, or just the format for text from elsewhere.
std::string describe(const std::string& source) {
    return source.empty() ? std::string("property list") : "property list \"" + source + "\"";
}

// On success root is a handle into doc, so doc has to outlive each use of it.
bool parseDocument(const std::string& xml, const std::string& source, pugi::xml_document& doc,
                   pugi::xml_node& root) {
    if (xml.empty()) {
        log(LogLevel::Warning, kTag, describe(source) + " is empty");
        return false;
    }
    // Whitespace-only text is kept so that "<string> </string>" reads back as " ".
    auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!res) {
        log(LogLevel::Warning, kTag, describe(source) + " is malformed: " + res.description());
        return false;
    }
    pugi::xml_node top = doc.document_element();
    // A document in another XML format parses without error, so the root's name is what tells it
    // apart.
    if (std::string(top.name()) != "plist") {
        log(LogLevel::Warning, kTag,
            describe(source) + " is not a property list: its root element is <" + top.name() + ">");
        return false;
    }
    // Takes the first element and skips comments and the whitespace text kept by the parse flags.
    // Further elements beside it are ignored.
    top = top.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!top) {
        log(LogLevel::Warning, kTag, describe(source) + " is empty");
        return false;
    }
    root = top;
    return true;
}

// The element kinds a property list holds; anything else is a misspelling or another format.
bool isKnownKind(const std::string& name) {
    // Names match exactly, including case. "key" passes in any position, not just inside a dict;
    // outside one it is converted as plain text.
    static const char* const kinds[] = {"dict", "array", "key", "string", "integer", "real",
                                        "true", "false", "date", "data"};
    for (const char* k : kinds)
        if (name == k) return true;
    return false;
}

// The first element below `n` (itself included) that is too deep or of an unknown kind, as
// the cause of a refusal; "" when there is none.
std::string structureFault(const pugi::xml_node& n, int depth) {
    // The root counts as depth 0, so 257 levels pass and the next is refused. Testing before
    // descending bounds this recursion as well as the later ones in toValue and toRef, which have
    // no limit of their own.
    if (depth > kMaxDepth) return "nesting deeper than " + std::to_string(kMaxDepth);
    if (!isKnownKind(n.name())) return std::string("unknown element <") + n.name() + ">";
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        // Stops at the first fault in document order and hands its text up unchanged, so the log
        // names one cause.
        std::string fault = structureFault(c, depth + 1);
        if (!fault.empty()) return fault;
    }
    return "";
}

// The document's root value element, checked whole: false (logged) when it is not a property
// list of known elements within the depth limit.
bool checkedRoot(const std::string& xml, const std::string& source, pugi::xml_document& doc,
                 pugi::xml_node& root) {
    if (!parseDocument(xml, source, doc, root)) return false;
    // The whole tree is checked before any conversion, so a fault deep inside refuses the document
    // instead of yielding half of it.
    const std::string fault = structureFault(root, 0);
    if (fault.empty()) return true;
    log(LogLevel::Warning, kTag, describe(source) + " is malformed: " + fault);
    return false;
}

// Needed in each child loop, because the parser keeps the whitespace between indented elements as
// text nodes.
bool isElement(const pugi::xml_node& n) {
    return n.type() == pugi::node_element;
}

// Picks the narrowest fit: "42" becomes an int, "3000000000" an unsigned int, and "-3000000000" a
// double, being below INT_MIN. Text without leading digits gives 0, and a number beyond long long
// is clamped by strtoll and ends as a double.
Value integerValue(const char* text) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
    if (v > INT_MAX && v <= static_cast<long long>(UINT_MAX)) return Value(static_cast<unsigned int>(v));
    return Value(static_cast<double>(v));
}

// The structure has been checked (checkedRoot) before.
void toValue(const pugi::xml_node& n, Value& out) {
    std::string name = n.name();
    if (name == "dict") {
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c)) continue;
            if (std::string(c.name()) == "key") {
                // A second key in a row replaces the first: key a, key b, integer 1 yields only b
                // = 1. A key with nothing after it is dropped.
                key = c.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) continue; // a value without its key is dropped
            Value v;
            toValue(c, v);
            // A repeated key overwrites the earlier entry, so the last one wins.
            map[key] = std::move(v);
            // Each key serves one value; without this reset a stray second value would overwrite
            // the first.
            haveKey = false;
        }
        out = Value(std::move(map));
    } else if (name == "array") {
        ValueVector vec;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c)) continue;
            Value v;
            toValue(c, v);
            vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
    } else if (name == "integer") {
        // The literal text travels with the number, as the legacy reader keeps it.
        out = integerValue(n.text().get());
        // Has to follow the assignment above, which replaces the whole Value.
        out.keepLiteralText(n.text().get());
    } else if (name == "real") {
        out = Value(std::strtod(n.text().get(), nullptr));
        out.keepLiteralText(n.text().get());
    } else if (name == "true") {
        out = Value(true);
    } else if (name == "false") {
        out = Value(false);
    } else {
        // string, and date / data kept as their text.
        out = Value(std::string(n.text().get()));
    }
}

// Legacy form: every scalar is a String with the element's literal text. The structure has
// been checked (checkedRoot) before.
Ref* toRef(const pugi::xml_node& n) {
    // Follows the same key and value pairing as toValue, but keeps scalars as text: an integer
    // written "007" stays "007". parseDictionary and parseArray rely on "dict" giving a Dictionary
    // and "array" an Array when they cast the result.
    std::string name = n.name();
    if (name == "dict") {
        auto* d = Dictionary::create();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c)) continue;
            if (std::string(c.name()) == "key") {
                key = c.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;
            d->setObject(toRef(c), key);
            haveKey = false;
        }
        return d;
    }
    if (name == "array") {
        auto* a = Array::create();
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (isElement(c)) a->addObject(toRef(c));
        return a;
    }
    // These elements carry their meaning in the name and normally have no text, so the general
    // case below would give an empty string.
    if (name == "true") return String::create("true");
    if (name == "false") return String::create("false");
    return String::create(n.text().get());
}

// Declared ahead because addMapEntries and addValue call each other for nested maps.
void addValue(pugi::xml_node parent, const Value& v);

void addMapEntries(pugi::xml_node dict, const ValueMap& map) {
    for (const auto& kv : map) {
        // addValue writes nothing for a null, so its key is left out too; a lone key would break
        // the alternation of key and value that readers depend on.
        if (kv.second.isNull()) continue;
        dict.append_child("key").text().set(kv.first.c_str());
        addValue(dict, kv.second);
    }
}

void addValue(pugi::xml_node parent, const Value& v) {
    switch (v.getType()) {
    // Nulls leave no trace. Inside an array this moves later members forward: 1, null, 2 is
    // written as two integers, and 2 reads back at index 1.
    case Value::Type::NONE:
        break;
    case Value::Type::BOOLEAN:
        parent.append_child(v.asBool() ? "true" : "false");
        break;
    case Value::Type::INTEGER:
    case Value::Type::UNSIGNED:
        // Signed and unsigned share one element, and integerValue chooses the type again by size:
        // an unsigned 5 reads back as an int.
        parent.append_child("integer").text().set(v.asString().c_str());
        break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        // Both widths share this element, and toValue reads it back as a double.
        parent.append_child("real").text().set(v.asString().c_str());
        break;
    case Value::Type::STRING:
        parent.append_child("string").text().set(v.asString().c_str());
        break;
    case Value::Type::VECTOR: {
        auto arr = parent.append_child("array");
        for (const auto& e : v.asValueVector())
            addValue(arr, e);
        break;
    }
    case Value::Type::MAP:
        addMapEntries(parent.append_child("dict"), v.asValueMap());
        break;
    case Value::Type::INT_KEY_MAP: {
        auto dict = parent.append_child("dict");
        for (const auto& kv : v.asIntKeyMap()) {
            if (kv.second.isNull()) continue;
            // Number keys become decimal text, so 7 is written as "7" and the map reads back as an
            // ordinary one with string keys.
            dict.append_child("key").text().set(std::to_string(kv.first).c_str());
            addValue(dict, kv.second);
        }
        break;
    }
    }
}

// Objects of a kind a property list cannot hold are left out with a log.
void addRef(pugi::xml_node parent, const Ref* r, int depth) {
    // Object trees built in code have not passed checkedRoot, and a container that holds itself
    // would otherwise recurse without end. The limit matches the one for reading.
    if (depth > kMaxDepth) {
        log(LogLevel::Error, kTag, "write: nesting too deep, inner part left out");
        return;
    }
    if (auto* s = dynamic_cast<const String*>(r)) {
        parent.append_child("string").text().set(s->getCString());
    } else if (auto* d = dynamic_cast<const Dictionary*>(r)) {
        auto dict = parent.append_child("dict");
        for (const auto& e : *d) {
            const Ref* o = e.getObject();
            // Tested before the key is written, so that a rejected value leaves no key behind. A
            // null object fails all three casts and is left out as well.
            if (!dynamic_cast<const String*>(o) && !dynamic_cast<const Dictionary*>(o) &&
                !dynamic_cast<const Array*>(o)) {
                log(LogLevel::Warning, kTag,
                    "write: value of key \"" + e.getStrKey() + "\" is not plist data, left out");
                continue;
            }
            dict.append_child("key").text().set(e.getStrKey().c_str());
            addRef(dict, o, depth + 1);
        }
    } else if (auto* a = dynamic_cast<const Array*>(r)) {
        auto arr = parent.append_child("array");
        for (const Ref* o : *a) {
            if (!dynamic_cast<const String*>(o) && !dynamic_cast<const Dictionary*>(o) &&
                !dynamic_cast<const Array*>(o)) {
                log(LogLevel::Warning, kTag, "write: array member is not plist data, left out");
                continue;
            }
            addRef(arr, o, depth + 1);
        }
    } else {
        // Reached only for the root object, since both loops above filter their members first; the
        // plist element then stays empty.
        log(LogLevel::Warning, kTag, "write: object is not plist data, left out");
    }
}

std::string finish(pugi::xml_document& doc) {
    std::ostringstream out;
    // The indentation adds whitespace between elements, which the reading side skips as
    // non-element nodes.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Returns the plist element, a handle into doc, under which the caller adds the single root value.
pugi::xml_node startDocument(pugi::xml_document& doc) {
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist;
}

} // namespace

Value parseValue(const std::string& xml, bool* ok, const std::string& source) {
    // Cleared first, so that the early return below already reports failure.
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!checkedRoot(xml, source, doc, root)) return Value();
    Value v;
    // Text is copied into the Value, which therefore stays valid when doc is destroyed on return.
    toValue(root, v);
    if (ok) *ok = true;
    return v;
}

namespace {

// A parsed root of the wrong kind for the caller is logged like any other refusal.
bool expectRoot(bool parsed, bool rightKind, const char* kind, const std::string& source) {
    // Logs only when parsing succeeded, because checkedRoot has already logged the other refusals;
    // each refusal thus gets one warning.
    if (parsed && !rightKind) log(LogLevel::Warning, kTag, describe(source) + " does not hold " + kind);
    return parsed && rightKind;
}

} // namespace

ValueMap parseValueMap(const std::string& xml, bool* ok, const std::string& source) {
    bool parsed = false;
    Value v = parseValue(xml, &parsed, source);
    // After a failed parse v is a null Value, so asking for its type is still valid and the result
    // is false.
    bool good = expectRoot(parsed, v.getType() == Value::Type::MAP, "a dictionary", source);
    if (ok) *ok = good;
    // v is local, so its map can be moved out instead of copied. Refused text and an empty dict
    // both give an empty map; only ok separates them.
    return good ? std::move(v.asValueMap()) : ValueMap();
}

ValueVector parseValueVector(const std::string& xml, bool* ok, const std::string& source) {
    bool parsed = false;
    Value v = parseValue(xml, &parsed, source);
    bool good = expectRoot(parsed, v.getType() == Value::Type::VECTOR, "an array", source);
    if (ok) *ok = good;
    return good ? std::move(v.asValueVector()) : ValueVector();
}

Dictionary* parseDictionary(const std::string& xml, bool* ok, const std::string& source) {
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_node root;
    const bool parsed = checkedRoot(xml, source, doc, root);
    // The name is compared only after a successful parse, as root is not set otherwise. A refusal
    // hands back a new empty Dictionary, so callers need no separate path for it.
    if (!expectRoot(parsed, parsed && std::string(root.name()) == "dict", "a dictionary", source))
        return Dictionary::create();
    // Inner objects are autoreleased and retained by their parents; the pool reclaims them.
    auto* d = static_cast<Dictionary*>(toRef(root));
    if (ok) *ok = true;
    return d;
}

Array* parseArray(const std::string& xml, bool* ok, const std::string& source) {
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_node root;
    const bool parsed = checkedRoot(xml, source, doc, root);
    if (!expectRoot(parsed, parsed && std::string(root.name()) == "array", "an array", source))
        return Array::create();
    // The cast holds because the root's name was just checked to be "array", for which toRef
    // creates an Array.
    auto* a = static_cast<Array*>(toRef(root));
    if (ok) *ok = true;
    return a;
}

std::string serialize(const Value& root) {
    pugi::xml_document doc;
    // A null root writes an empty plist element, which parseValue refuses as empty when it is read
    // back.
    addValue(startDocument(doc), root);
    return finish(doc);
}

std::string serialize(const Ref* root) {
    pugi::xml_document doc;
    auto plist = startDocument(doc);
    // A null pointer likewise gives a plist element without content.
    if (root) addRef(plist, root, 0);
    return finish(doc);
}

} // namespace plist

Dictionary* dictionaryFromFile(const std::string& name) {
    auto* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    // A name that is not found gives an empty Dictionary without a log line, so callers cannot
    // tell it from a file holding an empty dict.
    if (path.empty()) return Dictionary::create();
    // The resolved path is also passed as the source, so that parser warnings name the file.
    return plist::parseDictionary(fu->getStringFromFile(path), nullptr, path);
}

Array* arrayFromFile(const std::string& name) {
    auto* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) return Array::create();
    return plist::parseArray(fu->getStringFromFile(path), nullptr, path);
}

bool writeDictionaryToFile(const Dictionary* dict, const std::string& fullPath) {
    // Refused before anything is written, so an existing file keeps its contents; an empty
    // Dictionary, by contrast, does replace it.
    if (!dict) return false;
    return FileUtils::getInstance()->writeStringToFile(plist::serialize(static_cast<const Ref*>(dict)),
                                                       fullPath);
}

bool writeArrayToFile(const Array* array, const std::string& fullPath) {
    if (!array) return false;
    // The cast names the Ref form of serialize, which writes through addRef and leaves out members
    // that are not plist data; such omissions are logged and do not make the result false.
    return FileUtils::getInstance()->writeStringToFile(plist::serialize(static_cast<const Ref*>(array)),
                                                       fullPath);
}

} // namespace engine
