// TowerEditorBar: the bar and its eight tower widgets.
#include "editor/TowerEditorBar.h"

#include "editor/TowerInfo.h"

// Lines up eight level 0 tower widgets, one for each kind from 0 to 7. init puts them into an
// inner layout, while the static addTowers can fill a bar supplied by its caller.
bool TowerEditorBar::init() {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(960, 100));
    _inner = engine::ui::Layout::create();
    _inner->setContentSize(engine::Size(960, 100));
    addChild(_inner);
    addTowers(_inner);
    return true;
}

std::vector<TowerInfo*> TowerEditorBar::addTowers(engine::Node* bar) {
    std::vector<TowerInfo*> towers;
    for (int i = 0; i < 8; ++i) {
        TowerInfo* tower = TowerInfo::createWithId(i, 0);
        const engine::Size size = tower->getContentSize();
        tower->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Positions are centres: widgets 100 wide stand at 50, 150 and so on up to 750.
        tower->setPosition(size.width / 2 + i * size.width, size.height / 2);
        bar->addChild(tower);
        towers.push_back(tower);
    }
    return towers;
}
