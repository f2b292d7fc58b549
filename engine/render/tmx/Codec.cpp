// Base64 and zlib / gzip decoding for map data and embedded particle textures.
#include "render/tmx/Codec.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace codec {

// Gathers six bits per symbol in `acc` and emits a byte as soon as eight are waiting. "TWFu" gives
// 19, 22, 5 and 46, which regroup as the bytes 77, 97 and 110. Empty text succeeds with no bytes.
// On failure `out` may still hold what was decoded so far, so callers must go by the result.
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, symbols = 0, padding = 0;
    for (unsigned char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        if (padding) return false; // data after padding
        ++symbols;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Older bits drop off the top of `acc` by unsigned overflow; only the lowest `bits` +
            // 8 matter here.
            out->push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    // Padding counts as symbols: "TQ==" has four and yields one byte, its four spare bits being
    // dropped.
    return symbols % 4 == 0 && padding <= 2;
}

bool inflateExact(const std::vector<unsigned char>& in, std::size_t expectedSize,
                  std::vector<unsigned char>* out) {
    out->assign(expectedSize, 0);
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    // 15 window bits + 32: accept both zlib and gzip headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out->data();
    zs.avail_out = static_cast<uInt>(expectedSize);
    int rc = inflate(&zs, Z_FINISH);
    bool ok = rc == Z_STREAM_END && zs.total_out == expectedSize;
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        // The output is full: only acceptable when the stream also ends right there.
        unsigned char probe;
        // One spare byte lets zlib read the end of the stream. If it gets written, `total_out`
        // goes past `expectedSize` and the result is refused.
        zs.next_out = &probe;
        zs.avail_out = 1;
        ok = inflate(&zs, Z_FINISH) == Z_STREAM_END && zs.total_out == expectedSize;
    }
    inflateEnd(&zs);
    if (!ok) out->clear();
    return ok;
}

bool inflateBounded(const std::vector<unsigned char>& in, std::size_t maxSize,
                    std::vector<unsigned char>* out) {
    out->clear();
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t got = sizeof(chunk) - zs.avail_out;
        // Tested before the append, so `out` never grows beyond `maxSize`, however far the stream
        // would expand.
        if (out->size() + got > maxSize) {
            // Any code but Z_STREAM_END makes the common exit below clear the output and return
            // false.
            rc = Z_MEM_ERROR;
            break;
        }
        out->insert(out->end(), chunk, chunk + got);
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) break; // truncated stream
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out->clear();
    return rc == Z_STREAM_END;
}

bool looksCompressed(const std::vector<unsigned char>& in) {
    // Both tests read two bytes, so shorter input is never taken for a stream.
    if (in.size() < 2) return false;
    // The zlib test needs method 8 in the low four bits and a 16-bit header divisible by 31: 0x78
    // 0x9C is 30876, or 31 * 996.
    if (in[0] == 0x1f && in[1] == 0x8b) return true;                // gzip
    return (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0; // zlib
}

} // namespace codec

} // namespace engine
