// RewardBoxReader: the layout loader's builder of RewardBox nodes (registered as
// "RewardBoxReader"); the loader then applies the layout's properties to the box.
#pragma once

#include "loaders/LayoutLoader.h"

class RewardBoxReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();

    // A new, initialised RewardBox.
    engine::Node* createCustomNode() override;
};
