// HeroUIInfo: the lookup in the cached content file.
#include "battle/hud/HeroUIInfo.h"

#include "foundation/Config.h"

std::string HeroUIInfo::value(int hero, const char* key) {
    const std::string id = std::to_string(hero);
    const Json::Value& v = Config::jsonForKey(kFile, id.c_str(), key, nullptr);
    return v.isString() ? v.asString() : std::string();
}
