// Byte decoders shared by the map and particle loaders: base64 text and zlib / gzip streams.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace codec {

// Standard base64 (whitespace ignored). False on any other character or a bad length.
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out);
// A zlib or gzip stream (told apart by its header) into exactly `expectedSize` bytes; false
// when the stream is broken or holds more or fewer bytes.
bool inflateExact(const std::vector<unsigned char>& in, std::size_t expectedSize,
                  std::vector<unsigned char>* out);
// A zlib or gzip stream of unknown length, refused when it is broken or holds more than
// `maxSize` bytes.
bool inflateBounded(const std::vector<unsigned char>& in, std::size_t maxSize,
                    std::vector<unsigned char>* out);
// True when the bytes start like a zlib or gzip stream.
bool looksCompressed(const std::vector<unsigned char>& in);

} // namespace codec
} // namespace engine
