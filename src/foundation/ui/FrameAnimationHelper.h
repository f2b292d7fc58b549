// FrameAnimationHelper: frame lists and once-played animations from numbered frame names
// (prefix + number + "." + extension), taken from the frame cache or loaded as image files.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Animation;
class AnimationFrame;
class SpriteFrame;
} // namespace engine

class FrameAnimationHelper {
  public:
    // 0: frames by name from the frame cache; anything else: each name loaded as an image file.
    enum ResourseType { kFrameCache = 0, kImageFile = 1 };

    // The names prefix + (start + i) + "." + extension for i in [0, count).
    static std::vector<std::string> frameNames(const std::string& prefix, int count, int start,
                                               const std::string& extension);
    // Frames that exist, in order (missing ones are skipped), each held by the list.
    static std::vector<engine::RefPtr<engine::SpriteFrame>>
    spriteFrames(const std::string& prefix, int count, int start, int type, const std::string& extension);
    // The same frames as animation frames of one delay unit each.
    static std::vector<engine::RefPtr<engine::AnimationFrame>>
    animationFrames(const std::string& prefix, int count, int start, int type, const std::string& extension);
    // An animation of those frames, played once, `delay` seconds per frame. Autoreleased.
    static engine::Animation* animation(const std::string& prefix, int count, float delay, int start = 0,
                                        int type = kFrameCache, const std::string& extension = "png");
};
