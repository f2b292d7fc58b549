// The content this toolkit reads from the staged pack: the item card layout, the generated
// placeholder art, and the localised templates that callers use as printf formats.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "GameDataFixture.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

// The printf conversions of a format, in order ("%%" skipped), e.g. "Spend %d on %s" -> "ds".
std::string conversions(const std::string& format) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Steps onto the character after the percent sign. For "%%" that is the second sign, which
        // is not added, and the outer loop then moves past it so that it does not start a
        // conversion of its own.
        ++i;
        // Skips flags, width, precision and length letters, so "%.0f" gives f and "%5ld" gives d.
        while (i < format.size() && std::string("-+ #0123456789.lh").find(format[i]) != std::string::npos)
            ++i;
        // The bounds check covers a text that ends in a lone percent sign, which adds nothing.
        if (i < format.size() && format[i] != '%') out += format[i];
    }
    return out;
}

// What the callers pass to each localised template they use as a format.
const std::map<std::string, std::string>& callerArguments() {
    // One letter per argument, in the order passed. Keys are looked up as plain text, so the
    // "%d%%" inside some of them is part of the key and is never formatted.
    static const std::map<std::string, std::string> table = {
        {"get_honor_alert", "d"},
        {"attack %d%%", "d"},
        {"movespeed %d%%", "d"},
        {"attackspeed %d%%", "d"},
        {"crip %d%%", "d"},
        {"attackrange %d%%", "d"},
        {"hp %d%%", "d"},
        {"skillcd d%d%%", "d"},
        {"qizhi_effect_alert", "ff"},
        {"get_pro_alert", "s"},
        {"story_dialog_alert_reward_pro", "s"},
        {"story_dialog_alert_reward_pro_lv", "sd"},
        {"alert_not_enough_honor", "d"},
        {"hero_upgrade_layer_alert_lv_confirm", "d"},
        {"hero_upgrade_layer_alert_skill_confirm", "d"},
        {"market_alert_buy_confirm", "ds"},
        {"market_alert_buy_not_enough_honor", "d"},
        {"market_alert_buy_success", "s"},
        {"smith_enhance_mer_cost", "d"},
        {"smith_layer_alert_confirm_enhance_pro", "d"},
        {"smith_sell_mer_get", "d"},
        {"smith_layer_alert_confirm_sell_pro", "d"},
        {"smith_layer_alert_get_pro", "s"},
        {"shop_view_alert_comfirm_recruit_hero", "d"},
        {"shop_view_alert_confirm_random_pro", "d"},
        {"shop_view_alert_get_pro", "s"},
        {"alert_not_enough_storage_of_type", "s"},
        {"shop_view_alert_hero_upgrade", "s"},
        {"shop_view_alert_hero_recruit_success", "s"},
        {"achivement_layer_title_reward_honor", "d"},
        {"achivement_layer_title_reward_hero", "s"},
        {"achivement_layer_title_reward_pro", "s"},
        {"achivement_layer_title_reward_proWithLv", "sd"},
        {"get_hero_alert", "s"},
    };
    return table;
}

} // namespace

TEST(ToolkitContent, ConversionReaderSeesPercentEscapesAndFlags) {
    // The plus sign stands before the percent sign here and is ordinary text.
    EXPECT_EQ(conversions("attack +%d%%"), "d");
    EXPECT_EQ(conversions("%.0f%% a, %.0f%% b"), "ff");
    EXPECT_EQ(conversions("%s +%d"), "sd");
    EXPECT_EQ(conversions("100%% sure"), "");
}

// Every text of every language that holds a conversion belongs to a known template and takes
// exactly the arguments its caller passes; the template keys a caller uses are all present.
TEST(ToolkitContent, LocalisedTemplatesMatchTheirCallersArguments) {
    // Built from the source folder, so the result does not depend on where the test is started.
    const std::filesystem::path pack = std::filesystem::path(QX_TEST_SOURCE_DIR) / "../../content";
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pack)) {
        const auto file = entry.path() / "data" / "LocalString.json";
        // Folders without this file are not languages and are passed over.
        if (!std::filesystem::exists(file)) continue;
        ++languages;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Json::Value doc;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream stream(text.str());
        ASSERT_TRUE(Json::parseFromStream(builder, stream, &doc, &errors)) << file << ": " << errors;
        const std::string lang = entry.path().filename().string();
        for (const std::string& key : doc.getMemberNames()) {
            if (!doc[key].isString()) continue;
            const std::string conv = conversions(doc[key].asString());
            auto it = callerArguments().find(key);
            if (it == callerArguments().end()) {
                // A bare percent sign is caught here too: in "50% off" the space counts as a flag
                // and the o as the conversion, so the text has to say "50%% off".
                EXPECT_EQ(conv, "") << lang << ": \"" << key << "\" has conversions no caller fills";
            } else {
                // Order counts as well as kind. A translation that turns "ds" into "sd" fails,
                // because printf takes its arguments by position and would read a number as a
                // string pointer.
                EXPECT_EQ(conv, it->second) << lang << ": \"" << key << "\"";
            }
        }
        // The loop above sees only keys that exist; this one finds those a caller needs and the
        // language lacks.
        for (const auto& [key, args] : callerArguments())
            EXPECT_TRUE(doc.isMember(key)) << lang << ": " << key;
    }
    // With no language found the loop would check nothing and still pass.
    EXPECT_GE(languages, 1);
}

// Adds only a suite name to SaveDataTest. The tests above read files directly and do without that
// fixture.
class ToolkitStagedContent : public savetest::SaveDataTest {};

TEST_F(ToolkitStagedContent, ItemCardLayoutHasItsNamedPartsOnRealArt) {
    QXAssetsManager::initialize();
    engine::Node* card = CSBLoader::loadCSBWithReader("csb/qx_proinfo_view_bg.csb", nullptr);
    ASSERT_NE(card, nullptr);
    // The layout's root must itself be the background sprite, not a plain node holding one.
    auto* bg = dynamic_cast<engine::Sprite*>(card);
    ASSERT_NE(bg, nullptr);
    // The test takes an empty placeholder name as the sign that the sprite's art was found.
    EXPECT_TRUE(bg->getPlaceholderName().empty());
    EXPECT_EQ(card->getContentSize(), engine::Size(420, 300));
    engine::Node* grade = card->findChildByNameRecursive("spt_flag_grade");
    engine::Node* slot = card->findChildByNameRecursive("spt_probg");
    ASSERT_NE(grade, nullptr);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(grade), nullptr);
    // Only the order is fixed: the layout may move both parts as long as the grade flag keeps the
    // larger y.
    EXPECT_GT(grade->getPositionY(), slot->getPositionY());
    EXPECT_TRUE(static_cast<engine::Sprite*>(grade)->getPlaceholderName().empty());
    // Drops the shared frame cache, so frames loaded here do not carry over into another test.
    engine::SpriteFrameCache::destroyInstance();
}

TEST_F(ToolkitStagedContent, GeneratedBackgroundsDecode) {
    struct Case {
        const char* name;
        int w, h;
    };
    // The background is asked for with and without its folder, and both names must give 960 by
    // 640.
    for (const Case& c : {Case{"image/bg.jpg", 960, 640}, Case{"bg.jpg", 960, 640},
                          Case{"image/viewBg.png", 640, 400}, Case{"image/proview_card_bg.png", 420, 300}}) {
        engine::Image image;
        // Fatal, since the size of an image that did not decode means nothing.
        ASSERT_TRUE(image.initWithImageFile(c.name)) << c.name;
        EXPECT_EQ(image.getWidth(), c.w) << c.name;
        EXPECT_EQ(image.getHeight(), c.h) << c.name;
    }
    engine::Image bg;
    ASSERT_TRUE(bg.initWithImageFile("image/bg.jpg"));
    // A frame around a darker gradient: the edge and the middle differ.
    const engine::Color4B edge = bg.pixel(4, 320), middle = bg.pixel(480, 320);
    // A margin of 50 out of 255 is well beyond the small shifts that JPEG compression causes in
    // flat areas.
    EXPECT_GT(int(edge.r) - int(middle.r), 50);
}
