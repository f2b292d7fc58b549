// LbTableCellReader: the layout reader that builds LbTableCell nodes for the custom class
// "LbTableCell" of the leaderboard layouts. A lazily created singleton.
#pragma once

#include "loaders/LayoutLoader.h"

class LbTableCellReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge();
    static void destroyInstance();
    engine::Node* createCustomNode() override;
};
