// CSBLoader: loads a layout file after registering the game's node readers by class name, and
// gives every loaded node that implements CSBInterface its construct() call, children first and
// the root last. Also hands out a layout's timeline.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "loaders/LayoutLoader.h"

namespace engine {
class ActionTimeline;
class Node;
} // namespace engine

class CSBLoader {
  public:
    // A reader's instance function: each reader class has a static getInstance returning
    // engine::LayoutNodeReader* (the exact type matters: the list travels through "...").
    using ReaderInstance = engine::LayoutNodeReader* (*)();

    // loadCSBWithReader(file, "FooReader", &FooReader::getInstance, ..., nullptr): registers the
    // readers, loads the file and constructs its CSBInterface nodes. Null when the file cannot be
    // loaded (nothing is constructed then).
    static engine::Node* loadCSBWithReader(const char* file, ...);
    // The same with the reader pairs as a list.
    static engine::Node* loadCSB(const std::string& file,
                                 const std::vector<std::pair<std::string, ReaderInstance>>& readers = {});
    // The layout's timeline, or null when the file cannot be loaded.
    static engine::ActionTimeline* loadTimeline(const std::string& file);
};
