// DailyRewardViewReader: the singleton and its builder.
#include "screens/heroes/DailyRewardViewReader.h"

#include "screens/heroes/DailyRewardView.h"

namespace {
// Hands the layout loader one shared panel builder, created when first asked for and created
// afresh if asked for again after destroyInstance.
DailyRewardViewReader* s_instance = nullptr;
}

engine::LayoutNodeReader* DailyRewardViewReader::getInstance() {
    if (!s_instance) s_instance = new DailyRewardViewReader();
    return s_instance;
}

void DailyRewardViewReader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

engine::Node* DailyRewardViewReader::createCustomNode() {
    return DailyRewardView::create();
}
