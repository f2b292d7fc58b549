// AchiveLayer: the achievements and collections screen. A tab column switches the list on the
// right between the achievement rows and the collection rows; claiming a reached achievement or
// exchanging a complete set grants its reward (a hero, an item with its enhance level, honour,
// or a random item of a grade) once everything that can refuse it has been checked.
#pragma once

#include <vector>

#include "foundation/ui/BaseInterfaceLayer.h"
#include "screens/heroes/AchiveUnit.h"
#include "ui/TableView.h"

namespace engine {
class Scene;
namespace ui {
class Button;
}
} // namespace engine

class AchiveLayer : public BaseInterfaceLayer,
                    public engine::extension::TableViewDataSource,
                    public engine::extension::TableViewDelegate {
  public:
    // The item kind a random reward of a grade gives: the type by Config::getRandomProType's
    // weights over the types that have a kind of the grade (renormalised), then a kind of that
    // type; -1 when the grade has none. Draws: one myRand (the type's roll, as
    // Config::genRandom0_1) when more than weapons are possible, then one myRand for the kind.
    static int randomKindOfGrade(int grade);

    AchiveLayer() = default;
    ~AchiveLayer() override;
    static engine::Scene* scene();
    static AchiveLayer* create();
    bool init() override;

    void initLeft();
    void initRight();
    void showType(int type);
    void unitPressed(AchiveUnit* unit);
    void help() override;

    engine::Size tableCellSizeForIndex(engine::extension::TableView* table, ssize_t idx) override;
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                       ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::extension::TableView* table) override;
    void tableCellTouched(engine::extension::TableView*, engine::extension::TableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::ScrollView*) override {}
    void scrollViewDidZoom(engine::extension::ScrollView*) override {}

    int getType() const { return _type; }
    engine::Node* getContainer() const { return _container; }
    engine::ui::Button* getSelectedTab() const { return _selectedTab; }
    engine::extension::TableView* getTableView() const { return _tableView; }
    // The row the list shows for an index, or null.
    AchiveUnit* rowAt(int index) const;

  protected:
    void tabTouched(engine::ui::Button* tab, int event);
    // Grants a row's reward; false (nothing changed) when the reward names nothing the tables
    // hold or no kind can be drawn.
    bool grant(const AchiveUnit::Reward& reward, std::string& text);

    int _type = AchiveUnit::kTypeAchive;
    engine::Node* _container = nullptr;
    engine::ui::Button* _selectedTab = nullptr;
    engine::extension::TableView* _tableView = nullptr;
};
