// RaffleUnit: one prize cell of a lottery board: a grade (or owned-hero) background, the hero's
// head or the item's picture clipped to the cell's round mask, and a lit frame while the spin
// passes over it. An item cell shows the item's card while a finger rests on it.
#pragma once

#include "scene/Node.h"

namespace engine {
class ClippingNode;
class Sprite;
} // namespace engine
class ProInfoView;

class RaffleUnit : public engine::Node {
  public:
    // The type of a cell and of a board.
    enum Type { kTypeHero = 0, kTypeItem = 1 };

    RaffleUnit() = default;
    ~RaffleUnit() override;
    static RaffleUnit* create(int type, int id);
    bool init() override;

    // Binds a hero tag or an item kind; nothing when it already shows that one.
    void load(int type, int id);
    void showActive(bool lit);
    // The item's card on the running scene (items only).
    void showInfoView();
    void removeInfoView();

    int getType() const { return _type; }
    int getId() const { return _id; }
    bool isActive() const;
    engine::Sprite* getBackground() const { return _background; }
    engine::ClippingNode* getPortrait() const { return _portrait; }
    ProInfoView* getInfoView() const { return _infoView; }

  protected:
    engine::ClippingNode* _portrait = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _activeFrame = nullptr;
    int _type = -1;
    int _id = -1;
    ProInfoView* _infoView = nullptr; // retained while shown
};
