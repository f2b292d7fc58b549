// jw::textField_p: a one-line text input field that shows its placeholder until text is
// entered; the second editor's wave rows hold their interval and ratio in them.
#pragma once

#include <string>

#include "render/Label.h"

namespace jw {

class textField_p : public engine::TextFieldTTF {
  public:
    static textField_p* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                 float fontSize);
    ~textField_p() override;
};

} // namespace jw
