// Hero: loading and dropping a hero's sprite sheets.
#include "units/heroes/Hero.h"

#include <json/json.h>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "render/SpriteFrameCache.h"

std::vector<std::string> Hero::heroImageSheets(int hero) {
    std::vector<std::string> sheets;
    const std::string key = CommonUtiles::formatString("%d", hero);
    const Json::Value& files =
        Config::jsonForKey("ui_config/HeroAnimationInfo.json", key.c_str(), "animation", "pvrfile", nullptr);
    if (files.isString()) CommonUtiles::splitString(files.asString(), ",", sheets);
    return sheets;
}

void Hero::loadHeroImage(int hero) {
    for (const std::string& sheet : heroImageSheets(hero))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void Hero::unloadHeroImage(int hero) {
    for (const std::string& sheet : heroImageSheets(hero))
        QXAssetsManager::unloadAssetsFromPlist(sheet);
}
