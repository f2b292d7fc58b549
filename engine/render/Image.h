// Image: a decoded picture as straight-alpha RGBA bytes, rows top-down.
//
// Decoding (PNG and JPEG, from a file or from memory) goes through SDL2_image. Data from
// outside (downloaded head pictures, content files) is checked before any large allocation:
// truncated bodies, bodies whose header claims more than kMaxImageSide pixels on a side, and
// anything SDL2_image cannot read are rejected with a logged reason. Saving writes PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

constexpr int kMaxImageSide = 4096;

class Image {
public:
    enum class Format { UNKNOWN, PNG, JPEG };

    Image() = default;
    Image(int width, int height, const Color4B& fill = Color4B::TRANSPARENT_BLACK);

    // Reads a file named through the search paths (or absolute). False on any failure.
    bool initWithImageFile(const std::string& name);
    // Decodes a PNG or JPEG body. False (image left empty) on bad, truncated or oversized data.
    bool initWithImageData(const unsigned char* data, std::size_t size);
    bool initWithRawData(const unsigned char* rgba, int width, int height);

    // Writes a PNG. True only when the whole file has been written.
    bool saveToFile(const std::string& fullPath) const;
    // Encodes as PNG bytes; empty on failure.
    std::vector<unsigned char> encodePNG() const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width <= 0 || _height <= 0; }
    const unsigned char* getData() const { return _pixels.data(); }
    unsigned char* getData() { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }

    Color4B pixel(int x, int y) const;  // (0,0) = top-left; out of range gives transparent
    void setPixel(int x, int y, const Color4B& c);
    void fill(const Color4B& c);

    // Sniffs the body's kind from its signature.
    static Format detectFormat(const unsigned char* data, std::size_t size);
    // Reads the width and height from a PNG or JPEG header without decoding. False when the
    // header is missing, truncated or malformed.
    static bool readHeaderSize(const unsigned char* data, std::size_t size, int* width, int* height);

private:
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _pixels;
};

}  // namespace engine
