// Particle definitions: the property list is read, the system built (texture beside it in the
// scratch folder, or embedded in the definition), run for a second of frames and drawn.
#include "FuzzSupport.h"
#include "files/Plist.h"
#include "render/TextureCache.h"
#include "render/particles/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    bool ok = false;
    const engine::ValueMap definition = engine::plist::parseValueMap(fuzzsupport::asText(data, size), &ok);
    if (!ok) return 0;
    if (engine::ParticleSystemQuad* system =
            engine::ParticleSystemQuad::create(definition, fuzzsupport::scratchDir())) {
        // Drawn early (the texture is loaded on the first draw) and at the end.
        for (int i = 0; i < 6; ++i) {
            system->update(1.0f / 6);
            if (i == 0 || i == 5) fuzzsupport::drawOnce(system);
        }
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
