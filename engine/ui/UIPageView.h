// ui::PageView: a horizontal scroll view whose pages are view-sized panels side by side. A
// release snaps to the nearest page (or the next one after a quick flick); pages can also be
// shown from code.
#pragma once

#include <functional>
#include <vector>

#include "ui/UIScrollView.h"

namespace engine {
namespace ui {

class PageView : public ScrollView {
  public:
    using ccPageViewCallback = std::function<void(Ref*, std::size_t pageIndex)>;

    static PageView* create();
    bool init() override;

    // Pages take the view's size and sit one view width apart.
    void addPage(Layout* page);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const { return _pages; }
    std::size_t getCurrentPageIndex() const { return _currentPage; }
    // Glides to the page (out of range is clamped).
    void scrollToPage(std::size_t index, float time = 0.3f);
    // Shows the page at once.
    void setCurrentPageIndex(std::size_t index);
    // Called when a glide or jump settles on a page.
    void addPageTurningListener(const ccPageViewCallback& callback) { _pageCallback = callback; }

    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    PageView() = default;
    void onSizeChanged() override;
    void layoutPages();
    void settle(std::size_t index, float time);

    std::vector<Layout*> _pages; // children of the inner container
    std::size_t _currentPage = 0;
    ccPageViewCallback _pageCallback;
};

} // namespace ui
} // namespace engine
