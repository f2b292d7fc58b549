// LbTableCell: binding the row's layout, its texts and hero head, and the head-picture download.
#include "screens/campaign/LbTableCell.h"

#include <cstring>
#include <memory>

#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/JsonHelpers.h"
#include "foundation/ui/CSBLoader.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "render/ClippingNode.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "screens/campaign/LbTableCellReader.h"
#include "ui/UIText.h"

using CU = CommonUtiles;

namespace {

// Fills one leaderboard row and fetches its head picture. construct() looks up the named children
// of the layout, updateCell() writes the texts and the hero head, and setHeadUrl() shows a cached
// picture or starts a download. The row's _rank links the last two: a download remembers it and
// compares it on arrival, so updateCell() has to run before setHeadUrl(). Rows share downloaded
// pictures through the texture cache, under the key that headKey() builds.
bool isHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The body need not end in a zero, so raw bytes are compared; the length test comes first so that
// a short body is not read past its end.
bool startsWith(const std::vector<char>& body, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return body.size() >= n && std::memcmp(body.data(), magic, n) == 0;
}

} // namespace

LbTableCell* LbTableCell::create() {
    return engine::createAndInit<LbTableCell>();
}

LbTableCell* LbTableCell::csCreate() {
    engine::Node* node =
        CSBLoader::loadCSBWithReader(kLayout, "LbTableCellReader", &LbTableCellReader::getInstance, nullptr);
    // Gives null both when loading fails and when the layout's root is of another class.
    return dynamic_cast<LbTableCell*>(node);
}

bool LbTableCell::init() {
    if (!TableViewCell::init()) return false;
    setAnchorPoint(engine::Vec2::ZERO);
    return true;
}

void LbTableCell::construct() {
    // A child that is missing or of another type leaves its member null, which is why the later
    // methods test these pointers.
    _rankFlag = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("spt_flag_rank"));
    _userHead = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("spt_userhead"));
    _rankText = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_rank"));
    _nameText = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_name"));
    _heroText = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_hero"));
    _powerText = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("text_power"));
    engine::Node* place = findChildByNameRecursive("node_head");
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName("pb_proBg_mask.png");
    if (!stencil) stencil = engine::Sprite::createPlaceholder("pb_proBg_mask.png", engine::Size(74, 74));
    _clip = engine::ClippingNode::create(stencil);
    // Only stencil pixels with an alpha above 0.95 let the hero head through, so it is cut to the
    // mask's shape.
    _clip->setAlphaThreshold(0.95f);
    if (place) _clip->setPosition(place->getPosition());
    _clip->setScale(0.8f);
    addChild(_clip);
    _heroHead = engine::Sprite::create();
    _clip->addChild(_heroHead);
}

void LbTableCell::updateCell(int rank, const char* nickname, int heroId, int score) {
    const std::string key = CU::formatString("%d", heroId);
    // The id as text is the entry's key: hero 7 looks up "7", whose "head" names a sprite frame
    // and whose "name" is the key of a localized text.
    const Json::Value& entry = Config::jsonForKey("ui_config/HeroUIInfo.json", key.c_str(), nullptr);
    const std::string head = jsonString(jsonMember(entry, "head"));
    if (_heroHead) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(head))
            _heroHead->setSpriteFrame(frame);
    }
    if (_rankText) _rankText->setString(CU::formatString("%d", rank));
    if (_nameText) _nameText->setString(nickname ? nickname : "");
    if (_heroText) _heroText->setString(Config::localString(jsonString(jsonMember(entry, "name"))));
    if (_powerText) _powerText->setString(CU::formatString("%d", score));
    // A pending download holds the earlier rank, so a change here makes its answer no longer
    // match.
    _rank = rank;
}

std::string LbTableCell::headKey(const std::string& address) {
    return engine::FileUtils::getInstance()->getWritablePath() + "qx_ktplay/" +
           CU::formatString("%u.jpg", static_cast<unsigned int>(CU::getHashCodeByString(address.c_str())));
}

void LbTableCell::showHead(engine::Texture2D* texture) {
    if (!_userHead || !texture) return;
    _userHead->setTexture(texture);
    // setTexture() alone would keep the rect of the former picture, whose size may differ.
    _userHead->setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
}

void LbTableCell::setHeadUrl(const std::string& url) {
    // The suffix is added before the key is built, so this lookup and the key made from the
    // request's URL in the callback agree.
    const std::string address = url + "_32x32";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "qx_ktplay/";
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    const std::string key = headKey(address);
    if (engine::Texture2D* cached = engine::TextureCache::getInstance()->getTextureForKey(key)) {
        showHead(cached);
        return;
    }
    // A reused row may still show another player's picture, so the default replaces it before the
    // download and stays if that brings nothing.
    if (_userHead) _userHead->setSpriteFrame(kDefaultHead);
    // Only web addresses are fetched.
    if (!isHttpAddress(address)) return;
    // The cell is held (one reference) until its answer has been handled, and let go also when
    // the request is dropped unanswered: the last copy of the callback's hold releases it then.
    struct Hold {
        LbTableCell* cell = nullptr;
        ~Hold() {
            if (cell) cell->release();
        }
    };
    auto hold = std::make_shared<Hold>();
    retain();
    hold->cell = this;
    // Copied now, because the cell's own _rank may have changed by the time the answer comes.
    const int rank = _rank;
    CU::sendRequest(
        address,
        [hold, rank](engine::HttpClient*, engine::HttpResponse* response) {
            // Null once an answer has been handled, so a second call would do nothing.
            LbTableCell* self = hold->cell;
            if (!self) return;
            if (response && response->getResponseCode() == 200 && !response->getResponseDataRef().empty() &&
                !startsWith(response->getResponseDataRef(), "GIF89a") &&
                !startsWith(response->getResponseDataRef(), "GIF87a")) {
                const std::vector<char>& body = response->getResponseDataRef();
                engine::Image image;
                // A body the decoder refuses leaves the default picture.
                if (image.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()),
                                            body.size())) {
                    const std::string requested =
                        response->getHttpRequest() ? response->getHttpRequest()->getUrl() : "";
                    // Cached even when the row has moved on to another rank, so the next request
                    // for this address finds it.
                    engine::Texture2D* texture =
                        engine::TextureCache::getInstance()->addImage(image, headKey(requested));
                    if (self->_rank == rank) self->showHead(texture);
                }
            }
            // Cleared before release(), or the Hold destructor would let go of the same reference
            // again.
            hold->cell = nullptr;
            self->release();
        },
        "GET");
}
