// SkillAnimateHero: the skill animations' ownership.
#include "units/heroes/SkillAnimateHero.h"

SkillAnimateHero::~SkillAnimateHero() {
    for (engine::Animate** a : {&upS, &downS, &rightS})
        releaseAnimate(*a);
}
