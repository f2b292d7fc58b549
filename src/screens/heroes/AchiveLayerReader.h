// AchiveLayerReader: a layout-loader builder of AchiveLayer nodes (registered as
// "AchiveLayerReader"); the loader then applies the layout's properties to the node. Nothing
// registers it.
#pragma once

#include "loaders/LayoutLoader.h"

class AchiveLayerReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();

    // A new, initialised AchiveLayer.
    engine::Node* createCustomNode() override;
};
