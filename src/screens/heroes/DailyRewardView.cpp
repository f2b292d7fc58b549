// DailyRewardView: the streak rules, the network time, the cells and the claim.
#include "screens/heroes/DailyRewardView.h"

#include <algorithm>

#include <json/json.h>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/ui/CSBLoader.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "screens/heroes/DailyItem.h"
#include "screens/heroes/DailyItemReader.h"
#include "screens/heroes/DailyRewardViewReader.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
// Works out and shows the seven-day check-in panel. construct asks for the network time and wires
// the buttons; updateShow then combines that time with the saved row, lets stateFor decide which
// cells are active or claimed, and passes the result to the cells and the claim button. A claim
// writes the row through getReward and runs updateShow again. The time lives in this file-wide
// variable, so it outlasts a single panel.
long long s_currentTime = 0;
} // namespace

long long DailyRewardView::currentTime() {
    return s_currentTime;
}

void DailyRewardView::setCurrentTime(long long seconds) {
    s_currentTime = seconds;
}

DailyRewardView::State DailyRewardView::stateFor(long long now, long long timestamp, int times) {
    State s;
    // Raising now to the timestamp keeps a at or above b, so a clock behind the last claim counts
    // as the same day.
    const long long a = dayOf(std::max(now, timestamp)), b = dayOf(timestamp);
    if (a - b == 1)
        s.shown = times;
    else if (a - b >= 2)
        s.shown = 0;
    else
        s.shown = times > 1 ? times - 1 : 0;
    s.canGet = a > b;
    for (int i = 0; i < kDays; ++i) {
        // The active cell also counts as claimed when the claim was made today. With 3 claims, the
        // last one yesterday, shown is 3: cells 0 to 2 are claimed and cell 3 is active. After
        // today's claim times is 4, shown is 4 - 1 = 3, and cell 3 is claimed too.
        s.got[i] = i < s.shown || (i == s.shown && a == b);
        s.active[i] = i == s.shown;
    }
    return s;
}

DailyRewardView* DailyRewardView::create() {
    return engine::createAndInit<DailyRewardView>();
}

DailyRewardView* DailyRewardView::csCreate() {
    // Both readers are passed because the panel's layout contains DailyItem cells; the null ends
    // the argument list.
    engine::Node* root = CSBLoader::loadCSBWithReader("csb/qx_dailyreward_view.csb", "DailyRewardViewReader",
                                                      &DailyRewardViewReader::getInstance, "DailyItemReader",
                                                      &DailyItemReader::getInstance, nullptr);
    auto* view = dynamic_cast<DailyRewardView*>(root);
    if (!view) return nullptr;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->ignoreAnchorPointForPosition(false);
    return view;
}

bool DailyRewardView::init() {
    if (!Layer::init()) return false;
    _veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 155));
    _veil->ignoreAnchorPointForPosition(false);
    _veil->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _veil->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_veil, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches that reach the view are claimed and swallowed, so they do not travel on to what lies
    // beneath the panel.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DailyRewardView::construct() {
    // The layout has given the view its size: the veil stays at its centre.
    _veil->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // A failed or malformed reply counts as time 0, which the saved timestamp then raises.
    CommonUtiles::getNetTimestamp(
        [this](const Json::Value& reply) {
            setCurrentTime(static_cast<long long>(jsonDouble(jsonMember(reply, "timestamp"), 0)));
            updateShow();
        },
        this);
    // Shows the saved state without waiting for the reply. _getBtn is not looked up yet, so this
    // call cannot enable it; a later updateShow can.
    updateShow();

    if (auto* title = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("title"))) {
        const engine::Color3B c = Config::fontColor2();
        title->setString(Config::localString("Daily Reward"));
        title->setTextColor(engine::Color4B(c.r, c.g, c.b, 255));
        title->enableOutline(engine::Color4B(c.r, c.g, c.b, 255), 2);
    }
    _getBtn = dynamic_cast<engine::ui::Button*>(findChildByNameRecursive("btn_get"));
    if (_getBtn) {
        _getBtn->setTitleColor(engine::Color3B(255, 233, 198));
        if (engine::Label* label = _getBtn->getTitleRenderer()) {
            label->enableShadow(engine::Color4B::BLACK, engine::Size(1, -1));
            label->enableOutline(engine::Color4B(255, 233, 198, 255), 1);
        }
        _getBtn->setEnabled(false);
        _getBtn->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED) return;
            // The claim must be saved first: updateShow reads the row again and then disables the
            // button, as the last claim is now today.
            getReward();
            updateShow();
        });
    }
    _backBtn = dynamic_cast<engine::ui::Button*>(findChildByNameRecursive("btn_back"));
    if (_backBtn) {
        _backBtn->setPressedActionEnabled(true);
        _backBtn->setZoomScale(0.1f);
        _backBtn->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) removeFromParent();
        });
    }
}

void DailyRewardView::updateShow() {
    engine::Dictionary* row = GameData::shareData()->getDailyRewardData();
    // With no row the stamp is 0, a day long before the calendar. While the current time is 0 as
    // well, both days are equal and claiming stays off; a real network time makes the gap large
    // and turns it on.
    const long long stamp = row ? static_cast<long long>(row->valueForKey("timestamp")->uintValue()) : 0;
    const int times = row ? row->valueForKey("times")->intValue() : 0;
    // The raised time is stored back, since getReward writes this variable as the new timestamp
    // and must not move it backwards.
    s_currentTime = std::max(s_currentTime, stamp);
    const State state = stateFor(s_currentTime, stamp, times);
    if (_getBtn) _getBtn->setEnabled(state.canGet);
    for (int i = 0; i < kDays; ++i) {
        auto* cell = dynamic_cast<DailyItem*>(
            findChildByNameRecursive(CommonUtiles::formatString("daily_item_%d", i)));
        if (!cell) continue;
        cell->setDay(i);
        cell->showActive(state.active[i]);
        cell->showGetted(state.got[i]);
    }
}

void DailyRewardView::getReward() {
    engine::Dictionary* row = GameData::shareData()->getDailyRewardData();
    const int times = row ? row->valueForKey("times")->intValue() : 0;
    GameData::shareData()->setDailyRewardData(static_cast<unsigned long>(s_currentTime), (times + 1) % 8);
}
