// Particle systems: the emitter state and the per-frame simulation (emission, ageing,
// gravity and radius modes, colour / size / rotation over life, position types, duration and
// auto-removal). ParticleSystemQuad (ParticleSystemQuad.h) adds the definition loader and
// drawing as textured quads.
//
// Emission: `emissionRate` particles per second while active and below `totalParticles`;
// the system is active from reset until `duration` seconds have elapsed (a negative duration
// runs for ever). Each frame first ages the live particles (a particle whose remaining life
// reaches 0 dies), then emits, so a particle born in a frame is not aged in that frame.
//
// Position types decide what particles keep their place relative to once emitted:
//   FREE     the world: moving the emitter or any ancestor leaves them where they are;
//   RELATIVE the emitter's parent: they follow the parent, not the emitter;
//   GROUPED  the emitter: they move with it.
// Only the translation of the emitter is compensated; its scale and rotation apply to all.
//
// Randomness comes from the engine's RandomSource (one draw per varied quantity).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    // What a particle looks like now; `position` is in the emitter's node space.
    struct ParticleView {
        Vec2 position;
        Color4F color;
        float size = 0;
        float rotation = 0; // degrees, clockwise
        float timeToLive = 0;
    };

    ~ParticleSystem() override;

    // ---- Running state -----------------------------------------------------------------
    // Restarts: active again, elapsed time 0, every live particle dies on the next frame.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _isActive; }
    // Live particles.
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    ParticleView getParticle(int index) const;
    // Seconds since the last reset.
    double getElapsed() const { return _elapsed; }
    // True when the system is done: not active and no particle alive.
    bool isFinished() const { return !_isActive && _particles.empty(); }
    // Removed from its parent once it is finished (checked every frame).
    void setAutoRemoveOnFinish(bool value) { _autoRemoveOnFinish = value; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // One simulation step, called by the scheduler every frame while the node runs and has
    // something to do: a finished system that stays on its parent leaves the frame until it is
    // reset (an enemy's hit spark waits most of its life like that).
    void update(float dt) override;
    void onEnter() override;

    // ---- Emitter settings --------------------------------------------------------------
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    int getTotalParticles() const { return _totalParticles; }
    // Shrinking below the live count drops the youngest particles.
    void setTotalParticles(int total);
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& v) { _posVar = v; }

    float getLife() const { return _life; }
    void setLife(float v) { _life = v; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float degrees) { _angleVar = degrees; }

    float getStartSize() const { return _startSize; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }

    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }

    // Gravity mode.
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& g) { _gravity = g; }
    float getSpeed() const { return _speed; }
    void setSpeed(float v) { _speed = v; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float v) { _radialAccel = v; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float v) { _tangentialAccel = v; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }

    // Radius mode.
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float v) { _startRadius = v; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float v) { _endRadius = v; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    // ---- Blending ---------------------------------------------------------------------
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    // Additive = (SRC_ALPHA, ONE); switching it off restores premultiplied alpha blending.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

  protected:
    ParticleSystem();
    // Empty pool of `total` particles, active, default settings.
    bool initWithTotalParticles(int total);

    struct Particle {
        Vec2 origin;   // emission point (source position plus its variance), node space
        Vec2 pos;      // in the emitter's node space
        Vec2 startPos; // emitter position when born (world or parent space, by position type)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode (radians).
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void addParticles(int count);
    void initParticle(Particle& p);
    // What the position type keeps particles attached to, as it stands now: the emitter's
    // origin in world (free) or parent (relative) space, and the inverse of the emitter's
    // linear part that turns a move of it back into node space. Grouped needs nothing.
    struct Placement {
        Vec2 reference;
        AffineTransform undo;
        bool compensate = false;
    };
    Placement currentPlacement() const;
    // Where a live particle is drawn, in the emitter's node space.
    Vec2 displayPosition(const Particle& p, const Placement& placement) const;
    // Uniform in [-1, 1] from the engine random source.
    static float randomMinus1To1();

    std::vector<Particle> _particles;
    bool _isActive = true;
    bool _autoRemoveOnFinish = false;
    bool _resting = false; // finished, its frame step unscheduled until the next reset
    double _elapsed = 0;
    double _emitCounter = 0;
    Vec2 _emitReference; // placement reference for the particles emitted this frame

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::RELATIVE;
    int _totalParticles = 0;
    float _emissionRate = 0;
    float _duration = DURATION_INFINITY;
    Vec2 _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace engine
