// MenuScene: the menu's nodes, its touches and its two ways out.
#include "editor/MenuScene.h"

#include "editor/ChooiseSceneDataLayer.h"
#include "editor/Configuration.h"
#include "input/Touch.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "screens/campaign/AboutScene.h"

namespace {
// Shows a title and two buttons and turns a completed press into a cross-fade. onTouchBegan dims
// the button and records its code, onTouchMoved withdraws the code when the finger leaves, and
// onTouchEnded releases it for update, which changes the screen.
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
}

engine::Scene* MenuScene::scene() {
    return engine::Scene::createHolding(create());
}

MenuScene* MenuScene::create() {
    return engine::createAndInit<MenuScene>();
}

bool MenuScene::init() {
    if (!initScreen()) return false;
    addBackground("image/bg.jpg");
    addLabel("维洛石门编辑", "Arial", 40, kRed, 480, 580, Scale::XY, 1);
    // The codes double as indices into _buttons, so a new code also needs room in that array.
    _buttons[kEdit] = addPicture("hl_typeBtn_s.png", 480, 450, Scale::Min, 1);
    addLabel("关卡编辑 ", "Arial", 28, kBlack, 480, 450, Scale::XY, 2);
    _buttons[kBack] = addPicture("hl_typeBtn_s.png", 480, 300, Scale::Min, 1);
    addLabel("返  回", "Arial", 28, kBlack, 480, 300, Scale::XY, 2);
    return true;
}

bool MenuScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    for (int code : {kEdit, kBack})
        if (jw::Configuration::isPoint_Hit_Rect(p, _buttons[code])) {
            _buttons[code]->setOpacity(150);
            _codes.press(code);
            break;
        }
    return true;
}

void MenuScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const int code = _codes.pressed();
    // Keeps the index below within the two buttons when nothing is pressed.
    if (code != kEdit && code != kBack) return;
    if (jw::Configuration::isPoint_Hit_Rect(convertTouchToNodeSpace(touch), _buttons[code])) {
        _buttons[code]->setOpacity(150);
    } else {
        // With the code withdrawn, sliding back onto the button does not press it again; that
        // takes a new touch.
        _codes.press(EditorCodes::kNone);
        _buttons[code]->setOpacity(255);
    }
}

void MenuScene::onTouchEnded(engine::Touch*, engine::Event*) {
    _codes.release(true);
}

void MenuScene::update(float) {
    const int code = _codes.take();
    if (code == kEdit) {
        // onTouchEnded leaves the button dimmed, so its opacity is restored here before the fade.
        _buttons[kEdit]->setOpacity(255);
        crossFadeTo(ChooiseSceneDataLayer::myScene());
    } else if (code == kBack) {
        _buttons[kBack]->setOpacity(255);
        crossFadeTo(AboutScene::scene());
    }
}
