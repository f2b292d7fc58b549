// HelpLayer: the help book the battle's pause box opens in a scene of its own (its back button
// pops it). Three tabs: towers (nine cards on three pages), enemies (seventeen cards on six
// pages) and operations (two pages with one picture each). A card shows a unit's name,
// portrait, three star ratings and a scrolling introduction. Pages are swiped sideways and
// snap to whole pages, with page dots below; each tab keeps its own position. Page sets and
// pages are built when first shown. Engine thread only.
#pragma once

#include "foundation/ui/BaseInterfaceLayer.h"

namespace engine {
class Dictionary;
class Node;
namespace extension {
class ControlButton;
class ScrollView;
} // namespace extension
} // namespace engine
class PageNumNode;

class HelpLayer : public BaseInterfaceLayer {
  public:
    enum Tab { kTowers = 0, kEnemies = 1, kOperations = 2 };
    static constexpr float kPageWidth = 960;
    static constexpr float kPageHeight = 486;
    // A horizontal move of more than this many units turns a touch into a swipe.
    static constexpr float kDragThreshold = 30;

    static HelpLayer* create();
    // A new scene holding a new help book, or null.
    static engine::Scene* scene();
    ~HelpLayer() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void exit(engine::Ref* sender, int controlEvent) override;

    void initBtns();
    engine::extension::ControlButton* typeBtnWithStr(const std::string& title);
    void typeBtnPressed(engine::Ref* sender, int controlEvent);
    void updateSelTypeBtn(engine::extension::ControlButton* button);
    void updatePageShow();
    void updatePageNumNode();
    engine::extension::ScrollView* getSeletPages();
    engine::extension::ScrollView* getPagesWithType(int tab);
    engine::Node* getPage(int tab, int page);
    engine::Node* getPageElement(int tab, int index);
    // The card of a tower (0-8) or an enemy (0-16); null beyond them and for other tabs.
    engine::Node* getElementBg(int tab, int index);
    // A row of stars for a rating (a batch of "star.png"): whole stars, then the fraction of
    // one, cut from the left; empty for 0.
    engine::Node* getStars(float rating);
    static int getPageCount(int tab);
    // Snaps the selected tab's pages to the nearest whole page.
    void adjudgScrollView();
    // The cost icon with an amount in green beside it.
    engine::Node* getGold(int amount);

    int getSelectedTab() const;
    engine::extension::ControlButton* getTabButton(int tab) const;
    PageNumNode* getPageDots() const { return _pageDots; }
    bool isDragging() const { return _dragging; }

    HelpLayer() = default;

  private:
    void dragPages(engine::Touch* touch);

    engine::Dictionary* _pageCache = nullptr; // retained: tab -> array of pages
    engine::extension::ControlButton* _selectedTab = nullptr;
    PageNumNode* _pageDots = nullptr;
    engine::extension::ScrollView* _pageSets[3] = {nullptr, nullptr, nullptr};
    bool _dragging = false;
    engine::extension::ControlButton* _tabs[3] = {nullptr, nullptr, nullptr};
};
