// AchiveLayerReader: the singleton and its builder.
#include "screens/heroes/AchiveLayerReader.h"

#include "screens/heroes/AchiveLayer.h"

namespace {
AchiveLayerReader* s_instance = nullptr;
}

// Built on the first call and shared until destroyInstance.
engine::LayoutNodeReader* AchiveLayerReader::getInstance() {
    if (!s_instance) s_instance = new AchiveLayerReader();
    return s_instance;
}

// Clearing the pointer lets a later getInstance build a new reader; with none built, the delete
// does nothing.
void AchiveLayerReader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

engine::Node* AchiveLayerReader::createCustomNode() {
    return AchiveLayer::create();
}
