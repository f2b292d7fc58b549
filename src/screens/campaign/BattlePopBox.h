// BattlePopBox: the modal difficulty box of the world map and the battle selection. Three
// difficulty buttons (normal opens once all five easy battles of the selected map are won,
// hard once all five normal ones are), the map's title and description and an exit button.
// It drops in from above and moves out again, and reports every step to its delegate, which
// removes it once it has moved out. Choosing a difficulty does not close the box.
#pragma once

#include "scene/Node.h"
#include "screens/campaign/BattlePopBoxPorotocol.h"
#include "screens/campaign/BuilderInterface.h"
#include "ui/Control.h"

namespace engine {
class Dictionary;
}
class BattleSelBtn;

class BattlePopBox : public engine::Node, public BuilderInterface {
  public:
    enum Event { kEasy = 0, kNormal = 1, kHard = 2, kExit = 3, kEntered = 4, kLeft = 5 };

    static BattlePopBox* create();
    // A new box scaled to the screen, reporting to `delegate`, added over `parent` at z 10000
    // and dropping in; null when it cannot be built.
    static BattlePopBox* showOn(engine::Node* parent, BattlePopBoxPorotocol* delegate);
    bool init() override;

    void setDelegate(BattlePopBoxPorotocol* delegate) { _delegate = delegate; }
    void showBattleDes();
    void showWithAnimation();
    void hideWithAnimation();
    void enterCallBack();
    void hideCallBack();
    void showTutorial();
    void viewExit(engine::Ref* sender, engine::extension::Control::EventType event);
    void difBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);
    void disBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);

    // "viewExit" on the box itself resolves to viewExit; everything else to none.
    engine::extension::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                                 const char* selectorName) override;

    // Whether difficulty `difficulty` is locked on a map row: normal needs five easy wins
    // ("dlv0" above 4), hard five normal wins ("dlv1" above 4) as well; easy is always open.
    static bool isDifficultyLocked(int difficulty, engine::Dictionary* mapRow);

    BattleSelBtn* getSelectedButton() const { return _selected; }
    BattleSelBtn* getDifficultyButton(int difficulty) const;
    engine::Node* getLayout() const { return _layout; }

  private:
    void report(int event);

    BattleSelBtn* _selected = nullptr;
    BattlePopBoxPorotocol* _delegate = nullptr;
    engine::Node* _layout = nullptr;
};
