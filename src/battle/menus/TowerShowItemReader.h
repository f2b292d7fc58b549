// TowerShowItemReader: the layout reader that builds TowerShowItem nodes for the custom class
// "TowerShowItem" of the build menu's layouts. A lazily created singleton.
#pragma once

#include "loaders/LayoutLoader.h"

class TowerShowItemReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge();
    static void destroyInstance();
    engine::Node* createCustomNode() override;
};
