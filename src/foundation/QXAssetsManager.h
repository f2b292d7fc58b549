// QXAssetsManager: the interface language and the file search paths (the language's folder
// first, then the shared folders), and the game's sprite sheets in numbered groups that screens
// load when they are built and drop when they go. Static functions with static state; set up
// once by initialize, the first step of the start-up. Engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

// Language ids; the names are both device language codes and language folder names.
enum vnLanguageType {
    kLanguageNone = 0,  // follow the device
    kLanguageZh = 1,    // "zh"
    kLanguageZhHant = 2,  // "zh-Hant"
    kLanguageEn = 3,    // "en"
    kLanguageJa = 4,    // "ja"
    kLanguageTh = 5,    // "th"
    kLanguageKo = 6,    // "ko"
    kLanguage7 = 7,
    kLanguage8 = 8,
};

class QXAssetsManager {
public:
    // A sprite-sheet group id, 0-31.
    using AssetsKey = int;

    // Group -> its sheet files in load order; filled by initialize.
    static std::map<AssetsKey, std::vector<std::string>> s_assetsMap;

    // The stored choice ("vn_language_key"), 0 when none.
    static int getSelectedLanguage();
    // Stores the choice; it takes effect at the next start.
    static void setLanguageType(int language);
    static int getLanguageTypeByCode(const std::string& code);
    // The stored choice, else the device language mapped by getLanguageTypeByCode.
    static int getCurrentLanguage();
    // Language id -> offered in the language menu.
    static const std::map<int, bool>& getActiveLanguageMap();
    // The language folder of an id ("" for ids outside 1-6).
    static std::string folderOfLanguage(int language);

    // Search paths, the group table, and group 0.
    static void initialize();
    // Adds the frames of each sheet of the group to the frame cache, in list order.
    static void loadAssets(AssetsKey group);
    static void unloadAssets(AssetsKey group);
    // Removes one sheet's frames and, once no screen holds the sheet, its texture; an empty
    // name or a missing file does nothing.
    static void unloadAssetsFromPlist(const std::string& sheet);

    // Test-only: the group table back to empty.
    static void resetForTests() { s_assetsMap.clear(); }
};
