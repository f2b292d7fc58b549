// CSBLoader: reader registration and the construct pass over a loaded layout.
#include "foundation/ui/CSBLoader.h"

#include <cstdarg>

#include "foundation/ui/CSBInterface.h"

// Reads name and function pairs until a null turns up in either place, so a name followed by a
// null function is dropped and ends the list. A null file becomes an empty path.
engine::Node* CSBLoader::loadCSBWithReader(const char* file, ...) {
    std::vector<std::pair<std::string, ReaderInstance>> readers;
    va_list args;
    va_start(args, file);
    for (;;) {
        const char* name = va_arg(args, const char*);
        if (!name) break;
        ReaderInstance instance = va_arg(args, ReaderInstance);
        if (!instance) break;
        readers.emplace_back(name, instance);
    }
    va_end(args);
    return loadCSB(file ? file : "", readers);
}

engine::Node* CSBLoader::loadCSB(const std::string& file,
                                 const std::vector<std::pair<std::string, ReaderInstance>>& readers) {
    auto* loader = engine::LayoutLoader::getInstance();
    for (const auto& [name, instance] : readers) {
        // A reader function that returns null is passed over, and its name stays unregistered by
        // this call. Registration comes before createNode so the readers are in place while the
        // file is being built.
        if (engine::LayoutNodeReader* reader = instance()) loader->registerReader(name, reader);
    }
    // The loader reports every node once, children before parents; the root comes last.
    engine::Node* root = loader->createNode(file, [](engine::Node* node) {
        // Nodes that do not implement CSBInterface give a null cast and are left alone.
        if (auto* csb = dynamic_cast<CSBInterface*>(node)) csb->construct();
    });
    return root;
}

engine::ActionTimeline* CSBLoader::loadTimeline(const std::string& file) {
    return engine::LayoutLoader::getInstance()->createTimeline(file);
}
