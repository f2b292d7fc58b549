// MapEditorLayer: the map, the widgets from the file, the bars and the drag.
#include "editor/MapEditorLayer.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "editor/BarrierInfo.h"
#include "editor/EditorNodes.h"
#include "editor/TowerEditorBar.h"
#include "editor/TowerInfo.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/tmx/TMXTiledMap.h"
#include "ui/UILayout.h"

namespace {
// A drag moves a widget only once it is this far (squared) from where it started.
constexpr float kDragStartSquared = 100;

// A missing key counts as 0, so a map object without width or height is centred on its own x and
// y.
float number(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.0f : it->second.asFloat();
}
} // namespace

// Defined here because the header only forward-declares Array, whose full type is needed to
// release the RefPtr members.
MapEditorLayer::~MapEditorLayer() = default;

bool MapEditorLayer::init() {
    if (!Layer::init()) return false;
    // Both arrays must exist before loadData or a touch, which walk them without a null check. The
    // map, the file and the bars are not loaded here; each has its own method.
    _towers = engine::Array::create();
    _barriers = engine::Array::create();
    setTouchEnabled(true);
    setSwallowsTouches(true);
    return true;
}

// Only stores the two numbers, so it must come before loadMap and loadData, which build their
// names from them. Tag 2 and index 3 give 2 * 5 + 3 = 13, hence "map_13" and "dddx13.plist".
void MapEditorLayer::setLevel(int mapTag, int battleIndex) {
    _mapTag = mapTag;
    _battleIndex = battleIndex;
}

void MapEditorLayer::loadMap() {
    _map = engine::TMXTiledMap::create(CommonUtiles::formatString("map_%d", _mapTag * 5 + _battleIndex));
    // Without a map no labels are added, and itemParent falls back to the layer.
    if (!_map) return;
    _map->setScale(0.5f);
    addChild(_map);
    const engine::Color3B white(255, 255, 255);
    if (engine::TMXObjectGroup* objects = _map->getObjectGroup("Objects")) {
        const engine::ValueMap place = objects->getObject("tower0");
        if (!place.empty()) {
            engine::Label* label = EditorNodes::label("tower0", "Helvetica", 26, white);
            // Moves from the object's corner to its middle: x = 100 with width 80 puts the label
            // at 140.
            label->setPosition(number(place, "x") + number(place, "width") / 2,
                               number(place, "y") + number(place, "height") / 2);
            _map->addChild(label);
        }
    }
    if (engine::TMXObjectGroup* route = _map->getObjectGroup("way0")) {
        const engine::ValueVector& points = route->getObjects();
        // front and back need at least one point. A route of a single point gets both labels on
        // the same spot.
        if (!points.empty()) {
            const engine::ValueMap& first = points.front().asValueMap();
            const engine::ValueMap& last = points.back().asValueMap();
            engine::Label* entrance = EditorNodes::label("入口0", "Helvetica", 26, white);
            entrance->setPosition(number(first, "x"), number(first, "y"));
            _map->addChild(entrance);
            engine::Label* base = EditorNodes::label("基地0", "Helvetica", 26, white);
            base->setPosition(number(last, "x"), number(last, "y"));
            _map->addChild(base);
        }
    }
}

// Widgets are added to this node and touches are converted into its space, so it must not change
// in between. loadMap therefore belongs before loadData; otherwise the widgets would sit on the
// layer while the hit test used the map's coordinates.
engine::Node* MapEditorLayer::itemParent() {
    return _map ? static_cast<engine::Node*>(_map) : this;
}

void MapEditorLayer::loadData() {
    engine::Dictionary* data =
        engine::dictionaryFromFile(CommonUtiles::formatString("dddx%d.plist", _mapTag * 5 + _battleIndex));
    // One loop serves both kinds, and comparing the list pointer picks the factory. A missing
    // list, an entry that is no dictionary or a widget that cannot be made is skipped without
    // stopping the rest.
    for (auto [key, list] : {std::pair{"tower", _towers.get()}, std::pair{"barrier", _barriers.get()}}) {
        auto* records = dynamic_cast<engine::Array*>(data->objectForKey(key));
        if (!records) continue;
        for (engine::Ref* entry : *records) {
            auto* record = dynamic_cast<engine::Dictionary*>(entry);
            if (!record) continue;
            engine::ui::Widget* widget =
                list == _towers.get() ? static_cast<engine::ui::Widget*>(TowerInfo::createWithDic(record))
                                      : static_cast<engine::ui::Widget*>(BarrierInfo::createWithDic(record));
            if (!widget) continue;
            itemParent()->addChild(widget);
            // Being a child gets the widget drawn; being in the list is what lets
            // setSelectItemForTouch find it.
            list->addObject(widget);
        }
    }
}

void MapEditorLayer::initTowerBar() {
    _towerBar = engine::ui::Layout::create();
    _towerBar->setContentSize(engine::Size(960, 100));
    _towerBar->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    _towerBar->setBackGroundColor(engine::Color3B(0, 0, 0));
    _towerBar->setBackGroundColorOpacity(155);
    _towerBar->setClippingEnabled(true);
    _towerBar->setScale(Config::ratio());
    // Anchoring at the bottom middle keeps the scaled bar centred on the lower edge, whatever the
    // ratio. It is a child of the layer, so the map's half scale does not affect it.
    _towerBar->setAnchorPoint(engine::Vec2(0.5f, 0));
    _towerBar->setPosition(getContentSize().width / 2, 0);
    addChild(_towerBar);
    // These widgets are not entered in _towers, so a drag never picks them up.
    TowerEditorBar::addTowers(_towerBar);
}

void MapEditorLayer::initBarrierBar() {
    _barrierBar = engine::ui::Layout::create();
    _barrierBar->setScale(Config::ratio());
    addChild(_barrierBar);
}

void MapEditorLayer::setSelectItemForTouch(engine::Touch* touch) {
    // Bounding boxes are in the parent's space, so the touch is converted to that space before the
    // tests. Where widgets of one kind overlap, the earlier in the list wins.
    const engine::Vec2 p = itemParent()->convertTouchToNodeSpace(touch);
    for (engine::Ref* r : *_towers)
        if (static_cast<TowerInfo*>(r)->getBoundingBox().containsPoint(p)) {
            _selectedTower = static_cast<TowerInfo*>(r);
            break;
        }
    for (engine::Ref* r : *_barriers)
        if (static_cast<BarrierInfo*>(r)->getBoundingBox().containsPoint(p)) {
            _selectedBarrier = static_cast<BarrierInfo*>(r);
            break;
        }
}

engine::ui::Widget* MapEditorLayer::getSelectedItem() const {
    if (_selectedTower) return _selectedTower;
    return _selectedBarrier;
}

bool MapEditorLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    _moved = false;
    // Dropping the last selection keeps a drag that starts on empty ground from moving the
    // previous widget.
    _selectedTower = nullptr;
    _selectedBarrier = nullptr;
    setSelectItemForTouch(touch);
    return true;
}

void MapEditorLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // An offset of 6 and 8 gives 36 + 64 = 100 and does not count yet; 7 and 8 give 113 and do.
    // Once _moved is set the distance is no longer tested, so the drag goes on even back near its
    // start.
    if (!_moved && touch->getLocation().distanceSquared(touch->getStartLocation()) <= kDragStartSquared)
        return;
    _moved = true;
    engine::ui::Widget* item = getSelectedItem();
    if (!item || !item->getParent()) return;
    const engine::Node* parent = item->getParent();
    // Both points are converted to the parent's space, so the step allows for its scale: under the
    // half-size map a step of 10 in the layer becomes 20. Only the step since the last event is
    // applied, so the distance covered before the drag began is not made up.
    const engine::Vec2 now = parent->convertToNodeSpace(touch->getLocation());
    const engine::Vec2 before = parent->convertToNodeSpace(touch->getPreviousLocation());
    item->setPosition(item->getPosition() + (now - before));
}

void MapEditorLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void MapEditorLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}
