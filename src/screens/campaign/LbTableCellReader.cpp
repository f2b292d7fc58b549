// LbTableCellReader: the singleton and its node factory.
#include "screens/campaign/LbTableCellReader.h"

#include "screens/campaign/LbTableCell.h"

namespace {
// Makes LbTableCell nodes for the layout loader through one shared reader, created on first use
// and again after destroyInstance().
LbTableCellReader* gReader = nullptr;
}

engine::LayoutNodeReader* LbTableCellReader::getInstance() {
    if (!gReader) gReader = new LbTableCellReader();
    return gReader;
}

void LbTableCellReader::purge() {
    destroyInstance();
}

void LbTableCellReader::destroyInstance() {
    // Unregistered first, so that the loader is not left with a deleted reader.
    if (engine::LayoutLoader* loader = engine::LayoutLoader::getInstance())
        loader->unregister("LbTableCellReader");
    delete gReader;
    gReader = nullptr;
}

engine::Node* LbTableCellReader::createCustomNode() {
    return LbTableCell::create();
}
