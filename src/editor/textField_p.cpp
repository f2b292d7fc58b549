// jw::textField_p: its factory.
#include "editor/textField_p.h"

namespace jw {

// Allocates the field, sets its placeholder and font in one init call, and returns what
// finishCreate makes of the field and the init result.
textField_p* textField_p::textFieldWithPlaceHolder(const std::string& placeholder,
                                                   const std::string& fontName, float fontSize) {
    auto* field = new textField_p();
    return engine::finishCreate(field, field->initWithPlaceHolder(placeholder, fontName, fontSize));
}

textField_p::~textField_p() = default;

} // namespace jw
