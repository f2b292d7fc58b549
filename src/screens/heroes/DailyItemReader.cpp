// DailyItemReader: the singleton and its builder.
#include "screens/heroes/DailyItemReader.h"

#include "screens/heroes/DailyItem.h"

namespace {
// Hands the layout loader one shared builder, made on first request; after destroyInstance the
// next request makes a new one.
DailyItemReader* s_instance = nullptr;
}

engine::LayoutNodeReader* DailyItemReader::getInstance() {
    if (!s_instance) s_instance = new DailyItemReader();
    return s_instance;
}

void DailyItemReader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

engine::Node* DailyItemReader::createCustomNode() {
    return DailyItem::create();
}
