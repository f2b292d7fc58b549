// EditorMapLayer: the map with its routes and places, the two palettes and the bin, the touch
// codes and the "DataPreset" save.
#include "editor/EditorMapLayer.h"

#include <algorithm>

#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "editor/Configuration.h"
#include "editor/EditorBarrier.h"
#include "editor/EditorNodes.h"
#include "editor/EditorTower.h"
#include "editor/LevelInitDataLayer.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"
#include "scene/Scene.h"

// Lets the user edit one level's preset towers and barriers on its half-size map and store them
// again. init() builds the map, then the hidden palettes and bin, and then reads the saved pieces,
// which need the map's places to be known. A touch is turned into a code in _codes: the touch
// handlers press and release it, and update() takes the pending code and does the work that
// follows, such as adding a tower, saving or sliding a palette. Placed pieces live in
// _placedTowers and _placedBarriers, and _currentTower and _touchedBarrier are indices into them,
// so they are checked against the size before use.
const engine::Vec2 anPoint[8] = {{0.494f, 0.34f},  {0.5f, 0.371f},   {0.493f, 0.377f}, {0.475f, 0.362f},
                                 {0.488f, 0.325f}, {0.488f, 0.333f}, {0.503f, 0.263f}, {0.494f, 0.34f}};

namespace {
const char* const kTag = "editor";
const engine::Color3B kRed(255, 0, 0);
// Route label colours by route index; later routes repeat them.
const engine::Color3B kRouteColours[6] = {{255, 0, 0}, {255, 127, 0}, {255, 255, 0},
                                          {0, 255, 0}, {0, 0, 255},   {255, 0, 255}};
// Palettes and the bin slide this far (times yScale) in 0.1 s.
constexpr float kSlide = 200;
// A vertical move must be longer than this to count as a swipe; a move of exactly 50 does nothing.
constexpr float kSwipe = 50;
// Both numbers count from 0 and are kept outside the layer, because create() takes no arguments;
// the titles on screen show them plus 1.
int mySceneMapNumber = 0;
int myLevelMapNumber = 0;

// A missing key gives 0, and the text is read as a whole number.
float number(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.0f : static_cast<float>(engine::stringToIntLenient(it->second.asString()));
}
} // namespace

void EditorMapLayer::setNumber(int scene, int level) {
    mySceneMapNumber = scene;
    myLevelMapNumber = level;
}

engine::Scene* EditorMapLayer::myEditorMapLayerCreate() {
    return engine::Scene::createHolding(create());
}

EditorMapLayer* EditorMapLayer::create() {
    return engine::createAndInit<EditorMapLayer>();
}

// The order matters: the places are read from the map before readFile() looks preset towers up by
// place name. Without a map the editor still opens, but with no places, so the preset towers all
// go to _unplaced and are written back by saveFile().
bool EditorMapLayer::init() {
    if (!initScreen()) return false;
    const float xs = jw::xScale, ys = jw::yScale, ms = jw::minScale;
    _unplaced = engine::Array::create();
    // Levels are numbered through across scenes; scene 0, level 3 gives "map3.tmx".
    const std::string mapName = CommonUtiles::formatString(
        "map%d.tmx", mySceneMapNumber * EditorDataFile::kLevelsPerScene + myLevelMapNumber);
    std::string cause;
    _tiledMap = engine::TMXTiledMap::create(mapName, &cause);
    if (_tiledMap) {
        _tiledMap->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _tiledMap->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // The map is drawn at half size, which is why readFile() and saveFile() convert between
        // map and layer coordinates with a factor of 0.5 times the screen scale.
        _tiledMap->setScale(xs * 0.5f, ys * 0.5f);
        addChild(_tiledMap);
        // Routes are the groups "way0", "way1" and so on. The first missing number ends the
        // search, so a gap in the numbering hides the routes after it.
        for (int k = 0;; ++k) {
            engine::TMXObjectGroup* group = _tiledMap->getObjectGroup(CommonUtiles::formatString("way%d", k));
            if (!group) break;
            std::vector<engine::Vec2> points;
            // The points of route 2 are the objects "way2_0", "way2_1" and so on, up to the first
            // one that is absent.
            for (int j = 0;; ++j) {
                const engine::ValueMap object =
                    group->getObject(CommonUtiles::formatString("way%d_%d", k, j));
                if (object.empty()) break;
                points.emplace_back(number(object, "x"), number(object, "y"));
            }
            // front() and back() below need at least one point. A route without points gets no
            // labels but still uses up its number and colour.
            if (points.empty()) continue;
            // Route 7 takes colour 7 % 6 = 1, the same as route 1.
            const engine::Color3B& colour = kRouteColours[k % 6];
            // The first point of a route is labelled as the entrance and the last as the base; a
            // route with one point gets both labels there.
            for (bool entrance : {true, false}) {
                engine::Label* label = EditorNodes::label(
                    CommonUtiles::formatString(entrance ? "入口 %d" : "基地 %d", k), "Helvetica", 30, colour);
                // The label is a child of the map, so it takes raw map coordinates and is scaled
                // together with the map.
                label->setPosition(entrance ? points.front() : points.back());
                _tiledMap->addChild(label, 10);
                _routeLabels.push_back(label);
            }
        }
        readTownMapAlready();
        // The number shown is the index in _places, the same number that saveFile() writes after
        // "tower".
        for (std::size_t i = 0; i < _places.size(); ++i) {
            const Place& place = _places[i];
            engine::Label* label = EditorNodes::label(CommonUtiles::formatString("%d", static_cast<int>(i)),
                                                      "Helvetica", 26, kRed);
            label->setPosition(place.x + place.width / 2, place.y + place.height / 2);
            _tiledMap->addChild(label, 10);
        }
    } else {
        engine::log(engine::LogLevel::Warning, kTag,
                    "地图读取失败, 不显示地图: " + mapName + " (" + cause + ")");
    }

    // Each palette gets its own band, placed below the screen at design y -190. A slide of 200
    // brings it to 10, the lower edge that the barrier strip tests in the touch handlers use.
    const auto band = [this, xs, ms] {
        engine::LayerColor* layer =
            engine::LayerColor::create(engine::Color4B(0, 0, 100, 100), 960 * xs, 150 * ms);
        layer->setPosition(at(0, -190));
        addChild(layer, 100);
        return layer;
    };
    _towerBand = band();
    _barrierBand = band();
    // The barriers stand 150 apart, so the last one, k = 40, is at design x 6150. That is far off
    // the screen and is reached by scrolling the strip in onTouchMoved().
    for (int k = 0; k < kBarrierTypes; ++k) {
        EditorBarrier* barrier = EditorBarrier::create(k);
        barrier->setAnchorPoint(engine::Vec2(0.5f, 0));
        barrier->setPosition(at(150.0f * k + 150, -190));
        barrier->setScale(ms * 0.5f);
        addChild(barrier, 100);
        _barrierPalette.push_back(barrier);
    }
    // The eight towers fit without scrolling: the last is at design x 90 * 7 + 150 = 780, between
    // the level field at 50 and the save button at 900.
    for (int k = 0; k < kTowerTypes; ++k) {
        EditorTower* tower = EditorTower::create(k, 0);
        tower->setAnchorPoint(engine::Vec2(0.5f, 0));
        tower->setPosition(at(90.0f * k + 150, -120));
        scaleNode(tower, Scale::Min);
        addChild(tower, 100);
        _towerPalette.push_back(tower);
    }
    _saveImage = addPicture("equip_horse.png", 900, -120, Scale::Min, 100);
    _saveLabel = addLabel("保存数据", "Arial", 28, engine::Color3B::WHITE, 900, -120, Scale::Min, 100);
    _levelImage = addPicture("equip_horse.png", 50, -120, Scale::Min, 100);
    _levelField = engine::TextFieldTTF::textFieldWithPlaceHolder("等级输入", "Arial", 30);
    _levelField->setPosition(at(50, -120));
    scaleNode(_levelField, Scale::Min);
    addChild(_levelField, 100);
    // The bin waits above the screen at design y 790 and comes down to 590 when a palette is
    // opened.
    _binImage = addPicture("equip_horse.png", 480, 790, Scale::Min, 100);
    _binImage->setOpacity(150);
    _binLabel = addLabel("回收站", "Arial", 28, engine::Color3B::WHITE, 480, 790, Scale::Min, 100);
    _binLabel->setOpacity(150);
    addLabel(CommonUtiles::formatString("场景 :  %d", mySceneMapNumber + 1), "Arial", 30, kRed, 50, 620,
             Scale::None, 100);
    addLabel(CommonUtiles::formatString("关卡 :  %d", myLevelMapNumber + 1), "Arial", 30, kRed, 50, 570,
             Scale::None, 100);
    // This comes after readTownMapAlready(), since preset towers are positioned from _places.
    readFile();
    reportFile(_file);
    return true;
}

// The order of _places is part of the save format: saveFile() writes a place as "tower" plus its
// index here, and readFile() compares that text with the names stored here. Each object must have
// a "name", while a missing number becomes 0.
void EditorMapLayer::readTownMapAlready() {
    _places.clear();
    for (const engine::ValueMap& object : EditorNodes::towerPlaces(_tiledMap))
        _places.push_back({object.at("name").asString(), number(object, "x"), number(object, "y"),
                           number(object, "width"), number(object, "height")});
}

// With duplicate names the first place wins. The pointer leads into _places and must not be kept
// across a refill of that vector.
const EditorMapLayer::Place* EditorMapLayer::placeNamed(const std::string& name) const {
    for (const Place& place : _places)
        if (place.name == name) return &place;
    return nullptr;
}

// Rebuilds the placed pieces from "DataPreset". A tower entry holds type, level and place name; a
// barrier entry holds type, x and y in map coordinates. If "DataPreset" is absent the map starts
// without pieces, and saveFile() creates the dictionary.
void EditorMapLayer::readFile() {
    _file.load(mySceneMapNumber, myLevelMapNumber);
    auto* preset = dynamic_cast<engine::Dictionary*>(_file.root()->objectForKey("DataPreset"));
    if (!preset) return;
    const float xs = jw::xScale, ys = jw::yScale, ms = jw::minScale;
    if (auto* towers = dynamic_cast<engine::Array*>(preset->objectForKey("DataPresetTown"))) {
        for (engine::Ref* entry : *towers) {
            const std::string placeName = EditorDataFile::textAt(entry, 2, "");
            const Place* place = placeNamed(placeName);
            if (!place) {
                // Not shown, but written back as it was read.
                engine::log(engine::LogLevel::Warning, kTag, "预置塔的位置不在地图上: \"" + placeName + "\"");
                _unplaced->addObject(entry);
                continue;
            }
            EditorTower* tower =
                EditorTower::create(engine::stringToIntLenient(EditorDataFile::textAt(entry, 0, "")),
                                    engine::stringToIntLenient(EditorDataFile::textAt(entry, 1, "")));
            // This is the middle of the place on the half-size map. With scales of 1, a place at x
            // 200 with width 80 gives 100 + 20 = 120.
            tower->setPosition(place->x * 0.5f * xs + place->width * 0.5f * ms * 0.5f,
                               place->y * 0.5f * ys + place->height * 0.5f * ms * 0.5f);
            tower->setScale(ms * 0.5f);
            addChild(tower, 76);
            _placedTowers.push_back(tower);
        }
    }
    if (auto* barriers = dynamic_cast<engine::Array*>(preset->objectForKey("DataPresetBarrier"))) {
        for (engine::Ref* entry : *barriers) {
            EditorBarrier* barrier =
                EditorBarrier::create(engine::stringToIntLenient(EditorDataFile::textAt(entry, 0, "")));
            // Map coordinates become layer coordinates here; saveFile() does the reverse. With xs
            // = 1 a stored x of 600 is shown at 300.
            barrier->setPosition(
                static_cast<float>(engine::stringToDoubleLenient(EditorDataFile::textAt(entry, 1, ""))) * xs *
                    0.5f,
                static_cast<float>(engine::stringToDoubleLenient(EditorDataFile::textAt(entry, 2, ""))) * ys *
                    0.5f);
            barrier->setScale(ms * 0.5f);
            addChild(barrier, 77);
            _placedBarriers.push_back(barrier);
        }
    }
}

// Writes the pieces as they stand now into "DataPreset" and returns the result of saving the file.
// A tower is stored by the place it stands on, not by its position, so one that stands on no place
// is left out. A barrier is stored by position and is always written.
bool EditorMapLayer::saveFile() {
    engine::Array* towers = engine::Array::create();
    const float xs = jw::xScale, ys = jw::yScale, ms = jw::minScale;
    for (const EditorTower* tower : _placedTowers) {
        for (std::size_t k = 0; k < _places.size(); ++k) {
            const Place& place = _places[k];
            const engine::Vec2 centre(place.x * 0.5f * xs + place.width * 0.25f,
                                      place.y * 0.5f * ys + place.height * 0.25f);
            // The tower must be within the place's half-size box. With scales of 1, a place at x
            // 200 with width 80 has its centre at 120 and a box 40 wide, so x may range from 100
            // to 140.
            if (!EditorNodes::inCentred(tower->getPosition(), centre, place.width * 0.5f * ms,
                                        place.height * 0.5f * ms))
                continue;
            towers->addObject(
                EditorDataFile::textList({CommonUtiles::formatString("%d", tower->getId()),
                                          CommonUtiles::formatString("%d", tower->getLevel()),
                                          CommonUtiles::formatString("tower%d", static_cast<int>(k))}));
            // The first matching place wins, so a tower on overlapping places is written once. Two
            // towers on one place are both written.
            break;
        }
    }
    // Entries that readFile() could not place are added after the placed ones, so saving does not
    // lose them.
    for (engine::Ref* entry : *_unplaced)
        towers->addObject(entry);
    engine::Array* barriers = engine::Array::create();
    // Dividing by the scale and doubling undoes the conversion in readFile(): a barrier at x 300
    // with xs = 1 is stored as 600.
    for (const EditorBarrier* barrier : _placedBarriers)
        barriers->addObject(
            EditorDataFile::textList({CommonUtiles::formatString("%d", barrier->getId()),
                                      CommonUtiles::formatString("%f", barrier->getPositionX() / xs * 2),
                                      CommonUtiles::formatString("%f", barrier->getPositionY() / ys * 2)}));
    // An existing dictionary is reused, so other keys in "DataPreset" survive; just the two lists
    // are replaced.
    auto* preset = dynamic_cast<engine::Dictionary*>(_file.root()->objectForKey("DataPreset"));
    if (!preset) preset = engine::Dictionary::create();
    preset->setObject(towers, "DataPresetTown");
    preset->setObject(barriers, "DataPresetBarrier");
    _file.root()->setObject(preset, "DataPreset");
    return _file.save();
}

// The level field and the save button slide with the tower palette, so a node added to that
// palette must be listed here or it stays behind. The bin is moved separately, because it travels
// the other way.
std::vector<engine::Node*> EditorMapLayer::towerParts() const {
    std::vector<engine::Node*> parts(_towerPalette.begin(), _towerPalette.end());
    parts.insert(parts.end(), {_towerBand, _levelImage, _levelField, _saveImage, _saveLabel});
    return parts;
}

std::vector<engine::Node*> EditorMapLayer::barrierParts() const {
    std::vector<engine::Node*> parts(_barrierPalette.begin(), _barrierPalette.end());
    parts.push_back(_barrierBand);
    return parts;
}

// The move is relative to where each node is when it starts, so each slide up has to be matched by
// one slide down of the same length. _shown keeps track of which of the two is due.
void EditorMapLayer::moveParts(const std::vector<engine::Node*>& parts, float dy) {
    for (engine::Node* node : parts)
        node->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, dy * jw::yScale)));
}

// From the hidden state this opens the palette in _next; with a palette open it swaps the two. The
// bin moves in the first case alone, because during a swap it is already down.
void EditorMapLayer::handleUp() {
    if (_shown == kNoPalette) {
        moveParts(_next == kTowerPalette ? towerParts() : barrierParts(), kSlide);
        _shown = _next;
        moveParts({_binImage, _binLabel}, -kSlide);
    } else if (_shown == kTowerPalette) {
        moveParts(towerParts(), -kSlide);
        moveParts(barrierParts(), kSlide);
        _shown = kBarrierPaletteShown;
    } else {
        moveParts(barrierParts(), -kSlide);
        moveParts(towerParts(), kSlide);
        _shown = kTowerPalette;
    }
    // The lock stays pending until update() sees that _timer has reached kLockSeconds.
    _codes.setPending(kPaletteLock);
}

// Hides the open palette and sends the bin back up. It is called for a downward swipe and also as
// soon as a tower is picked up, to clear the map for the drop.
void EditorMapLayer::handleDown() {
    if (_shown == kNoPalette) {
        // Nothing is open, so nothing slides and no lock is needed.
        _codes.setPending(EditorCodes::kNone);
        return;
    }
    moveParts(_shown == kTowerPalette ? towerParts() : barrierParts(), -kSlide);
    moveParts({_binImage, _binLabel}, kSlide);
    // The next upward swipe opens the palette that was hidden last; at the start that is the tower
    // palette.
    _next = _shown;
    _shown = kNoPalette;
    _codes.setPending(kPaletteLock);
}

int EditorMapLayer::isHitTowr(const engine::Vec2& p) const {
    for (const EditorTower* tower : _towerPalette)
        if (jw::Configuration::isPoint_Hit_Rect(p, tower->getPositionX(), tower->getPositionY(), 100, 100))
            return tower->getId();
    return -1;
}

// Looks for what lies under the finger, in order: the open palette, the save button, placed
// barriers, placed towers. The first hit sets the code for the rest of the touch. With no hit it
// still returns true, because swipes and a tap on the level field are recognised in
// onTouchEnded().
bool EditorMapLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const float xs = jw::xScale, ys = jw::yScale, ms = jw::minScale;
    if (_shown == kTowerPalette) {
        const int type = isHitTowr(p);
        if (type >= 0) {
            // The tower type itself, 0 to 7, is the code; the other codes start at 777, so the two
            // ranges do not meet.
            _codes.press(type);
            _newTower = EditorTower::create(type, 0);
            _newTower->setAnchorPoint(anPoint[type]);
            _newTower->setScale(ms * 0.5f);
            _newTower->setPosition(p);
            addChild(_newTower, 76);
            // The new tower is not in the list yet. update() appends it after the touch, and it
            // then gets exactly this index: with 3 towers placed, _currentTower is 3 and fails the
            // range checks until the fourth is added.
            _currentTower = static_cast<int>(_placedTowers.size());
            handleDown();
            return true;
        }
        if (jw::Configuration::isPoint_Hit_Rect(p, _saveImage)) {
            _codes.press(kSave);
            _saveImage->setOpacity(100);
            return true;
        }
    }
    // The whole strip reacts, not just the barriers, so that it can also be scrolled from the gaps
    // between them; _paletteIndex stays -1 there and no barrier can be pulled out.
    if (_shown == kBarrierPaletteShown && EditorNodes::inRect(p, 0, 10 * ys, 960 * xs, 150 * xs)) {
        _paletteIndex = -1;
        // The palette barriers are anchored at their lower edge, so the tested point is raised by
        // 75, half of the 150 high box.
        for (const EditorBarrier* barrier : _barrierPalette)
            if (jw::Configuration::isPoint_Hit_Rect(p, barrier->getPositionX(),
                                                    barrier->getPositionY() + 75 * ms, 150, 150)) {
                _paletteIndex = barrier->getId();
                break;
            }
        _codes.press(kBarrierPalette);
        _lastX = p.x;
        _delta = 0;
        return true;
    }
    // Barriers are tested before towers because they are drawn above them (77 against 76). Going
    // backwards finds the piece added last, which lies on top where two overlap.
    for (int i = static_cast<int>(_placedBarriers.size()) - 1; i >= 0; --i) {
        EditorBarrier* barrier = _placedBarriers[i];
        if (!jw::Configuration::isPoint_Hit_Rect(p, barrier->getPositionX(),
                                                 barrier->getPositionY() + 50 * ms, 100, 100))
            continue;
        barrier->setPosition(p);
        _codes.press(kPlacedBarrier);
        _touchedBarrier = i;
        return true;
    }
    for (int i = static_cast<int>(_placedTowers.size()) - 1; i >= 0; --i) {
        const EditorTower* tower = _placedTowers[i];
        if (!jw::Configuration::isPoint_Hit_Rect(p, tower->getPositionX(), tower->getPositionY(), 90, 90))
            continue;
        // Touching a tower also selects it: it remains current after the touch, and the next level
        // typed goes to it.
        _currentTower = i;
        _codes.press(kPlacedTower);
        return true;
    }
    // This is reached when nothing was hit, the one case in which onTouchEnded() measures a swipe.
    _swipeStartY = p.y;
    return true;
}

void EditorMapLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const int code = _codes.pressed();
    if (code >= 0 && code < kTowerTypes) {
        if (_newTower) _newTower->setPosition(p);
    } else if (code == kSave) {
        _saveImage->setOpacity(100);
    } else if (code == kPlacedTower) {
        if (_currentTower >= 0 && _currentTower < static_cast<int>(_placedTowers.size()))
            _placedTowers[_currentTower]->setPosition(p);
    } else if (code == kBarrierPalette && _shown == kBarrierPaletteShown) {
        if (EditorNodes::inRect(p, 0, 10 * jw::yScale, 960 * jw::xScale, 150 * jw::xScale)) {
            // The offset stays between -5250 and 0 in design units, so the last barrier can come
            // as far as 6150 - 5250 = 900. With xs = 1, an offset of -5200 and a move of -100
            // stops at -5250, and the barriers move by just -50.
            const float next = std::max(-5250 * jw::xScale, std::min(0.0f, _barrierOffset + p.x - _lastX));
            _delta = next - _barrierOffset;
            for (EditorBarrier* barrier : _barrierPalette)
                barrier->setPosition(barrier->getPosition() + engine::Vec2(_delta, 0));
            _barrierOffset = next;
            _lastX = p.x;
        } else if (_paletteIndex >= 0) {
            // Dragging out of the strip pulls out a copy of the barrier where the touch began.
            // Changing the code sends later moves to the kNewBarrier branch, so one touch creates
            // one barrier. Unlike a new tower, it joins the placed list at once.
            _codes.press(kNewBarrier);
            _newBarrier = EditorBarrier::create(_paletteIndex);
            _newBarrier->setPosition(p);
            _newBarrier->setScale(jw::minScale * 0.5f);
            addChild(_newBarrier, 77);
            _placedBarriers.push_back(_newBarrier);
        }
    } else if (code == kNewBarrier) {
        if (_newBarrier) _newBarrier->setPosition(p);
    } else if (code == kPlacedBarrier) {
        if (_touchedBarrier >= 0 && _touchedBarrier < static_cast<int>(_placedBarriers.size()))
            _placedBarriers[_touchedBarrier]->setPosition(p);
    }
}

// Settles the final code of the touch and releases it for update(). A touch without a code becomes
// a tap on the level field or a swipe; a dragged piece is tested against the bin.
void EditorMapLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const int code = _codes.pressed();
    if (code == EditorCodes::kNone) {
        if (jw::Configuration::isPoint_Hit_Rect(p, _levelImage)) {
            _codes.press(kLevelInput);
            _levelField->attachWithIME();
        } else if (p.y - _swipeStartY < -kSwipe) {
            _codes.press(kSwipeDown);
        } else if (p.y - _swipeStartY > kSwipe) {
            _codes.press(kSwipeUp);
        }
    } else if (code == kPlacedTower) {
        if (jw::Configuration::isPoint_Hit_Rect(p, _binImage)) {
            // The tower is removed later, in update(), which also clears _currentTower.
            _codes.press(kBinTower);
            _binImage->runAction(engine::Blink::create(1.0f, 3));
            _binLabel->runAction(engine::Blink::create(1.0f, 3));
        } else {
            // A plain drop needs no further work. _currentTower is kept so that the level field
            // still applies to this tower.
            _codes.press(EditorCodes::kNone);
        }
    } else if (code == kPlacedBarrier) {
        if (_touchedBarrier >= 0 && _touchedBarrier < static_cast<int>(_placedBarriers.size())) {
            EditorBarrier* barrier = _placedBarriers[_touchedBarrier];
            barrier->setPosition(p);
            if (jw::Configuration::isPoint_Hit_Rect(p, _binImage)) {
                // A barrier is removed right here. Its code is cleared afterwards, so update() has
                // nothing left to do for it, and _touchedBarrier is reset because the indices have
                // shifted.
                barrier->removeFromParent();
                _placedBarriers.erase(_placedBarriers.begin() + _touchedBarrier);
                _touchedBarrier = -1;
                _binImage->runAction(engine::Blink::create(0.5f, 3));
                _binLabel->runAction(engine::Blink::create(1.0f, 3));
                _codes.press(EditorCodes::kNone);
            }
        }
    }
    // The code is read again because the branches above may have changed it. If a tower's code is
    // still pressed after the release, it was not handed on, and update() has to release it again.
    const int pressed = _codes.pressed();
    _codes.release(true);
    // A tower taken from the palette while it slides away joins the map once the slide ends.
    _releaseWaiting = pressed >= 0 && pressed < kTowerTypes && _codes.pressed() == pressed;
}

// Runs once per frame: it applies a typed level first, then handles the one pending code, and
// finally retries a release that had to wait.
void EditorMapLayer::update(float dt) {
    // The text is applied as soon as it differs from _lastLevelText and a placed tower is current.
    // Text typed without a current tower stays in the field until one is chosen.
    if (_levelField->getString() != _lastLevelText && _currentTower >= 0 &&
        _currentTower < static_cast<int>(_placedTowers.size())) {
        EditorTower* tower = _placedTowers[_currentTower];
        tower->getLvLabel()->setString(_levelField->getString());
        tower->setLevel(engine::stringToIntLenient(_levelField->getString()));
        // Both texts are emptied, so the next input counts as new even if it is the same level
        // again.
        _levelField->setString("");
        _lastLevelText.clear();
    }
    const int code = _codes.pending();
    if (code >= 0 && code < kTowerTypes) {
        // The tower becomes a placed one here, at the index that onTouchBegan() stored in
        // _currentTower. Clearing _newTower then stops later moves from reaching it.
        if (_newTower) _placedTowers.push_back(_newTower);
        _newTower = nullptr;
        _codes.take();
    } else if (code == kBinTower) {
        if (_currentTower >= 0 && _currentTower < static_cast<int>(_placedTowers.size())) {
            _placedTowers[_currentTower]->removeFromParent();
            _placedTowers.erase(_placedTowers.begin() + _currentTower);
        }
        // The binned tower is no longer current: a level typed now has no tower to go to.
        _currentTower = -1;
        _codes.take();
    } else if (code == kSave) {
        // The pieces are written before the scene changes, and the scene and level numbers are set
        // before LevelInitDataLayer::scene() is called.
        saveFile();
        _saveImage->setOpacity(255);
        LevelInitDataLayer::setNumber(mySceneMapNumber, myLevelMapNumber);
        _codes.take();
        crossFadeTo(LevelInitDataLayer::scene());
    } else if (code == kPlacedBarrier || code == kLevelInput || code == kBarrierPalette ||
               code == kNewBarrier) {
        _newBarrier = nullptr;
        _codes.take();
    } else if (code == kSwipeDown || code == kSwipeUp) {
        // The code must be taken before the handler runs, because handleUp() and handleDown() set
        // kPaletteLock as the next pending code and a later take() would remove it.
        _codes.take();
        if (code == kSwipeDown)
            handleDown();
        else
            handleUp();
        _timer = 0;
    } else if (code == kPaletteLock) {
        // The time is summed over frames: at 0.1 s per frame it takes about six updates to end the
        // lock.
        _timer += dt;
        if (_timer >= kLockSeconds) _codes.take();
    }
    // Once the lock has been taken, the waiting tower code is released, and a later update() adds
    // the tower to the map.
    if (_releaseWaiting && _codes.pending() == EditorCodes::kNone) {
        _releaseWaiting = false;
        _codes.release(true);
    }
}
