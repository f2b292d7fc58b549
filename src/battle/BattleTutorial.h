// BattleTutorial: the in-battle tutorial overlay as the battle layer sees it: the step index
// that the frame hooks, towers and menus compare with their step numbers, and whether the
// tutorial holds the battle. Its node is added to the battle scene above the HUD.
#pragma once

namespace engine {
class Node;
}

class BattleTutorial {
  public:
    virtual ~BattleTutorial() = default;

    virtual engine::Node* asNode() = 0;
    virtual int getTutorialIndex() = 0;
    virtual bool isInTutorial() = 0;
};
