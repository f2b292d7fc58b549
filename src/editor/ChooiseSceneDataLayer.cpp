// ChooiseSceneDataLayer: the two fields, the two buttons and the numbers they leave behind.
#include "editor/ChooiseSceneDataLayer.h"

#include "base/String.h"
#include "editor/Configuration.h"
#include "editor/EditorDataFile.h"
#include "editor/LevelMonsterDataLayer.h"
#include "editor/MenuScene.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace {
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
// The stored choice, counted from 0. It outlives the screen, which is how later screens can read
// it through the getters.
int numberData0 = 0;
int numberData1 = 0;
// The fields of the screen being shown, for the static setters.
engine::TextFieldTTF* sceneTextTTF = nullptr;
engine::TextFieldTTF* levelTextTTF = nullptr;
} // namespace

engine::Scene* ChooiseSceneDataLayer::myScene() {
    return engine::Scene::createHolding(create());
}

ChooiseSceneDataLayer* ChooiseSceneDataLayer::create() {
    return engine::createAndInit<ChooiseSceneDataLayer>();
}

// A newer screen may already have registered its own fields when this one is destroyed, so the
// shared pointers are cleared only if they still point at this screen's fields. Without the reset
// the static setters would write to freed fields.
ChooiseSceneDataLayer::~ChooiseSceneDataLayer() {
    if (sceneTextTTF == _sceneField) sceneTextTTF = nullptr;
    if (levelTextTTF == _levelField) levelTextTTF = nullptr;
}

int ChooiseSceneDataLayer::getNumberDATA0() {
    return numberData0;
}

int ChooiseSceneDataLayer::getNumberDATA1() {
    return numberData1;
}

// Works with or without a screen: the number is stored either way and the field is changed only if
// one is registered. Storing 2 shows "3", which chosenNumber turns back into 2.
void ChooiseSceneDataLayer::setSceneNumber(int n) {
    numberData0 = n;
    if (sceneTextTTF) sceneTextTTF->setString(CommonUtiles::formatString("%d", n + 1));
}

void ChooiseSceneDataLayer::setLevelNumber(int n) {
    numberData1 = n;
    if (levelTextTTF) levelTextTTF->setString(CommonUtiles::formatString("%d", n + 1));
}

// "3" gives 2, while "0" and "1" both give 0. Negative input is not clamped: "-1" gives -2, which
// is left for the range check in update to refuse.
int ChooiseSceneDataLayer::chosenNumber(const std::string& text) {
    const int v = engine::stringToIntLenient(text);
    return v == 0 ? 0 : v - 1;
}

bool ChooiseSceneDataLayer::init() {
    if (!initScreen()) return false;
    addBackground("image/bg.jpg");
    addLabel("选择场景-关卡", "Arial", 40, kBlack, 480, 600, Scale::Min);
    addLabel("场景选择 --", "Arial", 30, kRed, 400, 400, Scale::Min);
    addLabel("关卡选择 --", "Arial", 30, kRed, 400, 300, Scale::Min);
    _sceneField = addField("默认 1 -- 点击修改 ", "1", "Arial", 30, kBlack, 600, 400, Scale::Min);
    _levelField = addField("默认 1 -- 点击修改 ", "1", "Arial", 30, kBlack, 600, 300, Scale::Min);
    // Registers the fields for the static setters; from here until the destructor they write to
    // this screen.
    sceneTextTTF = _sceneField;
    levelTextTTF = _levelField;
    _buttons[kBack] = addPicture("image/hl_typeBtn.png", 300, 100, Scale::Min);
    addLabel("返上层", "Arial", 30, kRed, 300, 100, Scale::Min);
    _buttons[kNext] = addPicture("hl_typeBtn.png", 600, 100, Scale::Min);
    addLabel("下一步", "Arial", 30, kRed, 600, 100, Scale::Min);
    return true;
}

bool ChooiseSceneDataLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // The hit test returns false for a null button, so only an existing picture is dimmed. The
    // press is merely noted here; update acts on it later.
    for (int code : {kBack, kNext})
        if (jw::Configuration::isPoint_Hit_Rect(p, _buttons[code])) {
            _buttons[code]->setOpacity(150);
            _codes.press(code);
            break;
        }
    // The touch is claimed even when it hits no button, because onTouchEnded needs it to give a
    // text field the keyboard.
    return true;
}

void ChooiseSceneDataLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const int pressed = _codes.pressed();
    // No button was pressed, so the place where the finger lifts decides which field gets the
    // keyboard. The area is 150 x 40 design units around the field's position, whatever the length
    // of its text.
    if (pressed == EditorCodes::kNone) {
        const engine::Vec2 p = convertTouchToNodeSpace(touch);
        for (engine::TextFieldTTF* field : {_sceneField, _levelField})
            if (jw::Configuration::isPoint_Hit_Rect(p, field->getPositionX(), field->getPositionY(), 150,
                                                    40)) {
                field->attachWithIME();
                break;
            }
        return;
    }
    _buttons[pressed]->setOpacity(255);
    _codes.release(true);
}

// Scene changes happen here in the frame update and not inside the touch handler. take hands over
// the released code, and any value other than the two button codes does nothing.
void ChooiseSceneDataLayer::update(float) {
    const int code = _codes.take();
    if (code == kBack) {
        if (engine::Scene* menu = MenuScene::scene())
            engine::Director::getInstance()->replaceScene(engine::TransitionShrinkGrow::create(0.5f, menu));
    } else if (code == kNext) {
        const int scene = chosenNumber(_sceneField->getString());
        const int level = chosenNumber(_levelField->getString());
        // Level 5 and beyond would edit the next scene's levels; nothing is read or written.
        if (!EditorDataFile::inRange(scene, level)) {
            // The banner adds 1 again to show the numbers as the user typed them. Returning here
            // leaves the stored choice untouched.
            showBanner(CommonUtiles::formatString("场景 %d 关卡 %d 超出范围 (场景 >= 1, 关卡 1-5)", scene + 1,
                                                  level + 1));
            return;
        }
        // Stored before the next screen is built, so the getters already return the new choice
        // during its construction.
        numberData0 = scene;
        numberData1 = level;
        crossFadeTo(LevelMonsterDataLayer::scene());
    }
}
