// TowerInfo: its frame, texts and record.
#include "editor/TowerInfo.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

// Shows a tower's kind and level on a frame and keeps the dictionary it stands for. createWithId
// starts with a new record of just those two values. createWithDic builds the same widget and then
// has setInfo swap in the given record, rewrite the texts and set the position.
TowerInfo* TowerInfo::createWithId(int kind, int level) {
    auto* info = new TowerInfo();
    return engine::finishCreate(info, info->initWithId(kind, level));
}

TowerInfo* TowerInfo::createWithDic(engine::Dictionary* record) {
    if (!record) return nullptr;
    TowerInfo* info =
        createWithId(record->valueForKey("id")->intValue(), record->valueForKey("lv")->intValue());
    if (info) info->setInfo(record);
    return info;
}

bool TowerInfo::initWithId(int kind, int level) {
    if (!Widget::init()) return false;
    _kind = kind;
    _level = level;
    engine::Sprite* background = EditorNodes::picture("pb_proBg.png");
    const engine::Size size = background->getContentSize();
    // The widget takes the frame picture's size, which TowerEditorBar also uses to space its row.
    setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    _background = background;
    const engine::Color3B white(255, 255, 255);
    engine::Label* id = EditorNodes::label(CommonUtiles::formatString("id:%d", kind), "Helvetica", 26, white);
    // The anchor at the top edge makes the text hang down inside the frame; the level below is
    // anchored at its bottom edge to stand inside it.
    id->setAnchorPoint(engine::Vec2(0.5f, 1));
    id->setPosition(size.width / 2, size.height);
    // setInfo finds this label by its name, so the name here and the one there must agree.
    addChild(id, 0, "id");
    engine::Label* lv =
        EditorNodes::label(CommonUtiles::formatString("lv:%d", level), "Helvetica", 26, white);
    lv->setAnchorPoint(engine::Vec2(0.5f, 0));
    lv->setPosition(size.width / 2, 0);
    addChild(lv, 0, "lv");
    // Values are stored as strings, and no position is entered.
    _record = engine::Dictionary::create();
    _record->setObject(engine::String::create(CommonUtiles::formatString("%d", kind)), "id");
    _record->setObject(engine::String::create(CommonUtiles::formatString("%d", level)), "lv");
    return true;
}

void TowerInfo::setInfo(engine::Dictionary* record) {
    if (!record) return;
    // The record is shared, not copied. Later changes to it show through getRecord, but the texts,
    // _kind, _level and the position follow only when setInfo is called again.
    _record = record;
    _kind = record->valueForKey("id")->intValue();
    _level = record->valueForKey("lv")->intValue();
    if (auto* id = dynamic_cast<engine::Label*>(getChildByName("id")))
        id->setString(CommonUtiles::formatString("id:%d", _kind));
    if (auto* lv = dynamic_cast<engine::Label*>(getChildByName("lv")))
        lv->setString(CommonUtiles::formatString("lv:%d", _level));
    setPosition(record->valueForKey("pos_x")->floatValue(), record->valueForKey("pos_y")->floatValue());
}
