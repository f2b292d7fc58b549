// Marker interfaces of interface-builder style readers. Classes that took part in that kind of
// loading derive from these; nothing in the engine loads such builder files, so the interfaces
// carry no operations.
#pragma once

namespace engine {

// Resolves selectors named in a builder file (menu items, call-funcs, controls).
class BuilderSelectorResolver {
  public:
    virtual ~BuilderSelectorResolver() = default;
};

// Assigns member variables named in a builder file.
class BuilderMemberVariableAssigner {
  public:
    virtual ~BuilderMemberVariableAssigner() = default;
};

// Told when a node from a builder file is loaded.
class BuilderNodeLoaderListener {
  public:
    virtual ~BuilderNodeLoaderListener() = default;
};

} // namespace engine
