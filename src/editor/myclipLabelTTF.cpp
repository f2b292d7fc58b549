// jw::myclipLabelTTF: its factories.
#include "editor/myclipLabelTTF.h"

namespace jw {

// Builds labels by two routes, both ending in finishCreate, which gets the new label and its init
// result. This one passes Size::ZERO, so the text has no fixed box.
myclipLabelTTF* myclipLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new myclipLabelTTF();
    return engine::finishCreate(label, label->initWithString(text, fontName, fontSize, engine::Size::ZERO,
                                                             engine::TextHAlignment::CENTER,
                                                             engine::TextVAlignment::CENTER));
}

// No size or alignment is passed here, unlike in create, so the centring given there is not
// requested on this route.
myclipLabelTTF* myclipLabelTTF::createWith(const std::string& text,
                                           const engine::FontDefinition& definition) {
    auto* label = new myclipLabelTTF();
    return engine::finishCreate(label, label->initWithStringAndTextDefinition(text, definition));
}

myclipLabelTTF::~myclipLabelTTF() = default;

} // namespace jw
