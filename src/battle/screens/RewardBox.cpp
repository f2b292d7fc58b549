// RewardBox: the box's children, its touches and its three effects.
#include "battle/screens/RewardBox.h"

#include "actions/Actions.h"
#include "battle/screens/RewardBoxReader.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "ui/UIWidget.h"

// Runs one reward box from layout to opening. construct looks the parts up by name once the
// layout's children exist, and setIsLock then swaps lock plate and flag to match _locked. A touch
// goes through buttonTouched to the owner's callback, which decides what follows. The unlock and
// open effects only animate and report through their callbacks; they leave _locked and _openable
// to the caller.
RewardBox* RewardBox::create() {
    return engine::createAndInit<RewardBox>();
}

RewardBox* RewardBox::csCreate() {
    // The cast also gives null when the loaded root is not a RewardBox.
    return dynamic_cast<RewardBox*>(CSBLoader::loadCSBWithReader(
        "csb/qx_victory_reward_item.csb", "RewardBoxReader", &RewardBoxReader::getInstance, nullptr));
}

bool RewardBox::init() {
    if (!Node::init()) return false;
    _locked = false;
    _openable = true;
    return true;
}

void RewardBox::construct() {
    _button = findChildByNameRecursive("btn");
    _flagLock = findChildByNameRecursive("spt_flag_lock");
    _lock = _flagLock ? _flagLock->findChildByNameRecursive("spt_lock") : nullptr;
    _flag = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("spt_flag"));
    if (auto* button = dynamic_cast<engine::ui::Widget*>(_button))
        button->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType) { buttonTouched(); });
    // A setIsLock call made before construct finds no children and only records the flag, so it is
    // applied to them here.
    setIsLock(_locked);
}

void RewardBox::buttonTouched() {
    if (_openable && _pressed) _pressed(this);
}

void RewardBox::setIsLock(bool locked) {
    _locked = locked;
    if (_flagLock) _flagLock->setVisible(locked);
    if (_flag) _flag->setVisible(!locked);
}

void RewardBox::showRejectEffect() {
    CommonUtiles::runRejectEffect(_flagLock, nullptr);
}

void RewardBox::showUnlockEffect(const std::function<void()>& done) {
    // Builds a fresh action for each path below; done is copied into it, so the caller's function
    // need not outlive this call.
    auto finish = [done] {
        return engine::CallFunc::create([done] {
            if (done) done();
        });
    };
    // Without the lock parts there is nothing to animate, but done still runs, as an action on the
    // box.
    if (!_lock || !_flagLock) {
        runAction(finish());
        return;
    }
    engine::Node* plate = _flagLock;
    const float rise = getContentSize().height / 2;
    CommonUtiles::runRejectEffect(
        _lock, engine::Sequence::create(
                   engine::EaseOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0, rise)), 0.7f),
                   engine::CallFunc::create([plate, finish] {
                       plate->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), finish()));
                   })));
}

void RewardBox::showOpenEffect(const std::function<void(RewardBox*)>& done) {
    QXAudioManager::getInstance()->playEffect("chest-open");
    auto opened = engine::CallFunc::create([this, done] {
        if (done) done(this);
    });
    engine::Animation* opening = FrameAnimationHelper::animation("gv_reward_box_", 6, 0.1f, 0);
    engine::Animation* after = FrameAnimationHelper::animation("gv_reward_box_", 3, 0.1f, 6);
    // If the flag or either animation is missing, the box itself runs the callback, so the
    // caller's flow continues.
    if (!_flag || !opening || !after) {
        runAction(opened);
        return;
    }
    _flag->runAction(
        engine::Sequence::create(engine::Animate::create(opening), opened, engine::Animate::create(after)));
}
