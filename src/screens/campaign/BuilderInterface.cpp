// BuilderInterface: the default answers to the builder-file reader.
#include "screens/campaign/BuilderInterface.h"

// Gives the empty answer to each question of a builder-file reader: a null callback or handler, or
// false for a member variable. The methods ignore their arguments and share no state, so a
// subclass can override just one.
engine::MenuItem::Callback BuilderInterface::onResolveMenuItemSelector(engine::Ref*, const char*) {
    return nullptr;
}

BuilderInterface::CallFuncHandler BuilderInterface::onResolveCallFuncSelector(engine::Ref*, const char*) {
    return nullptr;
}

engine::extension::Control::Handler BuilderInterface::onResolveControlSelector(engine::Ref*, const char*) {
    return nullptr;
}

bool BuilderInterface::onAssignMemberVariable(engine::Ref*, const char*, engine::Node*) {
    return false;
}

void BuilderInterface::onNodeLoaded(engine::Node*, void*) {}
