// Shader programs as the game sees them, and their emulation on the CPU.
//
// There are no GPU programs: a GLProgram is a named handle. The name under which a program is
// added to the cache decides its effect; the fragment file it was created from is only read to
// log a missing file. Each program has one shared GLProgramState holding its float / vec3 /
// vec4 uniforms, so the last value set wins for every node using the program.
//
// When a node carries a program with a known effect, the renderer draws a derived texture
// made by EffectCache: the source pixels run through the effect's colour transform. A derived
// texture is kept per (texture, effect) for the current pixel version and uniform values, and
// made again when either changes; the least recently used go beyond a count and size budget.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Image;
class Texture2D;

// Effect names recognised by the CPU emulation.
namespace effect {
constexpr const char* GREY = "kShaderType_ConvertToGrey";
constexpr const char* HSL = "kShader_HSLModel";
constexpr const char* OUTLINE_FOR_JPG = "kShaderType_OutlineForJpg";
constexpr const char* OUTLINE = "KShader_Outline";
}  // namespace effect

// The standard position-texture-colour vertex stage programs are built from. Nothing is
// compiled, so its text is only a marker.
inline constexpr const char* ccPositionTextureColor_noMVP_vert = "// position-texture-colour, no matrix";

class GLProgram : public Ref {
public:
    // Names of the standard programs; all of them draw normally.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    enum { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

    static GLProgram* create();
    // A missing or unreadable fragment file is logged; the program is still usable.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool init() { return true; }
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);

    // Accepted for compatibility; nothing is compiled.
    void bindAttribLocation(const std::string&, unsigned int) {}
    bool link() { return true; }
    void updateUniforms() {}
    void use() {}

    // The effect name: the cache name, or the standard name for programs never cached.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getFragmentFile() const { return _fragmentFile; }
    bool hasFragmentSource() const { return _hasFragmentSource; }

private:
    std::string _name = SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    std::string _fragmentFile;
    bool _hasFragmentSource = false;
};

struct UniformValue {
    int components = 1;  // 1 float, 3 vec3, 4 vec4
    float v[4] = {0, 0, 0, 0};
    bool operator==(const UniformValue& o) const;
};

class GLProgramState : public Ref {
public:
    // The one state shared by every node that uses `program` (created on first request).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgram* getGLProgram() const { return _program.get(); }
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec3(const std::string& name, const float xyz[3]);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, const float xyzw[4]);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& c) { setUniformVec4(name, c.r, c.g, c.b, c.a); }

    // Inspection (tests, effect emulation). Missing uniforms give null / the fallback.
    const UniformValue* getUniform(const std::string& name) const;
    float uniformFloat(const std::string& name, float fallback) const;
    const std::map<std::string, UniformValue>& getUniforms() const { return _uniforms; }
    // Changes with every uniform write.
    uint64_t getVersion() const { return _version; }
    // The uniform values as one canonical text (part of the derived-texture key).
    std::string uniformsKey() const;

    // Test-only: forgets every shared state.
    static void resetForTests();

private:
    RefPtr<GLProgram> _program;
    std::map<std::string, UniformValue> _uniforms;
    uint64_t _version = 0;
};

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Registers (and names) a program; replaces any earlier program of that name.
    void addGLProgram(GLProgram* program, const std::string& name);
    // Null when nothing was added under the name, except for the standard names, which always
    // exist.
    GLProgram* getGLProgram(const std::string& name);
    void reloadDefaultGLPrograms() {}

private:
    std::unordered_map<std::string, RefPtr<GLProgram>> _programs;
};

// Colour transforms, applied in place on straight-alpha RGBA pixels.
namespace effects {
// grey = 0.299 R + 0.587 G + 0.114 B; alpha kept.
void convertToGrey(Image& image);
// Multiplies the pixel's hue (wrapping), saturation and lightness (clamped) by h, s and l;
// (1, 1, 1) is the identity.
void applyHsl(Image& image, float h, float s, float l);
// A border `radius` (fraction of the image size) wide along the edges takes `color`.
void outlineEdges(Image& image, const Color4F& color, float radius);
// Transparent pixels within `radius` (fraction of the image's larger side) of a pixel with
// alpha >= threshold take `color`.
void outlineAlpha(Image& image, const Color3B& color, float threshold, float radius);
// True when `name` is one of the emulated effects.
bool isKnownEffect(const std::string& name);
// Applies the named effect with uniforms from `state` (null = defaults). False when the
// effect is unknown (image untouched).
bool apply(const std::string& name, const GLProgramState* state, Image& image);
}  // namespace effects

// Derived textures per (source texture, effect, uniforms).
class EffectCache {
public:
    // The texture to draw for `source` under `state`: `source` itself for standard or unknown
    // programs, otherwise a cached derived texture (owned by the cache).
    static Texture2D* derive(Texture2D* source, const GLProgramState* state);
    static void textureDestroyed(uint64_t textureId);
    static std::size_t size();
    static void clear();
};

}  // namespace engine
