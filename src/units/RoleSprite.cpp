// RoleSprite: a sprite that reports changes of its outline to its role.
#include "units/RoleSprite.h"

#include "units/BaseRole.h"

// Passes changes of the sprite's outline on to its role. The setters let the engine sprite take
// the new value first and call changed() afterwards, so the role reads the new state when it is
// told. The owner is attached after loading, which keeps setters run during initialisation silent.
// It must outlive the sprite or be cleared with setOwner(nullptr).
RoleSprite* RoleSprite::createWithSpriteFrameName(const std::string& name, BaseRole* owner) {
    auto* s = new RoleSprite();
    if (!s->initWithSpriteFrameName(name)) {
        delete s;
        return nullptr;
    }
    s->_owner = owner;
    s->autorelease();
    return s;
}

RoleSprite* RoleSprite::create(const std::string& file, BaseRole* owner) {
    RoleSprite* s =
        engine::finishCreateWith(new RoleSprite(), [&](RoleSprite* r) { return r->initWithFile(file); });
    if (s) s->_owner = owner;
    return s;
}

void RoleSprite::changed() {
    if (_owner) _owner->roleSpriteChanged();
}

void RoleSprite::setSpriteFrame(engine::SpriteFrame* frame) {
    // Animation frames of equal size leave the outline as it was, so the sizes are compared to
    // spare the role needless work.
    const engine::Size before = rawContentSize();
    engine::Sprite::setSpriteFrame(frame);
    if (rawContentSize() != before) changed();
}

void RoleSprite::setContentSize(const engine::Size& size) {
    engine::Sprite::setContentSize(size);
    changed();
}

void RoleSprite::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    // No comparison is made here: setting the same position again still reports.
    changed();
}

void RoleSprite::setScale(float scale) {
    engine::Sprite::setScale(scale);
    changed();
}

void RoleSprite::setScale(float scaleX, float scaleY) {
    engine::Sprite::setScale(scaleX, scaleY);
    changed();
}

void RoleSprite::setScaleX(float scaleX) {
    engine::Sprite::setScaleX(scaleX);
    changed();
}

void RoleSprite::setScaleY(float scaleY) {
    engine::Sprite::setScaleY(scaleY);
    changed();
}

void RoleSprite::setRotation(float degrees) {
    engine::Sprite::setRotation(degrees);
    changed();
}

// A new anchor shifts the drawn rectangle although the position stays the same, so it counts as a
// change of outline.
void RoleSprite::setAnchorPoint(const engine::Vec2& anchor) {
    engine::Sprite::setAnchorPoint(anchor);
    changed();
}
