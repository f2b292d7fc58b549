// DailyRewardView: the seven-day check-in panel, built from "csb/qx_dailyreward_view.csb" with
// seven DailyItem cells: one claim per calendar day, a missed day shown as a broken streak. Its
// state is the save's daily_reward_table row (timestamp of the last claim, claims in the
// streak) and the current time, taken from the network-time service and kept for the run. A
// claim records itself and grants nothing. No screen opens the panel.
#pragma once

#include <array>

#include "foundation/ui/CSBInterface.h"
#include "scene/Layer.h"

namespace engine {
class LayerColor;
namespace ui {
class Button;
}
} // namespace engine

class DailyRewardView : public engine::Layer, public CSBInterface {
  public:
    static constexpr int kDays = 7;
    // The first day of the check-in calendar (seconds since 1970).
    static constexpr long long kEpoch = 1446393600;

    struct State {
        int shown = 0;       // days shown as claimed in the streak
        bool canGet = false; // the claim button is enabled
        std::array<bool, kDays> active{};
        std::array<bool, kDays> got{};
    };
    // Day number of a time, on signed values: a time before the calendar gives a day long past.
    static long long dayOf(long long seconds) { return (seconds - kEpoch) / 86400; }
    // The panel for the current time (already raised to the timestamp), the last claim and the
    // streak's claims.
    static State stateFor(long long now, long long timestamp, int times);

    DailyRewardView() = default;
    static DailyRewardView* create();
    // The panel layout with both readers registered; null when it cannot be loaded.
    static DailyRewardView* csCreate();
    bool init() override;
    void construct() override;

    void updateShow();
    void getReward();

    // The current time kept for the run (0 until the network has answered).
    static long long currentTime();
    static void setCurrentTime(long long seconds);

    engine::ui::Button* getGetBtn() const { return _getBtn; }
    engine::ui::Button* getBackBtn() const { return _backBtn; }

  protected:
    engine::LayerColor* _veil = nullptr;
    engine::ui::Button* _getBtn = nullptr;
    engine::ui::Button* _backBtn = nullptr;
};
