// NestLayer: the city screen, the camp between battles. Each city is one wide painted layout
// that the player drags sideways; its buttons (chosen by their tags) lead to the hero and item
// screens, the market and the shop, the city's challenge box and the stories of its houses.
// The player's heroes (and, outside the first city, some enemies) walk across the picture, and
// pigeons cross the sky. On arrival the screen may play the city's first-visit story, or lead
// the interface tutorial through its stories and finger prompts, or offer an interstitial.
// The screens of the modules above are reached through CampaignHooks. Engine thread only.
#pragma once

#include "foundation/ui/BaseInterfaceLayer.h"

namespace engine {
class Array;
namespace ui {
class Widget;
}
} // namespace engine
class StoryDialog;

class NestLayer : public BaseInterfaceLayer {
  public:
    static constexpr int kWalkers = 26;
    // Tags of the city buttons with an action.
    enum ButtonTag {
        kAchieveTag = 0,
        kMarketTag = 2,
        kSmithTag = 3,
        kEquipTag = 4,
        kShopTag = 5,
        kHeroSelectTag = 6,
        kChallengeTag = 7,
        kHouseTag = 10,
    };

    // The city screen of a city (0 liangshan, 1 damingfu, 2 xiangyangcheng); null when its
    // layout cannot be loaded. It makes no scene.
    static NestLayer* createWithCity(int city);
    // A new scene holding the city screen, or null when the screen cannot be built.
    static engine::Scene* sceneWithCity(int city);
    ~NestLayer() override;
    bool initWithCityType(int city);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // Back to the world map (a plain fade); nothing while a pop-up is open.
    void exit(engine::Ref* sender, int controlEvent) override;

    // Opens the city's challenge box unless a pop-up is open.
    void showYaMen();
    // The city's name plate in the bottom-right corner for five seconds.
    void showCityFlag();
    void buttonPressed(engine::Ref* sender);
    // The first house story of this city that should play, else 400.
    int getShouldPlayedHouseStoryId();
    void showTutorial(int step);
    // Re-casts the walkers from the owned heroes (and random enemies outside the first city).
    void updateCityRoles();
    // Places the picture at the point, kept so that it always covers the screen.
    void boundBgPosition(const engine::Vec2& point);
    void deaccelerateScrolling(float dt);
    void popBoxExit(engine::Ref* sender);
    void showKTPlayView(engine::Ref* sender, int controlEvent);
    void storyCallBack(StoryDialog*, int, int) {}

    // Offer an interstitial when the screen has appeared (set by the battle screens).
    bool showInterstitialOnEnter = false;

    int getCity() const { return _city; }
    bool isPopBoxShowing() const { return _popBoxShowing; }
    bool isDragging() const { return _dragging; }
    engine::Node* getRoot() const { return _background; }
    engine::Array* getRoles() const { return _roles; }
    engine::Node* getTapTarget(int i) const { return i >= 0 && i < 3 ? _tapTargets[i] : nullptr; }
    // The layout button of a tag, or null.
    engine::Node* getCityButton(int tag) const;
    engine::Node* getKTButton() const { return _ktBtn; }
    engine::Node* getCityFlag() const { return _cityFlag; }
    const engine::Vec2& getScrollVelocity() const { return _velocity; }

    // Per-city layout file, initial scroll x in design pixels and walker margin.
    static const char* layoutFile(int city);
    static float initialScrollX(int city);
    static float walkerMargin(int city);

  private:
    NestLayer() = default;

    // Adds a story at z 10000 with the callback; the dialogue of the id.
    StoryDialog* addStory(int id, const std::function<void(StoryDialog*, int)>& callback);
    void pushScene(const std::function<engine::Scene*()>& factory);
    // Centres a pop-up on the screen above everything, scaled like every pop-up.
    void addPopUp(engine::Node* popUp);
    void fingerOn(engine::Node* target, bool doorSound, const std::function<void(engine::Node*)>& onTap);

    engine::Node* _tapTargets[3] = {nullptr, nullptr, nullptr};
    engine::Array* _roles = nullptr; // retained
    int _city = 0;
    bool _popBoxShowing = false;
    bool _dragging = false;
    engine::Vec2 _velocity;
    engine::Node* _ktBtn = nullptr;
    engine::Node* _cityFlag = nullptr;
};
