// Map <-> JSON text for the host bridges.
#include "platform/JniJson.h"

#include <json/json.h>

#include "foundation/JsonHelpers.h"

std::string JniJson::writeMap(const StringMap& map) {
    Json::Value root; // null: an empty map is written as null
    for (const auto& [key, value] : map)
        root[key] = Json::Value(value);
    return jsonCompact(root);
}

StringMap JniJson::readMap(const std::string& text) {
    StringMap out;
    Json::Value root;
    if (!jsonParse(text, root) || !root.isObject()) return out;
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& member = jsonMember(root, name);
        if (!jsonIsStringLike(member)) continue;
        out[name] = jsonString(member);
    }
    return out;
}
