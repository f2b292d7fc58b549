// The start-up's build settings.
#include "app/AppSettings.h"

#include <cstdlib>
#include <string>

// The words are parsed on the first call and kept in a static, so callers share one array that
// lasts as long as the program.
const std::array<std::uint32_t, 4>& textureArchiveKey() {
    // QX_TEXTURE_ARCHIVE_KEY is four comma-separated 32-bit words (checked by CMake).
    static const std::array<std::uint32_t, 4> key = [] {
        std::array<std::uint32_t, 4> words{};
        const std::string text = QX_TEXTURE_ARCHIVE_KEY;
        std::size_t start = 0;
        for (std::uint32_t& word : words) {
            const std::size_t end = text.find(',', start);
            // Base 0 lets each word be decimal, hexadecimal or octal: "16", "0x10" and "020" all
            // give 16.
            word = static_cast<std::uint32_t>(
                std::strtoul(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str(),
                             nullptr, 0));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return words;
    }();
    return key;
}
