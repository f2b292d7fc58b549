// ShowInfo: the unroll / hold / fade state machine.
#include "foundation/ui/ShowInfo.h"

#include <algorithm>

#include "actions/ActionInterval.h"
#include "render/Sprite.h"

// Plays a picture through growing, holding, fading and a last wait, one myRun call per frame. init
// leaves it idle with nothing unrolled; the owner sets kGrowing to start and can watch for kDone.
// The numbers of the states do not follow the order in which they run.
ShowInfo* ShowInfo::create(const std::string& image, int direction, float width, float height) {
    auto* info = new ShowInfo();
    if (!info->init(image, direction, width, height)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

bool ShowInfo::init(const std::string& image, int dir, float width, float height) {
    if (!Node::init()) return false;
    direction = dir;
    fullWidth = width;
    fullHeight = height;
    _sprite = engine::Sprite::create(image);
    if (!_sprite) _sprite = engine::Sprite::createPlaceholder(image, engine::Size(width, height));
    addChild(_sprite);
    state = kIdle;
    applyRect();
    return true;
}

// Shows the part of the picture unrolled so far, measured from the starting edge.
void ShowInfo::applyRect() {
    if (!_sprite || !_sprite->getTexture()) return;
    float x = 0, y = 0;
    // The rectangle starts where the visible part begins: with a full width of 200 and 50 unrolled
    // from the right, x is 150.
    if (direction == 1) x = fullWidth - curWidth;
    if (direction == 2) y = fullHeight - curHeight;
    const bool horizontal = direction == 0 || direction == 1;
    const float w = horizontal ? curWidth : fullWidth;
    const float h = horizontal ? fullHeight : curHeight;
    _sprite->setTextureRect(engine::Rect(x, y, w, h));
}

void ShowInfo::myRun(float dt) {
    timer += dt;
    switch (state) {
    case kGrowing:
        // Both sizes grow whatever the direction, and both must be full before the hold starts. At
        // 0.03 seconds, a step of 0.015 adds half, so two steps finish.
        curWidth = std::min(fullWidth, curWidth + fullWidth * dt / growTimeX);
        curHeight = std::min(fullHeight, curHeight + fullHeight * dt / growTimeY);
        applyRect();
        if (curWidth >= fullWidth && curHeight >= fullHeight) {
            state = kHolding;
            timer = 0;
        }
        break;
    case kHolding:
        if (timer > 1.5f) state = kFading;
        break;
    case kFading:
        // This state lasts a single step, so the fade action is started once. The 1.5 second wait
        // that follows covers its 0.8 seconds.
        if (_sprite) _sprite->runAction(engine::FadeOut::create(0.8f));
        state = kFaded;
        timer = 0;
        break;
    case kFaded:
        if (timer > 1.5f) state = kDone;
        break;
    default:
        break;
    }
}
