// HelpTitleSprite: the ticker's phases.
#include "screens/campaign/HelpTitleSprite.h"

#include <algorithm>
#include <vector>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Label.h"
#include "render/Sprite.h"

// Runs a looping animation as a state machine that step advances by elapsed time. At 960 units a
// second the frame needs 0.5 s to reach x 480, holds for 4 s while the text fades in and out, and
// needs 0.5 s more to reach 960; one further step picks the next tip. Position, scale and
// opacities are kept as plain numbers and written to the sprite and label as they change.
HelpTitleSprite* HelpTitleSprite::create(int tip) {
    auto* ticker = new HelpTitleSprite();
    return engine::finishCreate(ticker, ticker->init(tip));
}

const std::string& HelpTitleSprite::tipText(int tip) {
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid.
    static const std::vector<std::string> tips = [] {
        std::vector<std::string> all;
        std::string first;
        for (int i = 0; i < 13; ++i)
            first += "青青河边草0";
        all.push_back(first);
        for (int i = 1; i < kTips; ++i)
            all.push_back(CommonUtiles::formatString("青青河边草%d", i));
        return all;
    }();
    return tips[static_cast<std::size_t>(tip >= 0 && tip < kTips ? tip : 0)];
}

bool HelpTitleSprite::init(int tip) {
    if (!Node::init()) return false;
    _tip = tip >= 0 && tip < kTips ? tip : 0;
    _baseScale = Config::ratio();
    _frame = engine::Sprite::createWithSpriteFrameName("gameTitleImg.png");
    if (!_frame) _frame = engine::Sprite::createPlaceholder("gameTitleImg.png", engine::Size(400, 120));
    _frame->setScale(0);
    _frame->setOpacity(0);
    addChild(_frame);
    _label = engine::Label::createWithSystemFont(tipText(_tip), "Marker Felt", 25, engine::Size(463, 233),
                                                 engine::TextHAlignment::LEFT);
    _label->setTextColor(engine::Color4B(255, 0, 0, 255));
    _label->setScale(Config::ratio());
    _label->setPosition(490 * Config::ratio_X(), 290 * Config::ratio_y());
    _label->setOpacity(0);
    addChild(_label);
    place();
    return true;
}

void HelpTitleSprite::place() {
    _frame->setPosition(_x * Config::ratio_X(), _y * Config::ratio_y());
}

void HelpTitleSprite::step(float dt) {
    switch (_phase) {
    case kEntering:
        // Scale at 2 a second and opacity at 510 a second both fill in 0.5 s, in time with the
        // slide. The clamps keep a long frame from overshooting.
        _scaleFactor = std::min(1.0f, _scaleFactor + 2 * dt);
        _frame->setScale(_scaleFactor * _baseScale);
        _x += 960 * dt;
        if (_x >= 480) {
            _x = 480;
            _timer = 0;
            _phase = kShowing;
        }
        _frameOpacity = std::min(255.0f, _frameOpacity + 510 * dt);
        break;
    case kShowing:
        _timer += dt;
        if (_timer >= 4) {
            _phase = kLeaving;
            _timer = 0;
        } else if (_timer > 3.5f) {
            // The text fades in from 0.1 s, is full by about 0.6 s, and starts to fade out after
            // 3.5 s.
            _labelOpacity = std::max(0.0f, _labelOpacity - 510 * dt);
        } else if (_timer >= 0.1f) {
            _labelOpacity = std::min(255.0f, _labelOpacity + 510 * dt);
        }
        break;
    case kLeaving:
        _x += 960 * dt;
        if (_x >= 960) {
            _x = 960;
            _timer = 0;
            _phase = kNextTip;
        }
        _scaleFactor = std::max(0.0f, _scaleFactor - 2 * dt);
        _frame->setScale(_scaleFactor * _baseScale);
        _frameOpacity = std::max(0.0f, _frameOpacity - 510 * dt);
        break;
    default:
        // Wraps from tip 29 to tip 0. The text is swapped and the frame sent back to the left
        // while the frame is shrunk away.
        _tip = (_tip + 1) % kTips;
        _phase = kEntering;
        _label->setString(tipText(_tip));
        _x = 0;
        break;
    }
    // The opacities are held as floats because a 1/60 s frame adds 8.5; stored as bytes they would
    // lose the half each time.
    _frame->setOpacity(static_cast<uint8_t>(_frameOpacity));
    _label->setOpacity(static_cast<uint8_t>(_labelOpacity));
    place();
}
