// LeaderboarderLayer: the screen of the KTPlay board "TotalPower" (the players' total hero
// force) in two views, the world board and the friends board. Rows show rank, head picture,
// nickname, strongest hero and score; a fixed row below shows the player's own rank, or a login
// button while the player is not logged in. Pages are requested when the screen opens, on a
// second press of the shown tab and after a login on the world view; every page that arrives
// refreshes the screen. Its back button pops the scene. Engine thread only.
#pragma once

#include "foundation/ui/BaseInterfaceLayer.h"
#include "platform/KTPlayCache.h"
#include "ui/TableView.h"

namespace engine {
class Dictionary;
namespace ui {
class Button;
}
} // namespace engine
class LbTableCell;

class LeaderboarderLayer : public BaseInterfaceLayer,
                           public engine::extension::TableViewDataSource,
                           public engine::extension::TableViewDelegate,
                           public KTPlayCacheDelegate {
  public:
    static constexpr const char* kBoard = "TotalPower";
    static constexpr const char* kLayout = "csb/qx_leaderboard_layer.csb";

    static LeaderboarderLayer* createWithShowType(LeaderboardType type);
    ~LeaderboarderLayer() override;
    bool initWithType(LeaderboardType type);

    // Table view.
    void tableCellTouched(engine::extension::TableView*, engine::extension::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::extension::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::extension::TableView* table) override;
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                       ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::extension::TableView* table) override;
    void scrollViewDidScroll(engine::extension::ScrollView*) override {}
    void scrollViewDidZoom(engine::extension::ScrollView*) override {}
    // KTPlay.
    void loadLeaderboardCallback(KTLeaderboardPaginatorC* page, LeaderboardType type) override;
    void loginCallback(KTUserC* user) override;

    void showType(LeaderboardType type);
    void showMyRank();
    void showLoadingBar();
    void hideLoadingBar();
    void lbBtnPressed(engine::Ref* sender);
    void loginBtnPressed(engine::Ref* sender);

    LeaderboardType getType() const { return _type; }
    engine::extension::TableView* getTableView() const { return _tableView; }
    engine::ui::Button* getWorldButton() const { return _worldBtn; }
    engine::ui::Button* getFriendButton() const { return _friendBtn; }
    engine::ui::Button* getLoginButton() const { return _loginBtn; }
    LbTableCell* getMyRankCell() const { return _myRankCell; }
    // Null until first shown.
    engine::Node* getLoadingBar() const { return _loadingBar; }
    engine::Node* getLayout() const { return _layout; }

    LeaderboarderLayer() = default;

  private:
    // The cached board of the current type (no request), or null.
    engine::Dictionary* cachedBoard() const;

    engine::extension::TableView* _tableView = nullptr;
    LeaderboardType _type = kLeaderboardWorld;
    engine::ui::Button* _worldBtn = nullptr;
    engine::ui::Button* _friendBtn = nullptr;
    engine::ui::Button* _loginBtn = nullptr;
    LbTableCell* _myRankCell = nullptr;
    engine::Node* _loadingBar = nullptr;
    engine::Node* _layout = nullptr;
};
