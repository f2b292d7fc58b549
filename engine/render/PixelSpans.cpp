// Row loops on two pixels at a time: each pixel's four channels widen to 16-bit lanes of one
// vector (GCC vector extensions, so SSE2 on x86-64 and NEON on ARM), multiply there and narrow
// back. x / 255 is computed exactly rounded as (t + (t >> 8)) >> 8 with t = x + 128.
#include "render/PixelSpans.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace engine::pixelspans {

// Reads a run of texels along a straight line through a texture and blends it into a row of
// premultiplied pixels, and converts between straight and premultiplied colour. blendRow rejects
// empty input, tests both ends of the run and picks a clamped or unclamped blendSamples; that loop
// fetches texels in order, scales them by the modulate factors in 16-bit lanes and hands them to
// combine. The lane order B, G, R, A depends on the byte order asserted here.
static_assert(std::endian::native == std::endian::little, "pixel words are read as B, G, R, A bytes");

namespace {

typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef uint8_t u8x8 __attribute__((vector_size(8)));

// The largest product, 255 * 255 = 65025, becomes 65153 after the bias and 65407 once the shifted
// term is added, so no 16-bit lane wraps.
inline u16x8 div255(u16x8 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline u16x8 widen(uint32_t first, uint32_t second) {
    uint64_t both = uint64_t(first) | (uint64_t(second) << 32);
    u8x8 bytes;
    std::memcpy(&bytes, &both, sizeof bytes);
    return __builtin_convertvector(bytes, u16x8);
}

// Every lane must already be <= 255.
inline void narrow(u16x8 x, uint32_t* out) {
    u8x8 bytes = __builtin_convertvector(x, u8x8);
    std::memcpy(out, &bytes, sizeof bytes);
}

inline u16x8 alphas(u16x8 x) { return __builtin_shufflevector(x, x, 3, 3, 3, 3, 7, 7, 7, 7); }

inline u16x8 combine(u16x8 src, u16x8 dst, bool additive) {
    if (additive) {
        u16x8 sum = src + dst;
        const u16x8 top = {255, 255, 255, 255, 255, 255, 255, 255};
        return sum < top ? sum : top;
    }
    // Fits a byte as long as no source colour exceeds its alpha: source 128 with alpha 128 over
    // 255 gives 128 + 127 = 255.
    return src + div255(dst * (255 - alphas(src)));
}

inline uint8_t mul255(unsigned c, unsigned a) {
    unsigned t = c * a + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

}  // namespace

namespace {

template <bool Clamp>
void blendSamples(uint32_t* out, int count, const TexelView& view, int64_t u, int64_t v, int64_t du, int64_t dv,
                  Modulate m, bool additive) {
    const int64_t maxX = view.width - 1, maxY = view.height - 1;
    const uint32_t* texels = view.texels;
    const int64_t stride = view.stride;
    auto fetch = [&]() {
        // The shift floors negative values too: u at exactly 3.0 reads texel 2, and u = 0 gives
        // -1, which the clamp turns into 0.
        int64_t x = (u - 1) >> 32, y = (v - 1) >> 32;
        if constexpr (Clamp) {
            x = x < 0 ? 0 : (x > maxX ? maxX : x);
            y = y < 0 ? 0 : (y > maxY ? maxY : y);
        }
        u += du;
        v += dv;
        return texels[y * stride + x];
    };
    const bool plain = m.b == 255 && m.g == 255 && m.r == 255 && m.a == 255;
    const u16x8 mod = {m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a};
    auto pair = [&](uint32_t first, uint32_t second, uint32_t* at) {
        if ((first | second) == 0) return;  // transparent texels change nothing
        // The AND has a top byte of 255 only when both alphas are 255, so both pixels can be
        // stored without reading the destination.
        if (plain && !additive && (first & second) >= 0xff000000u) {
            at[0] = first, at[1] = second;
            return;
        }
        u16x8 s = widen(first, second);
        if (!plain) s = div255(s * mod);
        narrow(combine(s, widen(at[0], at[1]), additive), at);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t a = fetch(), b = fetch(), c = fetch(), d = fetch();
        pair(a, b, out + i);
        pair(c, d, out + i + 2);
    }
    for (; i + 2 <= count; i += 2) {
        uint32_t a = fetch(), b = fetch();
        pair(a, b, out + i);
    }
    if (i < count) {
        uint32_t texel = fetch();
        if (texel == 0) return;
        u16x8 s = widen(texel, 0);
        if (!plain) s = div255(s * mod);
        uint32_t both[2];
        // narrow writes two words, so the odd last pixel goes through a local pair; writing
        // straight to out + i would touch the word after the row.
        narrow(combine(s, widen(out[i], 0), additive), both);
        out[i] = both[0];
    }
}

}  // namespace

void blendRow(uint32_t* out, int count, const TexelView& view, int64_t u, int64_t v, int64_t du, int64_t dv,
              Modulate m, bool additive) {
    if (!out || count <= 0 || !view.texels || view.width <= 0 || view.height <= 0) return;
    // u and v are linear along the row: when the first and the last sample fall inside the
    // view, so do all between them, and the per-sample clamping can go.
    auto inside = [&](int64_t su, int64_t sv) {
        int64_t x = (su - 1) >> 32, y = (sv - 1) >> 32;
        return x >= 0 && x < view.width && y >= 0 && y < view.height;
    };
    const int64_t steps = count - 1;
    // The step limits are tested first so that du * steps is not computed for huge steps: below
    // 2^40, a row of 8192 pixels adds less than 2^53.
    const bool safe = std::abs(du) < (int64_t(1) << 40) && std::abs(dv) < (int64_t(1) << 40) && inside(u, v) &&
                      inside(u + du * steps, v + dv * steps);
    if (safe)
        blendSamples<false>(out, count, view, u, v, du, dv, m, additive);
    else
        blendSamples<true>(out, count, view, u, v, du, dv, m, additive);
}

uint32_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(a) << 24) | (uint32_t(mul255(r, a)) << 16) | (uint32_t(mul255(g, a)) << 8) | mul255(b, a);
}

void premultiply(const uint8_t* rgba, uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        uint8_t a = rgba[3];
        if (a == 255)
            out[i] = 0xff000000u | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
        else
            out[i] = a == 0 ? 0 : premultiplied(rgba[0], rgba[1], rgba[2], a);
    }
}

void unpremultiply(const uint32_t* in, uint8_t* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        uint32_t p = in[i];
        unsigned a = p >> 24;
        unsigned c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
        if (a == 0) {
            c[0] = c[1] = c[2] = 0;
        } else if (a < 255) {
            // Rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel above
            // its alpha would come out over 255, so it is capped.
            for (unsigned& v : c) v = v >= a ? 255 : (v * 255 + a / 2) / a;
        }
        rgba[0] = uint8_t(c[0]), rgba[1] = uint8_t(c[1]), rgba[2] = uint8_t(c[2]), rgba[3] = uint8_t(a);
    }
}

}  // namespace engine::pixelspans
