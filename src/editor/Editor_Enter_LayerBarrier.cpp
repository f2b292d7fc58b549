// Editor_Enter_Layer: the barrier view. The level's tiled map is shown at half size (a map of
// twice the design size fills the screen) with its tower places labelled; barriers are dragged
// up out of the palette at the bottom, moved, or dropped on the recycle bin; a vertical swipe
// on the map hides or shows the palette and the buttons. Barrier positions are map
// coordinates: twice the screen position divided by the factor.
#include <cmath>

#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "editor/EditorNodes.h"
#include "editor/Editor_Enter_Layer.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"

using namespace enterEditor;

namespace {
const char* const kTag = "editor";
const char* const kFont = "Helvetica Bold";
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
// In design units; multiplied by yScale where it is compared.
constexpr float kSwipe = 50;
// Where the drag picture waits while no new barrier is being dragged.
const engine::Vec2 kOffScreen(-1000, -1000);

engine::String* text(const std::string& s) {
    return engine::String::create(s);
}
} // namespace

// Serves both the palette and the map. The caller sets the position and the parent, and a
// barrier's index in its list is what ties it to its id or record.
engine::Sprite* Editor_Enter_Layer::makeBarrier(int id, float scale, int textSize,
                                                const engine::Color3B& colour) {
    engine::Sprite* picture = EditorNodes::picture(CommonUtiles::formatString("barrier/barrier%d.png", id));
    // The position is the middle of the picture's foot. The same point goes into the record, and
    // the hit rectangles reach upwards from it.
    picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture->setScale(scale);
    engine::Label* label = EditorNodes::label(CommonUtiles::formatString("%d", id), kFont, textSize, colour);
    // As a child, the number is placed in the picture's own coordinates and scaled with it: size
    // 60 on a barrier scaled by 0.5 shows as 30.
    label->setPosition(0, 20);
    picture->addChild(label);
    return picture;
}

void Editor_Enter_Layer::buildBarrierView() {
    _paletteShown = true;
    std::string cause;
    // Battle 3 of chapter map 2 gives 2 x 5 + 3 = 13 and loads map13.tmx.
    const std::string mapName =
        CommonUtiles::formatString("map%d.tmx", SceneNumber * EditorLevelData::kBattlesPerMap + LevelNumber);
    _tiledMap = engine::TMXTiledMap::create(mapName, &cause);
    if (_tiledMap) {
        _tiledMap->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _tiledMap->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // With factors of 1, a map of 1920 x 1280 covers 960 x 640, and its point (800, 600) shows
        // at (400, 300).
        _tiledMap->setScale(0.5f * xScale, 0.5f * yScale);
        addChild(_tiledMap);
        // Called only when the map has loaded, because the tower places come from _tiledMap.
        // Without a map the rest of the view is still built.
        readTileMap_town_info();
    } else {
        engine::log(engine::LogLevel::Warning, kTag,
                    "地图读取失败, 不显示地图: " + mapName + " (" + cause + ")");
    }

    _strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), 960 * xScale, 100 * yScale);
    _strip->setPosition(0, 0);
    addChild(_strip);
    // The pictures hang on the returned node, while _paletteHolder is what scrolling and
    // showPalette() move, so the whole row moves in one step.
    engine::Node* palette = EditorNodes::holder(this, "editor_test.png", design(480, 320), xScale, yScale,
                                                engine::Rect(), &_paletteHolder);
    for (int c = 0; c < kBarrierTypes; ++c) {
        engine::Sprite* picture = makeBarrier(c, 0.5f, 50, kRed);
        // Spaced 140 apart in the palette's own coordinates: id 0 at -380, id 10 at 1020. The
        // order matters, as touch_scene_editor() takes the index in _palettePictures for the
        // barrier id.
        picture->setPosition(140.0f * c - 380, -320);
        palette->addChild(picture);
        _palettePictures.push_back(picture);
    }
    // Fills the place until the first barrier is lifted, so that barrierTouchMoved() has a picture
    // to remove each time it makes a new one.
    _dragPicture = EditorNodes::picture("editor_test.png");
    _dragPicture->setScale(minScale);
    _dragPicture->setPosition(kOffScreen);
    // Drawn above the map and the placed barriers but below the buttons, which are added at 100.
    addChild(_dragPicture, 50);

    // The touch handlers address these by fixed index (0 the bin, 1 back, 2 save), so the rows
    // must keep their order.
    const struct {
        const char* text;
        float x;
        uint8_t opacity;
    } buttons[] = {{"回收站", 480, 140}, {"返回", 80, 200}, {"保存", 880, 200}};
    for (const auto& b : buttons) {
        engine::Sprite* button = EditorNodes::picture("equip_adorn.png");
        engine::Label* label = EditorNodes::label(b.text, kFont, 20, kRed);
        label->setPosition(45.5f, 46);
        button->addChild(label);
        button->setScale(minScale);
        button->setPosition(design(b.x, 580));
        button->setOpacity(b.opacity);
        addChild(button, 100);
        _buttons.push_back(button);
    }

    engine::Array* records = _level.getBarriers();
    engine::logDebug(kTag, "file_barrier_array 长度：%d", static_cast<int>(records->count()));
    for (engine::Ref* entry : *records) {
        auto* record = static_cast<engine::Dictionary*>(entry);
        // A type without a picture keeps its node (its number only), so placed barrier i stays
        // record i.
        engine::Sprite* barrier =
            makeBarrier(record->valueForKey("id")->intValue(), 0.5f * minScale, 60, kBlack);
        // From map to screen: pos_x 800 with xScale 1.5 stands at 0.5 x 800 x 1.5 = 600.
        // barrierTouchEnded() does the reverse when it stores a position.
        barrier->setPosition(0.5f * record->valueForKey("pos_x")->floatValue() * xScale,
                             0.5f * record->valueForKey("pos_y")->floatValue() * yScale);
        addChild(barrier);
        _placedBarriers.push_back(barrier);
    }
}

void Editor_Enter_Layer::readTileMap_town_info() {
    engine::logDebug(kTag, "读取 地图 info");
    for (const engine::ValueMap& object : EditorNodes::towerPlaces(_tiledMap)) {
        const std::string& name = object.at("name").asString();
        engine::logDebug(kTag, "创建一个塔的显示：%s", name.c_str());
        const float x = static_cast<float>(engine::stringToIntLenient(object.at("x").asString()));
        const float y = static_cast<float>(engine::stringToIntLenient(object.at("y").asString()));
        engine::Label* label = addText(name, 10, kRed, 0, 0, minScale);
        // Half the map position plus 20 design units each way: a place at (400, 300) is labelled
        // at (220, 170) with factors of 1.
        label->setPosition((0.5f * x + 20) * xScale, (0.5f * y + 20) * yScale);
        _placeLabels.push_back(label);
    }
}

// Tests the strip, back, save, the placed barriers and then the bare map, and the first hit
// decides the code. A barrier lying under the strip therefore cannot be picked while the strip is
// up.
void Editor_Enter_Layer::touch_scene_editor(const engine::Vec2& p) {
    // The strip's present position is used: once it has been moved down by its own height, touches
    // at the bottom reach the barriers and the map.
    const engine::Vec2 strip = _strip->getPosition();
    if (EditorNodes::inRect(p, strip.x, strip.y, 960 * xScale, 100 * yScale)) {
        _barrierLastX = p.x;
        gamekey.press(kBarrierPalette);
        // Stays -1 when the touch falls between two pictures; such a drag can scroll the palette
        // but lifts nothing.
        _selectedBarrierId = -1;
        engine::logDebug(kTag, "长度 :%d", static_cast<int>(_palettePictures.size()));
        for (std::size_t c = 0; c < _palettePictures.size(); ++c) {
            // The pictures sit inside the holder, which moves as the palette scrolls, so their own
            // positions cannot be compared with the touch.
            const engine::Vec2 at = EditorNodes::screenPosition(_palettePictures[c]);
            if (EditorNodes::inRect(p, at.x - 50 * xScale, at.y, 100 * xScale, 100 * yScale)) {
                _selectedBarrierId = static_cast<int>(c);
                _touchBeganY = p.y;
                engine::logDebug(kTag, "碰到下方 滑动 i:%d", _selectedBarrierId);
                break;
            }
        }
        return;
    }
    const float side = 100 * minScale;
    if (EditorNodes::inCentred(p, _buttons[1]->getPosition(), side, side)) {
        gamekey.press(kBarrierBack);
        _buttons[1]->setOpacity(100);
        return;
    }
    if (EditorNodes::inCentred(p, _buttons[2]->getPosition(), side, side)) {
        gamekey.press(kBarrierSave);
        _buttons[2]->setOpacity(100);
        return;
    }
    // Where two barriers overlap, the one earlier in the list is picked.
    for (std::size_t i = 0; i < _placedBarriers.size(); ++i) {
        const engine::Vec2 at = _placedBarriers[i]->getPosition();
        if (EditorNodes::inRect(p, at.x - 50 * xScale, at.y, 100 * xScale, 100 * yScale)) {
            _draggedBarrier = _placedBarriers[i];
            // The index travels inside the code: barrier 3 presses 10003, and the release
            // subtracts 10000 again. Handlers test for >= kPlacedBarrier, so no other code may be
            // 10000 or more.
            gamekey.press(kPlacedBarrier + static_cast<int>(i));
            return;
        }
    }
    _touchBeganY = p.y;
    gamekey.press(kMapSwipe);
    engine::logDebug(kTag, "gamekey[0]==8000");
}

void Editor_Enter_Layer::barrierTouchMoved(const engine::Vec2& p) {
    const int code = gamekey[0];
    if (code == kBarrierPalette) {
        // The step since the last move, so the row follows the finger from wherever it was
        // touched.
        const float dx = p.x - _barrierLastX;
        _barrierLastX = p.x;
        _paletteHolder->setPosition(_paletteHolder->getPosition() + engine::Vec2(dx, 0));
        // Below the strip's upper edge the drag only scrolls; rising above it lifts the selected
        // barrier out.
        if (p.y < 100 * yScale) return;
        if (_selectedBarrierId < 0) {
            gamekey.press(EditorCodes::kNone);
            return;
        }
        gamekey.press(kNewBarrier);
        // Clears the strip and the buttons away for the drop. The palette then stays hidden until
        // a vertical swipe on the map brings it back.
        showPalette(false);
        engine::logDebug(kTag, "拖出了新的障碍物");
        _dragPicture->removeFromParent();
        _dragPicture =
            EditorNodes::picture(CommonUtiles::formatString("barrier/barrier%d.png", _selectedBarrierId));
        _dragPicture->setScale(0.5f * minScale);
        _dragPicture->setAnchorPoint(engine::Vec2(0.5f, 0));
        _dragPicture->setPosition(kOffScreen);
        addChild(_dragPicture, 50);
    } else if (code == kNewBarrier) {
        _dragPicture->setPosition(p);
    } else if (code >= kPlacedBarrier) {
        // Only the picture follows the finger; the record gets its new position when the touch
        // ends.
        if (_draggedBarrier) _draggedBarrier->setPosition(p);
    } else if (code == kBarrierBack) {
        _buttons[1]->setOpacity(100);
    } else if (code == kBarrierSave) {
        _buttons[2]->setOpacity(100);
    }
}

void Editor_Enter_Layer::barrierTouchEnded(int code, const engine::Vec2& p) {
    engine::Array* records = _level.getBarriers();
    if (code == kNewBarrier) {
        const engine::Vec2 at = _dragPicture->getPosition();
        engine::Sprite* barrier = makeBarrier(_selectedBarrierId, 0.5f * minScale, 60, kBlack);
        barrier->setPosition(at);
        addChild(barrier);
        // Picture and record are both appended, which keeps placed barrier i and record i a pair.
        _placedBarriers.push_back(barrier);
        engine::Dictionary* record = engine::Dictionary::create();
        record->setObject(text(CommonUtiles::formatString("%d", _selectedBarrierId)), "id");
        // Undoes the half-size display: a drop at (300, 450) with both factors at 1.5 is stored as
        // (400, 600).
        record->setObject(text(CommonUtiles::formatString("%f", 2 * at.x / xScale)), "pos_x");
        record->setObject(text(CommonUtiles::formatString("%f", 2 * at.y / yScale)), "pos_y");
        records->addObject(record);
        _dragPicture->setPosition(kOffScreen);
    } else if (code >= kPlacedBarrier) {
        const int i = code - kPlacedBarrier;
        if (i >= static_cast<int>(_placedBarriers.size()) || !_draggedBarrier) return;
        const float side = 100 * minScale;
        // The finger's point decides, not the picture's foot. The bin is tested where it stands
        // now, which is 100 design units higher while the palette is hidden.
        if (EditorNodes::inCentred(p, _buttons[0]->getPosition(), side, side)) {
            _draggedBarrier->removeFromParent();
            // The same index leaves both lists, so the later pairs stay matched: with barrier 2
            // gone, the former 3 is number 2 in each.
            _placedBarriers.erase(_placedBarriers.begin() + i);
            if (i < records->count()) records->removeObjectAtIndex(i);
            _buttons[0]->runAction(engine::Blink::create(0.5f, 3));
        } else if (i < records->count()) {
            auto* record = static_cast<engine::Dictionary*>(records->getObjectAtIndex(i));
            const engine::Vec2 at = _draggedBarrier->getPosition();
            // Replaces the two coordinates and leaves the id as it was.
            record->setObject(text(CommonUtiles::formatString("%f", 2 * at.x / xScale)), "pos_x");
            record->setObject(text(CommonUtiles::formatString("%f", 2 * at.y / yScale)), "pos_y");
        }
        // Forgotten in both cases, since after a drop on the bin the picture is no longer part of
        // the view.
        _draggedBarrier = nullptr;
    } else if (code == kMapSwipe) {
        const float dy = p.y - _touchBeganY;
        // A swipe up and a swipe down both switch the palette, and sideways movement is not
        // counted. With yScale 1.5 the finger has to end at least 75 away from its start.
        if (std::fabs(dy) >= kSwipe * yScale) {
            engine::logDebug(kTag, "切换");
            engine::logDebug(kTag, _paletteShown ? "切换不显示" : "切换显示");
            showPalette(!_paletteShown);
        }
    } else if (code == kBarrierBack) {
        _buttons[1]->setOpacity(255);
        openView(kMenuView);
    } else if (code == kBarrierSave) {
        _buttons[2]->setOpacity(255);
        // Each release has already updated the records in _level, so nothing has to be gathered
        // from the pictures first.
        writeFile();
    }
}

void Editor_Enter_Layer::showPalette(bool shown) {
    // The moves below are relative, so a repeated call for the same state would shift everything
    // by another step.
    if (shown == _paletteShown) return;
    _paletteShown = shown;
    // With yScale 1.5, hiding sends the strip and the palette 150 down and the buttons 150 up;
    // showing reverses both.
    const float dy = (shown ? 100 : -100) * yScale;
    _strip->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, dy)));
    // A relative move changes the height alone and so keeps how far the palette was scrolled
    // sideways.
    _paletteHolder->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, dy)));
    for (engine::Sprite* button : _buttons)
        button->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, -dy)));
}
