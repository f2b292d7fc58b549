// A particle system drawn as one textured, coloured, rotated quad per particle, built from a
// particle definition (a plist dictionary) or set up in code.
//
// Definition keys: maxParticles, duration (-1 = for ever), emitterType (0 gravity, 1 radius),
// angle(+Variance), speed(+Variance), gravityx, gravityy, radialAcceleration and
// tangentialAcceleration with their variances ("radialAccelVariance" /
// "tangentialAccelVariance", the long "...AccelerationVariance" forms also read),
// particleLifespan(+Variance), startParticleSize(+Variance), finishParticleSize(+Variance;
// -1 = same as start), rotationStart/rotationEnd(+Variance), startColorRed/Green/Blue/Alpha
// and finishColor... with their variances ("startColorVarianceRed" or
// "startColorRedVariance"), sourcePositionx/y (the emitter's initial position),
// sourcePositionVariancex/y, maxRadius(+Variance), minRadius(+Variance), rotatePerSecond
// (+Variance), blendFuncSource / blendFuncDestination (GL enum values), textureFileName
// (relative to the definition file, else through the search paths; when no such file exists,
// textureImageData, a base64 PNG or JPEG, gzipped or not, is used). The emission rate is
// maxParticles / particleLifespan.
#pragma once

#include <string>

#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "render/particles/ParticleSystem.h"
#include "scene/Renderer.h"

namespace engine {

class Texture2D;

class ParticleSystemQuad : public ParticleSystem {
  public:
    // From a definition file found through the search paths; null when missing or not a
    // dictionary.
    static ParticleSystemQuad* create(const std::string& plistFile);
    // From a parsed definition; `dirname` is the folder its texture name is relative to
    // ("" = search paths only). An empty map gives an empty system that finishes at once.
    static ParticleSystemQuad* create(const ValueMap& definition, const std::string& dirname = "");
    // An empty pool of `total` particles with default settings, for set-up in code.
    static ParticleSystemQuad* createWithTotalParticles(int total);

    // Test seam: called with every system made from a definition (file or map) and the
    // definition it was made from. An empty function stops the reports.
    using CreationObserver = std::function<void(ParticleSystemQuad*, const ValueMap&)>;
    static void setCreationObserver(CreationObserver observer);

    // The definition file's full path ("" when not made from a file).
    const std::string& getResourceFile() const { return _resourceFile; }
    // The resolved texture path ("" when none); a missing texture draws untextured quads.
    const std::string& getTextureFile() const { return _textureFile; }
    void setTextureFile(const std::string& path) {
        _textureFile = path;
        _textureLoaded = false;
    }
    // Uses this texture instead of the file's.
    void setTexture(Texture2D* texture);

    // One quad per live particle: the texture (or a plain square when there is none) at the
    // particle's size and rotation, in its colour times the node's displayed colour and
    // opacity, with the system's blend function.
    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

  protected:
    ParticleSystemQuad() = default;
    bool initWithDefinition(const ValueMap& definition, const std::string& dirname);
    // The definition's embedded image, decoded once per key into the texture cache.
    Texture2D* decodeEmbeddedTexture();

  private:
    std::string _resourceFile;
    std::string _textureFile;
    std::string _embeddedKey;  // texture-cache key of an embedded image
    std::string _embeddedData; // its base64 text until the first draw decodes it
    RefPtr<Texture2D> _texture;
    bool _textureLoaded = false;
    std::vector<RenderVertex> _vertices;
    std::vector<int> _indices;
};

} // namespace engine
