// BattleInfoNode: the info panel of the chosen battle that the battle selection slides in: the
// battle's title and description, the collection piece that drops on the map, the best grade
// reached at the current difficulty (with one light sweep over it) and the start button, which
// reports event 0 to the delegate. It takes every touch inside its own box.
#pragma once

#include <string>

#include "scene/Node.h"
#include "ui/Control.h"

class BattleInfoProtocol;

class BattleInfoNode : public engine::Node {
  public:
    enum Event { kStart = 0 };

    static BattleInfoNode* create();
    bool init() override;

    void setDelegate(BattleInfoProtocol* delegate) { _delegate = delegate; }
    // Rebuilds the panel for the battle chosen in GameData.
    void updateShow();
    void showTutorial();
    // The frame of a grade (0-3: "c", "b", "a", "s"); empty for other values.
    static std::string scoreFile(int grade);
    // Not called by anything.
    void btnPressed(engine::Ref* sender, engine::extension::Control::EventType event);

    engine::Node* getLayout() const { return _layout; }
    engine::Node* getContainer() const { return _container; }

  private:
    void reportStart();

    engine::Node* _container = nullptr;
    BattleInfoProtocol* _delegate = nullptr;
    engine::Node* _layout = nullptr;
};
