// Storage of the texture-archive key, guarded so any thread may set or read it.
#include "host/TextureArchiveKey.h"

#include <mutex>

namespace engine {

namespace {
std::mutex s_mutex;
std::array<std::uint32_t, 4> s_key{};
bool s_set = false;
} // namespace

void TextureArchiveKey::set(std::uint32_t part1, std::uint32_t part2, std::uint32_t part3,
                            std::uint32_t part4) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_key = {part1, part2, part3, part4};
    s_set = true;
}

bool TextureArchiveKey::isSet() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_set;
}

std::array<std::uint32_t, 4> TextureArchiveKey::get() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_key;
}

void TextureArchiveKey::resetForTests() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_key = {};
    s_set = false;
}

} // namespace engine
