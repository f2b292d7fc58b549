// The staged pack as the units read it: every enemy kind 0-16 has its animation entry with both
// sheet keys, an existing sheet with all walk frames and the role sprite's first frame, a hit
// area and anchor inside its frames; every tower kind has its frames at levels 0-2; the
// particles the units add with auto-removal end; element values of items lie in [0, 1]; enemy
// defences are not negative.
#include <gtest/gtest.h>

#include <json/json.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "base/Value.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"

namespace {

// Paths are relative to the pack's "default" folder, for example
// "ui_config/EnemyAnimationInfo.json".
std::string staged(const std::string& rel) {
    return std::string(QX_STAGED_CONTENT_DIR) + "/default/" + rel;
}

// Gives an empty string when the file cannot be opened, so callers treat empty text as a missing
// file. Binary mode keeps the bytes unchanged, because pictures are read through here as well as
// text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Frame name -> source size of a sheet plist (empty when unreadable).
std::map<std::string, engine::Size> sheetFrames(const std::string& rel) {
    std::map<std::string, engine::Size> out;
    bool ok = false;
    const engine::ValueMap doc = engine::plist::parseValueMap(readFile(staged(rel)), &ok);
    // A missing file, a parse failure and a plist without "frames" all end as an empty map.
    // Callers therefore assert that the map is not empty, or look for names that must be in it.
    if (!ok || doc.find("frames") == doc.end()) return out;
    for (const auto& [name, value] : doc.at("frames").asValueMap())
        out[name] = engine::SizeFromString(value.asValueMap().at("sourceSize").asString());
    return out;
}

TEST(UnitContentTest, EveryEnemyKindHasItsAnimationEntrySheetAndFrames) {
    Json::Value info;
    ASSERT_TRUE(Json::Reader().parse(readFile(staged("ui_config/EnemyAnimationInfo.json")), info));
    for (int kind = 0; kind <= 16; ++kind) {
        SCOPED_TRACE(kind);
        // Indexing a missing key yields a null value, so an absent kind fails the object check.
        // That assertion ends the whole test, while the key checks after it only record a failure
        // and let the loop go on.
        const Json::Value& a = info[std::to_string(kind)]["animation"];
        ASSERT_TRUE(a.isObject());
        for (const char* key : {"pvrfile", "pvffile", "prefix", "walkcount", "movefre", "anchorpoint", "collisionrect"})
            EXPECT_TRUE(a.isMember(key)) << key;
        // Only the sheet under "pvrfile" is opened below, so the two keys must agree for the frame
        // checks to hold for both.
        EXPECT_EQ(a["pvrfile"].asString(), a["pvffile"].asString());
        const auto frames = sheetFrames(a["pvrfile"].asString());
        ASSERT_FALSE(frames.empty());
        const std::string prefix = a["prefix"].asString();
        std::vector<std::string> counts;
        CommonUtiles::splitString(a["walkcount"].asString(), ",", counts);
        ASSERT_FALSE(counts.empty());
        const char* letters[] = {"u", "d", "r"};
        for (int i = 0; i < 3; ++i) {
            // A count list shorter than three repeats its last entry: "4,2" means 4 frames for u,
            // 2 for d and 2 for r. Text that is not a number reads as 0 and is stopped by the next
            // assertion.
            const int n = std::atoi(counts[std::min<std::size_t>(i, counts.size() - 1)].c_str());
            ASSERT_GT(n, 0);
            for (int f = 0; f < n; ++f) {
                const std::string name = CommonUtiles::formatString("%s-%s-%d.png", prefix.c_str(), letters[i], f);
                EXPECT_TRUE(frames.count(name)) << name;
            }
        }
        // The hit area is measured against this frame's source size, so the frame has to exist
        // before its size is read.
        const auto first = frames.find(CommonUtiles::formatString("%s-d-0.png", prefix.c_str()));
        ASSERT_NE(first, frames.end());
        const engine::Size size = first->second;
        const engine::Rect hit = engine::RectFromString(a["collisionrect"].asString());
        EXPECT_GT(hit.size.width, 0);
        EXPECT_GT(hit.size.height, 0);
        EXPECT_GE(hit.getMinX(), 0);
        EXPECT_GE(hit.getMinY(), 0);
        // The far edges may touch the frame's border but not pass it.
        EXPECT_LE(hit.getMaxX(), size.width);
        EXPECT_LE(hit.getMaxY(), size.height);
        const engine::Vec2 anchor = engine::PointFromString(a["anchorpoint"].asString());
        // The anchor may lie on the bottom edge (y = 0), but not on the top, left or right edge.
        EXPECT_TRUE(anchor.x > 0 && anchor.x < 1 && anchor.y >= 0 && anchor.y < 1);
        EXPECT_GT(a["movefre"].asFloat(), 0);
    }
    // Pins the upper end of the loop: adding a kind 17 fails here until the range above is
    // extended too.
    EXPECT_FALSE(info.isMember("17"));
    const auto stars = sheetFrames("animation/enemy/xy-animation.plist");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stars.count(CommonUtiles::formatString("xy-%d.png", i)));
}

TEST(UnitContentTest, EveryTowerKindHasItsFramesAtEachLevel) {
    for (int kind = 0; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        const auto frames = sheetFrames(CommonUtiles::formatString("animation/tower/t%d-animation.plist", kind));
        ASSERT_FALSE(frames.empty());
        for (int lv = 0; lv <= 2; ++lv) {
            std::vector<std::string> names;
            // Appends `count` names. The frame index is passed last, so each format must end with
            // the frame's %d. For kind 0 at level 2, a count of 3 gives t0-l2-0.png to
            // t0-l2-2.png.
            auto add = [&names](const char* format, int count, auto... args) {
                for (int f = 0; f < count; ++f)
                    names.push_back(CommonUtiles::formatString(format, args..., f));
            };
            // Kind 7 is drawn per direction, with 4 frames for each of 3 directions, so 12 names a
            // level.
            if (kind == 7) {
                for (const char* d : {"u", "lu", "ld"})
                    add("t7-%s-l%d-%d.png", 4, d, lv);
            } else {
                // Indexed by kind and holding entries for 0-6 only, so kind 7 must stay in the
                // other branch.
                const int counts[] = {3, 6, 6, 3, 6, 4, 3};
                add("t%d-l%d-%d.png", counts[kind], kind, lv);
            }
            // Kinds 1 and 6 have a second series on top of the first: kind 1 needs 6 + 4 names a
            // level, kind 6 needs 3 + 6.
            if (kind == 1) add("t1-lk%d-%d.png", 4, lv);
            if (kind == 6) add("t6-kl%d-%d.png", 6, lv);
            for (const std::string& name : names)
                EXPECT_TRUE(frames.count(name)) << name;
        }
    }
    const auto shells = sheetFrames("animation/tower/t3-k-animation.plist");
    const auto rings = sheetFrames("animation/tower/t4-k-animation.plist");
    const auto froze = sheetFrames("animation/tower/froze-animation.plist");
    for (int lv = 0; lv <= 2; ++lv)
        EXPECT_TRUE(shells.count(CommonUtiles::formatString("t3-ball-l%d.png", lv)));
    EXPECT_TRUE(froze.count("frozen.png"));
    // Must pass before the width is read with at(). The tolerance of 0.02 accepts widths from 264
    // to about 269, since 264 x 1.2 / 160 = 1.98.
    ASSERT_TRUE(rings.count("t4-k-0-0.png"));
    // Ring A, scaled by range / 160 x 1.2, spans twice the range.
    EXPECT_NEAR(rings.at("t4-k-0-0.png").width * 1.2f / 160.0f, 2.0f, 0.02f);
    // These pictures are only checked to exist with some content; they are not decoded.
    for (const char* file : {"flyShadow.png", "lighting.png", "lightingPt.png", "array-0.png", "array-2.png",
                             "junuArray-0.png", "junuArray-2.png"})
        EXPECT_FALSE(readFile(staged(CommonUtiles::formatString("animation/%s", file))).empty()) << file;
    EXPECT_FALSE(readFile(staged("image/godNumber.png")).empty());
}

TEST(UnitContentTest, ParticlesAddedWithAutoRemovalEnd) {
    for (const char* name : {"die", "enemy-die", "boss-die", "enemy-enter", "enemy-exit", "flag-drop-1", "flag-drop-2",
                             "breathe"}) {
        SCOPED_TRACE(name);
        bool ok = false;
        const engine::ValueMap doc =
            engine::plist::parseValueMap(readFile(staged(CommonUtiles::formatString("particle/%s.plist", name))), &ok);
        ASSERT_TRUE(ok);
        // Zero or a negative duration fails. An emitter that never stops would never reach its
        // auto-removal.
        EXPECT_GT(doc.at("duration").asFloat(), 0);
    }
}

TEST(UnitContentTest, ItemElementsAreChancesAndEnemyDefenceIsNotNegative) {
    engine::Array* items = engine::plist::parseArray(readFile(staged("data/proInfo.plist")));
    ASSERT_NE(items, nullptr);
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_GT(items->count(), 0);
    for (engine::Ref* r : *items) {
        auto* wuxing = static_cast<engine::Dictionary*>(static_cast<engine::Dictionary*>(r)->objectForKey("wuxing"));
        // An item may have no element table at all, and a single absent element counts as 0. Both
        // ends of the range, 0 and 1, are allowed.
        if (!wuxing) continue;
        for (const char* e : {"jin", "mu", "shui", "huo", "tu"}) {
            const engine::String* v = wuxing->valueForKey(e);
            const float f = v ? v->floatValue() : 0;
            EXPECT_GE(f, 0);
            EXPECT_LE(f, 1);
        }
    }
    engine::Array* enemies = engine::plist::parseArray(readFile(staged("data/enemyInfo.plist")));
    ASSERT_NE(enemies, nullptr);
    // One entry for each enemy kind 0-16.
    EXPECT_EQ(enemies->count(), 17);
    for (engine::Ref* r : *enemies)
        EXPECT_GE(static_cast<engine::Dictionary*>(r)->valueForKey("defence")->intValue(), 0);
}

} // namespace
