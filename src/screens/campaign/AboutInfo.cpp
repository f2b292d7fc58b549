// AboutInfo: reveal, hold and fade of one credit picture.
#include "screens/campaign/AboutInfo.h"

#include <algorithm>

#include "foundation/Config.h"
#include "screens/campaign/MyclipSprite.h"

// One rectangle shared by all pictures: whichever one is revealing overwrites it, and the end of a
// fade empties it.
engine::Rect AboutInfo::clipRect;

AboutInfo* AboutInfo::create() {
    return engine::createAndInit<AboutInfo>();
}

// A failed load returns before anything is attached. The position goes to the child picture and
// not to this node, so (x, y) are screen coordinates only while the node itself stays at (0, 0).
bool AboutInfo::Myinit(const std::string& file, float x, float y) {
    _picture = MyclipSprite::create(file);
    if (!_picture) return false;
    const float ratio = Config::ratio();
    _picture->setScale(ratio);
    _picture->setPosition(x, y);
    _picture->setOpacity(0);
    addChild(_picture);
    _x = x;
    _y = y;
    _fullWidth = _picture->getContentSize().width * ratio;
    _fullHeight = _picture->getContentSize().height * ratio;
    _shownWidth = _shownHeight = 0;
    _alpha = 255;
    _state = kIdle;
    return true;
}

void AboutInfo::onTimer(float dt) {
    switch (_state) {
        case kIdle:
            _stateTime = 0;
            if (_picture) _picture->setOpacity(0);
            break;
        case kRevealing:
            if (_picture) _picture->setOpacity(255);
            // Growth follows dt: at 1/60 s a step adds 28/60, about 0.47 of the full size, so the
            // third step reaches it. The min caps both sides at exactly the full size, which the
            // test below relies on.
            _shownWidth = std::min(_fullWidth, _shownWidth + _fullWidth * dt * 28);
            _shownHeight = std::min(_fullHeight, _shownHeight + _fullHeight * dt * 28);
            clipRect = engine::Rect(_x - _fullWidth / 2, _y - _fullHeight / 2, _shownWidth, _shownHeight);
            if (_shownWidth >= _fullWidth && _shownHeight >= _fullHeight) {
                _state = kHolding;
                _stateTime = 0;
                // Zeroed for the next round, since setState changes nothing but the state.
                _shownWidth = _shownHeight = 0;
            }
            break;
        case kHolding:
            _stateTime += dt;
            if (_stateTime >= 2.0f) {
                _state = kFading;
                _stateTime = 0;
            }
            break;
        case kFading:
            // The cast drops the fraction: at 1/60 s, 6.375 becomes 6, so a fade from 255 takes 43
            // steps and ends at -3. The clamp on the next line keeps such a negative value from
            // wrapping to a nearly opaque 253.
            _alpha -= static_cast<int>(dt * 255 * 1.5f);
            if (_picture) _picture->setOpacity(static_cast<uint8_t>(std::max(0, _alpha)));
            if (_alpha <= 0) {
                // Full alpha is restored here because the next round's reveal does not reset it.
                _alpha = 255;
                _state = kDone;
                _shownWidth = _shownHeight = 0;
                clipRect = engine::Rect(clipRect.origin, engine::Size(0, 0));
                if (_picture) _picture->setOpacity(0);
            }
            break;
        default: break;
    }
}
