// SpriteWithTextReader: the layout reader that builds SpriteWithText nodes for the custom class
// "SpriteWithText" of the counter layout. A lazily created singleton.
#pragma once

#include "loaders/LayoutLoader.h"

class SpriteWithTextReader : public engine::LayoutNodeReader {
  public:
    static engine::LayoutNodeReader* getInstance();
    static void purge();
    static void destroyInstance();
    engine::Node* createCustomNode() override;
};
