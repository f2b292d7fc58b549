// YaMenPage: name, description, clipped map preview, score flags, tile-set texture release.
#include "screens/campaign/YaMenPage.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/ui/RQScrollLabel.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXTiledMap.h"

using CU = CommonUtiles;

namespace {

// Tags of the background's children that setCityTag replaces.
constexpr int kPreviewTag = 10;
// Tags 10 to 12 belong to children of the background, which outlives each rebuild, so setCityTag
// has to find and remove them one by one.
constexpr int kCrossFlagTag = 11;
constexpr int kGradeTag = 12;

// The placeholder has the wanted size, so code that divides by or centres on the sprite's content
// size still gets usable numbers when the atlas lacks the frame.
engine::Sprite* frameOrPlaceholder(const std::string& frame, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame, size);
}

} // namespace

YaMenPage* YaMenPage::createWithTag(int city, int tag) {
    auto* page = new YaMenPage();
    return engine::finishCreate(page, page->initWithTag(city, tag));
}

// Works from the image names that setCityTag copied out of the map, so nothing has to be read from
// _previewMap during teardown.
YaMenPage::~YaMenPage() {
    for (const std::string& image : _tilesetImages)
        engine::TextureCache::getInstance()->removeTextureForKey(image);
}

bool YaMenPage::initWithTag(int city, int tag) {
    if (!TableViewCell::init()) return false;
    _city = _tag = -1;
    setContentSize(engine::Size(kWidth, kHeight));
    _background = frameOrPlaceholder("ym_bg.png", engine::Size(390, 228));
    _background->setPosition(454.7f, 122);
    addChild(_background);
    // The mask's order of 1 puts it over the map preview (0) and under the cross flag (2) and the
    // grade (3).
    engine::Sprite* mask = frameOrPlaceholder("ym_mask.png", _background->getContentSize());
    mask->setPosition(_background->getContentSize().width / 2, _background->getContentSize().height / 2);
    _background->addChild(mask, 1);
    // The container holds just the texts, which lets setCityTag clear them in one call while the
    // background and its mask stay.
    _container = engine::Node::create();
    addChild(_container);
    // Comes last because setCityTag works on both _background and _container.
    setCityTag(city, tag);
    return true;
}

// The range test guards the array index: 0 gives "pb_score_c.png", 3 gives "pb_score_s.png", and
// -1 or 4 gives an empty string.
std::string YaMenPage::scoreString(int score) {
    static const char* kGrades[] = {"c", "b", "a", "s"};
    return score >= 0 && score <= 3 ? CU::formatString("pb_score_%s.png", kGrades[score]) : std::string();
}

void YaMenPage::setCityTag(int city, int tag) {
    _container->removeAllChildren();
    for (int t : {kPreviewTag, kCrossFlagTag, kGradeTag})
        _background->removeChildByTag(t);
    // The map hangs under the preview node just removed and is not retained here, so the pointer
    // must not outlive it; it stays null if the new map does not load.
    _previewMap = nullptr;
    _city = city;
    _tag = tag;
    GameData* data = GameData::shareData();
    engine::Dictionary* info = data->getCMapInfo(city, tag);
    engine::Dictionary* row = data->getCMapData(city, tag);
    const std::string cityKey = CU::formatString("%d", city);
    const std::string tagKey = CU::formatString("%d", tag);
    // The nullptr ends the list of keys: city, then tag, then "name". The result is itself a text
    // key, localized for the title and, with "_info" added, for the description.
    const std::string name = jsonString(Config::jsonForKey("ui_config/city_map_config.json", cityKey.c_str(),
                                                           tagKey.c_str(), "name", nullptr));

    engine::Label* title = engine::Label::createWithSystemFont(Config::localString(name), "Helvetica", 28);
    title->setTextColor(engine::Color4B::BLACK);
    title->setPosition(127.5f, 208.5f);
    _container->addChild(title);
    if (RQScrollLabel* text = RQScrollLabel::create(Config::localString(name + "_info"), "Helvetica", 22,
                                                    engine::TextHAlignment::LEFT, engine::Size(242, 162))) {
        text->setAnchorPoint(engine::Vec2(0, 1));
        text->setPosition(28, 182);
        text->setTextColor(engine::Color3B::BLACK);
        _container->addChild(text);
    }

    const engine::Vec2 centre(_background->getContentSize().width / 2,
                              _background->getContentSize().height / 2);
    // A challenge without map info, or with an empty file name, skips the preview and still shows
    // its texts.
    const std::string mapFile = info ? info->valueForKey("mapfile")->getStdString() : std::string();
    engine::TMXTiledMap* map = mapFile.empty() ? nullptr : engine::TMXTiledMap::create(mapFile);
    // A map that does not load leaves the page without a preview.
    if (map && map->getContentSize().width > 0 && map->getContentSize().height > 0) {
        engine::Sprite* stencil = frameOrPlaceholder("ym_map_stencil.png", engine::Size(300, 200));
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        // Only stencil pixels with an alpha above 0.95 let the map through, so soft edges of the
        // stencil image cut the map off.
        clip->setAlphaThreshold(0.95f);
        clip->setPosition(centre);
        _background->addChild(clip, 0, kPreviewTag);
        map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Each axis is scaled on its own so that the map fills the stencil exactly: a 1200 x 400
        // map under a 300 x 200 stencil gets 0.25 and 0.5. The size test above keeps both divisors
        // above zero.
        map->setScale(stencil->getContentSize().width / map->getContentSize().width,
                      stencil->getContentSize().height / map->getContentSize().height);
        clip->addChild(map);
        _previewMap = map;
        _tilesetImages.clear();
        for (const engine::TMXTilesetInfo& tileset : map->getTilesets())
            _tilesetImages.push_back(tileset.sourceImage);
    }

    // Both a missing row and a stored score of -1 mean that no result is shown: neither the flag
    // nor the grade is added.
    const int score = row ? row->valueForKey("score")->intValue() : -1;
    if (row && score != -1) {
        engine::Sprite* cross = frameOrPlaceholder("ym_crossFlag.png", engine::Size(120, 120));
        cross->setPosition(centre);
        _background->addChild(cross, 2, kCrossFlagTag);
        if (engine::Sprite* grade = engine::Sprite::createWithSpriteFrameName(scoreString(score))) {
            grade->setPosition(275, 49);
            _background->addChild(grade, 3, kGradeTag);
        }
    }
}
