// Editor_Enter_Layer: the frame (building a view, the touch protocol, the per-frame step, view
// changes) and the choice, menu, monster and base-values views.
#include "editor/Editor_Enter_Layer.h"

#include "base/Log.h"
#include "base/String.h"
#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/AboutScene.h"

namespace enterEditor {
// Read once by init(), so it must be set before a layer is created; openView() keeps that order.
int ViewId = 0;
int SceneNumber = 0;
int LevelNumber = 0;
float xScale = 0;
float yScale = 0;
float minScale = 0;
} // namespace enterEditor

using namespace enterEditor;

namespace {
const char* const kTag = "editor";
const char* const kFont = "Helvetica Bold";
// The button picture is taken to be this size: the hit rectangles assume it.
constexpr float kButtonWidth = 171, kButtonHeight = 69;
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0), kWhite(255, 255, 255);
} // namespace

void Editor_Enter_Layer::setViewId(int viewId) {
    ViewId = viewId;
}

engine::Scene* Editor_Enter_Layer::myCreate() {
    return engine::Scene::createHolding(create());
}

Editor_Enter_Layer* Editor_Enter_Layer::create() {
    return engine::createAndInit<Editor_Enter_Layer>();
}

// With both factors at 2, as on a 1920 x 1280 frame, design(480, 320) gives (960, 640).
engine::Vec2 Editor_Enter_Layer::design(float x, float y) const {
    return engine::Vec2(x * xScale, y * yScale);
}

bool Editor_Enter_Layer::init() {
    if (!Layer::init()) return false;
    scheduleUpdate();
    setTouchEnabled(true);
    setSwallowsTouches(false);
    gamekey.clear();
    // The factors must be known before the first design() call below. A 1920 x 960 frame gives
    // xScale 2, yScale 1.5 and so minScale 1.5.
    const engine::Size frame = engine::Director::getInstance()->getWinSize();
    xScale = frame.width / 960.0f;
    yScale = frame.height / 640.0f;
    minScale = xScale < yScale ? xScale : yScale;

    engine::Sprite* background = EditorNodes::picture("about2.jpg");
    background->setPosition(design(480, 320));
    // Stretched by each factor separately to follow the frame, while buttons and fields use
    // minScale on both axes and keep their proportions.
    background->setScale(xScale, yScale);
    addChild(background);

    _cursorBox = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), 60 * minScale, 60 * minScale);
    _cursorBox->ignoreAnchorPointForPosition(false);
    _cursorBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Starts far outside the visible area.
    _cursorBox->setPosition(design(-1000, -1000));
    addChild(_cursorBox);

    // The level has to be read before a view is built: the base-values view copies its numbers
    // into fields and the barrier view makes a picture of each record.
    readFile();
    // The view is fixed for the layer's life (ViewId already names the next one once a view
    // change is asked for).
    _view = ViewId;
    // A number outside 1-6, such as the starting 0, builds no view; touches on such a layer are
    // then taken without pressing a code.
    switch (_view) {
    case kChoiceView:
        buildChoiceView();
        break;
    case kMenuView:
        buildMenuView();
        break;
    case kMonsterView:
        buildMonsterView();
        break;
    case kBaseView:
        buildBaseView();
        break;
    case kWaveView:
        buildWaveView();
        break;
    case kBarrierView:
        buildBarrierView();
        break;
    default:
        break;
    }
    return true;
}

// The number is set before myCreate() because the new layer's init() picks its view from it. If no
// scene can be made, this layer stays on show and goes on working by _view, although ViewId has
// already changed.
void Editor_Enter_Layer::openView(int viewId) {
    setViewId(viewId);
    if (engine::Scene* scene = myCreate()) engine::Director::getInstance()->replaceScene(scene);
}

engine::Label* Editor_Enter_Layer::addText(const std::string& text, float size, const engine::Color3B& colour,
                                           float x, float y, float scale) {
    engine::Label* label = EditorNodes::label(text, kFont, size, colour);
    label->setScale(scale);
    label->setPosition(design(x, y));
    addChild(label);
    return label;
}

// The button's index in _buttons is the code its touch presses in the simple views, and
// highlight() compares the two. The order of the addButton() calls is therefore part of each
// view's behaviour.
engine::Sprite* Editor_Enter_Layer::addButton(const std::string& text, float x, float y) {
    engine::Sprite* button = EditorNodes::button("alertBtn.png", EditorNodes::label(text, kFont, 30, kBlack));
    button->setScale(minScale);
    button->setPosition(design(x, y));
    addChild(button);
    _buttons.push_back(button);
    return button;
}

engine::TextFieldTTF* Editor_Enter_Layer::addField(const std::string& placeholder, const std::string& text,
                                                   float x, float y) {
    engine::TextFieldTTF* field = engine::TextFieldTTF::textFieldWithPlaceHolder(placeholder, kFont, 30);
    field->setString(text);
    field->setScale(minScale);
    field->setPosition(design(x, y));
    addChild(field);
    return field;
}

// The width and height are in screen units, already scaled by the caller, while (x, y) is a design
// point.
engine::LayerColor* Editor_Enter_Layer::addBox(float w, float h, float x, float y) {
    engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), w, h);
    // Puts the anchor in force, so the box is centred on its point and lines up with a field added
    // at the same point.
    box->ignoreAnchorPointForPosition(false);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(design(x, y));
    addChild(box);
    return box;
}

// With factors of 1, a button at (350, 120) takes touches from x 264.5 to 435.5 and from y 85.5 to
// 154.5, whatever the size of its picture.
bool Editor_Enter_Layer::hitButton(const engine::Sprite* button, const engine::Vec2& p) const {
    return EditorNodes::inCentred(p, button->getPosition(), kButtonWidth * minScale,
                                  kButtonHeight * minScale);
}

// ---- touches and frames -------------------------------------------------------------------------

bool Editor_Enter_Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // An action that waits for its frame takes the touch and ignores it.
    if (gamekey[1] != EditorCodes::kNone) return true;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    switch (_view) {
    case kChoiceView:
        touch_enter(p);
        break;
    case kMenuView:
        touch_chooise(p);
        break;
    case kMonsterView:
        touch_Monster_initialise(p);
        break;
    case kBaseView:
        touch_level_initialise(p);
        break;
    case kWaveView:
        touch_order_monster(p);
        break;
    case kBarrierView:
        touch_scene_editor(p);
        break;
    default:
        break;
    }
    // Claims the touch, so that its moves and its end are delivered to this layer.
    return true;
}

void Editor_Enter_Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The barrier view clears the code in the middle of a gesture when a palette drag leaves the
    // strip without a barrier; the rest of that gesture is ignored here and in onTouchEnded().
    if (gamekey[0] == EditorCodes::kNone) return;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    if (_view == kWaveView) waveTouchMoved(p);
    if (_view == kBarrierView) barrierTouchMoved(p);
}

void Editor_Enter_Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (gamekey[0] == EditorCodes::kNone) return;
    // A menu press with code 2 stays behind for update(), since 2 is below kListScroll (1000); the
    // barrier view's back code 5588 passes the test and is carried out in this call.
    gamekey.release(false);
    // The simple views' codes (0-4) wait for the next frame; the others act now.
    if (gamekey[1] < kListScroll) return;
    const int code = gamekey.take();
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    if (_view == kWaveView) waveTouchEnded(code, p);
    if (_view == kBarrierView) barrierTouchEnded(code, p);
}

void Editor_Enter_Layer::onTouchCancelled(engine::Touch*, engine::Event*) {
    // A cancelled gesture does nothing; a pressed button shows unpressed again.
    gamekey.press(EditorCodes::kNone);
    // The barrier view shows a pressed button at 100, so its recycle bin at 140 is left alone. The
    // simple views show a press at 150, which highlight() puts back in the next frame.
    for (engine::Sprite* button : _buttons)
        if (button->getOpacity() == 100) button->setOpacity(255);
}

void Editor_Enter_Layer::update(float) {
    // The wave and barrier views act in onTouchEnded() and the monster view has no actions.
    // Running highlight() for them would also overwrite the opacities the barrier view sets
    // itself.
    if (_view != kChoiceView && _view != kMenuView && _view != kBaseView) return;
    highlight();
    const int code = gamekey[1];
    if (code == EditorCodes::kNone) return;
    // At most one of these runs, because _view does not change even when the action asks for
    // another view.
    if (_view == kChoiceView) doChoiceAction(code);
    if (_view == kMenuView) doMenuAction(code);
    if (_view == kBaseView) doBaseAction(code);
}

// Sets the opacity of each button in every frame, so a button returns to 255 by itself once the
// pressed code no longer matches its index.
void Editor_Enter_Layer::highlight() {
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setOpacity(gamekey[0] == static_cast<int>(i) ? 150 : 255);
}

// ---- choice view ---------------------------------------------------------------------------------

void Editor_Enter_Layer::buildChoiceView() {
    addText("关卡场景选择", 40, kRed, 480, 550, minScale);
    addText("场景  --", 30, kBlack, 400, 380, minScale);
    addText("关卡  -- ", 30, kBlack, 400, 280, minScale);
    // The boxes are backgrounds for the two fields added at the same points; they are added first
    // so that the fields are drawn over them.
    addBox(100 * xScale, 40 * yScale, 550, 380);
    addBox(100 * xScale, 40 * yScale, 550, 280);
    _sceneField = addField("0", "", 550, 380);
    _levelField = addField("0", "", 550, 280);
    // Back has to come first and next second: touch_enter() and doChoiceAction() know them as 0
    // and 1.
    addButton("返  回", 350, 120);
    addButton("下一步", 610, 120);
}

// The first hit wins, with the fields tested before the buttons. A touch on a field gives it the
// keyboard and presses no code, so its end starts no action.
void Editor_Enter_Layer::touch_enter(const engine::Vec2& p) {
    const float w = 100 * minScale, h = 40 * minScale;
    if (EditorNodes::inCentred(p, _sceneField->getPosition(), w, h)) {
        _sceneField->attachWithIME();
        engine::logDebug(kTag, "场景  ");
    } else if (EditorNodes::inCentred(p, _levelField->getPosition(), w, h)) {
        _levelField->attachWithIME();
        engine::logDebug(kTag, "关卡  ");
    } else if (hitButton(_buttons[0], p)) {
        gamekey.press(0);
        engine::logDebug(kTag, "返回 ");
    } else if (hitButton(_buttons[1], p)) {
        // The next step needs no release: it runs in the next frame.
        gamekey.setPending(1);
        engine::logDebug(kTag, "下一步  ");
    }
}

void Editor_Enter_Layer::doChoiceAction(int code) {
    // Taken before acting, so that the early return below does not leave the action waiting for
    // another frame.
    gamekey.take();
    if (code == 0) {
        SceneNumber = LevelNumber = 0;
        // The credits are pushed on top and this scene stays beneath them, whereas openView()
        // replaces the scene.
        if (engine::Scene* credits = AboutScene::scene()) engine::Director::getInstance()->pushScene(credits);
    } else if (code == 1) {
        const int scene = engine::stringToIntLenient(_sceneField->getString());
        const int level = engine::stringToIntLenient(_levelField->getString());
        // A battle outside 0-4 would edit another chapter's level; nothing is read or written.
        if (!EditorLevelData::inRange(scene, level)) {
            showBanner(
                CommonUtiles::formatString("场景 %d 关卡 %d 超出范围 (场景 >= 0, 关卡 0-4)", scene, level));
            return;
        }
        // Both are stored before the view opens, because the new layer reads its level by them:
        // scene 2 with level 3 reads level 2 x 5 + 3 = 13.
        SceneNumber = scene;
        LevelNumber = level;
        openView(kMenuView);
    }
}

// ---- menu view -----------------------------------------------------------------------------------

void Editor_Enter_Layer::buildMenuView() {
    addText("编 辑 目 录", 40, kBlack, 480, 600, minScale);
    addText(CommonUtiles::formatString("场景 -- %d  \n   关卡 -- %d", SceneNumber, LevelNumber), 30, kBlack,
            700, 550, minScale);
    // The index in this table becomes the code that doMenuAction() switches on, so the labels and
    // its cases must change together. The buttons stand at design heights 500, 420, 340, 260 and
    // 180.
    const char* const labels[] = {"小怪初始", "关卡初始", "出兵编辑", "场景编辑", "返  回"};
    for (int i = 0; i < 5; ++i)
        addButton(labels[i], 480, 500 - 80.0f * i);
}

// The rows are 80 x yScale apart and a hit rectangle is 69 x minScale high, so no two rectangles
// overlap and the first hit is the only one.
void Editor_Enter_Layer::touch_chooise(const engine::Vec2& p) {
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (hitButton(_buttons[i], p)) {
            gamekey.press(static_cast<int>(i));
            return;
        }
}

void Editor_Enter_Layer::doMenuAction(int code) {
    gamekey.take();
    switch (code) {
    case 1:
        openView(kBaseView);
        break;
    case 2:
        openView(kWaveView);
        break;
    case 3:
        openView(kBarrierView);
        break;
    case 4:
        // Leaving the menu for the choice forgets the level, in line with the choice view's
        // fields, which start empty.
        SceneNumber = LevelNumber = 0;
        openView(kChoiceView);
        break;
    default:
        break; // the monster view is not reachable from the menu
    }
}

// ---- monster view --------------------------------------------------------------------------------

void Editor_Enter_Layer::buildMonsterView() {
    addText("小鬼初始数值", 40, kBlack, 300, 600, minScale);
    addText(CommonUtiles::formatString("场景 --> %d     关卡 --> %d", SceneNumber, LevelNumber), 30, kBlack,
            700, 600, minScale);
    for (int id = 0; id < kEnemyTypes; ++id) {
        // Ids 0-8 fill the left column and 9-17 the right one, 60 design units apart: id 11 is the
        // third on the right, at (560, 400).
        const float x = id < 9 ? 80 : 560;
        const float y = 520 - 60.0f * (id < 9 ? id : id - 9);
        addText(CommonUtiles::formatString("怪id:%d", id), 25, kRed, x, y, minScale);
    }
}

// This view consists of texts alone, so a touch presses no code.
void Editor_Enter_Layer::touch_Monster_initialise(const engine::Vec2&) {}

// ---- base-values view ----------------------------------------------------------------------------

void Editor_Enter_Layer::buildBaseView() {
    addText("关卡基础数值", 40, kBlack, 300, 600, minScale);
    addText(CommonUtiles::formatString("场景 --> %d     关卡 --> %d", SceneNumber, LevelNumber), 25, kRed,
            700, 600, minScale);
    // The labels and the values below are matched by row, and doBaseAction() hands the fields to
    // setMapValues() in the same row order. A row moved in one place has to move in all three.
    const char* const labels[] = {"地图血量 :", "初始金钱 :", "障碍钱系 :", "障碍血系: ", "小兵难度系数: "};
    const float values[] = {_level.hp, _level.gold, _level.barrierGoldScale, _level.barrierHpScale,
                            _level.enemyScale};
    for (int row = 0; row < 5; ++row) {
        // The five rows stand at design heights 450, 350, 250, 150 and 50.
        const float y = 450 - 100.0f * row;
        addText(labels[row], 30, kRed, 300, y, minScale);
        addBox(100 * minScale, 40 * minScale, 450, y);
        // Saving reads these texts back, so a value keeps the two decimals shown here: 1.236
        // appears as 1.24 and is saved as 1.24 even if its field was not edited.
        const std::string text = CommonUtiles::formatString("%.2f", values[row]);
        engine::TextFieldTTF* field = addField(text, text, 450, y);
        field->setTextColor(engine::Color4B(kWhite.r, kWhite.g, kWhite.b, 255));
        _baseFields.push_back(field);
    }
    // Save is code 0 and back is code 1 in touch_level_initialise() and doBaseAction().
    addButton("保存", 700, 400);
    addButton("返回", 700, 240);
}

// A touch on a field only opens it for typing and returns before the buttons are tested; a touch
// that hits nothing presses no code.
void Editor_Enter_Layer::touch_level_initialise(const engine::Vec2& p) {
    for (engine::TextFieldTTF* field : _baseFields)
        if (EditorNodes::inCentred(p, field->getPosition(), 100 * minScale, 40 * minScale)) {
            field->attachWithIME();
            return;
        }
    if (hitButton(_buttons[0], p))
        gamekey.press(0);
    else if (hitButton(_buttons[1], p))
        gamekey.press(1);
}

void Editor_Enter_Layer::doBaseAction(int code) {
    gamekey.take();
    if (code == 0) {
        // Indexed like _baseFields, which buildBaseView() fills with exactly five fields.
        float v[5];
        for (int i = 0; i < 5; ++i)
            v[i] = static_cast<float>(engine::stringToDoubleLenient(_baseFields[i]->getString()));
        // Changes the level in memory first, since writeFile() writes what _level holds.
        _level.setMapValues(v[0], v[1], v[2], v[3], v[4]);
        writeFile();
    } else if (code == 1) {
        openView(kMenuView);
    }
}
