// HeroUpLayer: the popup that shows one hero in detail and spends honour on it: picture, name,
// level and skill level with their upgrade buttons, computed stats, biography and skill text.
// A locked hero shows a lock and an unlock button that opens the shop on its lottery. Each
// upgrade asks for confirmation first (one box at a time), charges the cost, writes the new
// level and tells the other screens; a level-up also shows the result panel. The popup swallows
// every touch while open; its close button removes it.
#pragma once

#include <functional>
#include <string>

#include "foundation/HeroModel.h"
#include "foundation/ui/CusAlertBox.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine
class LvLabel;

class HeroUpLayer : public engine::Node, public CusAlertBoxProtocol {
  public:
    // Tags of the confirmation boxes: what button 0 confirms.
    enum AlertTag { kAlertShortOfHonour = -1, kAlertLvUp = 0, kAlertSlvUp = 1, kAlertUnlock = 2 };

    HeroUpLayer() = default;
    static HeroUpLayer* create(int hero);
    bool init(int hero);

    void initLeft();
    void updateLeftShow();
    void updateRight();
    void initRightDescription();
    engine::Node* skillDes();
    static engine::Node* desTitleWithStr(const std::string& text);

    void lvUpBtnPressed(engine::Ref* sender);
    void slvUpBtnPressed(engine::Ref* sender);
    void lvUp();
    void slvUp();
    void unlock();
    void unlockBtnPressed(engine::Ref* sender);
    CusAlertBox* cusAlert(const std::string& message);
    void alertBoxEventsCallBack(CusAlertBox* box, int index, const char* text) override;
    void viewExit(engine::Ref* sender);

    int getHeroTag() const { return _heroTag; }
    bool isAlertOpen() const { return _alertOpen; }
    const HeroModel& getModel() const { return _model; }
    engine::ui::Button* getLvUpBtn() const { return _lvUpBtn; }
    engine::ui::Button* getSlvUpBtn() const { return _slvUpBtn; }
    engine::ui::Button* getUnlockBtn() const { return _unlockBtn; }
    engine::ui::Button* getCloseBtn() const { return _closeBtn; }
    engine::ui::ScrollView* getScrollNode() const { return _scrollNode; }
    LvLabel* getLvLabel() const { return _lvLabel; }
    LvLabel* getSlvLabel() const { return _slvLabel; }
    engine::Sprite* getHeroSprite() const { return _heroSprite; }

  protected:
    // A box with the message at the popup's centre, tagged and marked as open.
    void openAlert(const std::string& message, int tag);
    // Asks to confirm an upgrade of that cost, or says the honour is short; nothing while a box
    // is open.
    void requestUpgrade(int cost, const char* confirmKey, int tag);
    // The hero's own events refresh the model from the save first: the lottery can raise the
    // same hero's level while the popup is open.
    void heroChanged(int hero, bool unlocked);
    void bindButton(engine::ui::Button* button, void (HeroUpLayer::*action)(engine::Ref*));

    bool _alertOpen = false;
    int _heroTag = -1;
    engine::Sprite* _heroSprite = nullptr;
    LvLabel* _lvLabel = nullptr;
    LvLabel* _slvLabel = nullptr;
    engine::ui::Button* _lvUpBtn = nullptr;
    engine::ui::Button* _slvUpBtn = nullptr;
    engine::ui::Button* _unlockBtn = nullptr;
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::ScrollView* _scrollNode = nullptr;
    HeroModel _model;
};
