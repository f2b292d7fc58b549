// Shared helpers of the unit tests: scripted draws of CommonUtiles::myRand_0_1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Random.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace unittest {

// The 32-bit draw that myRand_0_1 turns into r (r in [0, 1]).
inline uint32_t drawOf(double r) {
    return static_cast<uint32_t>(r * 2147483648.0);
}

// Queues draws r0, r1, ... on a freshly seeded random source (draw count 0).
inline void scriptDraws(const std::vector<double>& rs) {
    engine::RandomSource* source = engine::RandomSource::getInstance();
    source->clearScriptedSequence();
    source->seed(7);
    std::vector<uint32_t> values;
    for (double r : rs)
        values.push_back(drawOf(r));
    source->setScriptedSequence(values);
}

inline uint64_t drawsMade() {
    return engine::RandomSource::getInstance()->drawCount();
}

// Registers a w x h single-colour frame under `name` in the frame cache (for pictures the pack
// leaves to other screens, such as a hero's bullet).
inline void solidFrame(const std::string& name, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 200);
    engine::Image image;
    if (!image.initWithRawData(px.data(), w, h)) return;
    engine::Texture2D* tex = engine::Texture2D::createWithImage(image);
    if (!tex) return;
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, float(w), float(h))), name);
}

} // namespace unittest
