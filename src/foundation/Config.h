// Config: static configuration service. Screen size and the ratios against the 960 x 640
// design size, localised interface text, cached lookups into the JSON and property-list content
// files, the shared JSON reader and writer, font defaults and colours, random draws of item
// kinds, the formula evaluator (which gives 0 for everything) and sound shortcuts. No instances;
// its caches live for the whole run. Engine thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <json/json.h>

#include "base/Geometry.h"

namespace engine {
class Dictionary;
class Node;
class Ref;
struct FontDefinition;
} // namespace engine

class Config {
  public:
    // 960 x 640 once the launch has set it; zero before.
    static engine::Size DesignSize;
    // Largest zoom of the battle map (screen DPI / 132), 1.0 until the launch sets it.
    static float maxinumScale;
    // Parsed JSON content files by the name the caller passed (never freed: the map itself is
    // never destroyed, so the documents stay reachable to the very end).
    static std::map<std::string, Json::Value*>& ConfigJson;
    // Property-list roots by the name the caller passed; retained for the run.
    static engine::Dictionary* ConfigDic;

    // Frame size of the engine's view in device pixels (zero without a view).
    static engine::Size ScreenSize();
    // Frame width / design width, frame height / design height, and the smaller of the two
    // (the width ratio when equal). The design size counts as 960 x 640 until it is set.
    static float ratio_X();
    static float ratio_y();
    static float ratio();
    static engine::Vec2 screenCenter();
    // Turns the definition's shadow on (offset (2, -2), blur 1, opacity 125) / its outline on
    // (size 1, colour as set); other fields unchanged.
    static engine::FontDefinition setShadowDefine(engine::FontDefinition definition);
    static engine::FontDefinition setStrokeDefine(engine::FontDefinition definition);
    // Pop-up entrance: from above the screen to its centre in 0.6 s (elastic ease-out, period
    // 1), then `done`. Exit: back above the screen in 0.2 s, then `done`.
    static void showWithAnimation0(engine::Node* node, const std::function<void()>& done);
    static void hideWithAnimation0(engine::Node* node, const std::function<void()>& done);

    // Interface text of a key from "data/LocalString.json" (language folders first); the key
    // itself when missing or when the file does not parse.
    static std::string localString(const std::string& key);
    static const char* fontName() { return "Helvetica"; }
    static engine::Color3B fontColor0() { return engine::Color3B(255, 233, 198); }
    static engine::Color3B fontColor1() { return engine::Color3B(129, 255, 0); }
    static engine::Color3B fontColor2() { return engine::Color3B(122, 227, 255); }

    // The value reached by walking the keys (a null-terminated list of C strings) in a JSON
    // content file, parsed once and cached. ".json" is appended unless the name ends with it.
    // The walk stops at the first value that is not an object. A reference into the cache.
    static const Json::Value& jsonForKey(const char* name, ...);
    // The object reached by walking the keys (null-terminated) in a property-list dictionary
    // file (".plist" appended unless the name contains it); null when missing.
    static engine::Ref* valueForKey(const char* name, ...);
    // Full path of a content name through the search paths ("" when missing).
    static std::string getFilePath(const std::string& name);
    // Parses JSON text with the shared reader (comments kept); true on success.
    static bool parse(const char* text, Json::Value& value);
    static bool parse(const std::string& text, Json::Value& value);
    // The reader's messages of the last parse.
    static std::string getParseErrorMessage();
    // Compact one-line JSON text with a trailing newline.
    static std::string toString(const Json::Value& value);

    // Random draws. genRandom0_1: myRand / (2^32 - 1) in [0, 1].
    static float genRandom0_1();
    // EquipType for a grade: grade 4 always 0; else 0 (30 %), 3 (30 %), 2 (20 %), 1 (20 %).
    static int getRandomProType(int grade);
    // A random item kind of the grade (and type, unless -1) from the item table; -1 when none.
    static int getRandomProInAll(int grade, int type);
    // As getRandomProInAll but never kinds 24 or 25: a uniform pick among the qualifying
    // kinds; -1 when none qualifies (callers then grant nothing).
    static int getRandomPro(int grade, int type);

    // Sound shortcuts (through the audio manager once it is registered).
    static void playBtnSound();
    static void playDisableBtnSound();
    // 0 "equip-weapon", 1 "equip-misc", 2 "equip-armor", 3 "equip-horse"; others nothing.
    static void playEquipSound(int type);
    static void playBackgroundMusic0();
    static void playBackgroundMusic1();
    static void playBackgroundMusic2();
    static void playBackgroundMusic3();
    static void playBackgroundMusic4();
    static void preloadBackgroundMusic() {}

    // The formula evaluator: 0 for every input.
    static float resultFromFormula(const std::string& formula, int id, float base, int level);
    static float resultFromFormula(const std::string& formula, int id, const std::string& text, float base,
                                   int level);
    static void reloadFormula() {}
    static void description() {}

    // Test-only: drops the cached documents.
    static void resetCachesForTests();
};
