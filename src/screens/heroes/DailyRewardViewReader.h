// DailyRewardViewReader: the layout loader's builder of DailyRewardView nodes (registered as
// "DailyRewardViewReader"); the loader then applies the layout's properties to the node.
#pragma once

#include "loaders/LayoutLoader.h"

class DailyRewardViewReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge() { destroyInstance(); }
    static void destroyInstance();

    // A new, initialised DailyRewardView.
    engine::Node* createCustomNode() override;
};
