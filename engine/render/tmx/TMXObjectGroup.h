// An object group of a tiled map: its name, properties and objects. Each object is a
// ValueMap with "name", "type", "x", "y", "width", "height" (whole pixels, y measured from the
// map's lower edge to the object's lower edge) and the object's custom properties.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace engine {

struct TMXObjectGroupInfo;

class TMXObjectGroup : public Ref {
  public:
    // Autoreleased; never null.
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }

    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    // A none value when missing.
    Value getProperty(const std::string& name) const { return _properties.at(name); }

    // The first object of that name, or an empty map.
    ValueMap getObject(const std::string& name) const;
    // In file order.
    const ValueVector& getObjects() const { return _objects; }
    ValueVector& getObjects() { return _objects; }

    // The group's offset in pixels, y up.
    const Vec2& getPositionOffset() const { return _positionOffset; }

  private:
    TMXObjectGroup() = default;
    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
    Vec2 _positionOffset;
};

} // namespace engine
