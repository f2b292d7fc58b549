// GameHudLayer: the battle's head-up display, one per battle, added to the battle scene above
// the battle layer (which keeps it as its BattleHud). It shows the gold, wave, castle and honour
// counters; the back, pause and game-speed buttons; a control button that slides the panels off
// the screen and back; the attacking heroes' portraits and the current hero's skill button;
// the player-skill button that starts the drum and meteors; the call-next-wave buttons on the
// map; warnings of flying and hidden enemies; the hero-skill alert; the flight of a picked-up
// honour token; and the end of the battle (victory screen, or the failure box after a grey-out).
// It carries the tutorial's HUD steps too (GameHudLayerTutorial.cpp).
//
// The battle is reached through GameLayer::currentLayer(); units only through their ports.
// Time comes only from actions and the scheduler, whose time scale is the game speed.
//
// Sources: GameHudLayer.cpp (building, counters, controls, pause, call buttons, warnings,
// alerts, heroes, player skill), GameHudLayerFlow.cpp (pause box, end of the battle),
// GameHudLayerTutorial.cpp (the tutorial's steps).
#pragma once

#include "battle/BattleHud.h"
#include "battle/GameSkillProtocol.h"
#include "scene/Layer.h"

namespace engine {
class Array;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
class Ref;
namespace ui {
class Button;
}
} // namespace engine

class GameLayer;
class HeroSelectMenu;
class PauseBox;
class PlayerSKill;
class SkillButton;
class SpriteWithText;

class GameHudLayer : public engine::Layer, public GameSkillProtocol, public BattleHud {
  public:
    // Panels (children of the HUD), the alert label and the item tags.
    enum Tag {
        kTagCounters = 1,
        kTagButtons = 2,
        kTagHeroMenu = 3,
        kTagSkillButtons = 4,
        kTagSkillAlert = 100,
    };
    enum ItemTag { kItemBack = 0, kItemPause = 1, kItemSpeed = 2 };
    static constexpr const char* kSkillLayerName = "game_layer_skill";
    static constexpr const char* kCallTimerName = "timer";

    GameHudLayer();
    ~GameHudLayer() override;
    static GameHudLayer* create();
    bool init() override;
    void onEnter() override;

    // The bonus of a call button tapped with its timer at `percentage`: ceil(reward x % / 100).
    static int callBonus(int reward, float percentage);

    // ---- building ------------------------------------------------------------------------------
    void initHudShow();
    void initPSkillBtn();
    void initHudBtns();
    void initHudControl();
    void initHeroSelBtns();
    void initSkillBtns();

    // ---- counters and effects (BattleHud) -----------------------------------------------------
    engine::Node* asNode() override { return this; }
    void updateGold(int gold) override;
    void updateCastle(int points) override;
    void updateWave(int number) override;
    void updateMer();
    void updateBufferShow() {}
    void showCastleHpReduceEffect() override;
    void showEnemyWarning(Wave* wave) override;
    void showHeroSkillAlert(const char* text) override;
    void hideHeroSkillAlert() override;
    void showAddWaveBtn(float duration, bool withReward) override;
    void addWaveBtnPressed(engine::Ref* sender);
    void getHornorProShow(engine::Node* pickup) override;
    void getGoldProShow(engine::Node* pickup) override;

    // ---- controls and pause ----------------------------------------------------------------------
    void hudBtnPressed(engine::Ref* item);
    void ctrBtnPressed(engine::Ref* item);
    void skillBtnPressed(SkillButton* button);
    void heroMenuCallback(int type);
    void playerSkillPressed(PlayerSKill* button);
    void pauseGame();
    void resumeGame();
    void quickPause();
    void quickResume();
    // GameHudLayerFlow.cpp: the back item's box and its events.
    void showPauseBox();
    void pauseBoxEvent(PauseBox* box, int event);
    void playerSkillPause() override;
    void playerSkillResume() override;
    void playerSkillIntoCooling() override;
    void gameSkillEnd(GameLayerSkill* skill, int taps) override;

    // ---- end of the battle (GameHudLayerFlow.cpp) ------------------------------------------------
    void gameOver();
    void gameWin() override;
    void gameFailWithAnimation() override;
    void gameFail();
    void gameFailAnimationCallback();

    // ---- tutorial (GameHudLayerTutorial.cpp) -----------------------------------------------------
    void tutorialInit() override;
    void tutorialQuickSpawnEnemy() override;
    void tutorialQuickSpawnEnemy1();
    void tutorialQuickGame() override;
    void tutorialGameSkill() override;
    void tutorialHeroSkill0();
    void tutorialHeroSkill1();

    // ---- access -----------------------------------------------------------------------------------
    float getSpeed() const { return _speed; }
    bool isPauseBoxOpen() const { return _pauseBoxOpen; }
    bool areCallButtonsShown() const { return _callButtonsShown; }
    engine::Array* getCallButtons() const { return _callButtons; }
    engine::Array* getSkillButtons() const { return _skillButtons; }
    SpriteWithText* getGoldShow() const { return _goldShow; }
    SpriteWithText* getWaveShow() const { return _waveShow; }
    SpriteWithText* getCastleShow() const { return _castleShow; }
    SpriteWithText* getMerShow() const { return _merShow; }
    HeroSelectMenu* getHeroMenu() const { return _heroMenu; }
    engine::Menu* getButtonMenu() const { return _buttonMenu; }
    engine::Menu* getControlMenu() const { return _controlMenu; }
    engine::MenuItemSprite* getBackItem() const { return _backItem; }
    engine::MenuItemToggle* getPauseToggle() const { return _pauseToggle; }
    engine::MenuItemToggle* getSpeedToggle() const { return _speedToggle; }
    engine::MenuItemSprite* getControlItem() const { return _controlItem; }
    SkillButton* getCurSkillBtn() const { return _curSkillBtn; }
    PlayerSKill* getPlayerSkill() const { return _playerSkill; }
    engine::Node* getWarningColumn() const { return _warningColumn; }
    engine::LayerColor* getDimCover() const { return _dimCover; }
    PauseBox* getPauseBox() const { return _pauseBox; }

  protected:
    // The running battle, or null.
    static GameLayer* battle();
    // A new counter plate with its icon, or null without its layout.
    SpriteWithText* counterWithIcon(const char* icon, int index);
    // The warning for one kind of enemy: icon and localised text.
    engine::Node* warningNode(const char* icon, const char* key);
    // A picked-up token flies to a counter's icon, then `arrived`.
    void flyPickupTo(engine::Node* pickup, SpriteWithText* counter);
    bool onTutorialMap() const;
    int tutorialStep() const;

    engine::Node* _warningColumn = nullptr;  // child
    engine::LayerColor* _dimCover = nullptr; // child
    SpriteWithText* _goldShow = nullptr;     // in the counters panel
    SpriteWithText* _waveShow = nullptr;
    SpriteWithText* _castleShow = nullptr;
    SpriteWithText* _merShow = nullptr;
    HeroSelectMenu* _heroMenu = nullptr;  // child
    engine::Menu* _buttonMenu = nullptr;  // in the buttons panel
    engine::Menu* _controlMenu = nullptr; // child
    engine::MenuItemSprite* _backItem = nullptr;
    engine::MenuItemToggle* _pauseToggle = nullptr;
    engine::MenuItemToggle* _speedToggle = nullptr;
    engine::MenuItemSprite* _controlItem = nullptr;
    SkillButton* _curSkillBtn = nullptr;
    PlayerSKill* _playerSkill = nullptr; // child
    engine::Vec2 _playerSkillHome;
    float _speed = 1.0f;
    bool _callButtonsShown = false;
    engine::Array* _callButtons = nullptr; // retained
    bool _pauseBoxOpen = false;
    engine::Array* _skillButtons = nullptr; // retained
    int _heroType = -1;                     // the hero under command
    PauseBox* _pauseBox = nullptr;          // child while open
};
