// Object groups of a tiled map.
#include "render/tmx/TMXObjectGroup.h"

#include "render/tmx/TMXMapInfo.h"

namespace engine {

// Takes name, properties and objects from a parsed group and turns its offset y up; getObject
// later scans the objects in file order.
TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    auto* g = new TMXObjectGroup();
    g->_groupName = info.name;
    g->_properties = info.properties;
    g->_objects = info.objects;
    // An offset of (10, 16) in the file is stored as (10, -16).
    g->_positionOffset = Vec2(info.offset.x, -info.offset.y);
    g->autorelease();
    return g;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& v : _objects) {
        const ValueMap& obj = v.asValueMap();
        auto it = obj.find("name");
        if (it != obj.end() && it->second.asString() == name) return obj;
    }
    return ValueMap();
}

} // namespace engine
