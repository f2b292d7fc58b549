// NetSprite: a sprite that shows a picture from an address. A picture fetched once is kept in
// the writable folder under the decimal hash of its address and shown from there next time.
// Only a successful reply whose body decodes as a picture is shown and kept.
#pragma once

#include <functional>
#include <string>

#include "render/Sprite.h"

class NetSprite : public engine::Sprite {
  public:
    using LoadComplete = std::function<void(NetSprite*, const std::string&)>;
    static constexpr int kLoadingTag = 67;

    NetSprite() = default;
    // A sprite from the file, or empty for null; autoreleased.
    static NetSprite* create(const char* file);
    ~NetSprite() override;

    // Shows the picture of `address` (from the cache file or fetched), then calls `callback`
    // with the sprite and the address when a target and a callback are set.
    void startLoad(const std::string& address, engine::Ref* target, const LoadComplete& callback);

    void setLoadComplete(const LoadComplete& callback) { _loadComplete = callback; }
    const LoadComplete& getLoadComplete() const { return _loadComplete; }
    void setTarget(engine::Ref* target) { _netTarget = target; }
    engine::Ref* getTarget() const { return _netTarget; }
    void setScaleSize(const engine::Size& size) { _scaleSize = size; }
    const engine::Size& getScaleSize() const { return _scaleSize; }
    const std::string& getAddress() const { return _address; }

    // Scales the sprite so the picture shows at the scale size (when both sizes are positive).
    void updateShowSize();
    void loadingAnimation();
    void stopLoadingAnimation();
    // Takes the sprite off the pending list: a reply that arrives later is ignored.
    void cancleFinishCallback();
    bool isPending() const;

    // The cache file of an address: the writable folder + the address's hash written "%d".
    static std::string cachePathOf(const std::string& address);

  private:
    void onResponse(const std::string& address, bool succeeded, const std::vector<char>& body);
    bool showData(const unsigned char* data, std::size_t size, const std::string& key);
    void finish();

    engine::Ref* _netTarget = nullptr; // not retained
    LoadComplete _loadComplete;
    engine::Size _scaleSize;
    std::string _address;
    unsigned long _loadId = 0;
};
