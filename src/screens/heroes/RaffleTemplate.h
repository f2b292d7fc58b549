// RaffleTemplate: one lottery board: twelve prize cells in a clockwise ring around a centre
// picture. A spin lights the cells one after the other, four laps from where the last spin
// stopped and slower towards the end, stops on the chosen prize and shows it in the centre,
// telling its delegate when the spin stops, when the prize is shown and when it has gone. Each
// spin step is a one-shot timer that schedules the next. Touching an item cell shows its card.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {
class Array;
class EventListenerTouchOneByOne;
} // namespace engine
class RaffleUnit;

class RaffleTemplate : public engine::Node {
  public:
    // What the board reports: the spin stopped on its target, the prize is shown in full, the
    // prize has gone and the centre picture is back.
    enum Event { kEventStopped = 0, kEventShown = 1, kEventGone = 2 };
    using Delegate = std::function<void(RaffleTemplate*, Event)>;
    using Completion = std::function<void(RaffleTemplate*)>;

    static constexpr int kCells = 12;
    static constexpr const char* kSpinKey = "raffle_spin_step";

    // One spin step from the lit cell: the next lit cell and laps left, the delay before the
    // next step, or `stopped` when the light already rests on the target with no lap left.
    struct Step {
        int lit;
        int laps;
        float delay;
        bool stopped;
    };
    // A ring of fewer cells (a board short of entries) runs the same rule on its own length.
    static Step spinStep(int lit, int stop, int target, int laps, int cells = kCells);
    // Where cell i of the ring stands on the board.
    static engine::Vec2 cellPosition(int i);

    RaffleTemplate() = default;
    ~RaffleTemplate() override;
    // Null when the board cannot be built.
    static RaffleTemplate* create(int type, engine::Array* entries);
    bool init() override;

    // Rebuilds the board for a type from twelve table entries (their "tag").
    void load(int type, engine::Array* entries);
    void resetCenterShow();
    void setDelegate(const Delegate& delegate) { _delegate = delegate; }
    // Spins to the first cell showing `id`; `completion` runs once when the spin stops. False
    // (nothing moves) when no cell shows the id.
    bool runToId(int id, const Completion& completion, int laps);
    void showGetEffect();
    void showRerollParticle();
    // The ring index of the first cell showing the id, or -1.
    int indexOfId(int id) const;
    // The cell whose box holds a point of the board's space, or null.
    RaffleUnit* getTouchUnit(const engine::Vec2& point) const;
    // The lit cell and its id (-1 without one).
    int getId() const;
    RaffleUnit* getUnit() const;

    int getType() const { return _type; }
    int getLitIndex() const { return _lit; }
    int getStopIndex() const { return _stop; }
    int getTargetIndex() const { return _target; }
    int getLapsLeft() const { return _laps; }
    int getCellCount() const;
    bool isSpinning() const { return _spinning; }
    RaffleUnit* getCell(int i) const;

  protected:
    void step(float dt);
    void releaseCells();

    engine::Array* _cells = nullptr; // retained, ring order
    int _lit = 0;
    int _stop = 0;
    int _laps = 0;
    int _type = -1;
    RaffleUnit* _touchedUnit = nullptr;
    Completion _completion;
    Delegate _delegate;
    int _target = 0;
    bool _spinning = false;
};
