// EditorNodes: pictures, labels, holders and positions of the editor screens.
#include "editor/EditorNodes.h"

#include "foundation/CommonUtiles.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"

// Builds the nodes that editor screens are put together from and reads positions back from nodes
// and maps. Pictures come from one lookup that yields a sprite even for a missing name, so the
// button and holder helpers use its result without a null check. Labels and buttons are returned
// unattached, whereas a holder is already in its parent when its inner node is returned. Nothing
// is remembered between calls.
engine::Sprite* EditorNodes::picture(const std::string& name) {
    if (engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(name)) return sprite;
    return engine::Sprite::create();
}

engine::Label* EditorNodes::label(const std::string& text, const std::string& font, float size,
                                  const engine::Color3B& colour) {
    engine::Label* label = engine::Label::createWithSystemFont(text, font, size);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    return label;
}

engine::Sprite* EditorNodes::button(const std::string& name, engine::Label* label) {
    engine::Sprite* sprite = picture(name);
    const engine::Size size = sprite->getContentSize();
    // A child's position counts from the sprite's lower-left corner, so an 80 x 40 picture puts
    // the label at (40, 20).
    label->setPosition(size.width / 2, size.height / 2);
    sprite->addChild(label);
    return sprite;
}

// The content node is a child of the picture and so inherits its position and scale: with sx = 2,
// a child at (10, 0) stands 20 parent units right of the holder point. The clip rectangle is
// scaled in the same way.
engine::Node* EditorNodes::holder(engine::Node* parent, const std::string& name, const engine::Vec2& position,
                                  float sx, float sy, const engine::Rect& clip, engine::Node** holder,
                                  int z) {
    engine::Sprite* point = picture(name);
    point->setPosition(position);
    point->setScale(sx, sy);
    parent->addChild(point, z);
    engine::Node* content = nullptr;
    // A clip without width or height selects a plain node, so an empty rectangle means no clipping
    // rather than hiding everything.
    if (clip.size.width > 0 && clip.size.height > 0)
        content = engine::ClippingRectangleNode::create(clip);
    else
        content = engine::Node::create();
    // The picture's own origin is its lower-left corner; the holder point is its anchor.
    content->setPosition(point->getAnchorPointInPoints());
    point->addChild(content);
    if (holder) *holder = point;
    return content;
}

// A node's position is given in its parent's space, so the parent does the conversion, not the
// node itself.
engine::Vec2 EditorNodes::screenPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

std::vector<engine::ValueMap> EditorNodes::towerPlaces(const engine::TMXTiledMap* map) {
    std::vector<engine::ValueMap> places;
    engine::TMXObjectGroup* objects = map ? map->getObjectGroup("Objects") : nullptr;
    if (!objects) return places;
    // The first gap ends the loop: tower0, tower1 and tower3 give two places. An entry's index
    // therefore equals the number in its name.
    for (int i = 0;; ++i) {
        engine::ValueMap object = objects->getObject(CommonUtiles::formatString("tower%d", i));
        if (object.empty()) break;
        places.push_back(std::move(object));
    }
    return places;
}
