// DailyItem: one day of the daily reward panel, built from "csb/qx_daily_item.csb": the day's
// text, a flag for the day to claim today and a flag for a day already claimed.
#pragma once

#include "foundation/ui/CSBInterface.h"
#include "ui/UIWidget.h"

class DailyItem : public engine::ui::Widget, public CSBInterface {
  public:
    DailyItem() = default;
    static DailyItem* create();
    // The cell layout with its reader registered; null when it cannot be loaded.
    static DailyItem* csCreate();

    void construct() override;
    // Day 0-6, shown as the localised "第一天" ... "第七天".
    void setDay(int day);
    void showActive(bool active);
    void showGetted(bool got);

    bool isActive() const;
    bool isGetted() const;
};
