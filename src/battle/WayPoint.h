// WayPoint: one point of an enemy route or of the hero route graph. A scene-graph node of which
// only the position is used (never drawn); it lists the way segments whose rectangle holds it.
#pragma once

#include "scene/Node.h"

namespace engine {
class Array;
}

class WaySegment;

// The kind of a way point, as the map object's "wptype" property stores it. On an enemy route a
// door shrinks the walker away and grows it back at the next point, a teleport fades it out and
// in at the next point. In the hero graph a door links to its teleport point at a cost of
// 99999.0, the two other kinds link for free. -1 (no "wptype") and other values walk plainly.
enum WPType {
    WPTypeNone = -1,
    WPTypeDoor = 0,
    WPTypeNormal = 1,
    WPTypeTeleport = 2,
};

class WayPoint : public engine::Node {
  public:
    // Autoreleased, with the defaults (castle -1, castle hp 0, flag -1, teleport -1, type -1)
    // and an empty segment list; null when init fails.
    static WayPoint* create();
    ~WayPoint() override;
    bool init() override;

    virtual int getCastle() const { return _castle; }
    virtual void setCastle(int castle) { _castle = castle; }
    virtual int getCastleHp() const { return _castleHp; }
    virtual void setCastleHp(int hp) { _castleHp = hp; }
    virtual int getFlag() const { return _flag; }
    virtual void setFlag(int flag) { _flag = flag; }
    virtual int getTeleport() const { return _teleport; }
    virtual void setTeleport(int teleport) { _teleport = teleport; }
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }

    // The segments that hold this point; the list retains them.
    void addSeg(WaySegment* segment);
    void removeSeg(WaySegment* segment);
    engine::Array* getSegs() const { return _segs; }
    // Empties the segment list (breaks the point/segment reference cycle).
    void releaseSegs();

  private:
    int _castle = -1;
    int _castleHp = 0;
    int _flag = -1;
    int _teleport = -1;
    int _type = WPTypeNone;
    engine::Array* _segs = nullptr; // retained
};
