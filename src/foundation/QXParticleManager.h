// QXParticleManager: particle-system definitions cached by file name, the one-time preload of
// the battle's particle files, and new particle systems made from the cache. Singleton created
// on first use. Engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Value.h"

namespace engine {
class ParticleSystemQuad;
}

class QXParticleManager {
public:
    static QXParticleManager* getInstance();
    // Test-only: drops the singleton and clears the preload flag.
    static void destroyInstance();

    // The battle's particle files, in preload order.
    static const std::vector<std::string>& gameParticleFiles();

    // Once per process: each battle file read by its bare name (through the search paths) and
    // cached under that name.
    void loadGameParticle();
    // The cached definition; on a miss it is read ("particle/" + name unless the name has a
    // "/") and cached under the name. A missing file gives an empty definition.
    const engine::ValueMap& getParticleData(const std::string& name);
    // A new particle system (relative position type) from the definition; autoreleased.
    engine::ParticleSystemQuad* getParticleNode(const std::string& name);

    bool hasParticleData(const std::string& name) const { return _data.count(name) != 0; }

private:
    QXParticleManager() = default;
    std::map<std::string, engine::ValueMap> _data;
    std::map<std::string, std::string> _folders;
};
