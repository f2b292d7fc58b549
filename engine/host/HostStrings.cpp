// UTF-8 / UTF-16 conversion with replacement of malformed input.
#include "host/HostStrings.h"

namespace engine {

namespace {
// Converts between UTF-8 and UTF-16 by decoding to one code point at a time and encoding it again.
// Malformed input does not stop the conversion: it becomes U+FFFD and reading goes on after it.
// Both directions keep no state between calls, and empty input gives empty output.
constexpr char32_t kReplacement = 0xFFFD;

// Six payload bits go into each trailing byte and the rest into the lead: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char b = s[i];
        char32_t cp;
        std::size_t len;
        // Smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
        // 0, below 0x80, and is refused.
        char32_t min;
        if (b < 0x80) {
            cp = b;
            len = 1;
            min = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            // A continuation byte without a lead (80 to BF), or F8 to FF, which start no valid
            // sequence.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        // Starts at 1 for the lead byte, so a broken sequence still advances i and the loop ends.
        std::size_t k = 1;
        for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        // In E2 82 41 the scan stops at k = 2, so one U+FFFD replaces the two bytes and 41 is then
        // read as "A". Surrogates encoded in UTF-8 are refused too.
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
            i += k; // skip the broken sequence as far as it went
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            // The remaining 20 bits are split in halves: U+1F600 gives 0xF600, hence D83D and
            // DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra ++i steps over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A high half without its low one, or a low half on its own.
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace engine
