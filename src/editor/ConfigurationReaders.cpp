// jw::Configuration: the readers that turn the second editor's file into the battle's
// level-file keys ("map", "tower", "barrier", "wave").
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/Configuration.h"
#include "editor/EditorDataFile.h"
#include "foundation/CommonUtiles.h"

namespace jw {

namespace {

using engine::Array;
using engine::Dictionary;

// Converts the second editor's saved lists, which are read by position, into dictionaries with the
// key names the battle uses. The map, tower, barrier and wave readers each start with
// EditorGetDataDictionary, which loads the level's file again and puts its root in the shared
// gameLevelDataDicitonary; the rest of the reader looks its lists up there. A null result means
// there was no usable data to convert, while an empty array means the file was loaded but lacks
// the list asked for. Values stay texts throughout and are not parsed as numbers here.
engine::String* text(const std::string& s) {
    return engine::String::create(s);
}

// The loaded file's "DataPreset" list `key` turned into records with `names`; null without a
// usable file or its "DataPreset".
Array* presetRecords(int scene, int level, const char* key, const char* const (&names)[3]) {
    // This call also replaces gameLevelDataDicitonary, so it has to come before the lookup below,
    // which would otherwise read another level's root.
    if (!Configuration::EditorGetDataDictionary(scene, level)) return nullptr;
    auto* preset = dynamic_cast<Dictionary*>(gameLevelDataDicitonary->objectForKey("DataPreset"));
    if (!preset) return nullptr;
    Array* out = Array::create();
    auto* entries = dynamic_cast<Array*>(preset->objectForKey(key));
    if (!entries) return out;
    for (engine::Ref* entry : *entries) {
        Dictionary* record = Dictionary::create();
        // The position in the entry selects the name: with the names id, pos_x, pos_y the entry
        // ("3", "120", "80") becomes id=3, pos_x=120, pos_y=80. A short entry gives "" for the
        // rest, so a record has all three keys.
        for (int i = 0; i < 3; ++i)
            record->setObject(text(EditorDataFile::textAt(entry, i, "")), names[i]);
        out->addObject(record);
    }
    return out;
}

} // namespace

// Replaces the shared root even when the load fails; it is then an empty dictionary, so data of
// the level loaded before cannot be mistaken for this one's. A missing file returns false too.
bool Configuration::EditorGetDataDictionary(int scene, int level) {
    EditorDataFile file;
    file.load(scene, level);
    Dictionary* root = file.root();
    // `file` gives up its own reference when it goes out of scope, so the shared pointer needs one
    // of its own, taken before the old root is released.
    root->retain();
    if (gameLevelDataDicitonary) gameLevelDataDicitonary->release();
    gameLevelDataDicitonary = root;
    return file.state() == EditorDataFile::State::Loaded;
}

Dictionary* Configuration::EditorGetDataMap(int scene, int level) {
    if (!EditorGetDataDictionary(scene, level)) return nullptr;
    // Entry 0 is the castle's hp and entry 1 the gold; an absent or short list gives "" under both
    // or the missing key.
    engine::Ref* values = gameLevelDataDicitonary->objectForKey("homeValueMoney");
    Dictionary* map = Dictionary::create();
    map->setObject(text(EditorDataFile::textAt(values, 0, "")), "hp");
    map->setObject(text(EditorDataFile::textAt(values, 1, "")), "gold");
    return map;
}

Array* Configuration::EditorGetDataTown(int scene, int level) {
    static const char* const names[3] = {"id", "lv", "placename"};
    return presetRecords(scene, level, "DataPresetTown", names);
}

Array* Configuration::EditorGetDataBarrier(int scene, int level) {
    static const char* const names[3] = {"id", "pos_x", "pos_y"};
    return presetRecords(scene, level, "DataPresetBarrier", names);
}

Array* Configuration::EditorGetDataSendMonster(int scene, int level) {
    if (!EditorGetDataDictionary(scene, level)) return nullptr;
    Array* out = Array::create();
    auto* data = dynamic_cast<Dictionary*>(gameLevelDataDicitonary->objectForKey("wavedata"));
    if (!data) return out;
    // The key uses the numbers as passed in, without adding 1: scene 1, level 2 looks up
    // "scene1level2".
    auto* waves =
        dynamic_cast<Array*>(data->objectForKey(CommonUtiles::formatString("scene%dlevel%d", scene, level)));
    if (!waves) return out;
    // This list alone sets the number of waves. "timelag", "timeRaio", "moneylag" and "wayindex"
    // run parallel to it by wave index and may be shorter; each missing entry gets its own
    // default.
    for (ssize_t i = 0; i < waves->count(); ++i) {
        std::string enemys;
        // Joins the wave's types with commas and no leading one: "1", "1", "4" becomes "1,1,4". A
        // wave without types gives "".
        for (const std::string& type : EditorDataFile::texts(waves->getObjectAtIndex(i)))
            enemys = enemys.empty() ? CommonUtiles::formatString("%s", type.c_str())
                                    : CommonUtiles::formatString("%s,%s", enemys.c_str(), type.c_str());
        const int n = static_cast<int>(i);
        // Without a gold factor or routes (the wave editor writes neither) a wave pays the full
        // gold and walks route 0.
        const std::string gold = EditorDataFile::textAt(data->objectForKey("moneylag"), n, "");
        const std::string ways = EditorDataFile::textAt(data->objectForKey("wayindex"), n, "");
        Dictionary* wave = Dictionary::create();
        wave->setObject(text(enemys), "enemys");
        wave->setObject(text(EditorDataFile::textAt(data->objectForKey("timelag"), n, "10")), "duration");
        wave->setObject(text(EditorDataFile::textAt(data->objectForKey("timeRaio"), n, "1")), "scale");
        // The fallback of textAt covers only a missing entry, so an entry that is present but
        // empty is caught here and gets the same default.
        wave->setObject(text(gold.empty() ? std::string("1") : gold), "goldscale");
        wave->setObject(text(ways.empty() ? std::string("0") : ways), "wayindex");
        out->addObject(wave);
    }
    return out;
}

} // namespace jw
