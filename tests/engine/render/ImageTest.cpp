// Image decoding and encoding: round trips, hostile bodies, size caps, texture cache keys.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include "RenderTestSupport.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

using namespace rt;

namespace {

class ImageTest : public RenderTest {};

Image pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, Color4B(uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y), uint8_t(255 - x)));
    return img;
}

TEST_F(ImageTest, PngRoundTripKeepsEveryPixel) {
    Image src = pattern(13, 9);
    std::vector<unsigned char> png = src.encodePNG();
    Image back;
    ASSERT_TRUE(back.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(back.getWidth(), 13);
    ASSERT_EQ(back.getHeight(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) EXPECT_EQ(back.pixel(x, y), src.pixel(x, y)) << x << "," << y;
}

TEST_F(ImageTest, TruncatedOrTamperedPngIsRejected) {
    std::vector<unsigned char> png = pattern(16, 16).encodePNG();
    for (std::size_t keep : {std::size_t(4), std::size_t(20), png.size() / 2, png.size() - 1}) {
        Image img;
        EXPECT_FALSE(img.initWithImageData(png.data(), keep)) << keep;
        EXPECT_TRUE(img.isEmpty());
    }
    std::vector<unsigned char> flipped = png;
    flipped[flipped.size() / 2] ^= 0x55;  // inside the compressed data: the CRC no longer matches
    Image img;
    EXPECT_FALSE(img.initWithImageData(flipped.data(), flipped.size()));
    EXPECT_FALSE(img.initWithImageData(nullptr, 0));
    const unsigned char junk[] = "GIF89a not an image at all";
    EXPECT_FALSE(img.initWithImageData(junk, sizeof junk));
}

TEST_F(ImageTest, OversizedHeaderIsRejectedBeforeDecoding) {
    std::vector<unsigned char> png = pattern(8, 8).encodePNG();
    // Claim 5000 x 8 in the header (and fix the CRC so only the size is wrong).
    png[16] = 0, png[17] = 0, png[18] = 0x13, png[19] = 0x88;
    uint32_t crc = static_cast<uint32_t>(crc32(0L, png.data() + 12, 17));
    png[29] = uint8_t(crc >> 24), png[30] = uint8_t(crc >> 16), png[31] = uint8_t(crc >> 8), png[32] = uint8_t(crc);
    int w = 0, h = 0;
    ASSERT_TRUE(Image::readHeaderSize(png.data(), png.size(), &w, &h));
    EXPECT_EQ(w, 5000);
    Image img;
    EXPECT_FALSE(img.initWithImageData(png.data(), png.size()));
}

TEST_F(ImageTest, JpegDecodesAndTruncatedJpegIsRejected) {
    // Encode a JPEG with SDL2_image to get a genuine body.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    std::string path = dir + "photo.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::vector<unsigned char> jpg = FileUtils::getInstance()->getDataFromFile(path);
    int w = 0, h = 0;
    ASSERT_TRUE(Image::readHeaderSize(jpg.data(), jpg.size(), &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    Image img;
    ASSERT_TRUE(img.initWithImageData(jpg.data(), jpg.size()));
    EXPECT_TRUE(near(img.pixel(16, 8), Color4B(200, 40, 40, 255), 12));
    Image cut;
    EXPECT_FALSE(cut.initWithImageData(jpg.data(), jpg.size() * 2 / 3));

}

TEST_F(ImageTest, BodyTakenForJpegIsNeverDecodedAsAnotherFormat) {
    // Start marker, a comment holding a whole drawing in another format, a 4x4 frame header, a
    // segment running past the end and the end marker: a JPEG by its header, a broken one by its
    // segments. It must be refused, not drawn from the text inside it.
    std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                          "<rect width='4' height='4' fill='#00ff00'/></svg>";
    drawing.resize(0x0101 - 2, ' ');
    std::vector<unsigned char> body = {0xFF, 0xD8, 0xFF, 0xFE, 0x01, 0x01};
    body.insert(body.end(), drawing.begin(), drawing.end());
    const unsigned char frame[] = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x11, 0x00};
    body.insert(body.end(), frame, frame + sizeof frame);
    const unsigned char overrun[] = {0xFF, 0xE1, 0x7F, 0xFF, 0x00, 0x00, 0xFF, 0xD9};
    body.insert(body.end(), overrun, overrun + sizeof overrun);
    Image img;
    EXPECT_FALSE(img.initWithImageData(body.data(), body.size()));
    EXPECT_EQ(img.getWidth(), 0);
}

TEST_F(ImageTest, TextureCacheKeysByPathAndByGivenKey) {
    writePng("a.png", pattern(4, 6));
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* t = cache->addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 4);
    EXPECT_EQ(t->getPixelsHigh(), 6);
    EXPECT_EQ(cache->addImage(dir + "a.png"), t);  // same resolved path, same texture
    EXPECT_EQ(cache->getTextureForKey("a.png"), t);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);

    Texture2D* head = cache->addImage(pattern(3, 3), dir + "heads/abc.png");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(cache->getTextureForKey(dir + "heads/abc.png"), head);
    cache->removeTextureForKey(dir + "heads/abc.png");
    EXPECT_EQ(cache->getTextureForKey(dir + "heads/abc.png"), nullptr);

    t->retain();  // still used elsewhere: survives the sweep
    cache->addImage(pattern(2, 2), "unused");
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), t);
    EXPECT_EQ(cache->getTextureForKey("unused"), nullptr);
    t->release();
}

}  // namespace
