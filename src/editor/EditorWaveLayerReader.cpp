// EditorWaveLayerReader: the singleton and its builder.
#include "editor/EditorWaveLayerReader.h"

#include "editor/EditorWaveLayer.h"

namespace {
EditorWaveLayerReader* s_instance = nullptr;
}

engine::LayoutNodeReader* EditorWaveLayerReader::getInstance() {
    // Built on first use, so a call after destroyInstance() makes a fresh reader.
    if (!s_instance) s_instance = new EditorWaveLayerReader();
    return s_instance;
}

void EditorWaveLayerReader::destroyInstance() {
    delete s_instance;
    // Cleared so that the next getInstance() builds a new reader.
    s_instance = nullptr;
}

engine::Node* EditorWaveLayerReader::createCustomNode() {
    return EditorWaveLayer::create();
}
