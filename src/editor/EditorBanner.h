// EditorBanner: the level editors' message strip: a black band (opacity 210) across the screen
// that slides up from below the bottom edge in 0.1 s, shows its text for 2 s, slides away in
// 0.2 s and removes itself. It tells that a save succeeded, and why a file was not read or will
// not be saved.
#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class Label;
}

class EditorBanner : public engine::LayerColor {
  public:
    // The banners are named so that a screen (and its tests) can find the one showing.
    static constexpr const char* kName = "editor_banner";
    static constexpr int kZOrder = 208;

    // Adds a banner with `text` to `parent`, laid out by the given design-space factors.
    static EditorBanner* show(engine::Node* parent, const std::string& text, float xScale, float yScale,
                              float minScale);
    // The banner showing on `parent`, or null.
    static EditorBanner* find(const engine::Node* parent);

    const std::string& getText() const;

  private:
    bool initBanner(const std::string& text, float xScale, float yScale, float minScale);
    engine::Label* _label = nullptr;
};
