// AchiveUnit: one row of the achievements screen: an achievement (title, text, reward and a
// claim button that follows the achievement's state) or a collection set (up to four pieces with
// the counts held and needed, the reward and an exchange button enabled while every piece is
// held). Tapping a piece of a collection row names it. Rows are reused for either kind.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ui/TableView.h"

namespace engine {
class Dictionary;
namespace ui {
class Button;
}
} // namespace engine

class AchiveUnit : public engine::extension::TableViewCell {
  public:
    enum Type { kTypeNone = 0, kTypeAchive = 1, kTypeGather = 2 };
    // The reward kinds: a hero, an item (with an enhance level), honour, a random item of a grade.
    enum RewardKind { kRewardNone = -1, kRewardHero = 0, kRewardPro = 1, kRewardHonor = 2, kRewardGrade = 3 };

    struct Reward {
        int kind = kRewardNone;
        int value = 0;
        int level = 0;
        bool hasLevel = false; // an item reward with "prolv"
    };
    // An achievement's "reward": "honor", else "hero", else "pro" (with "prolv").
    static Reward achieveRewardOf(engine::Dictionary* reward);
    // A collection set's "reward": "honor", else "pro_grade".
    static Reward gatherRewardOf(engine::Dictionary* reward);
    // The claim button by the achievement's state: enabled, its title key and the taken mark.
    struct ButtonState {
        bool enabled;
        const char* titleKey;
        bool markShown;
    };
    static ButtonState buttonStateOf(int state);

    using PressedCallback = std::function<void(AchiveUnit*)>;
    using PieceCallback = std::function<void(int)>;

    AchiveUnit() = default;
    ~AchiveUnit() override;
    static AchiveUnit* create(int type, int id);
    virtual bool initWithType(int type, int id);

    void updateWithType(int type, int id);
    void reloadWithType(int type, int id);
    void loadAchive(int id);
    void loadGather(int id);
    // The id of the piece under the touch, or -1.
    int getGatherIdWithTouch(engine::Touch* touch) const;
    // The row's node that the help overlay points at: 0 the reward text, 1 the text, 2 the button
    // (achievements); 0 the first piece, 1 the reward, 2 the button (collections).
    engine::Node* getHelpNode(int index) const;
    void setEnable(bool enabled);
    void makeArchiveGetted() {}

    void setPressedCallback(const PressedCallback& callback) { _pressed = callback; }
    void setPieceCallback(const PieceCallback& callback) { _piece = callback; }

    int getType() const { return _type; }
    int getId() const { return _id; }
    engine::ui::Button* getButton() const { return _button; }
    const Reward& getReward() const { return _reward; }
    const std::vector<std::pair<int, int>>& getNeeds() const { return _needs; }
    engine::Node* getLayout() const;

  protected:
    engine::Node* layoutOfType(int type);
    void claimTouched(engine::Ref* sender, int event);

    bool _moved = false;
    PressedCallback _pressed;
    PieceCallback _piece;
    engine::Node* _gatherLayout = nullptr; // retained
    engine::Node* _achiveLayout = nullptr; // retained
    int _type = kTypeNone;
    int _id = -1;
    engine::ui::Button* _button = nullptr;
    Reward _reward;
    std::vector<std::pair<int, int>> _needs;
    engine::Vec2 _touchStart;
};
