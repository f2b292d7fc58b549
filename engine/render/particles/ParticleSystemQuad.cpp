// Particle definitions (plist dictionaries) and quad drawing.
#include "render/particles/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numeric.h"
#include "files/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "render/tmx/Codec.h"

namespace engine {

namespace {

// A definition asking for more than this is taken to be broken (and would exhaust memory).
constexpr int kMaxDefinitionParticles = 100000;
// Largest inflated embedded image accepted.
constexpr std::size_t kMaxEmbeddedImageBytes = 32u << 20;

// A missing key and a NaN or infinite value both give the fallback, so the settings read through
// here are finite.
float num(const ValueMap& d, const char* key, float fallback = 0.0f) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    const float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// The first key present of a preferred and an alternative spelling.
float num2(const ValueMap& d, const char* key, const char* alternative) {
    // Presence decides, not the value: a preferred key holding a non-finite number gives 0 and the
    // alternative is not consulted.
    return d.contains(key) ? num(d, key) : num(d, alternative);
}

// Missing channels read as 0, so a definition that leaves out the alpha key gets a fully
// transparent colour.
Color4F colour(const ValueMap& d, const std::string& prefix) {
    return Color4F(num(d, (prefix + "Red").c_str()), num(d, (prefix + "Green").c_str()),
                   num(d, (prefix + "Blue").c_str()), num(d, (prefix + "Alpha").c_str()));
}

// Accepts both word orders for each channel, such as startColorVarianceRed and
// startColorRedVariance, with the first taking precedence.
Color4F colourVariance(const ValueMap& d, const std::string& prefix) {
    const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
    float v[4];
    for (int i = 0; i < 4; ++i) {
        std::string a = prefix + "Variance" + channels[i];
        std::string b = prefix + channels[i] + "Variance";
        v[i] = num2(d, a.c_str(), b.c_str());
    }
    return Color4F(v[0], v[1], v[2], v[3]);
}

// Holding the observer in a function-local static means it is constructed on first use, whichever
// code asks for it first.
ParticleSystemQuad::CreationObserver& creationObserver() {
    static ParticleSystemQuad::CreationObserver observer;
    return observer;
}

} // namespace

// There is one observer for all systems, so setting another replaces it. An empty one turns the
// notification off, as initWithDefinition tests it before calling.
void ParticleSystemQuad::setCreationObserver(CreationObserver observer) {
    creationObserver() = std::move(observer);
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(plistFile);
    if (path.empty()) {
        log(LogLevel::Error, "particle", "definition '" + plistFile + "' not found");
        return nullptr;
    }
    ValueMap def = fu->getValueMapFromFile(path);
    if (def.empty()) {
        log(LogLevel::Error, "particle", "definition '" + plistFile + "' is empty or not a dictionary");
        return nullptr;
    }
    auto* ps = new ParticleSystemQuad();
    // Must be set before initWithDefinition, which looks for the texture relative to this path;
    // the directory argument is left empty here.
    ps->_resourceFile = path;
    if (!ps->initWithDefinition(def, "")) {
        delete ps;
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

// No resource file is recorded on this route, so a relative texture name is tried against dirname,
// then through the search paths.
ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& definition, const std::string& dirname) {
    auto* ps = new ParticleSystemQuad();
    if (!ps->initWithDefinition(definition, dirname)) {
        delete ps;
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

// The emission rate and lifetime keep their defaults of 0, so nothing is emitted until the caller
// sets a rate, and particles need a lifetime to last beyond the next step.
ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int total) {
    auto* ps = new ParticleSystemQuad();
    if (!ps->initWithTotalParticles(total)) {
        delete ps;
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

bool ParticleSystemQuad::initWithDefinition(const ValueMap& d, const std::string& dirname) {
    // The value stays a float until it has been bounded on both sides, because converting an
    // out-of-range float to int is undefined.
    float total = num(d, "maxParticles");
    if (total > static_cast<float>(kMaxDefinitionParticles)) {
        log(LogLevel::Warning, "particle",
            "maxParticles capped at " + std::to_string(kMaxDefinitionParticles));
        total = static_cast<float>(kMaxDefinitionParticles);
    }
    if (!initWithTotalParticles(static_cast<int>(std::max(0.0f, total)))) return false;
    // A definition without this key gets 0, not the endless default, and so stops after its first
    // step.
    _duration = num(d, "duration");
    if (_duration < 0) _duration = DURATION_INFINITY;
    // Blend factors outside the enumeration's range are clamped to it (an unknown factor draws
    // as ordinary alpha blending).
    _blendFunc.src = saturatingCast<uint32_t>(num(d, "blendFuncSource", static_cast<float>(blend::ONE)));
    _blendFunc.dst =
        saturatingCast<uint32_t>(num(d, "blendFuncDestination", static_cast<float>(blend::ONE_MINUS_SRC_ALPHA)));

    _startColor = colour(d, "startColor");
    _startColorVar = colourVariance(d, "startColor");
    _endColor = colour(d, "finishColor");
    _endColorVar = colourVariance(d, "finishColor");

    _startSize = num(d, "startParticleSize");
    _startSizeVar = num(d, "startParticleSizeVariance");
    // A value of -1 reaches initParticle as the sentinel that keeps the start size, while a
    // missing key gives 0 and the particles shrink to nothing.
    _endSize = num(d, "finishParticleSize");
    _endSizeVar = num(d, "finishParticleSizeVariance");

    // The definition's source position moves the node itself. _sourcePosition stays at zero, so
    // particles are born around the node's origin.
    setPosition(Vec2(num(d, "sourcePositionx"), num(d, "sourcePositiony")));
    _posVar = Vec2(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));

    _startSpin = num(d, "rotationStart");
    _startSpinVar = num(d, "rotationStartVariance");
    _endSpin = num(d, "rotationEnd");
    _endSpinVar = num(d, "rotationEndVariance");

    _angle = num(d, "angle");
    _angleVar = num(d, "angleVariance");
    _life = num(d, "particleLifespan");
    _lifeVar = num(d, "particleLifespanVariance");
    // The rate fills the pool in one average lifetime: 100 particles living 2 seconds need 50 per
    // second. A lifetime of 0 or less gives rate 0, which update treats as no emission.
    _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0.0f;

    // Only the value 1 selects radius mode; anything else, including a missing key, means gravity.
    // The settings of the mode not chosen keep their defaults.
    _mode = saturatingCast<int>(num(d, "emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    if (_mode == Mode::GRAVITY) {
        _gravity = Vec2(num(d, "gravityx"), num(d, "gravityy"));
        _speed = num(d, "speed");
        _speedVar = num(d, "speedVariance");
        _radialAccel = num(d, "radialAcceleration");
        _radialAccelVar = num2(d, "radialAccelVariance", "radialAccelerationVariance");
        _tangentialAccel = num(d, "tangentialAcceleration");
        _tangentialAccelVar = num2(d, "tangentialAccelVariance", "tangentialAccelerationVariance");
    } else {
        // Particles travel from the maximum radius to the minimum one, so a missing minRadius
        // draws them in to the centre.
        _startRadius = num(d, "maxRadius");
        _startRadiusVar = num(d, "maxRadiusVariance");
        _endRadius = num(d, "minRadius");
        _endRadiusVar = num(d, "minRadiusVariance");
        _rotatePerSecond = num(d, "rotatePerSecond");
        _rotatePerSecondVar = num(d, "rotatePerSecondVariance");
    }

    // The texture: beside the definition when it is there, else through the search paths.
    std::string tex = d.at("textureFileName").asString();
    if (!tex.empty()) {
        FileUtils* fu = FileUtils::getInstance();
        std::string candidate;
        if (!_resourceFile.empty())
            candidate = fu->fullPathFromRelativeFile(tex, _resourceFile);
        else if (!dirname.empty())
            candidate = fu->fullPathFromRelativeFile(tex, dirname.back() == '/' ? dirname : dirname + "/");
        // This may still come back empty, and an empty _textureFile is what lets the embedded
        // image below be used.
        if (candidate.empty() || !fu->isFileExist(candidate)) candidate = fu->fullPathForFilename(tex);
        _textureFile = candidate;
    }
    // Without a file the definition may carry the image itself (base64, optionally gzipped).
    const std::string embedded = d.at("textureImageData").asString();
    // The text is only stored here; decoding waits for the first draw, so a system that is never
    // drawn does not pay for it.
    if (_textureFile.empty() && !embedded.empty()) {
        _embeddedKey = "particle-data:" + (tex.empty() ? _resourceFile : tex);
        _embeddedData = embedded;
    } else if (_textureFile.empty() && !tex.empty()) {
        log(LogLevel::Warning, "particle", "texture '" + tex + "' not found");
    }
    // Called last so that the observer sees all settings in place, though the texture is not
    // loaded yet and create has not returned.
    if (creationObserver()) creationObserver()(this, d);
    return true;
}

Texture2D* ParticleSystemQuad::decodeEmbeddedTexture() {
    TextureCache* cache = TextureCache::getInstance();
    // A system whose key is already in the cache shares that texture and skips the decoding.
    if (Texture2D* known = cache->getTextureForKey(_embeddedKey)) return known;
    std::vector<unsigned char> bytes, inflated;
    if (!codec::decodeBase64(_embeddedData, &bytes)) {
        log(LogLevel::Warning, "particle", "embedded texture is not base64");
        return nullptr;
    }
    if (codec::looksCompressed(bytes)) {
        // The size limit keeps a small compressed block from expanding without bound in memory.
        if (!codec::inflateBounded(bytes, kMaxEmbeddedImageBytes, &inflated)) {
            log(LogLevel::Warning, "particle", "embedded texture does not inflate");
            return nullptr;
        }
        bytes.swap(inflated);
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) {
        log(LogLevel::Warning, "particle", "embedded texture is not a PNG or JPEG image");
        return nullptr;
    }
    return cache->addImage(image, _embeddedKey);
}

// Marking the texture as loaded stops draw from replacing it with the one named in the definition;
// that holds for a null texture too.
void ParticleSystemQuad::setTexture(Texture2D* texture) {
    _texture = texture;
    _textureLoaded = true;
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& worldTransform) {
    // Returning before the texture step means that a renderer which draws no pixels never causes
    // an image to be loaded.
    if (!renderer || !renderer->drawsPixels() || _particles.empty()) return;
    if (!_textureLoaded) {
        // Set before the attempt, so a missing or broken image is tried once and not again on
        // every frame.
        _textureLoaded = true;
        if (!_textureFile.empty())
            _texture = TextureCache::getInstance()->addImage(_textureFile);
        else if (!_embeddedData.empty())
            _texture = decodeEmbeddedTexture();
        _embeddedData.clear();
    }
    const float opacity = _displayedOpacity / 255.0f;
    // Scales a 0 to 1 component by a 0 to 255 tint and rounds: 0.5 with tint 255 gives 128.
    // Clamping first keeps the result within a byte.
    auto channel = [](float v, float tint) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * tint));
    };
    _vertices.clear();
    // Computed once, since the emitter's transform is the same for all particles in this draw.
    const Placement placement = currentPlacement();
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        const Vec2 centre = displayPosition(p, placement);
        const float h = p.size / 2;
        const AffineTransform spin = AffineTransform::rotationClockwise(p.rotation);
        // The node's opacity scales alpha only; red, green and blue take the node's colour but are
        // not multiplied by alpha.
        const Color4B c(channel(p.color.r, _displayedColor.r), channel(p.color.g, _displayedColor.g),
                        channel(p.color.b, _displayedColor.b), channel(p.color.a * opacity, 255.0f));
        // Corners run bottom left, bottom right, top left, top right, and the index pattern below
        // relies on that order. The texture's v runs the other way, with 1 at the bottom.
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i)
            _vertices.push_back(
                RenderVertex{worldTransform.apply(centre + spin.apply(corners[i])), c, uvs[i]});
    }
    // Counted from the vertices, not the particles, because those of size 0 were skipped.
    const std::size_t quads = _vertices.size() / 4;
    if (quads == 0) return;
    // The pattern depends only on the quad's number (the second quad uses 4, 5, 6, 6, 5, 7), so
    // the list is rebuilt only when it is too short.
    if (_indices.size() < quads * 6) {
        _indices.clear();
        for (std::size_t q = 0; q < quads; ++q)
            for (int k : {0, 1, 2, 2, 1, 3})
                _indices.push_back(static_cast<int>(q * 4) + k);
    }
    // The index count comes from this frame's quads, as _indices may still be longer from a busier
    // frame.
    renderer->drawTriangles(_texture.get(), _vertices.data(), static_cast<int>(_vertices.size()),
                            _indices.data(), static_cast<int>(quads * 6), _blendFunc);
}

} // namespace engine
