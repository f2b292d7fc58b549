// Built-in values of the application start-up, fixed when the game is built (CMake cache
// variables). They are never logged or shown.
#pragma once

#include <array>
#include <cstdint>

// The four words of the texture-archive key.
const std::array<std::uint32_t, 4>& textureArchiveKey();
