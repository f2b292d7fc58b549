// WaveCellReader: the singleton and its builder.
#include "editor/WaveCellReader.h"

#include "editor/WaveCell.h"

namespace {
// Gives the layout loader one shared reader, built on first request, whose createCustomNode asks
// WaveCell for the node; a request after destroyInstance builds a new reader.
WaveCellReader* s_instance = nullptr;
}

engine::LayoutNodeReader* WaveCellReader::getInstance() {
    if (!s_instance) s_instance = new WaveCellReader();
    return s_instance;
}

void WaveCellReader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

engine::Node* WaveCellReader::createCustomNode() {
    return WaveCell::create();
}
