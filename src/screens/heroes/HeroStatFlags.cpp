// HeroStatFlags: one flag per main stat.
#include "screens/heroes/HeroStatFlags.h"

#include "foundation/HeroModel.h"
#include "foundation/ui/PropertyFlag.h"
#include "render/Label.h"

// Builds a flag for attack, attack speed, range and move speed and hangs it on parent, so the
// given places are in the parent's coordinates. A flag that cannot be created is skipped.
void HeroStatFlags::add(engine::Node* parent, const HeroModel& model, const Places& at,
                        const engine::Color3B& value) {
    const struct {
        const char* key;
        float value;
        engine::Vec2 at;
    } stats[] = {{"attack", model.attack(), at.attack},
                 {"attackspeed", model.attackSpeed(), at.attackSpeed},
                 {"attackrange", model.attackRange(), at.attackRange},
                 {"movespeed", model.moveSpeed(), at.moveSpeed}};
    for (const auto& s : stats) {
        PropertyFlag* flag = PropertyFlag::createWithKey(s.key, s.value, false);
        if (!flag) continue;
        flag->showTitleLabel(false);
        flag->getValueLabel()->setColor(value);
        // Compares pointers, not text: s refers to an element of stats, so only the first entry,
        // attack, matches.
        if (s.key == stats[0].key && model.farAttack) flag->showFarAttack();
        flag->setPosition(s.at);
        parent->addChild(flag);
    }
}
