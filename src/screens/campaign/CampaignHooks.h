// Hooks through which the campaign screens reach the screens of the modules built on top of
// them (the hero, equipment and reward screens, the level editors) and the pre-battle loading
// screen. The application start-up fills them; an empty entry does nothing (a factory left
// empty builds nothing, so the screen that asked stays). Tests set doubles.
#pragma once

#include <functional>

namespace engine {
class Node;
class Scene;
} // namespace engine

struct CampaignHooks {
    // The shop pop-up, autoreleased, or null.
    std::function<engine::Node*()> createShopView;
    // The city market pop-up of a city, autoreleased, or null.
    std::function<engine::Node*(int city)> createMarketView;
    // The item card of an item slot that closes on a touch (its touch handling already on),
    // autoreleased, or null. The caller places and scales it.
    std::function<engine::Node*(int slot)> createProInfoView;
    // New scenes holding the smith, the equipment screen and the hero line-up, or null.
    std::function<engine::Scene*()> createSmithScene;
    std::function<engine::Scene*()> createEquipScene;
    std::function<engine::Scene*()> createHeroSelectScene;
    // A new scene holding the achievements and collections screen, or null.
    std::function<engine::Scene*()> createAchiveScene;
    // The first level editor's scene opened on the given view, or null.
    std::function<engine::Scene*(int viewId)> createEditorScene;
    // The pre-battle loading screen's scene for the selection held in GameData, or null.
    std::function<engine::Scene*()> createBattleLoadingScene;

    static CampaignHooks& get();
    // Test-only: every hook back to empty.
    static void resetForTests();

    // The hook's result, or null when the hook is empty.
    static engine::Node* shopView();
    static engine::Node* proInfoView(int slot);
    static engine::Node* marketView(int city);
    static engine::Scene* call(const std::function<engine::Scene*()>& factory);
};
