// EnemyUnit: its size and picture.
#include "editor/EnemyUnit.h"

#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "render/Sprite.h"

// Creates the widget in two steps, construction and initWithType, and lets setType swap the
// picture later without changing the widget's size.
EnemyUnit* EnemyUnit::createWithType(int type) {
    auto* unit = new EnemyUnit();
    return engine::finishCreate(unit, unit->initWithType(type));
}

bool EnemyUnit::initWithType(int type) {
    if (!Widget::init()) return false;
    // Has to come before setType, which centres the picture by this size.
    setContentSize(EditorNodes::picture("pb_proBg.png")->getContentSize());
    setTouchEnabled(true);
    setType(type);
    return true;
}

void EnemyUnit::setType(int type) {
    _type = type;
    // Removing the old picture first keeps a single child under this name.
    if (getChildByName("enemy")) removeChildByName("enemy");
    engine::Sprite* picture = EditorNodes::picture(CommonUtiles::formatString("enemy%d.png", type));
    const engine::Size size = getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture, 0, "enemy");
}
