// LayoutLoader: builds node trees from the project's JSON layout files (see LAYOUT_FORMAT.md
// beside this header), read at the exact path the caller names through the search paths.
//
// - Node kinds: node, sprite, panel, button, text, textAtlas, scrollView, listView,
//   textField, imageView, textBMFont, particle, and nested (another layout file built in
//   place).
// - Custom classes: a builder registered under the node's class name (or the class name plus
//   "Reader") creates and initialises the node; the standard builder of the declared kind then
//   applies the standard properties. Unregistered classes fall back to the plain kind.
// - A per-node callback fires after each node is complete (children built and added):
//   children first, root last, every node exactly once. Callbacks run only after the whole
//   file built successfully; a missing or invalid file yields null and calls nothing.
// - Widget callback names are bound by asking the nearest enclosing node being built that
//   implements LayoutCallbackHandler.
// - The file's timeline is returned by createTimeline as an ActionTimeline.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "loaders/ActionTimeline.h"
#include "loaders/ReaderInterfaces.h"
#include "scene/Node.h"
#include "ui/UIWidget.h"

namespace Json {
class Value;
}

namespace engine {

// Implemented by nodes that hand out the callables a layout's widgets name.
class LayoutCallbackHandler {
  public:
    virtual ~LayoutCallbackHandler() = default;
    virtual ui::Widget::ccWidgetTouchCallback onLocateTouchCallback(const std::string& callbackName) {
        (void)callbackName;
        return nullptr;
    }
    virtual ui::Widget::ccWidgetClickCallback onLocateClickCallback(const std::string& callbackName) {
        (void)callbackName;
        return nullptr;
    }
    virtual ui::Widget::ccWidgetEventCallback onLocateEventCallback(const std::string& callbackName) {
        (void)callbackName;
        return nullptr;
    }
};

// A builder of one custom class: creates the node and runs its init (null on failure).
class LayoutNodeReader {
  public:
    virtual ~LayoutNodeReader() = default;
    virtual Node* createCustomNode() = 0;
};

class LayoutLoader {
  public:
    using NodeCallback = std::function<void(Node*)>;
    using Builder = std::function<Node*()>;

    static LayoutLoader* getInstance();
    static void destroyInstance();

    // Registers a builder by name: a class name ("Foo") or a reader name
    // ("FooReader"). The reader is not owned (readers are singletons). Null unregisters.
    void registerReader(const std::string& name, LayoutNodeReader* reader);
    void registerBuilder(const std::string& name, const Builder& builder);
    void unregister(const std::string& name);
    bool isRegistered(const std::string& name) const;
    void clearRegistrations();

    // The root of the layout at `path`, or null (with a log) when it is missing or invalid.
    // `constructed` fires for every node after loading, children first and the root last.
    Node* createNode(const std::string& path, const NodeCallback& constructed = nullptr);
    // The layout's timeline (empty when it has none), or null when the file is missing/invalid.
    ActionTimeline* createTimeline(const std::string& path);

    // Text kept on a node by the layout ("userData"), or "".
    static std::string getCustomProperty(const Node* node);

  private:
    LayoutLoader() = default;
    struct BuildContext;
    bool readDocument(const std::string& path, Json::Value& out) const;
    Node* buildNode(const Json::Value& desc, BuildContext& ctx);
    Node* createForKind(const std::string& kind, const Json::Value& desc, BuildContext& ctx);
    void applyNodeProperties(Node* node, const Json::Value& desc);
    void applyKindProperties(Node* node, const std::string& kind, const Json::Value& desc);
    void bindWidgetCallback(Node* node, const Json::Value& desc, BuildContext& ctx);
    bool fillTimeline(ActionTimeline* timeline, const Json::Value& desc) const;

    std::map<std::string, Builder> _builders;
};

} // namespace engine
