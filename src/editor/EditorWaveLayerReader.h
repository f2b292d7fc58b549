// EditorWaveLayerReader: the layout loader's builder of EditorWaveLayer nodes (registered as
// "EditorWaveLayerReader"); the loader then applies the layout's properties to the node.
#pragma once

#include "loaders/LayoutLoader.h"

class EditorWaveLayerReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();
    engine::Node* createCustomNode() override;
};
