// HeroUIInfo: one field of a hero's entry in "ui_config/HeroUIInfo.json" (portrait "image",
// menu "head", "skillimage", localised "name" key), as text; "" when the hero or the field is
// missing or is not text.
#pragma once

#include <string>

class HeroUIInfo {
  public:
    static constexpr const char* kFile = "ui_config/HeroUIInfo.json";
    static std::string value(int hero, const char* key);
};
