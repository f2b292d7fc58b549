// TowerShowItem: one item of the tower build menu (a tower kind with its cost, or the hero
// house with its cool-down), or of the hero-house picker (a defence hero with its name). Built
// from "csb/qx_tb_item.csb" (children "flag", "spt_lock", "spt_attack_fly", "btn", "label",
// "sprite_box"); the button's touch events go to the item's callback. The button reacts only
// while the item is enabled, unlocked and active; otherwise the icon is grey.
#pragma once

#include <functional>

#include "foundation/ui/CSBInterface.h"
#include "scene/Node.h"
#include "ui/UIWidget.h"

namespace engine {
class ProgressTimer;
class Sprite;
class Touch;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class TowerShowItem : public engine::Node, public CSBInterface {
  public:
    TowerShowItem() = default;
    using Callback = engine::ui::Widget::ccWidgetTouchCallback;
    static constexpr const char* kLayout = "csb/qx_tb_item.csb";
    static constexpr const char* kPlist = "ui_config/TowerShowLayer.plist";

    static TowerShowItem* create();
    // An item loaded from its own layout file, or null.
    static TowerShowItem* csCreate();
    bool init() override;

    virtual bool getIsEnable() const { return _enabled; }
    virtual void setIsEnable(bool enable);
    virtual bool getIsUnlock() const { return _unlocked; }
    virtual void setIsUnlock(bool unlock);
    virtual bool getIsActive() const { return _active; }
    virtual void setIsActive(bool active);
    virtual bool getIsHeroHouse() const { return _heroHouse; }
    virtual void setIsHeroHouse(bool heroHouse) { _heroHouse = heroHouse; }
    virtual int getCost() const { return _cost; }
    virtual void setCost(int cost) { _cost = cost; }
    void construct() override;

    // A tower kind: its icon and cost, usable while the battle's gold covers the cost.
    void loadWithTowerId(int kind);
    // A defence hero of the picker (-1: an empty slot).
    void loadWithHeroId(int type);
    // The hero house: its icon, name and cool-down.
    void loadHeroHouse();
    // The radial cool-down over the item (0-100), made on first use.
    void setPercentage(float percent);
    void showAttackFlyFlag(bool show);
    void addCallback(const Callback& callback) { _callback = callback; }
    void showNormalState(bool normal);
    void updateShowState();

    int getTowerKind() const { return _towerKind; }
    int getHeroType() const { return _heroType; }
    engine::Sprite* getIcon() const { return _icon; }
    engine::ui::Button* getButton() const { return _button; }
    engine::ui::Text* getLabel() const { return _label; }
    engine::Sprite* getLock() const { return _lock; }
    engine::Sprite* getFlyMark() const { return _flyMark; }
    engine::ProgressTimer* getProgress() const { return _progress; }
    bool isShownNormal() const { return _shownNormal; }

  protected:
    // Swallows touches inside the item's box while it is enabled.
    bool onItemTouchBegan(engine::Touch* touch);

    engine::Sprite* _icon = nullptr;
    engine::Sprite* _lock = nullptr;
    engine::Sprite* _flyMark = nullptr;
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _label = nullptr;
    int _towerKind = -1;
    int _heroType = -1;
    Callback _callback;
    bool _enabled = true;
    bool _unlocked = true;
    bool _active = true;
    bool _heroHouse = false;
    int _cost = 0;
    bool _shownNormal = true;
    engine::ProgressTimer* _progress = nullptr; // child
};
