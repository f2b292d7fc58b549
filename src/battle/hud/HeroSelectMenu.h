// HeroSelectMenu: the HUD's column of attacking-hero portraits. Tapping a ready portrait other
// than the selected one hands command to that hero (the callback gets its type), moves the
// selection ring to it and puts every portrait into its 10 s cooling. Empty slots (-1) are
// greyed and never chosen. Touches are ignored while the menu is disabled or paused; the
// cooling itself goes on while paused.
#pragma once

#include <functional>
#include <vector>

#include "scene/Node.h"

namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine

class HeroItem;

class HeroSelectMenu : public engine::Node {
  public:
    using Callback = std::function<void(int type)>;
    static constexpr float kSpacing = 15.0f;

    static HeroSelectMenu* createWithHeros(const std::vector<int>& types);
    virtual bool initWithHeros(const std::vector<int>& types);
    ~HeroSelectMenu() override;

    // New portraits for the types in order; the first becomes the selected one.
    void updateWithHeros(const std::vector<int>& types);
    // Portraits stacked from the top, 15 px apart, centred horizontally.
    void relayout();
    void setCallback(const Callback& callback) { _callback = callback; }
    void setEnable(bool enable) { _enabled = enable; }
    void setInPause(bool pause) { _inPause = pause; }
    void setInCool(bool cool);
    // Moves the ring onto the selected portrait.
    void updateSelectEffect();
    // The first portrait whose box holds the point (menu space), or null.
    HeroItem* getItemWithLocal(const engine::Vec2& point) const;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event);
    void ccTouchMoved(engine::Touch* touch, engine::Event* event);
    void ccTouchEnded(engine::Touch* touch, engine::Event* event);

    const std::vector<HeroItem*>& getItems() const { return _items; }
    HeroItem* getSelectedItem() const { return _selectedItem; }
    engine::Sprite* getRing() const { return _ring; }
    bool isInPause() const { return _inPause; }

  protected:
    HeroSelectMenu() = default;

    bool _enabled = true;
    bool _inPause = false;
    std::vector<HeroItem*> _items; // retained
    Callback _callback;
    HeroItem* _selectedItem = nullptr;
    HeroItem* _touchedItem = nullptr;
    engine::Sprite* _ring = nullptr; // child
};
