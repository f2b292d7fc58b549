// Particle simulation: emission, ageing, motion in gravity and radius modes, and the
// position-type bookkeeping.
#include "render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"

namespace engine {

namespace {

// Both the birth colours in initParticle and the per-step colours in update pass through here, so
// 1.3 becomes 1 and -0.2 becomes 0.
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// A negative total becomes 0, which leaves a system that never emits. The reservation stops at
// 4096 entries so a large limit costs no memory up front; beyond that the vector grows as
// particles are born.
bool ParticleSystem::initWithTotalParticles(int total) {
    if (!Node::init()) return false;
    _totalParticles = std::max(0, total);
    _particles.clear();
    _particles.reserve(static_cast<std::size_t>(std::min(_totalParticles, 4096)));
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    // Particles have no size of their own: anchor in the middle of an empty box.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// Even a finished system is stepped again on entering the scene. Its first update then either
// removes it or puts it back to rest.
void ParticleSystem::onEnter() {
    Node::onEnter();
    _resting = false;
    scheduleUpdate();
}

float ParticleSystem::randomMinus1To1() {
    return static_cast<float>(RandomSource::getInstance()->nextFloat01() * 2.0 - 1.0);
}

// Raising the limit creates nothing here; update fills the new room at the emission rate, which is
// not recomputed from the new total.
void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (static_cast<int>(_particles.size()) > _totalParticles)
        _particles.resize(static_cast<std::size_t>(_totalParticles));
}

void ParticleSystem::setBlendAdditive(bool additive) {
    _blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
}

bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc == BlendFunc::ADDITIVE;
}

void ParticleSystem::resetSystem() {
    // A resting system steps again from the next frame; one that left the scene (cleaned up)
    // stays out of the frames until it is added again.
    if (_resting && isRunning()) scheduleUpdate();
    _resting = false;
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    // Particles are marked dead rather than erased. The next update drops them in its ageing pass,
    // before it emits, so the new run starts with an empty pool. Until then they are still counted
    // and drawn.
    for (Particle& p : _particles)
        p.timeToLive = 0;
}

// Elapsed time is kept, and isFinished stays false until update has removed the last live
// particle.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _emitCounter = 0;
}

ParticleSystem::Placement ParticleSystem::currentPlacement() const {
    Placement pl;
    if (_positionType == PositionType::GROUPED) return pl;
    const AffineTransform t =
        _positionType == PositionType::FREE ? getNodeToWorldTransform() : getNodeToParentTransform();
    // Applying the transform to the zero vector yields its translation, which is where the node's
    // origin lies in the outer space.
    pl.reference = t.apply(Vec2::ZERO);
    AffineTransform lin = t;
    // The translation must go before inverting, because undo is applied to displacements, not
    // points. With an emitter scaled by 2 that moved 10 units right, the outer displacement (-10,
    // 0) becomes (-5, 0) in node space, which the scale turns back into -10 when drawn.
    lin.tx = lin.ty = 0;
    pl.undo = lin.inverse();
    pl.compensate = true;
    return pl;
}

Vec2 ParticleSystem::displayPosition(const Particle& p, const Placement& pl) const {
    if (!pl.compensate) return p.pos;
    // How far the reference point moved since the particle was born, undone in node space.
    return p.pos + pl.undo.apply(p.startPos - pl.reference);
}

ParticleSystem::ParticleView ParticleSystem::getParticle(int index) const {
    ParticleView v;
    // An index out of range gives a default view. An index does not identify a particle across
    // steps, since update moves the last one into freed slots.
    if (index < 0 || index >= static_cast<int>(_particles.size())) return v;
    const Particle& p = _particles[static_cast<std::size_t>(index)];
    v.position = displayPosition(p, currentPlacement());
    v.color = p.color;
    v.size = p.size;
    v.rotation = p.rotation;
    v.timeToLive = p.timeToLive;
    return v;
}

void ParticleSystem::initParticle(Particle& p) {
    p = Particle();
    p.timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    p.origin = Vec2(_sourcePosition.x + _posVar.x * randomMinus1To1(),
                    _sourcePosition.y + _posVar.y * randomMinus1To1());
    p.pos = p.origin;
    const float life = p.timeToLive;
    // Converts a whole-life change into a rate per second: 0.2 to 1.0 over 2 seconds gives 0.4. A
    // zero lifetime gives rate 0 instead of a division by zero.
    auto perLife = [life](float delta) { return life > 0 ? delta / life : 0.0f; };

    Color4F start(clamp01(_startColor.r + _startColorVar.r * randomMinus1To1()),
                  clamp01(_startColor.g + _startColorVar.g * randomMinus1To1()),
                  clamp01(_startColor.b + _startColorVar.b * randomMinus1To1()),
                  clamp01(_startColor.a + _startColorVar.a * randomMinus1To1()));
    Color4F end(clamp01(_endColor.r + _endColorVar.r * randomMinus1To1()),
                clamp01(_endColor.g + _endColorVar.g * randomMinus1To1()),
                clamp01(_endColor.b + _endColorVar.b * randomMinus1To1()),
                clamp01(_endColor.a + _endColorVar.a * randomMinus1To1()));
    p.color = start;
    p.deltaColor = Color4F(perLife(end.r - start.r), perLife(end.g - start.g), perLife(end.b - start.b),
                           perLife(end.a - start.a));

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    p.size = startSize;
    // With the sentinel end size, deltaSize keeps the 0 set by the reset above, and no random
    // number is drawn for the end size.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = perLife(endSize - startSize);
    }

    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perLife(endSpin - startSpin);

    // The caller must have refreshed _emitReference before this point; a stale value would shift
    // free and relative particles when displayed.
    p.startPos = _emitReference;

    const float a = degreesToRadians(_angle + _angleVar * randomMinus1To1());
    // Only the fields of the current mode are filled. If the mode changes while particles live,
    // update works on the other mode's zeros: a gravity particle stepped in radius mode jumps to
    // its origin.
    if (_mode == Mode::GRAVITY) {
        const float speed = _speed + _speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * randomMinus1To1();
    } else {
        const float startRadius = _startRadius + _startRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        if (_endRadius != START_RADIUS_EQUAL_TO_END_RADIUS) {
            const float endRadius = _endRadius + _endRadiusVar * randomMinus1To1();
            p.deltaRadius = perLife(endRadius - startRadius);
        }
        p.angle = a;
        // Despite its name the field holds radians per second, so update can add it straight to
        // the angle.
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * randomMinus1To1());
        // The offset is subtracted, so angle 0 with radius 10 starts 10 units to the left of the
        // origin. update uses the same formula.
        p.pos = p.origin + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
}

void ParticleSystem::addParticles(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _totalParticles; ++i) {
        _particles.emplace_back();
        initParticle(_particles.back());
    }
}

void ParticleSystem::update(float dt) {
    // The negated comparison also catches NaN, which would otherwise spread into each particle's
    // position and lifetime.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;

    // Age and move the live particles; the dead are swapped out (order is not kept).
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, and i is not advanced, so the moved particle is
            // aged in this same pass. The check avoids assigning an element to itself.
            if (i + 1 != _particles.size()) p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            // The radial direction runs from the node's origin, not from the particle's own
            // emission point; the tangential one is that direction turned 90 degrees
            // counter-clockwise.
            Vec2 radial = p.pos.getNormalized();
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            Vec2 accel = radial * p.radialAccel + tangential + _gravity;
            // Velocity changes before position, so from rest with gravity -10 and dt 0.1 the
            // velocity becomes -1 and the particle moves -0.1 in the same step.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.origin + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.color = Color4F(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a));
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Emit while active; the counter only fills while there is room in the pool.
    if (_isActive) {
        if (_emissionRate > 0.0f && static_cast<int>(_particles.size()) < _totalParticles) {
            _emitCounter += dt;
            const double interval = 1.0 / static_cast<double>(_emissionRate);
            const int room = _totalParticles - static_cast<int>(_particles.size());
            const double due = std::floor(_emitCounter / interval);
            // The minimum is taken in double, so a huge due count is cut to the free room before
            // the conversion to int.
            const int n = static_cast<int>(std::min<double>(room, due));
            if (n > 0) _emitReference = currentPlacement().reference;
            addParticles(n);
            // Only the time for particles actually born is spent. At 10 per second, a step of 0.25
            // emits 2 and carries 0.05 over.
            _emitCounter -= interval * n;
        }
        _elapsed += dt;
        // The check follows emission, so the step that reaches the duration still emits; a
        // duration of 0 allows one emitting step.
        if (_duration >= 0.0f && _elapsed >= _duration) stopSystem();
    }

    if (_autoRemoveOnFinish && isFinished() && getParent()) {
        // Keep this object alive until the pool drains: the caller is still inside update().
        unscheduleUpdate();
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    } else if (isFinished() && isRunning()) {
        // Nothing to age or emit until a reset: stepping it every frame would only cost.
        unscheduleUpdate();
        _resting = true;
    }
}

} // namespace engine
