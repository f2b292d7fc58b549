// RoleSprite: the sprite that draws a role (an enemy or a hero). A plain sprite that tells its
// role whenever its frame, size, position, scale, rotation or anchor change, so the role can keep
// what it derives from the sprite's outline (its hit area, its place in the enemy index) current
// without recomputing it each time it is asked.
#pragma once

#include <string>

#include "render/Sprite.h"

class BaseRole;

class RoleSprite : public engine::Sprite {
  public:
    // A sprite showing the named frame for `owner` (not retained); null when the frame is missing.
    static RoleSprite* createWithSpriteFrameName(const std::string& name, BaseRole* owner);
    // A sprite showing the image file for `owner` (not retained); null when the file is missing.
    static RoleSprite* create(const std::string& file, BaseRole* owner);

    void setOwner(BaseRole* owner) { _owner = owner; }

    using engine::Sprite::setSpriteFrame;
    void setSpriteFrame(engine::SpriteFrame* frame) override;
    void setContentSize(const engine::Size& size) override;
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setRotation(float degrees) override;
    void setAnchorPoint(const engine::Vec2& anchor) override;

  private:
    void changed();
    BaseRole* _owner = nullptr;
};
