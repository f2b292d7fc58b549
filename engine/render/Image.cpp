// Image decoding (SDL2_image, after our own structural checks) and PNG encoding (zlib).
#include "render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {

// Shared by the format sniffing, the chunk walk and the encoder, so what encodePNG writes is also
// what detectFormat recognises.
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The caller must guarantee four readable bytes. Each byte is widened to uint32_t before the
// shift, so a top byte of 0x80 or more does not overflow a signed int. Bytes 00 00 01 00 give 256.
uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Appends the most significant byte first, the order PNG uses: 13 becomes 00 00 00 0D.
void putBE32(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Walks every chunk: lengths must stay inside the body, CRCs must match, IHDR must come
// first and IEND must be present. This is what rejects truncated or tampered bodies before
// the decoder sees them.
bool pngStructureIsSound(const unsigned char* data, std::size_t size) {
    // The smallest possible body is 45 bytes: the signature (8), an IHDR chunk with its 13-byte
    // body (25) and an empty IEND (12).
    if (size < 8 + 25 + 12 || std::memcmp(data, kPngSignature, 8) != 0) return false;
    std::size_t pos = 8;
    bool first = true;
    // A chunk needs at least 12 bytes around its body: length, type and CRC.
    while (pos + 12 <= size) {
        uint32_t len = readBE32(data + pos);
        // The loop condition keeps this subtraction from wrapping, and comparing len alone avoids
        // a sum that a huge length could overflow.
        if (len > size - pos - 12) return false;
        const unsigned char* type = data + pos + 4;
        // The CRC covers the four type bytes and the body but not the length field, hence len + 4
        // starting at the type.
        uint32_t crc = static_cast<uint32_t>(crc32(0L, type, static_cast<uInt>(len + 4)));
        if (crc != readBE32(data + pos + 8 + len)) return false;
        if (first && std::memcmp(type, "IHDR", 4) != 0) return false;
        first = false;
        // The walk stops at IEND, so bytes after it are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        pos += 12 + len;
    }
    // The data ran out before an IEND chunk was reached.
    return false;
}

// Steps from marker to marker until a frame header gives the size. The outputs are written only
// when that header is found.
bool jpegSizeFromHeader(const unsigned char* data, std::size_t size, int* w, int* h) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) return false;
        unsigned char marker = data[pos + 1];
        // Extra 0xFF bytes may pad the space before a marker, so move one byte and look again.
        if (marker == 0xFF) { ++pos; continue; }
        // These markers stand alone with no length field; reading one would misplace every later
        // step.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { pos += 2; continue; }
        // The length counts its own two bytes but not the marker, so 2 is the minimum and the next
        // marker lies at pos + 2 + len.
        std::size_t len = (std::size_t(data[pos + 2]) << 8) | data[pos + 3];
        if (len < 2 || pos + 2 + len > size) return false;
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Seven bytes cover length (2), precision (1), height (2) and width (2). With the
            // bounds check above, this makes the reads up to pos + 8 valid.
            if (len < 7) return false;
            *h = (int(data[pos + 5]) << 8) | data[pos + 6];
            *w = (int(data[pos + 7]) << 8) | data[pos + 8];
            return true;
        }
        if (marker == 0xDA) return false;  // scan data before any frame header
        pos += 2 + len;
    }
    return false;
}

// A complete JPEG ends with the EOI marker (a few padding bytes after it are tolerated).
bool jpegLooksComplete(const unsigned char* data, std::size_t size) {
    // Searches backwards through the last 64 bytes. For a shorter body the search stops at index
    // 2, so the two bytes of the start marker are never taken as part of the end marker. With 100
    // bytes, tail is 36 and i runs from 99 down to 37.
    std::size_t tail = size > 64 ? size - 64 : 2;
    for (std::size_t i = size; i-- > tail + 1;) {
        if (data[i - 1] == 0xFF && data[i] == 0xD9) return true;
    }
    return false;
}

}  // namespace

Image::Image(int width, int height, const Color4B& fillColor) {
    // A size out of range leaves the image empty instead of failing, so callers check isEmpty().
    // The limit is 8192 a side, twice the limit for decoded pictures.
    if (width <= 0 || height <= 0 || width > kMaxImageSide * 2 || height > kMaxImageSide * 2) return;
    _width = width;
    _height = height;
    _pixels.resize(std::size_t(width) * height * 4);
    fill(fillColor);
}

// Looks at the leading bytes alone; a match does not mean that the rest of the body can be
// decoded.
Image::Format Image::detectFormat(const unsigned char* data, std::size_t size) {
    if (!data) return Format::UNKNOWN;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Format::PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    return Format::UNKNOWN;
}

bool Image::readHeaderSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    int w = 0, h = 0;
    switch (detectFormat(data, size)) {
        case Format::PNG:
            // After the signature (8), the chunk length (4) and the type (4), the width starts at
            // byte 16 and the height at byte 20, so 24 bytes are needed.
            if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
            // Clearing the top bit keeps the value inside a positive int; a result of 0 is
            // rejected below.
            w = static_cast<int>(readBE32(data + 16) & 0x7fffffff);
            h = static_cast<int>(readBE32(data + 20) & 0x7fffffff);
            break;
        case Format::JPEG:
            if (!jpegSizeFromHeader(data, size, &w, &h)) return false;
            break;
        default:
            return false;
    }
    if (w <= 0 || h <= 0) return false;
    // Either output may be null, and neither is touched on failure.
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool Image::initWithImageFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // Returning here leaves the current picture in place, whereas a failed decode below empties
    // it.
    if (path.empty()) {
        log(LogLevel::Warning, "image", "image file not found: " + name);
        return false;
    }
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log(LogLevel::Warning, "image", "cannot decode image: " + name);
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    // Emptied first, so every failing return below leaves an empty image and not the previous
    // picture.
    _width = _height = 0;
    _pixels.clear();
    int w = 0, h = 0;
    if (!readHeaderSize(data, size, &w, &h)) {
        log(LogLevel::Warning, "image", "not a readable PNG or JPEG body");
        return false;
    }
    // The header size is checked before the decoder runs, because the decoder allocates for the
    // size it reads there. At the limit, 4096 x 4096 x 4 bytes is 64 MiB.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        log(LogLevel::Warning, "image", "image too large: " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    Format fmt = detectFormat(data, size);
    if (fmt == Format::PNG && !pngStructureIsSound(data, size)) {
        log(LogLevel::Warning, "image", "truncated or damaged PNG body");
        return false;
    }
    if (fmt == Format::JPEG && !jpegLooksComplete(data, size)) {
        log(LogLevel::Warning, "image", "truncated JPEG body");
        return false;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) return false;
    // The stream reads straight from data without copying it, so the caller's buffer must stay
    // valid until the stream is closed. SDL takes the size as an int, which is why it was checked
    // just before.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    // The format's own loader: the generic one guesses from magic bytes anywhere it looks and
    // would hand a checked JPEG that happens to contain "<svg" to the SVG reader.
    SDL_Surface* loaded = fmt == Format::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format loaders leave the stream open, so it is closed here whether or not loading
    // worked.
    SDL_RWclose(rw);
    if (!loaded) {
        log(LogLevel::Warning, "image", std::string("decoder refused the body: ") + IMG_GetError());
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is the layout
    // of _pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    // The decoded size must equal the header size that passed the limit check; otherwise the image
    // stays empty.
    bool ok = rgba->w == w && rgba->h == h;
    if (ok) {
        _width = w;
        _height = h;
        _pixels.resize(std::size_t(w) * h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < h; ++y) {
            // Copied row by row because a surface row (pitch) may be longer than w * 4 bytes.
            std::memcpy(&_pixels[std::size_t(y) * w * 4], static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                        std::size_t(w) * 4);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    // The caller must supply width * height * 4 bytes. Unlike a failed decode, a refusal here
    // keeps the old picture.
    if (!rgba || width <= 0 || height <= 0 || width > kMaxImageSide * 2 || height > kMaxImageSide * 2) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + std::size_t(width) * height * 4);
    return true;
}

Color4B Image::pixel(int x, int y) const {
    // blurCoverage relies on this when its window reaches past the edges of the source.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT_BLACK;
    const unsigned char* p = &_pixels[(std::size_t(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = &_pixels[(std::size_t(y) * _width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Image::fill(const Color4B& c) {
    for (std::size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        _pixels[i] = c.r, _pixels[i + 1] = c.g, _pixels[i + 2] = c.b, _pixels[i + 3] = c.a;
    }
}

std::vector<unsigned char> Image::encodePNG() const {
    std::vector<unsigned char> out;
    if (isEmpty()) return out;
    // Filter type 0 on every row, then one zlib stream.
    std::vector<unsigned char> raw;
    // Each row takes one extra byte for its filter type: a 2 x 2 image needs (2 * 4 + 1) * 2 = 18
    // bytes.
    raw.reserve((std::size_t(_width) * 4 + 1) * _height);
    for (int y = 0; y < _height; ++y) {
        raw.push_back(0);
        const unsigned char* row = &_pixels[std::size_t(y) * _width * 4];
        raw.insert(raw.end(), row, row + std::size_t(_width) * 4);
    }
    // zlen goes in as the buffer's capacity (the worst case) and comes back as the bytes written,
    // so the buffer is cut to it afterwards.
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return out;
    z.resize(zlen);

    // Appends length, type, body and CRC. The start is noted after the length is written, so the
    // CRC covers type and body, just as pngStructureIsSound checks it.
    auto chunk = [&out](const char* type, const unsigned char* body, std::size_t len) {
        putBE32(out, static_cast<uint32_t>(len));
        std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        if (len) out.insert(out.end(), body, body + len);
        putBE32(out, static_cast<uint32_t>(crc32(0L, &out[start], static_cast<uInt>(len + 4))));
    };
    out.insert(out.end(), kPngSignature, kPngSignature + 8);
    std::vector<unsigned char> ihdr;
    // Width (4), height (4) and the five bytes below make up the 13-byte IHDR body.
    putBE32(ihdr, static_cast<uint32_t>(_width));
    putBE32(ihdr, static_cast<uint32_t>(_height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter set, no interlace
    chunk("IHDR", ihdr.data(), ihdr.size());
    chunk("IDAT", z.data(), z.size());
    chunk("IEND", nullptr, 0);
    return out;
}

bool Image::saveToFile(const std::string& fullPath) const {
    std::vector<unsigned char> png = encodePNG();
    if (png.empty()) {
        log(LogLevel::Warning, "image", "nothing to save to " + fullPath);
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(png, fullPath);
}

}  // namespace engine
