// The key of the encrypted texture archives: four 32-bit words handed over at start-up. It is
// only stored (all content here is plain files, so nothing is decrypted yet) and is never
// logged or printed; the reader of such archives would take it from here.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class TextureArchiveKey {
  public:
    static void set(std::uint32_t part1, std::uint32_t part2, std::uint32_t part3, std::uint32_t part4);
    static bool isSet();
    // All zero while unset.
    static std::array<std::uint32_t, 4> get();
    // Test-only: forgets the key.
    static void resetForTests();
};

} // namespace engine
