// LbTableCell: one row of the leaderboard, built from "csb/qx_leaderboard_cell.csb": the rank,
// the player's KTPlay head picture (downloaded once per address and kept in the texture cache),
// the nickname, the head and name of the player's strongest hero, and the score. A head picture
// that arrives after the row was reused for another rank is not shown. Engine thread only.
#pragma once

#include <string>

#include "foundation/ui/CSBInterface.h"
#include "ui/TableView.h"

namespace engine {
class ClippingNode;
class Sprite;
class Texture2D;
namespace ui {
class Text;
}
} // namespace engine

class LbTableCell : public engine::extension::TableViewCell, public CSBInterface {
  public:
    static constexpr const char* kLayout = "csb/qx_leaderboard_cell.csb";
    static constexpr const char* kDefaultHead = "lb_userhead_default.png";

    static LbTableCell* create();
    // A row loaded from its layout file, or null.
    static LbTableCell* csCreate();
    bool init() override;

    virtual int getIndex() const { return _index; }
    virtual void setIndex(int index) { _index = index; }
    void construct() override;

    void updateCell(int rank, const char* nickname, int heroId, int score);
    // Shows the head picture of a KTPlay address: from the texture cache, else the default
    // picture while an http(s) request fetches it.
    void setHeadUrl(const std::string& url);
    // The texture-cache key of a head picture address (the address with "_32x32").
    static std::string headKey(const std::string& address);

    int getRank() const { return _rank; }
    engine::Sprite* getUserHead() const { return _userHead; }
    engine::Sprite* getHeroHead() const { return _heroHead; }
    engine::ui::Text* getRankText() const { return _rankText; }
    engine::ui::Text* getNameText() const { return _nameText; }
    engine::ui::Text* getHeroText() const { return _heroText; }
    engine::ui::Text* getPowerText() const { return _powerText; }

    LbTableCell() = default;

  private:
    void showHead(engine::Texture2D* texture);

    int _index = 0;
    engine::Sprite* _rankFlag = nullptr;
    engine::Sprite* _userHead = nullptr;
    engine::ui::Text* _rankText = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _heroText = nullptr;
    engine::ui::Text* _powerText = nullptr;
    engine::Sprite* _heroHead = nullptr;
    engine::ClippingNode* _clip = nullptr;
    int _rank = 0;
};
