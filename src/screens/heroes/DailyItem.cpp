// DailyItem: the day text and the two flags.
#include "screens/heroes/DailyItem.h"

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/ui/CSBLoader.h"
#include "screens/heroes/DailyItemReader.h"
#include "ui/UIText.h"

// Drives the look of one day cell in the reward panel. The layout supplies the children and the
// methods look them up by name on each call, so a child that is absent is skipped. The cell keeps
// no state of its own: whether it is active or claimed is read back from the visibility of its
// flags.
DailyItem* DailyItem::create() {
    return engine::createAndInit<DailyItem>();
}

DailyItem* DailyItem::csCreate() {
    return dynamic_cast<DailyItem*>(CSBLoader::loadCSBWithReader("csb/qx_daily_item.csb", "DailyItemReader",
                                                                 &DailyItemReader::getInstance, nullptr));
}

void DailyItem::construct() {
    showActive(false);
    showGetted(false);
}

void DailyItem::setDay(int day) {
    static const char* const numerals[] = {"一", "二", "三", "四", "五", "六", "七"};
    // Guards the seven-entry table; a day out of range leaves the text as it was.
    if (day < 0 || day > 6) return;
    // Day 2 picks the third numeral and gives the key "第三天", which is then localised.
    if (auto* text = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_day")))
        text->setString(Config::localString(CommonUtiles::formatString("第%s天", numerals[day])));
}

void DailyItem::showActive(bool active) {
    if (engine::Node* flag = findChildByNameRecursive("flag_active")) flag->setVisible(active);
    if (auto* text = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_day"))) {
        const engine::Color3B colour = active ? engine::Color3B(129, 255, 0) : Config::fontColor2();
        text->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    }
}

void DailyItem::showGetted(bool got) {
    if (engine::Node* flag = findChildByNameRecursive("flag_get")) flag->setVisible(got);
}

bool DailyItem::isActive() const {
    engine::Node* flag = findChildByNameRecursive("flag_active");
    // A cell without the flag counts as not active.
    return flag && flag->isVisible();
}

bool DailyItem::isGetted() const {
    engine::Node* flag = findChildByNameRecursive("flag_get");
    return flag && flag->isVisible();
}
