// SpriteWithTextReader: the singleton and its node factory.
#include "battle/hud/SpriteWithTextReader.h"

#include "battle/hud/SpriteWithText.h"

namespace {
// Stays null until the first getInstance() and returns to null in destroyInstance(), so a later
// getInstance() builds a new reader.
SpriteWithTextReader* gReader = nullptr;
}

engine::LayoutNodeReader* SpriteWithTextReader::getInstance() {
    if (!gReader) gReader = new SpriteWithTextReader();
    return gReader;
}

void SpriteWithTextReader::purge() {
    destroyInstance();
}

void SpriteWithTextReader::destroyInstance() {
    // The name is taken out of the loader before the reader behind it is deleted.
    if (engine::LayoutLoader* loader = engine::LayoutLoader::getInstance())
        loader->unregister("SpriteWithTextReader");
    delete gReader;
    gReader = nullptr;
}

engine::Node* SpriteWithTextReader::createCustomNode() {
    return SpriteWithText::create();
}
