// SpriteWithText: one counter plate of the battle HUD: a background plate, an icon and a text,
// loaded from "csb/qx_spriteWithText.csb" (children "bg", "flag" and "text") through
// SpriteWithTextReader. The HUD swaps the icon with setFlag and writes numbers with updateText.
#pragma once

#include "foundation/ui/CSBInterface.h"
#include "ui/UIWidget.h"

namespace engine {
class Sprite;
namespace ui {
class Text;
}
} // namespace engine

class SpriteWithText : public engine::ui::Widget, public CSBInterface {
  public:
    SpriteWithText() = default;
    static constexpr const char* kLayout = "csb/qx_spriteWithText.csb";
    static constexpr const char* kPlateFrame = "hud_bg.png";

    // A bare counter (no text, no icon) as the layout reader makes it.
    static SpriteWithText* create();
    // A counter loaded from its layout file, or null when the file cannot be loaded.
    static SpriteWithText* csbCreate();
    bool init() override;
    // Binds "text" and "flag" and puts the plate frame on "bg".
    void construct() override;

    void updateText(const char* text);
    // The old icon leaves; the new one (null: none) sits at the counter's origin, anchor (0, 0).
    void setFlag(engine::Sprite* flag);
    // The old text widget leaves; the new one takes its place ((92, 54) without an old one).
    void setText(engine::ui::Text* text);

    engine::ui::Text* getText() const { return _text; }
    engine::Sprite* getFlag() const { return _flag; }

  protected:
    engine::ui::Text* _text = nullptr; // child
    engine::Sprite* _flag = nullptr;   // child
};
