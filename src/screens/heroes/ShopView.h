// ShopView: the shop pop-up over the world map, the city screen or the hero upgrade popup. It
// swallows every touch, shows the honour balance (kept current through
// "UpdateMerShowNotification") and has two tabs: honour, with a rewarded video for free honour
// when the advertising allows it, and the lottery boards. Closing removes it, then posts
// "PopBoxViewExitNotification" and dispatches "shop_view_exit_notification". On its first
// opening the interface tutorial's step-4 story plays and a finger leads to the lottery tab.
#pragma once

#include <string>

#include "scene/Node.h"
#include "ui/Control.h"
#include "ui/UIWidget.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine
class RaffleView;

class ShopView : public engine::Node {
  public:
    // Tab tags.
    enum Tab { kTabHonour = 0, kTabRaffle = 2 };

    ShopView() = default;
    // Null when it cannot be built.
    static ShopView* create();
    bool init() override;
    void onEnter() override;

    void typeBtnPressed(engine::Ref* tab, engine::ui::Widget::TouchEventType event);
    void upDateSelTypeBtn(engine::ui::Button* tab);
    void updateContainerShow();
    // Opens the lottery tab without a sound.
    void showRaffleView();
    void updateMerShow();
    void videoBtnPressed(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void viewExit(engine::Ref* sender, engine::extension::Control::EventType event);
    void showTutorial(int step);
    // A tab button on "shop_typeBtn.png" with the named frame on it. Nothing calls it.
    engine::Node* typeBtnWithStr(const std::string& frame);

    engine::ui::Button* getSelectedTab() const { return _selectedTab; }
    engine::ui::Button* getRaffleTab() const { return _raffleTab; }
    engine::ui::Button* getHonourTab() const { return _honourTab; }
    engine::Sprite* getTabMarker() const { return _marker; }
    engine::Node* getHonourContainer() const { return _container; }
    RaffleView* getRaffleView() const { return _raffleView; }
    engine::ui::Button* getVideoBtn() const { return _videoBtn; }
    engine::Label* getMerLabel() const { return _merLabel; }

  protected:
    void initTabs();
    void initContents();

    engine::Label* _merLabel = nullptr;
    engine::ui::Button* _selectedTab = nullptr;
    engine::ui::Button* _raffleTab = nullptr;
    engine::Sprite* _marker = nullptr;
    engine::Node* _container = nullptr;
    RaffleView* _raffleView = nullptr;
    engine::ui::Button* _honourTab = nullptr;
    engine::ui::Button* _videoBtn = nullptr;
};
