// jw::wyb_clipLabelTTF: its factories.
#include "editor/wyb_clipLabelTTF.h"

namespace jw {

// Builds labels from either a font name and size or a complete font definition; both routes pass
// the new label and its init result to finishCreate. Here Size::ZERO leaves the text without a
// fixed box.
wyb_clipLabelTTF* wyb_clipLabelTTF::create(const std::string& text, const std::string& fontName,
                                           float fontSize) {
    auto* label = new wyb_clipLabelTTF();
    return engine::finishCreate(label, label->initWithString(text, fontName, fontSize, engine::Size::ZERO,
                                                             engine::TextHAlignment::CENTER,
                                                             engine::TextVAlignment::CENTER));
}

// The definition is the sole source of styling on this route; the explicit centring of create is
// not passed along.
wyb_clipLabelTTF* wyb_clipLabelTTF::createWith(const std::string& text,
                                               const engine::FontDefinition& definition) {
    auto* label = new wyb_clipLabelTTF();
    return engine::finishCreate(label, label->initWithStringAndTextDefinition(text, definition));
}

wyb_clipLabelTTF::~wyb_clipLabelTTF() = default;

} // namespace jw
