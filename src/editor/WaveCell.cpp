// WaveCell: binding the layout's children, and the enemy list.
#include "editor/WaveCell.h"

#include "actions/ActionEase.h"
#include "editor/EnemyUnit.h"
#include "editor/WaveCellReader.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Label.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

// Shows one wave as a title and a scrolling list of enemies that can be added and removed.
// csCreate builds the cell from its layout file, and construct then looks up the named children.
// Until construct has found them the pointers are null, and the methods that use the title or the
// list do nothing.
WaveCell* WaveCell::create() {
    return engine::createAndInit<WaveCell>();
}

WaveCell* WaveCell::csCreate() {
    // The cast also gives null when the loaded root is not a WaveCell.
    return dynamic_cast<WaveCell*>(CSBLoader::loadCSBWithReader("csb/editor_wave_cell.csb", "WaveCellReader",
                                                                &WaveCellReader::getInstance, nullptr));
}

bool WaveCell::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    return true;
}

void WaveCell::construct() {
    // Each cast gives null when the child is missing or of another type, which is why the title
    // and the list are checked before use.
    _title = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("wave_text"));
    _enemies = dynamic_cast<engine::ui::ListView*>(findChildByNameRecursive("container_enemy"));
    _way = dynamic_cast<engine::TextFieldTTF*>(findChildByNameRecursive("textfield_way"));
    _gold = dynamic_cast<engine::TextFieldTTF*>(findChildByNameRecursive("textfield_gold"));
    _property = dynamic_cast<engine::TextFieldTTF*>(findChildByNameRecursive("textfield_property"));
    _time = dynamic_cast<engine::TextFieldTTF*>(findChildByNameRecursive("textfield_time"));
    if (_enemies) _enemies->setClippingType(engine::ui::Layout::ClippingType::SCISSOR);
}

void WaveCell::setWaveTag(int n) {
    if (_title) _title->setString(CommonUtiles::formatString("第 %d 波", n));
}

void WaveCell::addUnit(EnemyUnit* unit) {
    if (!unit || !_enemies) return;
    // The listener captures this cell, so a unit must not be tapped after the cell is gone.
    unit->addTouchEventListener([this, unit](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) removeUnit(unit);
    });
    _enemies->pushBackCustomItem(unit);
    _enemies->scrollToRight(0.1f, true);
}

void WaveCell::addType(int type) {
    // A null from the factory is ignored by addUnit.
    addUnit(EnemyUnit::createWithType(type));
}

void WaveCell::removeUnit(EnemyUnit* unit) {
    if (!_enemies) return;
    const std::size_t index = _enemies->getIndex(unit);
    // Stops a unit that is not in the list, for example one already removed, from reaching
    // removeItem with an index out of range.
    if (index >= _enemies->getItems().size()) return;
    // The unit's own touch handler may be running: it lives to the end of the frame.
    unit->retain();
    unit->autorelease();
    _enemies->removeItem(index);
}

void WaveCell::refreshShow() {
    if (!_enemies) return;
    _enemies->refreshView();
    _enemies->scrollToRight(0.2f, true);
}

// Units come in list order, items of other types are left out, and without a list the result is
// empty.
std::vector<EnemyUnit*> WaveCell::getAllUnits() const {
    std::vector<EnemyUnit*> units;
    if (_enemies)
        for (engine::ui::Widget* item : _enemies->getItems())
            if (auto* unit = dynamic_cast<EnemyUnit*>(item)) units.push_back(unit);
    return units;
}
