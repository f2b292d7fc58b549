// QXParticleManager: the particle definition cache.
#include "foundation/QXParticleManager.h"

#include "files/FileUtils.h"
#include "render/particles/ParticleSystemQuad.h"

namespace {

// Reads particle definitions from plist files, keeps them by name and builds particle nodes from
// them. loadGameParticle fills the cache with a fixed list ahead of time; getParticleData reads
// other names on their first request. The folder of each file is kept beside its definition,
// because getParticleNode hands both to the particle system.
QXParticleManager* gInstance = nullptr;
// Guards the one-time preload. It lives outside the instance, so destroyInstance has to clear it;
// otherwise loadGameParticle would do nothing for a new manager.
bool gGameParticlesLoaded = false;

// The folder of a resolved file ("" when not found), where a definition's texture lives.
std::string folderOf(const std::string& name) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
    const std::size_t slash = full.rfind('/');
    // The slash stays on the result: "/a/b/gold.plist" gives "/a/b/".
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

}  // namespace

QXParticleManager* QXParticleManager::getInstance() {
    if (!gInstance) gInstance = new QXParticleManager();
    return gInstance;
}

void QXParticleManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
    gGameParticlesLoaded = false;
}

const std::vector<std::string>& QXParticleManager::gameParticleFiles() {
    static const std::vector<std::string> files = {
        "frozeEnd.plist",        "froze.plist",          "enemyHurt.plist",
        "giftFollow.plist",      "door.plist",           "teleportPartical.plist",
        "breathe1.plist",        "breathe.plist",        "blast.plist",
        "gold.plist",            "building-smoke-small.plist", "building-smoke-big.plist",
        "building-smoke-final.plist", "building-coin-drop.plist", "die.plist",
        "life-loss.plist",       "attack-buff.plist",    "speed-buff.plist",
        "boss-die.plist",        "tower-build.plist",    "enemy-die.plist",
        "enemy-exit.plist",      "enemy-enter.plist",    "hero-teleport.plist",
        "enemy-poison.plist",    "enemy-fire.plist",     "buff-pickup.plist",
        "freeze-splash.plist",   "hero-attack-1.plist",  "hero-attack-2.plist",
        "hero-attack-3.plist",   "coin-gain.plist"};
    return files;
}

void QXParticleManager::loadGameParticle() {
    if (gGameParticlesLoaded) return;
    gGameParticlesLoaded = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& name : gameParticleFiles()) {
        // Plain names can be found here through the search path "default/particle", which
        // QXAssetsManager::initialize adds, so that has to run earlier.
        _data[name] = files->getValueMapFromFile(name);
        _folders[name] = folderOf(name);
    }
}

const engine::ValueMap& QXParticleManager::getParticleData(const std::string& name) {
    auto it = _data.find(name);
    if (it != _data.end()) return it->second;
    // A name without a folder is read from "particle/" but cached as given, so "gold.plist" and
    // "particle/gold.plist" are two entries.
    const std::string file = name.find('/') != std::string::npos ? name : "particle/" + name;
    _folders[name] = folderOf(file);
    return _data[name] = engine::FileUtils::getInstance()->getValueMapFromFile(file);
}

engine::ParticleSystemQuad* QXParticleManager::getParticleNode(const std::string& name) {
    // Must come before _folders is read: on a first request this call is what records the folder.
    const engine::ValueMap& definition = getParticleData(name);
    engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(definition, _folders[name]);
    if (system) system->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    return system;
}
