// jw::wyb_clipLabelTTF: a system-font label with no fixed dimensions, its text centred horizontally and
// vertically; built by the second editor's wave rows.
#pragma once

#include <string>

#include "render/Label.h"

namespace jw {

class wyb_clipLabelTTF : public engine::Label {
  public:
    static wyb_clipLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // The same from the engine's font-definition record.
    static wyb_clipLabelTTF* createWith(const std::string& text, const engine::FontDefinition& definition);
    ~wyb_clipLabelTTF() override;
};

} // namespace jw
