// WaveCellReader: the layout loader's builder of WaveCell nodes (registered as
// "WaveCellReader"); the loader then applies the layout's properties to the node.
#pragma once

#include "loaders/LayoutLoader.h"

class WaveCellReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();
    engine::Node* createCustomNode() override;
};
