// Property lists: both readers (typed values and the legacy containers), and writing back
// whatever was read.
#include "FuzzSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "files/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    const std::string text = fuzzsupport::asText(data, size);
    bool ok = false;
    const engine::Value value = engine::plist::parseValue(text, &ok);
    if (ok) engine::plist::serialize(value);
    engine::Dictionary* dict = engine::plist::parseDictionary(text, &ok);
    if (ok) engine::plist::serialize(dict);
    engine::Array* array = engine::plist::parseArray(text, &ok);
    if (ok) engine::plist::serialize(array);
    engine::FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
    return 0;
}
