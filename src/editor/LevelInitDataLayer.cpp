// LevelInitDataLayer: the four fields, the file's "homeValueMoney" and the three ways on.
#include "editor/LevelInitDataLayer.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "editor/Configuration.h"
#include "editor/EditorMapLayer.h"
#include "editor/EditorMonsterOrderLayer.h"
#include "editor/LevelMonsterDataLayer.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Scene.h"

namespace {
// Shows one level's base values in four text fields and leads on to the neighbouring editors.
// setNumber keeps the scene and level in file-wide variables, which init reads when it loads the
// file and fills the fields. A touch on a button presses its code and the release hands it on;
// update then takes the code, saves the fields and cross-fades to the chosen screen. A touch that
// pressed no button can focus a field instead.
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
int mySceneNumber = 0;
int myLevelNumber = 0;
} // namespace

void LevelInitDataLayer::setNumber(int scene, int level) {
    mySceneNumber = scene;
    myLevelNumber = level;
}

engine::Scene* LevelInitDataLayer::scene() {
    return engine::Scene::createHolding(create());
}

LevelInitDataLayer* LevelInitDataLayer::create() {
    return engine::createAndInit<LevelInitDataLayer>();
}

// The codes are 0, 2 and 3, not array indices, so they are mapped here; any other code gives null.
engine::Sprite* LevelInitDataLayer::getButton(int code) const {
    switch (code) {
    case kBack:
        return _buttons[0];
    case kWaves:
        return _buttons[1];
    case kMap:
        return _buttons[2];
    default:
        return nullptr;
    }
}

bool LevelInitDataLayer::init() {
    if (!initScreen()) return false;
    // Must run before the fields are made, since it fills the four _shown texts they start with.
    readFile();
    addBackground("image/bg.jpg");
    addLabel("关 卡 基 础 数 据", "Arial", 35, kRed, 480, 585, Scale::Min);
    addLabel("场景－－", "Arial", 25, kRed, 120, 580, Scale::XY, 1);
    // The numbers count from 0 inside and are shown from 1, so scene 0 appears as 1.
    addLabel(CommonUtiles::formatString("%d", mySceneNumber + 1), "Arial", 40, kRed, 210, 580, Scale::XY, 1);
    addLabel("关卡－－", "Arial", 25, kRed, 120, 530, Scale::XY, 1);
    addLabel(CommonUtiles::formatString("%d", myLevelNumber + 1), "Arial", 40, kRed, 210, 530, Scale::XY, 1);
    const struct {
        const char* text;
        float x, y;
    } buttons[] = {{"返回上层", 170, 60}, {"出兵编辑", 770, 60}, {"场景编辑", 770, 160}};
    // The table's order must match getButton: back, waves, map.
    for (int i = 0; i < 3; ++i) {
        _buttons[i] = addPicture("hl_typeBtn.png", buttons[i].x, buttons[i].y, Scale::XY);
        addLabel(buttons[i].text, "Arial", 30, kRed, buttons[i].x, buttons[i].y, Scale::XY);
    }
    const char* const captions[] = {"基地初始血量 :", "关卡初始金钱 :", "障碍金钱系数", "障碍血量系数"};
    for (int i = 0; i < 4; ++i) {
        const float y = 450.0f - 100.0f * i;
        addLabel(captions[i], "Arial", 25, kRed, 330, y, Scale::Min);
        // Fields are pushed in caption order, and saveFile stores them by that position, so a
        // reordering would change the meaning of the saved list.
        _fields.push_back(
            addField(i < 3 ? "输入框" : "1", _shown[i], "Arial", 25, kBlack, 450, y, Scale::Min));
    }
    _highlight = addHighlight();
    reportFile(_file);
    return true;
}

void LevelInitDataLayer::readFile() {
    _file.load(mySceneNumber, myLevelNumber);
    engine::Ref* values = _file.root()->objectForKey("homeValueMoney");
    // A file without the entry, such as one for a new level, starts with 1000, 500, "1.0" and "1".
    if (!values) {
        _shown = {CommonUtiles::formatString("%d", 1000), CommonUtiles::formatString("%d", 500),
                  CommonUtiles::formatString("%.1f", 1.0), "1"};
        return;
    }
    // A list of two entries gives its own first two texts, then "1" and an empty last text; only a
    // list of four or more supplies the last one.
    const int count = static_cast<int>(static_cast<engine::Array*>(values)->count());
    // Entries the list lacks read as their defaults; the last one only shows when it is there.
    _shown = {EditorDataFile::textAt(values, 0, "1000"), EditorDataFile::textAt(values, 1, "500"),
              count >= 3 ? EditorDataFile::textAt(values, 2, "1") : "1",
              count > 3 ? EditorDataFile::textAt(values, 3, "") : ""};
}

bool LevelInitDataLayer::saveFile() {
    std::vector<std::string> texts;
    for (engine::TextFieldTTF* field : _fields)
        texts.push_back(field->getString());
    // Replaces only this entry under the root, so the other data loaded from the file is kept when
    // it is written.
    _file.root()->setObject(EditorDataFile::textList(texts), "homeValueMoney");
    return _file.save();
}

bool LevelInitDataLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    for (int code : {kBack, kWaves, kMap})
        if (jw::Configuration::isPoint_Hit_Rect(p, getButton(code))) {
            getButton(code)->setOpacity(150);
            _codes.press(code);
            break;
        }
    return true;
}

void LevelInitDataLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // No button was pressed when the touch began, so the release is tested against the fields; the
    // first one hit gets the focus and the highlight.
    if (_codes.pressed() == EditorCodes::kNone) {
        const engine::Vec2 p = convertTouchToNodeSpace(touch);
        for (engine::TextFieldTTF* field : _fields)
            if (jw::Configuration::isPoint_Hit_Rect(p, field->getPositionX(), field->getPositionY(), 150,
                                                    40)) {
                focusField(field, _highlight);
                break;
            }
        return;
    }
    // The pressed code is still needed to find the button, so its opacity is restored before the
    // code is released.
    getButton(_codes.pressed())->setOpacity(255);
    _codes.release(true);
}

void LevelInitDataLayer::update(float) {
    const int code = _codes.take();
    // Most frames have no code waiting and end here, so the file is written only when a button has
    // been used.
    if (code == EditorCodes::kNone) return;
    // Saves before any of the three ways on, because the field texts are lost with this layer.
    saveFile();
    if (code == kBack) {
        engine::Scene* monsters = LevelMonsterDataLayer::scene();
        LevelMonsterDataLayer::setSceneNumber(mySceneNumber);
        LevelMonsterDataLayer::setLevelNumber(myLevelNumber);
        crossFadeTo(monsters);
    } else if (code == kWaves) {
        EditorMonsterOrderLayer::setNumber(mySceneNumber, myLevelNumber);
        crossFadeTo(EditorMonsterOrderLayer::myCreate());
    } else if (code == kMap) {
        EditorMapLayer::setNumber(mySceneNumber, myLevelNumber);
        crossFadeTo(EditorMapLayer::myEditorMapLayerCreate());
    }
}
