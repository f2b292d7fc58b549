// MapCloudLayer: six clouds, stepped last to first every frame.
#include "screens/campaign/MapCloudLayer.h"

#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "screens/campaign/MapCloudSprite.h"
#include "screens/campaign/MapSelectLayer.h"

// Creates six clouds and moves them once per frame. Myinit() schedules the step and fills _clouds,
// and update() reads the map's scroll offset once and hands the same value to each cloud, so they
// follow the map together. The array and the node tree both refer to the clouds.
MapCloudLayer* MapCloudLayer::create() {
    auto* layer = new MapCloudLayer();
    if (!layer->Layer::init() || !layer->Myinit()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MapCloudLayer::~MapCloudLayer() {
    ENGINE_SAFE_RELEASE(_clouds);
}

bool MapCloudLayer::Myinit() {
    scheduleUpdate();
    _clouds = CommonUtiles::newArray();
    for (int i = 0; i < 6; ++i) {
        // Kinds run 0, 1, 2, 0, 1, 2 while speeds fall from 0.5 to 0.25, so two clouds with the
        // same picture drift apart.
        MapCloudSprite* cloud = MapCloudSprite::create(i % 3, 0.5f - 0.05f * i, i);
        if (!cloud) return false;
        cloud->setScale(0.667f);
        _clouds->addObject(cloud);
        addChild(cloud);
    }
    return true;
}

MapCloudSprite* MapCloudLayer::getCloud(int index) const {
    return index >= 0 && index < _clouds->count() ? dynamic_cast<MapCloudSprite*>(_clouds->getObjectAtIndex(index))
                                                  : nullptr;
}

void MapCloudLayer::update(float dt) {
    const float offset = MapSelectLayer::getOffset();
    for (auto i = _clouds->count() - 1; i >= 0; --i)
        if (MapCloudSprite* cloud = getCloud(static_cast<int>(i))) cloud->m_cloudRun(dt, offset);
}
