// The fixture of the hero tests: the unit fixture's running scene, staged content and FakeBattle
// (with a road of two way segments and hero points), plus heroes placed on its map, scripted
// draws, touches through the real dispatcher and the hero sounds heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../UnitFixture.h"
#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/WaySegment.h"
#include "input/InputInjector.h"
#include "units/heroes/Hero.h"

namespace herotest {

class HeroTest : public ::testing::Test, public unittest::UnitEnvironment {
  public:
    HeroTest() {
        // Hero levels and equipment come from a first-run save.
        GameData::destroyInstance();
        save.openFreshSave();
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());
        // The buff icons of sheet group 0.
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile("image/pb_images-0.plist");
        cache->addSpriteFramesWithFile("image/pb_images-1.plist");
        // A horizontal road from x 100 to 1500 at y 560..640 (middle line y 600).
        for (const engine::Rect& r : {engine::Rect(100, 560, 700, 80), engine::Rect(800, 560, 700, 80)}) {
            WaySegment* segment = WaySegment::create();
            segment->setPosition(r.origin);
            segment->setContentSize(r.size);
            battle->segments->addObject(segment);
        }
        for (float x : {300.0f, 600.0f, 1000.0f}) {
            WayPoint* p = WayPoint::create();
            p->setPosition(x, 600);
            p->setFlag(static_cast<int>(battle->heroPoints->count()));
            battle->heroPoints->addObject(p);
        }
    }
    ~HeroTest() override { injector.reset(); }

    // A hero of `type` on the map at `at` (its stand point), at skill level `level`.
    Hero* heroAt(int type, engine::Vec2 at, int level = 0) {
        Hero* h = Hero::create(type);
        if (!h) return nullptr;
        h->heroModelForEdit().slv = level;
        h->setPosition(at);
        map()->addChild(h, static_cast<int>(10000 - at.y));
        h->standCurrentPoint();
        return h;
    }
    // The skill button, then the frame that starts the skill.
    void fireSkill(Hero* h) {
        h->prepareSkill();
        frames(1);
    }
    engine::Vec2 screenOf(const engine::Vec2& mapPoint) { return map()->convertToWorldSpace(mapPoint); }
    void tapMap(const engine::Vec2& mapPoint, int id = 0) {
        injector->touchBegan(id, screenOf(mapPoint));
        injector->touchEnded(id, screenOf(mapPoint));
    }
    void stepOne() { frames(1); }
    // Seconds of frames at 1/60 s.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Hit points an enemy lost so far.
    static float lost(Enemy* e) { return e->getMaxHp() - e->getCurHp(); }
    // Looping plays of a sound that are still going (no stop for their id since).
    int loopsPlaying(const std::string& name) const {
        int playing = 0;
        const auto& calls = audio->calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const engine::AudioCall& c = calls[i];
            if (c.op != "playEffect" || !c.loop || !c.result ||
                c.name.find("/" + name + ".ogg") == std::string::npos)
                continue;
            bool stopped = false;
            for (std::size_t j = i + 1; j < calls.size() && !stopped; ++j)
                stopped = calls[j].op == "stopEffect" && calls[j].id == c.id;
            if (!stopped) ++playing;
        }
        return playing;
    }

    std::unique_ptr<engine::InputInjector> injector;
};

} // namespace herotest
