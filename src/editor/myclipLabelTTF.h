// jw::myclipLabelTTF: a system-font label with no fixed dimensions, its text centred horizontally and
// vertically; built by the second editor's wave rows.
#pragma once

#include <string>

#include "render/Label.h"

namespace jw {

class myclipLabelTTF : public engine::Label {
  public:
    static myclipLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // The same from the engine's font-definition record.
    static myclipLabelTTF* createWith(const std::string& text, const engine::FontDefinition& definition);
    ~myclipLabelTTF() override;
};

} // namespace jw
