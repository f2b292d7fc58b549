// MovePlaceHandle: told when a moving platform has set off and when it has arrived, so the
// holder can link or unlink the platform's walkable rectangle. Both do nothing by default.
#pragma once

class MovePlace;

class MovePlaceHandle {
  public:
    virtual ~MovePlaceHandle() = default;
    virtual void placeLaunched(MovePlace* place) { (void)place; }
    virtual void placeMoved(MovePlace* place) { (void)place; }
};
