// BuilderInterface: the answers a node gives the engine's builder-file reader when that reader
// asks it to resolve the selectors, member variables and load notifications named in a builder
// file. By default nothing resolves and nothing is assigned; a pop-up overrides the control
// selector resolution for the one selector it offers. Nothing in the game loads a builder file
// for these nodes (their layouts come from layout files), so the answers only matter to such a
// reader.
#pragma once

#include <functional>

#include "loaders/ReaderInterfaces.h"
#include "ui/Control.h"
#include "ui/MenuItem.h"

namespace engine {
class Node;
class Ref;
} // namespace engine

class BuilderInterface : public engine::BuilderSelectorResolver,
                         public engine::BuilderMemberVariableAssigner,
                         public engine::BuilderNodeLoaderListener {
  public:
    using CallFuncHandler = std::function<void(engine::Node*)>;

    ~BuilderInterface() override = default;

    // A menu item's selector: none.
    virtual engine::MenuItem::Callback onResolveMenuItemSelector(engine::Ref* target, const char* selectorName);
    // A call-function selector: none, the reader's own default.
    virtual CallFuncHandler onResolveCallFuncSelector(engine::Ref* target, const char* selectorName);
    // A control's selector: none.
    virtual engine::extension::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                                         const char* selectorName);
    // A member variable: nothing is assigned (false).
    virtual bool onAssignMemberVariable(engine::Ref* target, const char* memberVariableName, engine::Node* node);
    // A node of the file was loaded: nothing happens.
    virtual void onNodeLoaded(engine::Node* node, void* nodeLoader);
};
