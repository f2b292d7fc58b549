// The game's JSON helpers: parsing, every typed read of every member and element, and the
// compact writer.
#include "FuzzSupport.h"
#include "foundation/JsonHelpers.h"

namespace {

void readAll(const Json::Value& v, int depth) {
    jsonInt(v);
    jsonDouble(v);
    jsonString(v, "fallback");
    jsonIsStringLike(v);
    if (depth > 64) return;
    if (v.isObject()) {
        for (const std::string& name : v.getMemberNames())
            readAll(jsonMember(v, name), depth + 1);
    } else if (v.isArray()) {
        for (int i = 0; i <= static_cast<int>(v.size()); ++i)
            readAll(jsonElement(v, i), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    Json::Value root;
    std::string error;
    if (!jsonParse(fuzzsupport::asText(data, size), root, &error)) return 0;
    readAll(root, 0);
    Json::Value again;
    jsonParse(jsonCompact(root), again);
    return 0;
}
