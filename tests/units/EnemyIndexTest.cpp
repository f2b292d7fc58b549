// The enemy index against the plain scans of the enemy list: a seeded battle of 200 frames with
// enemies spawning on routes with doors and teleports, towers of every kind shooting them, heroes
// choosing their targets and firing skills that strike areas (a slam, box strikes, an aura, a
// slowing area, blasts, a storm, bolts all around), and deaths and castle arrivals, gives the same
// targets, hit points, statuses and damage records frame by frame whether the scans go through the
// index or walk the whole list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UnitFixture.h"
#include "units/heroes/Hero.h"
#include "units/heroes/Hero_10.h"
#include "units/heroes/ZQSkill.h"

namespace {

// One run of the battle (frames of 1/30 s); a line per frame of everything the scans decide.
std::string runBattle(bool indexed, uint64_t* rebuilds = nullptr, uint64_t* updates = nullptr) {
    unittest::UnitEnvironment env;
    EnemySpatialIndex::setEnabled(indexed);
    engine::RandomSource::getInstance()->seed(2024);
    engine::Array* routes[4] = {
        unittest::UnitEnvironment::route({{100, 300}, {900, 300}, {900, 700}, {1700, 700}}),
        unittest::UnitEnvironment::route({{100, 500, WPTypeTeleport}, {600, 520}, {1200, 520}, {1200, 900}}),
        unittest::UnitEnvironment::route(
            {{200, 900}, {700, 900, WPTypeDoor}, {900, 400}, {1600, 400, WPTypeNone, 0, 5}}),
        unittest::UnitEnvironment::route({{1100, 300}, {1180, 300, WPTypeNone, 0, 3}, {1300, 300}}),
    };
    for (engine::Array* r : routes)
        r->retain();
    const engine::Vec2 places[] = {{400, 400}, {700, 400},  {900, 550},  {1100, 600}, {500, 620},
                                   {800, 800}, {1300, 450}, {1000, 800}, {300, 780},  {1400, 800}};
    for (int i = 0; i < 10; ++i)
        env.towerAt(i % 8, i % 3, places[i]);
    // Heroes beside the routes; those of area skills fire them every 40 frames.
    std::vector<engine::RefPtr<Hero>> heroes;
    const struct {
        int type;
        float x, y;
    } heroPlaces[] = {{1, 500, 330},  {8, 900, 480},   {9, 650, 520},  {10, 650, 560}, {11, 300, 295},
                      {20, 400, 880}, {25, 1250, 420}, {0, 1500, 680}, {12, 800, 380}};
    for (const auto& p : heroPlaces)
        if (Hero* h = Hero::create(p.type)) {
            // Light hits, so that the enemies still cross the index's cells.
            h->heroModelForEdit().baseProperty.attack = 2;
            h->setPosition(p.x, p.y);
            env.map()->addChild(h);
            h->standCurrentPoint();
            // The blasts' hero faces along the route and leaves its enemies to the others.
            if (p.type == 11) {
                h->setDirection(0.0f);
                h->control().standPoint = engine::Vec2(-10000, -10000);
            }
            heroes.emplace_back(h);
        }
    std::map<const engine::Ref*, int> ids;
    auto idOf = [&ids](const engine::Ref* r) {
        if (!r) return -1;
        auto it = ids.find(r);
        return it == ids.end() ? -2 : it->second;
    };
    std::vector<engine::RefPtr<Enemy>> spawned;
    std::string out;
    char line[160];
    for (int frame = 0; frame < 200; ++frame) {
        env.sweepDead();
        if (frame % 12 == 0) {
            const int type = (frame / 12) % 17;
            if (Enemy* e = Enemy::creatWithType(type)) {
                // Fast walkers cross the index's cells between the list's changes.
                e->setMoveSpeed(160.0f);
                e->setWay(routes[(frame / 12) % 4]);
                e->setPositionAtFirstWP();
                env.map()->addChild(e);
                e->run();
                e->setGoldScale(1.0f);
                env.battle->enemys->addObject(e);
                e->resetHp(15.0f + 4.0f * float(type));
                ids[e] = static_cast<int>(spawned.size());
                spawned.emplace_back(e);
            }
        }
        if (frame % 80 == 10) {
            for (auto& h : heroes) {
                if (auto* area = dynamic_cast<Hero_10*>(h.get()))
                    area->ch(h->getPosition() + engine::Vec2(0, -40));
                else
                    h->prepareSkill();
            }
            if (ZQSkill* storm = ZQSkill::create()) {
                storm->setDamage(6);
                storm->setRemainTime(2);
                storm->setHurtRange(180);
                storm->setPosition(600, 300);
                storm->fire();
                env.map()->addChild(storm);
            }
        }
        env.frames(1, 1.0f / 30.0f);
        for (auto& h : heroes) {
            std::snprintf(line, sizeof line, "h%d->%d %d %.2f,%.2f; ", h->getType(), idOf(h->getTarget()),
                          h->getControlState(), h->getPositionX(), h->getPositionY());
            out += line;
        }
        for (engine::Ref* r : *env.battle->towers) {
            auto* t = static_cast<Tower*>(r);
            std::snprintf(line, sizeof line, "f%d t%d->%d %.3f; ", frame, t->getKind(), idOf(t->getTarget()),
                          t->getAttackTime());
            out += line;
        }
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            Enemy* e = spawned[i].get();
            std::snprintf(line, sizeof line, "e%zu %d %.3f %.2f,%.2f %x; ", i, e->getState(), e->getCurHp(),
                          e->getPositionX(), e->getPositionY(), e->getStatus().word());
            out += line;
        }
        for (const auto& [source, total] : env.battle->damage_) {
            std::snprintf(line, sizeof line, "d%d=%d ", source, total);
            out += line;
        }
        std::snprintf(line, sizeof line, "castle %d gold %d\n", env.battle->castleHp, env.battle->gold);
        out += line;
    }
    std::snprintf(line, sizeof line, "deaths %zu castle %d\n", env.battle->deaths.size(),
                  env.battle->castleHp);
    out += line;
    if (rebuilds) *rebuilds = EnemySpatialIndex::getInstance()->rebuilds();
    if (updates) *updates = EnemySpatialIndex::getInstance()->updates();
    for (engine::Array* r : routes)
        r->release();
    EnemySpatialIndex::setEnabled(true);
    return out;
}

TEST(EnemyIndexTest, TheIndexGivesTheResultsOfThePlainScans) {
    uint64_t rebuilds = 0, updates = 0;
    const std::string indexed = runBattle(true, &rebuilds, &updates);
    const std::string plain = runBattle(false);
    // The run does what it should to mean something: hits, deaths and castles.
    EXPECT_NE(indexed.find("d-1="), std::string::npos);
    for (const char* hero : {"d1=", "d8=", "d9=", "d10=", "d11=", "d23=", "d25="})
        EXPECT_NE(indexed.find(hero), std::string::npos) << hero;
    int deaths = 0, castle = 0;
    ASSERT_EQ(
        std::sscanf(indexed.substr(indexed.rfind("deaths")).c_str(), "deaths %d castle %d", &deaths, &castle),
        2);
    EXPECT_GE(deaths, 4);
    EXPECT_LT(castle, 20);
    EXPECT_GT(rebuilds, 10u);
    EXPECT_GT(updates, 500u);
    EXPECT_EQ(indexed.size(), plain.size());
    if (indexed != plain) {
        std::size_t i = 0;
        while (i < indexed.size() && indexed[i] == plain[i])
            ++i;
        const std::size_t from = indexed.rfind('\n', i) == std::string::npos ? 0 : indexed.rfind('\n', i);
        ADD_FAILURE() << "first difference near:\nindexed: " << indexed.substr(from, 300)
                      << "\nplain:   " << plain.substr(from, 300);
    }
}

} // namespace
