// RewardBoxReader: the singleton and its builder.
#include "battle/screens/RewardBoxReader.h"

#include "battle/screens/RewardBox.h"

namespace {
// Gives the layout loader one shared reader, built on first request and again after
// destroyInstance, which makes a new RewardBox for each node asked for.
RewardBoxReader* s_instance = nullptr;
}

engine::LayoutNodeReader* RewardBoxReader::getInstance() {
    if (!s_instance) s_instance = new RewardBoxReader();
    return s_instance;
}

void RewardBoxReader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

engine::Node* RewardBoxReader::createCustomNode() {
    return RewardBox::create();
}
