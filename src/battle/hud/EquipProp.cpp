// EquipProp: reading the record from its dictionary.
#include "battle/hud/EquipProp.h"

#include <string>

#include "base/Dictionary.h"
#include "base/String.h"

// Copies equipment values from a dictionary into fields, leaving the default wherever a key is
// absent; the level is read as a whole number and stored as a float.
EquipProp::EquipProp(engine::Dictionary* dic) {
    if (!dic) return;
    auto read = [dic](const char* key, float& field) {
        if (const engine::String* v = dic->valueForKey(key); v && dic->objectForKey(key))
            field = v->floatValue();
    };
    read("attack", _attack);
    read("attackspeed", _attackSpeed);
    read("movespeed", _moveSpeed);
    read("crip", _crit);
    if (dic->objectForKey("lv")) _level = static_cast<float>(dic->valueForKey("lv")->intValue());
    if (dic->objectForKey("owner")) {
        const engine::String* owner = dic->valueForKey("owner");
        // An empty owner text keeps -1 instead of being parsed as a number.
        if (owner && owner->getCString()[0] != '\0') _owner = owner->intValue();
    }
}
