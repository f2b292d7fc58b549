// The key-value store file: the store loads the file as it finds it, every key is read in each
// type, and a value set from the input must reload exactly as written (or be refused).
#include <cstdio>

#include "FuzzSupport.h"
#include "files/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    const std::string text = fuzzsupport::asText(data, size);
    using engine::UserDefault;
    UserDefault::destroyInstance();
    fuzzsupport::writeScratch(UserDefault::kFileName, text);
    UserDefault* store = UserDefault::getInstance();
    for (const char* key : {"", "a", "key", "level", "music"}) {
        store->getBoolForKey(key);
        store->getIntegerForKey(key);
        store->getFloatForKey(key);
        store->getDoubleForKey(key);
        store->getStringForKey(key);
    }
    // The input itself as a value (and its first line as a key).
    const std::string key = text.substr(0, std::min(text.find_first_of(std::string("\n\0", 2)), std::size_t(32)));
    if (key.empty()) return 0;
    const bool stored = store->setStringForKey(key.c_str(), text);
    UserDefault::destroyInstance();
    store = UserDefault::getInstance();
    if (stored && store->getStringForKey(key.c_str(), "") != text) {
        std::fprintf(stderr, "a stored value reloads changed\n");
        std::abort();
    }
    return 0;
}
