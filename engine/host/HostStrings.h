// UTF-8 <-> UTF-16 conversion for strings crossing into the host's Java side. Java strings are
// UTF-16; going through UTF-16 (rather than the JVM's "modified UTF-8") keeps characters outside
// the basic plane intact and means malformed UTF-8 can never reach the JVM: invalid bytes and
// unpaired surrogates become U+FFFD.
#pragma once

#include <string>

namespace engine {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

} // namespace engine
