// YaMenPopBox: the modal box in which the player of a city pages through the city's challenge
// maps, starts a challenge (game mode 1 and the selected challenge in the save, then the
// pre-battle loading screen pushed over the city) and collects a won challenge's honour. Pages
// are dragged anywhere on the screen and snap to whole pages; arrows step one page. Leaving the
// scene graph posts "PopBoxViewExitNotification". Engine thread only.
#pragma once

#include "scene/Node.h"
#include "screens/campaign/BuilderInterface.h"

namespace engine {
class Array;
class Event;
class Label;
class Menu;
class MenuItemSprite;
class Touch;
namespace extension {
class ScrollView;
}
} // namespace engine
class PageNumNode;

class YaMenPopBox : public engine::Node, public BuilderInterface {
  public:
    static constexpr float kPageWidth = 660;
    static constexpr const char* kExitNotification = "PopBoxViewExitNotification";

    static YaMenPopBox* create(int city);
    ~YaMenPopBox() override;
    bool initWithCity(int city);

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // "viewExit" on the box itself resolves to viewExit; everything else to none.
    engine::extension::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                                 const char* selectorName) override;

    void initBtns();
    // The reward button's look and label from the current page's reward state.
    void updateBtns();
    void updateArrows();
    void moveToPage(int page);
    void moveToNextPage(int step);
    // Snaps the dragged pages to the nearest whole page.
    void adjudgScrollView();
    void ctrBtnPressed(engine::Ref* sender);
    void btnPressed(engine::Ref* sender);
    void viewExit(engine::Ref* sender, engine::extension::Control::EventType event);
    int currentPageId() const;

    int getCity() const { return _city; }
    int getCurrentPage() const;
    int getRewardState() const { return _rewardState; }
    engine::Label* getTitleLabel() const { return _title; }
    PageNumNode* getPageDots() const { return _pageDots; }
    engine::extension::ScrollView* getPageView() const { return _pageView; }
    engine::Array* getChallenges() const { return _challenges; }
    engine::MenuItemSprite* getLeftArrow() const { return _leftArrow; }
    engine::MenuItemSprite* getRightArrow() const { return _rightArrow; }
    engine::MenuItemSprite* getChallengeButton() const { return _challengeBtn; }
    engine::MenuItemSprite* getRewardButton() const { return _rewardBtn; }

  private:
    YaMenPopBox() = default;
    // Moves the pages by the touch's horizontal step since its previous location.
    void dragPages(engine::Touch* touch);

    int _city = 0;
    engine::Label* _title = nullptr;
    int _unused0 = 0;
    PageNumNode* _pageDots = nullptr;
    engine::extension::ScrollView* _pageView = nullptr;
    engine::Array* _challenges = nullptr; // retained
    engine::MenuItemSprite* _leftArrow = nullptr;
    engine::MenuItemSprite* _rightArrow = nullptr;
    engine::MenuItemSprite* _challengeBtn = nullptr;
    engine::MenuItemSprite* _rewardBtn = nullptr;
    int _unused1 = 0;
    bool _touchInPages = false;
    int _rewardState = 0;
};
