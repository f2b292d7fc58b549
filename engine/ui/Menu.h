// Menu: a window-sized layer that holds menu items and routes touches to them. It claims a
// touch only when it begins on an enabled, visible item; the selection then follows the
// touch, a release activates the selected item and a cancel just unselects it.
#pragma once

#include <vector>

#include "scene/Layer.h"
#include "ui/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;

class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Items in order; null arguments (a trailing nullptr) are skipped.
    template <class... Items> static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Items side by side, centred on the menu's origin at y 0.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The menu's own listener always swallows and cannot be switched off from outside.
    void setTouchEnabled(bool) override {}

    MenuItem* getSelectedItem() const { return _selectedItem; }
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

  protected:
    Menu() = default;
    // The enabled visible item under the touch, tested in reverse child order.
    MenuItem* itemForTouch(Touch* touch) const;

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;
};

} // namespace engine
