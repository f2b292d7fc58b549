// FrameAnimationHelper: numbered frame lookup.
#include "foundation/ui/FrameAnimationHelper.h"

#include "foundation/CommonUtiles.h"
#include "render/Animation.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

// Numbers run upwards from start without zero padding: prefix "run_", count 3, start 1 and
// extension "png" give run_1.png, run_2.png and run_3.png. A count of 0 or less gives an empty
// list.
std::vector<std::string> FrameAnimationHelper::frameNames(const std::string& prefix, int count, int start,
                                                          const std::string& extension) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(CommonUtiles::formatString("%s%d.%s", prefix.c_str(), start + i, extension.c_str()));
    return names;
}

// With kFrameCache the names are looked up in the sprite frame cache; with any other type each
// name is loaded as an image file and the whole picture becomes the frame.
std::vector<engine::RefPtr<engine::SpriteFrame>>
FrameAnimationHelper::spriteFrames(const std::string& prefix, int count, int start, int type,
                                   const std::string& extension) {
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    for (const std::string& name : frameNames(prefix, count, start, extension)) {
        engine::SpriteFrame* frame = nullptr;
        if (type == kFrameCache) {
            frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        } else if (engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(name)) {
            const engine::Size s = tex->getContentSize();
            frame = engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, s.width, s.height));
        }
        // Names that cannot be found are skipped, so the list can be shorter than count and later
        // frames move up.
        if (frame) frames.emplace_back(frame);
    }
    return frames;
}

std::vector<engine::RefPtr<engine::AnimationFrame>>
FrameAnimationHelper::animationFrames(const std::string& prefix, int count, int start, int type,
                                      const std::string& extension) {
    std::vector<engine::RefPtr<engine::AnimationFrame>> out;
    // Each frame lasts one delay unit, so the animation's delay per unit is the time per frame.
    for (auto& frame : spriteFrames(prefix, count, start, type, extension))
        out.emplace_back(engine::AnimationFrame::create(frame.get(), 1.0f));
    return out;
}

// Plays once. Eight frames with a delay of 0.1 last 0.8 seconds; a skipped frame shortens that by
// 0.1. If no frame is found, the result is an animation without frames, not null.
engine::Animation* FrameAnimationHelper::animation(const std::string& prefix, int count, float delay,
                                                   int start, int type, const std::string& extension) {
    auto* anim = engine::Animation::create();
    for (auto& frame : animationFrames(prefix, count, start, type, extension))
        anim->addFrame(frame.get());
    anim->setDelayPerUnit(delay);
    anim->setLoops(1);
    return anim;
}
