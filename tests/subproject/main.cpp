// Finds staged content files through the engine's default content root, which must be the
// subproject's own staged pack inside the parent's build tree: an authored file, and files
// that the build's generators (a Python tool, a C++ tool built on the way) made.
#include <cstdio>
#include <string>

#include "files/FileUtils.h"

int main() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* name : {"en/data/LocalString.json", "default/data/userData.db", "default/audio/button.ogg"}) {
        const std::string path = files->fullPathForFilename(name);
        if (path.empty() || files->getDataFromFile(path).empty()) {
            std::fprintf(stderr, "no %s under %s\n", name, files->getResourceRoot().c_str());
            return 1;
        }
        std::printf("staged: %s\n", path.c_str());
    }
    return 0;
}
