// Pixel loops of the CPU back end that pixman does not offer at speed: rows of a texture under
// any affine map (nearest sampling, tint and opacity, blended over or added), and the
// conversions between straight RGBA bytes and premultiplied 0xAARRGGBB words.
//
// Destination and texture pixels are premultiplied 0xAARRGGBB words. Texel coordinates are
// 32.32 fixed point; a sample at u picks texel floor(u - 2^-32), the rule pixman's nearest
// filter uses, so both agree on which texel a pixel centre lands on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::pixelspans {

// Per-channel factors (0..255) applied to every premultiplied texel: tint x opacity for the
// colour channels and opacity for alpha. {255, 255, 255, 255} leaves texels as they are.
struct Modulate {
    uint16_t b = 255, g = 255, r = 255, a = 255;
};

// A texture window: `width` x `height` texels starting at `texels`, `stride` words per row.
struct TexelView {
    const uint32_t* texels = nullptr;
    int stride = 0, width = 0, height = 0;
};

// Draws `count` pixels into `out`: texel (u, v) stepping by (du, dv) per pixel, clamped to the
// view, modulated, then blended over the destination (or added, saturating, when `additive`).
void blendRow(uint32_t* out, int count, const TexelView& view, int64_t u, int64_t v, int64_t du, int64_t dv,
              Modulate modulate, bool additive);

// Straight RGBA bytes to premultiplied words and back (a zero alpha gives transparent black).
void premultiply(const uint8_t* rgba, uint32_t* out, std::size_t count);
void unpremultiply(const uint32_t* in, uint8_t* rgba, std::size_t count);

// A straight RGBA colour as a premultiplied word.
uint32_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine::pixelspans
