// No-throw JSON readers and the compact writer.
#include "foundation/JsonHelpers.h"

#include <climits>
#include <cmath>
#include <memory>
#include <sstream>

#include "base/String.h"

namespace {
// The member and element readers return references, so their null result must outlive the call;
// one shared static value provides that.
const Json::Value& nullValue() {
    static const Json::Value value;
    return value;
}
} // namespace

// Switching on the stored type means each accessor is called only on a type it can read, which
// keeps jsoncpp from throwing.
int jsonInt(const Json::Value& value, int fallback) {
    switch (value.type()) {
    case Json::intValue: {
        const Json::Int64 v = value.asInt64();
        // Clamps instead of wrapping: 3000000000 reads as 2147483647.
        return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    }
    case Json::uintValue: {
        const Json::UInt64 v = value.asUInt64();
        return v > static_cast<Json::UInt64>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    case Json::realValue: {
        const double d = value.asDouble();
        // NaN fails both comparisons below and would reach the cast, which is undefined for it.
        if (std::isnan(d)) return 0;
        // The limits are tested before the cast because converting an out-of-range double to int
        // is undefined. Inside them the fraction is cut toward zero: -2.9 gives -2.
        if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(d);
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::stringValue:
        return engine::stringToIntLenient(value.asString());
    // Null gives 0, not the fallback. So a missing key read through jsonMember also gives 0; only
    // arrays and objects reach the fallback.
    case Json::nullValue:
        return 0;
    default:
        return fallback;
    }
}

double jsonDouble(const Json::Value& value, double fallback) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asDouble();
    case Json::booleanValue:
        return value.asBool() ? 1.0 : 0.0;
    case Json::stringValue:
        return engine::stringToDoubleLenient(value.asString());
    case Json::nullValue:
        return 0.0;
    default:
        return fallback;
    }
}

// Must accept the same types as jsonString, so that callers can tell a real empty string from a
// fallback.
bool jsonIsStringLike(const Json::Value& value) {
    return value.isString() || value.isBool() || value.isNull();
}

std::string jsonString(const Json::Value& value, const std::string& fallback) {
    if (value.isString()) return value.asString();
    if (value.isBool()) return value.asBool() ? "true" : "false";
    if (value.isNull()) return "";
    return fallback;
}

// The type is checked first because find throws on arrays and scalars. The result points into
// `value`, so it must not outlive it.
const Json::Value& jsonMember(const Json::Value& value, const std::string& key) {
    if (!value.isObject()) return nullValue();
    const Json::Value* found = value.find(key.data(), key.data() + key.size());
    return found ? *found : nullValue();
}

const Json::Value& jsonElement(const Json::Value& value, int index) {
    // The negative test comes before the cast to unsigned, which would turn -1 into a huge index.
    if (!value.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= value.size())
        return nullValue();
    return value[static_cast<Json::ArrayIndex>(index)];
}

bool jsonParse(const std::string& text, Json::Value& out, std::string* error) {
    // The reader takes a NUL for the end of the text and would ignore what follows it; JSON
    // text never holds one.
    if (text.find('\0') != std::string::npos) {
        // Clears earlier contents, so a failed call never leaves an old document in `out`.
        out = Json::Value();
        if (error) *error = "NUL character in the text";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    // One document: text after it (an HTML banner after a reply, a second value) is an error,
    // not ignored.
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errs;
    bool ok = false;
    // The reader reports syntax errors through its result but throws when nesting goes too deep;
    // both end up as a plain failure.
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errs);
    } catch (const std::exception& e) {
        errs += e.what();
        ok = false;
    }
    // A failed parse can leave a partly filled value behind.
    if (!ok) out = Json::Value();
    if (error) *error = errs;
    return ok;
}

// An empty indentation keeps the text on one line, and comments kept by jsonParse are not written.
// If writing throws, the result is "null" plus the newline, the same as for a null value.
std::string jsonCompact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    std::string text;
    try {
        text = Json::writeString(builder, value);
    } catch (const std::exception&) {
        text = "null";
    }
    return text + "\n";
}
