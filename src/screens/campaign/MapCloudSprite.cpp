// MapCloudSprite: the per-frame fade, drift and recycling of one cloud.
#include "screens/campaign/MapCloudSprite.h"

#include <algorithm>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"

namespace {
// Runs one cloud as a small state machine going from fading in to shown to fading out and round
// again. initImg() sets the start values and adds the picture as a child; after that m_cloudRun()
// is to be called once per frame and ends by placing the picture through m_setPos(). Fading and
// drifting count frames, and only the shown time counts seconds.
const engine::Vec2 kSlotPoints[MapCloudSprite::kSlots] = {
    {50, 550}, {600, 300}, {400, 150}, {300, 150}, {700, 500}, {430, 350}, {100, 550}, {800, 150}, {375, 750},
};
} // namespace

MapCloudSprite* MapCloudSprite::create(int kind, float speed, int slot) {
    auto* cloud = new MapCloudSprite();
    if (!cloud->initImg(kind, speed, slot)) {
        cloud->release();
        return nullptr;
    }
    cloud->autorelease();
    return cloud;
}

engine::Vec2 MapCloudSprite::slotPoint(int slot) {
    // The added kSlots brings negative numbers into range: -1 gives -1 + 9 = 8.
    return kSlotPoints[((slot % kSlots) + kSlots) % kSlots];
}

bool MapCloudSprite::initImg(int cloudKind, float cloudSpeed, int startSlot) {
    if (!Sprite::init()) return false;
    const std::string file = CommonUtiles::formatString("image/mapcloudimg%d.png", cloudKind);
    _picture = engine::Sprite::create(file);
    if (!_picture) _picture = engine::Sprite::createPlaceholder(file, engine::Size(300, 150));
    _picture->setScale(Config::ratio());
    _picture->setOpacity(0);
    state = kFadingIn;
    alpha = 0;
    kind = cloudKind;
    speed = cloudSpeed;
    slot = startSlot;
    const engine::Vec2 start = slotPoint(startSlot);
    // The clouds of slots 3-5 start one map page further right, those of 6-8 two pages.
    x = start.x + (startSlot >= 6 ? 2048.0f : startSlot >= 3 ? 1024.0f : 0.0f);
    y = start.y;
    lastHalfOffset = 0;
    m_setPos(x, y);
    addChild(_picture);
    return true;
}

void MapCloudSprite::m_setPos(float px, float py) {
    const engine::Size screen = Config::ScreenSize();
    // The design space of 960 x 640 is stretched per axis, so x 480 on a screen 1920 wide lands at
    // 960.
    _picture->setPosition(px * screen.width / 960.0f, py * screen.height / 640.0f);
}

void MapCloudSprite::m_cloudRun(float dt, float offset) {
    const float half = offset * 0.5f;
    switch (state) {
        case kFadingIn:
            alpha += 5;
            if (alpha >= kMaxAlpha) {
                alpha = kMaxAlpha;
                state = kShown;
                shownTime = 0;
            }
            _picture->setOpacity(static_cast<uint8_t>(alpha));
            break;
        case kFadingOut:
            alpha -= 0.5f;
            if (alpha <= 0) {
                alpha = 0;
                state = kFadingIn;
            }
            _picture->setOpacity(static_cast<uint8_t>(alpha));
            break;
        case kShown:
            shownTime += dt;
            if (shownTime >= kShownSeconds) {
                shownTime = 0;
                state = kFadingOut;
            }
            break;
        default: return;
    }
    // Only the change of the half offset since the last frame counts: at speed 0.5, an offset
    // going from 100 to 120 moves the cloud by 0.5 - 50 + 60 = 10.5.
    x += speed - lastHalfOffset + half;
    lastHalfOffset = half;
    if (x >= kRecycleX) {
        slot = (slot + 1) % kSlots;
        const engine::Vec2 start = slotPoint(slot);
        x = start.x;
        y = start.y;
        // Falls from 0.5 at slot 0 to 0.1 at slot 8, so it stays above zero and the cloud keeps
        // drifting right.
        speed = 0.5f - 0.05f * slot;
        state = kFadingIn;
        alpha = 0;
        _picture->setOpacity(0);
    }
    m_setPos(x, y);
}
