// EditorMonsterOrderLayer: building the rows, the touch codes and the "wavedata" save.
#include "editor/EditorMonsterOrderLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/Configuration.h"
#include "editor/EditorMonster.h"
#include "editor/EditorNodes.h"
#include "editor/LevelInitDataLayer.h"
#include "editor/clipSprite_p.h"
#include "editor/myclipLayerColor.h"
#include "editor/textField_p.h"
#include "editor/wyb_clipLabelTTF.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Scene.h"

namespace {
const engine::Color3B kRed(255, 0, 0);
// Both count from 0. They name the "wavedata" entry, for example "scene0level2", while the screen
// shows them plus 1.
int sceneNumber = 0;
int levelNumber = 0;
// The field that last opened the keyboard.
engine::TextFieldTTF* inputIndex = nullptr;
// Moves of less than this many pixels are taps.
constexpr float kTapPixels = 10;

// If lo were greater than hi, the result would be lo.
float clampTo(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

void moveBy(engine::Node* node, float dx, float dy) {
    node->setPosition(node->getPosition() + engine::Vec2(dx, dy));
}

// Stands behind an input field. The field takes its position from this mark, and onTouchEnded()
// tests the mark to see which field was tapped.
engine::Node* focusMark() {
    engine::Sprite* mark = jw::clipSprite_p::create("lb_focusMark.png");
    if (!mark) mark = engine::Sprite::create();
    mark->setOpacity(100);
    return mark;
}

// Every node of a row.
std::vector<engine::Node*> nodesOf(const EditorMonsterOrderLayer::Row& row) {
    // Scrolling, deleting and moving up a row go through this list. A node added to Row must be
    // added here too, or it stays on screen when its wave is deleted.
    std::vector<engine::Node*> nodes(row.monsters.begin(), row.monsters.end());
    nodes.insert(nodes.end(),
                 {row.label, row.layer, row.ratio, row.ratioMark, row.interval, row.intervalMark});
    return nodes;
}
} // namespace

void EditorMonsterOrderLayer::setNumber(int scene, int level) {
    sceneNumber = scene;
    levelNumber = level;
}

engine::Scene* EditorMonsterOrderLayer::myCreate() {
    return engine::Scene::createHolding(create());
}

EditorMonsterOrderLayer* EditorMonsterOrderLayer::create() {
    return engine::createAndInit<EditorMonsterOrderLayer>();
}

// inputIndex outlives the layer, so it is cleared if it points to one of this layer's fields.
EditorMonsterOrderLayer::~EditorMonsterOrderLayer() {
    for (const Row& row : _rows)
        if (inputIndex == row.ratio || inputIndex == row.interval) inputIndex = nullptr;
}

// Sets up the fixed parts and the palette first, then adds one row for each stored wave.
bool EditorMonsterOrderLayer::init() {
    if (!initScreen()) return false;
    addBackground("bg.jpg");
    engine::Sprite* mark = addPicture("gv_shareBtn.png", 915, 320, Scale::XY);
    mark->setRotation(90);
    addLabel("关卡出兵编辑", "Arial", 30, kRed, 480, 580, Scale::Min);
    engine::LayerColor* band =
        engine::LayerColor::create(engine::Color4B(100, 250, 100, 40), 960 * jw::xScale, 100 * jw::minScale);
    band->setPosition(at(0, 20));
    addChild(band);
    for (int i = 0; i < kMonsterTypes; ++i) {
        EditorMonster* monster = EditorMonster::myCreate(i, 1);
        monster->setPosition(at(90.0f * i + 50, 60));
        scaleNode(monster, Scale::Min);
        addChild(monster, 11);
        _palette.push_back(monster);
    }
    _back = addPicture("equip_horse.png", 800, 595, Scale::Min);
    addLabel("返回", "Arial", 25, engine::Color3B::WHITE, 800, 595, Scale::Min);
    _add = addPicture("equip_horse.png", 900, 595, Scale::Min);
    addLabel("加波数", "Arial", 25, engine::Color3B::WHITE, 900, 595, Scale::Min);
    addLabel("场景－", "Arial", 28, kRed, 120, 610, Scale::XY, 1);
    addLabel(CommonUtiles::formatString("%d", sceneNumber + 1), "Arial", 28, kRed, 210, 610, Scale::XY, 1);
    addLabel("关卡－", "Arial", 28, kRed, 120, 580, Scale::XY, 1);
    addLabel(CommonUtiles::formatString("%d", levelNumber + 1), "Arial", 28, kRed, 210, 580, Scale::XY, 1);
    readLevelWaveData();
    reportFile(_file);
    return true;
}

// The waves are an array with one list of monster types each; "timelag" and "timeRaio" run
// parallel to it, with one text per wave. If one of the three is missing, no rows are built.
void EditorMonsterOrderLayer::readLevelWaveData() {
    _file.load(sceneNumber, levelNumber);
    auto* data = dynamic_cast<engine::Dictionary*>(_file.root()->objectForKey("wavedata"));
    if (!data) return;
    auto* waves = dynamic_cast<engine::Array*>(
        data->objectForKey(CommonUtiles::formatString("scene%dlevel%d", sceneNumber, levelNumber)));
    engine::Ref* timelag = data->objectForKey("timelag");
    engine::Ref* timeRaio = data->objectForKey("timeRaio");
    if (!waves || !timelag || !timeRaio) return;
    for (ssize_t n = 0; n < waves->count(); ++n) {
        const int i = static_cast<int>(n);
        // Lists shorter than the waves read a new wave's values.
        buildRow(i, EditorDataFile::textAt(timeRaio, i, "1"), EditorDataFile::textAt(timelag, i, "10"));
        // The reference is good for this pass of the loop; the next buildRow() may move the rows
        // in memory.
        Row& row = _rows.back();
        for (const std::string& type : EditorDataFile::texts(waves->getObjectAtIndex(n))) {
            EditorMonster* monster = EditorMonster::myCreate(engine::stringToIntLenient(type), 2);
            // The first monster is at design x 140, the second at 230. appendMonster() reaches the
            // same places from the label at 50 plus 90 for each position.
            monster->setPosition(
                engine::Vec2((140 + 90.0f * row.monsters.size()) * jw::xScale, row.label->getPositionY()));
            scaleNode(monster, Scale::Min);
            addChild(monster, 100);
            row.monsters.push_back(monster);
        }
    }
}

// Adds the row for wave n, counted from 0, below the existing ones and without monsters. Each row
// lies 100 design units lower: for n = 2 the fields are at 300, the strip at 260 and the label at
// 310. The current scroll offset is added, so a wave added to a scrolled list still lines up.
void EditorMonsterOrderLayer::buildRow(int n, const std::string& ratio, const std::string& interval) {
    Row row;
    const float v = _listOffset;
    const float y = static_cast<float>(n);
    // A field and its mark at design x `x` of the row.
    const auto field = [&](float x, const std::string& text, engine::Node*& mark,
                           engine::TextFieldTTF*& input) {
        mark = focusMark();
        mark->setPosition(at(x, 500 - 100 * y) + engine::Vec2(0, v));
        scaleNode(mark, Scale::Min);
        addChild(mark);
        input = jw::textField_p::textFieldWithPlaceHolder(text, "Arial", 25);
        // The text is set as real content besides being the placeholder, because
        // writeLevelWaveData() reads it back with getString().
        input->setString(text);
        input->setTextColor(engine::Color4B(255, 0, 0, 255));
        input->setPosition(mark->getPosition());
        scaleNode(input, Scale::Min);
        addChild(input);
    };
    field(850, interval, row.intervalMark, row.interval);
    field(790, ratio, row.ratioMark, row.ratio);
    // The row's sideways scroll is kept as text and parsed again wherever it is needed; a new row
    // starts unscrolled.
    row.offset = CommonUtiles::formatString("%d", 0);
    jw::myclipLayerColor* layer = jw::myclipLayerColor::Mycreate(engine::Color4B(100, 250, 255, 40));
    layer->changeWidthAndHeight(960 * jw::xScale, 92 * jw::yScale);
    layer->setPosition(at(0, 460 - 100 * y) + engine::Vec2(0, v));
    addChild(layer, 10);
    row.layer = layer;
    row.label = jw::wyb_clipLabelTTF::create(CommonUtiles::formatString("第 %d 波:", n + 1), "Arial", 25);
    row.label->setTextColor(engine::Color4B(0, 0, 255, 255));
    row.label->setPosition(at(50, 510 - 100 * y) + engine::Vec2(0, v));
    scaleNode(row.label, Scale::Min);
    addChild(row.label, 10);
    _rows.push_back(row);
}

void EditorMonsterOrderLayer::addWave() {
    buildRow(static_cast<int>(_rows.size()), "1", "10");
}

// Removes the row's nodes and closes the gap. An index outside the list is ignored.
void EditorMonsterOrderLayer::deleteWave(int index) {
    if (index < 0 || index >= static_cast<int>(_rows.size())) return;
    for (engine::Node* node : nodesOf(_rows[index])) {
        // A field that still holds the keyboard lets go of it before it is removed.
        if (auto* field = dynamic_cast<engine::TextFieldTTF*>(node); field && field->isAttached())
            field->detachWithIME();
        node->removeFromParent();
    }
    // The row is compared before erase() drops it, so that inputIndex does not keep pointing to a
    // removed field.
    if (inputIndex == _rows[index].ratio || inputIndex == _rows[index].interval) inputIndex = nullptr;
    _rows.erase(_rows.begin() + index);
    // The rows below slide up by one row height and are renumbered: after wave 2 is deleted, the
    // old wave 3 reads "第 2 波:".
    for (std::size_t i = index; i < _rows.size(); ++i) {
        for (engine::Node* node : nodesOf(_rows[i]))
            node->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, 100 * jw::yScale)));
        _rows[i].label->setString(CommonUtiles::formatString("第 %d 波:", static_cast<int>(i) + 1));
    }
}

// Collects the rows from top to bottom, so entry i of the three lists describes the same wave. A
// wave without monsters is written as an empty list, which keeps them in step.
bool EditorMonsterOrderLayer::writeLevelWaveData() {
    engine::Dictionary* root = _file.root();
    // An existing "wavedata" is reused, so entries stored under other keys stay as they are.
    auto* data = dynamic_cast<engine::Dictionary*>(root->objectForKey("wavedata"));
    if (!data) data = engine::Dictionary::create();
    engine::Array* waves = engine::Array::create();
    std::vector<std::string> timelag, timeRaio;
    for (const Row& row : _rows) {
        std::vector<std::string> types;
        for (const EditorMonster* monster : row.monsters)
            types.push_back(CommonUtiles::formatString("%d", monster->getType()));
        waves->addObject(EditorDataFile::textList(types));
        timelag.push_back(row.interval->getString());
        timeRaio.push_back(row.ratio->getString());
    }
    data->setObject(waves, CommonUtiles::formatString("scene%dlevel%d", sceneNumber, levelNumber));
    data->setObject(EditorDataFile::textList(timelag), "timelag");
    data->setObject(EditorDataFile::textList(timeRaio), "timeRaio");
    root->setObject(data, "wavedata");
    return _file.save();
}

// Returns the first wave whose label box contains p, or -1. It serves both a touch on a label and
// a monster dropped on one.
int EditorMonsterOrderLayer::labelAt(const engine::Vec2& p) const {
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const engine::Vec2 at = _rows[i].label->getPosition();
        if (jw::Configuration::isPoint_Hit_Rect(p, at.x, at.y, 80, 50)) return static_cast<int>(i);
    }
    return -1;
}

// The index must be valid; the callers check it. The monster is created at `from` and slides to
// the end of the row.
void EditorMonsterOrderLayer::appendMonster(int index, int type, const engine::Vec2& from) {
    Row& row = _rows[index];
    EditorMonster* monster = EditorMonster::myCreate(type, 2);
    monster->setPosition(from);
    scaleNode(monster, Scale::Min);
    addChild(monster, 20);
    const engine::Vec2 label = row.label->getPosition();
    // The row's scroll is included. With xs = 1, a label at x 50, two monsters and an offset of
    // -90, the new one goes to 50 + 3 * 90 - 90 = 230.
    const float x = label.x + (row.monsters.size() + 1) * 90 * jw::xScale +
                    static_cast<float>(engine::stringToDoubleLenient(row.offset));
    monster->runAction(engine::MoveTo::create(0.1f, engine::Vec2(x, label.y)));
    row.monsters.push_back(monster);
}

// The screen is divided into areas tested from left to right: wave labels, rows of monsters, then
// the strip at the right that scrolls the list; after these come the palette and the two buttons.
// A touch on the input fields usually matches none of them, gets no code and is handled in
// onTouchEnded().
bool EditorMonsterOrderLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const float xs = jw::xScale, ys = jw::yScale;
    _touchStart = p;
    if (EditorNodes::inRect(p, 0, 140 * ys, 100 * xs, 420 * ys)) {
        const int label = labelAt(p);
        if (label >= 0) {
            _selectedRow = label;
            // A touch on a wave's label is enough to delete the wave; update() does it after the
            // touch is released.
            _codes.press(kDeleteWave);
            return true;
        }
    }
    if (EditorNodes::inRect(p, 100 * xs, 140 * ys, 630 * xs, 415 * ys)) {
        // The old selection is cleared first, so a touch beside the monsters cannot remove one
        // chosen earlier.
        _selectedMonster = _selectedRow = -1;
        _startX = _lastX = p.x;
        _travelled = 0;
        for (std::size_t i = 0; i < _rows.size(); ++i) {
            const engine::Node* layer = _rows[i].layer;
            const engine::Size size = layer->getContentSize();
            if (!EditorNodes::inRect(p, layer->getPositionX(), layer->getPositionY(), size.width,
                                     size.height))
                continue;
            _selectedRow = static_cast<int>(i);
            _codes.press(kRowTouch);
            const std::vector<EditorMonster*>& monsters = _rows[i].monsters;
            // _selectedMonster remembers the monster under the finger; whether it is removed is
            // decided by the length of the move.
            for (std::size_t k = 0; k < monsters.size(); ++k)
                if (jw::Configuration::isPoint_Hit_Rect(p, monsters[k]->getPositionX(),
                                                        monsters[k]->getPositionY(), 92, 92)) {
                    _selectedMonster = static_cast<int>(k);
                    break;
                }
            // Scrolling continues from where this row was left; the new value goes back into the
            // row in update().
            _rowOffset = static_cast<float>(engine::stringToDoubleLenient(_rows[i].offset));
            return true;
        }
    }
    if (!_rows.empty() && EditorNodes::inRect(p, 880 * xs, 140 * ys, 100 * xs, 420 * ys)) {
        _codes.press(kListDrag);
        _lastY = p.y;
        return true;
    }
    const engine::Vec2 palette = at(480, 70);
    if (jw::Configuration::isPoint_Hit_Rect(p, palette.x, palette.y, 1200, 100)) {
        _codes.press(kPalette);
        _lastX = p.x;
        // A touch between two monsters leaves -1, which allows scrolling but neither a tap nor a
        // drag.
        _paletteIndex = -1;
        for (std::size_t i = 0; i < _palette.size(); ++i)
            if (jw::Configuration::isPoint_Hit_Rect(p, _palette[i]->getPositionX(),
                                                    _palette[i]->getPositionY(), 90, 90)) {
                _paletteIndex = static_cast<int>(i);
                break;
            }
        return true;
    }
    if (jw::Configuration::isPoint_Hit_Rect(p, _add)) {
        _codes.press(kAddWave);
        _add->setOpacity(150);
    } else if (jw::Configuration::isPoint_Hit_Rect(p, _back)) {
        _codes.press(kBack);
        _back->setOpacity(150);
    }
    return true;
}

void EditorMonsterOrderLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    switch (_codes.pressed()) {
    case kRowTouch: {
        if (_selectedRow < 0) break;
        // The clamped difference is what the monsters are moved by, so they stop exactly at the
        // limit and stay in step with _rowOffset.
        const float next = clampTo(_rowOffset + p.x - _lastX, -2700 * jw::xScale, 0);
        const float delta = next - _rowOffset;
        for (EditorMonster* monster : _rows[_selectedRow].monsters)
            moveBy(monster, delta, 0);
        _rowOffset = next;
        _lastX = p.x;
        break;
    }
    case kListDrag: {
        const int waves = static_cast<int>(_rows.size());
        // With fewer than five waves the list does not scroll. With five it may move by 90 * 2 =
        // 180 design units, with seven by 360.
        const float most = waves >= 5 ? 90.0f * (waves - 3) * jw::yScale : 0.0f;
        const float next = clampTo(_listOffset + p.y - _lastY, 0, most);
        const float delta = next - _listOffset;
        for (const Row& row : _rows)
            for (engine::Node* node : nodesOf(row))
                moveBy(node, 0, delta);
        _listOffset = next;
        _lastY = p.y;
        break;
    }
    case kPalette: {
        // A touch on the palette can mean three things. More than 10 pixels sideways makes it a
        // scroll for good, because the index is lost; more than 10 up or down lifts the monster
        // off; less than that remains a tap.
        if (std::fabs(p.x - _touchStart.x) > kTapPixels)
            _paletteIndex = -1; // the touch scrolls the palette
        else if (std::fabs(p.y - _touchStart.y) > kTapPixels && _paletteIndex >= 0)
            _codes.press(kPaletteDrag);
        const engine::Vec2 palette = at(480, 70);
        if (jw::Configuration::isPoint_Hit_Rect(p, palette.x, palette.y, 960, 100)) {
            // The palette scrolls while the finger is inside its band, at most 630 design units to
            // the left.
            const float next = clampTo(_paletteOffset + p.x - _lastX, -630 * jw::xScale, 0);
            const float delta = next - _paletteOffset;
            for (EditorMonster* monster : _palette)
                moveBy(monster, delta, 0);
            _paletteOffset = next;
            _lastX = p.x;
        }
        // When the drag has just begun, the next case runs at once, so the lifted monster appears
        // with this same move.
        if (_codes.pressed() != kPaletteDrag) break;
        [[fallthrough]];
    }
    case kPaletteDrag:
        // The copy is created on the first move of the drag; later moves just reposition it.
        // _paletteIndex is at least 0 here, since that was checked when the drag started.
        if (!_dragged) {
            _dragged = EditorMonster::myCreate(_paletteIndex, 1);
            scaleNode(_dragged, Scale::Min);
            addChild(_dragged, 200);
        }
        _dragged->setPosition(p);
        break;
    default:
        break;
    }
}

void EditorMonsterOrderLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const int code = _codes.pressed();
    // A touch without a code may be a tap on an input field. The pending code is checked too, so
    // no keyboard opens while update() still has work waiting.
    if (code == EditorCodes::kNone && _codes.pending() == EditorCodes::kNone &&
        EditorNodes::inRect(p, 100 * jw::xScale, 140 * jw::yScale, 1000 * jw::xScale, 415 * jw::yScale)) {
        for (bool intervals : {true, false})
            for (const Row& row : _rows) {
                const engine::Node* mark = intervals ? row.intervalMark : row.ratioMark;
                if (!jw::Configuration::isPoint_Hit_Rect(p, mark->getPositionX(), mark->getPositionY(), 70,
                                                         70))
                    continue;
                inputIndex = intervals ? row.interval : row.ratio;
                inputIndex->attachWithIME();
                // Returning early is fine because no code was pressed, so there is none to
                // release.
                return;
            }
    }
    // The distance is taken between start and end of the touch, so a finger that comes back to its
    // start counts as a tap.
    if (code == kRowTouch) _travelled = std::fabs(_startX - p.x);
    // A tap on a palette monster appends it to the last wave, sliding in from the finger.
    if (code == kPalette && _paletteIndex >= 0 && !_rows.empty())
        appendMonster(static_cast<int>(_rows.size()) - 1, _paletteIndex, p);
    _codes.release(true);
}

// Takes the pending code and carries it out, so rows and monsters are deleted here and not inside
// a touch handler.
void EditorMonsterOrderLayer::update(float) {
    switch (_codes.take()) {
    case kAddWave:
        addWave();
        _add->setOpacity(255);
        break;
    case kBack:
        // Leaving also saves: the waves are written first, then the base values screen is opened
        // for the same scene and level.
        writeLevelWaveData();
        _back->setOpacity(255);
        LevelInitDataLayer::setNumber(sceneNumber, levelNumber);
        crossFadeTo(LevelInitDataLayer::scene());
        break;
    case kPaletteDrag: {
        if (!_dragged) break;
        // A dragged monster is accepted when it is dropped on a wave's label; the copy is removed
        // in either case, and the row gets a new monster of the same type.
        const int label = labelAt(_dragged->getPosition());
        if (label >= 0) appendMonster(label, _dragged->getType(), _rows[label].label->getPosition());
        _dragged->removeFromParent();
        _dragged = nullptr;
        _paletteIndex = -1;
        break;
    }
    case kDeleteWave:
        deleteWave(_selectedRow);
        break;
    case kRowTouch: {
        if (_selectedRow < 0 || _selectedRow >= static_cast<int>(_rows.size())) break;
        Row& row = _rows[_selectedRow];
        // The offset is stored even if the touch was a tap, so appendMonster() and the next touch
        // start from the current scroll.
        row.offset = CommonUtiles::formatString("%f", _rowOffset);
        // Just a tap, less than 10 pixels, on a monster goes on to remove it; a longer move was a
        // scroll.
        if (_travelled >= kTapPixels || _selectedMonster < 0 ||
            _selectedMonster >= static_cast<int>(row.monsters.size()))
            break;
        row.monsters[_selectedMonster]->removeFromParent();
        row.monsters.erase(row.monsters.begin() + _selectedMonster);
        // After the erase, index _selectedMonster is the next monster. If the second of four is
        // removed, the old third and fourth each move 90 to the left.
        for (std::size_t k = _selectedMonster; k < row.monsters.size(); ++k)
            row.monsters[k]->runAction(engine::MoveBy::create(0.1f, engine::Vec2(-90 * jw::xScale, 0)));
        break;
    }
    default:
        break;
    }
}
