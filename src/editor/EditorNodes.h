// EditorNodes: the small node helpers the level editors share: pictures that may live in a
// sheet or on disk (an empty sprite stands in when there is neither, so a missing picture never
// leaves a null child), centred system-font labels, holders that carry design-unit children
// (optionally clipped), screen positions and the rectangle tests their hit tests are made of.
// Editor screens fill the window from its origin, so their layer space is the screen.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Value.h"

namespace engine {
class Label;
class Node;
class Sprite;
class TMXTiledMap;
} // namespace engine

class EditorNodes {
  public:
    // The picture named `name` (sheet frame first, then a file), or an empty sprite without it.
    static engine::Sprite* picture(const std::string& name);
    // A label in the system font `font`, anchored at its centre.
    static engine::Label* label(const std::string& text, const std::string& font, float size,
                                const engine::Color3B& colour);
    // `picture` with `label` at its centre (the picture's middle; its position when empty).
    static engine::Sprite* button(const std::string& picture, engine::Label* label);

    // A holder: the point-sized picture `picture` at `position`, scaled (sx, sy), added to
    // `parent` at `z`. Children added to the returned node are placed in design units relative
    // to the holder point; with a non-empty `clip` (a rectangle around the holder point, in
    // design units) they show only inside it. `holder` (optional) receives the picture, which
    // is the node to move.
    static engine::Node* holder(engine::Node* parent, const std::string& picture,
                                const engine::Vec2& position, float sx, float sy, const engine::Rect& clip,
                                engine::Node** holder = nullptr, int z = 0);

    // The tower places of a tiled map (null: none): the objects "tower0", "tower1", ... of its
    // group "Objects", up to the first name missing.
    static std::vector<engine::ValueMap> towerPlaces(const engine::TMXTiledMap* map);

    // Where `node` stands on the screen: its position taken to world space.
    static engine::Vec2 screenPosition(const engine::Node* node);
    // Edges count as inside.
    static bool inRect(const engine::Vec2& p, float x, float y, float w, float h) {
        return engine::Rect(x, y, w, h).containsPoint(p);
    }
    static bool inCentred(const engine::Vec2& p, const engine::Vec2& centre, float w, float h) {
        return inRect(p, centre.x - w / 2, centre.y - h / 2, w, h);
    }
};
