// GameTutorialLayer: the overlay through which the in-battle tutorial talks to the player in
// the five tutorial battles. It holds the tutorial step (shared by the five battles' scripts),
// shows the battle's dialogue lines one at a time in a box with the speaker's portrait and
// name, points at things with the animated finger, blocks the screen until a tap (never within
// 0.7 s of a new line), shows the five-element table, and freezes and releases the battle
// around each step. The script's steps live in the battle layer, the HUD, the menus and the
// hero house; they reach this layer through the battle layer.
#pragma once

#include <functional>
#include <string>

#include <json/json.h>

#include "battle/BattleTutorial.h"
#include "scene/Layer.h"
#include "ui/UIWidget.h"

namespace engine {
class ClippingNode;
class Label;
} // namespace engine

class GameTutorialLayer : public engine::Layer, public BattleTutorial {
  public:
    using Callback = engine::ui::Widget::ccWidgetTouchCallback;
    static constexpr const char* kLinesFile = "data/gameTutorialText.json";
    // The speaker of a missing line.
    static constexpr int kNarrator = 26;
    static constexpr float kTapBlockSeconds = 0.7f;

    static GameTutorialLayer* createWithBattleLv(int battleLv);
    virtual bool initWithBattleLv(int battleLv);
    bool init() override;
    void initData();

    // The first step of a battle level's script (0, 8, 15, 21, 30; 0 for any other level).
    static int firstStepOfBattle(int battleLv);
    // The step after `step`: one more, except at the last steps of battles 0-3 (7, 14, 20, 29).
    static int stepAfter(int step);

    // ---- dialogue ----------------------------------------------------------------------------
    // Clears the overlay and shows the next line, on the left or the right.
    void updateTutorial(bool left);
    void showDialogAtLeft(const std::string& text, int roleTag, bool left);
    // The current line's text and speaker ("" and 26 past the end of the battle's lines).
    std::string getText() const;
    int getRoleTag() const;
    void prepareNextDialog() { ++_lineIndex; }

    // ---- focus -------------------------------------------------------------------------------
    // The finger at a world point (nothing when `show` is false); its touches go to the stored
    // callback while one is set.
    void showAtFocusPt(const engine::Vec2& worldPoint, bool show);
    void showStencilWithFocusPt(const engine::Vec2& worldPoint, engine::Node* node, bool show);
    void setCallback(const Callback& callback);
    // A screen-sized blocker whose touches go to `callback` unless taps are blocked.
    void setAsStuckWithCallback(const Callback& callback);
    // Removes the box, finger, blocker and table; forgets that a callback is set.
    void clear();
    // The five elements' icons and texts over a dark cover.
    void showWuxingAlert();

    // ---- the battle --------------------------------------------------------------------------
    void pauseGame();
    void resumeGame();
    void activeTowers(bool active);
    void prepareNextTutorial() { _step = stepAfter(_step); }

    // BattleTutorial
    engine::Node* asNode() override { return this; }
    int getTutorialIndex() override { return _step; }
    bool isInTutorial() override { return _inTutorial; }

    int getBattleLevel() const { return _battleLv; }
    int getLineIndex() const { return _lineIndex; }
    void setTutorialIndex(int step) { _step = step; }
    bool areTapsBlocked() const { return _tapsBlocked; }
    bool isCallbackSet() const { return _callbackSet; }
    engine::ClippingNode* getDialogRoot() const { return _dialogRoot; }
    engine::Label* getTapLabel() const { return _tapLabel; }
    int getSavedGameState() const { return _savedState; }

  protected:
    GameTutorialLayer() = default;

    Callback _callback;
    engine::ClippingNode* _dialogRoot = nullptr; // child
    Json::Value _lines;
    engine::Label* _tapLabel = nullptr; // in the box
    int _savedState = 0;
    int _battleLv = 0;
    int _step = 0;
    int _lineIndex = 0;
    bool _callbackSet = false;
    bool _tapsBlocked = false;
    bool _inTutorial = false;
};
