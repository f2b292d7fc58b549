// Program cache, shared program states, the CPU colour transforms and the derived-texture cache.
#include "render/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"

namespace engine {

// ---- GLProgram ----------------------------------------------------------------------------

GLProgram* GLProgram::create() { return createAndInit<GLProgram>(); }

// The init result is not checked because both init methods return true on every path; one that
// could fail would need a check here.
GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* p = new GLProgram();
    p->initWithFilenames(vertexFile, fragmentFile);
    p->autorelease();
    return p;
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* p = new GLProgram();
    p->initWithByteArrays(vertexSource, fragmentSource);
    p->autorelease();
    return p;
}

// Reads the fragment file only to learn whether it has content. A missing file is logged and still
// yields a usable program, since the effect is chosen by the program's name.
bool GLProgram::initWithFilenames(const std::string&, const std::string& fragmentFile) {
    _fragmentFile = fragmentFile;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(fragmentFile);
    _hasFragmentSource = !path.empty() && !fu->getStringFromFile(path).empty();
    if (!_hasFragmentSource) {
        log(LogLevel::Warning, "shader", "fragment file missing or empty: " + fragmentFile + " (drawing normally)");
    }
    return true;
}

bool GLProgram::initWithByteArrays(const char*, const char* fragmentSource) {
    _hasFragmentSource = fragmentSource && *fragmentSource;
    return true;
}

// ---- Uniforms and shared states ----------------------------------------------------------

bool UniformValue::operator==(const UniformValue& o) const {
    if (components != o.components) return false;
    for (int i = 0; i < components; ++i)
        if (v[i] != o.v[i]) return false;
    return true;
}

namespace {
// Keyed by raw program pointer. Each state holds a reference to its program, so a key's address
// cannot be reused by another program while its entry exists.
std::unordered_map<GLProgram*, RefPtr<GLProgramState>>& sharedStates() {
    static std::unordered_map<GLProgram*, RefPtr<GLProgramState>> states;
    return states;
}
}  // namespace

// Returns the same state for the same program on every call until the states are reset, which is
// how nodes sharing a program also share uniforms. A null program is logged and gives null.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) {
        log(LogLevel::Warning, "shader", "program state requested for a null program");
        return nullptr;
    }
    auto& states = sharedStates();
    auto it = states.find(program);
    if (it != states.end()) return it->second.get();
    auto* state = new GLProgramState();
    state->_program = program;
    states[program] = state;
    state->release();  // the map holds it
    return state;
}

// A name that the cache does not know resolves to a null program, so the result is null and a
// warning is logged.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::resetForTests() { sharedStates().clear(); }

// Replaces the whole entry, including its component count, so a name can change type between
// writes. The version goes up even if the value is the same.
void GLProgramState::setUniformFloat(const std::string& name, float value) {
    UniformValue u;
    u.components = 1;
    u.v[0] = value;
    _uniforms[name] = u;
    ++_version;
}

void GLProgramState::setUniformVec3(const std::string& name, const float xyz[3]) {
    setUniformVec3(name, xyz[0], xyz[1], xyz[2]);
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    UniformValue u;
    u.components = 3;
    u.v[0] = x, u.v[1] = y, u.v[2] = z;
    _uniforms[name] = u;
    ++_version;
}

void GLProgramState::setUniformVec4(const std::string& name, const float xyzw[4]) {
    setUniformVec4(name, xyzw[0], xyzw[1], xyzw[2], xyzw[3]);
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    UniformValue u;
    u.components = 4;
    u.v[0] = x, u.v[1] = y, u.v[2] = z, u.v[3] = w;
    _uniforms[name] = u;
    ++_version;
}

const UniformValue* GLProgramState::getUniform(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

// Returns the first component whatever the uniform's type; the fallback is used only when the name
// was never set.
float GLProgramState::uniformFloat(const std::string& name, float fallback) const {
    const UniformValue* u = getUniform(name);
    return u ? u->v[0] : fallback;
}

// Builds text such as "hsl_h:0.5;hsl_s:1;". The ordered map makes it independent of the order of
// the writes, and nine significant digits are enough to tell any two different finite floats
// apart.
std::string GLProgramState::uniformsKey() const {
    std::string key;
    char buf[48];
    for (const auto& [name, u] : _uniforms) {
        key += name;
        for (int i = 0; i < u.components; ++i) {
            std::snprintf(buf, sizeof buf, ":%.9g", double(u.v[i]));
            key += buf;
        }
        key += ';';
    }
    return key;
}

// ---- Program cache -------------------------------------------------------------------------

namespace {
GLProgramCache*& cacheInstance() {
    static GLProgramCache* instance = nullptr;
    return instance;
}
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!cacheInstance()) cacheInstance() = new GLProgramCache();
    return cacheInstance();
}

// Clears the shared states and derived textures along with the cache. The states hold their own
// program references, so deleting the cache alone would leave those programs alive.
void GLProgramCache::destroyInstance() {
    delete cacheInstance();
    cacheInstance() = nullptr;
    GLProgramState::resetForTests();
    EffectCache::clear();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!program) {
        log(LogLevel::Warning, "shader", "null program not added as " + name);
        return;
    }
    // The name selects the effect, so adding one program under two names leaves both entries with
    // the effect of the last name.
    program->setName(name);
    _programs[name] = program;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto it = _programs.find(name);
    if (it != _programs.end()) return it->second.get();
    // The standard programs are created on first request and then kept in the map, so later
    // lookups return the same object and hence the same shared state.
    if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR ||
        name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP) {
        auto* p = new GLProgram();
        p->setName(name);
        _programs[name] = p;
        // Gives up the creation reference; the map's reference keeps the program alive.
        p->release();
        return p;
    }
    return nullptr;
}

// ---- Colour transforms ---------------------------------------------------------------------

namespace effects {

namespace {
unsigned char toByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<unsigned char>(std::lround(v * 255.0f));
}

// Takes and returns values in 0..1, hue included. For example (1, 0.5, 0) has l = 0.5, d = 1 and s
// = 1, and its hue is 0.5 / 6 = 0.083.
void rgbToHsl(float r, float g, float b, float& h, float& s, float& l) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2.0f;
    float d = mx - mn;
    // Greys have no hue. Leaving here also avoids dividing by zero below, for black, for white and
    // in the hue formulas.
    if (d <= 0.0f) {
        h = s = 0.0f;
        return;
    }
    s = l > 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
    // The offsets 0, 2 and 4 place the hue in the sixth of the circle that belongs to the largest
    // channel; the extra 6 keeps it from going negative when blue exceeds green.
    if (mx == r)
        h = (g - b) / d + (g < b ? 6.0f : 0.0f);
    else if (mx == g)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h /= 6.0f;
}

// Evaluates one channel at hue position t: rising from p to q, flat at q, falling back, then flat
// at p. The callers shift t by at most a third, so a single wrap in either direction is enough.
float hueToRgb(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

void hslToRgb(float h, float s, float l, float& r, float& g, float& b) {
    if (s <= 0.0f) {
        r = g = b = l;
        return;
    }
    // p and q are the lowest and highest channel values. With h = 0.083, s = 1 and l = 0.5, q = 1
    // and p = 0, which gives back (1, 0.5, 0).
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    float p = 2 * l - q;
    r = hueToRgb(p, q, h + 1.0f / 3);
    g = hueToRgb(p, q, h);
    b = hueToRgb(p, q, h - 1.0f / 3);
}
}  // namespace

void convertToGrey(Image& image) {
    unsigned char* p = image.getData();
    // The bound i + 3 < length skips an incomplete last pixel and handles an empty image without
    // an underflowing subtraction.
    for (std::size_t i = 0; i + 3 < image.getDataLen(); i += 4) {
        // For (200, 100, 50) the sum is 59.8 + 58.7 + 5.7 = 124.2, stored as 124 in all three
        // channels.
        float grey = 0.299f * p[i] + 0.587f * p[i + 1] + 0.114f * p[i + 2];
        unsigned char g = static_cast<unsigned char>(std::min(255L, std::lround(grey)));
        p[i] = p[i + 1] = p[i + 2] = g;
    }
}

void applyHsl(Image& image, float hScale, float sScale, float lScale) {
    // The identity returns early, sparing every pixel a conversion to HSL and back.
    if (hScale == 1.0f && sScale == 1.0f && lScale == 1.0f) return;
    unsigned char* p = image.getData();
    for (std::size_t i = 0; i + 3 < image.getDataLen(); i += 4) {
        float h, s, l;
        rgbToHsl(p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, h, s, l);
        h = h * hScale;
        // Keeps the fractional part, so the hue wraps round the circle: 0.75 scaled by 2 is 1.5
        // and becomes 0.5. Saturation and lightness have ends and are clamped instead.
        h -= std::floor(h);
        s = std::clamp(s * sScale, 0.0f, 1.0f);
        l = std::clamp(l * lScale, 0.0f, 1.0f);
        float r, g, b;
        hslToRgb(h, s, l, r, g, b);
        p[i] = toByte(r), p[i + 1] = toByte(g), p[i + 2] = toByte(b);
    }
}

void outlineEdges(Image& image, const Color4F& color, float radius) {
    if (radius <= 0.0f || image.isEmpty()) return;
    int w = image.getWidth(), h = image.getHeight();
    // Each axis scales separately, so the border is wider along the longer axis: radius 0.01 on a
    // 200 by 100 image gives 2 columns and 1 row. At least one pixel is drawn on every side.
    int bx = std::max(1, int(std::lround(radius * w))), by = std::max(1, int(std::lround(radius * h)));
    Color4B c(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < bx || y < by || x >= w - bx || y >= h - by) image.setPixel(x, y, c);
}

void outlineAlpha(Image& image, const Color3B& color, float threshold, float radius) {
    if (radius <= 0.0f || image.isEmpty()) return;
    int w = image.getWidth(), h = image.getHeight();
    // Capping the reach at 32 pixels bounds the neighbourhood search below, which may visit (2r +
    // 1) squared positions for each pixel that is not solid.
    int r = std::clamp(int(std::lround(radius * std::max(w, h))), 1, 32);
    unsigned char limit = toByte(threshold);
    // Tests run on an untouched copy. Reading the image being written would make fresh outline
    // pixels count as solid and spread the outline along the scan direction.
    const Image src = image;
    // The second condition matters for a threshold of 0, where fully transparent pixels would
    // otherwise count as solid.
    auto solid = [&](int x, int y) { return src.pixel(x, y).a >= limit && src.pixel(x, y).a > 0; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (solid(x, y)) continue;
            bool near = false;
            for (int dy = -r; dy <= r && !near; ++dy)
                for (int dx = -r; dx <= r && !near; ++dx)
                    if (dx * dx + dy * dy <= r * r && solid(x + dx, y + dy)) near = true;
            // Overwrites partly transparent pixels below the threshold too, making them fully
            // opaque in the outline colour.
            if (near) image.setPixel(x, y, Color4B(color, 255));
        }
    }
}

// Must list the same names as apply(): EffectCache::derive() tests this first and does not look at
// apply()'s result.
bool isKnownEffect(const std::string& name) {
    return name == effect::GREY || name == effect::HSL || name == effect::OUTLINE_FOR_JPG || name == effect::OUTLINE;
}

bool apply(const std::string& name, const GLProgramState* state, Image& image) {
    auto f = [state](const char* u, float fallback) { return state ? state->uniformFloat(u, fallback) : fallback; };
    if (name == effect::GREY) {
        convertToGrey(image);
    } else if (name == effect::HSL) {
        applyHsl(image, f("hsl_h", 1.0f), f("hsl_s", 1.0f), f("hsl_l", 1.0f));
    } else if (name == effect::OUTLINE_FOR_JPG) {
        Color4F c = Color4F::WHITE;
        // A colour given as vec3 has no alpha of its own and is treated as opaque.
        if (const UniformValue* u = state ? state->getUniform("u_outlineColor") : nullptr)
            c = Color4F(u->v[0], u->v[1], u->v[2], u->components >= 4 ? u->v[3] : 1.0f);
        outlineEdges(image, c, f("u_radius", 0.01f));
    } else if (name == effect::OUTLINE) {
        Color3B c = Color3B::WHITE;
        if (const UniformValue* u = state ? state->getUniform("u_outlineColor") : nullptr)
            c = Color3B(toByte(u->v[0]), toByte(u->v[1]), toByte(u->v[2]));
        // The default threshold of 1 becomes byte 255, so only fully opaque pixels cast an
        // outline.
        outlineAlpha(image, c, f("u_threshold", 1.0f), f("u_radius", 0.01f));
    } else {
        return false;
    }
    return true;
}

}  // namespace effects

// ---- Derived textures ----------------------------------------------------------------------

namespace {
// One entry per (source texture, effect): a program has a single shared uniform state, so
// only the latest uniform values of a pair can ever be drawn again. That bounds the cache to
// one derived copy per pair, even while an action animates a uniform every frame.
struct DerivedEntry {
    std::string pairKey;   // source id + effect name
    std::string valueKey;  // source pixel version + uniform values
    // Lets textureDestroyed() match entries without parsing the pair key.
    uint64_t sourceId;
    RefPtr<Texture2D> texture;
};
constexpr std::size_t kMaxDerived = 128;
// 256 MiB of pixel data. Sixty-four 1024 by 1024 RGBA images of 4 MiB each just fit; one more
// starts eviction.
constexpr std::size_t kMaxDerivedBytes = std::size_t(256) << 20;
// Most recently used first. Never destroyed: textures may die during static destruction.
std::list<DerivedEntry>& derivedList() {
    static auto* entries = new std::list<DerivedEntry>();
    return *entries;
}
std::size_t bytesOf(const DerivedEntry& e) { return e.texture ? e.texture->getImage().getDataLen() : 0; }
}  // namespace

// Finds the entry for the pair, reuses it if pixels and uniforms still match, and otherwise builds
// a new one at the front. The returned pointer is owned by the list, so a later call may evict it.
Texture2D* EffectCache::derive(Texture2D* source, const GLProgramState* state) {
    if (!source || !state || !state->getGLProgram()) return source;
    const std::string& name = state->getGLProgram()->getName();
    if (!effects::isKnownEffect(name)) return source;
    std::string pairKey = std::to_string(source->getUniqueId()) + "/" + name;
    std::string valueKey = std::to_string(source->getVersion()) + "/" + state->uniformsKey();
    auto& list = derivedList();
    // Textures dropped here die after the list is consistent again (their destructors call back).
    std::list<DerivedEntry> dropped;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->pairKey != pairKey) continue;
        if (it->valueKey == valueKey) {
            // Moving the node to the front marks it as most recently used without copying it or
            // changing its texture.
            list.splice(list.begin(), list, it);
            return list.front().texture.get();
        }
        // The pair exists but its values are stale. Stopping here is enough, because a pair has at
        // most one entry.
        dropped.splice(dropped.end(), list, it);
        break;
    }
    // Works on a copy, so the source keeps its original pixels for other effects and later uniform
    // values.
    Image img = source->getImage();
    effects::apply(name, state, img);
    auto* tex = new Texture2D();
    if (!tex->initWithImage(std::move(img))) {
        delete tex;
        // If the texture cannot be made, the source is drawn without the effect; any stale entry
        // has already been removed.
        return source;
    }
    list.push_front({pairKey, valueKey, source->getUniqueId(), tex});
    tex->release();
    Texture2D* result = list.front().texture.get();
    std::size_t bytes = 0;
    for (const auto& e : list) bytes += bytesOf(e);
    // Evicts from the least recently used end. Keeping at least one entry protects the texture
    // about to be returned, even when it exceeds the byte budget alone.
    while (list.size() > 1 && (list.size() > kMaxDerived || bytes > kMaxDerivedBytes)) {
        bytes -= bytesOf(list.back());
        dropped.splice(dropped.begin(), list, std::prev(list.end()));
    }
    return result;
}

void EffectCache::textureDestroyed(uint64_t textureId) {
    auto& list = derivedList();
    std::list<DerivedEntry> dropped;
    for (auto it = list.begin(); it != list.end();) {
        // Taken before the splice, which moves the node into the other list and would lead the
        // loop there.
        auto next = std::next(it);
        if (it->sourceId == textureId) dropped.splice(dropped.end(), list, it);
        it = next;
    }
}

std::size_t EffectCache::size() { return derivedList().size(); }

void EffectCache::clear() {
    std::list<DerivedEntry> dropped;
    // Empties the shared list before any texture is destroyed, so destructors calling back into
    // the cache find it empty.
    dropped.swap(derivedList());
}

}  // namespace engine
