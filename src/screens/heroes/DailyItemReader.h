// DailyItemReader: the layout loader's builder of DailyItem nodes (registered as
// "DailyItemReader"); the loader then applies the layout's properties to the node.
#pragma once

#include "loaders/LayoutLoader.h"

class DailyItemReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();

    // A new, initialised DailyItem.
    engine::Node* createCustomNode() override;
};
