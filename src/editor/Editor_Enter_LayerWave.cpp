// Editor_Enter_Layer: the wave view. Each wave is a row of enemy tiles in spawn order with four
// fields (spawn interval, gold factor, strength, routes); rows and the list scroll, a tap on a
// tile deletes that enemy, a tap on a wave's title deletes the wave, and a tap on the enemy
// palette at the bottom adds the enemy to the last wave. Rows, titles and fields sit in three
// clipped holders whose children are in design units; scroll offsets are kept in those units,
// so the list follows the finger at every screen size.
#include <cmath>
#include <cstdlib>

#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "base/String.h"
#include "editor/EditorNodes.h"
#include "editor/Editor_Enter_Layer.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

using namespace enterEditor;

namespace {
// Builds the wave view from _level and turns touches into changes of both _level and the nodes
// that show it. Titles, bars, tile lists, row offsets and the four field lists share one wave
// index with _level, so adding or deleting a wave has to change them together. touch_order_monster
// picks a key code and a selection, waveTouchMoved scrolls according to that code, and
// waveTouchEnded carries out the action. Enemy and wave changes reach _level at once, while field
// texts stay in the fields until fillWavesFromFields copies them for a save.
const char* const kTag = "editor";
const char* const kFont = "Helvetica Bold";
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
// A row's place in the holders: wave n (from 1) at 270 - 80·n.
float rowY(int index) {
    return 270.0f - 80.0f * static_cast<float>(index + 1);
}
// A tap moves less than this (times xScale) between the touch's start and end.
constexpr float kTapDistance = 5;

void moveBy(engine::Node* node, float dx, float dy) {
    node->setPosition(node->getPosition() + engine::Vec2(dx, dy));
}

void slideUp(engine::Node* node) {
    // 80 units is the row spacing of rowY, so each row below a deleted wave ends up where the row
    // above it was.
    node->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, 80)));
}
} // namespace

// Appends to the palette, button and row lists without clearing them, so they have to be empty on
// entry. With leftovers in them, the fixed button indices and the wave indices used by the touch
// code would point at the wrong nodes.
void Editor_Enter_Layer::buildWaveView() {
    engine::LayerColor* strip =
        engine::LayerColor::create(engine::Color4B(255, 0, 0, 70), 960 * xScale, 80 * yScale);
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    strip->setPosition(design(480, 40));
    addChild(strip);
    // A tile's index in _paletteTiles is its enemy type; touch_order_monster relies on this when
    // it takes the index hit as the type to add.
    for (int t = 0; t < kEnemyTypes; ++t) {
        engine::Sprite* tile = EditorNodes::picture("equip_adorn.png");
        tile->setScale(minScale);
        tile->setPosition(design(60 + 100.0f * t, 40));
        engine::Sprite* enemy = EditorNodes::picture(CommonUtiles::formatString("enemy%d.png", t));
        enemy->setPosition(45.5f, 36);
        enemy->setScale(0.5f);
        tile->addChild(enemy);
        engine::Label* id = EditorNodes::label(CommonUtiles::formatString("id:%d", t), kFont, 20, kRed);
        id->setScale(0.5f * minScale);
        id->setPosition(45.5f, 70);
        tile->addChild(id);
        addChild(tile);
        _paletteTiles.push_back(tile);
    }
    // The order here fixes the meaning of _buttons[0] to _buttons[2]. It has to match the codes
    // array in touch_order_monster and the indices used when buttons are dimmed and restored.
    const struct {
        const char* text;
        float x, y;
    } buttons[] = {{"返  回", 100, 600}, {"保  存", 200, 600}, {"加波次", 760, 610}};
    for (const auto& b : buttons) {
        engine::Sprite* button =
            EditorNodes::button("alertBtn.png", EditorNodes::label(b.text, kFont, 30, kBlack));
        button->setScale(0.5f * minScale);
        button->setPosition(design(b.x, b.y));
        addChild(button);
        _buttons.push_back(button);
    }
    addText("关卡 排怪 编辑 ", 40, kBlack, 480, 610, minScale);
    addText(CommonUtiles::formatString("场景 --> %d     关卡 --> %d", SceneNumber, LevelNumber), 20, kRed,
            400, 570, minScale);
    // The x values line up with the fields of addWaveRow: the field holder stands at 850, so its
    // offsets -220, -155, -90 and -25 give 630, 695, 760 and 825.
    const struct {
        const char* text;
        float x;
    } heads[] = {{"间隔", 630}, {"钱系", 695}, {"尺系", 760}, {"路标", 825}};
    for (const auto& h : heads)
        addText(h.text, 20, kBlack, h.x, 570, minScale);

    // Around the centre (330, 320) this clip shows x 80 to 580 and y 90 to 550 in design units,
    // which is the area touch_order_monster tests for rows.
    _rowsArea = EditorNodes::holder(this, "editor_test.png", design(330, 320), xScale, yScale,
                                    engine::Rect(-250, -230, 500, 460));
    _titlesArea = EditorNodes::holder(this, "editor_test.png", design(50, 320), xScale, yScale,
                                      engine::Rect(-45, -230, 90, 460));
    _fieldsArea = EditorNodes::holder(this, "editor_test.png", design(850, 320), xScale, yScale,
                                      engine::Rect(-250, -230, 500, 460));
    engine::Sprite* handle = EditorNodes::picture("gv_shareBtn.png");
    handle->setRotation(90);
    handle->setScale(xScale, yScale);
    handle->setPosition(design(900, 320));
    addChild(handle);

    for (int i = 0; i < _level.waveCount(); ++i) {
        // Each row's horizontal scroll is kept as text and parsed back to a number whenever it is
        // used; it needs an entry for every wave.
        _rowOffsets.push_back("0");
        addWaveRow(i, rowY(i));
        const float y = rowY(i);
        // The reference stays valid through the loop below because makeWaveTile adds to the holder
        // only and never grows _tiles.
        std::vector<engine::Sprite*>& tiles = _tiles.back();
        const std::vector<std::string>& enemies = _level.enemyLists[i];
        // Tiles stand 100 units apart from -190 on, so the first three are at -190, -90 and 10.
        for (std::size_t k = 0; k < enemies.size(); ++k)
            tiles.push_back(makeWaveTile(engine::stringToIntLenient(enemies[k]), 100.0f * k - 190, y, "%d"));
        // Gives the numbers two decimals, so "1.5" is shown as "1.50"; that text is also what a
        // save copies back into _level. Routes are shown unchanged, as they are not treated as a
        // number here.
        const auto shown = [](const std::string& text) {
            return CommonUtiles::formatString("%.2f", engine::stringToDoubleLenient(text));
        };
        _intervalFields.back()->setString(shown(_level.durations[i]));
        _goldFields.back()->setString(shown(_level.goldScales[i]));
        _strengthFields.back()->setString(shown(_level.scales[i]));
        _routeFields.back()->setString(_level.ways[i]);
        // With the value as placeholder too, a field that is emptied while typing still shows what
        // was loaded.
        for (engine::TextFieldTTF* field :
             {_intervalFields.back(), _goldFields.back(), _strengthFields.back(), _routeFields.back()})
            field->setPlaceHolder(field->getString());
    }
}

// The title, the bar, an empty tile list and the four fields of wave `index` at holder y `y`.
void Editor_Enter_Layer::addWaveRow(int index, float y) {
    engine::Label* title = EditorNodes::label(CommonUtiles::formatString("第 %d 波:", index + 1), kFont, 25,
                                              engine::Color3B::WHITE);
    title->setPosition(0, y);
    _titlesArea->addChild(title);
    _titles.push_back(title);

    engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), 960, 75);
    bar->ignoreAnchorPointForPosition(false);
    // Anchored at the middle of its left edge, so the bar's position is its left end; the row hit
    // test in touch_order_monster depends on that. At 75 units high in an 80-unit spacing, bars
    // leave a gap of 5.
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    bar->setPosition(-230, y);
    _rowsArea->addChild(bar);
    _bars.push_back(bar);
    // Added even though it starts empty, so that _tiles keeps one list per wave and callers can
    // fill the last one.
    _tiles.emplace_back();

    const auto field = [this, y](float x, std::vector<engine::TextFieldTTF*>& list) {
        engine::TextFieldTTF* f = engine::TextFieldTTF::textFieldWithPlaceHolder("", kFont, 20);
        f->setTextColor(engine::Color4B(0, 0, 0, 255));
        f->setColorSpaceHolder(engine::Color4B(0, 0, 0, 255));
        f->setPosition(x, y);
        _fieldsArea->addChild(f);
        list.push_back(f);
    };
    field(-220, _intervalFields);
    field(-155, _goldFields);
    field(-90, _strengthFields);
    field(-25, _routeFields);
}

// Only creates the tile and adds it to the row holder; the caller must push it into the right list
// of _tiles, or it will neither scroll nor be deleted with its wave. textFormat receives the type
// as its one int argument.
engine::Sprite* Editor_Enter_Layer::makeWaveTile(int type, float x, float y, const char* textFormat) {
    engine::Sprite* tile = EditorNodes::picture("equip_adorn.png");
    tile->setPosition(x, y);
    engine::Sprite* enemy = EditorNodes::picture(CommonUtiles::formatString("enemy%d.png", type));
    enemy->setScale(0.5f);
    enemy->setPosition(45.5f, 46);
    tile->addChild(enemy);
    engine::Label* text = EditorNodes::label(CommonUtiles::formatString(textFormat, type), kFont, 20, kRed);
    text->setPosition(45.5f, 76);
    tile->addChild(text);
    _rowsArea->addChild(tile);
    return tile;
}

void Editor_Enter_Layer::addWave() {
    // Read before _level.addWave() below, so it is the new wave's index rather than the count
    // including it.
    const int n = _level.waveCount();
    // The same place as rowY(n): with two waves present, n is 2 and y is 30, which is 270 - 80·3.
    // The list's scroll is added at the end.
    const float y = 190.0f - 80.0f * n;
    _rowOffsets.push_back(CommonUtiles::formatString("%f", 0.0));
    addWaveRow(n, y);
    _level.addWave();
    const std::string one = CommonUtiles::formatString("%.2f", 1.0);
    for (engine::TextFieldTTF* field : {_intervalFields.back(), _goldFields.back(), _strengthFields.back()}) {
        field->setString(one);
        field->setPlaceHolder(one);
    }
    _routeFields.back()->setString(CommonUtiles::formatString("%.2f", 0.0));
    _routeFields.back()->setPlaceHolder(_routeFields.back()->getString());
    // The new row lines up with the scrolled list.
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             _titles.back(), _bars.back(), _intervalFields.back(), _goldFields.back(), _strengthFields.back(),
             _routeFields.back()})
        moveBy(node, 0, _listOffset);
}

void Editor_Enter_Layer::addOneSprite() {
    const int last = _level.waveCount() - 1;
    // Without a wave there is no row to receive the enemy, and -1 means that the touch met no
    // palette tile.
    if (last < 0 || _selectedPaletteType < 0) return;
    const int type = _selectedPaletteType;
    std::vector<engine::Sprite*>& tiles = _tiles[last];
    const float k = static_cast<float>(tiles.size());
    // The number of tiles already in the row gives the next free slot: with three tiles the new
    // one goes to 100·3 - 190 = 110, before scrolling.
    engine::Sprite* tile = makeWaveTile(type, 100 * k - 190, rowY(last), "%d");
    // makeWaveTile places the tile as if nothing had scrolled, so the row's own horizontal offset
    // and the list's vertical one are added to line it up with its neighbours.
    moveBy(tile, static_cast<float>(engine::stringToDoubleLenient(_rowOffsets[last])), _listOffset);
    tiles.push_back(tile);
    // Appended in step with the tile, because deleteEnemy uses one index for both lists.
    _level.enemyLists[last].push_back(CommonUtiles::formatString("%d", type));
}

// Tries the areas in a fixed order, and the first one that matches ends the search: palette,
// buttons, list scroll, fields, rows, titles. A touch that focuses a field presses no key code, so
// it starts neither a scroll nor a delete.
void Editor_Enter_Layer::touch_order_monster(const engine::Vec2& p) {
    // Cleared first, so that a touch between two palette tiles can still scroll the palette but
    // adds no enemy on release.
    _selectedPaletteType = -1;
    if (p.y <= 80 * yScale) {
        _paletteStartX = _paletteLastX = p.x;
        gamekey.press(kEnemyPalette);
        for (std::size_t t = 0; t < _paletteTiles.size(); ++t)
            if (EditorNodes::inCentred(p, _paletteTiles[t]->getPosition(), 80 * minScale, 80 * minScale)) {
                _selectedPaletteType = static_cast<int>(t);
                break;
            }
        return;
    }
    const int codes[] = {kWaveBack, kWaveSave, kAddWave};
    for (int i = 0; i < 3; ++i)
        if (EditorNodes::inCentred(p, _buttons[i]->getPosition(), 85.5f * minScale, 34.5f * minScale)) {
            gamekey.press(codes[i]);
            _buttons[i]->setOpacity(100);
            return;
        }
    if (p.x >= 871 * xScale && p.y >= 100) {
        _listLastY = p.y;
        gamekey.press(kListScroll);
        return;
    }
    // Limits the tests below to the clipped band, y 90 to 550 in design units. Nodes scrolled out
    // of the band are hidden but keep their positions, and could otherwise be hit under the
    // palette or the headings.
    if (!EditorNodes::inRect(p, 0, 90 * yScale, 960 * xScale, 460 * yScale)) return;
    for (const auto* list : {&_intervalFields, &_strengthFields, &_goldFields, &_routeFields})
        for (engine::TextFieldTTF* field : *list) {
            // A field's own position is in its holder's design units, while p is in the layer's
            // coordinates, so the two can only be compared after conversion.
            const engine::Vec2 at = EditorNodes::screenPosition(field);
            if (EditorNodes::inCentred(p, at, 60 * minScale, 60 * minScale)) {
                _cursorBox->setPosition(at);
                field->attachWithIME();
                return;
            }
        }
    engine::logDebug(kTag, "碰撞到中间的显示区域");
    if (EditorNodes::inRect(p, 80 * xScale, 90 * yScale, 500 * xScale, 460 * yScale)) {
        engine::logDebug(kTag, "碰撞到中间怪物裁剪显示区域");
        _selectedRow = -1;
        for (std::size_t i = 0; i < _bars.size(); ++i) {
            const engine::Vec2 at = EditorNodes::screenPosition(_bars[i]);
            // The bar's position is its left end at mid height, so half of its 75 units is taken
            // off to get the lower edge.
            if (EditorNodes::inRect(p, at.x, at.y - 37.5f * yScale, 960 * xScale, 75 * yScale)) {
                _selectedRow = static_cast<int>(i);
                gamekey.press(kRowTouch);
                engine::logDebug(kTag, "碰到图层 id:%d", _selectedRow);
                break;
            }
        }
        // The touch fell between bars or beyond the last one; no code has been pressed, so the
        // moves that follow scroll no row.
        if (_selectedRow < 0) return;
        // Stays -1 when the touch meets the bar but no tile: the row can still be scrolled, and
        // the release deletes nothing.
        _selectedEnemy = -1;
        _rowStartX = _rowLastX = p.x;
        const std::vector<engine::Sprite*>& tiles = _tiles[_selectedRow];
        for (std::size_t k = 0; k < tiles.size(); ++k)
            if (EditorNodes::inCentred(p, EditorNodes::screenPosition(tiles[k]), 91 * xScale, 92 * yScale)) {
                _selectedEnemy = static_cast<int>(k);
                break;
            }
        return;
    }
    // Reached only for touches in the band but outside the row area, since the row branch above
    // returns in each case.
    _selectedTitle = -1;
    for (std::size_t i = 0; i < _titles.size(); ++i)
        if (EditorNodes::inCentred(p, EditorNodes::screenPosition(_titles[i]), 80 * xScale, 80 * yScale)) {
            _selectedTitle = static_cast<int>(i);
            gamekey.press(kTitleTouch);
            engine::logDebug(kTag, "碰到标题id:%d", _selectedTitle);
            break;
        }
}

void Editor_Enter_Layer::waveTouchMoved(const engine::Vec2& p) {
    switch (gamekey[0]) {
    case kListScroll: {
        // The holders are scaled, so screen distance is divided back into design units: 30 pixels
        // at a yScale of 1.5 move the list by 20.
        const float dy = (p.y - _listLastY) / yScale;
        _listLastY = p.y;
        // Keeps the sum of all steps, which addWave and addOneSprite need to place new nodes level
        // with rows that have already moved.
        _listOffset += dy;
        for (engine::Node* node : _titles)
            moveBy(node, 0, dy);
        for (engine::Node* node : _bars)
            moveBy(node, 0, dy);
        for (auto& tiles : _tiles)
            for (engine::Node* node : tiles)
                moveBy(node, 0, dy);
        for (const auto* list : {&_intervalFields, &_strengthFields, &_goldFields, &_routeFields})
            for (engine::Node* node : *list)
                moveBy(node, 0, dy);
        break;
    }
    case kRowTouch: {
        // The row was chosen when the touch began, so its index is checked against the present
        // number of rows before it is used.
        if (_selectedRow < 0 || _selectedRow >= static_cast<int>(_tiles.size())) break;
        const float dx = (p.x - _rowLastX) / xScale;
        _rowLastX = p.x;
        std::string& offset = _rowOffsets[_selectedRow];
        // Parses the stored text, adds the step and formats it again: "-40.000000" with a dx of 15
        // becomes "-25.000000".
        offset = CommonUtiles::formatString("%f", engine::stringToDoubleLenient(offset) + dx);
        for (engine::Node* node : _tiles[_selectedRow])
            moveBy(node, dx, 0);
        break;
    }
    case kEnemyPalette: {
        // Not divided by xScale, unlike the row scroll: palette tiles are children of the layer
        // itself and are already placed in screen units.
        const float dx = p.x - _paletteLastX;
        _paletteLastX = p.x;
        for (engine::Node* node : _paletteTiles)
            moveBy(node, dx, 0);
        break;
    }
    case kWaveBack:
        _buttons[0]->setOpacity(100);
        break;
    case kWaveSave:
        _buttons[1]->setOpacity(100);
        break;
    case kAddWave:
        _buttons[2]->setOpacity(100);
        break;
    default:
        break;
    }
}

void Editor_Enter_Layer::waveTouchEnded(int code, const engine::Vec2& p) {
    switch (code) {
    case kRowTouch:
        // Only the net horizontal distance tells a tap from a scroll. At an xScale of 2 the limit
        // is 10 pixels, so a release 8 pixels away deletes the enemy and one 12 pixels away leaves
        // the row scrolled.
        if (_selectedEnemy >= 0 && std::fabs(p.x - _rowStartX) <= kTapDistance * xScale)
            deleteEnemy(_selectedRow, _selectedEnemy);
        break;
    case kTitleTouch:
        deleteWave(_selectedTitle);
        break;
    case kAddWave:
        addWave();
        _buttons[2]->setOpacity(255);
        break;
    case kWaveBack:
        _buttons[0]->setOpacity(255);
        openView(kMenuView);
        break;
    case kWaveSave:
        _buttons[1]->setOpacity(255);
        fillWavesFromFields();
        writeFile();
        break;
    case kEnemyPalette:
        // The same tap limit as for rows; a longer drag has only scrolled the palette.
        if (_selectedPaletteType >= 0 && std::fabs(p.x - _paletteStartX) <= kTapDistance * xScale) {
            engine::logDebug(kTag, "滑动结束 滑动距离 过小 ，添加一个 sprite");
            addOneSprite();
        }
        break;
    default:
        break;
    }
}

void Editor_Enter_Layer::deleteEnemy(int row, int index) {
    if (row < 0 || row >= static_cast<int>(_tiles.size())) return;
    std::vector<engine::Sprite*>& tiles = _tiles[row];
    if (index < 0 || index >= static_cast<int>(tiles.size())) return;
    // Taken off the holder while the list still has the pointer; after the erase this index
    // belongs to the next tile.
    tiles[index]->removeFromParent();
    tiles.erase(tiles.begin() + index);
    std::vector<std::string>& enemies = _level.enemyLists[row];
    // Checked separately from the tile list, so an enemy list shorter than the row is left alone.
    if (index < static_cast<int>(enemies.size())) enemies.erase(enemies.begin() + index);
    // After the erase, index is the old right-hand neighbour. Deleting tile 1 of four makes the
    // old tiles 2 and 3 into 1 and 2, and each slides one 100-unit slot to the left.
    for (std::size_t k = index; k < tiles.size(); ++k)
        tiles[k]->runAction(engine::MoveBy::create(0.2f, engine::Vec2(-100, 0)));
}

// Takes entry t out of every per-wave list and slides the later rows up by one place. A list left
// out here would be one wave off from then on, and edits would go to the wrong wave. An index
// outside the titles, such as -1 for no selection, changes nothing.
void Editor_Enter_Layer::deleteWave(int t) {
    if (t < 0 || t >= static_cast<int>(_titles.size())) return;
    _rowOffsets.erase(_rowOffsets.begin() + t);
    _titles[t]->removeFromParent();
    _titles.erase(_titles.begin() + t);
    for (std::size_t i = t; i < _titles.size(); ++i) {
        slideUp(_titles[i]);
        // Titles count from 1, so the wave that moves from index 3 to index 2 is renamed from 4 to
        // 3.
        _titles[i]->setString(CommonUtiles::formatString("第 %d 波:", static_cast<int>(i) + 1));
    }
    _bars[t]->removeFromParent();
    _bars.erase(_bars.begin() + t);
    for (std::size_t i = t; i < _bars.size(); ++i)
        slideUp(_bars[i]);
    for (engine::Node* tile : _tiles[t])
        tile->removeFromParent();
    _tiles.erase(_tiles.begin() + t);
    for (std::size_t i = t; i < _tiles.size(); ++i)
        for (engine::Node* tile : _tiles[i])
            slideUp(tile);
    for (auto* list : {&_intervalFields, &_strengthFields, &_goldFields, &_routeFields}) {
        engine::TextFieldTTF* field = (*list)[t];
        // The keyboard is released before the field leaves the scene, so that typing does not go
        // on into a removed field.
        if (field->isAttached()) field->detachWithIME();
        field->removeFromParent();
        list->erase(list->begin() + t);
        for (std::size_t i = t; i < list->size(); ++i)
            slideUp((*list)[i]);
    }
    _level.removeWave(t);
}
