// MapSelectLayer: the world map, the hub of the campaign. One wide map that scrolls
// horizontally by touch (with a glide after the release), a button per chapter with its title,
// the roads between open chapters, the three city gates, hidden battle spots, drifting clouds,
// four corner buttons (city, shop, leaderboard, social service), a bottom bar of the player's
// totals and the back button to the main menu. A chapter opens the battle selection, or first
// the difficulty box once all five of its battles are won at its current difficulty; the
// chapter choice and the difficulty are stored in the save data before the change. A newly
// opened chapter plays its unlock animation once per installation.
#pragma once

#include <functional>

#include "foundation/ui/BaseInterfaceLayer.h"
#include "screens/campaign/BattlePopBoxPorotocol.h"
#include "ui/Control.h"

namespace engine {
class Dictionary;
class ProgressTimer;
class Scene;
} // namespace engine
class BattlePopBox;

class MapSelectLayer : public BaseInterfaceLayer, public BattlePopBoxPorotocol {
  public:
    // A new scene holding a new world map, or null when the map cannot be built.
    static engine::Scene* scene();
    static MapSelectLayer* create();
    bool init() override;
    ~MapSelectLayer() override;

    // The map node's x minus its x when the screen was built (the clouds follow half of it).
    static float getOffset() { return s_offset; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Scrolling: a drag counts once the touch has moved more than 10 px horizontally from where
    // it began; the release leaves a glide that slows by 5 % a frame.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Back to the main menu through the engine's plain 1 s fade in black.
    void exit(engine::Ref* sender, int controlEvent) override;
    void battleBoxEventsCallBack(BattlePopBox* box, int event) override;

    void battleBtnPressed(engine::Ref* sender);
    void cityBtnPressed(engine::Ref* sender);
    void hashBattleBtnPressed(engine::Ref* sender);
    void hudBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);

    // Moves the map so that the target (the button, else the pending chapter, else the
    // selected chapter) is at the screen's centre, as far as the clamp allows; without a
    // target the map stays.
    void focusAtSelectMap(engine::Node* button);
    // Places the map node at `p` clamped so that the map always covers the screen.
    void boundMapPosition(const engine::Vec2& p);
    // The clamp itself: the map node's position for a wish `p`, from its anchor in points, its
    // content size, its scale and the screen layer's size.
    static engine::Vec2 boundedPosition(const engine::Vec2& p, const engine::Vec2& anchorInPoints,
                                        const engine::Size& content, float scaleX, float scaleY,
                                        const engine::Size& screen);
    void deaccelerateScrolling(float dt);
    // A road bar's reveal direction: 0 from the top, 1 from the bottom, 2 from the left, 3 from
    // the right; other values reveal nothing gradually.
    static void showWayType(engine::ProgressTimer* bar, int type);

    static bool isMapUnlockEffectPlayed(int index);
    void unlockEffectPlayed();
    bool shouldShowUnlockEffect();
    void showUnlockEffect();
    void showShakeEffecOfSelectBtn();
    void showTutorial(int step);
    void popBoxExit(engine::Ref* sender);
    float forceValue();
    // Not called by anything: the development shortcuts of an earlier layout.
    void controlButtonClicked(engine::Ref* sender, engine::extension::Control::EventType event);
    void btnTouchDown(engine::Ref* sender, engine::extension::Control::EventType event) {
        (void)sender;
        (void)event;
    }

    // A new scene holding the city screen of a city type, its name plate shown; null when the
    // city screen cannot be built.
    static engine::Scene* cityScene(int city);

    engine::Node* getMapNode() const { return _map; }
    engine::Node* getBottomBar() const { return _bottom; }
    engine::Node* getSelectedButton() const { return _selectedButton; }
    engine::Node* getPendingButton() const { return _pendingButton; }
    engine::ProgressTimer* getPendingBar() const { return _pendingBar; }
    int getPendingIndex() const { return _pendingIndex; }
    int getOpenCityCount() const { return _openCityCount; }
    bool isPopUpOpen() const { return _popUpOpen; }
    bool isDragging() const { return _dragging; }
    float getInitialMapX() const { return _initialMapX; }

  private:
    void initUp();
    void loadBtns();
    void loadHashBattleBtns();
    void initButtom();
    void moveMapBy(const engine::Vec2& delta);
    // A title button over a chapter, gate or hidden spot: the localised name in the map font.
    engine::Node* addTitle(engine::Node* button, const std::string& nameKey, bool enabled,
                           const std::function<void(engine::Ref*, int)>& handler);
    // Starts background track 1 and opens a story over the map; when it ends with result 0 the
    // previous track plays again.
    void playStoryWithMainTheme(int storyId);
    float _initialMapX = 0;
    engine::Node* _map = nullptr;
    engine::Dictionary* _config = nullptr;
    bool _dragging = false;
    bool _popUpOpen = false;
    float _velocityX = 0, _velocityY = 0;
    int _openCityCount = 0;
    int _pendingIndex = 0;
    engine::ProgressTimer* _pendingBar = nullptr;
    engine::Node* _pendingButton = nullptr;
    engine::Node* _pendingTitle = nullptr;
    engine::Node* _selectedButton = nullptr;
    engine::Node* _bottom = nullptr;
    engine::Vec2 _touchStart, _touchPrevious;

    static float s_offset;
};
