// NetSprite: cache lookup, the HTTP fetch through the engine's client, and the checked decode.
#include "foundation/ui/NetSprite.h"

#include <algorithm>
#include <vector>

#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "net/HttpClient.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {
// Sprites whose picture is on its way; a reply for a sprite not listed here is dropped.
std::vector<NetSprite*>& pending() {
    static std::vector<NetSprite*> list;
    return list;
}
// Compares addresses only: the sprite a reply names may be gone, so nothing of it is touched
// until it is found in the list.
bool listed(const void* sprite) {
    const auto& list = pending();
    return std::find(list.begin(), list.end(), sprite) != list.end();
}
bool startsWith(const std::vector<char>& body, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    return body.size() >= n && std::equal(prefix, prefix + n, body.begin());
}
} // namespace

NetSprite* NetSprite::create(const char* file) {
    auto* sprite = new NetSprite();
    const bool ok = file ? sprite->initWithFile(file) : sprite->init();
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/iconLoad.plist");
    sprite->autorelease();
    return sprite;
}

NetSprite::~NetSprite() {
    cancleFinishCallback();
}

std::string NetSprite::cachePathOf(const std::string& address) {
    return engine::FileUtils::getInstance()->getWritablePath() +
           CommonUtiles::formatString("%d", CommonUtiles::getHashCodeByString(address.c_str()));
}

bool NetSprite::isPending() const {
    return listed(this);
}

void NetSprite::cancleFinishCallback() {
    auto& list = pending();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NetSprite::startLoad(const std::string& address, engine::Ref* target, const LoadComplete& callback) {
    if (address.empty()) return;
    if (!isPending()) pending().push_back(this);
    _address = address;
    _netTarget = target;
    _loadComplete = callback;

    const std::string cache = cachePathOf(address);
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(cache)) {
        const std::vector<unsigned char> data = files->getDataFromFile(cache);
        if (showData(data.data(), data.size(), cache)) {
            finish();
            return;
        }
    }

    auto* request = engine::HttpRequest::create();
    request->setUrl(address);
    request->setRequestType(engine::HttpRequest::Type::GET);
    // The reply may outlive the sprite: it is matched by address in the pending list first, and
    // then by the load it belongs to, so a later sprite at the same address never takes it.
    static unsigned long s_loads = 0;
    const unsigned long load = ++s_loads;
    _loadId = load;
    const void* self = this;
    request->setResponseCallback([self, address, load](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response || !listed(self)) return;
        auto* sprite = static_cast<NetSprite*>(const_cast<void*>(self));
        if (sprite->_loadId != load) return;
        sprite->onResponse(address, response->isSucceed(), response->getResponseDataRef());
    });
    engine::HttpClient::getInstance()->send(request);
    loadingAnimation();
}

// A failed reply or a body that does not decode (an error page, a cut-off transfer) is neither
// kept nor shown; GIF pictures are ignored as before.
void NetSprite::onResponse(const std::string& address, bool succeeded, const std::vector<char>& body) {
    stopLoadingAnimation();
    if (succeeded && !body.empty() && !startsWith(body, "GIF89a") && !startsWith(body, "GIF87a")) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
        engine::Image check;
        if (check.initWithImageData(bytes, body.size())) {
            const std::string cache = cachePathOf(address);
            engine::FileUtils::getInstance()->writeDataToFile(body.data(), body.size(), cache);
            if (getParent() && _address == address) showData(bytes, body.size(), cache);
        }
    }
    finish();
}

bool NetSprite::showData(const unsigned char* data, std::size_t size, const std::string& key) {
    engine::Image image;
    if (!image.initWithImageData(data, size)) return false;
    engine::TextureCache::getInstance()->removeTextureForKey(key);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, key);
    if (!texture) return false;
    setTexture(texture);
    const engine::Size s = texture->getContentSize();
    setTextureRect(engine::Rect(0, 0, s.width, s.height));
    updateShowSize();
    return true;
}

void NetSprite::finish() {
    retain();
    cancleFinishCallback();
    if (_netTarget && _loadComplete) _loadComplete(this, _address);
    release();
}

void NetSprite::updateShowSize() {
    const engine::Size picture = getContentSize();
    if (_scaleSize.width > 0 && _scaleSize.height > 0 && picture.width > 0 && picture.height > 0)
        setScale(_scaleSize.width / picture.width, _scaleSize.height / picture.height);
}

void NetSprite::loadingAnimation() {
    if (getChildByTag(kLoadingTag)) return;
    auto* placeholder = engine::Sprite::create();
    placeholder->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(placeholder, 1, kLoadingTag);
}

void NetSprite::stopLoadingAnimation() {
    removeChildByTag(kLoadingTag);
}
