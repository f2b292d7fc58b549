// EditorScreenLayer: the frame shared by the second level editor's screens. It holds the
// pressed and pending codes, switches on the per-frame update and single-touch input, and lays
// nodes out in the 960 x 640 design space by jw::Configuration's factors: a design point (x, y)
// stands at (x·xScale, y·yScale); a node is scaled by minScale on both axes, by xScale and
// yScale, or not at all. A touch that begins while a code is pressed or pending is refused.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "editor/EditorCodes.h"
#include "scene/Layer.h"

namespace engine {
class Label;
class Scene;
class Sprite;
class TextFieldTTF;
} // namespace engine
class EditorDataFile;

class EditorScreenLayer : public engine::Layer {
  public:
    enum class Scale { None, Min, XY };

    int getPressedCode() const { return _codes.pressed(); }
    int getPendingCode() const { return _codes.pending(); }

  protected:
    // The layer's init, the update and the touch listener.
    bool initScreen();
    static engine::Vec2 at(float x, float y);
    static void scaleNode(engine::Node* node, Scale scale);
    engine::Sprite* addPicture(const std::string& name, float x, float y, Scale scale, int z = 0);
    engine::Label* addLabel(const std::string& text, const std::string& font, float size,
                            const engine::Color3B& colour, float x, float y, Scale scale, int z = 0);
    engine::TextFieldTTF* addField(const std::string& placeholder, const std::string& text,
                                   const std::string& font, float size, const engine::Color3B& colour,
                                   float x, float y, Scale scale);
    // A full-screen background at the centre, scaled by xScale and yScale.
    void addBackground(const std::string& name);
    // A 100 x 40 (times minScale) box that marks the field being typed into; off screen at first.
    engine::Node* addHighlight();
    // Moves the highlight over `field` and opens the keyboard on it.
    void focusField(engine::TextFieldTTF* field, engine::Node* highlight);
    // The banner that tells why the file is not used, when it is not.
    void reportFile(const EditorDataFile& file);
    void showBanner(const std::string& text);
    // Replaces the running scene through a cross-fade of 0.5 s.
    static void crossFadeTo(engine::Scene* scene);

    // Refuses the touch while a code is pressed or pending.
    bool acceptsTouch() const { return _codes.idle(); }

    EditorCodes _codes;
};
