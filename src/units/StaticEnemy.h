// StaticEnemy: a destructible barrier, an enemy that never walks. It stands where the level puts
// it, covers the tower places it blocks (nothing can be built there, a tower on them is hidden),
// takes hits of every source with no defence, spread or instant kill (a critical hit doubles),
// shows smoke as it loses hit points, and when it falls pays its gold, frees its places and
// collapses. Status damage (burning, poison) never hurts it, and it drops nothing.
//
// Its numbers come from the barrier table "data/barrierInfo.plist" (place_hold p: p x 10000 hit
// points, p x 200 death gold); the battle scales them by the level's barrier scales.
#pragma once

#include "battle/BattleBarrier.h"
#include "units/Enemy.h"

namespace engine {
class Dictionary;
class ParticleSystemQuad;
} // namespace engine

class TowerPlace;

class StaticEnemy : public Enemy, public BattleBarrier {
  public:
    enum SmokeState { kSmokeNone = 0, kSmokeSmall = 1, kSmokeBig = 2, kSmokeDestroyed = 3 };
    static constexpr int kHpPerPlace = 10000;
    static constexpr int kGoldPerPlace = 200;

    // A barrier of the table's type (autoreleased); null for a type without a table entry or
    // picture.
    static StaticEnemy* create(int type);
    // The barrier table's entry of the type, or null; the table is read on first use and kept.
    static engine::Dictionary* getBarrierInfo(int type);

    ~StaticEnemy() override;
    bool init() override;
    // The picture "image/barrier/barrier<type>.png", the hit points and the death gold.
    bool loadDataWithType(int type);
    // Data of another shape: nothing.
    virtual void loadData(engine::Dictionary*) {}

    engine::Node* asNode() override { return this; }
    // Blocks the place (null does nothing) and keeps it to free it when the barrier falls.
    void addTowerPlae(TowerPlace* place) override;
    engine::Array* getTowerPlaces() const { return places; }

    // After the enemy's own: a damaged barrier that is the battle's selection gets its ring
    // again.
    void setCurHp(float value) override;
    // The whole picture is the hit area.
    engine::Rect collisionRect() override;
    engine::Vec2 getCenterOfEnemy() override;
    // A hit of at least 1 point, doubled when critical, its number shown (twice when critical).
    float beAttacked(float value, int source, const HurtProperty& property) override;
    void beAttributeAttacked(float, int, int) override {}
    void run() override {}
    void death() override;
    void playDeathEffect() override;
    void playDeathSound() override;
    // The damage smoke for the share of hit points lost.
    void updateParticle();
    int getSmokeState() const { return smokeState; }
    engine::ParticleSystemQuad* getSmoke() const { return smoke; }

  protected:
    StaticEnemy() = default;

    engine::Array* places = nullptr;             // retained; the places themselves are not
    engine::ParticleSystemQuad* smoke = nullptr; // a child
    int smokeState = kSmokeNone;
};
