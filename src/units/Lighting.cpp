// Lighting: the metal tower's bolt.
#include "units/Lighting.h"

#include <algorithm>
#include <cmath>

#include "render/Sprite.h"

// Shows a bolt as one picture stretched between two end sprites and ages it from a scheduled
// logic(). create() places the ends and draws at once; later ticks flip the picture and, when
// following, copy the nodes' positions to the ends and stretch it again. Nodes given to setFrom()
// and setTo() are retained until replaced or until the bolt is destroyed, so they may leave the
// scene earlier.
Lighting* Lighting::create(const engine::Vec2& from, const engine::Vec2& to) {
    auto* l = new Lighting();
    if (!l->init(from, to)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

Lighting::~Lighting() {
    ENGINE_SAFE_RELEASE(fromNode);
    ENGINE_SAFE_RELEASE(toNode);
}

bool Lighting::init(const engine::Vec2& from, const engine::Vec2& to) {
    if (!engine::Node::init()) return false;
    fromPoint = engine::Sprite::create("animation/lightingPt.png");
    toPoint = engine::Sprite::create("animation/lightingPt.png");
    bolt = engine::Sprite::create("animation/lighting.png");
    if (!fromPoint || !toPoint || !bolt) return false;
    for (engine::Sprite* s : {fromPoint, toPoint, bolt}) {
        s->setBlendFunc(engine::BlendFunc::ADDITIVE);
        addChild(s);
    }
    fromPoint->setScale(0.5f);
    toPoint->setScale(0.5f);
    // Anchored at the middle of its bottom edge, the picture turns and stretches about the from
    // point.
    bolt->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    fromPoint->setPosition(from);
    toPoint->setPosition(to);
    drawLighting();
    schedule([this](float dt) { logic(dt); }, "lighting_logic");
    return true;
}

void Lighting::setFrom(engine::Node* node) {
    if (node == fromNode) return;
    // The new node is retained before the old one is released, in case the old one held its last
    // reference. Null clears the link.
    ENGINE_SAFE_RETAIN(node);
    ENGINE_SAFE_RELEASE(fromNode);
    fromNode = node;
}

void Lighting::setTo(engine::Node* node) {
    if (node == toNode) return;
    ENGINE_SAFE_RETAIN(node);
    ENGINE_SAFE_RELEASE(toNode);
    toNode = node;
}

void Lighting::drawLighting() {
    const engine::Vec2 d = toPoint->getPosition() - fromPoint->getPosition();
    bolt->setPosition(fromPoint->getPosition());
    // atan2 counts anticlockwise from the x axis, while sprite rotation runs clockwise from the
    // upright picture: a bolt pointing right gets 90 degrees, one pointing up gets 0.
    bolt->setRotation(90.0f - std::atan2(d.y, d.x) * 57.29578f);
    const float height = bolt->getContentSize().height;
    const float scaleY = height > 0 ? d.length() / height : 0.0f;
    bolt->setScaleY(scaleY);
    // A longer bolt is drawn thinner within limits: scaleY 2.5 gives 0.4, 4 is held at 0.3 and 1
    // at 0.5.
    bolt->setScaleX(scaleY > 0 ? std::clamp(1.0f / scaleY, 0.3f, 0.5f) : 0.5f);
}

void Lighting::logic(float dt) {
    // removeFromParent() below may release the last reference while this method is still running.
    engine::RefPtr<Lighting> keep(this);
    flickerTime += dt;
    if (flickerTime > interval) {
        flickerTime = 0.0f;
        bolt->setFlippedX(!bolt->isFlippedX());
        if (followPt) {
            // Node positions are used as the bolt's local coordinates, so the ends meet the nodes
            // when the bolt lies at the origin of the nodes' parent. An end without a node stays
            // where it is.
            if (fromNode) fromPoint->setPosition(fromNode->getPosition() + fromOffset);
            if (toNode) toPoint->setPosition(toNode->getPosition() + toOffset);
            if (fromNode || toNode) drawLighting();
        }
    }
    if (autoRemove) {
        lifeTimer += dt;
        if (lifeTimer >= lifeTime) removeFromParent();
    }
}
