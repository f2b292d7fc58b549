// ComposeEffectNode: one item of the smith's compose show: the item's picture ("pro") and, over
// it, a glow ("effect"): a particle system ("particle") in the grade's colour, clipped to the
// picture's outline. The show switches between the two and recolours the glow.
#pragma once

#include "scene/Node.h"

class ComposeEffectNode : public engine::Node {
  public:
    ComposeEffectNode() = default;
    // Null when the node cannot be built.
    static ComposeEffectNode* createWithType(int kind);
    bool init() override;

    virtual int getProId() const { return _proId; }
    virtual void setProId(int kind) { _proId = kind; }

    // Rebuilds the picture and the glow for a kind.
    void updateWithType(int kind);
    void showEffectNode(bool shown);
    void showProSprite(bool shown);
    // The glow's start and end colour.
    void changeToColor(const engine::Color4F& colour);
    // Glow colour of a grade (transparent black for a value that is no grade).
    static engine::Color4F getColorOfGrade(int grade);

  protected:
    int _proId = -1;
};
