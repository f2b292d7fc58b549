// QXAssetsManager: language choice, search paths and sprite-sheet groups.
#include "foundation/QXAssetsManager.h"

#include "base/Value.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/QXPlatformQueries.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Device.h"

// Decides which folders files are looked up in and which sprite sheets are loaded. initialize has
// to run first: it picks the language, adds the search paths in priority order, fills s_assetsMap
// from the fixed sheet table and loads group 0. loadAssets and unloadAssets look their group up in
// that map, so before initialize they do nothing. Unloading goes sheet by sheet through
// unloadAssetsFromPlist, which also drops the texture once the frames are no longer held.
std::map<QXAssetsManager::AssetsKey, std::vector<std::string>> QXAssetsManager::s_assetsMap;

namespace {

const char* const kLanguageKey = "vn_language_key";

// The sheets of every group, as names without folder and extension.
const std::vector<std::vector<const char*>>& groupSheets() {
    // A list's position is its group id, since initialize numbers the lists in order; inserting
    // one in the middle would shift every later id.
    static const std::vector<std::vector<const char*>> sheets = {
        {"pb_images-0", "pb_images-1"},        // 0 common frames
        {"alert_images"},                      // 1
        {"ml_images-0", "ml_images-1"},        // 2
        {"mapselect_images"},                  // 3
        {"ds_images"},                         // 4
        {"bs_images"},                         // 5
        {"lb_images-0", "lb_images-1"},        // 6
        {"city_Images"},                       // 7
        {"hs_images-0", "hs_images-1"},        // 8
        {"hu_images-0", "hu_images-1"},        // 9
        {"smith_images-0", "smith_images-1"},  // 10
        {"shop_images", "shop_images-1"},      // 11
        {"proview_images-0", "proview_images-1"},  // 12
        {"prochange_images"},                  // 13
        {"equip_images"},                      // 14
        {"ym_images", "ym_images-1"},          // 15
        {"archive_images-0", "archive_images-1"},  // 16
        {"hud_images-0", "hud_images-1"},      // 17
        {"gv_images-0", "gv_images-1"},        // 18
        {"gf_images-0", "gf_images-1"},        // 19
        {"tutorial_images"},                   // 20
        {"hl_images"},                         // 21
        {"smith_help"},                        // 22
        {"equip_help"},                        // 23
        {"hs_help"},                           // 24
        {"archivement_help"},                  // 25
        {"heroFrontImages"},                   // 26
        {"heroImage"},                         // 27
        {"headShow"},                          // 28
        {"hero_skill_btn"},                    // 29
        {"enemys_front_image"},                // 30
        {"language_images"},                   // 31
    };
    return sheets;
}

}  // namespace

int QXAssetsManager::getSelectedLanguage() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, 0);
}

void QXAssetsManager::setLanguageType(int language) {
    // Storing kLanguageNone makes getCurrentLanguage follow the device again. The search paths are
    // left alone here, as initialize is what builds them.
    engine::UserDefault::getInstance()->setIntegerForKey(kLanguageKey, language);
}

int QXAssetsManager::getLanguageTypeByCode(const std::string& code) {
    // The code "zh" does not tell the two scripts apart, so the platform is asked which one is in
    // use.
    if (code == "zh") return QXPlatformQueries::zhHans() ? kLanguageZh : kLanguageZhHant;
    if (code == "en") return kLanguageEn;
    if (code == "ja") return kLanguageJa;
    if (code == "th") return kLanguageTh;
    if (code == "ko") return kLanguageKo;
    // Other codes fall back to English: "fr" gives 3.
    return kLanguageEn;
}

int QXAssetsManager::getCurrentLanguage() {
    const int selected = getSelectedLanguage();
    if (selected != kLanguageNone) return selected;
    return getLanguageTypeByCode(engine::Device::getCurrentLanguageCode());
}

const std::map<int, bool>& QXAssetsManager::getActiveLanguageMap() {
    // Ids 7 and 8 are switched off here and have no folder in folderOfLanguage. Iteration runs by
    // ascending id, whatever the order written.
    static const std::map<int, bool> active = {{1, true}, {2, true}, {3, true}, {5, true},
                                               {6, true}, {4, true}, {7, false}, {8, false}};
    return active;
}

std::string QXAssetsManager::folderOfLanguage(int language) {
    static const char* const kFolders[] = {"zh", "zh-Hant", "en", "ja", "th", "ko"};
    // The folders are listed from id 1, hence the shift: id 3 reads index 2, "en". The range test
    // keeps 0, 7 and 8 from reading outside the array.
    return language >= 1 && language <= 6 ? kFolders[language - 1] : "";
}

void QXAssetsManager::initialize() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (QXPlatformQueries::sbVersion()) files->addSearchPath("sb_version", true);
    const std::string folder = folderOfLanguage(getCurrentLanguage());
    // English is skipped because the shared list below begins with it. Another language goes in
    // ahead of that list, so its files are found before the English ones: Thai gives th, en, zh,
    // default and so on.
    if (!folder.empty() && folder != "en") files->addSearchPath(folder);
    for (const char* path : {"en", "zh", "default", "default/particle", "default/map", "default/shader"})
        files->addSearchPath(path);
    // Emptied first, because the loop appends and a second initialize would otherwise list each
    // sheet twice.
    s_assetsMap.clear();
    const auto& sheets = groupSheets();
    for (std::size_t group = 0; group < sheets.size(); ++group) {
        std::vector<std::string>& list = s_assetsMap[static_cast<AssetsKey>(group)];
        // Group 11 becomes "image/shop_images.plist" and "image/shop_images-1.plist", which are
        // then found through the search paths.
        for (const char* name : sheets[group]) list.push_back(std::string("image/") + name + ".plist");
    }
    // Comes last, as it needs both the search paths and the filled table.
    loadAssets(0);
}

void QXAssetsManager::loadAssets(AssetsKey group) {
    auto it = s_assetsMap.find(group);
    if (it == s_assetsMap.end()) return;
    for (const std::string& sheet : it->second) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void QXAssetsManager::unloadAssets(AssetsKey group) {
    auto it = s_assetsMap.find(group);
    if (it == s_assetsMap.end()) return;
    for (const std::string& sheet : it->second) unloadAssetsFromPlist(sheet);
}

void QXAssetsManager::unloadAssetsFromPlist(const std::string& sheet) {
    if (sheet.empty()) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(sheet);
    if (full.empty()) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Must precede the check below, which asks whether the sheet is still loaded after this caller
    // has let go of it.
    frames->removeSpriteFramesFromFile(sheet);
    // Another screen still holds the sheet: its texture stays with its frames.
    if (frames->isSpriteFramesWithFileLoaded(sheet)) return;
    const engine::ValueMap dict = files->getValueMapFromFile(full);
    auto meta = dict.find("metadata");
    // Without a metadata map the texture's name is unknown, so the frames are gone but the texture
    // is left in its cache.
    if (meta == dict.end() || meta->second.getType() != engine::Value::Type::MAP) return;
    const engine::ValueMap& metadata = meta->second.asValueMap();
    auto texture = metadata.find("textureFileName");
    if (texture == metadata.end()) return;
    // The sheet names its texture relative to itself, so the name is resolved against the sheet's
    // full path to get the key for the texture cache.
    const std::string texturePath = files->fullPathFromRelativeFile(texture->second.asString(), full);
    engine::TextureCache::getInstance()->removeTextureForKey(texturePath);
}
