// MapCloudLayer: the six clouds that drift over the world map, stepped every frame with the
// map's scroll offset so that they follow half of its horizontal scrolling.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Array;
}
class MapCloudSprite;

class MapCloudLayer : public engine::Layer {
  public:
    static MapCloudLayer* create();
    ~MapCloudLayer() override;
    // Schedules the per-frame step and creates the clouds.
    bool Myinit();
    void update(float dt) override;

    engine::Array* getClouds() const { return _clouds; }
    MapCloudSprite* getCloud(int index) const;

  private:
    engine::Array* _clouds = nullptr;
};
