// YaMenPage: one page of a city's challenge box: the challenge's name and description, a
// preview of its tiled map clipped to a frame and, once played, a cross flag with the best
// grade. A page frees its preview's tile-set textures when it goes. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/TableView.h"

namespace engine {
class Sprite;
class TMXTiledMap;
} // namespace engine

class YaMenPage : public engine::extension::TableViewCell {
  public:
    static constexpr float kWidth = 660;
    static constexpr float kHeight = 230;

    static YaMenPage* createWithTag(int city, int tag);
    ~YaMenPage() override;
    bool initWithTag(int city, int tag);
    // Shows the challenge `tag` of `city` (page contents rebuilt).
    void setCityTag(int city, int tag);
    // The grade frame of a best score 0-3 ("pb_score_c.png" .. "pb_score_s.png"), else "".
    static std::string scoreString(int score);

    int getCity() const { return _city; }
    int getChallengeTag() const { return _tag; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Node* getContainer() const { return _container; }
    // The map shown in the preview, or null when it did not load.
    engine::TMXTiledMap* getPreviewMap() const { return _previewMap; }
    const std::vector<std::string>& getTilesetImages() const { return _tilesetImages; }

  private:
    YaMenPage() = default;

    int _city = -1;
    int _tag = -1;
    engine::Sprite* _background = nullptr;
    engine::Node* _container = nullptr;
    std::vector<std::string> _tilesetImages;
    engine::TMXTiledMap* _previewMap = nullptr;
};
