// LevelMonsterDataLayer: the 17 rows, their values from the table or the file, and the save.
#include "editor/LevelMonsterDataLayer.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/ChooiseSceneDataLayer.h"
#include "editor/Configuration.h"
#include "editor/LevelInitDataLayer.h"
#include "foundation/CommonUtiles.h"
#include "input/Touch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Scene.h"

namespace {
// Lets the speed, hit points and gold of 17 monster types be edited for one level, as rows of
// three text fields. init takes the scene and level from the choice screen, fills the shown
// strings from the enemy table, lets the level's file replace them, and then builds the fields
// from those strings. A touch on a button records a code, which update later takes to save and
// change the screen; a touch elsewhere can focus a field. The numbers and label pointers are
// file-wide, so the static setters work without an instance.
const engine::Color3B kRed(255, 0, 0), kBlack(0, 0, 0);
// Both numbers count from 0 while the labels show them plus 1, so scene 0 appears as 1. init
// overwrites them, so a number set before the screen is created does not last.
int scene_Number = 0;
int level_Number = 0;
// The number labels of the screen being shown, for the static setters.
engine::Label* changjiangLabel = nullptr;
engine::Label* guanklabel = nullptr;
// The order is speed, hit points, gold and must match the column arrays in the load and the save,
// or a column would be stored under another one's key.
const char* const kKeys[3] = {"DataSpeed", "DataValue", "DataMoney"};
} // namespace

engine::Scene* LevelMonsterDataLayer::scene() {
    return engine::Scene::createHolding(create());
}

LevelMonsterDataLayer* LevelMonsterDataLayer::create() {
    return engine::createAndInit<LevelMonsterDataLayer>();
}

// The file-wide pointers are cleared only while they still name this screen's labels. If a newer
// instance has registered its own by then, those stay in use.
LevelMonsterDataLayer::~LevelMonsterDataLayer() {
    if (changjiangLabel == _sceneLabel) changjiangLabel = nullptr;
    if (guanklabel == _levelLabel) guanklabel = nullptr;
}

// With no label registered only the number changes. The file and the fields are not loaded again
// for the new number.
void LevelMonsterDataLayer::setSceneNumber(int n) {
    scene_Number = n;
    if (changjiangLabel) changjiangLabel->setString(CommonUtiles::formatString("%d", n + 1));
}

void LevelMonsterDataLayer::setLevelNumber(int n) {
    level_Number = n;
    if (guanklabel) guanklabel->setString(CommonUtiles::formatString("%d", n + 1));
}

bool LevelMonsterDataLayer::init() {
    if (!initScreen()) return false;
    // The numbers come first because readMonsterDataBase loads the file by them.
    scene_Number = ChooiseSceneDataLayer::getNumberDATA0();
    level_Number = ChooiseSceneDataLayer::getNumberDATA1();
    // The table must be read before the file: this call leaves 17 entries in each list, which
    // readMonsterDataBase then overwrites by index.
    getDefaultData();
    readMonsterDataBase();

    addBackground("image/bg.jpg");
    addLabel("当前关卡小怪初始数据", "Arial", 40, kBlack, 480, 580, Scale::XY, 1);
    addLabel("场景－－", "Arial", 25, kRed, 120, 580, Scale::XY, 1);
    _sceneLabel = addLabel(CommonUtiles::formatString("%d", scene_Number + 1), "Arial", 40, kRed, 210, 580,
                           Scale::XY, 1);
    addLabel("关卡－－", "Arial", 25, kRed, 120, 530, Scale::XY, 1);
    _levelLabel = addLabel(CommonUtiles::formatString("%d", level_Number + 1), "Arial", 40, kRed, 210, 530,
                           Scale::XY, 1);
    changjiangLabel = _sceneLabel;
    guanklabel = _levelLabel;
    _back = addPicture("hl_typeBtn.png", 170, 60, Scale::XY);
    addLabel("返回上层", "Arial", 30, kRed, 170, 60, Scale::XY);
    _next = addPicture("hl_typeBtn.png", 770, 60, Scale::XY);
    addLabel("下一步", "Arial", 30, kRed, 770, 60, Scale::XY);

    for (int i = 0; i < kMonsterTypes; ++i) {
        // Types 0 to 8 fill the left half and 9 to 16 the right, restarting at the top. For i = 10
        // the row is 10 % 9 = 1, so y is 435 and x is 470, which puts the name label at 520.
        const float y = 480.0f - 45.0f * (i % 9);
        const float x = i < 9 ? 0.0f : 470.0f;
        addLabel(CommonUtiles::formatString("小怪 %d:", i + 1), "Arail", 25, kRed, 50 + x, y, Scale::Min);
        addLabel("速度 -", "Arail", 25, kBlack, 120 + x, y, Scale::Min);
        // One field per row is appended to each vector, so index i is the same monster type in all
        // three; getField and isHitInput depend on that.
        _speedFields.push_back(
            addField(_speeds[i], _speeds[i], "Arial", 25, engine::Color3B::WHITE, 190 + x, y, Scale::Min));
        addLabel("血量 -", "Arail", 25, kBlack, 250 + x, y, Scale::Min);
        _valueFields.push_back(
            addField(_values[i], _values[i], "Arial", 25, engine::Color3B::WHITE, 310 + x, y, Scale::Min));
        addLabel("金钱 -", "Arail", 25, kBlack, 380 + x, y, Scale::Min);
        _moneyFields.push_back(
            addField(_money[i], _money[i], "Arial", 25, engine::Color3B::WHITE, 440 + x, y, Scale::Min));
    }
    _highlight = addHighlight();
    reportFile(_file);
    return true;
}

void LevelMonsterDataLayer::getDefaultData() {
    // Clearing lets a repeated call start afresh; the push_back calls would otherwise append
    // behind the old rows, and resize would keep the old ones.
    _speeds.clear();
    _values.clear();
    _money.clear();
    engine::Array* table = CommonUtiles::createArrayFromFile("enemyInfo.plist");
    for (engine::Ref* entry : *table) {
        auto* info = dynamic_cast<engine::Dictionary*>(entry);
        // A skipped entry leaves no gap: the entries after it move up one row in all three lists.
        if (!info) continue;
        _speeds.push_back(info->valueForKey("movespeed")->str());
        _values.push_back(info->valueForKey("hp")->str());
        _money.push_back(info->valueForKey("deathgold")->str());
    }
    // A short table leaves the rest of the 17 rows empty.
    for (auto* list : {&_speeds, &_values, &_money})
        list->resize(kMonsterTypes);
}

void LevelMonsterDataLayer::readMonsterDataBase() {
    _file.load(scene_Number, level_Number);
    engine::Dictionary* root = _file.root();
    engine::Ref* lists[3] = {root->objectForKey(kKeys[0]), root->objectForKey(kKeys[1]),
                             root->objectForKey(kKeys[2])};
    // All or nothing: a file with only two of the three lists leaves every table value in place.
    if (!lists[0] || !lists[1] || !lists[2]) return;
    std::vector<std::string>* shown[3] = {&_speeds, &_values, &_money};
    // A list shorter than 17 keeps the table's values for the types it lacks.
    for (int column = 0; column < 3; ++column)
        for (int i = 0; i < kMonsterTypes; ++i)
            (*shown[column])[i] = EditorDataFile::textAt(lists[column], i, (*shown[column])[i]);
}

// Reads the text fields and not the shown strings, so the edits are what is stored, as typed and
// without a number check. Each list replaces the one under its key, and _speeds, _values and
// _money keep the loaded values.
bool LevelMonsterDataLayer::saveMonsterDataBase() {
    const std::vector<engine::TextFieldTTF*>* columns[3] = {&_speedFields, &_valueFields, &_moneyFields};
    for (int column = 0; column < 3; ++column) {
        std::vector<std::string> texts;
        for (engine::TextFieldTTF* field : *columns[column])
            texts.push_back(field->getString());
        _file.root()->setObject(EditorDataFile::textList(texts), kKeys[column]);
    }
    return _file.save();
}

engine::TextFieldTTF* LevelMonsterDataLayer::getField(int column, int type) const {
    const std::vector<engine::TextFieldTTF*>* columns[3] = {&_speedFields, &_valueFields, &_moneyFields};
    // Both indices are checked before use, so column 3 or type 17 gives null.
    if (column < 0 || column > 2 || type < 0 || type >= kMonsterTypes) return nullptr;
    return (*columns[column])[type];
}

engine::TextFieldTTF* LevelMonsterDataLayer::isHitInput(const engine::Vec2& p) const {
    for (int i = 0; i < kMonsterTypes; ++i)
        for (engine::TextFieldTTF* field : {_speedFields[i], _valueFields[i], _moneyFields[i]})
            if (jw::Configuration::isPoint_Hit_Rect(p, field->getPositionX(), field->getPositionY(), 150, 40))
                return field;
    return nullptr;
}

bool LevelMonsterDataLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch()) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    if (jw::Configuration::isPoint_Hit_Rect(p, _back)) {
        _back->setOpacity(150);
        _codes.press(kBack);
    } else if (jw::Configuration::isPoint_Hit_Rect(p, _next)) {
        _next->setOpacity(150);
        _codes.press(kNext);
    }
    // Claimed even when no button was hit, so that onTouchEnded still arrives and can focus a
    // field.
    return true;
}

void LevelMonsterDataLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_codes.pressed() == EditorCodes::kNone) {
        // The field is chosen by where the finger lifts, not by where it came down.
        if (engine::TextFieldTTF* field = isHitInput(convertTouchToNodeSpace(touch)))
            focusField(field, _highlight);
        return;
    }
    // getButton returns _next for any code but kBack, so the kNone case has to be handled above.
    getButton(_codes.pressed())->setOpacity(255);
    _codes.release(true);
}

void LevelMonsterDataLayer::update(float) {
    const int code = _codes.take();
    if (code == kBack) {
        // Both ways out save before the next screen is created, so a screen that reads the file
        // finds the edits in it.
        saveMonsterDataBase();
        engine::Scene* choice = ChooiseSceneDataLayer::myScene();
        ChooiseSceneDataLayer::setLevelNumber(level_Number);
        ChooiseSceneDataLayer::setSceneNumber(scene_Number);
        crossFadeTo(choice);
    } else if (code == kNext) {
        saveMonsterDataBase();
        // The numbers are handed over before scene() runs, so they are in place while that screen
        // is built.
        LevelInitDataLayer::setNumber(scene_Number, level_Number);
        crossFadeTo(LevelInitDataLayer::scene());
    }
}
