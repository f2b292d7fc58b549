// HeroTargeting: the nearest eligible enemy of a hero.
#include "units/heroes/HeroTargeting.h"

#include "units/TargetChoice.h"

const void* HeroTargeting::closest(const Seeker& seeker, const Enemy* kept,
                                   const std::vector<Enemy>& enemies) {
    auto defenceReach = [&](const engine::Vec2& p) {
        return !seeker.defence || inHouseRange(seeker, p) || inAttackRange(seeker, p);
    };
    // Squared distances against the squared find range: the kept target counts as chosen at
    // the range itself, so only an enemy strictly nearer than the range takes its place.
    TargetChoice choice(seeker.findRange * seeker.findRange);
    const void* candidate = nullptr;
    if (kept && kept->onField && kept->canBeFind && inStandRange(seeker, kept->position) &&
        defenceReach(kept->position)) {
        candidate = kept->id;
        choice.offer(static_cast<int>(enemies.size()), seeker.findRange * seeker.findRange);
    }
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Enemy& e = enemies[i];
        if (!e.id) break;
        if (e.id == candidate || !e.onField || !e.canAttack || !inStandRange(seeker, e.position) ||
            !defenceReach(e.position))
            continue;
        if (choice.offer(static_cast<int>(i), seeker.position.distanceSquared(e.position))) candidate = e.id;
    }
    return candidate;
}
