// HelpTitleLayer: the ticker's frame clock.
#include "screens/campaign/HelpTitleLayer.h"

#include "foundation/CommonUtiles.h"
#include "screens/campaign/HelpTitleSprite.h"

// Starts a ticker child on a random tip and passes it each frame's time; init fails before
// scheduling if there is no ticker, so update needs no null test.
HelpTitleLayer* HelpTitleLayer::myCreate() {
    return engine::createAndInit<HelpTitleLayer>();
}

bool HelpTitleLayer::init() {
    if (!Layer::init()) return false;
    _ticker = HelpTitleSprite::create(static_cast<int>(CommonUtiles::myRand() % HelpTitleSprite::kTips));
    if (!_ticker) return false;
    addChild(_ticker);
    scheduleUpdate();
    return true;
}

void HelpTitleLayer::update(float dt) {
    _ticker->step(dt);
}
