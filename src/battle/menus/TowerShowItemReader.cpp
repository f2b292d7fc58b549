// TowerShowItemReader: the singleton and its node factory.
#include "battle/menus/TowerShowItemReader.h"

#include "battle/menus/TowerShowItem.h"

namespace {
// Keeps one reader, made on first request, whose factory method supplies the layout loader with
// new TowerShowItem nodes.
TowerShowItemReader* gReader = nullptr;
}

engine::LayoutNodeReader* TowerShowItemReader::getInstance() {
    if (!gReader) gReader = new TowerShowItemReader();
    return gReader;
}

void TowerShowItemReader::purge() {
    destroyInstance();
}

void TowerShowItemReader::destroyInstance() {
    // The name is unregistered before the delete, so the loader cannot look up a freed reader.
    if (engine::LayoutLoader* loader = engine::LayoutLoader::getInstance())
        loader->unregister("TowerShowItemReader");
    delete gReader;
    // Lets getInstance make a new one.
    gReader = nullptr;
}

engine::Node* TowerShowItemReader::createCustomNode() {
    return TowerShowItem::create();
}
