// Files the editors cannot use and writes that fail: a banner naming the file, no save, the
// file byte for byte; lenient reading where the texts are only odd; and a mutation run over a
// valid file of each editor, in which a file changes only when its mutant is well formed.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <random>

#include "EditorTestSupport.h"
#include "editor/EditorDataFile.h"
#include "editor/LevelInitDataLayer.h"

namespace {

using editortest::EditorTest;

// Whether a text reads as a property list of the kinds `expect` accepts, judged on the typed
// Value reading (apart from the editors' own reading into containers).
bool isScalar(const engine::Value& v) {
    // A value that failed to parse has type NONE and is refused along with the three containers.
    // Whatever is left, a string as well as an integer, passes as a text.
    const auto t = v.getType();
    return t != engine::Value::Type::NONE && t != engine::Value::Type::VECTOR &&
           t != engine::Value::Type::MAP && t != engine::Value::Type::INT_KEY_MAP;
}
bool isMap(const engine::Value& v) {
    return v.getType() == engine::Value::Type::MAP;
}
bool isList(const engine::Value& v) {
    return v.getType() == engine::Value::Type::VECTOR;
}
// Null stands for an absent key. The pointer reaches into the map itself, so it is good only while
// the parsed root is alive; both callers below keep the root for their whole run.
const engine::Value* find(const engine::ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}
// An absent key passes and a present one must not be a container: for "hp", an empty dictionary is
// accepted and one holding an array under "hp" is refused.
bool scalarsAt(const engine::ValueMap& m, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const engine::Value* v = find(m, k); v && !isScalar(*v)) return false;
    return true;
}
// Null means the key is absent, which passes, as does an empty list. A value that is present but
// not a list fails before any entry is looked at.
bool listOf(const engine::Value* v, const std::function<bool(const engine::Value&)>& entry) {
    if (!v) return true;
    if (!isList(*v)) return false;
    for (const auto& e : v->asValueVector())
        if (!entry(e)) return false;
    return true;
}

// Checks shape, not content: keys that are not named here are ignored, and so is what a text says,
// so an enemy "x" still passes. An empty dictionary is accepted, since map, wave and barrier may
// all be absent.
bool firstEditorAccepts(const std::string& xml) {
    bool ok = false;
    const engine::Value root = engine::plist::parseValue(xml, &ok);
    if (!ok || !isMap(root)) return false;
    const engine::ValueMap& m = root.asValueMap();
    if (const engine::Value* map = find(m, "map"))
        if (!isMap(*map) || !scalarsAt(map->asValueMap(), {"hp", "gold", "barrier_gold_scale",
                                                           "barrier_hp_scale", "enemy_scale"}))
            return false;
    // Makes an entry check for a list of dictionaries. The copied initializer_list still points at
    // the caller's array, which lives until the end of the full expression, so the result must be
    // used within the return statement below and not be stored in a variable.
    const auto record = [](std::initializer_list<const char*> keys) {
        return [keys](const engine::Value& e) { return isMap(e) && scalarsAt(e.asValueMap(), keys); };
    };
    return listOf(find(m, "wave"), record({"enemys", "duration", "scale", "goldscale", "wayindex"})) &&
           listOf(find(m, "barrier"), record({"id", "pos_x", "pos_y"}));
}

// The same kind of judgement for the second editor, whose data are lists of texts and lists of
// such lists rather than lists of dictionaries.
bool secondEditorAccepts(const std::string& xml) {
    bool ok = false;
    const engine::Value root = engine::plist::parseValue(xml, &ok);
    if (!ok || !isMap(root)) return false;
    const engine::ValueMap& m = root.asValueMap();
    // Used as an entry check, it asks that an entry be a list of texts itself. The pointer is not
    // null here, so a bare string in the outer list is refused.
    const auto texts = [](const engine::Value& e) { return listOf(&e, isScalar); };
    for (const char* key : {"DataSpeed", "DataValue", "DataMoney", "homeValueMoney"})
        if (!listOf(find(m, key), isScalar)) return false;
    if (const engine::Value* data = find(m, "wavedata")) {
        if (!isMap(*data)) return false;
        // Keys starting with "scene", such as scene0level0, hold a list of lists; the four named
        // keys hold one flat list. Other keys in wavedata pass whatever their kind.
        for (const auto& [key, value] : data->asValueMap()) {
            if (key.rfind("scene", 0) == 0 && !listOf(&value, texts)) return false;
            if ((key == "timelag" || key == "timeRaio" || key == "moneylag" || key == "wayindex") &&
                !listOf(&value, isScalar))
                return false;
        }
    }
    // Both preset lists hold one inner list per tower or barrier, so an array with a plain string
    // in it fails, as the last case of the second editor's test expects.
    if (const engine::Value* preset = find(m, "DataPreset")) {
        if (!isMap(*preset)) return false;
        if (!listOf(find(preset->asValueMap(), "DataPresetTown"), texts) ||
            !listOf(find(preset->asValueMap(), "DataPresetBarrier"), texts))
            return false;
    }
    return true;
}

// Opens the plist element without closing it: each whole text below adds its own closing tag, and
// the truncated ones leave it out.
const char* const kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

// A write refused by the folder: read-only, and a file-size limit where permissions do not bind
// (a run as root). Undone when it goes.
struct RefusedWrites {
    std::string folder;
    rlimit saved{};
    // The handler found at the start, put back by the destructor.
    void (*previous)(int) = nullptr;
    explicit RefusedWrites(std::string dir) : folder(std::move(dir)) {
        ::chmod(folder.c_str(), 0555);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets
        // the write fail with an error, which the code under test can then report. It has to be in
        // place before the limit is lowered.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit drops, to 16 bytes. The hard limit stays, so the destructor may
        // raise the soft one again without privileges. The limit holds for the whole process,
        // including output redirected to a file, so the object's scope should stay short.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The size limit is lifted before the signal handler returns, so no write can meet the small
    // limit with the default action in force.
    ~RefusedWrites() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        ::chmod(folder.c_str(), 0755);
    }
};

class BadInputTest : public EditorTest {};

TEST_F(BadInputTest, TheFirstEditorRefusesFilesOfTheWrongShapeAndReadsOddTextsLeniently) {
    // A well-formed wave list, added to the cases with a bad map so that the map alone can be the
    // cause of the refusal.
    const std::string wave = "<key>wave</key><array><dict><key>enemys</key><string>1</string></dict></array>";
    const struct {
        const char* what;
        std::string text;
        // Whether the editor should open the file without a banner and save over it.
        bool usable;
    } cases[] = {
        {"empty file", "", false},
        {"truncated XML", std::string(kPlistHead) + "<dict><key>map</key><dict><key>hp</key><str", false},
        {"root an array", std::string(kPlistHead) + "<array><string>1</string></array></plist>", false},
        {"map a string",
         std::string(kPlistHead) + "<dict><key>map</key><string>x</string>" + wave + "</dict></plist>",
         false},
        {"wave a dictionary", std::string(kPlistHead) + "<dict><key>wave</key><dict/></dict></plist>", false},
        {"a wave a string",
         std::string(kPlistHead) + "<dict><key>wave</key><array><string>1</string></array></dict></plist>",
         false},
        {"hp a list",
         std::string(kPlistHead) + "<dict><key>map</key><dict><key>hp</key><array/></dict>" + wave +
             "</dict></plist>",
         false},
        {"odd texts",
         std::string(kPlistHead) +
             "<dict><key>wave</key><array><dict><key>enemys</key><string>3,,x,99</string></dict></array>"
             "<key>barrier</key><array><dict><key>id</key><string>abc</string><key>pos_x</key>"
             "<string>10</string></dict></array></dict></plist>",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks the table against the typed reading first, so a mistake in a case's text stops
        // the test here and is not blamed on the editor.
        ASSERT_EQ(firstEditorAccepts(c.text), c.usable) << "the test's own judgement";
        writeWritable("levelData60.plist", c.text);
        Editor_Enter_Layer* base = openFirst(Editor_Enter_Layer::kBaseView, 12, 0);
        ASSERT_NE(base, nullptr);
        // Read before the save is tapped, so it holds what opening the file showed; the check
        // after the save compares against it.
        const std::string banner = bannerOn(base);
        tap(design(700, 400)); // save
        frames(1);
        const std::string after = editortest::readText(writablePath("levelData60.plist"));
        // A usable file is rewritten in the editor's own form, so its text must differ from the
        // odd one. The refusal checks below do not apply to it.
        if (c.usable) {
            EXPECT_EQ(banner, "");
            EXPECT_NE(after, c.text);
            continue;
        }
        EXPECT_NE(banner.find("levelData60.plist"), std::string::npos) << banner;
        EXPECT_EQ(bannerOn(base), banner) << "no save banner follows";
        EXPECT_EQ(after, c.text) << "the file stays byte for byte";
        EXPECT_EQ(base->getBaseFields()[0]->getString(), "10.00") << "the view opens on the defaults";
    }
    // The odd texts, read leniently in the wave and barrier views: the enemy "x" is type 0 and
    // the barrier "abc" type 0, kept as record 0.
    writeWritable("levelData60.plist", cases[7].text);
    // The odd file had to be written again because the save in the loop replaced it. It is taken
    // by its index, 7, so a case inserted before it in the table would shift it.
    Editor_Enter_Layer* waves = openFirst(Editor_Enter_Layer::kWaveView, 12, 0);
    // The list "3,,x,99" splits at the commas and the empty piece is dropped, leaving three
    // enemies and three tiles.
    EXPECT_EQ(waves->getLevel().enemyLists[0], (std::vector<std::string>{"3", "x", "99"}));
    EXPECT_EQ(waves->getTiles()[0].size(), 3u);
    Editor_Enter_Layer* barriers = openFirst(Editor_Enter_Layer::kBarrierView, 12, 0);
    ASSERT_EQ(barriers->getPlacedBarriers().size(), 1u);
    // The file's pos_x of 10 is expected at 5 in the view, and the absent pos_y at 0.
    EXPECT_EQ(barriers->getPlacedBarriers()[0]->getPosition(), engine::Vec2(5, 0));
}

TEST_F(BadInputTest, TheSecondEditorRefusesFilesOfTheWrongShape) {
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"empty file", ""},
        {"truncated XML", std::string(kPlistHead) + "<dict><key>homeValueMoney</key><array><string>1"},
        {"root an array", std::string(kPlistHead) + "<array/></plist>"},
        {"wavedata a string",
         std::string(kPlistHead) + "<dict><key>wavedata</key><string>x</string></dict></plist>"},
        {"DataSpeed a dictionary",
         std::string(kPlistHead) + "<dict><key>DataSpeed</key><dict/></dict></plist>"},
        {"a preset tower a string",
         std::string(kPlistHead) + "<dict><key>DataPreset</key><dict><key>DataPresetTown</"
                                   "key><array><string>1</string></array></dict></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // There is no usable column here: each body in this table has to be one the test's own
        // judgement refuses.
        ASSERT_FALSE(secondEditorAccepts(c.body));
        writeWritable("Test2levelData0.plist", c.body);
        // The number is static and must be set before the scene is built; 0, 0 goes with
        // Test2levelData0.plist.
        LevelInitDataLayer::setNumber(0, 0);
        director->replaceScene(LevelInitDataLayer::scene());
        LevelInitDataLayer* base = shown<LevelInitDataLayer>();
        ASSERT_NE(base, nullptr);
        EXPECT_NE(bannerOn(base).find("Test2levelData0.plist"), std::string::npos);
        EXPECT_EQ(base->getFields()[0]->getString(), "1000");
        // The save is called directly, so its result can be checked as well as the untouched file.
        EXPECT_FALSE(base->saveFile());
        EXPECT_EQ(editortest::readText(writablePath("Test2levelData0.plist")), c.body);
    }
}

TEST_F(BadInputTest, AWriteTheFolderRefusesShowsNoBannerAndLeavesTheOldFileWhole) {
    // A valid file, so that the folder is the one reason left for the write to fail.
    writeWritable("levelData60.plist", editortest::readText(editortest::fixture("editor_level.plist")));
    const std::string old = editortest::readText(writablePath("levelData60.plist"));
    Editor_Enter_Layer* base = openFirst(Editor_Enter_Layer::kBaseView, 12, 0);
    {
        // The inner block ends the refusal before the file is compared and before the next
        // writeWritable, which would otherwise be refused too.
        RefusedWrites refused(tmp.path());
        EXPECT_FALSE(base->writeFile());
    }
    EXPECT_EQ(bannerOn(base), "");
    EXPECT_EQ(editortest::readText(writablePath("levelData60.plist")), old);

    // Its single key is unknown to the checks above, which still makes it a usable file.
    writeWritable("Test2levelData0.plist",
                  std::string(kPlistHead) + "<dict><key>x</key><string>1</string></dict></plist>");
    const std::string second = editortest::readText(writablePath("Test2levelData0.plist"));
    LevelInitDataLayer::setNumber(0, 0);
    director->replaceScene(LevelInitDataLayer::scene());
    LevelInitDataLayer* init = shown<LevelInitDataLayer>();
    ASSERT_NE(init, nullptr);
    {
        RefusedWrites refused(tmp.path());
        EXPECT_FALSE(init->saveFile());
    }
    EXPECT_EQ(bannerOn(init), "");
    EXPECT_EQ(editortest::readText(writablePath("Test2levelData0.plist")), second);
}

// Mutants of `valid`: bytes changed, spans cut or doubled, elements swapped for others, cut short.
std::string mutate(const std::string& valid, std::mt19937& rng) {
    // Valid fragments that land in the wrong place, keys both editors look for, and two characters
    // that break XML when they stand alone.
    static const char* const pieces[] = {"<dict>",
                                         "</dict>",
                                         "<array>",
                                         "</array>",
                                         "<string>",
                                         "</string>",
                                         "<array/>",
                                         "<dict/>",
                                         "<integer>5</integer>",
                                         "<key>map</key>",
                                         "<key>wave</key>",
                                         "<key>wavedata</key>",
                                         "<key>DataPreset</key>",
                                         "&",
                                         "<"};
    std::string s = valid;
    const int edits = 1 + static_cast<int>(rng() % 3);
    // Stops once the text is empty, as a cut to length 0 can leave it: the position is drawn
    // modulo the size, which must not be zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 6) {
        case 0:
            // May draw the byte already there, so a mutant can equal the valid text.
            s[at] = static_cast<char>(rng() % 128);
            break;
        case 1:
            s.erase(at, 1 + rng() % 40);
            break;
        case 2:
            s.insert(at, s.substr(at, 1 + rng() % 60));
            break;
        case 3:
            s.insert(at, pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))]);
            break;
        case 4: {
            // Finds the next opening or closing string tag from the position on and replaces the
            // six letters of its name, leaving its ">" in place: <string> becomes <array>, or
            // <dict>> with a stray ">" as text. Its partner tag is untouched, so the pair no
            // longer matches.
            const std::size_t tag = s.find("string>", at);
            if (tag != std::string::npos) s.replace(tag, 6, rng() % 2 ? "dict>" : "array");
            break;
        }
        default:
            s.resize(at);
            break;
        }
    }
    return s;
}

TEST_F(BadInputTest, MutantsNeverCrashAndChangeTheFileOnlyWhenWellFormed) {
    // With a fixed seed mt19937 gives the same numbers on every platform, so a failing mutant
    // comes up again under the same index as long as the valid texts and the order of draws stay
    // as they are.
    std::mt19937 rng(20240613);
    const std::string first = editortest::readText(editortest::fixture("editor_level.plist"));
    // Both counts run on through the second editor's loop, so the closing checks judge 2000
    // mutants together.
    int usable = 0, refused = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string mutant = mutate(first, rng);
        writeWritable("levelData60.plist", mutant);
        // The scene, level and view are static and are read by the layer, so they are set before
        // it is created.
        enterEditor::SceneNumber = 12;
        enterEditor::LevelNumber = 0;
        Editor_Enter_Layer::setViewId(Editor_Enter_Layer::kBaseView);
        Editor_Enter_Layer* layer = Editor_Enter_Layer::create();
        ASSERT_NE(layer, nullptr);
        // Judged from the mutant's text, apart from the layer, so that the two readings check each
        // other.
        const bool accepted = firstEditorAccepts(mutant);
        const bool written = layer->writeFile();
        const std::string after = editortest::readText(writablePath("levelData60.plist"));
        if (!accepted) {
            EXPECT_EQ(after, mutant) << "mutant " << i << ":\n" << mutant;
        }
        // Holds in both directions: a refused mutant must not be saved, and an accepted one must
        // be.
        EXPECT_EQ(written, accepted) << "mutant " << i << ":\n" << mutant;
        (accepted ? usable : refused) += 1;
        // The loop runs no frames, so the pool is emptied by hand to keep layers from piling up
        // over 1000 rounds. The layer must not be used after this.
        engine::AutoreleasePool::framePool()->drain();
    }
    // The second editor's file: a screen's keys replaced and saved.
    std::string second =
        std::string(kPlistHead) +
        "<dict><key>DataSpeed</key><array><string>40</string><string>36</string></array>"
        "<key>homeValueMoney</key><array><string>300</string><string>700</string></array>"
        "<key>wavedata</key><dict><key>scene0level0</key><array><array><string>1</string>"
        "<string>2</string></array><array/></array><key>timelag</key><array><string>10</string>"
        "</array><key>timeRaio</key><array><string>1</string></array></dict>"
        "<key>DataPreset</key><dict><key>DataPresetTown</key><array><array><string>1</string>"
        "<string>0</string><string>tower0</string></array></array><key>DataPresetBarrier</key>"
        "<array><array><string>3</string><string>100.000000</string><string>200.000000</string>"
        "</array></array></dict></dict></plist>";
    // The starting text must be usable itself, or the mutants would say nothing about accepted
    // files.
    ASSERT_TRUE(secondEditorAccepts(second));
    LevelInitDataLayer::setNumber(0, 0);
    for (int i = 0; i < 1000; ++i) {
        const std::string mutant = mutate(second, rng);
        writeWritable("Test2levelData0.plist", mutant);
        LevelInitDataLayer* layer = LevelInitDataLayer::create();
        ASSERT_NE(layer, nullptr);
        const bool accepted = secondEditorAccepts(mutant);
        const bool written = layer->saveFile();
        if (!accepted) {
            EXPECT_EQ(editortest::readText(writablePath("Test2levelData0.plist")), mutant) << "mutant " << i;
        }
        EXPECT_EQ(written, accepted) << "mutant " << i << ":\n" << mutant;
        (accepted ? usable : refused) += 1;
        engine::AutoreleasePool::framePool()->drain();
    }
    // Both kinds came up often enough for the run to mean something.
    EXPECT_GT(usable, 100);
    EXPECT_GT(refused, 100);
}

} // namespace
