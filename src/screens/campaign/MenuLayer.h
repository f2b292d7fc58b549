// MenuLayer: the main menu. A background with two drifting clouds, a slowly pulsing hero group,
// the language button (which opens the language choice) and the hanging menu, which unfolds
// each time the menu has finished entering. Start leads to the intro storyboard while the
// interface tutorial is unfinished, else to the world map; about opens the credits; more games
// hands over to the store channel.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine
class MenuList;

class MenuLayer : public engine::Layer {
  public:
    // A new scene holding a new main menu, or null when the menu cannot be built.
    static engine::Scene* scene();
    static MenuLayer* create();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // The cloud step: cloud 0 drifts left by 30 px a second, cloud 1 by 60; a cloud whose
    // right edge has left the screen comes back beyond the right edge, faded in again.
    void update(float dt) override;

    // The hanging menu's reports (see MenuList).
    void menuListCallBack(int kind, int value);
    // Opens KTPlay's redemption window; no button uses it.
    void daliyBtnCallback(engine::Ref* sender);
    void test() {}

    MenuList* getMenuList() const { return _menuList; }
    engine::Sprite* getCloud(int index) const { return index == 0 ? _cloud0 : _cloud1; }
    engine::ui::Button* getLanguageButton() const { return _languageBtn; }

  private:
    void openLanguageChoice();

    MenuList* _menuList = nullptr;
    engine::Sprite* _cloud0 = nullptr;
    engine::Sprite* _cloud1 = nullptr;
    engine::ui::Button* _languageBtn = nullptr;
};
