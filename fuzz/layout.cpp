// Layout documents: the file is built into its node tree (textures and fonts from the staged
// content pack), drawn once, and its timeline read.
#include "FuzzSupport.h"
#include "loaders/ActionTimeline.h"
#include "loaders/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    const std::string path = fuzzsupport::writeScratch("layout.csb", fuzzsupport::asText(data, size));
    engine::LayoutLoader* loader = engine::LayoutLoader::getInstance();
    if (engine::Node* root = loader->createNode(path)) {
        root->retain();
        if (engine::ActionTimeline* timeline = loader->createTimeline(path)) {
            timeline->startWithTarget(root);
            timeline->gotoFrameAndPlay(0, true);
            for (int i = 0; i < 4; ++i)
                timeline->step(0.4f);
        }
        fuzzsupport::drawOnce(root);
        root->release();
    }
    return 0;
}
