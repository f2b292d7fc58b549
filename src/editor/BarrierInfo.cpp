// BarrierInfo: its picture, size and record.
#include "editor/BarrierInfo.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "render/Sprite.h"

BarrierInfo* BarrierInfo::createWithId(int kind) {
    auto* info = new BarrierInfo();
    return engine::finishCreate(info, info->initWithId(kind));
}

// The "id" is applied twice: createWithId shows a first picture, then setInfo replaces it, keeps
// the record and sets the position. A null record gives null.
BarrierInfo* BarrierInfo::createWithDic(engine::Dictionary* record) {
    if (!record) return nullptr;
    BarrierInfo* info = createWithId(record->valueForKey("id")->intValue());
    if (info) info->setInfo(record);
    return info;
}

bool BarrierInfo::initWithId(int kind) {
    if (!Widget::init()) return false;
    _kind = kind;
    showPicture(CommonUtiles::formatString("image/barrier/barrier%d", kind));
    return true;
}

// _picture is a plain pointer kept valid by the child link, so the old picture is detached before
// the pointer is overwritten. The bottom-centre anchor at half the width makes a 100 x 60 picture
// stand at (50, 0) and fill the widget exactly.
void BarrierInfo::showPicture(const std::string& name) {
    if (_picture) _picture->removeFromParent();
    _picture = EditorNodes::picture(name);
    const engine::Size size = _picture->getContentSize();
    setContentSize(size);
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    _picture->setPosition(size.width / 2, 0);
    addChild(_picture);
}

// A null record leaves the widget as it was. Otherwise the record is retained and kind, picture
// and position are all taken from it.
void BarrierInfo::setInfo(engine::Dictionary* record) {
    if (!record) return;
    _record = record;
    _kind = record->valueForKey("id")->intValue();
    showPicture(CommonUtiles::formatString("barrier%d", _kind));
    setPosition(record->valueForKey("pos_x")->floatValue(), record->valueForKey("pos_y")->floatValue());
}
