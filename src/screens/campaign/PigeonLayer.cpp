// PigeonLayer: the flock patterns, the per-frame flight and the pauses between flocks.
#include "screens/campaign/PigeonLayer.h"

#include <vector>

#include "base/Array.h"
#include "base/Random.h"
#include "screens/campaign/PigeonSprite.h"

namespace {

// Launches flocks of pigeons from fixed plans and flies them until the sky is empty. Each plan row
// becomes one PigeonSprite, both a child of the layer and an entry in _pigeons. The per-frame
// update moves the entries and drops those that report kGone; once none are left it counts out a
// pause, then launches the next plan.
struct PigeonPlan {
    float x, y, speed;
    int firstFrame;
    float wingKind;
};

// Flock -1 is the one built with the layer; 0-3 follow in turn.
const std::vector<PigeonPlan>& flockPlan(int pattern) {
    static const std::vector<PigeonPlan> first = {{-100, 500, 4, 0, 0},
                                                  {-80, 550, 5, 1, 1},
                                                  {-70, 440, 4, 0, 0},
                                                  {-90, 480, 5, 1, 1},
                                                  {-30, 510, 6, 0, 2}};
    static const std::vector<std::vector<PigeonPlan>> patterns = {
        {{-100, 500, 4, 0, 0},
         {-30, 440, 5, 1, 1},
         {-70, 550, 4, 0, 0},
         {-90, 480, 5, 2, 1},
         {-80, 510, 6, 0, 2}},
        {{-100, 500, 4, 0, 0}, {-30, 510, 4, 2, 0}},
        {{-100, 500, 4, 0, 0}, {-30, 440, 5, 1, 1}, {-70, 550, 4, 0, 0}, {-80, 510, 6, 0, 2}},
        {{-30, 500, 4, 0, 0}, {-90, 480, 5, 1, 1}, {-100, 510, 6, 0, 2}},
    };
    return pattern >= 0 && pattern < 4 ? patterns[static_cast<std::size_t>(pattern)] : first;
}

// 3 and 5 stand twice among the ten entries, so each is drawn twice as often as any other pause.
constexpr float kWaits[] = {3, 4, 5, 6, 7, 8, 9, 10, 3, 5};

} // namespace

PigeonLayer* PigeonLayer::create() {
    auto* layer = new PigeonLayer();
    return engine::finishCreate(layer, layer->Myinit());
}

PigeonLayer::~PigeonLayer() {
    ENGINE_SAFE_RELEASE_NULL(_pigeons);
}

bool PigeonLayer::Myinit() {
    if (!Layer::init()) return false;
    _pigeons = engine::Array::create();
    _pigeons->retain();
    scheduleUpdate();
    addFlock(-1, false);
    // The opening flock is followed by pattern 1, then 2, 3 and 0, since update launches this
    // index before advancing it.
    _patternIndex = 1;
    _wait = 3.0f;
    _elapsed = 0;
    return true;
}

long PigeonLayer::lrand48Draw() {
    return static_cast<long>(engine::RandomSource::getInstance()->next32() >> 1);
}

void PigeonLayer::addFlock(int pattern, bool direction) {
    for (const PigeonPlan& p : flockPlan(pattern)) {
        PigeonSprite* pigeon = PigeonSprite::create(p.x, p.y, p.speed, p.firstFrame, p.wingKind, direction);
        if (!pigeon) continue;
        addChild(pigeon);
        _pigeons->addObject(pigeon);
    }
}

void PigeonLayer::update(float dt) {
    // Counts down so that removing an entry does not shift those still to be visited.
    for (long i = _pigeons->count() - 1; i >= 0; --i) {
        auto* pigeon = static_cast<PigeonSprite*>(_pigeons->getObjectAtIndex(i));
        pigeon->run(dt);
        if (pigeon->getState() == PigeonSprite::kGone) {
            pigeon->removeFromParent();
            _pigeons->removeObjectAtIndex(i);
        }
    }
    if (_pigeons->count() > 0) return;
    // Reached only with an empty sky, so the pause runs from the last pigeon's exit, not from the
    // launch.
    _elapsed += dt;
    if (_elapsed < _wait) return;
    // A draw is below 2147483648, so the index stays within 0 to 9: 1073741824 gives 0.5 * 10 = 5,
    // an 8 second pause. It applies after the flock launched below has gone.
    _wait = kWaits[static_cast<int>(static_cast<double>(lrand48Draw()) / 2147483648.0 * 10)];
    _elapsed = 0;
    _direction = static_cast<double>(lrand48Draw()) / 2147483648.0 <= 0.5;
    addFlock(_patternIndex, _direction);
    _patternIndex = (_patternIndex + 1) % 4;
}
